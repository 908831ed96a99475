#!/usr/bin/env bash
# Cross-builds the Windows program on Debian: installs what is missing, builds libpng and the
# toolkit (wxMSW, static) once into a cache outside the checkout, then the program, its tests and
# its installer into build-windows/ (or $BUILD_DIR), with a SHA256SUMS of the program, the
# installer and the zip. They carry the last commit's time (SOURCE_DATE_EPOCH), not the clock's.
# Usage: build-windows.sh [--toolkit-only | --downloads-only] [--bundle FOLDER] [CMAKE OPTION...]
# --downloads-only: configured as a whole build is, but builds only the program, the installer and
# the zip (the second side of a comparison with a whole build's, scripts/check-reproducible.sh).
# BRINDLEWOOD_WARNINGS_AS_ERRORS=ON in the environment (as CI sets it) makes every warning an error.
# --bundle FOLDER: its yt-dlp.exe, ffmpeg.exe and ffprobe.exe, where present, go beside the program
# in the installer and the zip.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows/toolkit.sh
source scripts/source-date.sh
source scripts/compiler-cache.sh

toolkit_only=false
bundle=()
targets=()
if [[ "${1:-}" == "--toolkit-only" ]]; then
  toolkit_only=true
  shift
fi
if [[ "${1:-}" == "--downloads-only" ]]; then
  targets=(--target windows-packages)
  shift
fi
if [[ "${1:-}" == "--bundle" ]]; then
  bundle=(-DBRINDLEWOOD_BUNDLE_DIR="$(cd "$2" && pwd)")
  shift 2
fi

bash scripts/install-deps.sh --windows
prefix="$(toolkit_prefix)"
if [[ ! -f "$prefix/.complete" ]]; then
  build_toolkit "$prefix"
fi
if $toolkit_only; then
  echo "$prefix"
  exit 0
fi

build_dir="${BUILD_DIR:-build-windows}"
# A build folder configured against a toolkit of another recipe is configured anew: its cache keeps
# that toolkit's wx-config, and compile flags that map only that toolkit's folder to a fixed name.
if [[ -f "$build_dir/CMakeCache.txt" ]] \
  && ! grep -qF -- "-ffile-prefix-map=$prefix=/toolkit" "$build_dir/CMakeCache.txt"; then
  rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles"
fi
cmake -S . -B "$build_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" \
  -DBRINDLEWOOD_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
  -DBRINDLEWOOD_WARNINGS_AS_ERRORS="${BRINDLEWOOD_WARNINGS_AS_ERRORS:-OFF}" "${compiler_cache_options[@]}" \
  "${bundle[@]}" "$@"
cmake --build "$build_dir" --parallel "$(bash scripts/build-jobs.sh)" "${targets[@]}"
(cd "$build_dir" && write_sha256sums . brindlewood.exe Brindlewood-*-setup.exe Brindlewood-*-windows.zip)
write_source_stamp "$build_dir"
