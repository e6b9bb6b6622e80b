#!/usr/bin/env bash
# `kettrow FOLDER` started elsewhere, and `kettrow --choose` with a folder
# picked in the dialog, must show the very window that kettrow started inside
# FOLDER shows: compared pixel by pixel. Cancelling the dialog ends kettrow
# with status 0 and no window.
# The window started inside shows the pixels EXPECTED_PIXELS names (as
# check_pixels in xserver.sh reads them).
#   run_folder_argument.sh KETTROW MOD_FOLDER SCREENSHOT_FOLDER EXPECTED_PIXELS
set -euo pipefail
program=$1
mod=$2
shots=$3
pixels=$4

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xserver.sh
. "$here/xserver.sh"
fail() {
    echo "FAIL: $*" >&2
    import -window root "$shots/failure-screen.png" 2>/dev/null || true
    exit 1
}
# The dialog's title is the program's own text, in the locale's language.
language=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
if [[ $language == ru* ]]; then
    dialog_caption='Выберите папку мода'
else
    dialog_caption="Choose the mod's folder"
fi

cp -r "$mod" "$work/mod"
mkdir -p "$work/elsewhere" "$shots"
start_xserver
# kettrow writes no file, in the folder dialog either (Qt's own dialog would
# keep its history in the home folder). The platform's libraries' cache
# (fonts) goes elsewhere.
export HOME="$work/home" XDG_CACHE_HOME="$work/cache"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
mkdir -p "$HOME"

# Starts kettrow in folder $1 with the remaining arguments.
start() {
    local folder=$1; shift
    (cd "$folder" && exec "$program" "$@") >"$work/kettrow.log" 2>&1 &
    app=$!
}

# Screenshots both tabs of the main window into $1-items.png and
# $1-combinations.png, checks which folder the program is in, then closes the
# window through its menu; the program must end with 0.
shoot_and_quit() {
    local shot=$1 window
    window=$(wait_for_window "$main_caption" 20 "$app") ||
        fail "no window captioned \"$main_caption\"; $(tail -n 5 "$work/kettrow.log")"
    settled_shot "$shot-items.png" "" -window "$window" || fail "the window was not painted"
    # "Комбинации", the second tab, right of "Предметы".
    xdotool mousemove --window "$window" 115 27 click 1
    settled_shot "$shot-combinations.png" "$shot-items.png" -window "$window" ||
        fail "the click did not switch to the combinations tab"
    [ "$(readlink "/proc/$app/cwd")" = "$work/mod" ] ||
        fail "the program works in $(readlink "/proc/$app/cwd"), not in the mod"
    close_through_menu "$window" "$app"
    app=""
}

start "$work/mod"
shoot_and_quit "$shots/inside"
found=$(check_pixels "$pixels" "$shots/inside-items.png" "$shots/inside-combinations.png") ||
    fail "started inside the mod: $found"
echo "$found"

start "$work/elsewhere" "$work/mod"
shoot_and_quit "$shots/argument"
same_window "$shots/inside" "$shots/argument"

start "$work/elsewhere" --choose
dialog=$(wait_for_window "$dialog_caption" 20 "$app") || fail "no folder dialog"
xdotool windowfocus --sync "$dialog" key --clearmodifiers Escape
wait_for_end "$app" || fail "cancelling the dialog did not end the program"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || fail "after cancelling, the program ended with status $status"
echo "cancelled: status 0"

start "$work/elsewhere" --choose
dialog=$(wait_for_window "$dialog_caption" 20 "$app") || fail "no folder dialog"
xdotool windowfocus --sync "$dialog" type --delay 20 "$work/mod"
xdotool key --clearmodifiers Return
shoot_and_quit "$shots/chosen"
same_window "$shots/inside" "$shots/chosen"

written=$(find "$HOME" -mindepth 1)
[ -z "$written" ] || fail "the program wrote: $written"
echo "PASS"
