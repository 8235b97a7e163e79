#!/usr/bin/env bash
# Checks build/bin/audiovol: the decibels and readings of the volume table and its mute counts,
# and one line on stderr with exit 2 for bad arguments.
# Usage: audiovol_check.sh TOOL_DIR
set -euo pipefail
audiovol="$1/audiovol"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expect() {
    local what=$1 expected=$2; shift 2
    local actual
    actual=$("$audiovol" "$@") || { fail "$what: exit $?"; return; }
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}

expect "linear volumes" "Bgm db=-6.0206 read=0.5
Bgm db=-20.0000 read=0.1
Bgm db=-80.0000 read=1e-05
Bgm db=0.0000 read=1.5
Bgm db=-80.0000 read=-0.2
Bgm db=-80.0000 read=0
Bgm db=0.0000 read=1" set Bgm 0.5 set Bgm 0.1 set Bgm 0.00001 set Bgm 1.5 set Bgm -0.2 set Bgm 0 set Bgm 1

expect "two mutes need two unmutes" "Se db=-80.0000 read=0
Se db=-80.0000 read=0
Se db=-80.0000 read=0
Se db=-80.0000 read=0
Se db=-6.0206 read=0.5" mute Se mute Se unmute Se set Se 0.5 unmute Se

expect "an unmute below zero" "Jingle db=0.0000 read=1
Jingle db=-80.0000 read=1
Jingle db=-20.0000 read=0.1" unmute Jingle mute Jingle set Jingle 0.1

expect "every mute flag counts" "Master db=-80.0000 read=0
Master db=-80.0000 read=0
Master db=-80.0000 read=0
Master db=0.0000 read=1" mute-flag true mute-flag true mute-flag false mute-flag false

expect "types are apart" "Master db=-6.0206 read=0.5
Se db=0.0000 read=1" set Master 0.5 set Se 1

expect_usage_error() {
    local what=$1; shift
    local status=0
    "$audiovol" "$@" > out.txt 2> err.txt || status=$?
    [ "$status" = 2 ] || fail "$what: exit $status"
    [ "$(wc -l < err.txt)" = 1 ] || fail "$what: stderr was: $(cat err.txt)"
    [ ! -s out.txt ] || fail "$what: something ran: $(cat out.txt)"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
expect_usage_error "no operations"
expect_usage_error "unknown type" set Voice 1
expect_usage_error "lower-case type" mute se
expect_usage_error "not a number" set Bgm loud
expect_usage_error "missing volume" set Bgm
expect_usage_error "bad flag" mute-flag yes
expect_usage_error "unknown operation" fade Bgm
expect_usage_error "unknown option" --verbose
expect_usage_error "a bad operation after good ones" set Bgm 0.5 mute
for flag in --help -h; do
    "$audiovol" "$flag" > out.txt 2> err.txt || fail "$flag: exit $?"
    grep -q '^usage: audiovol' out.txt || fail "$flag: $(cat out.txt)"
    [ ! -s err.txt ] || fail "$flag wrote to stderr"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "audiovol: all checks passed"
