#!/usr/bin/env bash
# Checks the screens scene of build/bin/uikit-probe: queued top toasts in call order and a waiting
# request given up, the three opening rules, the dialog's answers, the counted loading indicator,
# the reused bottom toast, camera mode, bad options and lines, and the texts its pictures show. Usage: uikit_probe_screens_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

check() {
    local what=$1 script=$2 expected=$3 actual
    actual=$(printf '%b' "$script" | "$probe" screens "${@:4}") || { fail "$what: exit $?"; return; }
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" screens "${@:2}" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script ${*:2}"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

# Each next toast opens once the one before has slid out (its 0.1 s transition).
check "three top toasts one after another in call order" \
'toptoast a 0.5\ntoptoast b 0.5\ntoptoast c 0.5\nwait 2.5\nprint\n' \
'> toptoast a 0.5
1 open #1 TopToast Front
1 toast top a #1
> toptoast b 0.5
> toptoast c 0.5
> wait 2.5
31 close #1
38 destroyed #1
39 open #2 TopToast Front
39 toast top b #2
69 close #2
76 destroyed #2
77 open #3 TopToast Front
77 toast top c #3
107 close #3
114 destroyed #3
> print'

check "a waiting request given up ends at once and holds up nobody" \
'toptoast a 0.5\ntoptoast b 0.5 as B\ntoptoast c 0.5\ncancel B\nwait 1.5\n' \
'> toptoast a 0.5
1 open #1 TopToast Front
1 toast top a #1
> toptoast b 0.5 as B
> toptoast c 0.5
> cancel B
4 toast b cancelled
> wait 1.5
31 close #1
38 destroyed #1
39 open #2 TopToast Front
39 toast top c #2
69 close #2
76 destroyed #2'

check "the toast shown says it already; clearing closes it at once and the next shows" \
'toptoast a 1\ntoptoast a 1\ntoptoast b 1\ncleartoast\ntoptoast c 0.2\nprint\n' \
'> toptoast a 1
1 open #1 TopToast Front
1 toast top a #1
> toptoast a 1
2 toast a none
> toptoast b 1
> cleartoast
4 close #1
4 toast b cancelled
4 destroyed #1
> toptoast c 0.2
5 open #2 TopToast Front
5 toast top c #2
> print
Front #2:TopToast:Open'

# Setting has no template of the app: the probe's panel slides in from the right.
check "add reuses, addfirst refuses, addover opens another; remove and clear" \
'add Setting Middle\nadd Setting Middle\naddfirst Setting Middle\naddover Setting Middle\nframes 10\nprint\nremove Setting Middle\nprint\nwait 0.2\nclear Middle\nprint\n' \
'> add Setting Middle
1 open #1 Setting Middle
1 result #1
> add Setting Middle
2 result #1
> addfirst Setting Middle
3 result none
> addover Setting Middle
4 open #2 Setting Middle
4 result #2
> frames 10
> print
Middle #1:Setting:Opened #2:Setting:Opened
> remove Setting Middle
15 close #2
> print
Middle #1:Setting:Opened #2:Setting:Close
> wait 0.2
21 destroyed #2
> clear Middle
28 close #1
28 destroyed #1
> print'

check "a pressed button answers its index; the back key after the fade answers -1" \
'dialog Front Hello there|Body|OK,-Cancel\nframes 10\npress 1\nwait 0.3\ndialog System |Only body|\nback\nframes 10\nback\nwait 0.3\nprint\n' \
'> dialog Front Hello there|Body|OK,-Cancel
1 open #1 Dialog Front
> frames 10
> press 1
13 #1 result 1
13 close #1
> wait 0.3
21 destroyed #1
> dialog System |Only body|
32 open #2 Dialog System
> back
> frames 10
> back
44 close #2
44 #2 result -1
> wait 0.3
50 destroyed #2
> print'

check "loading counts its requests; a scope disposed twice counts once" \
'loading open\nloading open\nloading close\nframes 3\nloading close\nloading scope A\nloading scope B\nloading dispose A\nloading dispose A\nframes 3\nprint\nloading dispose B\n' \
'> loading open
1 open #1 Connecting Curtain
> loading open
2 loading true
> loading close
> frames 3
> loading close
7 close #1
7 loading false
7 destroyed #1
> loading scope A
8 open #2 Connecting Curtain
8 loading true
> loading scope B
> loading dispose A
> loading dispose A
> frames 3
> print
Curtain #2:Connecting:Opened
> loading dispose B
15 close #2
15 loading false
15 destroyed #2'

check "a second bottom toast takes the open one with its own time" \
'bottomtoast one 1\nframes 30\nbottomtoast two 1\nwait 0.9\nprint\nwait 0.2\n' \
'> bottomtoast one 1
1 open #1 BottomToast Front
1 toast bottom one #1
> frames 30
> bottomtoast two 1
32 toast bottom two #1
> wait 0.9
> print
Front #1:BottomToast:Opened
> wait 0.2
91 close #1
98 destroyed #1'

check "the curtain fades in and closes with its fade out" \
'curtain\nfade in 0.25\nwait 0.3\nprint\nfade out 0.25\nwait 0.3\nprint\n' \
'> curtain
1 open #1 Fader Curtain
> fade in 0.25
> wait 0.3
> print
Curtain #1:Fader:Opened
> fade out 0.25
> wait 0.3
36 close #1
36 destroyed #1
> print'

# The UI camera draws the layers: a tap still finds the button.
check "camera mode with fixed kinds" \
'dialog Front T|B|OK\nframes 10\npress 0\n' \
'> dialog Front T|B|OK
1 open #1 Dialog Front
> frames 10
> press 0
13 #1 result 0
13 close #1' --camera --fixed Dialog,TopToast

# --- help and bad lines
grep -q '^  screens \[--camera\] \[--fixed KIND,...\]$' <<< "$("$probe" --help)" || fail "--help lists no screens scene"
expect_malformed '' --fixed Bogus
expect_malformed '' --fixed
expect_malformed '' --what
expect_malformed 'add None Front\n'
expect_malformed 'add Dialog Scene\n'
expect_malformed 'add Nothing Front\n'
expect_malformed 'remove Dialog Front now\n'
expect_malformed 'press 0\n'
expect_malformed 'cancel X\n'
expect_malformed 'fade in 1\n'
expect_malformed 'dialog Front only|two\n'
expect_malformed 'toptoast a -1\n'
expect_malformed 'loading dispose X\n'
expect_malformed 'loading scope A\nloading scope A\n'

# The pictures show the texts: a dialog with its title, body and both buttons, then a top toast.
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
printf 'frames 5\ndialog Front お知らせ|メンテナンスのお知らせ|OK,-キャンセル\nframes 60\nshot dialog\ntoptoast 保存しました 5\nframes 60\nshot toast\n' |
    "$probe" --out "$shots" screens >/dev/null || fail "the pictures: exit $?"
"$1/screen-text" "$shots/dialog.png" お知らせ メンテナンスのお知らせ OK キャンセル >/dev/null || fail "the dialog's texts are not drawn"
"$1/screen-text" "$shots/toast.png" 保存しました >/dev/null || fail "the toast's text is not drawn"

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "uikit-probe screens: all checks passed"
