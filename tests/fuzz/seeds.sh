#!/bin/sh
# Writes the seed inputs of the front-end fuzz target into the folder OUT:
# the examples, the models of the command-line tests, and every input file
# written out by a command-line case (its "--- file" sections, with their
# "@include" lines resolved). Usage: seeds.sh SOURCE-DIR OUT
set -eu
src=$1
out=$2
mkdir -p "$out"
n=0
for f in "$src"/examples/*.rs "$src"/tests/cli/*/*.rs "$src"/tests/cli/*/*/*.rs "$src"/tests/cli/*/*.rs.txt; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    cp "$f" "$out/seed-$n"
done
for case in $(find "$src/tests/cli" -name '*.case' | sort); do
    n=$((n + 1))
    awk -v out="$out/case-$n" -v dir="$(dirname "$case")" '
        /^--- / { if (infile) close(name); infile = ($2 == "file"); name = out "-" $3; next }
        infile && /^@include / { while ((getline line < (dir "/" $2)) > 0) print line > name; close(dir "/" $2); next }
        infile { print > name }
    ' "$case"
done
echo "seeds.sh: $(ls "$out" | wc -l) seed inputs in $out"
