#!/usr/bin/env bash
# Builds the VS Code extension's .vsix with editors/vscode/package.sh into
# WORK_DIR and checks it: the files it holds (check_vsix.py), then, unpacked,
# its file patterns, grammar and client (check_extension.js).
#
#   run_vscode.sh REPOSITORY WORK_DIR [--server | --windows-server KETTROW_EXE]
#
# --server packages for linux-x64 with a stand-in program as the server;
# --windows-server packages for win32-x64 with the Windows program, which
# the client is then asked to find as it would on Windows and which is run
# under Wine ($KETTROW_WINE, tests/windows/wine.sh).
# Needs node, npm and python3, and the npm registry: without it the test
# fails, saying so. Writes only below WORK_DIR (npm's cache too, unless
# npm_config_cache names another place).
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 REPOSITORY WORK_DIR [--server | --windows-server KETTROW_EXE]" >&2; exit 2; }
repository=$1
work=$2
with_server=${3:-}
windows_server=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

for tool in node npm python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is missing (tools/install-deps.sh installs node and npm)" >&2
        exit 1
    fi
done

rm -rf "$work/build" "$work/out" "$work/unpacked" "$work/scratch" "$work/tmp"
mkdir -p "$work/build" "$work/out" "$work/scratch" "$work/tmp"
export npm_config_cache=${npm_config_cache:-$work/npm-cache}
export npm_config_update_notifier=false
export TMPDIR=$work/tmp

registry=$(npm config get registry)
if ! npm ping --fetch-retries=1 --fetch-timeout=30000 >"$work/npm-ping.log" 2>&1; then
    echo "FAIL: the npm registry ($registry) cannot be reached, and this test installs" >&2
    echo "the extension's locked packages (vscode-languageclient, vsce, vscode-textmate)" >&2
    echo "from it. npm ping said:" >&2
    cat "$work/npm-ping.log" >&2
    exit 1
fi

package_args=()
check_args=()
server=""
if [ "$with_server" = --server ]; then
    server=$work/kettrow-stand-in
    printf '#!/bin/sh\necho "$0 $*"\n' >"$server"
    chmod 755 "$server"
    package_args=(--target linux-x64 --server "$server")
    check_args=(--target linux-x64 --server "$server")
elif [ "$with_server" = --windows-server ]; then
    server=$(realpath "$windows_server")
    package_args=(--target win32-x64 --server "$server")
    check_args=(--target win32-x64 --server "$server")
    export KETTROW_SERVER_PLATFORM=win32
fi

vsix=$work/out/kettrow-1.0.0.vsix
"$repository/editors/vscode/package.sh" "$work/build" "$vsix" "${package_args[@]}"
python3 "$here/check_vsix.py" "$vsix" "$repository/editors/vscode/package-lock.json" \
    "$work/unpacked" "${check_args[@]}"
node "$here/check_extension.js" "$work/unpacked/extension" "$work/build/extension/node_modules" \
    "$here/fixture.inf" "$work/scratch" $server
