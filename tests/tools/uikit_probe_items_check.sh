#!/usr/bin/env bash
# Checks the items scene of build/bin/uikit-probe against uikit_probe_items.json: a shop item
# fetched from the local server with its sale period in the chosen time zone, the theme fallback,
# the copy buttons with their toast, the wish toggle (the model's flag without a request, a tap, a
# refusal), unknown ids, the present and footer set-ups, a reused pop-up, the outfit view, the
# reward layer with unchanged and with higher balances, and bad options, files and lines.
# Usage: uikit_probe_items_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
here=$(cd "$(dirname "$0")" && pwd)
fixture="$here/uikit_probe_items.json"
outfit="$here/uikit_probe_items_outfit.json"
work=$(mktemp -d "${TMPDIR:-/tmp}/uikit-items-$$-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

dress=C00001-A-001-dress01
short=C00001-A-001-dress02
skin=C00001-A-007-skinc
coin=S00001-A-001-coin

# check WHAT SCRIPT EXPECTED [PATTERN [OPTION...]]: the script's echoes and events, and of the
# print lines only those matching PATTERN (none without one). Frame numbers are cut from the events.
check() {
    local what=$1 script=$2 expected=$3 pattern=${4:-'^$'} output actual
    output=$(printf '%b' "$script" | "$probe" items --fixture "$fixture" "${@:5}") || { fail "$what: exit $?"; return; }
    actual=$(printf '%s\n' "$output" | grep -E "^(> |[0-9]+ )|$pattern" | sed -E 's/^[0-9]+ //' || true)
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}
# expect_malformed SCRIPT OPTION...: exit 2 with one line on stderr.
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" items "${@:2}" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script ${*:2}"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script ${*:2}: $err"
}
bad_fixture() {
    printf '%s' "$2" >"$work/$1.json"
    expect_malformed '' --fixture "$work/$1.json"
}

# --- A shop item comes from the server, its sale period in local time.
check "a shop item opens with its sale period in the chosen zone and goes to its shop" \
"open $dress shop\nprint\npress gotoshop\nprint\n" \
"> open $dress shop
rpc GetItemDetail $dress
opened $dress
> print
name \"Long dress\"
category \"ドレス\"
shop \"テーマ :  Spring fair\"
period \"販売期間 :  2023/11/15 07:13 - 2023/11/16 07:13\"
owned \"x2\"
rarity SR
gotoshop shown
wish off
> press gotoshop
gotoshop shop-7
closed ItemDetail
> print" '^(name|category|shop|period|owned|rarity|gotoshop|wish) ' --tz +09:00

check "without --tz the period is in UTC, and without shop there is no shop button" \
"open $dress\nprint\n" \
"> open $dress
rpc GetItemDetail $dress
opened $dress
> print
period \"販売期間 :  2023/11/14 22:13 - 2023/11/15 22:13\"
gotoshop hidden" '^(period|gotoshop) '

check "a western zone moves the period back" \
"open $dress\nprint\n" \
"> open $dress
rpc GetItemDetail $dress
opened $dress
> print
period \"販売期間 :  2023/11/14 17:43 - 2023/11/15 17:43\"" '^period ' --tz -04:30

# --- The other kinds of detail, and the copy buttons.
check "without a shop or extra record the themes show in the master's order and copy bare" \
"open $short\nprint\npress copylabel\npress copyname\n" \
"> open $short
rpc GetItemDetail $short
opened $short
> print
label \"テーマ :  Spring, Summer\"
shop hidden
period hidden
owned \"x0\"
> press copylabel
clipboard \"Spring, Summer\"
toast bottom \"テキストをコピーしました\"
> press copyname
clipboard \"Short dress\"" '^(label|shop|period|owned) '

check "an extra record shows its text; a skin shows its swatch" \
"open $skin\nprint\n" \
"> open $skin
rpc GetItemDetail $skin
opened $skin
> print
label \"A gift from the team\"
owned \"x1\"
swatch shown" '^(label|owned|swatch) '

check "the shop title copies without its prefix" \
"open $dress shop\npress copyshop\n" \
"> open $dress shop
rpc GetItemDetail $dress
opened $dress
> press copyshop
clipboard \"Spring fair\"
toast bottom \"テキストをコピーしました\""

check "coins show no owned count, rarity, category or wish toggle" \
"open $coin\nprint\n" \
"> open $coin
rpc GetItemDetail $coin
opened $coin
> print
name \"Diamond\"
category hidden
owned hidden
rarity none
wish hidden" '^(name|category|owned|rarity|wish) '

