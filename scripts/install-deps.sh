#!/usr/bin/env bash
# Installs with apt-get what Brindlewood needs and this machine lacks: what it takes to build and
# run the program; with --tests also what the test suite needs, and with --package what it takes to
# make and check the Debian package, and with --bench what the benchmark needs.
set -euo pipefail

packages=(g++ make cmake pkg-config libwxgtk3.2-dev libgtk-3-dev yt-dlp xdg-utils)
case "${1:-}" in
  --tests)
    packages+=(libgtest-dev libx11-dev xvfb xauth valgrind dbus at-spi2-core python3-pyatspi python3-xlib
               desktop-file-utils appstream gettext)
    ;;
  --package)
    packages+=(dpkg-dev file lintian)
    ;;
  --bench)
    packages+=(libx11-dev xvfb xauth python3)
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root="$(dirname "$0")/as-root.sh"
bash "$as_root" apt-get update
bash "$as_root" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
