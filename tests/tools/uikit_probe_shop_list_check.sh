#!/usr/bin/env bash
# Checks the shop list and the shop badge of build/bin/uikit-probe's shop scene against
# uikit_probe_shop_list.json: the badge table, the list's cells (a shop not started yet hidden in
# its slot, the fixed rate bonus, the rental mark, the common badges, the marks), the rental pop
# that is gone 6.3 s after the list opened and back for six seconds on a reopening, a tap that ends
# it at once, the wish mark, the closed-shop margin, and bad options, files and lines.
# Usage: uikit_probe_shop_list_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
here=$(cd "$(dirname "$0")" && pwd)
fixture="$here/uikit_probe_shop_list.json"
work=$(mktemp -d "${TMPDIR:-/tmp}/uikit-shop-list-$$-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# check WHAT SCRIPT EXPECTED [PATTERN [OPTION...]]: the script's echoes and the lines matching
# PATTERN (the scene's answers by default).
check() {
    local what=$1 script=$2 expected=$3 pattern=${4:-'^(badge|bonus|select|cell) '} output actual
    output=$(printf '%b' "$script" | "$probe" shop --fixture "$fixture" "${@:5}") || { fail "$what: exit $?"; return; }
    actual=$(printf '%s\n' "$output" | grep -E "^> |$pattern" || true)
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}
# expect_malformed SCRIPT OPTION...: exit 2 with one line on stderr.
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" shop "${@:2}" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script ${*:2}"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script ${*:2}: $err"
}
bad_fixture() {
    printf '%s' "$2" >"$work/$1.json"
    expect_malformed '' --fixture "$work/$1.json"
}

# --- The badge: every type, both flags, rates 20, 99 and 100 (and past the ends).
check "the badge table" \
"badge LAST_DAY 0 0 0 1\nbadge LAST_DAY 0 0 1 0\nbadge DISCOUNT 20 10 0 1\nbadge DISCOUNT 20 10 1 0\nbadge FIRST_DISCOUNT 20 10 1 1\nbadge DISCOUNT 99 1 0 0\nbadge DISCOUNT 99 1 1 0\nbadge FIRST_DISCOUNT 100 10 0 1\nbadge FIRST_DISCOUNT 100 10 1 0\nbadge DISCOUNT 100 1 0 1\nbadge DISCOUNT 250 2 1 1\nbadge DISCOUNT -5 1 1 0\nbadge R_FIXED 0 0 0 1\nbadge SPIN_BONUS_UP 15 0 0 1\nbadge ENABLE_RENTAL 0 0 0 1\nbadge SHOP_BADGE_NONE 0 0 1 1\nbadge LAST_DAY 0 0 0 1\n" \
"> badge LAST_DAY 0 0 0 1
badge 最終日 LastDay
> badge LAST_DAY 0 0 1 0
badge 最終日 LastDay
> badge DISCOUNT 20 10 0 1
badge 割引あり Sale
> badge DISCOUNT 20 10 1 0
badge 10連 20%OFF Sale
> badge FIRST_DISCOUNT 20 10 1 1
badge 初回10連 20%OFF Sale
> badge DISCOUNT 99 1 0 0
badge 割引あり Sale
> badge DISCOUNT 99 1 1 0
badge 99%OFF Sale
> badge FIRST_DISCOUNT 100 10 0 1
badge 初回10連 無料 SaleFree
> badge FIRST_DISCOUNT 100 10 1 0
badge 初回10連 無料 Sale
> badge DISCOUNT 100 1 0 1
badge 無料 SaleFree
> badge DISCOUNT 250 2 1 1
badge 2連 無料 SaleFree
> badge DISCOUNT -5 1 1 0
badge 0%OFF Sale
> badge R_FIXED 0 0 0 1
badge <size=28>10</size>個目<size=28>R</size>以上確定 RFixed
> badge SPIN_BONUS_UP 15 0 0 1
badge hidden
bonus BONUS x1.5
> badge ENABLE_RENTAL 0 0 0 1
badge hidden
> badge SHOP_BADGE_NONE 0 0 1 1
badge hidden
> badge LAST_DAY 0 0 0 1
badge 最終日 LastDay"

S1='cell 0 S1 shown rental=false wish=false new=true twin=false completed=false pop=0 closedbutton=true margin=140 fixed=null badges=["最終日","割引あり","<size=28>10</size>個目<size=28>R</size>以上確定"]'
S2on='cell 1 S2 shown rental=true wish=false new=false twin=true completed=false pop=1 closedbutton=true margin=140 fixed="BONUS x1.5" badges=["初回10連 無料"]'
S2off='cell 1 S2 shown rental=true wish=false new=false twin=true completed=false pop=0 closedbutton=true margin=140 fixed="BONUS x1.5" badges=["初回10連 無料"]'
S3='cell 2 S3 hidden rental=false wish=false new=false twin=false completed=false pop=0 closedbutton=true margin=140 fixed=null badges=[]'
S4='cell 3 S4 shown rental=false wish=true new=false twin=false completed=true pop=0 closedbutton=true margin=140 fixed=null badges=[]'

