#!/usr/bin/env bash
# Installs what is missing, builds the program and the benchmark's own programs (release build,
# in build-bench/), and prints the benchmark's table. Arguments go to bench.py (e.g. --runs 15,
# --only startup).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --bench
BUILD_DIR=build-bench BUILD_TYPE=Release bash scripts/build.sh -DBRINDLEWOOD_TESTS=OFF -DBRINDLEWOOD_BENCH=ON > /dev/null
# Start-up is measured in these locales, made without root beside the build.
bash scripts/make-locales.sh build-bench/locales en_US de_DE ar_EG
export LOCPATH="$PWD/build-bench/locales"
# The accessibility bridge stays off: a virtual display has no session bus for it to talk to.
export NO_AT_BRIDGE=1
bash scripts/with-display.sh /usr/bin/python3 bench/bench.py build-bench "$@"
