# Sourced by the scripts that make what users download: every time stamp in it is the last
# commit's time, not the build's clock, so that anyone can rebuild the same bytes
# (SOURCE_DATE_EPOCH, as reproducible-builds.org defines it). A value already set is kept.
# Also the helper that writes SHA256SUMS beside the artefacts.
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  if ! SOURCE_DATE_EPOCH="$(git -C "$(dirname "${BASH_SOURCE[0]}")" log -1 --format=%ct 2>/dev/null)"; then
    echo "not a git checkout: set SOURCE_DATE_EPOCH for a reproducible build" >&2
    SOURCE_DATE_EPOCH="$(date +%s)"
  fi
fi
export SOURCE_DATE_EPOCH

# write_sha256sums FOLDER FILE...: FOLDER/SHA256SUMS for the files (named relative to FOLDER),
# in the format `sha256sum --check` reads.
write_sha256sums() {
  local folder="$1"
  shift
  # Written whole or not at all: a comparison may read it meanwhile.
  (cd "$folder" && sha256sum -- "$@" > SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS)
}

# write_source_stamp FOLDER: FOLDER/BUILT-FROM names the commit the folder was built from, and
# whether the checkout had changes then, so that scripts/check-reproducible.sh --reuse takes as the
# first side of a comparison only what a clean checkout of that commit made.
write_source_stamp() {
  local checkout commit changes=none
  checkout="$(dirname "${BASH_SOURCE[0]}")/.."
  commit="$(git -C "$checkout" rev-parse HEAD 2>/dev/null || echo unknown)"
  if [[ "$commit" == unknown || -n "$(git -C "$checkout" status --porcelain 2>/dev/null)" ]]; then
    changes=some
  fi
  printf 'commit %s\nchanges %s\n' "$commit" "$changes" > "$1/BUILT-FROM.new"
  mv "$1/BUILT-FROM.new" "$1/BUILT-FROM"
}
