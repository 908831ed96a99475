#!/usr/bin/env bash
# The two quick checks CI makes of the Windows downloads in place of compiling a second toolkit:
# the toolkit key check passes on the key recorded for a recipe and fails once the recipe changes
# (one more configure option), and the folder-name check passes on the downloads as built and
# catches a build, cache or checkout folder planted in the program, the installer or a file of the
# zip, as UTF-8 and as UTF-16.
# Usage: check-ci-checks.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build_dir="$(cd "$2" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/check-ci-checks.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
expect() {
  local wanted="$1" what="$2" status=0
  shift 2
  "$@" > "$work/output" 2>&1 || status=$?
  if [[ "$wanted" == passes && "$status" -ne 0 || "$wanted" == fails && "$status" -ne 1 ]]; then
    echo "FAILED: the check should have ${wanted%es}ed: $what (exit $status)"
    failures=$((failures + 1))
  else
    echo "ok: $what $wanted"
  fi
  sed 's/^/    /' "$work/output"
}

# The key check, on copies of the toolkit's recipe.
mkdir -p "$work/recipe"
cp "$source_dir/scripts/windows/toolkit.sh" "$source_dir/scripts/windows/check-toolkit-key.sh" "$work/recipe/"
cp "$source_dir/scripts/debian-registry.sh" "$work/"  # beside the recipe's folder, as toolkit.sh reads it
bash "$work/recipe/check-toolkit-key.sh" --print > "$work/recipe/toolkit-proved.key"
expect passes "the key recorded for this recipe" bash "$work/recipe/check-toolkit-key.sh"
sed -i 's/ --enable-repro-build/ --enable-repro-build --disable-svg/' "$work/recipe/toolkit.sh"
grep -q -- ' --disable-svg' "$work/recipe/toolkit.sh"
expect fails "one more configure option" bash "$work/recipe/check-toolkit-key.sh"
rm "$work/recipe/toolkit-proved.key"
expect fails "no key recorded" bash "$work/recipe/check-toolkit-key.sh"

# The folder-name check, on copies of the downloads in a folder of their own.
check_names="$source_dir/scripts/windows/check-folder-names.sh"
cache="${BRINDLEWOOD_WINDOWS_CACHE:-/var/cache/brindlewood-windows}"
downloads() {
  mkdir -p "$work/$1"
  cp "$build_dir"/brindlewood.exe "$build_dir"/Brindlewood-*-setup.exe "$build_dir"/Brindlewood-*-windows.zip "$work/$1/"
  echo "$work/$1"
}
expect passes "the downloads as built" bash "$check_names" "$build_dir"
clean="$(downloads clean)"
expect passes "a copy of them, with the build folder named" bash "$check_names" "$clean" "$build_dir"

planted="$(downloads build-path-in-program)"
printf '%s/ui/quillonDialog.cpp\0' "$build_dir" >> "$planted/brindlewood.exe"
expect fails "a build folder in the program" bash "$check_names" "$planted" "$build_dir"

planted="$(downloads cache-path-in-installer-utf16)"
printf '%s/include' "$cache" | iconv -f UTF-8 -t UTF-16LE >> "$(echo "$planted"/*-setup.exe)"
expect fails "the toolkit cache in the installer, as UTF-16" bash "$check_names" "$planted" "$build_dir"

planted="$(downloads checkout-path-in-zip)"
mkdir "$work/unzipped"
(cd "$work/unzipped" && unzip -q "$(echo "$planted"/*-windows.zip)" && rm "$(echo "$planted"/*-windows.zip)"
 readme="$(find . -name README.txt | head -n 1)"
 echo "Built in $source_dir" >> "$readme"
 zip -q -r -X "$(echo "$planted")/Brindlewood-planted-windows.zip" .)
expect fails "the checkout in a file of the zip" bash "$check_names" "$planted" "$source_dir"

((failures == 0))
