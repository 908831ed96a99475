#!/usr/bin/env bash
# The Windows start-up under Wine: the program against the floor (bench/floor_dialog: the same
# toolkit's dialog with the same controls and texts, the program's manifest, catalogues and window
# icons, every image handler registered, nothing else), built the same way (static, release), by
# turns, in English, German and Arabic. Builds into build-windows-bench/; the argument is the number
# of rounds in each language (default 21).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build-windows-bench bash scripts/build-windows.sh -DBRINDLEWOOD_TESTS=OFF -DBRINDLEWOOD_BENCH=ON > /dev/null
build_dir="$PWD/build-windows-bench"
# Wine takes the display language from the locale it starts in, made here without root.
bash scripts/make-locales.sh "$build_dir/locales" en_US de_DE ar_EG
exec bash scripts/virtual-display.sh bash -c '
  set -euo pipefail
  source scripts/windows/wine-prefix.sh "$1"
  # Windows 10, as most users run it. Wine says Windows 7 unless told, and there the toolkit (3.2.2)
  # loses the list of languages the user prefers: the program would then speak English where the
  # floor, which takes the language the toolkit falls back on, speaks that of the locale.
  wine winecfg -v win10
  for locale in en_US de_DE ar_EG; do
    # The figures of each language are kept in the build folder.
    LOCPATH="$1/locales" LC_ALL="$locale.UTF-8" LANG="$locale.UTF-8" \
      wine "$1/bench/startup_timer.exe" "$2" "Z:$1/brindlewood.exe" "Z:$1/bench/floor_dialog.exe" > "$1/startup-$locale.json"
    echo "$locale: $(cat "$1/startup-$locale.json")"
  done
' bench "$build_dir" "${1:-21}"
