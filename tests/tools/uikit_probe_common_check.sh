#!/usr/bin/env bash
# Checks the common scene of build/bin/uikit-probe: a recycled tile reporting its new item and wish
# state once, the silent wish toggle, the tile's taps, parts, labels and rarity looks, the balance
# counting from 100 to 250 in one second, the follow marks, the tabs with their bar, the web pop-up,
# the named-part paths, and bad options and lines. Usage: uikit_probe_common_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# check WHAT SCRIPT EXPECTED [PATTERN]: the script's echoes, events and answers, and of the print
# lines only those matching PATTERN (none without one).
check() {
    local what=$1 script=$2 expected=$3 pattern=${4:-'^$'} output actual
    output=$(printf '%b' "$script" | "$probe" common) || { fail "$what: exit $?"; return; }
    actual=$(printf '%s\n' "$output" | grep -E "^(> |[0-9]+ |got )|$pattern" || true)
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" common "${@:2}" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script ${*:2}"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

# --- The recycled tile: a new Setup and SetFunctions with the new item's wish state report that
# item and state once; the silent toggle reports nothing, though the toggle shows it; a tap on the
# toggle reports the item it now shows.
check "a recycled tile calls onWish once with its new item and state; SetWishToggle calls nothing" \
'tile dress_01 10 3\noptions WishToggle\nfunctions false onwish\ntile dress_02 10 3\noptions WishToggle\nfunctions true onwish\nprint\nwishtoggle false\nprint\nwishtoggle true\nwish false\nprint\npress wish\n' \
'> tile dress_01 10 3
> options WishToggle
> functions false onwish
> tile dress_02 10 3
> options WishToggle
> functions true onwish
6 Tile wish dress_02 true
> print
tile wish on
> wishtoggle false
> print
tile wish off
> wishtoggle true
> wish false
9 Tile wish dress_02 false
> print
tile wish off
> press wish
10 Tile wish dress_02 true' '^tile wish'

check "without onwish the toggle is off limits and the bound flag calls nothing" \
'tile dress_01 10 3\noptions WishToggle\nfunctions true\nwish false\npress wish\nprint\n' \
'> tile dress_01 10 3
> options WishToggle
> functions true
> wish false
> press wish
> print
tile wish off' '^tile wish'

check "hidden parts take no taps" \
'tile d1 10 3\nfunctions false onwish ondelete\npress wish\nwait 0.4\npress delete\n' \
'> tile d1 10 3
> functions false onwish ondelete
> press wish
> wait 0.4
> press delete'

# Button taps 0.4 s apart, past the lock the app's buttons share.
check "taps reach the handlers with the item shown" \
'tile hat_01 11 2\noptions Delete\nfunctions none ondelete\npress main\nwait 0.4\npress delete\nwait 0.4\ntile hat_02 11 2\noptions Delete\nfunctions none ondelete\npress delete\nwait 0.4\npress main\n' \
'> tile hat_01 11 2
> options Delete
> functions none ondelete
> press main
4 Tile select hat_01
> wait 0.4
> press delete
29 Tile delete hat_01
> wait 0.4
> tile hat_02 11 2
> options Delete
> functions none ondelete
> press delete
57 Tile delete hat_02
> wait 0.4
> press main
82 Tile select hat_02'
status=0
err=$(printf 'tile hat_03 11 2 noselect\npress main\n' | "$probe" common 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] && [ "$err" = "uikit-probe: line 2: the tile has no main button" ] ||
    fail "a noselect tile still has its main button: exit $status: $err"

check "parts in value order, counts, labels and the three rarity looks" \
'tile dress_01 10 3\noptions Label|Count|Bg\ncount 0 false\nlabels "Top" "Bottom"\nprint\ntile dress_01 10 2\ncount -2 true\nlabels "" "Bottom"\nprint\ntile dress_01 10 1\noptions None\ncount 7 false\nlabels "" ""\nprint\n' \
'> tile dress_01 10 3
> options Label|Count|Bg
> count 0 false
> labels "Top" "Bottom"
> print
tile parts Bg Count Label
tile count ""
tile labels root spacer
tile rarity frame
> tile dress_01 10 2
> count -2 true
> labels "" "Bottom"
> print
tile parts None
tile count "x-2"
tile labels root none
tile rarity outline
> tile dress_01 10 1
> options None
> count 7 false
> labels "" ""
> print
tile parts None
tile count "x7"
tile labels none none
tile rarity none' '^tile (parts|count|labels|rarity)'

# --- The balance counts up over one second in plain digits, strictly rising to 250; the tickets
# count down meanwhile.
counts=$(printf 'coin 250 1\n%s' "$(for _ in $(seq 60); do printf 'frames 1\nprint\n'; done)" |
    "$probe" common | sed -n 's/^coin "\([0-9]*\)" "\([0-9]*\)"$/\1 \2/p')
[ "$(printf '%s\n' "$counts" | wc -l)" = 60 ] || fail "the balance is not plain digits in every frame: $counts"
[ "$(printf '%s\n' "$counts" | tail -n 1)" = "250 1" ] || fail "the balance is not at 250 after one second: $counts"
[ "$(printf '%s\n' "$counts" | sed -n 56p | cut -d' ' -f1)" -lt 250 ] || fail "the balance reached 250 too early: $counts"
printf '%s\n' "$counts" | awk 'NR > 1 && $1 < last { bad = 1 } { last = $1 } $1 <= 100 { bad = 1 } END { exit bad }' ||
    fail "the balance does not rise from 100: $counts"
[ "$(printf '%s\n' "$counts" | cut -d' ' -f1 | sort -u | wc -l)" -gt 20 ] || fail "the balance counts in few steps: $counts"

check "the balance starts at the bound values and a new value mid-count counts on from the one shown" \
'print\ncoin 250 5\nwait 0.5\ncoin 100 5\nwait 1\nprint\n' \
'> print
coin "100" "5"
> coin 250 5
> wait 0.5
> coin 100 5
> wait 1
> print
coin "100" "5"' '^coin'

# --- Follow marks.
check "the follow label for each pair of flags, an absent one read as false" \
'print\nfollow true false\nprint\nfollow false true\nprint\nfollow true true\nprint\nfollow none false\nprint\nfollow none true\nprint\nfollow true none\nprint\n' \
'> print
follow "フォローする"
> follow true false
> print
follow "フォロー中"
> follow false true
> print
follow "フォローバック"
> follow true true
> print
follow "相互フォロー"
> follow none false
> print
follow "フォローする"
> follow none true
> print
follow "フォローバック"
> follow true none
> print
follow "フォロー中"' '^follow'

check "the relation label by wire name and by flags, hidden without any" \
'print\nrelation FRIEND\nprint\nrelation NO_RELATION\nprint\nrelation3 false false true\nprint\nrelation3 false false false\nprint\n' \
'> print
relation hidden
> relation FRIEND
> print
relation "相互フォロー"
> relation NO_RELATION
> print
relation hidden
> relation3 false false true
> print
relation "ファンクラブ参加中"
> relation3 false false false
> print
relation hidden' '^relation'

# --- Tabs: the selected tab looks on at once, the bar comes under it a frame later and slides
# to a new selection; taps go to the owner only, repeated ones too. Places are screen pixels: the
# bar's left edge and width are those of the tab it is under.
check "tabs, the bar under the selection, and taps that select nothing" \
'tabs B A B C\nprint\nselect C\nframes 6\nprint\nwait 0.3\nprint\npresstab A\npresstab A\nprint\n' \
'> tabs B A B C
> print
tabs A:off B:on C:off
bar 140 110
tab A 20 110
tab B 140 110
tab C 260 110
> select C
> frames 6
> print
tabs A:off B:off C:on
bar 239.16667 110
tab A 20 110
tab B 140 110
tab C 260 110
> wait 0.3
> print
tabs A:off B:off C:on
bar 260 110
tab A 20 110
tab B 140 110
tab C 260 110
> presstab A
27 Tabs tap A
> presstab A
28 Tabs tap A
> print
tabs A:off B:off C:on
bar 260 110
tab A 20 110
tab B 140 110
tab C 260 110' '^(tabs|bar|tab) '

check "a second set-up replaces the tabs and a selection of none leaves every tab off" \
'tabs A A B\ntabs F D E F\npresstab F\nprint\n' \
'> tabs A A B
> tabs F D E F
> presstab F
3 Tabs tap F
> print
tabs D:off E:off F:on
bar 260 110
tab D 20 110
tab E 140 110
tab F 260 110' '^(tabs|bar|tab) '

# The picture agrees: the selected tab's highlight and the bar below it span the same columns,
# those printed for the tab, for the last of six tabs too, and every tab lies inside the screen.
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
for selected in B F; do
    printed=$(printf 'tabs %s A B C D E F\nframes 2\nprint\nshot tabs\n' "$selected" |
        "$probe" --out "$shots" common | grep -E '^tab ') || { fail "tabs picture $selected: exit $?"; continue; }
    python3 - "$shots/tabs.png" "$selected" "$printed" "$(dirname "$0")" <<'PY' || fail "tabs picture with $selected selected"
import sys
from pathlib import Path
sys.path.insert(0, sys.argv[4])
from pngread import read_png
width, height, rows = read_png(Path(sys.argv[1]))
selected, printed = sys.argv[2], sys.argv[3].splitlines()
tabs = {line.split()[1]: (float(line.split()[2]), float(line.split()[3])) for line in printed}
def span(y, colour):
    xs = [x for x in range(width) if all(abs(a - b) <= 8 for a, b in zip(rows[y][x], colour))]
    return (min(xs), max(xs) + 1) if xs else None
# The highlight of the selected tab (y 460 to 540) and the bar (y 550 to 556).
highlight, bar = span(500, (255, 230, 242)), span(553, (255, 102, 153))
left, size = tabs[selected]
expected = (round(left), round(left + size))
problems = []
if highlight != expected: problems.append(f"highlight {highlight}, printed {expected}")
if bar != expected: problems.append(f"bar {bar}, printed {expected}")
for name, (x, w) in tabs.items():
    if x < 0 or x + w > width: problems.append(f"tab {name} at {x}..{x + w} leaves the screen")
if problems:
    print("; ".join(problems), file=sys.stderr)
    sys.exit(1)
PY
done

# --- The web pop-up shows its page once loaded; a refused address stays hidden; back closes it.
check "the web pop-up through the facade" \
'print\nweb "Terms" https://example.test/terms\nprint\nframes 5\nprint\nback\nframes 30\nprint\n' \
'> print
web visible false url none title ""
> web "Terms" https://example.test/terms
> print
web visible false url https://example.test/terms title "Terms"
> frames 5
> print
web visible true url https://example.test/terms title "Terms"
> back
> frames 30
> print
web visible false url none title ""' '^web'
output=$(printf 'web Mail mailto:someone@example.test\nframes 5\nprint\n' | "$probe" common 2>/dev/null | grep '^web')
[ "$output" = 'web visible false url none title "Mail"' ] || fail "a mailto address was loaded: $output"

# --- Named parts.
check "paths through the nested getters" \
'get a\nget b\nget kid/c\nget kid/deep/d\nget /kid//deep/d/\nget c\nget kid/d\nget kid/deep/c\nget zzz\nget a/b\n' \
'> get a
got a
> get b
got b
> get kid/c
got c
> get kid/deep/d
got d
> get /kid//deep/d/
got d
> get c
got none
> get kid/d
got none
> get kid/deep/c
got none
> get zzz
got none
> get a/b
got none'

# --- Bad options and lines.
expect_malformed 'print\n' --bogus
expect_malformed 'tile dress_01 10\n'
expect_malformed 'tile dress_01 999 3\n'
expect_malformed 'tile dress_01 10 9\n'
expect_malformed 'tile dress_01 10 3 select\n'
expect_malformed 'options Bg|Nope\n'
expect_malformed 'count x false\n'
expect_malformed 'count 1 maybe\n'
expect_malformed 'labels Top Bottom\n'
expect_malformed 'functions maybe\n'
expect_malformed 'functions true onwish onwish\n'
expect_malformed 'press frame\n'
expect_malformed 'coin 1\n'
expect_malformed 'follow true\n'
expect_malformed 'follow yes no\n'
expect_malformed 'relation BEST_FRIEND\n'
expect_malformed 'relation3 true false\n'
expect_malformed 'tabs G A B\n'
expect_malformed 'tabs A A B A\n'
expect_malformed 'tabs A A B\npresstab C\n'
expect_malformed 'select Z\n'
expect_malformed 'web Terms\n'
expect_malformed 'get\n'

if [ "$failures" != 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "uikit-probe common: all checks passed"
