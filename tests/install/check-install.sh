#!/usr/bin/env bash
# Installs the build into an empty prefix and checks what lands there: the program, its menu
# entry, its icon in the hicolor theme, its AppStream metadata and its catalogues, each valid for the
# desktop's own tools, the menu entry and the metadata translated into every language.
# Usage: check-install.sh BUILD_DIR "SIZE SIZE ..."   (the icon sizes, icon_sizes of CMakeLists.txt)
set -euo pipefail
build_dir="$1"
read -r -a icon_sizes <<<"$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" > /dev/null

expected="bin/brindlewood
share/applications/brindlewood.desktop
share/doc/brindlewood/changelog.gz
share/doc/brindlewood/copyright
share/icons/hicolor/scalable/apps/brindlewood.svg
share/man/man1/brindlewood.1.gz
share/metainfo/org.brindlewood.Brindlewood.metainfo.xml"
for size in "${icon_sizes[@]}"; do
  expected+=$'\n'"share/icons/hicolor/${size}x${size}/apps/brindlewood.png"
done
languages=($(grep -v '^#' "$(dirname "$0")/../../po/LINGUAS"))
for language in "${languages[@]}"; do
  expected+=$'\n'"share/locale/$language/LC_MESSAGES/brindlewood.mo"
done
expected="$(echo "$expected" | LC_ALL=C sort)"
installed="$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
if [[ "$installed" != "$expected" ]]; then
  diff <(echo "$expected") <(echo "$installed") || true
  exit 1
fi

for size in "${icon_sizes[@]}"; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/brindlewood.png" | grep -q "PNG image data, $size x $size," \
    || { echo "the ${size}x${size} icon is not a ${size}x${size} PNG"; exit 1; }
done
grep -qx "Icon=brindlewood" "$prefix/share/applications/brindlewood.desktop"
desktop-file-validate "$prefix/share/applications/brindlewood.desktop"
metainfo="$prefix/share/metainfo/org.brindlewood.Brindlewood.metainfo.xml"
# Brindlewood has no web page of its own: AppStream 1.0 (Debian 13) warns of that, and that one
# finding may stand; any other warning or error fails, as every finding above info does on Debian 12.
if ! report="$(appstreamcli validate --no-net "$metainfo" 2>&1)"; then
  if grep -E '^[WE]: ' <<<"$report" | grep -vqE ':~: url-homepage-missing$' \
    || ! grep -qE '^W: .*:~: url-homepage-missing$' <<<"$report"; then
    echo "$report"
    exit 1
  fi
fi
launchable="$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")"
test -f "$prefix/share/applications/$launchable" \
  || { echo "the AppStream data launches '$launchable', which is not installed"; exit 1; }
# The summaries' languages as catalogues name them: Debian 13's msgfmt writes BCP 47 tags ("pt-BR",
# "zh-Hans-CN"), Debian 12's the catalogues' own names ("pt_BR", "zh_CN"); both are valid AppStream.
summaries="$(sed -n 's|.*<summary xml:lang="\([^"]*\)">.*|\1|p' "$metainfo" | sed -E 's/-(Hans|Hant)-/-/; s/-/_/g')"
for language in "${languages[@]}"; do
  grep -q "^Name\[$language\]=" "$prefix/share/applications/brindlewood.desktop" \
    || { echo "the menu entry has no name in $language"; exit 1; }
  grep -qx "$language" <<<"$summaries" \
    || { echo "the AppStream metadata has no summary in $language"; exit 1; }
done
grep -q '<translation type="gettext">brindlewood</translation>' "$metainfo"
echo "installed as expected"
