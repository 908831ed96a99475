#!/usr/bin/env bash
# Builds the Windows program, its tests and installer (scripts/build-windows.sh), then runs the
# Windows suite through Wine: one virtual display, a fresh Wine prefix under the build folder, and
# one Wine server kept up for the whole run (each test then starts in a fraction of a second).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh
build_dir="${BUILD_DIR:-build-windows}"
exec bash scripts/virtual-display.sh bash scripts/windows/run-suite.sh "$build_dir"
