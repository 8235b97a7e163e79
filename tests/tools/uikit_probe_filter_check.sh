#!/usr/bin/env bash
# Checks the filter scene of build/bin/uikit-probe: the sort dialog's set-ups, its one group of
# direction switches and its result, the rarity picker's rows in their order, the combined filter
# with its fixed switch and its clear button, and bad options and lines.
# Usage: uikit_probe_filter_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# check WHAT SCRIPT EXPECTED [PATTERN]: the script's echoes and events, and of the print lines only
# those matching PATTERN (none without one). Frame numbers are cut from the events.
check() {
    local what=$1 script=$2 expected=$3 pattern=${4:-'^$'} output actual
    output=$(printf '%b' "$script" | "$probe" filter) || { fail "$what: exit $?"; return; }
    actual=$(printf '%s\n' "$output" | grep -E "^(> |[0-9]+ )|$pattern" | sed -E 's/^[0-9]+ //' || true)
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" filter "${@:2}" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script ${*:2}"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

none='AcquisitionTime=None Release=None Possessions=None LastUseTime=None'

# --- Sort set-ups: the first direction shows on its row when the row is shown.
check "a release order shows descending with the possessions and save rows hidden" \
'sort Release=Desc false true false false\nprint\nconfirm\n' \
'> sort Release=Desc false true false false
> print
row poss hidden
row last shown
row save hidden
toggle rel-desc on
> confirm
result AcquisitionTime=None Release=Desc Possessions=None LastUseTime=None save=false' '^row |^toggle .* on$'

check "a possessions order on a hidden row sets no switch" \
'sort Possessions=Asc false true true false\nprint\nconfirm\n' \
"> sort Possessions=Asc false true true false
> print
row poss hidden
row last shown
row save shown
> confirm
result $none save=false" '^row |^toggle .* on$'

check "only the first direction shows, on a shown row; the save switch takes its default" \
'sort Release=None,LastUseTime=Asc,AcquisitionTime=Desc true true true true\nprint\nconfirm\n' \
'> sort Release=None,LastUseTime=Asc,AcquisitionTime=Desc true true true true
> print
toggle last-asc on
toggle save on
> confirm
result AcquisitionTime=None Release=None Possessions=None LastUseTime=Asc save=true' '^toggle .* on$'

check "without a direction nothing is on" \
'sort none true true false true\nprint\nconfirm\n' \
"> sort none true true false true
> print
> confirm
result $none save=false" '^toggle .* on$'

# --- The eight direction switches form one group; the save switch stands apart.
check "switching a direction on switches the others off, and off leaves the list unsorted" \
'sort Release=Asc true true true false\ntoggle acq-asc on\ntoggle poss-desc on\ntoggle save on\nprint\ntoggle poss-desc off\nprint\nconfirm\n' \
"> sort Release=Asc true true true false
> toggle acq-asc on
> toggle poss-desc on
> toggle save on
> print
toggle poss-desc on
toggle save on
> toggle poss-desc off
> print
toggle save on
> confirm
result $none save=true" '^toggle .* on$'

# --- The rarity picker: one row per entry in the given order, read back in that order.
check "the rarity rows keep their order and follow their switches" \
'select SSR=on,N=off,SR=on\nprint\ntoggle rarity-N on\ntoggle rarity-SSR off\nconfirm\n' \
'> select SSR=on,N=off,SR=on
> print
toggle rarity-SSR on
toggle rarity-N off
toggle rarity-SR on
> toggle rarity-N on
> toggle rarity-SSR off
> confirm
result SSR=false N=true SR=true' '^toggle '

# --- The combined filter.
check "a fixed giftable switch is hidden and on; clearing the search empties only the field" \
'filterdlg true false N=on,R=off "リボン"\nprint\nclearsearch\nconfirm\n' \
'> filterdlg true false N=on,R=off "リボン"
> print
row present hidden
toggle present on
toggle rarity-N on
toggle rarity-R off
> clearsearch
> confirm
result present=true N=true R=false text ""' '^row |^toggle '

check "a free giftable switch shows and follows its taps, and the text comes back as it was given" \
'filterdlg false true SSR=off "春 \\"限定\\""\nprint\ntoggle present off\ntoggle rarity-SSR on\nconfirm\n' \
'> filterdlg false true SSR=off "春 \"限定\""
> print
row present shown
toggle present on
toggle rarity-SSR off
> toggle present off
> toggle rarity-SSR on
> confirm
result present=false SSR=true text "春 \"限定\""' '^row |^toggle '

check "a new dialog takes the place of the open one" \
'sort Release=Asc true true true false\nselect R=on\nprint\nconfirm\nprint\n' \
'> sort Release=Asc true true true false
> select R=on
> print
toggle rarity-R on
> confirm
result R=true
> print' '^row |^toggle '

# --- Bad options and lines.
expect_malformed '' --bogus
expect_malformed 'sort Release=Up true true true true\n'
expect_malformed 'sort Later=Asc true true true true\n'
expect_malformed 'sort Release=Asc true true maybe true\n'
expect_malformed 'sort Release=Asc true true true\n'
expect_malformed 'select UR=on\n'
expect_malformed 'select N=yes\n'
expect_malformed 'filterdlg false false N=on unquoted\n'
expect_malformed 'select N=on\ntoggle save on\n'
expect_malformed 'select N=on\ntoggle rarity-N sideways\n'
expect_malformed 'sort Release=Asc false true true false\ntoggle poss-asc on\n'
expect_malformed 'confirm\n'
expect_malformed 'select N=on\nclearsearch\n'

grep -q '^  filter ' <<<"$("$probe" --help)" || fail "--help lists no filter scene"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "uikit-probe filter: all checks passed"
