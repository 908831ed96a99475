#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, on a virtual display when there
# is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
bash scripts/build.sh -DBRINDLEWOOD_TESTS=ON
cd build
if [[ -n "${DISPLAY:-}" ]]; then
  ctest --output-on-failure
else
  xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" ctest --output-on-failure
fi
