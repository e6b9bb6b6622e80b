#!/usr/bin/env bash
# The normal test suite once more, as a user's machine may run it: the build
# under a path of over 200 characters inside a folder only its owner may
# enter (mktemp -d makes it 0700), a temporary folder (TMPDIR) as long, a
# Russian locale, and a screen scale of 1.25. The tree is built there afresh,
# reached through a symbolic link, so that the programs' own paths, the
# paths the tests pass and the mod copies they make are all that long. Fails
# too when an X server or a kettrow of the pass is still running after it.
# Needs what tools/install-deps.sh installs; tools/test.sh runs it.
#   tools/hostile-pass.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
source_tree=$PWD

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
long="$root/kettrow-hostile-conditions"
for depth in 1 2 3 4 5 6; do
    long="$long/a-folder-deep-in-the-tree-$depth"
done
mkdir -p "$long/tmp"
ln -s "$source_tree" "$long/source"
echo "build and TMPDIR under $long (${#long} characters)"

cmake -S "$long/source" -B "$long/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKETTROW_BENCH=OFF
cmake --build "$long/build" -j "$jobs"
# What the tests see is the long path, not the folder the link leads to.
grep -qF "CMAKE_HOME_DIRECTORY:INTERNAL=$long/source" "$long/build/CMakeCache.txt" ||
    { echo "CMake resolved the link: the tests would not see the long path" >&2; exit 1; }

status=0
env TMPDIR="$long/tmp" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 QT_SCALE_FACTOR=1.25 \
    ctest --test-dir "$long/build" --output-on-failure -j "$jobs" --timeout 300 || status=$?

# Every process the pass started has its TMPDIR: those left (an X server, a
# kettrow, a script's watchdog) are waited for a little, as a watchdog takes
# a few seconds to end its server, then named and ended.
left_over() {
    local process
    for process in /proc/[0-9]*; do
        if tr '\0' '\n' 2>/dev/null <"$process/environ" | grep -qxF "TMPDIR=$long/tmp"; then
            echo "${process#/proc/}"
        fi
    done
}
for _ in $(seq 20); do
    [ -z "$(left_over)" ] && break
    sleep 0.5
done
remaining=$(left_over)
if [ -n "$remaining" ]; then
    echo "still running after the hostile pass:" >&2
    for pid in $remaining; do
        echo "  $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
        kill -9 "$pid" 2>/dev/null || true
    done
    status=1
fi
exit "$status"
