#!/usr/bin/env bash
# Checks the swiper, reorder and ticker scenes of build/bin/uikit-probe: page turns, pulls beyond
# the ends, a reorder by the handle with a locked item and a second finger, the haptic tap, the
# ticker with and without its loop, and bad options. Usage: uikit_probe_swiper_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
failures=0
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

check() {
    local what=$1 script=$2 expected=$3 actual
    shift 3
    actual=$(printf '%b' "$script" | "$probe" "$@") || { fail "$what: exit $?"; return; }
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}

check "a slow swipe up over half a page turns it; a flick down at the first page pulls and overscrolls" \
'drag 375 900 375 200 40\nframes 20\nprint\ndrag 375 200 375 900 3\nframes 20\ndrag 375 200 375 900 3\nframes 20\nprint\n' \
'> drag 375 900 375 200 40
41 vindex 1
> frames 20
> print
vpos 1334
hpos 0
> drag 375 200 375 900 3
65 vindex 0
> frames 20
> drag 375 200 375 900 3
89 overscroll Up
89 overdrag Up 0.43830585
> frames 20
> print
vpos 0
hpos 0' swiper

check "two horizontal pages: a flick left turns, the next one overscrolls at the last" \
'drag 600 600 500 600 4\nframes 20\nprint\ndrag 600 600 500 600 4\nframes 20\nprint\n' \
'> drag 600 600 500 600 4
5 hindex 1
> frames 20
> print
vpos 0
hpos -750
> drag 600 600 500 600 4
30 overscroll Left
30 overdrag Right 0.142625
> frames 20
> print
vpos 0
hpos -750' swiper --pages 5 2

check "reorder 2 to 5 in three steps, a locked target, a second finger and the tap after 0.2 s" \
'down 50 250\nframes 15\nmove 50 270\nmove 50 350\nmove 50 450\nmove 50 550\nup 50 550\nprint\nlock 3\ndrag 50 550 50 250 10\nprint\nmulti 0:50,50 1:50,750\nmulti 0:50,80 1:50,700\nmulti 0:50,200 1:50,600\nrelease 0 1\nprint\n' \
'> down 50 250
> frames 15
13 vibrate
> move 50 270
> move 50 350
18 move 2 3
> move 50 450
19 move 3 4
> move 50 550
20 move 4 5
> up 50 550
> print
order 0 1 3 4 5 2 6 7
> lock 3
> drag 50 550 50 250 10
26 move 5 4
30 move 4 3
> print
order 0 1 3 2 4 5 6 7
> multi 0:50,50 1:50,750
> multi 0:50,80 1:50,700
> multi 0:50,200 1:50,600
36 move 0 1
> release 0 1
> print
order 1 0 3 2 4 5 6 7' reorder

check "the ticker waits 3 s, slides 50 a second and stops short of -200" \
'wait 2.9\nprint\nwait 2.1\nprint\nwait 3\nprint\nwait 10\nprint\n' \
'> wait 2.9
> print
x 0
> wait 2.1
> print
x -100.00007
> wait 3
> print
x -199.99971
> wait 10
> print
x -199.99971' ticker

check "with --loop it starts over 5 s after stopping" \
'wait 11.9\nprint\nwait 0.2\nprint\nwait 2.8\nprint\nwait 1\nprint\n' \
'> wait 11.9
> print
x -199.99971
> wait 0.2
> print
x 0
> wait 2.8
> print
x 0
> wait 1
> print
x -44.99999' ticker --loop

for bad in "swiper --pages 3" "swiper --pages -1 2" "reorder --wide" "ticker --loops"; do
    set +e
    # shellcheck disable=SC2086
    "$probe" $bad </dev/null >/dev/null 2>"$errors"
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "$bad: exit $status, expected 2"
    [ "$(wc -l <"$errors")" -eq 1 ] || fail "$bad: expected one line on stderr"
done
set +e
printf 'lock 9\n' | "$probe" reorder >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "lock of an unknown item: exit $status, expected 2"

[ "$failures" -eq 0 ] || exit 1
echo "uikit-probe swiper scenes: all checks passed"
