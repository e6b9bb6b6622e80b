# Sourced by the end-to-end scripts: an X server of their own, on a display
# it chooses, ended with the script. Needs $work. Sets DISPLAY.
start_xserver() {
    # -ac: the unprivileged user that some cases run as must reach it too.
    # -noreset: the server would otherwise reset each time its last client
    # leaves, and the next program started could find no display.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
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

peak_megabytes() {
    awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null || echo "?"
}
