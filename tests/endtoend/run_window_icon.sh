#!/usr/bin/env bash
# The installed icon on the program's windows: on the main window, which
# takes it once painted, and on the start-up error's box, which comes first.
#   run_window_icon.sh KETTROW MOD_FOLDER ICON_PNG APP_ID
set -euo pipefail
program=$1
mod=$2
icon=$3
app_id=$4

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xserver.sh
. "$here/xserver.sh"
fail() { echo "FAIL (window-icon): $*" >&2; exit 1; }

start_xserver
# Installed as the package installs it, in a data folder of the test's own,
# and the only one the icon is looked up in: a kettrow installed on the
# machine has the same icon in the system's data folders, in other sizes,
# which the window would take instead. The theme's index, which the system
# has too, says where its sizes lie.
mkdir -p "$work/data/icons/hicolor/32x32/apps" "$work/system-data"
cp "$icon" "$work/data/icons/hicolor/32x32/apps/$app_id.png"
printf '[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nType=Fixed\n' \
    >"$work/data/icons/hicolor/index.theme"
export XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/system-data

# Waits up to 5 s for window $1 to carry the icon installed above, of 32 x 32
# pixels, and no other.
has_icon() {
    local sizes
    for _ in $(seq 50); do
        sizes=$(xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u)
        [ "$sizes" = "Icon (32 x 32)" ] && return 0
        sleep 0.1
    done
    return 1
}

open_mod_copy "$mod" "$program"
has_icon "$window" || fail "the main window got no icon: $(xprop -id "$window" _NET_WM_ICON | head -c 200)"
kill "$app"
wait "$app" 2>/dev/null || true
app=""

# A mod whose items cannot be read: the box comes before the main window.
rm -rf "$work/mod"
mkdir -p "$work/broken/sys"
printf 'id=x\r\n' >"$work/broken/sys/items.inf"
(cd "$work/broken" && exec "$program") >"$work/kettrow.log" 2>&1 &
app=$!
# The box's title is the program's file name as a title ("kettrow": "Kettrow").
title=$(basename "$program")
title=${title%%.*}
title=${title,,}
box=$(wait_for_window "${title^}" 20 "$app") || fail "no start-up error box"
has_icon "$box" || fail "the start-up error's box got no icon"
echo "PASS (window-icon)"
