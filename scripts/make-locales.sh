#!/usr/bin/env bash
# Makes locales without root, for programs started with LOCPATH=FOLDER: each named one (de_DE,
# ar_EG, ...) compiled in UTF-8 from the sources of Debian's locales package into
# FOLDER/<name>.UTF-8, as many at once as there are cores. A locale made before is kept.
# Usage: make-locales.sh FOLDER NAME...
set -euo pipefail
folder="$1"
shift
mkdir -p "$folder"
make_locale() {
  local folder="$1" name="$2"
  if [[ ! -e "$folder/$name.UTF-8/LC_CTYPE" ]]; then
    # localedef warns about the sources' own small faults and then says so in its status.
    localedef --no-archive -i "$name" -f UTF-8 "$folder/$name.UTF-8" > /dev/null 2>&1 || [[ -e "$folder/$name.UTF-8/LC_CTYPE" ]] \
      || { echo "could not make the locale $name.UTF-8"; exit 1; }
  fi
}
export -f make_locale
printf '%s\n' "$@" | xargs -r -P "$(nproc)" -I{} bash -c 'make_locale "$1" "$2"' _ "$folder" {}
