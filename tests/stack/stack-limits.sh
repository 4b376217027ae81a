#!/bin/sh
# Runs the program under small resource limits on models whose size sets the
# stack the decision-diagram recursion needs. Usage: stack-limits.sh KORVANE MODE
#
# MODE stack: 500 atoms that keep themselves (1,000 BDD variables, whose
# recursion alone needs about 80 KB of stack) under a 64 KB stack limit.
# Every row must end as the same run with the usual stack does: the same
# exit status, the same standard output and standard error, and the same
# interleaving of the two.
#
# MODE address: 60,000 context entities (180,000 BDD variables, a stack of
# tens of MB) under an address-space limit that lets the input be read but
# leaves no room for that stack: the run must end with the error line and
# exit status 1, not with a signal. Skipped (77) where the program cannot
# start under such a limit at all (the sanitizer build reserves terabytes).
korvane=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
mode=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2

# atoms N: reactions {{a_i},{} -> {a_i}} for i below N, all a_i in the one initial context
atoms() {
    echo 'reactions {'
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf " {{a%d},{} -> {a%d}};\n", i, i }'
    printf '}\ninitial-contexts { {'
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%sa%d", (i ? "," : ""), i }'
    printf '} }\n'
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

case "$mode" in
stack)
    atoms 500 > none.rs
    { cat none.rs; echo 'rsctl-property { EF a0 }'; } > ef.rs
    # options | model | exit status | stdout to
    while IFS='|' read -r options model status to; do
        [ -n "$options" ] || continue
        to=${to:-captured}
        for limit in usual 64; do
            (
                [ "$limit" = usual ] || ulimit -s "$limit"
                # shellcheck disable=SC2086
                if [ "$to" = captured ]; then
                    "$korvane" $options "$model" > "$limit.out" 2> "$limit.err"
                    echo $? > "$limit.status"
                    "$korvane" $options "$model" > "$limit.both" 2>&1
                else
                    "$korvane" $options "$model" > "$to" 2> "$limit.err"
                    echo $? > "$limit.status"
                    : > "$limit.out"
                    cp "$limit.err" "$limit.both"
                fi
            )
        done
        for limit in usual 64; do
            [ "$(cat "$limit.status")" = "$status" ] ||
                fail "korvane $options $model, stack $limit: exit $(cat "$limit.status"), expected $status: $(head -c 300 "$limit.err")"
        done
        for stream in out err both; do
            cmp -s "usual.$stream" "64.$stream" ||
                fail "korvane $options $model: the $stream output under a 64 KB stack differs from the usual one"
        done
        [ -s usual.both ] || fail "korvane $options $model printed nothing"
    done <<'ROWS'
-c|ef.rs|0
-b -c|ef.rs|0
-x -b -c|ef.rs|0
-s -c -p|ef.rs|0
-t|ef.rs|0
-z -b -c|ef.rs|0
-v -v -c|ef.rs|0
-v -v -v -v -v -v -v -v -v -v -s|ef.rs|0
-s -c|none.rs|1
-c|ef.rs|1|/dev/full
ROWS
    ;;
address)
    printf 'reactions { {{e0},{} -> {e0}}; }\ninitial-contexts { {e0} }\n' > tiny.rs
    started=$( (ulimit -v 40000 && "$korvane" -r tiny.rs > /dev/null 2>&1; echo $?) 2> /dev/null)
    [ "$started" = 0 ] || exit 77
    {
        printf 'reactions { {{e0},{} -> {e0}}; }\ncontext-entities { e0'
        awk 'BEGIN { for (i = 1; i < 60000; i++) printf ", e%d", i }'
        printf ' }\ninitial-contexts { {e0} }\nrsctl-property { EF e0 }\n'
    } > wide.rs
    (
        ulimit -v 40000
        "$korvane" -c wide.rs > out 2> err
        echo $? > status
    )
    [ "$(cat status)" = 1 ] || fail "korvane -c wide.rs under a 40 MB address space: exit $(cat status), expected 1"
    [ -s out ] && fail "korvane -c wide.rs under a 40 MB address space printed on standard output: $(head -c 300 out)"
    grep -q '^EE: main (function main), line 170: Cannot set up a stack of [0-9]* KB for 180000 BDD variables: ' err &&
        [ "$(wc -l < err)" -eq 1 ] ||
        fail "korvane -c wide.rs under a 40 MB address space: standard error is not the one error line: $(head -c 300 err)"
    ;;
*)
    echo "usage: stack-limits.sh KORVANE stack|address"
    exit 2
    ;;
esac
[ "$failures" -eq 0 ]
