#!/usr/bin/env bash
# Decode times before and after a change: the dear files (written by
# write_metafile_fixtures --dear) and the metafile mod's icons, decoded by
# bench_metafile built from this tree and from an earlier commit, in turns
# in one run of the machine. Prints each file's median for both and their
# ratio. The earlier commit is built in build/bench-before with this tree's
# bench_metafile.cpp, which needs only what every commit has.
#   before_after.sh COMMIT AFTER_BUILD_DIR [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
commit=$1
after=$2
runs=${3:-20}
before=build/bench-before

rm -rf "$before/src"
mkdir -p "$before/src"
git archive "$commit" | tar -x -C "$before/src"
cp bench/metafile/bench_metafile.cpp "$before/src/bench/metafile/"
# Commits before the test-support move name the fixtures' header otherwise.
if [ ! -f "$before/src/tests/support/metafile_fixtures.h" ]; then
    sed -i 's/"metafile_fixtures.h"/"fixtures.h"/' "$before/src/bench/metafile/bench_metafile.cpp"
fi
cmake -S "$before/src" -B "$before/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$before/build" -j2 --target bench_metafile >/dev/null
cmake --build "$after" -j2 --target bench_metafile write_metafile_fixtures >/dev/null

files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
"$after/tests/metafile/write_metafile_fixtures" --dear "$files"
export QT_QPA_PLATFORM=offscreen

# The median of one file's decodes, in microseconds, and the refusal if any.
measure() {
    "$1/bench/metafile/bench_metafile" "$2" "$3" 2>/dev/null |
        awk '{ m = $3; r = ""; if (index($0, "refused")) { sub(/.*refused: /, ""); r = $0 } }
             END { printf "%s\t%s", m, r }'
}

printf '%-26s %14s %14s %9s  %s\n' file "before us" "after us" after/before "after refused"
for file in "$files"/*.?mf tests/metafile/mod/gfx/*; do
    name=$(basename "$file")
    # The dear files once took up to minutes: once each.
    n=$runs
    case "$file" in "$files"/*) n=1 ;; esac
    IFS=$'\t' read -r b _ <<<"$(measure "$before/build" "$n" "$file")"
    IFS=$'\t' read -r a refused <<<"$(measure "$after" "$n" "$file")"
    printf '%-26s %14.1f %14.1f %9.4f  %s\n' "$name" "$b" "$a" "$(echo "$a / $b" | bc -l)" "$refused"
done
