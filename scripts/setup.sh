#!/bin/sh
# Installs the Debian packages a make target needs (as root), or says which to install.
#   scripts/setup.sh demo        the jars and the demo: a compiler, CMake, the JDK, the world file's TOML
#                                library, and the JUnit API the world's extension compiles against
#   scripts/setup.sh             also the suite, the benchmarks, the 32-bit Windows cross compiler,
#                                clang-format and Universal Ctags (the tags check)
#   scripts/setup.sh fuzz        also clang, for the libFuzzer targets
#   scripts/setup.sh install     the demo's packages and the 32-bit Windows cross compiler, for the
#                                Maven artefacts (the jar carries jkrp.dll)
#   scripts/setup.sh maven       also Maven and the plugins Debian packages, for the example project
#   scripts/setup.sh jre32 DIR   also the 32-bit Linux runtime, and a 32-bit JRE unpacked into DIR
#   scripts/setup.sh wine        also Wine with its 32-bit half, to run the Windows build's tests
set -eu

DEMO_PACKAGES="cmake make g++ openjdk-17-jdk-headless libtomlplusplus-dev junit5"
PACKAGES="$DEMO_PACKAGES g++-multilib libgtest-dev libbenchmark-dev
          g++-mingw-w64-i686-posix binutils-mingw-w64-i686 clang-format universal-ctags"
case "${1:-}" in
    demo) PACKAGES=$DEMO_PACKAGES ;;
    install) PACKAGES="$DEMO_PACKAGES g++-mingw-w64-i686-posix binutils-mingw-w64-i686" ;;
    fuzz) PACKAGES="$PACKAGES clang" ;;
    maven) PACKAGES="$PACKAGES maven libmaven-resources-plugin-java libmaven-compiler-plugin-java libsurefire-java libmaven-jar-plugin-java" ;;
    jre32) PACKAGES="$PACKAGES lib32z1" ;;
    wine) PACKAGES="$PACKAGES wine wine32:i386" ;;
esac

is_root() { [ "$(id -u)" -eq 0 ]; }

# Runs a package command; while another package manager holds dpkg's or apt's lock, tries again
# every few seconds, for at most DPKG_LOCK_WAIT seconds (300 unless set).
LOCK_WAIT=${DPKG_LOCK_WAIT:-300}
LOCK_RETRY=${DPKG_LOCK_RETRY:-5}
package_tool() {
    errors=$(mktemp)
    waited=0
    while :; do
        if "$@" 2>"$errors"; then
            cat "$errors" >&2
            rm -f "$errors"
            return 0
        fi
        if ! grep -qE "Could not get lock|Unable to acquire the dpkg|Unable to lock|is locked by another process" "$errors" ||
            [ "$waited" -ge "$LOCK_WAIT" ]; then
            cat "$errors" >&2
            [ "$waited" -gt 0 ] && echo "setup: the package lock was still held after ${waited} s" >&2
            rm -f "$errors"
            return 1
        fi
        [ "$waited" -eq 0 ] && echo "setup: another package manager holds the lock; waiting up to ${LOCK_WAIT} s" >&2
        sleep "$LOCK_RETRY"
        waited=$((waited + LOCK_RETRY))
    done
}

# The 32-bit packages (the JRE, Wine's 32-bit half) come from the i386 architecture.
need_i386() {
    dpkg --print-foreign-architectures | grep -qx i386 && return 0
    if ! is_root; then
        echo "setup: the i386 architecture is not enabled; run as root:" >&2
        echo "  dpkg --add-architecture i386 && apt-get update" >&2
        exit 1
    fi
    package_tool dpkg --add-architecture i386
    package_tool apt-get update -qq
}
[ "${1:-}" = wine ] && need_i386

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    if is_root; then
        echo "setup: installing$missing"
        export DEBIAN_FRONTEND=noninteractive
        package_tool apt-get update -qq
        # shellcheck disable=SC2086
        package_tool apt-get install -y -qq --no-install-recommends $missing
    else
        echo "setup: missing packages; run as root:" >&2
        echo "  apt-get install -y --no-install-recommends$missing" >&2
        exit 1
    fi
fi

[ "${1:-}" = jre32 ] || exit 0

# The 32-bit JRE is unpacked, never installed: installing it would replace the 64-bit JDK's
# shared packages.
dir=${2:?"setup: jre32 needs a folder"}
[ -x "$dir/bin/java" ] && exit 0
need_i386
mkdir -p "$dir.download"
download() { (cd "$dir.download" && rm -f ./*.deb && package_tool apt-get download -qq openjdk-17-jre-headless:i386); }
if ! download; then
    is_root || exit 1
    package_tool apt-get update -qq  # the i386 package lists may be missing or stale
    download
fi
rm -rf "$dir.unpacked"
dpkg -x "$dir.download"/openjdk-17-jre-headless_*_i386.deb "$dir.unpacked"
home=$(find "$dir.unpacked/usr/lib/jvm" -mindepth 1 -maxdepth 1 -type d -name '*i386*' | head -n 1)
[ -x "$home/bin/java" ] || { echo "setup: no bin/java in the unpacked JRE" >&2; exit 1; }
rm -rf "$dir"
mv "$home" "$dir"
rm -rf "$dir.unpacked" "$dir.download"
echo "setup: 32-bit JRE in $dir"
