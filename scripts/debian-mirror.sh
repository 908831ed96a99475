# Sourced: debian_mirror prints the first Debian mirror the system's own apt sources name (Debian's
# registry when they name none), for what is fetched from Debian beside the system's packages.
debian_mirror() {
  local mirror
  mirror="$(grep -rhoE '(URIs:[[:space:]]*|^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?)https?://[^[:space:]]+/debian/?' \
    /etc/apt/sources.list /etc/apt/sources.list.d 2>/dev/null | grep -oE 'https?://[^[:space:]]+' | head -n 1 || true)"
  echo "${mirror:-http://deb.debian.org/debian}"
}
