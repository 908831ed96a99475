#!/usr/bin/env bash
# Installs what is missing, builds, and opens the Brindlewood dialog.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DBRINDLEWOOD_TESTS=OFF
exec ./build/brindlewood
