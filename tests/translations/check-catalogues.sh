#!/usr/bin/env bash
# Every catalogue named in po/LINGUAS, and only those, is in po/ and complete against the template:
# no text missing, untranslated or fuzzy; well formed, with its plural forms, placeholders that
# C's printf would accept (msgfmt), the same placeholders as the English (translate-toolkit's
# pofilter), the same NSIS variables as the English in the installer's texts ($INSTDIR, $0: the
# check the Windows build makes), each "&" mnemonic kept, and the mnemonics of the buttons shown
# together on different letters.
# Usage: check-catalogues.sh [PO_FOLDER]   (po/ by default)
set -euo pipefail
root="$(dirname "$0")/../.."
po="${1:-$root/po}"
failed=0
fail() { echo "$1"; failed=1; }

languages=($(grep -v '^#' "$po/LINGUAS"))
for file in "$po"/*.po; do
  name="$(basename "$file" .po)"
  [[ " ${languages[*]} " == *" $name "* ]] || fail "po/$name.po is not listed in po/LINGUAS"
done

# The controls shown together, one group a line, their English labels separated by "|": the window's
# button and checkbox, the folder chooser's buttons (GTK's, from the toolkit's stock labels; Windows'
# chooser labels its own) and the question box's.
shown_together=(
  "&Download|&Open Containing folder after download"
  "&Cancel|&Open..."
  "&Yes|&No"
)

# The letter after the single "&" of the translation of exactly this label, in lower case.
mnemonic() {
  local exact
  exact="^$(printf '%s' "$2" | sed 's/[.[*^$\\]/\\&/g')\$"
  msggrep --no-wrap --msgid --regexp="$exact" "$1" | msgattrib --no-wrap --no-obsolete \
    | sed -n "s/^msgstr \"\\(.*\\)\"$/\\1/p" | tail -n 1 | sed -n 's/&&//g; s/.*&\(.\).*/\1/p' \
    | /usr/bin/python3 -c 'import sys; print(sys.stdin.buffer.read().decode("utf-8").strip().lower())'
}

for language in "${languages[@]}"; do
  file="$po/$language.po"
  [[ -f "$file" ]] || { fail "po/LINGUAS names $language, but po/$language.po is missing"; continue; }
  msgcmp "$file" "$po/brindlewood.pot" 2>&1 | sed "s|^|$language: |" || fail "$language: not every text is translated"
  fuzzy="$(msgattrib --only-fuzzy --no-obsolete "$file" | grep -c '^msgid ' || true)"
  (( fuzzy == 0 )) || fail "$language: $((fuzzy - 1)) fuzzy texts"
  msgfmt --check --check-accelerators='&' --output-file=/dev/null "$file" 2>&1 | sed "s|^|$language: |" \
    || fail "$language: msgfmt --check failed"
  for group in "${shown_together[@]}"; do
    IFS='|' read -r -a labels <<< "$group"
    seen=()
    for label in "${labels[@]}"; do
      letter="$(mnemonic "$file" "$label")"
      [[ -n "$letter" ]] || fail "$language: \"$label\" has no mnemonic"
      for other in "${seen[@]}"; do
        [[ -z "$letter" || "${other#*=}" != "$letter" ]] \
          || fail "$language: \"$label\" and \"${other%=*}\", shown together, share the mnemonic '$letter'"
      done
      seen+=("$label=$letter")
    done
  done
done
# pofilter starts slowly: one run over a copy of all catalogues.
copies="$(mktemp -d)"
trap 'rm -rf "$copies"' EXIT
for language in "${languages[@]}"; do
  [[ -f "$po/$language.po" ]] && cp "$po/$language.po" "$copies/"
done
pofilter --progress=none --errorlevel=none -t printf "$copies" "$copies/report" 2>&1 | grep -v "Output directory does not exist" >&2 || true
if [[ -d "$copies/report" ]] && grep -rq '^# (pofilter)' "$copies/report"; then
  grep -r -A3 '^# (pofilter)' "$copies/report" | sed "s|^$copies/report/||"
  fail "placeholders differ from the English"
fi
/usr/bin/python3 "$root/scripts/windows/installer-texts.py" check "$root/resources/installer/texts.nsh" "$po" \
  || fail "the installer's texts lose or change NSIS variables"
(( failed == 0 )) && echo "complete and consistent: ${languages[*]}"
exit "$failed"
