#!/usr/bin/env bash
# The installer under Wine, judged by what lands and what the registry and exit statuses say.
# - For the current user (the default) and for every user (/ALLUSERS): the program, uninstaller,
#   Start-menu shortcut (starting in the user's profile folder) and a complete uninstall entry in
#   the context's places; the installed program starts and ends with status 0xFFFFFFFF; a second
#   install upgrades in place (one entry); the registered silent uninstall, run as Windows runs it,
#   exits 32 and removes nothing while Brindlewood runs, then 0 once it is closed, and nothing of
#   it is left. A silent install while it runs exits 32 too.
# - /D= (quoted, with a space and letters beyond ASCII) installs there and nowhere else.
# - A per-user install after an all-users one upgrades that copy: one copy, one entry, one shortcut.
# - The zip holds the program, its licence and a readme.
# - A bundled installer never replaces a yt-dlp.exe the user put there; what it put there is
#   removed by the uninstaller of a later installer that bundles nothing.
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
work="$(mktemp -d)"
running=
end() {
  if [[ -n "$running" ]]; then kill "$running" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap end EXIT

fail() { echo "$*"; exit 1; }
unix_path() { wine winepath -u "$1" 2>/dev/null; }
windows_path() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }
environment() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
local_app_data="$(environment LOCALAPPDATA)"
user_folder="$local_app_data\\Programs\\Brindlewood"
user_shortcut="$(environment APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Brindlewood.lnk"
everyones_folder='C:\Program Files\Brindlewood'
everyones_shortcut='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Brindlewood.lnk'

registered() { wine reg query "$1\\$uninstall_key" /v UninstallString >/dev/null 2>&1; }
value() { wine reg query "$1\\$uninstall_key" /v "$2" 2>/dev/null | tr -d '\r' | awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }
# Exact, whatever the console's code page: reg export writes UTF-16.
exported_value() {
  wine reg export "$1\\$uninstall_key" "$(windows_path "$work/entry.reg")" /y >/dev/null 2>&1
  iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' \
    | sed -n "s/^\"$2\"=\"\(.*\)\"\$/\1/p" | sed 's/\\\\/\\/g; s/\\"/"/g'
}
entries() {
  local count=0 root
  for root in HKCU HKLM; do
    if registered "$root"; then count=$((count + 1)); fi
  done
  echo "$count"
}

# The folder a shortcut starts its program in ("Start in"), read from the .lnk file itself.
start_in() {
  python3 - "$1" <<'EOF'
import struct, sys
link = open(sys.argv[1], 'rb').read()
flags = struct.unpack_from('<I', link, 0x14)[0]
at = 0x4C
if flags & 0x1:  # an ID list, with its size
    at += 2 + struct.unpack_from('<H', link, at)[0]
if flags & 0x2:  # the link information, with its size
    at += struct.unpack_from('<I', link, at)[0]
wide = flags & 0x80
strings = {}
for flag in (0x4, 0x8, 0x10, 0x20, 0x40):  # name, relative path, working folder, arguments, icon
    if flags & flag:
        count = struct.unpack_from('<H', link, at)[0]
        size = count * 2 if wide else count
        strings[flag] = link[at + 2:at + 2 + size].decode('utf-16-le' if wide else 'latin-1')
        at += 2 + size
print(strings.get(0x10, '').rstrip('\0'))
EOF
}

# Runs a registered command line as Windows runs it (the whole line, quotes and all, as one
# command) and prints its full exit status.
run_registered() {
  printf '@%s\r\n@echo exit status %%errorlevel%%\r\n' "$(value "$1" "$2")" > "$work/run.cmd"
  { wine cmd /c "$(windows_path "$work/run.cmd")" 2>/dev/null || true; } | tr -d '\r' | sed -n 's/^exit status //p'
}

# Starts the installed program and returns once Windows has its program file open.
start_program() {
  wine "$1" >/dev/null 2>&1 &
  running=$!
  for _ in $(seq 300); do
    grep -q 'brindlewood.exe' "/proc/$running/maps" 2>/dev/null && { sleep 1; return 0; }
    sleep 0.1
  done
  fail "the installed program did not start"
}
close_program() {
  kill "$running"
  wait "$running" 2>/dev/null || true
  running=
}

