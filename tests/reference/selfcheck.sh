#!/bin/sh
# The differential test must catch a faulty program and write cases that the
# command-line runner can run: difftest runs against a wrapper that drops
# korvane's verdict lines, must report every case as failed, and each written
# case must then pass with the real korvane.
# usage: selfcheck.sh DIFFTEST KORVANE CLI_RUNNER WORKDIR
set -eu
difftest=$1 korvane=$2 runner=$3 work=$4
rm -rf "$work"
mkdir -p "$work/cases"
cat > "$work/faulty" <<SCRIPT
#!/bin/sh
"$korvane" "\$@" > "$work/out"
status=\$?
grep -v '^Formula ' "$work/out"
exit \$status
SCRIPT
chmod +x "$work/faulty"

if "$difftest" --korvane "$work/faulty" --seed 5 --cases 3 --budget 40 --out "$work/cases" > "$work/report"; then
    echo "selfcheck: difftest passed a program that prints no verdict" >&2
    cat "$work/report" >&2
    exit 1
fi
count=$(ls "$work/cases" | wc -l)
if [ "$count" -ne 3 ]; then
    echo "selfcheck: expected 3 written cases, found $count" >&2
    cat "$work/report" >&2
    exit 1
fi
for c in "$work/cases"/*.case; do
    "$runner" "$korvane" "$c"
done
echo "selfcheck: 3 faulty runs caught, their cases pass with korvane"
