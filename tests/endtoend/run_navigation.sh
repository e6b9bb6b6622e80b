#!/usr/bin/env bash
# Uses the window's on-demand parts as a user does, in an X server of its own,
# on the sample mod: a key, the context menu of an item and its jump to a
# combination, a double-click back to an item, find with next, wrap and
# "Не найдено", Esc, a key going on from the row found, and Ctrl+Q. Each
# step is checked on a screenshot, which it leaves in the screenshot folder
# to be looked at.
#   run_navigation.sh KETTROW SAMPLE_MOD SCREENSHOT_FOLDER
set -euo pipefail
program=$1
mod=$2
shots=$3

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xserver.sh
. "$here/xserver.sh"
fail() { echo "FAIL (navigation): $*" >&2; exit 1; }

mkdir -p "$shots"
start_xserver
cyrillic_keyboard
open_mod_copy "$mod" "$program"

# The views' content starts at (3, 40) of the window; sample mod rows are 50
# pixels high in "Предметы", 60 in "Комбинации". Left of the icons, at x 100,
# a row shows only the view's background unless it is marked.
# shot NAME [BEFORE]: the window once painted and idle (and, after a step,
# changed from screenshot BEFORE).
shot() {
    settled_shot "$shots/navigation-$1.png" "${2:+$shots/navigation-$2.png}" -window "$window"
}
pixel() { convert "$shots/navigation-$1.png" -format "%[pixel:p{$2,$3}]" info:; }
background=""
expect_marked() {  # shot, row top in the view, yes|no
    local got
    got=$(pixel "$1" 103 $((40 + $2 + 5)))
    if [ "$3" = yes ]; then
        [ "$got" != "$background" ] || fail "$1: the row at $2 is not marked"
    else
        [ "$got" = "$background" ] || fail "$1: the row at $2 is marked ($got)"
    fi
}
differences() { differing_pixels "$shots/navigation-$1.png" "$shots/navigation-$2.png"; }
popup() {  # waits for a window of the program's other than the main one
    local candidate found=""
    for _ in $(seq 50); do
        for candidate in $(xdotool search --onlyvisible --class kettrow 2>/dev/null); do
            [ "$candidate" != "$window" ] && found=$candidate
        done
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

shot start || fail "the window was not painted"
background=$(pixel start 103 45)
xdotool windowfocus --sync "$window" || fail "the window cannot take the focus"
xdotool key Down
shot key start || fail "a key shows no focus frame"

# Right-click on "Камень" (id=1): made by nothing, used by three.
xdotool mousemove --window "$window" 303 65 click 3
menu=$(popup) || fail "no context menu"
settled_shot "$shots/navigation-menu.png" "" -window "$menu" || fail "the menu was not painted"
# "Где используется (3)", its submenu, its third entry: "fire pit", row 3.
import -window root -crop 900x300+0+0 "$shots/navigation-before-submenu.png"
xdotool key Down Right
settled_shot "$shots/navigation-submenu.png" "$shots/navigation-before-submenu.png" \
    -window root -crop 900x300+0+0 || fail "no submenu"
xdotool key Down Down Return
shot jumped key || fail "the jump changed nothing"
expect_marked jumped 180 yes
expect_marked jumped 0 no

# A double-click on fire pit's first product, item 9 ("Fire pit"), shows its
# row in "Предметы": the eighth.
xdotool mousemove --window "$window" 173 240 click --repeat 2 --delay 80 1
shot item jumped || fail "the double-click changed nothing"
expect_marked item 350 yes
expect_marked item 0 no

# Find: "вет" is first "Ветка" (row 2), then the description of "Костёр"
# (row 7), then around again.
xdotool key ctrl+f
# xdotool reads its text by the locale, which a bare environment leaves at C.
LC_ALL=C.UTF-8 xdotool type --delay 100 "вет"
shot found item || fail "typing changed nothing"
expect_marked found 50 yes
expect_marked found 350 no
xdotool key F3
shot next found || fail "F3 changed nothing"
expect_marked next 300 yes
xdotool key F3
shot wrapped next || fail "F3 did not wrap around"
expect_marked wrapped 50 yes
xdotool key ctrl+a
xdotool type --delay 100 "zzz"
shot not-found wrapped || fail "a text found nowhere changed nothing"
expect_marked not-found 50 no
[ "$(differences found not-found)" != 0 ] || fail "nothing says \"Не найдено\""

# Esc: the row last found, "Ветка", stays the current one, so the keys go
# on from it: one Up and the window is as it was after the first key.
xdotool key Escape
shot closed not-found || fail "Esc changed nothing"
xdotool key Up
shot up closed || fail "Up after Esc changed nothing"
[ "$(differences key up)" = 0 ] || fail "after Esc and Up the window differs: $(differences key up) pixels"

xdotool key ctrl+q
wait_for_end "$app" || fail "Ctrl+Q did not end the program"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || { cat "$work/kettrow.log" >&2; fail "the program ended with status $status"; }
echo "PASS (navigation)"
