#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and opens the viewer on the
# sample mod: installs what is missing, builds the program in build/release,
# then starts it with sample-mod/ as its working directory, as a mod expects.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release --target kettrow
cd sample-mod
exec ../build/release/kettrow
