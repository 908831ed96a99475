#!/usr/bin/env bash
# Installs what is missing, builds a release into build-package/, and makes the Debian package
# build-package/brindlewood_VERSION_ARCH.deb, checked with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package
BUILD_DIR=build-package BUILD_TYPE=Release bash scripts/build.sh -DBRINDLEWOOD_TESTS=OFF
(cd build-package && rm -f brindlewood_*.deb && cpack -G DEB)
package="$(ls build-package/brindlewood_*.deb)"
# lintian warns when run as root, which CI machines are.
lintian --fail-on error,warning "$package" 2> >(grep -v "running with root privileges" >&2)
echo "$package"
