#!/bin/sh
# Builds the front end's libFuzzer target with clang and runs it.
# Usage: fuzz.sh BUILD-DIR SECONDS JOBS
#   BUILD-DIR  the build folder (its corpus/ grows from run to run; findings
#              are written to its findings/)
#   SECONDS    total running time
#   JOBS       1: one process, stops at the first finding; more: that many
#              worker processes, going on past findings
# Exit status 1 when the findings folder holds any input.
set -eu
cd "$(dirname "$0")/../.."
build=$1
seconds=$2
jobs=$3

# clang, and libFuzzer's runtime, which Debian ships apart from clang.
./scripts/install-deps.sh clang
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer -o /dev/null - 2>/dev/null; then
    major=$(clang++ -dumpversion | cut -d. -f1)
    ./scripts/install-deps.sh "libclang-rt-$major-dev"
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVANE_SANITIZE=ON -DKORVANE_FUZZ=ON -DKORVANE_WERROR=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target korvane_fuzz

rm -rf "$build/seeds"
sh tests/fuzz/seeds.sh . "$build/seeds"
mkdir -p "$build/corpus" "$build/findings"
[ -d tests/fuzz/corpus ] && cp tests/fuzz/corpus/* "$build/corpus/" 2>/dev/null || true

# The program keeps its formula trees until it ends by design; the harness
# releases them per input, so the leak checker has nothing to say.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=20000 \
    -dict=tests/fuzz/rsin.dict -use_value_profile=1 -print_final_stats=1 \
    -artifact_prefix="$build/findings/"
if [ "$jobs" -gt 1 ]; then
    set -- "$@" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
fi
status=0
"$build/korvane_fuzz" "$@" "$build/corpus" "$build/seeds" || status=$?
found=$(ls "$build/findings" | wc -l)
echo "fuzz.sh: $found finding(s) in $build/findings"
[ "$found" -eq 0 ] && [ "$status" -eq 0 ]
