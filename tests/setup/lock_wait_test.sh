#!/bin/sh
# scripts/setup.sh while another package manager holds dpkg's lock, with the package tools
# replaced on PATH: it waits for the lock for a bounded time, and fails at once on other errors.
#   lock_wait_test.sh SETUP_SCRIPT
set -u
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/id" <<'TOOL'
#!/bin/sh
echo 0
TOOL
cat >"$work/bin/dpkg-query" <<'TOOL'
#!/bin/sh
exit 1
TOOL
# apt-get: fails with the lock message for the first $LOCKED calls (all, when -1), or with
# another error when $OTHER is set; each call is logged.
cat >"$work/bin/apt-get" <<'TOOL'
#!/bin/sh
echo "$*" >>"$LOG"
calls=$(wc -l <"$LOG")
if [ -n "${OTHER:-}" ]; then
    echo "E: Unable to locate package nothing" >&2
    exit 100
fi
if [ "$LOCKED" -lt 0 ] || [ "$calls" -le "$LOCKED" ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
exit 0
TOOL
chmod +x "$work/bin/"*

failed=0
# name, LOCKED, OTHER, DPKG_LOCK_WAIT, expected status, expected calls, expected text
run() {
    name=$1 locked=$2 other=$3 wait=$4 status=$5 calls=$6 text=$7
    log="$work/$name.log"
    : >"$log"
    out=$(PATH="$work/bin:$PATH" LOG=$log LOCKED=$locked OTHER=$other DPKG_LOCK_WAIT=$wait DPKG_LOCK_RETRY=1 \
        sh "$setup" demo 2>&1)
    got=$?
    [ "$got" -eq 0 ] || got=1
    made=$(wc -l <"$log")
    if [ "$got" -ne "$status" ]; then
        echo "FAIL $name: status $got, expected $status (1: any failure)"; failed=1
    fi
    if [ "$made" -ne "$calls" ]; then
        echo "FAIL $name: $made apt-get calls, expected $calls"; failed=1
    fi
    case $out in
        *"$text"*) ;;
        *) echo "FAIL $name: output lacks \"$text\":"; echo "$out"; failed=1 ;;
    esac
}
# Held for two tries: the third update runs, then the install.
run freed 2 "" 10 0 4 "waiting up to 10 s"
# Held throughout: tries at 0, 1 and 2 s, then gives up.
run held -1 "" 2 1 3 "still held after 2 s"
# Another failure: no wait.
run other 0 1 10 1 1 "Unable to locate package"
[ "$failed" -eq 0 ] && echo "setup waits for the package lock as it should"
exit $failed
