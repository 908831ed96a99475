#!/usr/bin/env bash
# Compares the Windows toolkit's cache key (toolkit.sh) with the one recorded in toolkit-proved.key
# beside this script: the key of the toolkit last shown to give the same downloads when compiled in
# another folder (scripts/check-reproducible.sh toolkit). Equal, a toolkit compiled anew would be
# compiled from the same recipe, and CI need not compile one; a change of version, compiler, option
# or flag makes them differ until the comparison has passed and the new key is recorded.
# Usage: check-toolkit-key.sh [--print]   (--print: prints the current key and nothing else)
# Exits 0 when the keys are equal, 1 when they differ.
set -euo pipefail
here="$(dirname "$0")"
source "$here/toolkit.sh"
current="$(toolkit_key)"
if [[ "${1:-}" == --print ]]; then
  echo "$current"
  exit 0
fi
recorded="$(grep -v '^#' "$here/toolkit-proved.key" 2>/dev/null | head -n 1 || true)"
if [[ "$current" == "$recorded" ]]; then
  echo "toolkit key $current: the toolkit recorded as giving the same bytes in any folder"
  exit 0
fi
echo "toolkit key $current differs from the recorded ${recorded:-(none)}: the toolkit's recipe has changed"
exit 1
