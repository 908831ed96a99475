#!/usr/bin/env bash
# How CTest runs a Windows program: under Wine, with the program's CR LF line ends turned into the
# host's, which CTest's reading of a test list expects.
# Usage: wine-run.sh PROGRAM.exe [ARGUMENT...]
set -o pipefail
wine "$@" | sed -u 's/\r$//'
