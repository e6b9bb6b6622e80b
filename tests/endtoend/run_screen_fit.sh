#!/usr/bin/env bash
# The window on a 1920 x 1080 screen: at 96 dpi where it always was, 694 x
# 569 inside its menu bar at the top left; scaled twice it would be taller
# than the screen, and is held inside it, the find bar at its bottom in
# sight.
#   run_screen_fit.sh KETTROW MOD_FOLDER
set -euo pipefail
program=$1
mod=$2

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xserver.sh
. "$here/xserver.sh"
fail() { echo "FAIL (screen-fit): $*" >&2; exit 1; }

start_xserver 1920x1080x24

# Prints "x y width height" of window $1, from xwininfo.
placed() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

for scale in 1 2; do
    export QT_SCALE_FACTOR=$scale
    rm -rf "$work/mod"
    open_mod_copy "$mod" "$program"
    # The place is final once the window is mapped; give it a moment to settle.
    sleep 0.5
    read -r x y width height < <(placed "$window")
    echo "scale $scale: ${width}x${height} at $x,$y"
    if [ "$scale" = 1 ]; then
        [ "$x $y $width" = "0 0 694" ] && [ "$height" -gt 569 ] && [ "$height" -lt 620 ] ||
            fail "at 96 dpi the window is ${width}x${height} at $x,$y"
    else
        [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1920 ] &&
            [ $((y + height)) -le 1080 ] ||
            fail "scaled twice the window is ${width}x${height} at $x,$y, off the 1920x1080 screen"
        # As wide as ever: only the height had to give.
        [ "$width" = 1388 ] || fail "scaled twice the window is $width wide, not 1388"
    fi
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
done
echo "PASS (screen-fit)"
