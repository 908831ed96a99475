#!/usr/bin/env bash
# How CTest runs a Windows program: under Wine, with the program's CR LF line ends turned into the
# host's, which CTest's reading of a test list expects.
#
# Wine now and then fails to start a program: the new process ends before Wine has set it up, and
# CreateProcess gives ERROR_INTERNAL_ERROR, which the toolkit reports as "(error 1359: Internal
# error.)". Seen once, in CI, when a dialog test started the stand-in downloader; not in 5,600 starts
# here, idle, loaded or short of memory. Windows gives that error for no program on a local disk, so
# a run that failed showing it runs once more, and says so; the first run's output stays in the log.
# Usage: wine-run.sh PROGRAM.exe [ARGUMENT...]
set -uo pipefail
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
run() { wine "$@" | sed -u 's/\r$//' | tee "$output"; }
status=0
run "$@" || status=$?
if ((status != 0)) && grep -qF '(error 1359: ' "$output"; then
  echo "wine-run.sh: Wine failed to start a program (error 1359), a fault of its own; running again"
  status=0
  run "$@" || status=$?
fi
exit "$status"
