#!/usr/bin/env bash
# Fetches the newest yt-dlp Debian's registry has (the highest version among unstable, testing and
# the backports), without changing the system: apt-get on lists of its own under a cache folder
# outside the checkout, the package unpacked with dpkg-deb into a folder of its own named after the
# version, and a `yt-dlp` there that runs it with the system's python3. Prints that folder, to be put
# first on PATH. A version fetched once is kept, as the Windows toolkit is; the registry is asked
# each run, so a newer version is fetched when there is one.
# Usage: newest-downloader.sh    (BRINDLEWOOD_DOWNLOADERS_CACHE names another cache folder)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/debian-registry.sh"

cache_root="${BRINDLEWOOD_DOWNLOADERS_CACHE:-/var/cache/brindlewood-downloaders}"
apt_dir="$cache_root/apt"
package=yt-dlp
suites=(unstable testing stable-backports oldstable-backports)

fail() {
  echo "newest-downloader.sh: $*" >&2
  exit 1
}

command -v dpkg-deb >/dev/null || fail "dpkg-deb is missing: this needs a Debian system"
[[ -x /usr/bin/python3 ]] || fail "/usr/bin/python3 is missing: install python3"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[[ -r "$keyring" ]] || fail "$keyring is missing: install debian-archive-keyring"

# Readable by everyone: tests run it as users they make.
umask 022
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
exec 9> "$cache_root/.lock"
flock 9

printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
  "$(debian_mirror)" "${suites[*]}" "$keyring" > "$apt_dir/registry.sources"
# As root, apt would hand the download to its own user, who may not write into the cache. A mirror
# may lag behind the registry: a Release file past its Valid-Until date is still checked against
# Debian's keys, and the downloader the tests run need not be the last hour's.
apt_options=(-q -o Acquire::Languages=none -o APT::Sandbox::User=root -o Acquire::Check-Valid-Until=false)
private_apt "$apt_dir" apt-get "${apt_options[@]}" update >&2 || fail "the registry's lists could not be fetched"

# apt's own order of versions, not its choice: the backports are pinned below the others.
newest=
for version in $(private_apt "$apt_dir" apt-cache "${apt_options[@]}" madison "$package" |
                 awk -F'|' '{gsub(/ /, "", $2); print $2}'); do
  if [[ -z "$newest" ]] || dpkg --compare-versions "$version" gt "$newest"; then
    newest="$version"
  fi
done
[[ -n "$newest" ]] || fail "the registry lists no $package in ${suites[*]}"

folder="$cache_root/$package-$newest"
if [[ ! -e "$folder/.complete" ]]; then
  rm -rf "$folder" "$folder.partial"
  mkdir -p "$folder.partial"
  (cd "$apt_dir/cache/archives" &&
    private_apt "$apt_dir" apt-get "${apt_options[@]}" download "$package=$newest" >&2) ||
    fail "$package $newest could not be downloaded"
  deb="$(ls "$apt_dir/cache/archives/${package}_${newest//:/%3a}_"*.deb)"
  dpkg-deb -x "$deb" "$folder.partial"
  printf '#!/bin/sh\nPYTHONPATH='"'%s'"' exec /usr/bin/python3 '"'%s'"' "$@"\n' \
    "$folder/usr/lib/python3/dist-packages" "$folder/usr/bin/$package" > "$folder.partial/$package"
  chmod 0755 "$folder.partial/$package"
  mv "$folder.partial" "$folder"

  # What the package needs and this system lacks; yt-dlp itself runs without each of them, with
  # less of what it offers.
  missing=()
  for dependency in $(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/[[:space:]]*\(.*\)//; s/:any//; s/ //g'); do
    dpkg-query -W -f='${Status}' "${dependency%%|*}" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$dependency")
  done
  if ((${#missing[@]} > 0)); then
    echo "newest-downloader.sh: $package $newest runs without these packages it depends on, not installed here: ${missing[*]}" >&2
  fi
fi

# Proved by what it says of itself, every run: a system whose python3 cannot run it fails here.
said="$("$folder/$package" --ignore-config --version 2>&1)" ||
  fail "$folder/$package does not run here: $said"
[[ "$newest" == "$said"* ]] || fail "$folder/$package says it is $said, not $newest"
touch "$folder/.complete"
echo "$folder"
