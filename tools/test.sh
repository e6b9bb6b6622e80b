#!/usr/bin/env bash
# The whole test suite, from a fresh Debian 12 machine: installs what is
# missing, then builds and runs every test three times (a normal build; the
# same under hostile conditions: long paths, a Russian locale, a 1.25 screen
# scale; and one under AddressSanitizer + UndefinedBehaviorSanitizer that
# fails on any finding), then runs each fuzzer briefly. After the normal
# build, the Windows program is built and tested under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

echo "== format"
tools/check-format.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

configure_build_test() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

echo "== normal build"
configure_build_test build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== Windows program, under Wine"
# kettrow.exe cross-built, its tests run under Wine in a prefix of the run's
# own, and its "--check" compared with the Linux program just built.
cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DKETTROW_BENCH=OFF -DKETTROW_LINUX_BUILD="$PWD/build/release"
cmake --build build/windows -j "$jobs"
ctest --test-dir build/windows --output-on-failure -j "$jobs" --timeout 900

echo "== hostile conditions"
tools/hostile-pass.sh "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
configure_build_test build/sanitize -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
    -DKETTROW_BENCH=OFF

echo "== fuzzing"
FUZZ_TIMEOUT=${FUZZ_TIMEOUT:-10} tools/fuzz.sh "${FUZZ_SECONDS:-12}"
