#!/usr/bin/env bash
# Checks the shop detail screen of build/bin/uikit-probe's shop scene against
# uikit_probe_shop_detail.json: the sales period in the --tz zone, an open shop's footer, rental
# button, draw text, notes, gauge and badge, its rows with the owned marks from "owned", a closed
# twin shop's pairs, a shop without an end or badge whose rental items are all rented with a row of
# an unknown rarity, a detail opened over another, the thumbnail taps, and bad lines. Parts inside
# a hidden footer print hidden, as a user sees them.
# Usage: uikit_probe_shop_detail_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
here=$(cd "$(dirname "$0")" && pwd)
fixture="$here/uikit_probe_shop_detail.json"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# check WHAT SCRIPT EXPECTED [OPTION...]: the echoes and the detail's answers.
check() {
    local what=$1 script=$2 expected=$3 output actual
    output=$(printf '%b' "$script" | "$probe" shop --fixture "$fixture" "${@:4}") || { fail "$what: exit $?"; return; }
    actual=$(printf '%s\n' "$output" |
        grep -E '^(> |term |closed |footer |rental |allrented |spintext |gachawtext |ticketnote |gauge |badge |row |thumbindex )' || true)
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

check "an open shop: period, footer, rental, notes, gauge, badge and rows with owned marks" \
"detail\nprint\n" \
"> detail
> print
term 販売期間 :  2025/12/31 23:00 - 2026/1/2 00:00
closed false
footer shown
rental shown
allrented hidden
spintext ガチャを回す
gachawtext hidden
ticketnote shown
gauge shown
badge 割引あり Sale
row SR 3.5% A:owned,B:notowned
row N - F:notowned
row N 100% S:notowned"

check "the period in the local zone" \
"detail\nprint\n" \
"> detail
> print
term 販売期間 :  2026/1/1 08:00 - 2026/1/2 09:00
closed false
footer shown
rental shown
allrented hidden
spintext ガチャを回す
gachawtext hidden
ticketnote shown
gauge shown
badge 割引あり Sale
row SR 3.5% A:owned,B:notowned
row N - F:notowned
row N 100% S:notowned" --tz +09:00

check "a closed twin shop: no footer, everything rented, pairs, one-item slot in both cells" \
"detail twin\nprint\n" \
"> detail twin
> print
term 販売期間 :  2025/12/31 16:53 - 2025/12/31 23:00
closed true
footer hidden
rental hidden
allrented hidden
spintext ツインガチャを回す
gachawtext shown
ticketnote hidden
gauge hidden
badge hidden
row SR 5% A+B:notowned,B+B:notowned"

check "no end, no badge, every rental item rented, a rarity without a title; opened over another detail" \
"detail\ndetail plain\nprint\n" \
"> detail
> detail plain
> print
term 販売期間 :  2025/12/31 23:00 - 
closed false
footer shown
rental hidden
allrented shown
spintext ガチャを回す
gachawtext hidden
ticketnote hidden
gauge hidden
badge hidden
row unknown 1% C:notowned"

check "a shop opened after its end: the closed mark, and the footer with its buttons and badge hidden" \
"detail\nprint\n" \
"> detail
> print
term 販売期間 :  2025/12/31 23:00 - 2026/1/2 00:00
closed true
footer hidden
rental hidden
allrented hidden
spintext ガチャを回す
gachawtext hidden
ticketnote shown
gauge shown
badge hidden
row SR 3.5% A:owned,B:notowned
row N - F:notowned
row N 100% S:notowned" --now 1767312000001

check "thumbnail taps choose a model post; a tap within the button lock is dropped" \
"detail\nframes 30\nthumb 2\nframes 30\nthumb 1\nthumb 0\n" \
"> detail
> frames 30
> thumb 2
thumbindex 2
> frames 30
> thumb 1
thumbindex 1
> thumb 0
thumbindex 1"

expect_malformed "print\n"
expect_malformed "detail nope\n"
expect_malformed "detail a b\n"
expect_malformed "thumb 1\n"
expect_malformed "detail\nthumb 3\n"
expect_malformed "detail\nthumb x\n"
expect_malformed "detail twin\nthumb 0\n"

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "uikit-probe shop detail: all checks passed"
