#!/usr/bin/env bash
# Runs a check that uninstalls under Wine, then gives the suite a fresh Wine server. After an NSIS
# uninstaller has run, every window that Wine later hid or destroyed in that server took about 2 s
# (measured: the language cases after an uninstall 16 s instead of 2 s; a new server undoes it).
# Only Wine showed this; the checks themselves are the same either way.
# Usage: then-fresh-wine-server.sh COMMAND...   (inside the suite's display and Wine prefix)
set -uo pipefail
status=0
"$@" || status=$?
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
# What the new server starts in the background holds no pipe of a later test, which CTest reads to
# its end.
wineserver -p </dev/null >/dev/null 2>&1
wineboot </dev/null >/dev/null 2>&1
exit "$status"
