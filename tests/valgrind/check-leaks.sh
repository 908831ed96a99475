#!/usr/bin/env bash
# Runs one test of the dialog under valgrind's leak check and fails on any block definitely lost
# that the program's own code allocated: the first caller of the allocator, past code inlined from
# the standard library's headers, is in the program's sources. The system's GUI libraries keep
# caches until the process ends, even when our code led to them; those are only counted.
# Usage: check-leaks.sh SOURCE_DIR TEST_PROGRAM GTEST_FILTER
set -euo pipefail
source_dir="$1" program="$2" filter="$3"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

status=0
valgrind --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --num-callers=50 --fullpath-after= --log-file="$log" \
  "$program" --gtest_filter="$filter" || status=$?
if ((status != 0)); then
  echo "the test itself failed under valgrind (status $status)"
  cat "$log"
  exit 1
fi

own_sources="$source_dir/(app|ui|platform)/"
ours="$(awk -v own="$own_sources" '
  / are definitely lost / { block = $0 "\n"; inBlock = 1; decided = 0; mine = 0; next }
  inBlock && /^==[0-9]+== *$/ { if (mine) printf "%s\n", block; inBlock = 0; next }
  inBlock {
    block = block $0 "\n"
    if (decided || $0 !~ / by 0x/ || $0 ~ /\/usr\/include\/|libstdc\+\+/) next
    decided = 1
    mine = ($0 ~ own)
  }
' "$log")"
grep -E "definitely lost:" "$log" || true
if [[ -n "$ours" ]]; then
  echo "definite leaks in the program's own code:"
  echo "$ours"
  exit 1
fi
echo "no definite leaks in the program's own code"
