#!/usr/bin/env bash
# The installer under Wine: a silent install puts the program under Program Files with a Start-menu
# shortcut and an uninstaller registered with Windows; the installed program starts and ends with
# status 0xFFFFFFFF; a silent uninstall leaves none of it behind.
# Usage: check-installer.sh INSTALLER.exe LAUNCHER.exe   (inside the suite's display and Wine prefix)
set -euo pipefail
installer="$1"
launcher="$2"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brindlewood'
folder="$(wine winepath -u 'C:\Program Files\Brindlewood' 2>/dev/null)"
shortcut="$(wine winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Brindlewood.lnk' 2>/dev/null)"

fail() { echo "$*"; exit 1; }
registered() { wine reg query "$key" /v UninstallString >/dev/null 2>&1; }
# The uninstaller copies itself elsewhere and returns at once; its copy does the work.
wait_until_gone() {
  for _ in $(seq 300); do
    [[ ! -e "$folder" && ! -e "$shortcut" ]] && ! registered && return 0
    sleep 0.1
  done
  return 1
}

[[ ! -e "$folder" ]] || fail "left over from an earlier run: $folder"
wine "$installer" /S
[[ -f "$folder/brindlewood.exe" ]] || fail "no program in $folder"
[[ -f "$folder/uninstall.exe" ]] || fail "no uninstaller in $folder"
[[ -f "$shortcut" ]] || fail "no Start-menu shortcut"
registered || fail "no uninstall entry in the registry"
wine reg query "$key" /v DisplayName | grep -q Brindlewood || fail "the uninstall entry has no name"

wine "$launcher" 'C:\Program Files\Brindlewood\brindlewood.exe' || fail "the installed program did not start and end as it should"

wine "$folder/uninstall.exe" /S
wait_until_gone || fail "the uninstaller left something behind"
echo "installed, started and removed"
