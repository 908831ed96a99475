# Sourced by scripts that fetch from Debian's registry: apt-get run on lists of their own, so that
# the system's sources stay as they are.

# apt-get or apt-cache reading only the sources files in APT_DIR, with its lists and its cache
# there too.
# Usage: private_apt APT_DIR apt-get|apt-cache ARGUMENT...
private_apt() {
  local apt_dir="$1" tool="$2"
  shift 2
  "$tool" -o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$apt_dir" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" "$@"
}

# The first Debian mirror the system's own sources name.
debian_mirror() {
  local mirror
  mirror="$(grep -rhoE '(URIs:[[:space:]]*|^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?)https?://[^[:space:]]+/debian/?' \
    /etc/apt/sources.list /etc/apt/sources.list.d 2>/dev/null | grep -oE 'https?://[^[:space:]]+' | head -n 1 || true)"
  echo "${mirror:-http://deb.debian.org/debian}"
}
