#!/usr/bin/env bash
# Every text the sources give Translated() has its translation: lupdate,
# run on a copy of each .ts file, finds no text that is new (unfinished) or
# gone (vanished), and the file holds no text left untranslated.
#   check_translations.sh LUPDATE TS_FILE... -- SOURCE...
set -euo pipefail
lupdate=$1
shift
ts_files=()
while [ "$1" != "--" ]; do
    ts_files+=("$1")
    shift
done
shift
[ ${#ts_files[@]} -gt 0 ] && [ $# -gt 0 ] || { echo "FAIL: no .ts file or no source given" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for ts in "${ts_files[@]}"; do
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    "$lupdate" -silent -locations none -tr-function-alias translate+=Translated,translate+=UserText "$@" -ts "$copy" >/dev/null
    if grep -n -B3 -E 'type="(unfinished|vanished|obsolete)"' "$copy"; then
        echo "FAIL $(basename "$ts"): texts above are untranslated or no longer in the sources" >&2
        failed=1
    else
        echo "ok   $(basename "$ts"): $(grep -c '<source>' "$copy") texts, each translated"
    fi
done
exit $failed
