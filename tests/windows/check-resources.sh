#!/usr/bin/env bash
# The Windows program as built: a GUI-subsystem program that carries the icon group "AAAA" made of
# Brindlewood's own artwork, its version, and its manifest (its 64-bit identity, common controls 6,
# per-monitor DPI awareness, paths past MAX_PATH, the supported Windows versions, no elevation), and
# that needs no DLL beyond the ones every Windows has.
# Usage: check-resources.sh PROGRAM.exe OBJDUMP ICONS_FOLDER VERSION "SIZE SIZE ..."
set -euo pipefail
program="$1"
objdump="$2"
icons="$3"
version="$4"
read -r -a wanted_sizes <<<"$5"  # icon_sizes of CMakeLists.txt
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

resources="$(wrestool -l "$program")"
echo "$resources"
grep -q -- "--type=14 --name='AAAA'" <<<"$resources" || { echo "no icon group AAAA"; exit 1; }
grep -q -- "--type=24 " <<<"$resources" || { echo "no manifest"; exit 1; }
manifest="$(wrestool -x --raw --type=24 "$program" | tr -s ' \t\r\n' ' ')"
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" \
  || { echo "the manifest does not ask for common controls 6"; exit 1; }
for wanted in 'name="Brindlewood" version="'"$version"'.0" processorArchitecture="amd64"' \
    '>PerMonitorV2, PerMonitor<' 'level="asInvoker"' \
    '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true<' \
    '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
  grep -qF "$wanted" <<<"$manifest" || { echo "the manifest lacks $wanted"; exit 1; }
done
if grep -q 'processorArchitecture="x86"' <<<"$manifest"; then echo "a 32-bit identity in the manifest"; exit 1; fi

# The icon's sizes, and its 32-pixel image pixel for pixel the committed one (both read back through
# the same tool, so that only the pixels count).
wrestool -x --type=14 --name=AAAA -o "$work/program.ico" "$program"
sizes="$(icotool -l "$work/program.ico" | sed -E 's/.*--width=([0-9]+).*/\1/' | sort -n | uniq | tr '\n' ' ')"
[[ "$sizes" == "$(printf '%s\n' "${wanted_sizes[@]}" | sort -n | tr '\n' ' ')" ]] || { echo "icon sizes: $sizes"; exit 1; }
icotool -c -o "$work/committed.ico" "$icons/brindlewood-32.png"
icotool -x --width=32 -o "$work/program-32.png" "$work/program.ico"
icotool -x --width=32 -o "$work/committed-32.png" "$work/committed.ico"
cmp -s "$work/program-32.png" "$work/committed-32.png" || { echo "the 32-pixel icon is not the committed artwork"; exit 1; }

strings_found="$(wrestool -x --raw --type=16 "$program" | tr -d '\0')"
for wanted in "FileDescriptionBrindlewood" "ProductNameBrindlewood" "CompanyNameThe Brindlewood authors" \
    "FileVersion$version" "ProductVersion$version" "MIT License"; do
  grep -qF "$wanted" <<<"$strings_found" || { echo "the version resource lacks $wanted"; exit 1; }
done

headers="$("$objdump" -p "$program")"
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || { echo "not a GUI-subsystem program"; exit 1; }
dlls="$(grep 'DLL Name:' <<<"$headers" | awk '{print tolower($3)}' | sort -u)"
echo "imports: $(echo $dlls)"
if grep -Ev '^(kernel32|user32|gdi32|comdlg32|advapi32|shell32|shlwapi|ole32|oleaut32|uuid|comctl32|rpcrt4|version|wininet|ws2_32|uxtheme|oleacc|msvcrt|imm32|winmm|msimg32|gdiplus|dwmapi|api-ms-win-[a-z0-9-]+)\.dll$|^winspool\.drv$' <<<"$dlls"; then
  echo "imports a DLL that Windows does not ship"
  exit 1
fi
