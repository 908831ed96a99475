#!/usr/bin/env bash
# The Windows program as built: a GUI-subsystem program that carries the icon group "AAAA" and the
# common-controls manifest, and that needs no DLL beyond the ones every Windows has.
# Usage: check-resources.sh PROGRAM.exe OBJDUMP
set -euo pipefail
program="$1"
objdump="$2"

resources="$(wrestool -l "$program")"
echo "$resources"
grep -q -- "--type=14 --name='AAAA'" <<<"$resources" || { echo "no icon group AAAA"; exit 1; }
grep -q -- "--type=24 " <<<"$resources" || { echo "no manifest"; exit 1; }
manifest="$(wrestool -x --raw --type=24 "$program" | tr -s ' \t\r\n' ' ')"
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" \
  || { echo "the manifest does not ask for common controls 6"; exit 1; }

headers="$("$objdump" -p "$program")"
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || { echo "not a GUI-subsystem program"; exit 1; }
dlls="$(grep 'DLL Name:' <<<"$headers" | awk '{print tolower($3)}' | sort -u)"
echo "imports: $(echo $dlls)"
if grep -Ev '^(kernel32|user32|gdi32|comdlg32|advapi32|shell32|shlwapi|ole32|oleaut32|uuid|comctl32|rpcrt4|version|wininet|ws2_32|uxtheme|oleacc|msvcrt|imm32|winmm|msimg32|gdiplus|dwmapi|api-ms-win-[a-z0-9-]+)\.dll$|^winspool\.drv$' <<<"$dlls"; then
  echo "imports a DLL that Windows does not ship"
  exit 1
fi
