#!/bin/sh
# Installs the Debian packages that building and testing Korvane needs, and
# only those that are missing. Safe to run again: with everything present it
# installs nothing and says so. With package names as arguments it installs
# those instead (the fuzz and memcheck runs name their tools this way).
set -eu

packages="g++ cmake make bison flex libbdd-dev libgtest-dev"
if [ $# -gt 0 ]; then
    packages="$*"
fi

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "install-deps: all packages are present ($packages)"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "install-deps: missing packages:$missing" >&2
    echo "install-deps: run as root or install sudo to let this script install them" >&2
    exit 1
fi

echo "install-deps: installing missing packages with apt-get:$missing"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
echo "install-deps: done"
