#!/usr/bin/env bash
# Installs with apt-get what Brindlewood needs and this machine lacks: what it takes to build and
# run the program; with --tests also what the test suite needs, and with --package what it takes to
# make and check the Debian package, with --bench what the benchmark needs, with --windows what it
# takes to cross-build the Windows program, its tests and installer and to run them under Wine, and
# with --check what scripts/check-code.sh runs (clang-tidy and clang-format, Debian's 14), and with
# --compiler-cache ccache, which CI compiles through (scripts/compiler-cache.sh), and with --debian13
# what it takes to make the Debian 13 system the suite also runs on (scripts/debian13.sh).
set -euo pipefail

packages=(g++ make cmake pkg-config libwxgtk3.2-dev libgtk-3-dev yt-dlp xdg-utils gettext git)
case "${1:-}" in
  --windows)
    packages=(make cmake g++-mingw-w64-x86-64-posix libz-mingw-w64-dev libgtest-dev xz-utils
              wine64 wine xvfb xauth nsis zip icoutils python3 unzip p7zip-full gettext locales)
    ;;
  --tests)
    packages+=(libgtest-dev libx11-dev xvfb xauth valgrind dbus at-spi2-core python3-pyatspi python3-xlib
               desktop-file-utils appstream gettext weston locales
               translate-toolkit file)
    ;;
  --package)
    packages+=(dpkg-dev file lintian)
    ;;
  --bench)
    packages+=(libx11-dev xvfb xauth python3 locales)
    ;;
  --check)
    packages+=(libgtest-dev libx11-dev clang-tidy clang-format)
    ;;
  --compiler-cache)
    packages=(ccache)
    ;;
  --debian13)
    packages=(debootstrap debian-archive-keyring)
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
bash "$as_root" apt-get -o DPkg::Lock::Timeout=900 update
bash "$as_root" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
