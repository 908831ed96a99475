#!/usr/bin/env bash
# Runs the Windows suite inside the virtual display that test-windows.sh started.
# Usage: run-suite.sh BUILD_DIR
set -euo pipefail
build_dir="$(cd "$1" && pwd)"
source "$(dirname "$0")/wine-prefix.sh" "$build_dir"
cd "$build_dir"
ctest --output-on-failure
