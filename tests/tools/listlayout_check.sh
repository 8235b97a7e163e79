#!/usr/bin/env bash
# End-to-end checks of build/bin/listlayout: loop positions and indexes, grid margins, number
# forms, sizes fed back, kept and refilled cells, snapping with drag events and reload lines, and
# the exit codes of help, unknown options and malformed scripts. Usage: listlayout_check.sh TOOL_DIR
set -euo pipefail
listlayout="$1/listlayout"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

run() { printf "$1" | "$listlayout"; }
# The script's output holds the line.
expect_line() {
    local script=$1 line=$2 out
    out=$(run "$script") || { fail "exit $? for: $script"; return; }
    grep -qxF -- "$line" <<< "$out" || fail "no line '$line' in:"$'\n'"$out"
}
expect_no_line() {
    local script=$1 line=$2 out
    out=$(run "$script") || { fail "exit $? for: $script"; return; }
    ! grep -qxF -- "$line" <<< "$out" || fail "unexpected line '$line' in:"$'\n'"$out"
}
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf "$script" | "$listlayout" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script"
    [ -n "$err" ] && [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

# --- help and options
out=$("$listlayout" --help) || fail "--help exit $?"
grep -q '^usage: listlayout' <<< "$out" || fail "--help gave: $out"
"$listlayout" -h > /dev/null || fail "-h exit $?"
status=0; err=$("$listlayout" --bogus 2>&1 > /dev/null) || status=$?
[ "$status" = 2 ] && [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "--bogus: exit $status, $err"

# --- loops: element -1 shows element 4 one step above element 0
loop='list vertical loop\npadding 0 0 20 0\nspacing 10\ninit 5\n'
expect_line "${loop}pos -1\n" 'pos -1 0 90 100 100'
expect_line "${loop}loopindex -6\n" 'loopindex -6 4 2 -1'
expect_line "${loop}loopindex 7\n" 'loopindex 7 2 1 1'
expect_line "${loop}print\n" 'cell -1 4 0 90 100 100 active'

# --- grid: three columns centred with 40 at each side
grid='viewport 1000 600\ngrid\npadding 20 20 0 0\nspacing 10\nspacing2 5\ncellsize 300 100\ninit 4\nprint\n'
expect_line "$grid" 'columns 3 padding 40 40'
expect_line "$grid" 'cell 3 3 40 -105 300 100 active'
expect_line "$grid" 'content 1000 205'
expect_line 'viewport 600 350\ngrid horizontal\npadding 10 12 20 20\nspacing 10\nspacing2 6\ninit 5\npos 4\n' \
    'pos 4 222 -70 100 100'

# --- numbers: the shortest form of the float, written out in full
expect_line 'cellsize 100 50.5\ninit 3\npos 2\n' 'pos 2 0 -101 100 50.5'
expect_line 'cellsize 100 0.1\ninit 3\npos 1\n' 'pos 1 0 -0.1 100 0.1'
expect_line 'init 1000\nprint\n' 'content 300 100000'
expect_line 'list horizontal reverse\ninit 1\npos 0\n' 'pos 0 0 0 100 100'

# --- sizes fed back with autoresize; hidden data; kept and refilled cells
expect_line 'list vertical autoresize\nitemsize 1 100 250\ninit 3\npos 2\n' 'pos 2 0 -350 100 100'
expect_line 'init 3\nhide 1\nforcedata 0 1 2\nprint\n' 'cell 1 1 0 -100 100 100 inactive'
expect_line 'init 3\nhide 1\ndata 0 1 2\nprint\n' 'cell 1 1 0 -100 100 100 active'
expect_line 'init 5\ndata 0 1\nprint\n' 'pool 2'
expect_line 'init 5\ndata\nprint\n' 'content 300 0'

# --- snapping: the start snap centres element 0 and fires a reload; a snap move centres 3
snap='viewport 300 1000\ncellsize 300 200\nscrollrect snap\ninit 20\n'
out=$(run "${snap}print\n")
[ "$(sed -n 5p <<< "$out")" = 'reload 0 1' ] || fail "no reload line after init:"$'\n'"$out"
grep -qxF 'anchored 0 -400' <<< "$out" || fail "start snap: $out"
expect_line "${snap}snapmove 3 0.2\nframes 20\nprint\n" 'anchored 0 200'
expect_line "${snap}snapmove 3 0.2\nframes 20\nprint\n" 'scrollrect moving false index 3'
expect_line "${snap}snapmove 3 0\nprint\n" 'anchored 0 200'
expect_line "${snap}begindrag\nprint\n" 'scrollrect moving true index 0'
# Dragged so that the middle lies in element 8: the drag's end snaps there.
expect_line "${snap}begindrag\nscroll 0 1234\nenddrag\nprint\n" 'scrollrect moving true index 8'
expect_line "${snap}begindrag\nscroll 0 1234\nenddrag\nframes 20\nprint\n" 'scrollrect moving false index 8'
expect_line "${snap}begindrag\nscroll 0 1234\nenddrag\nframes 20\nprint\n" 'anchored 0 1200'
expect_line "${snap}center\n" 'center 0 0 0 300 200'
# Reloads: near the bottom once, re-armed only well away from both ends.
reload='viewport 300 500\nscrollrect threshold 200\ninit 20\nscroll 0 800\nscroll 0 1350\nscroll 0 1400\n'
out=$(run "$reload")
[ "$(grep -c '^reload' <<< "$out")" = 1 ] || fail "reloads: $out"
grep -A1 -xF '> scroll 0 1350' <<< "$out" | grep -qxF 'reload 0 -1' || fail "reload after 1350: $out"
expect_no_line 'list vertical loop\nscrollrect\ninit 20\nscroll 0 1350\n' 'reload 0 -1'

# --- blank lines are skipped
[ "$(run '\n  \ninit 1\n\n' | wc -l)" = 1 ] || fail "blank lines echoed"

# --- malformed scripts
for script in 'bogus\n' 'init 3\nviewport 10 10\n' 'print\n' 'viewport 10\n' 'viewport a 10\n' \
    'viewport nan 10\n' 'viewport inf 10\n' 'viewport -1 10\n' 'init -1\n' 'init 99999999\n' \
    'list diagonal\n' 'list vertical reverse reverse\n' 'grid reverse\n' 'init 3\nsnapmove 1 0.2\n' \
    'scrollrect threshold\n' 'init 3\ninit 3\n' 'init 3\ndata 1 x\n' 'padding 1 2 3\n' \
    'init 3\nframes -1\n' 'init 3\npos 99999999999\n' 'spacing 1e40\n' 'init 3\nscroll 0 0 0\n'; do
    expect_malformed "$script"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures listlayout check(s) failed" >&2
    exit 1
fi
echo "listlayout: all checks passed"
