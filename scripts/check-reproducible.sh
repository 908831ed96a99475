#!/usr/bin/env bash
# Builds what users download twice, in two fresh clones of the last commit (in folders of
# different names, a few seconds apart), and compares every artefact byte for byte. Names the ones
# that differ and, when diffoscope is installed, shows why. Uncommitted changes are not built.
# Usage: check-reproducible.sh [deb] [windows] [toolkit]   (deb and windows when none is named)
# windows reuses the toolkit in its cache folder, as every Windows build does. toolkit builds the
# Windows downloads again, the first clone with that toolkit and the second with one compiled anew
# in a cache folder of its own (about 8 minutes on 2 cores): that no folder a toolkit was built or
# installed in enters them.
# KEEP_CLONES=1 in the environment leaves the clones in place, to look into a difference.
set -euo pipefail
cd "$(dirname "$0")/.."
kinds=("$@")
if ((${#kinds[@]} == 0)); then
  kinds=(deb windows)
fi

usual_cache="${BRINDLEWOOD_WINDOWS_CACHE:-/var/cache/brindlewood-windows}"
work="$(mktemp -d "${TMPDIR:-/tmp}/check-reproducible.XXXXXX")"
if [[ "${KEEP_CLONES:-}" == 1 ]]; then
  trap 'echo "the clones are kept in $work" >&2' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi
clones=("$work/first" "$work/second-clone")

# build KIND CLONE: makes the artefacts and prints their paths, relative to the clone.
build() {
  local kind="$1" clone="$2"
  case "$kind" in
    deb)
      bash "$clone/scripts/package.sh" >&2
      (cd "$clone" && printf '%s\n' build-package/*.deb build-package/SHA256SUMS)
      ;;
    windows)
      bash "$clone/scripts/build-windows.sh" -DBRINDLEWOOD_TESTS=OFF >&2
      (cd "$clone" && printf '%s\n' build-windows/brindlewood.exe build-windows/*-setup.exe \
                         build-windows/*-windows.zip build-windows/SHA256SUMS)
      ;;
    toolkit)
      local cache="$usual_cache"
      if [[ "$clone" != "${clones[0]}" ]]; then
        # With the source packages the usual cache has fetched, rather than fetching them again.
        cache="$work/own-toolkit"
        mkdir -p "$cache/src"
        cp "$usual_cache"/src/*.orig.tar.* "$cache/src/"
      fi
      BRINDLEWOOD_WINDOWS_CACHE="$cache" BUILD_DIR=build-own-toolkit \
        bash "$clone/scripts/build-windows.sh" -DBRINDLEWOOD_TESTS=OFF >&2
      (cd "$clone" && printf '%s\n' build-own-toolkit/brindlewood.exe build-own-toolkit/*-setup.exe \
                         build-own-toolkit/*-windows.zip build-own-toolkit/SHA256SUMS)
      ;;
    *)
      echo "unknown artefacts: $kind (deb, windows or toolkit)" >&2
      exit 2
      ;;
  esac
}

for clone in "${clones[@]}"; do
  git clone --quiet --no-local . "$clone"
done

differing=()
for kind in "${kinds[@]}"; do
  artefacts=()
  for clone in "${clones[@]}"; do
    start=$SECONDS
    build "$kind" "$clone" > "$work/artefacts"
    mapfile -t artefacts < "$work/artefacts"
    echo "built the $kind artefacts in $(basename "$clone") in $((SECONDS - start)) s" >&2
  done
  for artefact in "${artefacts[@]}"; do
    if [[ ! -f "${clones[0]}/$artefact" || ! -f "${clones[1]}/$artefact" ]]; then
      echo "MISSING: $artefact"
      differing+=("$artefact")
    elif cmp -s "${clones[0]}/$artefact" "${clones[1]}/$artefact"; then
      echo "same bytes: $artefact"
    else
      echo "DIFFERS: $artefact"
      differing+=("$artefact")
      if command -v diffoscope >/dev/null; then
        diffoscope --text - --max-report-size 200000 "${clones[0]}/$artefact" "${clones[1]}/$artefact" || true
      fi
    fi
  done
done

if ((${#differing[@]} > 0)); then
  echo "not reproducible: ${differing[*]}" >&2
  exit 1
fi
echo "reproducible: every artefact of ${kinds[*]} is the same in both builds"
