#!/usr/bin/env bash
# Draws the icon's PNG sizes from kettrow.svg into icons/hicolor/, for
# desktops whose Qt has no SVG icon engine. The results are committed: run
# this again only when kettrow.svg changes (needs rsvg-convert, librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    folder=icons/hicolor/${size}x${size}/apps
    mkdir -p "$folder"
    rsvg-convert --width "$size" --height "$size" kettrow.svg >"$folder/kettrow.png"
done
