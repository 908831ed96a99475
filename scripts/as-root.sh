#!/usr/bin/env bash
# Runs a command as root: directly when this is root already, otherwise through sudo.
# Usage: as-root.sh COMMAND [ARGUMENT...]
set -euo pipefail
if [[ "$(id -u)" -eq 0 ]]; then
  exec "$@"
fi
exec sudo "$@"
