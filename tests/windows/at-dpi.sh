#!/usr/bin/env bash
# Runs a Windows program under Wine with the display set to the given dots per inch (96 is 100 %,
# 144 is 150 %), in a Wine prefix of its own beside the suite's, with a Wine server of its own: the
# setting is read when a server starts, and the suite's server stays as it is. With DESKTOP_SIZE=WxH set,
# the program runs on a Wine desktop of that size, as on a screen of that size.
# Usage: [DESKTOP_SIZE=WxH] at-dpi.sh DPI PROGRAM.exe [ARGUMENT...]
set -euo pipefail
dpi="$1"
shift
export WINEPREFIX="${WINEPREFIX:?run inside the Windows suite}-${dpi}dpi"
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
# What Wine starts in the background holds no pipe that the caller reads to its end.
wineboot --init </dev/null >/dev/null 2>&1
# As in the suite's prefix (scripts/windows/wine-prefix.sh): no window manager to wait for.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
if [[ -n "${DESKTOP_SIZE:-}" ]]; then
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$DESKTOP_SIZE" /f </dev/null >/dev/null 2>&1
fi
wineserver -k || true
wineserver -p </dev/null >/dev/null 2>&1
wineboot </dev/null >/dev/null 2>&1
bash "$(dirname "$0")/../../scripts/windows/wine-run.sh" "$@"
