#!/bin/sh
# Installs the Debian packages the build and the tests need (as root), or says which to install.
set -eu

PACKAGES="cmake make g++ g++-multilib openjdk-17-jdk-headless libgtest-dev libbenchmark-dev junit5 libtomlplusplus-dev clang"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "setup: installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
else
    echo "setup: missing packages; run as root:" >&2
    echo "  apt-get install -y --no-install-recommends$missing" >&2
    exit 1
fi
