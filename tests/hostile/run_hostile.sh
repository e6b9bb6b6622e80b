#!/usr/bin/env bash
# Opens every hostile mod with the real program in a real X server and holds
# it to its promise: the error box the mod calls for (or none), then the
# window; never a crash or a hang; memory bounded. Then checks it with
# "--check", whose report must be the one the case states, where it states
# one. Prints, per mod, the time to the first window, the time to the main
# window and the peak memory, and the check's time and peak memory.
#   run_hostile.sh KETTROW MAKE_HOSTILE_MODS MEASURE REPORT
set -euo pipefail
program=$(realpath "$1")
maker=$(realpath "$2")
measure=$(realpath "$3")
report=$4
here=$(cd "$(dirname "$0")" && pwd)
box_caption='Kettrow'
# No window (or no end of the check) by then is a hang, not slowness.
hang_seconds=${KETTROW_HANG_SECONDS:-30}
memory_bound_mb=1536       # far above any case's need: past it memory is unbounded

# shellcheck source=../endtoend/xserver.sh
. "$here/../endtoend/xserver.sh"
start_xserver

"$maker" "$work/mods" >"$work/list"
# The unprivileged user must reach every folder; the files keep their modes,
# and so does a folder its owner may not list, which a case is about.
chmod 755 "$work"
find "$work/mods" -type d -perm -u=r -exec chmod 755 {} +

failures=0
fail() { echo "FAIL ($1): $2" >&2; failures=$((failures + 1)); }
printf '%-30s %-8s %10s %10s %9s %9s %9s\n' case box "first ms" "window ms" "peak MB" \
    "check ms" "check MB" | tee "$report"

while IFS=$'\t' read -r name unprivileged box; do
    as=()
    [ "$unprivileged" = 1 ] && [ "$(id -u)" -eq 0 ] &&
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    start=$(now_ms)
    (cd "$work/mods/$name" && exec "${as[@]}" "$program") >"$work/$name.log" 2>&1 &
    app=$!

    # The first window is the error box when the mod calls for one.
    first_caption=$main_caption
    [ -n "$box" ] && first_caption=$box_caption
    if ! first=$(wait_for_window "$first_caption" "$hang_seconds" "$app"); then
        fail "$name" "no window \"$first_caption\"; $(tail -n 5 "$work/$name.log")"
        kill -9 "$app" 2>/dev/null || true
        app=""
        continue
    fi
    first_ms=$(( $(now_ms) - start ))
    window_ms=$first_ms
    if [ -n "$box" ]; then
        # OK, as a user presses it: the box has the focus once it is focused.
        xdotool windowfocus "$first" key Return 2>/dev/null || true
        if ! wait_for_window "$main_caption" "$hang_seconds" "$app" >/dev/null; then
            fail "$name" "no main window after the box"
        fi
        window_ms=$(( $(now_ms) - start ))
    elif xdotool search --onlyvisible --name "^${box_caption}\$" >/dev/null 2>&1; then
        fail "$name" "an error box opened where none should"
    fi
    main=$(wait_for_window "$main_caption" "$hang_seconds" "$app") || main=""
    # Memory is read once the window is painted and idle.
    if [ -z "$main" ] || ! settled_shot "$work/$name.png" "" -window "$main"; then
        fail "$name" "the main window was not painted"
    fi
    peak=$(peak_megabytes "$app")
    kill -0 "$app" 2>/dev/null || fail "$name" "the program ended by itself"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""

    # The check, with no display; its report where the case states one.
    set +e
    (cd "$work/mods/$name" && exec env -u DISPLAY timeout "$hang_seconds" \
        "$measure" "$work/$name.figures" "${as[@]}" "$program" --check) \
        >"$work/$name.check" 2>"$work/$name.check-errors"
    check_status=$?
    set -e
    read -r check_ms check_kb 2>/dev/null <"$work/$name.figures" || { check_ms=0; check_kb=0; }
    check_mb=$(awk -v kb="$check_kb" 'BEGIN { printf "%.1f", kb / 1024 }')
    if [ "$check_status" -ge 124 ]; then
        fail "$name" "--check did not end by itself (status $check_status)"
    elif [ -f "$work/mods/$name.report" ]; then
        expected_status=1
        [ -s "$work/mods/$name.report" ] || expected_status=0
        if ! cmp -s "$work/mods/$name.report" "$work/$name.check" ||
            [ "$check_status" != "$expected_status" ]; then
            fail "$name" "--check said (status $check_status): $(cat "$work/$name.check" "$work/$name.check-errors")"
        fi
    fi

    printf '%-30s %-8s %10d %10d %9s %9d %9s\n' "$name" "$([ -n "$box" ] && echo yes || echo no)" \
        "$first_ms" "$window_ms" "$peak" "$check_ms" "$check_mb" | tee -a "$report"
    if [ "$peak" != "?" ] && [ "${peak%.*}" -gt "$memory_bound_mb" ]; then
        fail "$name" "peak memory ${peak} MB"
    fi
    if [ "${check_mb%.*}" -gt "$memory_bound_mb" ]; then
        fail "$name" "--check's peak memory ${check_mb} MB"
    fi
done <"$work/list"

if [ "$failures" -gt 0 ]; then
    echo "$failures hostile mod(s) failed" >&2
    exit 1
fi
echo "every hostile mod opened as promised"