# --- Unknown ids.
check "an id the master lacks opens nothing and asks nothing, even one the server knows" \
"open C00009-A-001-nomaster\nopen C00009-A-001-ghost\nprint\n" \
"> open C00009-A-001-nomaster
none
> open C00009-A-001-ghost
none
> print"
check "an id the server does not know is asked for and opens nothing" \
"open C00001-A-003-noserver\nprint\n" \
"> open C00001-A-003-noserver
rpc GetItemDetail C00001-A-003-noserver
none
> print"

# --- The wish toggle.
check "the toggle follows the model's flag without a request, a tap sends, a refusal switches it off" \
"open $short\nprint\nmodelwish $short false\nprint\nmodelwish $short true\npress wish\nprint\nwishfail $short\npress wish\nprint\n" \
"> open $short
rpc GetItemDetail $short
opened $short
> print
wish on
> modelwish $short false
> print
wish off
> modelwish $short true
> press wish
rpc Unwish $short
> print
wish off
> wishfail $short
> press wish
rpc Wish $short
> print
wish off" '^wish '

check "a refused unwish leaves the item wished" \
"open $short\nwishfail $short\npress wish\nprint\npress wish\nprint\n" \
"> open $short
rpc GetItemDetail $short
opened $short
> wishfail $short
> press wish
rpc Unwish $short
> print
wish on
> press wish
rpc Unwish $short
> print
wish off" '^wish '

# --- Present and footer set-ups.
check "a present with a price and every one worn disables next; a restricted account shows the disabled row" \
"open $dress\npresent 120 false true 7\nprint\nopen $dress\npresent 0 true false 30\nprint\npress back\n" \
"> open $dress
rpc GetItemDetail $dress
opened $dress
> present 120 false true 7
> print
nextdisabled hidden
next disabled
price \"120\"
> open $dress
rpc GetItemDetail $dress
opened $dress
> present 0 true false 30
> print
nextdisabled shown
next hidden
price hidden
> press back
closed ItemDetail" '^(nextdisabled|next|price) '

check "a present's next button confirms the item once, however often the form was set up" \
"open $dress\npresent 50 false false 0\npresent 50 false false 0\npress next\n" \
"> open $dress
rpc GetItemDetail $dress
opened $dress
> present 50 false false 0
> present 50 false false 0
> press next
confirm $dress"

# The probe's wall clock starts at 2026-01-01T00:00:00Z.
check "a footer expiry within a day is a warning, past it a plain date, 0 shows none" \
"open $dress\nfooter \"受け取る\" 1767312000000 \"\"\nprint\nfooter \"受け取る\" 1767600000000 \"期限付き\"\nprint\nfooter \"受け取る\" 0 \"\"\nprint\npress footer\n" \
"> open $dress
rpc GetItemDetail $dress
opened $dress
> footer \"受け取る\" 1767312000000 \"\"
> print
expiry \"あと23時間\" soon
> footer \"受け取る\" 1767600000000 \"期限付き\"
> print
expiry \"あと4日\" normal
> footer \"受け取る\" 0 \"\"
> print
expiry hidden
> press footer
closed ItemDetail" '^expiry '

# --- The outfit view.
check "the outfit view lists avatars, room and decorations in order with the note last" \
"coordview $outfit\nprint\n" \
"> coordview $outfit
> print
bundle \"ファッション\" title - avatar \"Ann <b>\" items $dress C00001-A-001-hair01
bundle \"ファッション\" - line avatar \"Bea\" items $short
bundle \"シーン\" title - - items M00001-A-001-music
bundle \"デコレーション\" title - - items gif https://gif.test/a.gif balloon manga_01 balloon simple_01
note \"使用できなくなったスタンプがあります\"" '^(bundle|note) '

check "a new outfit view takes the place of the open one" \
"coordview $outfit\ncoordview $outfit\nprint\n" \
"> coordview $outfit
> coordview $outfit
closed CoordView
> print
note \"使用できなくなったスタンプがあります\"" '^note '

check "an item opened while the pop-up closes on the back key opens in a new one" \
"open $dress\nframes 30\nback\nopen $short\nprint\nframes 40\n" \
"> open $dress
rpc GetItemDetail $dress
opened $dress
> frames 30
> back
> open $short
rpc GetItemDetail $short
opened $short
> print
name \"Short dress\"
> frames 40
closed ItemDetail" '^name '

