#!/usr/bin/env bash
# Runs a command from this checkout on Debian 13 ("trixie"): in a minimal system made with
# debootstrap from Debian's registry into a cache folder outside the checkout,
# /var/cache/brindlewood-debian13 (or $BRINDLEWOOD_DEBIAN13_CACHE), kept between runs on one
# machine as the Windows toolkit is. The checkout is copied in afresh each time: a clone, with the
# tracked and new files as they are now; the system's own packages are installed there by the
# project's scripts, as on a fresh machine. The command runs in a mount namespace of its own, so that
# nothing stays mounted when it ends, however it ends. Needs root (as-root.sh asks for it).
# Usage: debian13.sh COMMAND [ARGUMENT...]      e.g. debian13.sh bash scripts/test.sh --sanitize
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "$(id -u)" -ne 0 ]]; then
  exec bash scripts/as-root.sh env BRINDLEWOOD_DEBIAN13_CACHE="${BRINDLEWOOD_DEBIAN13_CACHE:-}" bash "$0" "$@"
fi
source scripts/debian-mirror.sh

cache="${BRINDLEWOOD_DEBIAN13_CACHE:-/var/cache/brindlewood-debian13}"
system="$cache/trixie"
checkout=/root/brindlewood

# A system is used only once debootstrap has finished it: one cut short is made again.
if [[ ! -f "$system/.made" ]]; then
  bash scripts/install-deps.sh --debian13
  rm -rf "$system.partial"
  mkdir -p "$cache"
  echo "Making a Debian 13 system in $system"
  debootstrap --variant=minbase trixie "$system.partial" "$(debian_mirror)"
  touch "$system.partial/.made"
  rm -rf "$system"
  mv "$system.partial" "$system"
fi

rm -rf "${system:?}$checkout"
git clone --quiet --no-local --no-checkout . "$system$checkout"
git -C "$system$checkout" checkout --quiet --detach "$(git rev-parse HEAD)"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' path; do
  if [[ -e "$path" ]]; then printf '%s\0' "$path"; fi
done | tar --null -T - -cf - | tar -xf - -C "$system$checkout"

# What CI sets reaches the command; nothing else of this system's environment does.
passed=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8)
for name in CI BRINDLEWOOD_WARNINGS_AS_ERRORS BRINDLEWOOD_COMPILER_CACHE; do
  if [[ -n "${!name+set}" ]]; then
    passed+=("$name=${!name}")
  fi
done

unshare --mount --propagation private bash -c '
  set -e
  system="$1"
  shift
  mount --rbind /dev "$system/dev"
  mount -t proc proc "$system/proc"
  mount --rbind /sys "$system/sys"
  mount -t tmpfs tmpfs "$system/tmp"
  mount -t tmpfs tmpfs "$system/run"
  if [[ -f /etc/resolv.conf ]]; then
    touch "$system/etc/resolv.conf"
    mount --bind /etc/resolv.conf "$system/etc/resolv.conf"
  fi
  exec chroot "$system" "$@"' _ "$system" \
  /usr/bin/env -i "${passed[@]}" bash -c 'cd "$0" && exec "$@"' "$checkout" "$@"
