#!/usr/bin/env bash
# Runs a command on a Wayland desktop of its own: weston, nested in the X display there is as a
# window (its headless backend has no seat, and GTK programs crash without one). The command gets
# WAYLAND_DISPLAY and no DISPLAY; the X display stays reachable as HOST_DISPLAY, whose keyboard is
# the compositor's, and the compositor's process is COMPOSITOR_PID, for a test that ends it. Weston logs its clients' requests to $WESTON_LOG, where a test can read what a
# program asked of the compositor.
# Usage: run-in-weston.sh COMMAND [ARGUMENT...]
set -euo pipefail
: "${DISPLAY:?weston needs an X display to run in (scripts/with-display.sh gives one)}"

runtime="$(mktemp -d "${TMPDIR:-/tmp}/weston-runtime.XXXXXX")"
compositor=
end_compositor() {
  if [[ -n "$compositor" ]]; then
    kill "$compositor" 2>/dev/null || true
    wait "$compositor" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap end_compositor EXIT

export XDG_RUNTIME_DIR="$runtime" WESTON_LOG="$runtime/weston.log"
socket=wayland-test
weston --backend=x11-backend.so --use-pixman --no-config --idle-time=0 --socket="$socket" \
  --width=1280 --height=1024 --logger-scopes=log,proto --log="$WESTON_LOG" &
compositor=$!
for _ in $(seq 300); do
  [[ -S "$runtime/$socket" ]] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -S "$runtime/$socket" ]]; then
  echo "weston did not start:" >&2
  grep -v '\[proto\]' "$WESTON_LOG" >&2 || true
  exit 1
fi

status=0
COMPOSITOR_PID="$compositor" HOST_DISPLAY="$DISPLAY" WAYLAND_DISPLAY="$socket" GDK_BACKEND=wayland env -u DISPLAY "$@" || status=$?
exit "$status"
