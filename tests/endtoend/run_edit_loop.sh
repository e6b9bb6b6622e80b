#!/usr/bin/env bash
# A modder's edit loop: the real kettrow open in a copy of a mod folder while
# its files are edited, as an editor saves them. After each save the window
# must show what a fresh start on the same files shows, pixel for pixel, in
# both tabs:
#   1. a name changed (a temporary file renamed over the old one): the new
#      name, as a fresh start shows it;
#   2. an error made (a line appended in place): the views keep their rows
#      and the problems list opens beneath them, no box;
#   3. the error mended (the file written back in place): the list closes by
#      itself, and the window is a fresh start's again.
#   run_edit_loop.sh KETTROW MOD_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
program=$1
mod=$2
shots=$3

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xserver.sh
. "$here/xserver.sh"
fresh=""
fail() {
    echo "FAIL: $*" >&2
    import -window root "$shots/failure-screen.png" 2>/dev/null || true
    [ -n "$fresh" ] && kill -9 "$fresh" 2>/dev/null
    exit 1
}

cp -r "$mod" "$work/mod"
mkdir -p "$shots"
start_xserver
export HOME="$work/home" XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME"

# The main window of process $1, once it shows: the one captioned as the
# program's main window other than window $2, when given.
window_of() {
    local id
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --name "^${main_caption//./\\.}\$" 2>/dev/null); do
            [ "$id" != "${2:-}" ] && { echo "$id"; return 0; }
        done
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# The pointer rests outside every window: no tab is hovered, no tooltip.
pointer_away() { xdotool mousemove 1250 1000; }

# Screenshots both tabs of window $1 into $2-items.png and
# $2-combinations.png, then brings "Предметы" back to the front. The first
# shot must differ from screenshot $3 when given: the change has been shown.
shoot_tabs() {
    local window=$1 shot=$2 before=$3
    pointer_away
    settled_shot "$shot-items.png" "$before" -window "$window" ||
        fail "$(basename "$shot"): the window did not settle${before:+ on a change}"
    xdotool mousemove --window "$window" 115 27 click 1
    pointer_away
    settled_shot "$shot-combinations.png" "$shot-items.png" -window "$window" ||
        fail "$(basename "$shot"): the \"Комбинации\" tab did not show"
    xdotool mousemove --window "$window" 40 27 click 1
    pointer_away
    settled_shot "$work/back.png" "$shot-combinations.png" -window "$window" ||
        fail "$(basename "$shot"): the \"Предметы\" tab did not come back"
}

# A fresh start on the files as they are now, shot into $1-*.png, closed
# through its menu.
fresh_start() {
    local window
    (cd "$work/mod" && exec "$program") >"$work/fresh.log" 2>&1 &
    fresh=$!
    window=$(window_of "$fresh" "$edited") || fail "no window of a fresh start; $(tail -n 5 "$work/fresh.log")"
    shoot_tabs "$window" "$1" ""
    close_through_menu "$window" "$fresh"
    fresh=""
}

# Rows 0 to $3 of screenshots $1 and $2 must be the same, left of where the
# view's scroll bar may appear.
same_top() {
    local differing
    convert "$1" -crop "640x$3+0+0" +repage "$work/top-1.png"
    convert "$2" -crop "640x$3+0+0" +repage "$work/top-2.png"
    differing=$(differing_pixels "$work/top-1.png" "$work/top-2.png")
    [ "$differing" = 0 ] ||
        fail "the top $3 rows of $(basename "$1") differ from $(basename "$2") in $differing pixels"
}

(cd "$work/mod" && exec "$program") >"$work/kettrow.log" 2>&1 &
app=$!
edited=$(window_of "$app") || fail "no window; $(tail -n 5 "$work/kettrow.log")"
shoot_tabs "$edited" "$shots/edit-0" ""

items="$work/mod/sys/items.inf"
# 1. The stone renamed, saved through a temporary file.
iconv -f CP1251 -t UTF-8 "$items" | sed 's/^name=Камень/name=Булыжник/' |
    iconv -f UTF-8 -t CP1251 >"$work/mod/sys/.items.inf.tmp"
mv "$work/mod/sys/.items.inf.tmp" "$items"
shoot_tabs "$edited" "$shots/edit-1" "$shots/edit-0-items.png"
fresh_start "$shots/fresh-1"
same_window "$shots/edit-1" "$shots/fresh-1"

# 2. An error, appended in place: the rows stay, the list opens below them.
cp "$items" "$work/items.good"
printf 'id=x\r\n' >>"$items"
shoot_tabs "$edited" "$shots/edit-2" "$shots/edit-1-items.png"
height=$(identify -format '%h' "$shots/edit-2-items.png")
# The list takes the bottom of the window; above it the views are unchanged.
same_top "$shots/edit-2-items.png" "$shots/edit-1-items.png" $((height / 3))
same_top "$shots/edit-2-combinations.png" "$shots/edit-1-combinations.png" $((height / 3))
[ "$(differing_pixels "$shots/edit-2-items.png" "$shots/edit-1-items.png")" -gt 1000 ] ||
    fail "no problems list opened"
grep -qi "error\|ошибка" "$work/kettrow.log" && fail "the reload wrote: $(cat "$work/kettrow.log")"
echo "error: the views kept, the list open"

# 3. Mended, written back in place: the list closes by itself.
cat "$work/items.good" >"$items"
shoot_tabs "$edited" "$shots/edit-3" "$shots/edit-2-items.png"
fresh_start "$shots/fresh-3"
same_window "$shots/edit-3" "$shots/fresh-3"
same_window "$shots/edit-3" "$shots/edit-1"

close_through_menu "$edited" "$app"
app=""
echo "PASS"
