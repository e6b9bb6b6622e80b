#!/usr/bin/env bash
# The real program's "--check" with no display at all: its report and exit
# status on a sound mod (0), on the sample mod (1) and on folders it cannot
# read (2), and, under strace, that it writes nothing. A mod of metafile
# icons, when given, must decode with no display too, and, with the
# program's metafile module missing, be reported without a crash.
#   run_check.sh KETTROW SAMPLE_MOD [METAFILE_MOD]
set -euo pipefail
program=$(realpath "$1")
sample=$(realpath "$2")
metafiles=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export LC_ALL=C.UTF-8
failed=0

expect() { # NAME STATUS EXPECTED_STDOUT ACTUAL_STATUS ACTUAL_STDOUT
    if [ "$2" != "$4" ] || [ "$3" != "$5" ]; then
        echo "FAIL $1: status $4 (expected $2), output:" >&2
        printf '%s\n' "$5" >&2
        failed=1
    else
        echo "ok   $1: status $4"
    fi
}

run() { # FOLDER...: sets status and out
    run_in . "$@"
}

run_in() { # DIRECTORY FOLDER...: run in DIRECTORY
    local directory=$1
    shift
    set +e
    out=$(cd "$directory" && "$program" --check "$@" 2>"$work/stderr")
    status=$?
    set -e
}

mkdir -p "$work/sound/sys"
printf 'id=1\r\nname=Stone\r\n' >"$work/sound/sys/items.inf"
printf 'combi=start\r\nreq=1\r\ngen=1\r\n' >"$work/sound/sys/combinations.inf"
run "$work/sound"
expect "a sound mod" 0 "" "$status" "$out"
run_in "$work/sound" # the working directory when no folder is given
expect "the working directory" 0 "" "$status" "$out"

# Paths as the user reaches them from where the command was given, the
# words in the locale's language.
run "$sample"
expect "the sample mod" 1 "$sample/sys/items_tools.inf:21: warning: icon file not found: gfx\\missing.bmp" "$status" "$out"
run_in "$(dirname "$sample")" "$(basename "$sample")"
expect "the sample mod, relative" 1 "$(basename "$sample")/sys/items_tools.inf:21: warning: icon file not found: gfx\\missing.bmp" "$status" "$out"
LC_ALL=ru_RU.UTF-8 run_in "$sample"
expect "the sample mod in Russian" 1 'sys/items_tools.inf:21: предупреждение: файл иконки не найден: gfx\missing.bmp' "$status" "$out"

# Folders that are no mod: one line that says so, status 1.
run "$work"
expect "the temporary folder" 1 "$work: error: holds no sys folder, so it is no mod folder" "$status" "$out"
run "$work/sound/sys"
expect "a mod's sys folder" 1 "$work/sound/sys: error: holds no sys folder, so it is no mod folder" "$status" "$out"
LC_ALL=ru_RU.UTF-8 run_in "$work/sound/sys"
expect "the working directory, in Russian" 1 ".: ошибка: в папке нет папки sys: это не папка мода" "$status" "$out"

if [ -n "$metafiles" ]; then
    run "$metafiles"
    expect "metafile icons" 0 "" "$status" "$out"

    # Without a desktop session the metafiles' fonts still need Qt's
    # application object: nothing on standard error, nothing left behind.
    mkdir "$work/tmp"
    set +e
    out=$(env -u XDG_RUNTIME_DIR TMPDIR="$work/tmp" "$program" --check "$metafiles" 2>"$work/stderr")
    status=$?
    set -e
    left=$(ls -A "$work/tmp")
    if [ "$status" != 0 ] || [ -n "$out" ] || [ -s "$work/stderr" ] || [ -n "$left" ]; then
        echo "FAIL without a desktop session: status $status, left behind: $left, said:" >&2
        cat "$work/stderr" >&2
        failed=1
    else
        echo "ok   without a desktop session: nothing said, nothing left"
    fi

    # The program alone, without its metafile module: every metafile icon
    # says why it is not shown, naming the module, and nothing else fails.
    mkdir "$work/alone"
    cp "$program" "$work/alone/"
    module="$work/alone/kettrow-metafile.so"
    set +e
    out=$("$work/alone/$(basename "$program")" --check "$metafiles" 2>"$work/stderr")
    status=$?
    set -e
    lines=$(printf '%s\n' "$out" | grep -c . || true)
    unloadable=$(printf '%s\n' "$out" |
        grep -cF ": error: icon cannot be loaded: Cannot load the metafile decoder \"" || true)
    if [ "$status" != 1 ] || [ "$lines" = 0 ] || [ "$lines" != "$unloadable" ] ||
        ! grep -qF "$(basename "$module")" <<<"$out"; then
        echo "FAIL without the module: status $status, output:" >&2
        printf '%s\n' "$out" >&2
        failed=1
    else
        echo "ok   without the module: $lines icons name it, status $status"
    fi
fi

run "$work/absent"
expect "a missing folder" 2 "" "$status" "$out"
grep -q 'absent' "$work/stderr" || { echo "FAIL: no reason given for the missing folder" >&2; failed=1; }
run "$work/sound/sys/items.inf"
expect "a file for a folder" 2 "" "$status" "$out"

# Nothing opened for writing, created, renamed or removed.
cp -r "$sample" "$work/mod"
(cd "$work/mod" && ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o "$work/trace" \
    -e trace=open,openat,openat2,creat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,unlink,unlinkat,rmdir,mkdir,mkdirat,truncate,ftruncate,mknod,mknodat \
    "$program" --check >/dev/null) || true
grep -v -E '= -1 E[A-Z]+' "$work/trace" |
    grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(|rename|link\(|linkat\(|symlink|unlink|rmdir|mkdir|truncate|mknod' |
    grep -v -E '"/dev/(null|tty)' >"$work/writes" || true
if [ -s "$work/writes" ]; then
    echo "FAIL: the check wrote to files:" >&2
    cat "$work/writes" >&2
    failed=1
else
    echo "ok   writes nothing ($(grep -c . "$work/trace") file calls traced)"
fi
exit $failed
