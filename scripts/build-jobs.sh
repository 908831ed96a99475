#!/usr/bin/env bash
# Prints how many compilers a build may run at once: one per core, as long as memory allows. One
# compiler takes up to 0.65 GiB here (the Windows toolkit against its precompiled headers; a
# sanitized test 0.4 GiB, measured on 2027-01-03), and CI runs up to three builds at once, so each
# compiler gets 2 GiB of the memory free when the build starts. With a compiler per core on a
# machine of many cores and little memory, the builds beside each other would run it out.
# Usage: "$(bash scripts/build-jobs.sh)"
set -euo pipefail
cores="$(nproc)"
free_mib="$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)"
by_memory=$((free_mib / 2048))
jobs=$((cores < by_memory ? cores : by_memory))
echo $((jobs > 1 ? jobs : 1))
