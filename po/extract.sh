#!/usr/bin/env bash
# Extracts into a translation template the texts that pass through the translation lookup in the
# code, those of the menu entry and the AppStream metadata, and the Windows installer's own (written
# as PO entries by scripts/windows/installer-texts.py), each with the comments for translators
# written above it ("TRANSLATORS: ...").
# Usage: extract.sh OUTPUT.pot
set -euo pipefail
output="$(realpath -m "$1")"
cd "$(dirname "$0")/.."
shopt -s nullglob
sources=(app/*.cpp ui/*.cpp platform/*.cpp platform/posix/*.cpp platform/windows/*.cpp)
common=(--from-code=UTF-8 --sort-by-file --add-location=file --add-comments=TRANSLATORS:
        --package-name=brindlewood
        --package-version="$(sed -n 's/^project(brindlewood VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
        --copyright-holder="The Brindlewood developers" --output="$output")
xgettext "${common[@]}" --language=C++ --keyword=_ --keyword=wxTRANSLATE --keyword=wxPLURAL:1,2 \
  --keyword=wxGETTEXT_IN_CONTEXT:1c,2 --keyword=wxGETTEXT_IN_CONTEXT_PLURAL:1c,2,3 "${sources[@]}"
installer_texts="$(mktemp --suffix=.po)"
trap 'rm -f "$installer_texts"' EXIT
/usr/bin/python3 scripts/windows/installer-texts.py template resources/installer/texts.nsh > "$installer_texts"
xgettext "${common[@]}" --join-existing --language=PO "$installer_texts"
xgettext "${common[@]}" --join-existing --language=Desktop resources/brindlewood.desktop
xgettext "${common[@]}" --join-existing resources/org.brindlewood.Brindlewood.metainfo.xml
# Every text above is UTF-8, which newer xgettext (Debian 13's) writes in the header and older
# leaves as the placeholder: say it on both, so that both make the same template.
sed -i 's/^"Content-Type: text\/plain; charset=CHARSET\\n"$/"Content-Type: text\/plain; charset=UTF-8\\n"/' "$output"
