#!/usr/bin/env bash
# Builds what users download twice, from the last commit, in folders of different names, a few
# seconds apart, and compares every artefact byte for byte. Names the ones that differ and, when
# diffoscope is installed, shows why. Uncommitted changes are not built.
# Usage: check-reproducible.sh [--reuse] [deb] [windows] [toolkit]   (deb and windows when none is named)
# Each side is a fresh clone, unless --reuse: then the first side is what this checkout built already,
# build-package/ (scripts/check-package.sh) for deb and build-windows/ (scripts/test-windows.sh) for
# windows and toolkit, as CI has them; only the second side is built, in a fresh clone. A build
# folder is taken only when it was made from this very commit in a checkout without changes (its
# BUILT-FROM), and is built anew in a fresh clone otherwise, saying why.
# windows reuses the toolkit in its cache folder, as every Windows build does. toolkit builds the
# second side against a toolkit compiled anew in a cache folder of its own (about 5 minutes on 2
# cores): that no folder a toolkit was built or installed in enters the downloads.
# KEEP_CLONES=1 in the environment leaves the clones in place, to look into a difference.
set -euo pipefail
cd "$(dirname "$0")/.."
reuse=false
if [[ "${1:-}" == --reuse ]]; then
  reuse=true
  shift
fi
kinds=("$@")
if ((${#kinds[@]} == 0)); then
  kinds=(deb windows)
fi

# What this script builds is compiled anew, never taken from a compiler cache (scripts/compiler-cache.sh).
unset BRINDLEWOOD_COMPILER_CACHE
usual_cache="${BRINDLEWOOD_WINDOWS_CACHE:-/var/cache/brindlewood-windows}"
# The clones go beside the first side, on its file system: the package's Installed-Size is what its
# files take on the disk it is built on (a folder takes 4 KiB on ext4, less on tmpfs), so a package
# built in a tmpfs /tmp differs from one built on the disk by that field alone.
work="$(mktemp -d "$PWD/build-reproducible.XXXXXX")"
if [[ "${KEEP_CLONES:-}" == 1 ]]; then
  trap 'echo "the clones are kept in $work" >&2' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi
second="$work/second-clone"
git clone --quiet --no-local . "$second"

# The folder each kind's artefacts are built in, in any checkout.
build_folder() {
  case "$1" in
    deb) echo build-package ;;
    windows | toolkit) echo build-windows ;;
    *)
      echo "unknown artefacts: $1 (deb, windows or toolkit)" >&2
      exit 2
      ;;
  esac
}

# build KIND CHECKOUT SIDE: makes the artefacts in the checkout's build folder; the second side of
# a Windows comparison only what users download, configured as the first side's whole build is.
build() {
  local kind="$1" checkout="$2" side="$3"
  case "$kind" in
    deb)
      bash "$checkout/scripts/package.sh" >&2
      ;;
    windows)
      bash "$checkout/scripts/build-windows.sh" --downloads-only >&2
      ;;
    toolkit)
      local cache="$usual_cache"
      if [[ "$side" == second ]]; then
        # With the source packages the usual cache has fetched, rather than fetching them again.
        cache="$work/own-toolkit"
        mkdir -p "$cache/src"
        cp "$usual_cache"/src/*.orig.tar.* "$cache/src/"
      fi
      BRINDLEWOOD_WINDOWS_CACHE="$cache" bash "$checkout/scripts/build-windows.sh" --downloads-only >&2
      ;;
  esac
}

# The artefacts of a kind, relative to the checkout.
artefacts_of() {
  local folder
  folder="$(build_folder "$1")"
  case "$1" in
    deb) (cd "$2" && printf '%s\n' "$folder"/*.deb "$folder"/SHA256SUMS) ;;
    *) (cd "$2" && printf '%s\n' "$folder"/brindlewood.exe "$folder"/*-setup.exe "$folder"/*-windows.zip "$folder"/SHA256SUMS) ;;
  esac
}

# Why this checkout's build folder may not be the first side, or nothing when it may.
not_reusable() {
  local stamp
  stamp="$(build_folder "$1")/BUILT-FROM"
  if [[ -n "$(git status --porcelain)" ]]; then
    echo "the checkout has changes"
  elif [[ ! -f "$stamp" ]]; then
    echo "$(dirname "$stamp")/ was not built by this checkout's scripts"
  elif [[ "$(cat "$stamp")" != "$(printf 'commit %s\nchanges none' "$(git rev-parse HEAD)")" ]]; then
    echo "$(dirname "$stamp")/ was built from another commit or with changes"
  fi
}

differing=()
for kind in "${kinds[@]}"; do
  first=
  if $reuse; then
    reason="$(not_reusable "$kind")"
    if [[ -z "$reason" ]]; then
      first="$PWD"
      echo "the first side of $kind is this checkout's $(build_folder "$kind")/" >&2
    else
      echo "the first side of $kind is built anew in a fresh clone: $reason" >&2
    fi
  fi
  if [[ -z "$first" ]]; then
    first="$work/first"
    [[ -d "$first" ]] || git clone --quiet --no-local . "$first"
    start=$SECONDS
    build "$kind" "$first" first
    echo "built the first side of $kind in $((SECONDS - start)) s" >&2
  fi
  start=$SECONDS
  build "$kind" "$second" second
  echo "built the second side of $kind in $((SECONDS - start)) s" >&2

  mapfile -t artefacts < <(artefacts_of "$kind" "$first")
  for artefact in "${artefacts[@]}"; do
    if [[ ! -f "$first/$artefact" || ! -f "$second/$artefact" ]]; then
      echo "MISSING: $artefact"
      differing+=("$artefact")
    elif cmp -s "$first/$artefact" "$second/$artefact"; then
      echo "same bytes: $artefact"
    else
      echo "DIFFERS: $artefact"
      differing+=("$artefact")
      if command -v diffoscope >/dev/null; then
        diffoscope --text - --max-report-size 200000 "$first/$artefact" "$second/$artefact" || true
      fi
    fi
  done
done

if ((${#differing[@]} > 0)); then
  echo "not reproducible: ${differing[*]}" >&2
  exit 1
fi
echo "reproducible: every artefact of ${kinds[*]} is the same in both builds"
