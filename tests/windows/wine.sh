#!/usr/bin/env bash
# Runs a Windows program of the build under Wine's 64-bit loader, in the
# test run's own Wine prefix (wine_prefix.sh), with Wine's own messages off.
#   wine.sh PROGRAM.exe [ARGUMENT]...
# The prefix is $WINEPREFIX when set, else the one whose path the run's
# set-up wrote to $KETTROW_WINE_PREFIX_FILE.
set -euo pipefail
if [ -z "${WINEPREFIX:-}" ]; then
    if [ -z "${KETTROW_WINE_PREFIX_FILE:-}" ] || [ ! -s "$KETTROW_WINE_PREFIX_FILE" ]; then
        echo "wine.sh: no Wine prefix: set WINEPREFIX, or run the tests' set-up first" >&2
        exit 125
    fi
    WINEPREFIX=$(cat "$KETTROW_WINE_PREFIX_FILE")
fi
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine)
exec "$loader" "$@"
