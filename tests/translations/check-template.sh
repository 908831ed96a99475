#!/usr/bin/env bash
# The translation template holds the dialog's texts (title, labels, accessible names and the
# caption "Error") and the messages written for translation, and not the two input messages, which
# are never translated.
set -euo pipefail
here="$(dirname "$0")"
template="$(mktemp)"
trap 'rm -f "$template"' EXIT
bash "$here/../../po/extract.sh" "$template"
found="$(sed -n 's/^msgid "\(..*\)"$/\1/p' "$template" | LC_ALL=C sort)"
expected="$(printf '%s\n' "Brindlewood" "Download" "Download progress" "Error" "Folder" \
  "Open Containing folder after download" "URL" \
  "Download failed: how the downloader ended could not be learned (%s)" | LC_ALL=C sort)"
if [[ "$found" != "$expected" ]]; then
  diff <(echo "$expected") <(echo "$found") || true
  exit 1
fi
if ! diff -q <(grep '^msgid' "$template") <(grep '^msgid' "$here/../../po/brindlewood.pot") > /dev/null; then
  echo "po/brindlewood.pot is out of date: cmake --build build --target pot"
  exit 1
fi
echo "the template holds: $(echo "$found" | paste -sd, -)"
