#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, on a virtual display when there
# is no display. With --sanitize, the suite runs in a separate build (build-sanitize/) made with
# AddressSanitizer and UndefinedBehaviorSanitizer, leak checking included: the tests that exercise
# the program's code, not the checks of catalogues, of what is installed and of each locale (the
# labels catalogue, install and locale in tests/CMakeLists.txt), which the plain suite runs.
# The tests that run the real downloader run twice: with the system's yt-dlp, and with the newest
# Debian's registry has (scripts/newest-downloader.sh), their names beginning with its version.
# Usage: test.sh [--sanitize] [--build-only]   (--build-only: builds the suite without running it)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
# The real-downloader tests run with the system's yt-dlp and again with the newest.
newest_downloader="$(bash scripts/newest-downloader.sh)"

build_dir=build
options=(-DBRINDLEWOOD_TESTS=ON -DBRINDLEWOOD_NEWEST_DOWNLOADER="$newest_downloader")
selection=()
if [[ "${1:-}" == "--sanitize" ]]; then
  build_dir=build-sanitize
  options+=(-DBRINDLEWOOD_SANITIZE=ON)
  selection=(--label-exclude '^(catalogue|install|locale)$')
  source scripts/sanitizer-options.sh
  shift
fi
BUILD_DIR="$build_dir" bash scripts/build.sh "${options[@]}"
if [[ "${1:-}" == "--build-only" ]]; then
  exit 0
fi

cd "$build_dir"
# A test with no time limit of its own has 300 s (the slowest takes about 15): one that hangs fails
# by its name instead of holding the whole run.
bash ../scripts/with-display.sh ctest --output-on-failure --timeout 300 "${selection[@]}"
