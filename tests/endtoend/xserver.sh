# Sourced by the end-to-end scripts: a work folder and an X server of their
# own, both gone when the script ends however it ends, and the ways a user
# reaches the program's window. Sets `work` and DISPLAY; `app` is the
# program's process, killed at the end if still there.

# What the caller's desktop set must not change what the tests see: its
# scale factor, style, platform theme and whatever else it tells Qt.
clear_desktop_settings() {
    local variable
    for variable in $(compgen -e | grep '^QT_'); do
        unset "$variable"
    done
    unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID GTK_THEME
}
clear_desktop_settings

work=$(mktemp -d)
xvfb=""
app=""
end_of_script() {
    [ -n "$app" ] && kill -9 "$app" 2>/dev/null || true
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap end_of_script EXIT
# A signal ends the script through its EXIT trap.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# When process $1 started, in clock ticks since boot: a process id with
# this start time is still the same process.
started_at() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    # Fields after the parenthesised name; the start time is the 22nd field.
    set -- ${stat##*) }
    echo "${20}"
}

# A script killed outright (as a test's timeout may do) runs no trap: a
# watchdog of its own session outlives it, then ends the X server, which
# ends every program on it, and removes the work folder.
start_watchdog() {
    export -f started_at
    setsid -f bash -c '
        script=$1 script_start=$2 server=$3 server_start=$4 work=$5
        while [ "$(started_at "$script")" = "$script_start" ]; do sleep 1; done
        if [ "$(started_at "$server")" = "$server_start" ]; then
            kill "$server" 2>/dev/null
            # Two seconds to end as asked, then it is ended.
            for _ in $(seq 20); do
                [ "$(started_at "$server")" = "$server_start" ] || break
                sleep 0.1
            done
            [ "$(started_at "$server")" = "$server_start" ] && kill -9 "$server" 2>/dev/null
        fi
        rm -rf "$work"
    ' watchdog "$$" "$(started_at $$)" "$xvfb" "$(started_at "$xvfb")" "$work" \
        </dev/null >/dev/null 2>&1
}

main_caption='Kettrow Stranded II Ver 1.0'

# $1: the screen, WIDTHxHEIGHTxDEPTH, 1280x1024x24 unless given.
start_xserver() {
    # -displayfd: Xvfb picks a free display, so tests can run at once.
    # -ac: the unprivileged user that some cases run as must reach it too.
    # -noreset: the server would otherwise reset each time its last client
    # leaves, and the next program started could find no display.
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -ac -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    # The number is whole once its line has ended.
    for _ in $(seq 100); do
        [ "$(wc -l <"$work/display")" -ge 1 ] && break
        sleep 0.1
    done
    [ "$(wc -l <"$work/display")" -ge 1 ] || { echo "Xvfb did not start" >&2; exit 1; }
    start_watchdog
    export DISPLAY=":$(head -n1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
}

# A Russian group beside the US one, set before the program starts, for the
# scripts that type Cyrillic: xdotool then reaches each letter through the
# group. Without it xdotool maps each letter onto a spare key for a moment,
# and a busy program that reads the keyboard map only after it has been
# taken back loses the letter.
cyrillic_keyboard() {
    setxkbmap -layout us,ru
}

# Starts program $2 in a copy of mod folder $1 (in the work folder, so that
# nothing of the original changes), with the arguments after them and its
# output in $work/kettrow.log; sets `app`, and `window` once its main window
# shows. Calls the script's `fail` when no window comes.
open_mod_copy() {
    local mod=$1 program=$2
    shift 2
    cp -r "$mod" "$work/mod"
    (cd "$work/mod" && exec "$program" "$@") >"$work/kettrow.log" 2>&1 &
    app=$!
    window=$(wait_for_window "$main_caption" 20 "$app") ||
        fail "no window captioned \"$main_caption\"; $(tail -n 5 "$work/kettrow.log")"
}

# Milliseconds since the epoch.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Waits up to $2 seconds for a visible window whose caption is exactly $1
# while process $3 lives; prints its id. Fails when none comes or the
# process ends first.
wait_for_window() {
    local caption=$1 limit=$2 pid=$3 deadline id
    deadline=$(( $(now_ms) + limit * 1000 ))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        for id in $(xdotool search --onlyvisible --name "^${caption//./\\.}\$" 2>/dev/null); do
            echo "$id"
            return 0
        done
        kill -0 "$pid" 2>/dev/null || return 2
        sleep 0.02
    done
    return 1
}

# Clicks "Файл", then "Выход", in window $1, as a user does. Fails when the
# menu does not open.
quit_through_menu() {
    local window=$1 menu="" candidate
    # "Файл" is the menu bar's first item, at its left end.
    xdotool mousemove --window "$window" 20 8 click 1
    for _ in $(seq 50); do
        for candidate in $(xdotool search --onlyvisible --class kettrow 2>/dev/null); do
            [ "$candidate" != "$window" ] && menu=$candidate
        done
        [ -n "$menu" ] && break
        sleep 0.1
    done
    [ -n "$menu" ] || return 1
    # "Выход" is its only item: click the middle of the popup.
    eval "$(xdotool getwindowgeometry --shell "$menu")"
    xdotool mousemove --window "$menu" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
}

# Closes window $1 of process $2 as a user does, through "Файл", "Выход";
# the process must then end with status 0. Calls the script's `fail` when it
# does not.
close_through_menu() {
    local status=0
    quit_through_menu "$1" || fail "the \"Файл\" menu did not open"
    wait_for_end "$2" || fail "\"Выход\" did not end the program"
    wait "$2" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# Screenshots $1-<tab>.png and $2-<tab>.png, of both tabs, must be the same;
# calls the script's `fail` when they are not.
same_window() {
    local tab differing
    for tab in items combinations; do
        differing=$(differing_pixels "$1-$tab.png" "$2-$tab.png")
        [ "$differing" = 0 ] ||
            fail "$(basename "$2")-$tab.png differs from $(basename "$1")-$tab.png in $differing pixels"
    done
    echo "$(basename "$2") = $(basename "$1")"
}

# Waits up to 10 seconds for process $1 to end; fails if it does not.
wait_for_end() {
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# Differing pixels between screenshots $1 and $2; 0 when they are the same.
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Screenshots into $1, with import's remaining arguments (`-window ID`, and
# a crop if wanted), until the picture is painted and idle: two shots in a
# row the same, and not a bare window (a painted window of the program has
# its menu and tabs, a painted menu its texts, many colours). When $2 names
# an earlier screenshot, the picture must differ from it first: the step
# taken since has been seen. A blinking text cursor, a line of a few
# pixels, is no change. Gives up after 20 seconds.
settled_shot() {
    local shot=$1 before=$2 previous deadline cursor=40
    shift 2
    previous="$work/settling.png"
    deadline=$(( $(now_ms) + 20000 ))
    import "$@" "$previous" 2>/dev/null || true
    while [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.05
        import "$@" "$shot" 2>/dev/null || continue
        if [ -s "$previous" ] && [ "$(differing_pixels "$previous" "$shot")" -le "$cursor" ] &&
            [ "$(convert "$shot" -format '%k' info:)" -gt 8 ] &&
            { [ -z "$before" ] || [ "$(differing_pixels "$before" "$shot")" -gt "$cursor" ]; }; then
            return 0
        fi
        cp "$shot" "$previous"
    done
    return 1
}

# Checks the pixels that file $1 names against screenshot $2 ("Предметы")
# and, after the file's line "combinations", against $3 ("Комбинации"):
# one "x y colour" a line, in the window's pixels, the colour as ImageMagick
# writes it; "#" starts a comment line. Says which pixel differs and fails;
# a file naming no pixel fails too.
check_pixels() {
    local pixels=$1 shot=$2 x y expected got checked=0
    [ -f "$pixels" ] || { echo "no expected pixels in $pixels"; return 1; }
    while read -r x y expected; do
        case "$x" in
        "" | "#"*) continue ;;
        combinations) shot=$3; continue ;;
        esac
        got=$(convert "$shot" -format "%[pixel:p{$x,$y}]" info:)
        [ "$got" = "$expected" ] || { echo "pixel ($x, $y) of $shot is $got, not $expected"; return 1; }
        checked=$((checked + 1))
    done <"$pixels"
    [ "$checked" -gt 0 ] || { echo "$pixels names no pixel"; return 1; }
    echo "expected pixels: all $checked there"
}

peak_megabytes() {
    awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null || echo "?"
}
