#!/usr/bin/env bash
# Runs a command on a virtual display (Xvfb) of its own, and ends the display afterwards.
# Usage: [SCREEN=WIDTHxHEIGHTxDEPTH] virtual-display.sh COMMAND [ARGUMENT...]  (1280x1024x24 by default)
#
# -noreset: an X server that may reset does so whenever its last client disconnects, and breaks
# every connection that arrives meanwhile. A test that runs a short X client (a check, the
# accessibility library reading the bus address) just before it starts the program then sees the
# program fail with "Unable to initialize GTK+", more often on a loaded machine.
# -displayfd: the server itself takes the first free display number and writes it once it accepts
# connections, so suites started at the same moment never pick the same one, and nothing connects
# before the server is ready.
set -euo pipefail

work="$(mktemp -d "${TMPDIR:-/tmp}/virtual-display.XXXXXX")"
server=
end_display() {
  if [[ -n "$server" ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap end_display EXIT
# A stopped run still ends its display.
trap 'exit 143' TERM HUP
trap 'exit 130' INT

# Only holders of this cookie may connect. The server reads every cookie in the file, whatever
# display it names; clients look it up under the display's own number, added once that is known.
cookie="$(mcookie)"
touch "$work/server-auth" "$work/client-auth"
xauth -q -f "$work/server-auth" add :0 . "$cookie"
mkfifo "$work/display-number"
Xvfb -displayfd 3 -noreset -nolisten tcp -auth "$work/server-auth" -screen 0 "${SCREEN:-1280x1024x24}" \
  3>"$work/display-number" >"$work/xvfb.log" 2>&1 &
server=$!
if ! read -r -t 60 number <"$work/display-number"; then
  echo "the virtual display did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number" XAUTHORITY="$work/client-auth"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"

status=0
"$@" || status=$?
exit "$status"
