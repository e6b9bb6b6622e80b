#!/usr/bin/env bash
# Builds the VS Code extension's .vsix without writing into the source tree:
# copies this folder to BUILD_DIR, installs the locked packages there with
# `npm ci` and packages it with vsce (a devDependency).
#
#   editors/vscode/package.sh BUILD_DIR OUT.vsix [--target TARGET [--server PROGRAM]]
#
# --target makes a platform's .vsix (linux-x64, win32-x64, ...: vsce's
# names); --server puts PROGRAM in it as server/kettrow (server/kettrow.exe
# for a win32 target), where the extension looks before PATH. npm's cache is
# npm's own unless npm_config_cache says otherwise.
set -euo pipefail

usage() {
    echo "usage: $0 BUILD_DIR OUT.vsix [--target TARGET [--server PROGRAM]]" >&2
    exit 2
}

[ $# -ge 2 ] || usage
build=$1
out=$2
shift 2
target=""
server=""
while [ $# -gt 0 ]; do
    case $1 in
    --target) [ $# -ge 2 ] || usage; target=$2; shift 2 ;;
    --server) [ $# -ge 2 ] || usage; server=$2; shift 2 ;;
    *) usage ;;
    esac
done
if [ -n "$server" ] && [ -z "$target" ]; then
    echo "$0: --server needs --target: a program runs on one platform only" >&2
    exit 2
fi
if [ -n "$server" ] && [ ! -f "$server" ]; then
    echo "$0: $server: no such file" >&2
    exit 2
fi
for tool in node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "$0: $tool is missing (tools/install-deps.sh installs it)" >&2
        exit 1
    fi
done

source_dir=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$source_dir/../.." && pwd)
mkdir -p "$build" "$(dirname "$out")"
build=$(cd "$build" && pwd)
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
case $build/ in
"$source_dir"/*)
    echo "$0: BUILD_DIR must lie outside $source_dir" >&2
    exit 2
    ;;
esac
stage=$build/extension

# A fresh copy each time: what a previous run left (another target's
# server) must not reach this package. A node_modules a developer made in
# the source folder is not copied; npm ci makes the stage's own.
rm -rf "$stage"
mkdir -p "$stage"
tar -C "$source_dir" --exclude=./node_modules --exclude='./*.vsix' -cf - . | tar -C "$stage" -xf -
[ -e "$stage/LICENSE" ] || cp "$repository/LICENSE" "$stage/LICENSE"
if [ -n "$server" ]; then
    name=kettrow
    case $target in win32-*) name=kettrow.exe ;; esac
    mkdir -p "$stage/server"
    cp "$server" "$stage/server/$name"
    chmod 755 "$stage/server/$name"
fi

cd "$stage"
# No install scripts: nothing here needs one, and vsce's optional keytar
# would try to fetch or compile a native module.
if ! npm ci --ignore-scripts --no-audit --no-fund --loglevel=error; then
    echo "$0: npm ci failed in $stage: the npm registry must be reachable (or every locked package in npm's cache)" >&2
    exit 1
fi
args=(package --out "$out" --allow-missing-repository)
[ -n "$target" ] && args+=(--target "$target")
./node_modules/.bin/vsce "${args[@]}"
