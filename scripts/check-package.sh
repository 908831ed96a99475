#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with apt-get, checks that the installed
# program opens its dialog and exits as it should when closed, then removes the package again.
# Needs the test build (scripts/test.sh) for its process test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package.sh
package="$(ls build-package/brindlewood_*.deb)"

as_root=()
if [[ "$(id -u)" -ne 0 ]]; then
  as_root=(sudo)
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "./$package"
trap '"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y brindlewood' EXIT

test -x /usr/bin/brindlewood
test -f /usr/share/applications/org.brindlewood.Brindlewood.desktop
test -f /usr/share/icons/hicolor/48x48/apps/brindlewood.png
export BRINDLEWOOD_PROGRAM=/usr/bin/brindlewood NO_AT_BRIDGE=1
if [[ -n "${DISPLAY:-}" ]]; then
  build/tests/process_tests
else
  xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" build/tests/process_tests
fi
