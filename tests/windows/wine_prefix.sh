#!/usr/bin/env bash
# The Windows tests' Wine prefix, made once per test run in a temporary
# folder of its own (wineboot takes seconds) and removed at its end, its
# wineserver stopped first: nothing is left behind.
#   wine_prefix.sh setup|cleanup PATH_FILE
# PATH_FILE holds the prefix's path between the two.
set -euo pipefail
action=$1
path_file=$2
case $action in
setup)
    if [ -s "$path_file" ] && [ -d "$(cat "$path_file")" ]; then
        "$0" cleanup "$path_file" # a run that was cut short
    fi
    prefix=$(mktemp -d "${TMPDIR:-/tmp}/kettrow-wine.XXXXXX")
    echo "$prefix" >"$path_file"
    WINEPREFIX=$prefix WINEDEBUG=-all wineboot --init >/dev/null 2>&1
    WINEPREFIX=$prefix wineserver --wait
    echo "Wine prefix made in $prefix"
    ;;
cleanup)
    [ -s "$path_file" ] || exit 0
    prefix=$(cat "$path_file")
    if [ -d "$prefix" ]; then
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
        WINEPREFIX=$prefix wineserver --wait 2>/dev/null || true
        rm -rf "$prefix"
    fi
    rm -f "$path_file"
    echo "Wine prefix $prefix removed"
    ;;
*)
    echo "usage: $0 setup|cleanup PATH_FILE" >&2
    exit 2
    ;;
esac
