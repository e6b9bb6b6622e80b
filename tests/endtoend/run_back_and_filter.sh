#!/usr/bin/env bash
# The find bar's filter and a jump, each taken back as a user would, in an X
# server of its own on the sample mod: the filter typed then left with Esc,
# and a jump from the context menu undone with Alt+Left, each time the
# window is exactly as a fresh start showed it. Each step is checked on a
# screenshot, which it leaves in the screenshot folder to be looked at.
#   run_back_and_filter.sh KETTROW SAMPLE_MOD SCREENSHOT_FOLDER
set -euo pipefail
program=$1
mod=$2
shots=$3

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xserver.sh
. "$here/xserver.sh"
fail() { echo "FAIL (back-and-filter): $*" >&2; exit 1; }

mkdir -p "$shots"
start_xserver
cyrillic_keyboard
open_mod_copy "$mod" "$program"

shot() {  # NAME [BEFORE]: the window once painted and idle
    settled_shot "$shots/back-$1.png" "${2:+$shots/back-$2.png}" -window "$window"
}
differences() { differing_pixels "$shots/back-$1.png" "$shots/back-$2.png"; }
same_as_start() {
    [ "$(differences start "$1")" = 0 ] ||
        fail "$2: the window differs from a fresh start's in $(differences start "$1") pixels"
}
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

shot fresh || fail "the window was not painted"
# The fresh start's window as the keyboard's user sees it: the view's focus
# frame shows from the first key on, a modifier's too, so a bare Shift
# draws it and moves nothing.
xdotool windowfocus --sync "$window" || fail "the window cannot take the focus"
xdotool key shift
shot start fresh || fail "a key shows no focus frame"

# The filter: "вет" leaves "Ветка" and "Костёр" (its description), packed.
xdotool key ctrl+shift+f
# xdotool reads its text by the locale, which a bare environment leaves at C.
LC_ALL=C.UTF-8 xdotool type --delay 100 "вет"
shot filtered start || fail "typing in the filter changed nothing"
xdotool key Escape
shot unfiltered filtered || fail "Esc changed nothing"
same_as_start unfiltered "after the filter and Esc"

# Right-click on "Камень", "Где используется (3)", its third entry: a jump
# to "Комбинации", then Alt+Left.
xdotool mousemove --window "$window" 303 65 click 3
popup >/dev/null || fail "no context menu"
xdotool key Down Right Down Down Return
shot jumped start || fail "the jump changed nothing"
xdotool key alt+Left
shot back jumped || fail "Alt+Left changed nothing"
same_as_start back "after the jump and Alt+Left"
# Alt+Right goes to the jump's place again (its tab, place and current row:
# the window tests compare them; the pixels differ by the focus frame the
# keys now show, and the jump's mark, which a step does not put back).
xdotool key alt+Right
shot forward back || fail "Alt+Right changed nothing"

xdotool key ctrl+q
wait_for_end "$app" || fail "Ctrl+Q did not end the program"
app=""
echo "PASS (back-and-filter)"
