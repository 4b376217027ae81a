#!/bin/sh
# Checks that the C++ sources are formatted as .clang-format says; lists the
# files that are not and exits 1. With --fix it formats them in place.
# Generated files live in the build folders and are not looked at.
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    ./scripts/install-deps.sh clang-format
fi
files=$(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    # shellcheck disable=SC2086
    clang-format -i $files
    exit 0
fi
bad=""
for f in $files; do
    if ! clang-format "$f" | cmp -s - "$f"; then
        bad="$bad $f"
    fi
done
if [ -n "$bad" ]; then
    echo "check-format: not formatted as .clang-format says (scripts/check-format.sh --fix):" >&2
    for f in $bad; do echo "  $f" >&2; done
    exit 1
fi
echo "check-format: all sources formatted"
