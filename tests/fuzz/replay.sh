#!/bin/sh
# Replays the seeds of the front-end fuzz target, and the inputs kept in
# tests/fuzz/corpus, through the harness built without the fuzzing engine.
# Usage: replay.sh REPLAY-PROGRAM SOURCE-DIR
set -eu
replay=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sh "$src/tests/fuzz/seeds.sh" "$src" "$tmp/seeds" >/dev/null
set -- "$tmp/seeds"
[ -d "$src/tests/fuzz/corpus" ] && set -- "$@" "$src/tests/fuzz/corpus"
"$replay" "$@"
