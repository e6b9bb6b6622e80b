#!/usr/bin/env bash
# Runs a command as an unprivileged user when started as root, for the cases
# where only file permissions make the fault: root reads every file.
#   run_unprivileged.sh COMMAND [ARG ...]
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chown 65534:65534 "$work"
# The user's own folders, as a session would have them.
HOME=$work TMPDIR=$work XDG_RUNTIME_DIR=$work \
    setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