# --- The list: the shop not started yet keeps its slot hidden; the rental pop is gone 6.3 s after
# the opening and shows again for six seconds on a reopening.
check "the rental pop shows for six seconds from the opening and fades out by 6.3 s" \
"list\nprint\nwait 5.9\nprint\nwait 0.4\nprint\nlist\nprint\nwait 5.9\nprint\nwait 0.4\nprint\n" \
"> list
> print
$S1
$S2on
$S3
$S4
> wait 5.9
> print
$S1
$S2on
$S3
$S4
> wait 0.4
> print
$S1
$S2off
$S3
$S4
> list
> print
$S1
$S2on
$S3
$S4
> wait 5.9
> print
$S1
$S2on
$S3
$S4
> wait 0.4
> print
$S1
$S2off
$S3
$S4" '^(select|cell) '

# --- A tap on any shop ends the pop at once; taps give the shop id; the hidden cell takes none.
check "a tap ends the pop within 0.3 s and keeps it off the rebuilt cells" \
"list\nwait 1\ntapcell 0\nwait 0.35\nprint\ntapcell 2\nwait 0.5\ntapcell 3\n" \
"> list
> wait 1
> tapcell 0
select S1
> wait 0.35
> print
$S1
$S2off
$S3
$S4
> tapcell 2
> wait 0.5
> tapcell 3
select S4" '^(select|cell) '

# --- The wish mark follows the entry.
check "the wish mark follows the shop's flag" \
"list\nwish S1 true\nwish S4 false\nprint\n" \
"> list
> wish S1 true
> wish S4 false
> print
${S1/wish=false/wish=true}
$S2on
$S3
${S4/wish=true/wish=false}" '^cell '

# --- The shop that had not started shows once the list binds it again after its start (a reopening).
check "a shop shows once started and bound again" \
"list\nwait 61\nlist\nprint\n" \
"> list
> wait 61
> list
> print
$S1
$S2on
cell 2 S3 shown rental=false wish=false new=false twin=false completed=false pop=0 closedbutton=true margin=140 fixed=null badges=[\"最終日\"]
$S4" '^cell '

# --- Without closed shops: no block and no margin.
printf '%s' '{"shops": [{"shopId": "X", "shopName": "X", "startTime": "0"}], "closed_exists": false}' >"$work/open.json"
check "no closed shops: no button and no margin" \
"list\nprint\n" \
"> list
> print
cell 0 X shown rental=false wish=false new=false twin=false completed=false pop=0 closedbutton=false margin=0 fixed=null badges=[]" \
'^cell ' --fixture "$work/open.json"

# --- Bad options, files and lines.
expect_malformed ''
expect_malformed '' --fixture
expect_malformed '' --fixture "$work/missing.json"
expect_malformed '' --fixture "$fixture" --tz 5
expect_malformed '' --fixture "$fixture" --now -1
expect_malformed '' --fixture "$fixture" --frobnicate 1
bad_fixture notjson '{'
bad_fixture array '[]'
bad_fixture member '{"shop": []}'
bad_fixture summary '{"shops": [{"shopId": 5, "noSuchField": 1}]}'
bad_fixture rental '{"rental": 5}'
bad_fixture items '{"items": [{"id": "a", "rarity": "SSSR"}]}'
bad_fixture twice '{"items": [{"id": "a"}, {"id": "a"}]}'
expect_malformed 'badge NOPE 0 0 0 0\n' --fixture "$fixture"
expect_malformed 'badge LAST_DAY 0 0 2 0\n' --fixture "$fixture"
expect_malformed 'badge LAST_DAY x 0 0 0\n' --fixture "$fixture"
expect_malformed 'badge LAST_DAY 0 0 0\n' --fixture "$fixture"
expect_malformed 'print\n' --fixture "$fixture"
expect_malformed 'tapcell 0\n' --fixture "$fixture"
expect_malformed 'list\ntapcell -1\n' --fixture "$fixture"
expect_malformed 'list\nwish NOPE true\n' --fixture "$fixture"
expect_malformed 'list\nwish S1 maybe\n' --fixture "$fixture"
expect_malformed 'nosuchcommand\n' --fixture "$fixture"

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "uikit-probe shop list: all checks passed"
