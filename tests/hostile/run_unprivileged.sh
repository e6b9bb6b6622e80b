#!/usr/bin/env bash
# Runs a test program as an unprivileged user when started as root, for the
# cases where only file permissions make the fault: root reads every file.
#   run_unprivileged.sh [--with FILE]... PROGRAM [ARG ...]
# Each FILE (e.g. a translation the program loads from beside itself) is
# copied beside the program's copy.
# The checkout and the caller's TMPDIR may lie under a folder other users
# cannot enter (mktemp -d and Debian's home folders are 0700): the user gets
# a folder of its own under /tmp, runs a copy of the program there and
# starts there.
set -euo pipefail
with=()
while [ "${1:-}" = "--with" ]; do
    with+=("$2")
    shift 2
done
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
program=$1
shift
work=$(mktemp -d /tmp/kettrow-unprivileged-XXXXXX)
child=""
end_of_script() {
    [ -n "$child" ] && kill "$child" 2>/dev/null || true
    rm -rf "$work"
}
trap end_of_script EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
cp "$program" "$work/"
[ ${#with[@]} -eq 0 ] || cp "${with[@]}" "$work/"
chown -R 65534:65534 "$work"
cd "$work"
# The user's own folders, as a session would have them.
# In the background, so that a signal to this script reaches its trap now
# and the trap ends the program.
HOME=$work TMPDIR=$work XDG_RUNTIME_DIR=$work \
    setpriv --reuid=65534 --regid=65534 --clear-groups -- "$work/$(basename "$program")" "$@" &
child=$!
status=0
wait "$child" || status=$?
child=""
exit "$status"
