#!/usr/bin/env bash
# Draws the sample mod's icons with ImageMagick. The results are committed;
# run this only to change them. Bitmaps are opaque 24-bit BMPs, icons
# 32 x 32 ICOs with a transparent background, as game mods have them.
set -euo pipefail
cd "$(dirname "$0")/gfx"

bg='#e8e4d8'
bmp() { convert -size 32x32 "xc:$bg" "${@:2}" -type TrueColor "BMP3:$1"; }
ico() { convert -size 32x32 xc:none "${@:2}" "$1"; }

bmp stone.bmp -fill '#8a8a8a' -stroke '#505050' -draw 'ellipse 16,19 12,9 0,360' \
    -fill '#b0b0b0' -stroke none -draw 'ellipse 12,15 4,2 0,360'
bmp Branch.BMP -stroke '#6b4423' -strokewidth 3 -draw 'line 4,28 28,4' \
    -strokewidth 2 -draw 'line 14,18 22,22' -stroke none -fill '#3c8c28' \
    -draw 'ellipse 24,23 4,2 0,360' -draw 'ellipse 27,6 3,2 0,360'
bmp axe.bmp -stroke '#6b4423' -strokewidth 3 -draw 'line 8,29 22,5' \
    -stroke '#404040' -strokewidth 1 -fill '#a0a8b0' -draw 'polygon 18,4 29,2 28,15 20,12'
bmp water.bmp -fill '#2a7fd4' -stroke '#14508c' -draw 'path "M 16,3 C 22,13 26,18 26,22 A 10,10 0 0 1 6,22 C 6,18 10,13 16,3 Z"'
ico leaf.ico -fill '#3c9c28' -stroke '#1e5a14' -draw 'ellipse 16,16 13,7 -35,325' \
    -stroke '#1e5a14' -draw 'line 6,26 26,6'
ico berries.ico -fill '#c81e3c' -stroke '#781020' \
    -draw 'circle 11,20 11,26' -draw 'circle 21,20 21,26' -draw 'circle 16,11 16,17' \
    -stroke '#3c8c28' -strokewidth 2 -draw 'line 16,5 19,1'
ico fire.ico -fill '#f0a020' -stroke '#c04010' \
    -draw 'path "M 16,2 C 20,10 27,14 25,22 A 9,8 0 0 1 7,22 C 5,15 12,12 16,2 Z"' \
    -fill '#ffe060' -stroke none -draw 'ellipse 16,23 4,5 0,360'
