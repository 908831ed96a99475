#!/usr/bin/env bash
# The catalogue check refuses a translation of the installer's texts that drops, renames or adds an
# NSIS variable, naming each such text: NSIS would show a wrong folder or a bare "$" there. Each
# case breaks German in a copy of po/ and runs check-catalogues.sh on it.
set -euo pipefail
root="$(dirname "$0")/../.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
english_with() { grep '^LangString' "$root/resources/installer/texts.nsh" | grep -cF -- "$1"; }

# the change to every German text (sed) | the English variable it breaks | what the check names
cases=(
  's/\$INSTDIR/den Ordner/g|$INSTDIR|no $ where the English has $INSTDIR'
  's/\$InstalledCopy/$InstalledFolder/g|$InstalledCopy|has $InstalledFolder where the English has $InstalledCopy'
  's/Fehler \$0/Fehler $$0/g|(error $0)|has $ $0 where the English has $0'
)
failed=0
for case in "${cases[@]}"; do
  IFS='|' read -r change variable named <<< "$case"
  rm -rf "$work/po"
  cp -r "$root/po" "$work/po"
  msgfilter --input="$root/po/de.po" --output-file="$work/po/de.po" sed "$change"
  if bash "$root/tests/translations/check-catalogues.sh" "$work/po" > "$work/output" 2>&1; then
    echo "the check accepted German with '$change'"
    failed=1
    continue
  fi
  expected="$(english_with "$variable")"
  found="$(grep -cF -- "$named" "$work/output" || true)"
  if [[ "$found" != "$expected" ]]; then
    echo "with '$change' the check named $found texts as having \"$named\", not $expected:"
    cat "$work/output"
    failed=1
  fi
done
(( failed == 0 )) && echo "the check refuses dropped, renamed and added NSIS variables, naming each text"
exit "$failed"
