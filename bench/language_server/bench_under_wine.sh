#!/usr/bin/env bash
# The language server's benchmark twice on the same machine, the Linux
# program and then the Windows program under Wine as the server, and their
# figures side by side. Wine's own costs are in the Windows figures: its
# start (the loader, the prefix's wineserver) in the first diagnostics, its
# translation of every read, write and file lookup into Linux calls in the
# rest, and its loader's own memory in the resident figures.
#   bench_under_wine.sh BENCH_LANGUAGE_SERVER KETTROW_EXE
# Makes a Wine prefix of its own and removes it afterwards.
set -euo pipefail
bench=$(realpath "$1")
exe=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
wine_sh=$here/../../tests/windows/wine.sh
work=$(mktemp -d)
prefix_file=$work/prefix
trap '"$here/../../tests/windows/wine_prefix.sh" cleanup "$prefix_file" >/dev/null; rm -rf "$work"' EXIT
"$here/../../tests/windows/wine_prefix.sh" setup "$prefix_file" >/dev/null

# Without DISPLAY: the console program needs none, and Wine would otherwise
# hold a connection to the benchmark's Xvfb, which ends before the server.
server=$work/kettrow-under-wine
printf '#!/bin/sh\nunset DISPLAY\nexec "%s" "%s" "$@"\n' "$wine_sh" "$exe" >"$server"
chmod 755 "$server"

# Wine's own start, with nothing of kettrow's work: --version, 7 times.
starts=()
for _ in 1 2 3 4 5 6 7; do
    begin=$(date +%s%N)
    KETTROW_WINE_PREFIX_FILE=$prefix_file "$server" --version >/dev/null
    starts+=($((($(date +%s%N) - begin) / 1000000)))
done
wine_start=$(printf '%s\n' "${starts[@]}" | sort -n | sed -n 4p)

echo "== the Linux program"
"$bench" | tee "$work/linux.txt"
echo
echo "== the Windows program under Wine"
KETTROW_WINE_PREFIX_FILE=$prefix_file KETTROW_BENCH_SERVER=$server "$bench" | tee "$work/wine.txt"
echo
echo "== side by side (Linux | Windows under Wine)"
paste -d '|' "$work/linux.txt" "$work/wine.txt" | column -t -s '|'
echo
echo "Wine's own start, kettrow.exe --version: $wine_start ms (median of 7), within the Windows start above."
