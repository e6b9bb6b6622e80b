#!/usr/bin/env bash
# The program only reads: it runs under strace on a mod, from start through
# its window to "Выход", and every file it opens for writing, creates,
# renames, links or removes is a failure. The one exception is the cache
# folder of the platform's own libraries (fonts, shaders), which is pointed
# at a folder of the test's own.
#   run_readonly.sh KETTROW MOD_FOLDER REPORT
set -euo pipefail
program=$(realpath "$1")
mod=$2
report=$3
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../endtoend/xserver.sh
. "$here/../endtoend/xserver.sh"
start_xserver

cp -r "$mod" "$work/mod"
export XDG_CACHE_HOME="$work/cache"
export HOME="$work/home"
# A desktop session has a runtime folder; without one Qt makes its own.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
(cd "$work/mod" && exec strace -f -qq -o "$work/trace" \
    -e trace=open,openat,openat2,creat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,unlink,unlinkat,rmdir,mkdir,mkdirat,truncate,ftruncate,mknod,mknodat \
    "$program") >"$work/kettrow.log" 2>&1 &
app=$!

window=$(wait_for_window "$main_caption" 60 "$app") || { cat "$work/kettrow.log" >&2; echo "no window" >&2; exit 1; }
settled_shot "$work/items.png" "" -window "$window" || { echo "the window was not painted" >&2; exit 1; }
# Both tabs shown, then "Файл" > "Выход" as a user clicks them.
xdotool windowfocus --sync "$window" key ctrl+Tab || { echo "the window cannot take the focus" >&2; exit 1; }
settled_shot "$work/combinations.png" "$work/items.png" -window "$window" ||
    { echo "Ctrl+Tab did not show \"Комбинации\"" >&2; exit 1; }
quit_through_menu "$window" || true
wait_for_end "$app" || true
closed=yes
if kill -0 "$app" 2>/dev/null; then
    closed=no
    pkill -KILL -P "$app" 2>/dev/null || true
    kill -KILL "$app" 2>/dev/null || true
fi
wait "$app" 2>/dev/null || true
app=""

# Calls that write: opens with a write mode, creation or truncation, and
# every call that makes, renames or removes an entry, where the call
# succeeded (Qt asks for its runtime folder with a mkdir that finds it
# there). /dev/null and the like are no files.
grep -v -E '= -1 E[A-Z]+' "$work/trace" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(|rename|link\(|linkat\(|symlink|unlink|rmdir|mkdir|truncate|mknod' |
    grep -v -E '"/dev/(null|tty|dri/|shm/)|"'"$XDG_CACHE_HOME" >"$work/writes" || true

calls=$(grep -c . "$work/trace" || true)
written=$(grep -c . "$work/writes" || true)
{
    echo "system calls on files traced: $calls"
    echo "files written, created, renamed or removed: $written"
    cat "$work/writes"
} | tee "$report"
[ "$written" -eq 0 ] || { echo "the program wrote to files" >&2; exit 1; }
[ "$closed" = yes ] || { echo "\"Выход\" did not end the program" >&2; exit 1; }
echo "the program wrote nothing"
