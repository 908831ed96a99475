#!/usr/bin/env bash
# The installer under Wine. A silent install is for the current user by default: the program in
# %LOCALAPPDATA%\Programs\Brindlewood, a Start-menu shortcut and a complete HKCU uninstall entry;
# the installed program starts and ends with status 0xFFFFFFFF; a second install replaces it in
# place (one entry, one shortcut); a silent uninstall leaves none of it behind. With /ALLUSERS the
# same goes to Program Files and HKLM. An installer made with a bundle folder installs its yt-dlp.exe
# beside the program and removes it again.
# Usage: check-installer.sh INSTALLER.exe LAUNCHER.exe MAKENSIS DEFINE... SCRIPT.nsi -- STANDIN.exe
#   (inside the suite's display and Wine prefix; the makensis command, less its bundle and output,
#   remakes the installer with a bundle folder)
set -euo pipefail
installer="$1"
launcher="$2"
shift 2
makensis_command=()
while [[ "$1" != "--" ]]; do makensis_command+=("$1"); shift; done
standin="$2"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Brindlewood'

fail() { echo "$*"; exit 1; }
windows_path() { wine winepath -u "$1" 2>/dev/null; }
local_app_data="$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')"

registered() { wine reg query "$1\\$uninstall_key" /v UninstallString >/dev/null 2>&1; }
value() { wine reg query "$1\\$uninstall_key" /v "$2" 2>/dev/null | tr -d '\r' | awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }

# The uninstaller copies itself elsewhere and returns at once; its copy does the work.
wait_until_gone() {
  local folder="$1" shortcut="$2" root="$3"
  for _ in $(seq 300); do
    [[ ! -e "$folder" && ! -e "$shortcut" ]] && ! registered "$root" && return 0
    sleep 0.1
  done
  return 1
}

# Installs with the given options, checks everything a user and Windows see, and uninstalls.
check_mode() {
  local root="$1" windows_folder="$2" windows_shortcut="$3" the_installer="$4"
  shift 4
  local folder shortcut
  folder="$(windows_path "$windows_folder")"
  shortcut="$(windows_path "$windows_shortcut")"
  [[ ! -e "$folder" ]] || fail "left over from an earlier run: $folder"

  wine "$the_installer" /S "$@"
  [[ -f "$folder/brindlewood.exe" ]] || fail "no program in $folder"
  [[ -f "$folder/uninstall.exe" ]] || fail "no uninstaller in $folder"
  [[ -f "$shortcut" ]] || fail "no Start-menu shortcut at $windows_shortcut"
  registered "$root" || fail "no uninstall entry under $root"
  [[ "$(value "$root" DisplayName)" == "Brindlewood" ]] || fail "DisplayName: $(value "$root" DisplayName)"
  [[ "$(value "$root" Publisher)" == "The Brindlewood authors" ]] || fail "Publisher: $(value "$root" Publisher)"
  [[ "$(value "$root" DisplayVersion)" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "DisplayVersion: $(value "$root" DisplayVersion)"
  [[ "$(value "$root" DisplayIcon)" == "$windows_folder\\brindlewood.exe,0" ]] || fail "DisplayIcon: $(value "$root" DisplayIcon)"
  [[ "$(value "$root" InstallLocation)" == "$windows_folder" ]] || fail "InstallLocation: $(value "$root" InstallLocation)"
  [[ "$(value "$root" UninstallString)" == "\"$windows_folder\\uninstall.exe\"" ]] || fail "UninstallString: $(value "$root" UninstallString)"
  [[ "$(value "$root" QuietUninstallString)" == "\"$windows_folder\\uninstall.exe\" /S" ]] || fail "QuietUninstallString"
  [[ "$(value "$root" EstimatedSize)" =~ ^0x[0-9a-f]+$ && "$(value "$root" EstimatedSize)" != 0x0 ]] || fail "EstimatedSize: $(value "$root" EstimatedSize)"

  wine "$launcher" "$windows_folder\\brindlewood.exe" || fail "the installed program did not start and end as it should"

  # An upgrade replaces the installed copy in place.
  wine "$the_installer" /S "$@"
  [[ "$(wine reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" 2>/dev/null | grep -c 'Uninstall\\Brindlewood')" == 1 ]] \
    || fail "more than one uninstall entry after an upgrade"
  [[ "$(value "$root" InstallLocation)" == "$windows_folder" ]] || fail "the upgrade went elsewhere"

  wine "$folder/uninstall.exe" /S
  wait_until_gone "$folder" "$shortcut" "$root" || fail "the uninstaller left something behind in $folder"
  echo "$root: installed, started, upgraded and removed"
}

check_mode HKCU "$local_app_data\\Programs\\Brindlewood" \
  "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs\\Brindlewood.lnk" \
  "$installer"
[[ ! -e "$(windows_path 'C:\Program Files\Brindlewood')" ]] || fail "a per-user install touched Program Files"
check_mode HKLM 'C:\Program Files\Brindlewood' \
  'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Brindlewood.lnk' "$installer" /ALLUSERS

# A bundled installer: yt-dlp.exe beside the program, and nothing of it left after the uninstall.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bundle"
cp "$standin" "$work/bundle/yt-dlp.exe"
script="${makensis_command[-1]}"
unset 'makensis_command[-1]'
"${makensis_command[@]}" "-DBUNDLE=$work/bundle" "-DOUTFILE=$work/bundled-setup.exe" "$script" >/dev/null
folder="$(windows_path "$local_app_data\\Programs\\Brindlewood")"
wine "$work/bundled-setup.exe" /S
[[ -f "$folder/yt-dlp.exe" ]] || fail "the bundled yt-dlp.exe is not beside the program"
wine "$folder/uninstall.exe" /S
for _ in $(seq 300); do [[ -e "$folder" ]] || break; sleep 0.1; done
[[ ! -e "$folder" ]] || fail "the bundled install left $(ls "$folder")"
echo "bundled: installed beside the program and removed"
