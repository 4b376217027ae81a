#!/bin/sh
# Runs command-line cases with the program under valgrind's memcheck, and
# the decision-diagram layer's unit tests, and reports every invalid read or
# write, use of uninitialised memory or bad release that memcheck finds. Usage: memcheck.sh BUILD-DIR [CASE...]
# (default: every case under tests/cli but those that print the usage text,
# which names the program as invoked, and memcheck invokes it by its path).
set -eu
cd "$(dirname "$0")/../.."
build=$(cd "$1" && pwd)
shift
if [ $# -eq 0 ]; then
    set -- $(find tests/cli -name '*.case' | sort | xargs grep -L -e 'usage.txt' -e '^argv0:')
fi
logs=$(mktemp -d)
export MEMCHECK_LOGS="$logs" MEMCHECK_PROGRAM="$build/korvane"
runner="$build/cli_runner"
wrapper="$(pwd)/tests/memcheck/valgrind-korvane"

# Alongside, the unit tests of the decision-diagram layer, but for those
# that run in processes of their own, which memcheck does not follow (death
# tests, runs of the test program): they reach the library's memory in ways
# no command-line case does, such as collections right after a variable is
# added or caches that grow.
unit="$build/korvane_unit"
unit_filter='DdTest.*:-*Abort*:*PickSequence*:*CachesGrow*'
if [ -x "$unit" ]; then
    valgrind --tool=memcheck --error-exitcode=99 --leak-check=no --log-file="$logs/unit.log" \
        "$unit" --gtest_filter="$unit_filter" > "$logs/unit.out" 2>&1 && rm -f "$logs/unit.out" &
fi

# One case per job; a failing case leaves its runner output in the logs.
printf '%s\n' "$@" | xargs -P "$(nproc)" -I CASE sh -c '
    out="$0/$(echo "$1" | tr / _).out"
    "$2" "$3" "$1" > "$out" 2>&1 && rm -f "$out" || { st=$?; [ $st -eq 77 ] && rm -f "$out"; true; }
' "$logs" CASE "$runner" "$wrapper"

wait
cases=$#
failed=$(ls "$logs" | grep -c '\.out$' || true)
errors=$(cat "$logs"/*.log | grep -c -E '^==[0-9]+== (Invalid (read|write|free)|Conditional jump|Use of uninitialised|Mismatched free|Source and destination overlap)' || true)
for f in "$logs"/*.out; do
    [ -e "$f" ] || continue
    echo "--- $(basename "$f" .out)"
    cat "$f"
done
grep -l -E 'ERROR SUMMARY: [1-9]' "$logs"/*.log 2>/dev/null | while read -r log; do
    echo "--- memcheck report $log"
    cat "$log"
done
echo "memcheck: $cases cases, $failed failed, $errors memcheck errors (reports in $logs)"
[ "$failed" -eq 0 ] && [ "$errors" -eq 0 ]
