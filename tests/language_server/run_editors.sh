#!/usr/bin/env bash
# Real editors as kettrow --lsp's clients: Neovim's own client and Emacs'
# eglot, each on a fresh copy of a fixture mod, in the locale the test runs
# under.
#   run_editors.sh KETTROW MODS_DIR EDITORS_DIR
set -euo pipefail
kettrow=$(realpath "$1")
mods=$2
export EDITORS=$3
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
language=en
case "${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}" in ru*) language=ru ;; esac
failed=0

cp -r "$mods/forge" "$work/nvim"
if ! MOD="$work/nvim" KETTROW="$kettrow" LANGUAGE=$language HOME="$work" \
    timeout 120 nvim --headless --clean -c "luafile $here/nvim_client.lua" </dev/null; then
    echo "FAIL nvim" >&2
    failed=1
fi

cp -r "$mods/forge" "$work/emacs"
if ! MOD="$work/emacs" KETTROW="$kettrow" LANGUAGE=$language HOME="$work" \
    timeout 120 emacs --batch -Q -l "$here/emacs_client.el" 2>&1; then
    echo "FAIL emacs" >&2
    failed=1
fi
exit $failed
