#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan + UBSan and runs each for
# the given number of seconds (default 600). Findings are written to
# build/fuzz/findings/ and fail the run. Seeds come from fuzz/<area>/seeds/;
# a fuzzer's own options (input size, time and memory limits, dictionary)
# from fuzz/<area>/<name>.options, after the defaults, so they win.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" \
    -DKETTROW_FUZZ=ON -DBUILD_TESTING=OFF -DKETTROW_BENCH=OFF
cmake --build build/fuzz -j "$(nproc)"

mkdir -p build/fuzz/findings build/fuzz/corpus
# The system libraries' leaks that tools/test.sh leaves aside (fontconfig's
# for a first text stopped fuzz_metafile at its seeds) when run alone.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}
status=0
for target in $(find build/fuzz/fuzz -type f -executable -name 'fuzz_*' | sort); do
    name=$(basename "$target")
    area=$(basename "$(dirname "$target")")
    corpus=build/fuzz/corpus/$name
    mkdir -p "$corpus"
    seeds=()
    [ -d "fuzz/$area/seeds/$name" ] && seeds+=("fuzz/$area/seeds/$name")
    options=()
    [ -f "fuzz/$area/$name.options" ] && read -r -a options <"fuzz/$area/$name.options"
    # FUZZ_TIMEOUT, when set, wins over a fuzzer's own limit: the brief run of
    # tools/test.sh checks that the fuzzers build and run, and under the
    # sanitizers an input well inside the decoders' work budget can take
    # longer than the 2 s that a hunt uses to flag slow inputs.
    [ -n "${FUZZ_TIMEOUT:-}" ] && options+=("-timeout=$FUZZ_TIMEOUT")
    echo "-- $name for ${seconds}s ${options[*]}"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${options[@]}" \
        -artifact_prefix=build/fuzz/findings/"$name"- -print_final_stats=1 \
        "$corpus" "${seeds[@]}" 2>build/fuzz/"$name".log; then
        status=1
        tail -n 60 build/fuzz/"$name".log
    fi
    grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' build/fuzz/"$name".log || true
done
exit $status
