# Sourced: how a program built with the sanitizers (scripts/test.sh --sanitize) is run: leaks
# checked, with the suppressions for the libraries' own, and a stack for undefined behaviour.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../tests/sanitizer/lsan.supp"):print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
