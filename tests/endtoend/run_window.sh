#!/usr/bin/env bash
# Starts the real kettrow in a copy of a mod folder, in an X server of its
# own, finds its window by caption, takes a screenshot and checks that it is
# not blank, then closes the window as a user would: "Файл", then "Выход".
# The program must then end with status 0.
#   run_window.sh KETTROW MOD_FOLDER SCREENSHOT_FOLDER [NAME]
# NAME (the mod folder's name by default) names the screenshot and the case.
set -euo pipefail
program=$1
mod=$2
shots=$3
name=${4:-$(basename "$mod")}

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xserver.sh
. "$here/xserver.sh"
fail() { echo "FAIL ($name): $*" >&2; exit 1; }

mkdir -p "$shots"
start_xserver
open_mod_copy "$mod" "$program"
sleep 1  # let it paint

shot="$shots/$name.png"
import -window "$window" "$shot"
colours=$(convert "$shot" -format '%k' info:)
[ "$colours" -gt 8 ] || fail "the screenshot $shot is blank ($colours colours)"
echo "screenshot $shot: $colours colours"

# A mod may name pixels its window must show, one "x y colour" a line (in
# the window's pixels, colour as ImageMagick writes it): its icons drawn.
if [ -f "$mod/expected-pixels" ]; then
    while read -r x y expected; do
        [ -z "$x" ] && continue
        got=$(convert "$shot" -format "%[pixel:p{$x,$y}]" info:)
        [ "$got" = "$expected" ] || fail "pixel ($x, $y) is $got, not $expected"
    done <"$mod/expected-pixels"
    echo "expected pixels: all there"
fi

quit_through_menu "$window" || fail "the \"Файл\" menu did not open"
wait_for_end "$app" || fail "\"Выход\" did not end the program"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || { cat "$work/kettrow.log" >&2; fail "the program ended with status $status"; }
echo "PASS ($name)"
