#!/usr/bin/env bash
# Checks the closed shop screen of build/bin/uikit-probe's shop scene against
# uikit_probe_shop_closed.json: the rows of ended shops with their marks, a shop not started on the
# server clock hidden in its place until --now passes its start, names drawn as they stand, an order
# emitted on every tap (the one already chosen too), a tapped row's shop, and bad lines.
# Usage: uikit_probe_shop_closed_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
here=$(cd "$(dirname "$0")" && pwd)
fixture="$here/uikit_probe_shop_closed.json"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# check WHAT SCRIPT EXPECTED [OPTION...]: the echoes and this screen's answers and events.
check() {
    local what=$1 script=$2 expected=$3 output actual
    output=$(printf '%b' "$script" | "$probe" shop --fixture "$fixture" "${@:4}") || { fail "$what: exit $?"; return; }
    actual=$(printf '%s\n' "$output" | grep -E '^(> |row |sort |select )' || true)
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}
# expect_malformed SCRIPT: exit 2 with one line on stderr.
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" shop --fixture "$fixture" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

check "ended shops show with their marks; one not started yet keeps its place hidden" \
"closedlist\n" \
"> closedlist
row 0 c1 shown name=Spring fair completed=true twin=false
row 1 c2 hidden name= completed=false twin=false
row 2 c3 shown name=<b>Ocean</b> night completed=false twin=true"

check "once the server clock passes its start the shop shows" \
"closedlist\n" \
"> closedlist
row 0 c1 shown name=Spring fair completed=true twin=false
row 1 c2 shown name=Future parade completed=true twin=true
row 2 c3 shown name=<b>Ocean</b> night completed=false twin=true" --now 1767229200000

check "every tap emits its order, the one already chosen too" \
"closedlist\nsorttap 1\nframes 30\nsorttap 1\nframes 30\nsorttap 0\nframes 30\nsorttap 0\n" \
"> closedlist
row 0 c1 shown name=Spring fair completed=true twin=false
row 1 c2 hidden name= completed=false twin=false
row 2 c3 shown name=<b>Ocean</b> night completed=false twin=true
> sorttap 1
sort ASC
> frames 30
> sorttap 1
sort ASC
> frames 30
> sorttap 0
sort DESC
> frames 30
> sorttap 0
sort DESC"

# The first row's middle: under the header (100) and the toggles (96), the list's top padding (8)
# and half a row (118).
check "a tapped row selects its shop; a reload after a sort keeps the rows" \
"closedlist\ntap 375 322\nframes 30\nsorttap 1\nclosedlist\n" \
"> closedlist
row 0 c1 shown name=Spring fair completed=true twin=false
row 1 c2 hidden name= completed=false twin=false
row 2 c3 shown name=<b>Ocean</b> night completed=false twin=true
> tap 375 322
select c1
> frames 30
> sorttap 1
sort ASC
> closedlist
row 0 c1 shown name=Spring fair completed=true twin=false
row 1 c2 hidden name= completed=false twin=false
row 2 c3 shown name=<b>Ocean</b> night completed=false twin=true"

check "the back key closes the screen and closedlist opens it again" \
"closedlist\nback\nframes 30\nclosedlist\n" \
"> closedlist
row 0 c1 shown name=Spring fair completed=true twin=false
row 1 c2 hidden name= completed=false twin=false
row 2 c3 shown name=<b>Ocean</b> night completed=false twin=true
> back
> frames 30
> closedlist
row 0 c1 shown name=Spring fair completed=true twin=false
row 1 c2 hidden name= completed=false twin=false
row 2 c3 shown name=<b>Ocean</b> night completed=false twin=true"

expect_malformed "sorttap 0\n"
expect_malformed "closedlist\nback\nframes 30\nsorttap 0\n"
expect_malformed "closedlist\nsorttap 2\n"
expect_malformed "closedlist\nsorttap\n"
expect_malformed "closedlist extra\n"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "uikit-probe shop closed: all checks passed"
