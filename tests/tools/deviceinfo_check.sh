#!/usr/bin/env bash
# End-to-end checks of build/bin/deviceinfo: free space against statvfs of the cache folder (by an
# independent reader), the device id made once per install and overridden by PLUMETTA_DEVICEID,
# picker answers at a fixed server time and zone, and bad arguments.
# Usage: deviceinfo_check.sh TOOL_DIR
set -euo pipefail
deviceinfo="$1/deviceinfo"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PLUMETTA_DATA="$work/data" PLUMETTA_CACHE="$work/cache"
unset PLUMETTA_DEVICEID

expect() {  # expected stdout, then the tool's arguments
    local want=$1 got
    shift
    got=$("$deviceinfo" "$@" 2>/dev/null) || { fail "exit $?: $*: $got"; return; }
    [ "$got" = "$want" ] || fail "$*: got '$got', expected '$want'"
}
expect_exit() {  # exit code, then the tool's arguments: one line on stderr, nothing on stdout
    local code=$1 rc=0 err out
    shift
    out=$("$deviceinfo" "$@" 2>"$work/err") || rc=$?
    err=$(cat "$work/err")
    [ "$rc" = "$code" ] || fail "exit $rc, expected $code: $*"
    [ -z "$out" ] || fail "stdout not empty: $*: $out"
    [ -n "$err" ] && [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr: $*: $err"
}

# Free space: (available blocks x fragment size + 1023) / 1 MiB of the cache folder.
got=$("$deviceinfo" freespace)
want=$(python3 -c 'import os,sys; s=os.statvfs(sys.argv[1]); print((s.f_bavail*s.f_frsize+1023)//1048576)' "$PLUMETTA_CACHE")
[ "${got//[0-9]/}" = "" ] || fail "freespace is no whole number: $got"
diff=$((got - want)); diff=${diff#-}
[ "$diff" -le 256 ] || fail "freespace $got MB, statvfs says $want MB"

# The device id: 32 lower-case hex digits, kept owner-only, the same next time; the setting wins.
id=$("$deviceinfo" id)
[[ "$id" =~ ^[0-9a-f]{32}$ ]] || fail "id is not 32 hex digits: $id"
expect "$id" id
[ "$(stat -c %a "$PLUMETTA_DATA/device_id")" = 600 ] || fail "device_id is not owner-only"
PLUMETTA_DEVICEID=configured expect configured id
[ -n "$("$deviceinfo" model)" ] || fail "no model"
lang=$(env -u LC_ALL -u LC_MESSAGES -u PLUMETTA_SYSTEMLANGUAGE LANG=en_US.UTF-8 "$deviceinfo" language)
[ "$lang" = en ] || fail "language under LANG=en_US.UTF-8: $lang"

# Pickers: 2024-05-03 09:05:07 at UTC+9.
at=(--now 2024-05-03T00:05:07Z --tz +09:00)
expect "2024-12-31T09:05:07" "${at[@]}" datepick 2024/12/31
expect "2024-02-29T09:05:07" "${at[@]}" datepick " 2024/ 2/29"
expect "0001-01-01T00:00:00" "${at[@]}" datepick 2024/12
expect "0001-01-01T00:00:00" "${at[@]}" datepick 2024/12/31/1
expect "2024-05-03T07:30:00" "${at[@]}" timepick 7:30
expect "2024-05-02T23:59:00" --now 2024-05-03T00:05:07Z --tz -05:00 timepick 23:59
expect "2024-05-03T23:59:00" --tz +09:00 --now 2024-05-03T09:05:07+09:00 timepick 23:59
expect "0001-01-01T00:00:00" "${at[@]}" timepick 7
expect_exit 1 "${at[@]}" datepick a/b/c
expect_exit 1 "${at[@]}" timepick 7:xx
expect_exit 1 "${at[@]}" datepick 2024/13/1

# Bad arguments.
expect_exit 2
expect_exit 2 nope
expect_exit 2 --bogus id
expect_exit 2 id extra
expect_exit 2 datepick
expect_exit 2 --now yesterday id
expect_exit 2 --tz +15:00 id
expect_exit 2 --now 2024-05-03T00:05:07Z
grep -q "usage: deviceinfo" <<< "$("$deviceinfo" --help)" || fail "--help"

if [ "$failures" -gt 0 ]; then
    echo "$failures deviceinfo check(s) failed" >&2
    exit 1
fi
echo "deviceinfo: all checks passed"
