#!/bin/sh
# Runs every row of checks.txt with -v -c and expects the check the row
# names (its first diagnostic line) and the row's verdict; -b must give the
# same verdict through the full check. Usage: which-check.sh KORVANE
korvane=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
rows=0
while IFS='|' read -r property check verdict; do
    case "$property" in '#'*|'') continue ;; esac
    property=$(echo "$property" | sed 's/^ *//; s/ *$//')
    check=$(echo "$check" | sed 's/^ *//; s/ *$//')
    verdict=$(echo "$verdict" | sed 's/^ *//; s/ *$//')
    rows=$((rows + 1))
    { cat "$here/../models/hand-worked.rs"; echo "rsctl-property { $property }"; } > "$work/model.rs"
    case "$check" in
    bounded) first="checkRSCTLbmc:449" ;;
    *) first="checkRSCTLfull:371" ;;
    esac
    "$korvane" -v -c "$work/model.rs" > "$work/out" 2> "$work/err"
    status=$?
    ran=$(grep -o -e 'checkRSCTLbmc:449' -e 'checkRSCTLfull:371' "$work/err")
    out=$(grep '^Formula ' "$work/out")
    full=$("$korvane" -b -c "$work/model.rs" 2>&1)
    case "$out" in "Formula "*" $verdict") ok=yes ;; *) ok=no ;; esac
    if [ "$status" -ne 0 ] || [ "$ran" != "$first" ] || [ "$ok" != yes ] || [ "$full" != "$out" ]; then
        echo "FAIL: $property: exit $status, ran ${ran:-nothing} (expected $first): $out / -b: $full (expected: $verdict)"
        failures=$((failures + 1))
    fi
done < "$here/checks.txt"
[ "$rows" -gt 0 ] && [ "$failures" -eq 0 ]
