#!/usr/bin/env bash
# Runs the Windows suite inside the virtual display that test-windows.sh started. Every Wine command
# runs inside that display: a Wine server started without one breaks later windows in its prefix.
# Usage: run-suite.sh BUILD_DIR
set -euo pipefail
build_dir="$(cd "$1" && pwd)"

export WINEPREFIX="$build_dir/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
wineboot --init
wineserver -p
trap 'wineserver -k || true' EXIT

cd "$build_dir"
ctest --output-on-failure