# The uninstaller hands its own removal and its folder's to a copy in %TEMP% that waits for it.
wait_until_gone() {
  for _ in $(seq 100); do
    [[ ! -e "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Installs with the given options, checks everything a user and Windows see, and uninstalls.
check_mode() {
  local root="$1" windows_folder="$2" windows_shortcut="$3"
  shift 3
  local folder shortcut
  folder="$(unix_path "$windows_folder")"
  shortcut="$(unix_path "$windows_shortcut")"
  [[ ! -e "$folder" ]] || fail "left over from an earlier run: $folder"

  wine "$installer" /S "$@"
  [[ -f "$folder/brindlewood.exe" ]] || fail "no program in $folder"
  [[ -f "$folder/uninstall.exe" ]] || fail "no uninstaller in $folder"
  [[ -f "$shortcut" ]] || fail "no Start-menu shortcut at $windows_shortcut"
  [[ "$(start_in "$shortcut")" == "%USERPROFILE%" ]] || fail "the shortcut starts in $(start_in "$shortcut")"
  registered "$root" || fail "no uninstall entry under $root"
  [[ "$(value "$root" DisplayName)" == "Brindlewood" ]] || fail "DisplayName: $(value "$root" DisplayName)"
  [[ "$(value "$root" Publisher)" == "The Brindlewood authors" ]] || fail "Publisher: $(value "$root" Publisher)"
  [[ "$(value "$root" DisplayVersion)" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "DisplayVersion: $(value "$root" DisplayVersion)"
  [[ "$(value "$root" DisplayIcon)" == "$windows_folder\\brindlewood.exe,0" ]] || fail "DisplayIcon: $(value "$root" DisplayIcon)"
  [[ "$(value "$root" InstallLocation)" == "$windows_folder" ]] || fail "InstallLocation: $(value "$root" InstallLocation)"
  [[ "$(value "$root" UninstallString)" == "\"$windows_folder\\uninstall.exe\" _?=$windows_folder" ]] || fail "UninstallString: $(value "$root" UninstallString)"
  [[ "$(value "$root" QuietUninstallString)" == "\"$windows_folder\\uninstall.exe\" /S _?=$windows_folder" ]] || fail "QuietUninstallString: $(value "$root" QuietUninstallString)"
  [[ "$(value "$root" EstimatedSize)" =~ ^0x[0-9a-f]+$ && "$(value "$root" EstimatedSize)" != 0x0 ]] || fail "EstimatedSize: $(value "$root" EstimatedSize)"
  [[ "$(entries)" == 1 ]] || fail "$(entries) uninstall entries"

  wine "$launcher" "$windows_folder\\brindlewood.exe" || fail "the installed program did not start and end as it should"

  wine "$installer" /S "$@"
  [[ "$(entries)" == 1 ]] || fail "$(entries) uninstall entries after an upgrade"
  [[ "$(value "$root" InstallLocation)" == "$windows_folder" ]] || fail "the upgrade went elsewhere"

  start_program "$folder/brindlewood.exe"
  local status=0
  wine "$installer" /S "$@" || status=$?
  [[ "$status" == 32 ]] || fail "a silent install while Brindlewood runs exited with $status, not 32"
  status="$(run_registered "$root" QuietUninstallString)"
  [[ "$status" == 32 ]] || fail "a silent uninstall while Brindlewood runs exited with '$status', not 32"
  [[ -f "$folder/brindlewood.exe" && -f "$folder/uninstall.exe" && -f "$shortcut" ]] && registered "$root" \
    || fail "a silent uninstall while Brindlewood runs removed something"
  close_program
  status="$(run_registered "$root" QuietUninstallString)"
  [[ "$status" == 0 ]] || fail "a silent uninstall exited with '$status', not 0"
  ! registered "$root" || fail "the uninstall entry is left"
  [[ ! -e "$shortcut" && ! -e "$folder/brindlewood.exe" ]] || fail "the uninstaller left the program or its shortcut"
  wait_until_gone "$folder" || fail "the uninstaller left $(ls "$folder") in $folder"
  echo "$root: installed, started, upgraded, kept while running and then removed"
}

check_mode HKCU "$user_folder" "$user_shortcut"
[[ ! -e "$(unix_path "$everyones_folder")" ]] || fail "a per-user install touched Program Files"
check_mode HKLM "$everyones_folder" "$everyones_shortcut" /ALLUSERS

# A folder named on the command line, quoted as a caller quotes an argument with spaces.
chosen='C:\My Apps\Brindlewood Ünï'
wine "$installer" /S "/D=$chosen"
[[ -f "$(unix_path "$chosen")/brindlewood.exe" ]] || fail "nothing in the folder /D= named"
[[ ! -e "$(unix_path "$user_folder")" ]] || fail "/D= was ignored: the program went to $user_folder"
[[ "$(exported_value HKCU InstallLocation)" == "$chosen" ]] || fail "InstallLocation: $(exported_value HKCU InstallLocation)"
# The uninstaller started without _?=, which makes NSIS run a copy of it from %TEMP%.
wine "$(unix_path "$chosen")/uninstall.exe" /S
wait_until_gone "$(unix_path "$chosen")" || fail "the uninstaller left something in $chosen"
! registered HKCU || fail "the uninstall entry for $chosen is left"
echo "/D=: installed in $chosen and removed"

# A per-user install finds the copy for everyone and upgrades it.
wine "$installer" /S /ALLUSERS
wine "$installer" /S
[[ "$(entries)" == 1 ]] && registered HKLM || fail "a per-user install after an all-users one left $(entries) entries"
[[ ! -e "$(unix_path "$user_folder")" && ! -e "$(unix_path "$user_shortcut")" ]] || fail "a per-user install made a second copy"
[[ "$(run_registered HKLM QuietUninstallString)" == 0 ]] || fail "the copy for everyone did not uninstall"
wait_until_gone "$(unix_path "$everyones_folder")" || fail "the copy for everyone left something behind"
echo "a per-user install after an all-users one: one copy, upgraded in place"

# The zip beside the installer: the program, its licence and the readme, for Notepad with CR LF.
archive="${installer%-setup.exe}-windows.zip"
[[ "$(unzip -Z1 "$archive" | LC_ALL=C sort | tr '\n' ' ')" == "Brindlewood/ Brindlewood/LICENSE.txt Brindlewood/README.txt Brindlewood/brindlewood.exe " ]] \
  || fail "the zip holds $(unzip -Z1 "$archive" | tr '\n' ' ')"
unzip -p "$archive" Brindlewood/README.txt | grep -q $'yt-dlp.exe.*\r$' || fail "the zip's readme names no yt-dlp.exe, or not with CR LF"
unzip -p "$archive" Brindlewood/LICENSE.txt | grep -q $'^MIT License\r$' || fail "the zip's licence is not the MIT License with CR LF"
echo "zip: the program, its licence and a readme"

# Bundled installers, and the user's own downloader.
mkdir "$work/bundle"
cp "$standin" "$work/bundle/yt-dlp.exe"
script="${makensis_command[-1]}"
unset 'makensis_command[-1]'
"${makensis_command[@]}" "-DBUNDLE=$work/bundle" "-DOUTFILE=$work/bundled-setup.exe" "$script" >/dev/null
folder="$(unix_path "$user_folder")"

wine "$installer" /S
echo "the user's own yt-dlp" > "$folder/yt-dlp.exe"
wine "$work/bundled-setup.exe" /S
[[ "$(cat "$folder/yt-dlp.exe")" == "the user's own yt-dlp" ]] || fail "a bundled installer replaced the user's yt-dlp.exe"
[[ "$(run_registered HKCU QuietUninstallString)" == 0 ]] || fail "the uninstall with the user's yt-dlp.exe failed"
for _ in $(seq 100); do [[ -e "$folder/uninstall.exe" ]] || break; sleep 0.1; done
[[ "$(ls "$folder")" == yt-dlp.exe ]] || fail "the uninstall removed the user's yt-dlp.exe or left more: $(ls "$folder")"
rm -r "$folder"

wine "$work/bundled-setup.exe" /S
cmp -s "$standin" "$folder/yt-dlp.exe" || fail "the bundled yt-dlp.exe is not beside the program"
wine "$installer" /S
[[ "$(run_registered HKCU QuietUninstallString)" == 0 ]] || fail "the uninstall after a plain upgrade failed"
wait_until_gone "$folder" || fail "after a plain upgrade, the uninstaller left $(ls "$folder")"
echo "bundled: the user's yt-dlp.exe kept; the bundled one removed, also after a plain upgrade"
