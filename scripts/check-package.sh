#!/usr/bin/env bash
# Builds the Debian package (or takes one built elsewhere), installs it on this machine with
# apt-get, checks that the installed program opens its dialog with its icon and the window class its
# menu entry names, and exits as it should when closed, then removes the package again.
# Needs the test build (scripts/test.sh, or with --sanitize) for its process test.
# Usage: check-package.sh [--install PACKAGE]   (--install: checks that package, built elsewhere,
#                                               rather than building one)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == "--install" ]]; then
  package="$(realpath "$2")"
else
  bash scripts/package.sh
  package="$PWD/$(ls build-package/brindlewood_*.deb)"
fi
process_tests=build/tests/process_tests
if [[ ! -x "$process_tests" ]]; then
  process_tests=build-sanitize/tests/process_tests
  source scripts/sanitizer-options.sh
fi

# Another apt-get on the machine (an unattended upgrade, a parallel job) holds dpkg's lock for a
# while; wait for it rather than fail, above all when removing the package again.
apt=(bash scripts/as-root.sh env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900)
# yt-dlp itself (Debian's youtube-dl package only installs it), and ffmpeg, which yt-dlp needs to
# join separate video and audio, as a recommendation; that is not installed here, to keep CI lean.
dpkg-deb -f "$package" Depends | grep -Eq '(^|, )yt-dlp(,|$)'
test "$(dpkg-deb -f "$package" Recommends)" = ffmpeg
"${apt[@]}" install -y --no-install-recommends "$package"
trap '"${apt[@]}" remove -y brindlewood' EXIT

test -x /usr/bin/brindlewood
test -f /usr/share/applications/brindlewood.desktop
test -f /usr/share/icons/hicolor/48x48/apps/brindlewood.png
export BRINDLEWOOD_PROGRAM=/usr/bin/brindlewood BRINDLEWOOD_DESKTOP_ENTRY=/usr/share/applications/brindlewood.desktop
export NO_AT_BRIDGE=1
bash scripts/with-display.sh "$process_tests"
