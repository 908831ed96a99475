#!/usr/bin/env bash
# po/brindlewood.pot holds exactly the texts the code passes through the translation lookup, with
# their comments for translators: it is extracted again and compared, the dates of extraction aside.
set -euo pipefail
here="$(dirname "$0")"
template="$(mktemp)"
trap 'rm -f "$template"' EXIT
bash "$here/../../po/extract.sh" "$template" 2>/dev/null
without_date() { grep -v '^"POT-Creation-Date:' "$1"; }
if ! diff -u <(without_date "$here/../../po/brindlewood.pot") <(without_date "$template"); then
  echo "po/brindlewood.pot is out of date: cmake --build build --target pot"
  exit 1
fi
echo "the template holds the code's $(grep -c '^msgid ' "$template") texts (the header included)"
