#!/usr/bin/env bash
# Extracts the texts that pass through the translation lookup, _(), into a translation template.
# Usage: extract.sh OUTPUT.pot
set -euo pipefail
output="$(realpath -m "$1")"
cd "$(dirname "$0")/.."
xgettext --language=C++ --keyword=_ --from-code=UTF-8 --sort-by-file \
  --package-name=brindlewood --package-version="$(sed -n 's/^project(brindlewood VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" \
  --copyright-holder="The Brindlewood developers" \
  --output="$output" app/*.cpp ui/*.cpp platform/*.cpp
