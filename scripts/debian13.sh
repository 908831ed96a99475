#!/usr/bin/env bash
# Runs a command from this checkout on Debian 13 ("trixie"): in a minimal system made with
# debootstrap from Debian's registry into a cache folder outside the checkout,
# /var/cache/brindlewood-debian13 (or $BRINDLEWOOD_DEBIAN13_CACHE), kept between runs on one
# machine as the Windows toolkit is. The checkout is copied in afresh each time: a clone, with the
# tracked and new files as they are now (see below for its build folders); the system's own packages are installed there by the
# project's scripts, as on a fresh machine. The command runs in a mount namespace of its own, so that
# nothing stays mounted when it ends, however it ends. Needs root (as-root.sh asks for it).
# Usage: debian13.sh [--bring FILE]... COMMAND [ARGUMENT...]
#   e.g. debian13.sh bash scripts/test.sh --sanitize
#   --bring: a file of the checkout that git ignores (a package built here), copied in too
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "$(id -u)" -ne 0 ]]; then
  exec bash scripts/as-root.sh env BRINDLEWOOD_DEBIAN13_CACHE="${BRINDLEWOOD_DEBIAN13_CACHE:-}" bash "$0" "$@"
fi
brought=()
while [[ "${1:-}" == "--bring" ]]; do
  brought+=("$2")
  shift 2
done
source scripts/debian-registry.sh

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

# A fresh copy, which keeps the build folders of the last (build*/): what did not change is not
# built again there, as in a checkout (the copy keeps each file's time).
copy="$system$checkout.new"
rm -rf "$copy"
git clone --quiet --no-local --no-checkout . "$copy"
git -C "$copy" checkout --quiet --detach "$(git rev-parse HEAD)"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' path; do
  if [[ -e "$path" ]]; then printf '%s\0' "$path"; fi
done | tar --null -T - -cf - | tar -xf - -C "$copy"
shopt -s nullglob
for folder in "$system$checkout"/build*/; do
  mv "$folder" "$copy/"
done
rm -rf "${system:?}$checkout"
mv "$copy" "$system$checkout"
for file in "${brought[@]}"; do
  mkdir -p "$system$checkout/$(dirname "$file")"
  cp "$file" "$system$checkout/$file"
done

# What CI sets reaches the command; nothing else of this system's environment does.
passed=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8)
for name in CI BRINDLEWOOD_WARNINGS_AS_ERRORS BRINDLEWOOD_COMPILER_CACHE; do
  if [[ -n "${!name+set}" ]]; then
    passed+=("$name=${!name}")
  fi
done

# Inside a chroot "/" is no mount point, and its propagation cannot be made private: the mounts made
# for the command may then reach the namespace outside as well, so they are undone when it ends.
propagation=private
if ! unshare --mount --propagation private true 2>/dev/null; then
  propagation=unchanged
fi
unshare --mount --propagation "$propagation" bash -c '
  set -e
  system="$1"
  shift
  undo() {
    umount --recursive --lazy "$system/etc/resolv.conf" "$system/run" "$system/tmp" "$system/sys" \
      "$system/proc" "$system/dev" 2>/dev/null || true
  }
  trap undo EXIT
  mount --rbind /dev "$system/dev"
  mount -t proc proc "$system/proc"
  mount --rbind /sys "$system/sys"
  mount -t tmpfs tmpfs "$system/tmp"
  mount -t tmpfs tmpfs "$system/run"
  if [[ -f /etc/resolv.conf ]]; then
    touch "$system/etc/resolv.conf"
    mount --bind /etc/resolv.conf "$system/etc/resolv.conf"
  fi
  chroot "$system" "$@"' _ "$system" \
  /usr/bin/env -i "${passed[@]}" bash -c 'cd "$0" && exec "$@"' "$checkout" "$@"
