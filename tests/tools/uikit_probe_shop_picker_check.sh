#!/usr/bin/env bash
# Checks the item pickers of build/bin/uikit-probe's shop scene against
# uikit_probe_shop_picker.json: the reward picker lists every item of the open detail split into
# avatar and room items, owned and not owned, with the shown counts (0 for an item never owned); the
# choice picker keeps the ticket's rarity only, or everything without a ticket; a twin shop lists
# both halves of a pair; and bad lines.
# Usage: uikit_probe_shop_picker_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
here=$(cd "$(dirname "$0")" && pwd)
fixture="$here/uikit_probe_shop_picker.json"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# check WHAT SCRIPT EXPECTED: the echoes of the picker lines and the pickers' answers.
check() {
    local what=$1 script=$2 expected=$3 output actual
    output=$(printf '%b' "$script" | "$probe" shop --fixture "$fixture") || { fail "$what: exit $?"; return; }
    actual=$(printf '%s\n' "$output" | grep -E '^(> picker|header |block )' || true)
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

check "the reward picker lists every item by block and owned state" \
"detail\npicker bonus\n" \
"> picker bonus
header アイテムプレゼント
block avatar owned a-r1:3
block avatar notowned a-n:0,a-r2:0,a-sr:0
block room owned s-n:1
block room notowned s-r:0"

check "a choice ticket keeps its rarity; a rarity the shop lacks leaves both blocks hidden" \
"detail\npicker choice CHOICE_R\npicker choice CHOICE_SSR\npicker choice 20\n" \
"> picker choice CHOICE_R
header アイテム選択
block avatar owned a-r1:3
block avatar notowned a-r2:0
block room notowned s-r:0
> picker choice CHOICE_SSR
header アイテム選択
> picker choice 20
header アイテム選択
block avatar notowned a-n:0
block room owned s-n:1"

check "without a ticket the choice picker lists everything" \
"detail\npicker choice\n" \
"> picker choice
header アイテム選択
block avatar owned a-r1:3
block avatar notowned a-n:0,a-r2:0,a-sr:0
block room owned s-n:1
block room notowned s-r:0"

check "a twin shop lists both halves of a pair as tiles of their own" \
"detail twin\npicker bonus\n" \
"> picker bonus
header アイテムプレゼント
block avatar owned a-r1:3
block avatar notowned w-l:0,w-r:0"

expect_malformed "picker bonus\n"
expect_malformed "detail\npicker\n"
expect_malformed "detail\npicker gift\n"
expect_malformed "detail\npicker choice BOGUS\n"
expect_malformed "detail\npicker bonus N\n"

[ "$failures" = 0 ] || exit 1
echo "uikit-probe shop pickers: all checks passed"