# --- Rewards.
check "a reward with unchanged balances closes after its rows with false" \
"reward 10 5 10 5 $dress:2\nwait 3\n" \
"> reward 10 5 10 5 $dress:2
reward rows 1
> wait 3
closed RewardEarnAnimationLayer
reward result false"

check "a higher balance shows, counts up, hides and ends with true" \
"reward 10.5 3 20 4 $dress:1 $coin:5\nwait 6\n" \
"> reward 10.5 3 20 4 $dress:1 $coin:5
reward rows 2
> wait 6
reward show
reward counted 20 4
reward hide
closed RewardEarnAnimationLayer
reward result true"

check "a reward without items opens nothing" \
"reward 10 5 20 5\n" \
"> reward 10 5 20 5
none"

# --- Bad options, files and lines.
expect_malformed ''
expect_malformed '' --fixture
expect_malformed '' --fixture "$work/missing.json"
expect_malformed '' --fixture "$work"
expect_malformed '' --fixture "$fixture" --tz 9
expect_malformed '' --fixture "$fixture" --tz +15:00
expect_malformed '' --fixture "$fixture" --tz +09:60
expect_malformed '' --fixture "$fixture" --bogus
bad_fixture notjson '{"items": ['
bad_fixture array '[]'
bad_fixture noitems '{"themes": [], "details": {}, "balloons": []}'
bad_fixture category '{"items": [{"id": "a", "name": "", "category": "HAT", "type": "AVATAR", "rarity": "N", "themes": [], "init": false, "count": 0}], "themes": [], "details": {}, "balloons": []}'
bad_fixture count '{"items": [{"id": "a", "name": "", "category": "DRESS", "type": "AVATAR", "rarity": "N", "themes": [], "init": false, "count": -2}], "themes": [], "details": {}, "balloons": []}'
bad_fixture twice '{"items": [{"id": "a", "name": "", "category": "DRESS", "type": "AVATAR", "rarity": "N", "themes": [], "init": false, "count": 0}, {"id": "a", "name": "", "category": "DRESS", "type": "AVATAR", "rarity": "N", "themes": [], "init": false, "count": 0}], "themes": [], "details": {}, "balloons": []}'
bad_fixture shopfield '{"items": [], "themes": [], "details": {"a": {"shop": {"start": 1}}}, "balloons": []}'
bad_fixture shoptime '{"items": [], "themes": [], "details": {"a": {"shop": {"start_time": 9000000000000000000}}}, "balloons": []}'
bad_fixture both '{"items": [], "themes": [], "details": {"a": {"shop": {}, "extra": {"desc": ""}}}, "balloons": []}'
bad_fixture extra '{"items": [], "themes": [], "details": {"a": {"extra": {"desc": 3}}}, "balloons": []}'
bad_fixture member '{"items": [], "themes": [], "details": {}, "balloons": [], "wish": []}'
grep -q "items\[0\].category" <<<"$(printf '' | "$probe" items --fixture "$work/category.json" 2>&1 || true)" ||
    fail "a bad member is not named"
printf '{"owner": [], "origin": [], "room": "x", "deco": [], "banned": false, "shop": false}' >"$work/outfit.json"
expect_malformed "coordview $work/outfit.json\n" --fixture "$fixture"
expect_malformed "coordview $work/none.json\n" --fixture "$fixture"
expect_malformed "press wish\n" --fixture "$fixture"
expect_malformed "present 1 false false 0\n" --fixture "$fixture"
expect_malformed "open $dress\npress back\n" --fixture "$fixture"
expect_malformed "open $dress\npress sideways\n" --fixture "$fixture"
expect_malformed "open $dress extra\n" --fixture "$fixture"
expect_malformed "modelwish $dress maybe\n" --fixture "$fixture"
expect_malformed "open $dress\nfooter \"a\" soon \"\"\n" --fixture "$fixture"
expect_malformed "open $dress\nfooter \"a\" 9000000000000000000 \"\"\n" --fixture "$fixture"
expect_malformed "reward 1 1 1 1 $dress\n" --fixture "$fixture"
expect_malformed "reward ten 1 1 1 $dress:1\n" --fixture "$fixture"

grep -q '^  items ' <<<"$("$probe" --help)" || fail "--help lists no items scene"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "uikit-probe items: all checks passed"
