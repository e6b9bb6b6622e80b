#!/usr/bin/env bash
# Starts the real kettrow in a copy of a mod folder, in an X server of its
# own, finds its window by caption, waits until it is painted, and checks on
# screenshots the pixels the mod names: its icons and its rows, in both tabs.
# A window with nothing in its views (the menu and tabs alone already have
# hundreds of colours) fails. Then it closes the window as a user would:
# "Файл", then "Выход". The program must then end with status 0.
#   run_window.sh KETTROW MOD_FOLDER SCREENSHOT_FOLDER NAME EXPECTED_PIXELS
# NAME names the screenshots and the case; EXPECTED_PIXELS is as
# check_pixels in xserver.sh reads it.
set -euo pipefail
program=$1
mod=$2
shots=$3
name=$4
pixels=$5

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xserver.sh
. "$here/xserver.sh"
fail() { echo "FAIL ($name): $*" >&2; exit 1; }

mkdir -p "$shots"
start_xserver
open_mod_copy "$mod" "$program"

items="$shots/$name.png"
settled_shot "$items" "" -window "$window" || fail "the window was not painted within 20 seconds"
echo "screenshot $items: $(convert "$items" -format '%k' info:) colours"
# "Комбинации", the second tab, right of "Предметы".
xdotool mousemove --window "$window" 115 27 click 1
combinations="$shots/$name-combinations.png"
settled_shot "$combinations" "$items" -window "$window" ||
    fail "the \"Комбинации\" tab did not show within 20 seconds"
found=$(check_pixels "$pixels" "$items" "$combinations") || fail "$found"
echo "$found"

quit_through_menu "$window" || fail "the \"Файл\" menu did not open"
wait_for_end "$app" || fail "\"Выход\" did not end the program"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || { cat "$work/kettrow.log" >&2; fail "the program ended with status $status"; }
echo "PASS ($name)"
