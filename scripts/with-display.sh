#!/usr/bin/env bash
# Runs a command on the display there is, or on a virtual one (Xvfb) when there is none.
# Usage: with-display.sh COMMAND [ARGUMENT...]
set -euo pipefail
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$@"
fi
exec bash "$(dirname "$0")/virtual-display.sh" "$@"
