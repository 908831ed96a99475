#!/usr/bin/env bash
# Runs the Windows suite inside the virtual display that test-windows.sh started.
# Usage: run-suite.sh BUILD_DIR
set -euo pipefail
build_dir="$(cd "$1" && pwd)"
source "$(dirname "$0")/wine-prefix.sh" "$build_dir"
cd "$build_dir"
# A test with no time limit of its own has 300 s (the slowest takes about 30): one that hangs under
# Wine fails by its name instead of holding the whole run.
ctest --output-on-failure --timeout 300
