#!/usr/bin/env bash
# Checks that no folder of the machine that built them appears in what users download: neither the
# checkout (and so its build folder) nor the toolkit's cache (where the toolkit was built and
# installed), nor any folder named here, in the bytes of the program, the installer and the zip or
# of any file the installer and the zip hold (unpacked with 7z and unzip), as UTF-8 or UTF-16.
# Names every folder found and where; exits 1 then.
# Usage: check-folder-names.sh BUILD_DIR [FOLDER...]
set -euo pipefail
source "$(dirname "$0")/toolkit.sh"
checkout="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="$(cd "$1" && pwd)"
shift
folders=("$checkout" "$build_dir" "$cache_root" "$@")

work="$(mktemp -d "${TMPDIR:-/tmp}/check-folder-names.XXXXXX")"
trap 'rm -rf "$work"' EXIT
installer="$(echo "$build_dir"/Brindlewood-*-setup.exe)"
archive="$(echo "$build_dir"/Brindlewood-*-windows.zip)"
7z x -y -o"$work/installer" "$installer" > /dev/null
unzip -q "$archive" -d "$work/zip"

python3 - "$work" "${folders[@]}" -- "$build_dir/brindlewood.exe" "$installer" "$archive" "$work/installer" "$work/zip" <<'PYTHON'
import os
import sys

work = sys.argv[1]
split = sys.argv.index("--")
folders = set()
for folder in sys.argv[2:split]:
    for name in (folder, os.path.realpath(folder)):
        folders.add(name.rstrip("/") or name)
paths = sys.argv[split + 1:]

files = []
for path in paths:
    if os.path.isdir(path):
        for parent, _, names in os.walk(path):
            files += [os.path.join(parent, name) for name in names]
    else:
        files.append(path)

found = 0
for file in sorted(files):
    with open(file, "rb") as f:
        data = f.read()
    shown = file.replace(work + "/", "unpacked ")
    for folder in sorted(folders):
        for encoding in ("utf-8", "utf-16-le"):
            if folder.encode(encoding) in data:
                print(f"FOLDER NAME: {folder} ({encoding}) in {shown}")
                found += 1
if found:
    sys.exit(1)
print(f"no folder name of this build in {len(files)} files: {', '.join(sorted(folders))}")
PYTHON
