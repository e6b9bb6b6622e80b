#!/usr/bin/env bash
# Starts the real kettrow in a copy of a mod folder, in an X server of its
# own, finds its window by caption, takes a screenshot and checks that it is
# not blank, then closes the window as a user would: "Файл", then "Выход".
# The program must then end with status 0.
#   run_window.sh KETTROW MOD_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
program=$1
mod=$2
shots=$3
name=$(basename "$mod")
caption='Kettrow Stranded II Ver 1.0'

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL ($name): $*" >&2; exit 1; }

cp -r "$mod" "$work/mod"
mkdir -p "$shots"

# Xvfb picks a free display and writes its number, so tests can run at once.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb

(cd "$work/mod" && exec "$program") >"$work/kettrow.log" 2>&1 &
app=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^${caption//./\\.}\$" | head -n1) ||
    fail "no window captioned \"$caption\""
[ "$(xdotool getwindowname "$window")" = "$caption" ] || fail "caption is \"$(xdotool getwindowname "$window")\""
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

# "Файл" is the menu bar's first item, at its left end.
xdotool mousemove --window "$window" 20 8 click 1
menu=""
for _ in $(seq 50); do
    for candidate in $(xdotool search --onlyvisible --class kettrow 2>/dev/null); do
        [ "$candidate" != "$window" ] && menu=$candidate
    done
    [ -n "$menu" ] && break
    sleep 0.1
done
[ -n "$menu" ] || fail "the \"Файл\" menu did not open"
# "Выход" is its only item: click the middle of the popup.
eval "$(xdotool getwindowgeometry --shell "$menu")"
xdotool mousemove --window "$menu" $((WIDTH / 2)) $((HEIGHT / 2)) click 1

for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "\"Выход\" did not end the program"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || { cat "$work/kettrow.log" >&2; fail "the program ended with status $status"; }
echo "PASS ($name)"
