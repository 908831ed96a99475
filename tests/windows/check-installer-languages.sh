#!/usr/bin/env bash
# The installer and the uninstaller speak the user's display language, judged by the texts read
# from their windows. Under Wine the locale in LC_ALL sets Windows' user interface language, from
# which NSIS picks each program's language as it starts. In German, and in English:
# - the installer's first page (the licence: Modern UI's texts), and its second, who uses
#   Brindlewood (our texts, as the catalogue translates them); cancelled, it exits with 1;
# - our message box when the installer is started for another folder than the installed copy's,
#   that folder filled into the translated sentence; it exits with 183;
# - the uninstaller's first page (Modern UI's), then our box while Brindlewood runs; once
#   Brindlewood is closed, Retry removes it.
# Usage: check-installer-languages.sh INSTALLER.exe WINDOW_TEXTS.exe CATALOGUES LOCALES
#   (inside the suite's display and Wine prefix; CATALOGUES: the build's locale/ folder, whose
#   <language>/LC_MESSAGES/brindlewood.mo give our expected texts; LOCALES: where the locales
#   are made)
set -euo pipefail
installer="$1"
window_texts="$2"
catalogues="$3"
locales="$4"
bash "$(dirname "$0")/../../scripts/make-locales.sh" "$locales" de_DE en_US

work="$(mktemp -d)"
started=()
# A failed check leaves no window, process or copy behind for the tests after it.
end() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [[ -n "${folder:-}" && -f "$folder/uninstall.exe" ]]; then
    wine "$folder/uninstall.exe" /S "_?=$user_folder" || true
    rm -rf "$folder"
  fi
  rm -rf "$work"
}
trap end EXIT

fail() { echo "$*"; exit 1; }
unix_path() { wine winepath -u "$1" 2>/dev/null; }
windows_path() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }
user_folder="$(wine cmd /c echo "%LOCALAPPDATA%" 2>/dev/null | tr -d '\r')\\Programs\\Brindlewood"
folder="$(unix_path "$user_folder")"
screen_file="$(windows_path "$work/screen.txt")"

# Runs a command in the language of LOCALE (the caller's $locale).
in_language() { LC_ALL="$locale" LOCPATH="$locales" "$@"; }
# Starts a Windows program in the language, in the background; its process id in $last.
start() {
  LC_ALL="$locale" LOCPATH="$locales" wine "$@" >/dev/null 2>&1 &
  last=$!
  started+=("$last")
}
# Waits for the program started as process ID to end with STATUS.
ends_with() {
  local status=0
  wait "$1" || status=$?
  [[ "$status" == "$2" ]] || fail "$locale: $3 exited with $status, not $2"
}
# Our text as the catalogue of the language translates it (English has none).
translated() { in_language env LANGUAGE= TEXTDOMAINDIR="$catalogues" gettext brindlewood "$1"; }

# Waits until the screen shows every TEXT, each the whole text of a window or control (without
# spaces at its end), for at most 30 s.
shows() {
  local text missing
  for _ in $(seq 100); do
    wine "$window_texts" dump "$screen_file"
    missing=
    for text in "$@"; do
      if ! sed 's/^[^:]*: //; s/ *$//' "$work/screen.txt" | grep -qxF -- "$text"; then
        missing="$text"
        break
      fi
    done
    [[ -z "$missing" ]] && return 0
    sleep 0.2
  done
  fail "$locale: the screen does not show \"$missing\". It shows:
$(cat "$work/screen.txt")"
}
# As a click on the button with that id (1 OK or Next, 2 Cancel, 4 Retry, 6 Yes) in the window
# that takes input, once it is enabled (within 10 s).
press() {
  for _ in $(seq 50); do
    wine "$window_texts" press "$1" && return 0
    sleep 0.2
  done
  fail "$locale: no button $1 to press"
}

# Starts the installed program and returns once Windows has its program file open.
start_program() {
  start "$folder/brindlewood.exe"
  running=$last
  for _ in $(seq 300); do
    grep -q 'brindlewood.exe' "/proc/$running/maps" 2>/dev/null && { sleep 1; return 0; }
    sleep 0.1
  done
  fail "the installed program did not start"
}

# locale | Modern UI's: licence page title, its accept button, the next button, the question
# before cancelling, the uninstaller's page title, its button, the close button
languages=(
  "de_DE.UTF-8|Lizenzabkommen|&Annehmen|&Weiter >|Sind Sie sicher, dass Sie die Installation von Brindlewood abbrechen möchten?|Deinstallation von Brindlewood|&Deinstallieren|&Beenden"
  "en_US.UTF-8|License Agreement|I &Agree|&Next >|Are you sure you want to quit Brindlewood Setup?|Uninstall Brindlewood|&Uninstall|&Close"
)
for row in "${languages[@]}"; do
  IFS='|' read -r locale licence_title agree next quit_question uninstall_title uninstall_button close <<< "$row"
  [[ ! -e "$folder" ]] || fail "left over from an earlier run: $folder"

  start "$installer"
  installer_run=$last
  shows "$licence_title" "$agree"
  press 1
  shows "$(translated "Who uses Brindlewood")" "$(translated "Install it for yourself, or for everyone on this computer.")" \
    "$(translated "Only for me (no administrator needed)")" \
    "$(translated "For everyone on this computer (needs an administrator)")" "$next"
  press 2
  shows "$quit_question"
  press 6
  ends_with "$installer_run" 1 "the cancelled installer"
  echo "$locale: the installer's pages, Modern UI's texts and ours"

  in_language wine "$installer" /S
  start "$installer" '/D=C:\Elsewhere'
  installer_run=$last
  sentence="$(translated 'Brindlewood is already installed in $InstalledCopy. Uninstall it first to install it in another folder.')"
  shows "${sentence//\$InstalledCopy/$user_folder}"
  press 1
  ends_with "$installer_run" 183 "the installer for another folder"
  echo "$locale: the installer's own message box, with the installed copy's folder in it"

  start_program
  start "$folder/uninstall.exe" "_?=$user_folder"
  uninstaller_run=$last
  shows "$uninstall_title" "$uninstall_button"
  press 1
  shows "$(translated "Brindlewood is running. Close it, then click Retry.")"
  kill "$running"
  wait "$running" 2>/dev/null || true
  press 4
  shows "$close"
  press 1
  ends_with "$uninstaller_run" 0 "the uninstaller"
  for _ in $(seq 100); do [[ -e "$folder" ]] && sleep 0.1; done
  [[ ! -e "$folder" ]] || fail "$locale: the uninstaller left $(ls "$folder")"
  echo "$locale: the uninstaller's page and its own message box; Brindlewood removed"
done
