#!/usr/bin/env bash
# Checks build/bin/gesture-replay: the printed events of scripted pinches, turns and swipes, a
# dispose in the middle of a gesture and malformed lines. Usage: gesture_replay_check.sh TOOL_DIR
set -euo pipefail
replay="$1/gesture-replay"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {
    local what=$1 script=$2 expected=$3 actual
    actual=$(printf '%b' "$script" | "$replay") || { fail "$what: exit $?"; return; }
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}

check "a turn across 0 at a constant distance, and a lift" \
'1:began:100,100 2:began:300,80\n1:stationary:100,100 2:moved:300,120\n1:stationary:100,100 2:ended:300,120\n' \
'1 pinch Begin 200 90 0
1 rotate Begin 200 90 0 0
1 swipe Begin 1 100 100 0 0 0 0
2 pinch Running 200 90 0
2 rotate Running 200 90 11.421186 11.421186
2 swipe Running 2 100 100 0 20 0 0
3 pinch End 200 90 0
3 rotate End 200 90 0 11.421186'

check "a swipe whose finger lifts" \
'7:began:10,10\n7:moved:13.5,10\n7:moved:13.5,-2\n7:ended:13.5,-2\n' \
'1 swipe Begin 1 10 10 0 0 0 0
2 swipe Running 1 10 10 3.5 0 0 0
3 swipe Running 1 10 10 0 -12 3.5 0
4 swipe End 1 10 10 0 -12 3.5 -12'

check "dispose mid-gesture aborts once" \
'1:began:0,0 2:began:100,0\n1:moved:-10,0 2:moved:110,0\ndispose pinch\n1:moved:-20,0 2:moved:120,0\n1:ended:-20,0 2:ended:120,0\n\n' \
'1 pinch Begin 50 0 0
1 rotate Begin 50 0 0 0
1 swipe Begin 1 0 0 0 0 0 0
2 pinch Running 50 0 20
2 rotate Running 50 0 0 0
2 swipe Running 2 0 0 0 0 0 0
2 pinch Abort 0 0 0
3 rotate Running 50 0 0 0
3 swipe Running 2 0 0 0 0 0 0
4 rotate End 50 0 0 0
5 swipe End 0 0 0 0 0 0 0'

check "empty frames and a dispose before any frame" 'dispose swipe\n\n\n5:began:1,1\n' ''

malformed() {
    local what=$1 script=$2 status=0
    printf '%b' "$script" | "$replay" > /dev/null 2> "$work/err.txt" || status=$?
    [ "$status" = 2 ] || fail "$what: exit $status"
    [ "$(wc -l < "$work/err.txt")" = 1 ] || fail "$what: stderr was $(cat "$work/err.txt")"
}
malformed "moved without beginning" '1:moved:1,1\n'
malformed "began while down" '1:began:1,1\n1:began:2,2\n'
malformed "repeated id" '1:began:1,1 1:began:2,2\n'
malformed "unknown phase" '1:lifted:1,1\n'
malformed "missing coordinate" '1:began:1\n'
malformed "bad number" '1:began:1e99,1\n'
malformed "unknown processor" 'dispose tap\n'
malformed "a later bad line" '1:began:1,1\n1:moved:2\n'
status=0
python3 -c "print('1:began:1,1 ' * 100000)" 2>/dev/null | "$replay" > /dev/null 2> "$work/err.txt" || status=$?
[ "$status" = 2 ] && [ "$(wc -l < "$work/err.txt")" = 1 ] || fail "a line over 1 MiB: exit $status"

grep -q usage <<< "$("$replay" --help)" || fail "--help prints no usage"
status=0; "$replay" --frames 2> "$work/err.txt" < /dev/null || status=$?
[ "$status" = 2 ] && [ "$(wc -l < "$work/err.txt")" = 1 ] || fail "unknown option: exit $status"

[ "$failures" = 0 ] || exit 1
echo "gesture-replay: all checks passed"
