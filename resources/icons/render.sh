#!/usr/bin/env bash
# Renders the icon's PNG sizes from brindlewood.svg (needs rsvg-convert, from librsvg2-bin). The
# PNGs are kept in the repository, so building needs no renderer.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" brindlewood.svg > "brindlewood-$size.png"
done
