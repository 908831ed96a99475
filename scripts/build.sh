#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR); the program is build/brindlewood.
# BRINDLEWOOD_WARNINGS_AS_ERRORS=ON in the environment (as CI sets it) makes every warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DBRINDLEWOOD_WARNINGS_AS_ERRORS="${BRINDLEWOOD_WARNINGS_AS_ERRORS:-OFF}" "${compiler_cache_options[@]}" "$@"
cmake --build "$build_dir" --parallel "$(bash scripts/build-jobs.sh)"
