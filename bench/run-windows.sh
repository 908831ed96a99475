#!/usr/bin/env bash
# The Windows start-up under Wine: the program against the same toolkit's bare dialog, built the same
# way (static, release), by turns in one run. Builds into build-windows-bench/; the argument is the
# number of rounds (default 9).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build-windows-bench bash scripts/build-windows.sh -DBRINDLEWOOD_TESTS=OFF -DBRINDLEWOOD_BENCH=ON > /dev/null
build_dir="$PWD/build-windows-bench"
exec bash scripts/virtual-display.sh bash -c '
  set -euo pipefail
  source scripts/windows/wine-prefix.sh "$1"
  wine "$1/bench/startup_timer.exe" "$2" "Z:$1/brindlewood.exe" "Z:$1/bench/bare_dialog.exe"
' bench "$build_dir" "${1:-9}"
