#!/bin/sh
# Runs every row of verdicts.txt through the bounded and the full check, with
# both forms of the transition relation and with reordering, and expects the
# same verdict line from each: "Formula TEXT holds" or "... does not hold"
# as the row says. Usage: agreement.sh KORVANE [MODEL] (only MODEL's rows)
korvane=$1
only=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
variants="c bc xc xbc zc zbc"
failures=0
row=0
while IFS='|' read -r model property verdict; do
    case "$model" in '#'*|'') continue ;; esac
    model=$(echo "$model" | sed 's/^ *//; s/ *$//')
    property=$(echo "$property" | sed 's/^ *//; s/ *$//')
    verdict=$(echo "$verdict" | sed 's/^ *//; s/ *$//')
    [ -z "$only" ] || [ "$model" = "$only" ] || continue
    row=$((row + 1))
    { cat "$here/../models/$model"; echo "rsctl-property { $property }"; } > "$work/$row.rs"
    for v in $variants; do
        options=$(echo "$v" | sed 's/./ -&/g')
        # shellcheck disable=SC2086
        { "$korvane" $options "$work/$row.rs" > "$work/$row.$v" 2>&1; echo $? > "$work/$row.$v.status"; } &
    done
    wait
    first=$(cat "$work/$row.c")
    for v in $variants; do
        out=$(cat "$work/$row.$v")
        status=$(cat "$work/$row.$v.status")
        case "$out" in
        "Formula "*" $verdict") ok=yes ;;
        *) ok=no ;;
        esac
        if [ "$status" -ne 0 ] || [ "$ok" != yes ] || [ "$out" != "$first" ]; then
            echo "FAIL: $model | $property | korvane$(echo "$v" | sed 's/./ -&/g'): exit $status: $out (expected: $verdict)"
            failures=$((failures + 1))
        fi
    done
done < "$here/verdicts.txt"
[ "$row" -gt 0 ] && [ "$failures" -eq 0 ]
