#!/usr/bin/env bash
# Checks the draw confirmations of build/bin/uikit-probe's shop scene against
# uikit_probe_shop_confirm.json: one draw button per diamond sale with its prices and badges
# (amounts below 0 shown as 0), the ticket button by the ticket total, nested block scopes holding
# the back key until the last is disposed, and the ticket choice's items, badges and tab, set up
# again by a change of the counts, with and without choice-ticket sales; then bad lines.
# Usage: uikit_probe_shop_confirm_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
here=$(cd "$(dirname "$0")" && pwd)
fixture="$here/uikit_probe_shop_confirm.json"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# check WHAT SCRIPT EXPECTED [OPTION...]: the echoes and the confirmations' answers.
check() {
    local what=$1 script=$2 expected=$3 output actual
    output=$(printf '%b' "$script" | "$probe" shop --fixture "$fixture" "${@:4}") || { fail "$what: exit $?"; return; }
    actual=$(printf '%s\n' "$output" |
        grep -E '^(> |button |ticketbutton |closed [A-Z]|back blocked|tab |tabbadge |ticket |separator |choicetext |notsupport )' || true)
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

buttons='button one spins=1 price=300 origin=- discount=false badges=["最終日"]
button ten spins=10 price=2400 origin=3000 discount=true badges=["10連 20%OFF","初回10連 無料"]
button neg spins=0 price=0 origin=- discount=false badges=[]'

check "a button per diamond sale and the ticket button enabled by the ticket total" \
"detail\nconfirm\n" \
"> detail
> confirm
$buttons
ticketbutton shown enabled"

check "without tickets the ticket button shows disabled" \
"detail\ncounts [[\"N\", 0, 0], [\"SR\", -4, 0]]\nconfirm\n" \
"> detail
> counts [[\"N\", 0, 0], [\"SR\", -4, 0]]
> confirm
$buttons
ticketbutton shown disabled"

check "a shop selling no draws for tickets shows no ticket button" \
"detail choice\nconfirm\n" \
"> detail choice
> confirm
ticketbutton hidden enabled"

check "nested block scopes hold the back key until the last is disposed" \
"detail\nconfirm\nblock\nblock\nunblock\nback\nunblock\nback\n" \
"> detail
> confirm
$buttons
ticketbutton shown enabled
> block
> block
> unblock
> back
back blocked
> unblock
> back
closed ShopSpinConfirmView"

items_first='ticket N shown count=所持数：2 use=1 enabled=true today=true
ticket R shown count=所持数：0 use=1 enabled=false today=false
ticket SR hidden count=所持数：0 use=0 enabled=false today=false
ticket SSR shown count=所持数：1 use=1 enabled=true today=false
ticket MS_10 hidden count=所持数：0 use=2 enabled=false today=false
ticket CHOICE_N shown count=所持数：1 use=0 enabled=false today=true
ticket CHOICE_R shown count=所持数：0 use=0 enabled=false today=false
ticket CHOICE_SR hidden count=所持数：0 use=0 enabled=false today=false
ticket CHOICE_SSR shown count=所持数：0 use=0 enabled=false today=false'

only_choice='[["N",0,0],["R",0,0],["SR",0,0],["SSR",0,0],["MS_10",0,0],["CHOICE_N",2,1767398400000],["CHOICE_R",0,0],["CHOICE_SR",0,0],["CHOICE_SSR",0,0]]'
ten_draws='[["N",0,0],["R",0,0],["SR",0,0],["SSR",0,0],["MS_10",4,1767398400000],["CHOICE_N",2,1767398400000],["CHOICE_R",0,0],["CHOICE_SR",0,0],["CHOICE_SSR",0,0]]'

check "the ticket choice filters by the shop's rarities and follows the counts back to its tab" \
"detail\nticketconfirm\ncounts $only_choice\ncounts $ten_draws\n" \
"> detail
> ticketconfirm
tab Gacha
tabbadge Gacha 3
tabbadge Choice 1
$items_first
separator hidden
choicetext hidden
notsupport shown
> counts $only_choice
tab Choice
tabbadge Gacha hidden
tabbadge Choice 2
ticket N shown count=所持数：0 use=1 enabled=false today=false
ticket R shown count=所持数：0 use=1 enabled=false today=false
ticket SR hidden count=所持数：0 use=0 enabled=false today=false
ticket SSR shown count=所持数：0 use=1 enabled=false today=false
ticket MS_10 hidden count=所持数：0 use=2 enabled=false today=false
ticket CHOICE_N shown count=所持数：2 use=0 enabled=false today=false
ticket CHOICE_R shown count=所持数：0 use=0 enabled=false today=false
ticket CHOICE_SR hidden count=所持数：0 use=0 enabled=false today=false
ticket CHOICE_SSR shown count=所持数：0 use=0 enabled=false today=false
separator hidden
choicetext hidden
notsupport shown
> counts $ten_draws
tab Gacha
tabbadge Gacha 4
tabbadge Choice 2
ticket N shown count=所持数：0 use=1 enabled=false today=false
ticket R shown count=所持数：0 use=1 enabled=false today=false
ticket SR hidden count=所持数：0 use=0 enabled=false today=false
ticket SSR shown count=所持数：0 use=1 enabled=false today=false
ticket MS_10 shown count=所持数：4 use=2 enabled=true today=false
ticket CHOICE_N shown count=所持数：2 use=0 enabled=false today=false
ticket CHOICE_R shown count=所持数：0 use=0 enabled=false today=false
ticket CHOICE_SR hidden count=所持数：0 use=0 enabled=false today=false
ticket CHOICE_SSR shown count=所持数：0 use=0 enabled=false today=false
separator shown
choicetext hidden
notsupport shown"

check "a shop with choice-ticket sales enables the choice tickets held" \
"detail choice\nticketconfirm\n" \
"> detail choice
> ticketconfirm
tab Gacha
tabbadge Gacha 2
tabbadge Choice 1
ticket N shown count=所持数：2 use=0 enabled=true today=true
ticket R shown count=所持数：0 use=0 enabled=false today=false
ticket SR hidden count=所持数：0 use=0 enabled=false today=false
ticket SSR hidden count=所持数：0 use=0 enabled=false today=false
ticket MS_10 hidden count=所持数：0 use=0 enabled=false today=false
ticket CHOICE_N shown count=所持数：1 use=1 enabled=true today=true
ticket CHOICE_R shown count=所持数：0 use=1 enabled=false today=false
ticket CHOICE_SR hidden count=所持数：0 use=0 enabled=false today=false
ticket CHOICE_SSR hidden count=所持数：0 use=0 enabled=false today=false
separator hidden
choicetext shown
notsupport hidden"

check "the back key closes the ticket choice first, then the draw confirmation" \
"detail\nconfirm\nticketconfirm\nback\nback\n" \
"> detail
> confirm
$buttons
ticketbutton shown enabled
> ticketconfirm
tab Gacha
tabbadge Gacha 3
tabbadge Choice 1
$items_first
separator hidden
choicetext hidden
notsupport shown
> back
closed ShopTicketConfirmView
> back
closed ShopSpinConfirmView"

expect_malformed "confirm\n"
expect_malformed "ticketconfirm\n"
expect_malformed "block\n"
expect_malformed "detail\nconfirm\nunblock\n"
expect_malformed "detail\nconfirm extra\n"
expect_malformed "detail\ncounts\n"
expect_malformed "detail\ncounts {\"N\": 1}\n"
expect_malformed "detail\ncounts [[\"XX\", 1, 0]]\n"
expect_malformed "detail\ncounts [[\"N\", 3000000000, 0]]\n"
expect_malformed "detail\ncounts [[\"N\", 1]]\n"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "uikit-probe shop confirm: all checks passed"
