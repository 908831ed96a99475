#!/usr/bin/env bash
# Checks the code as CI does on every change: clang-tidy with the checks named in .clang-tidy over
# every source the Linux build compiles (program, tests and benchmark), and clang-format over every
# tracked .cpp and .h against .clang-format. Exits non-zero on any finding of either.
# The Windows-only sources are not in the Linux build's compile commands, so clang-tidy skips them;
# clang-format checks them with the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --check

# Configured only, never built: clang-tidy needs the compile commands, not the objects.
build_dir="${BUILD_DIR:-build-check}"
cmake -S . -B "$build_dir" -DBRINDLEWOOD_TESTS=ON -DBRINDLEWOOD_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

status=0
echo "clang-tidy:"
if ! run-clang-tidy -p "$build_dir" -j "$(bash scripts/build-jobs.sh)" -quiet "^$PWD/(app|ui|platform|tests|bench)/" \
    > "$build_dir/clang-tidy.log" 2>&1; then
  grep -E -A3 "(warning|error): " "$build_dir/clang-tidy.log" || cat "$build_dir/clang-tidy.log"
  status=1
fi

echo "clang-format:"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  status=1
fi

if ((status == 0)); then
  echo "check-code: clean"
fi
exit "$status"
