#!/usr/bin/env bash
# Installs what is missing, builds a release into build-package/, and makes the Debian package
# build-package/brindlewood_VERSION_ARCH.deb, checked with lintian, and its SHA256SUMS. Every time
# stamp in the package is the last commit's (SOURCE_DATE_EPOCH), so the same commit always makes
# the same bytes.
# Usage: package.sh [--build-only]   (--build-only: builds the release, makes no package)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/source-date.sh
bash scripts/install-deps.sh --package
BUILD_DIR=build-package BUILD_TYPE=Release bash scripts/build.sh -DBRINDLEWOOD_TESTS=OFF
if [[ "${1:-}" == "--build-only" ]]; then
  exit 0
fi
(cd build-package && rm -f brindlewood_*.deb SHA256SUMS && cpack -G DEB)
package="$(ls build-package/brindlewood_*.deb)"
write_sha256sums build-package "$(basename "$package")"
write_source_stamp build-package
# lintian warns when run as root, which CI machines are. Debian 13's lintian validates the AppStream
# metadata too, and fails it for want of a homepage, which Brindlewood has not: that check is left
# to the suite's install check, which validates the same metadata and lets only that finding stand.
# (Debian 12's lintian has no such check.)
suppressed=()
if lintian-explain-tags appstream-metadata-validation-failed > /dev/null 2>&1; then
  suppressed=(--suppress-tags appstream-metadata-validation-failed)
fi
lintian --fail-on error,warning "${suppressed[@]}" "$package" 2> >(grep -v "running with root privileges" >&2)
echo "$package"
