#!/usr/bin/env bash
# "kettrow --check" of the Windows program under Wine against the Linux
# program's, line for line, with the same exit status: on the sample mod and
# the language server's and the metafile tests' mods, in English and in
# Russian, from inside the mod and from its parent; on every hostile mod from
# inside, in Russian (a Wine start costs a second: the words are the same
# table in either language, and the paths are tried on the others).
#   compare_check.sh LINUX_KETTROW WINDOWS_KETTROW MAKE_HOSTILE_MODS MOD_FOLDER...
# The mods named below differ for what Windows has not (the README names
# each): they are run all the same, and must end, but their lines are not
# compared.
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
make_hostile=$3
shift 3
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Named pipes, sockets and devices are never entries of a Windows folder
# (under Wine, a pipe's or a socket's entry cannot be read as a file); Wine
# hides a link that leads nowhere and follows one that leads to itself no
# differently from Windows' own; GDI draws the pattern fills that the Linux
# decoders' work budget refuses.
declare -A differs=(
    [odd_scan_entries]=1 [icon_paths_outside_and_odd]=1
    [definition_link_to_nowhere]=1 [definition_link_to_itself]=1
    [emf_pattern_used_by_8000_fills]=1
)

mkdir "$work/hostile"
"$make_hostile" "$work/hostile" >/dev/null
mods=("$@")
hostile=()
for mod in "$work"/hostile/*/; do
    hostile+=("${mod%/}")
done

failed=0
compared=0
runs=()
for mod in "${mods[@]}"; do
    for run in C.UTF-8:inside C.UTF-8:parent ru_RU.UTF-8:inside ru_RU.UTF-8:parent; do
        runs+=("$(realpath "$mod"):$run")
    done
done
for mod in "${hostile[@]}"; do
    runs+=("$mod:ru_RU.UTF-8:inside")
done

for run in "${runs[@]}"; do
    IFS=: read -r mod locale where <<<"$run"
    name=$(basename "$mod")
    if [ "$where" = inside ]; then
        dir=$mod args=(--check)
    else
        dir=$(dirname "$mod") args=(--check "$name")
    fi
    set +e
    expected=$(cd "$dir" && LC_ALL=$locale LANG=$locale timeout 120 "$linux" "${args[@]}" 2>&1)
    expected_status=$?
    actual=$(cd "$dir" && LC_ALL=$locale LANG=$locale timeout 120 "$here/wine.sh" "$windows" "${args[@]}" 2>&1)
    actual_status=$?
    set -e
    # Paths aside: an absolute path is Wine's drive Z: with "\".
    actual=$(printf '%s' "$actual" | python3 -c '
import re, sys
text = sys.stdin.read()
print(re.sub(r"Z:(\\[^\"]*)", lambda m: m.group(1).replace("\\", "/"), text), end="")')
    if [ "$actual_status" -ge 124 ]; then
        echo "FAIL $name ($locale, $where): the Windows program did not end well (status $actual_status)" >&2
        failed=1
    elif [ -n "${differs[$name]:-}" ]; then
        echo "differs, as named: $name ($locale, $where)"
    elif [ "$expected" != "$actual" ] || [ "$expected_status" != "$actual_status" ]; then
        echo "FAIL $name ($locale, $where): status $actual_status (Linux: $expected_status)" >&2
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | head -20 >&2 || true
        failed=1
    else
        compared=$((compared + 1))
    fi
done
echo "$compared runs gave the Linux program's lines"
exit $failed
