#!/usr/bin/env bash
# Checks the widgets scene of build/bin/uikit-probe: the button lock between two buttons at time
# scales 1 and 0.25, double click and hold, the toggle and its lock, the three detectors with a
# second finger, the scale animation in print, and bad lines. Usage: uikit_probe_widgets_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

check() {
    local what=$1 script=$2 expected=$3 actual
    actual=$(printf '%b' "$script" | "$probe" widgets) || { fail "$what: exit $?"; return; }
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}
# clicks SCRIPT: the click lines the script gives.
clicks() { printf '%b' "$1" | "$probe" widgets | grep -E '^[0-9]+ [A-Z] click$' | sed 's/^[0-9]* //' | tr '\n' ' '; }
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" widgets "${@:2}" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script ${*:2}"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

# --- Taps on A and B 0.2 s apart (12 frames from click to click) give one click, 0.35 s apart
# (21 frames) two, whatever the time scale: the lock runs on real time.
for scale in 1 0.25; do
    got=$(clicks "timescale $scale\ntap 150 150\nframes 10\ntap 400 150\nwait 1\n")
    [ "$got" = "A click " ] || fail "time scale $scale, taps 0.2 s apart: $got"
    got=$(clicks "timescale $scale\ntap 150 150\nframes 19\ntap 400 150\nwait 1\n")
    [ "$got" = "A click B click " ] || fail "time scale $scale, taps 0.35 s apart: $got"
done

check "a press shrinks A, its click bounces it" \
'down 150 150\nframes 6\nprint\nup 150 150\nframes 5\nprint\n' \
'0 T value false
> down 150 150
> frames 6
> print
A scale 0.97 0.97
B scale 1 1
D scale 1 1
H scale 1 1
N scale 1 1
T scale 1 1
> up 150 150
8 A click
> frames 5
> print
A scale 1.05 1.05
B scale 1 1
D scale 1 1
H scale 1 1
N scale 1 1
T scale 1 1'

check "two quick taps on D double click; a lone tap clicks 0.15 s later" \
'tap 625 150\nframes 4\ntap 625 150\nwait 1\ntap 625 150\nframes 8\nframes 2\n' \
'0 T value false
> tap 625 150
> frames 4
> tap 625 150
8 D doubleclick
> wait 1
> tap 625 150
> frames 8
> frames 2
79 D click'

check "H holds after 0.5 s and ends on release; leaving first stops it" \
'down 150 350\nwait 0.6\nup 150 350\nwait 0.5\ndown 150 350\nwait 0.3\nmove 150 700\nwait 0.5\nup 150 700\n' \
'0 T value false
> down 150 350
> wait 0.6
31 H hold
> up 150 350
38 H holdend
> wait 0.5
> down 150 350
> wait 0.3
> move 150 700
> wait 0.5
> up 150 700'

check "T reports its value first, then each change; a second tap inside 200 ms is ignored" \
'tap 625 350\nframes 4\ntap 625 350\nwait 0.3\ntap 625 350\n' \
'0 T value false
> tap 625 350
2 T value true
> frames 4
> tap 625 350
> wait 0.3
> tap 625 350
28 T value false'

check "HD follows the first finger only" \
'down 100 550 0\ndown 120 560 1\nwait 0.6\nup 120 560 1\nup 100 550 0\ndown 100 550\nup 100 550\n' \
'0 T value false
> down 100 550 0
1 HD holdstart
> down 120 560 1
> wait 0.6
31 HD hold
> up 120 560 1
> up 100 550 0
40 HD holdrelease
> down 100 550
41 HD holdstart
> up 100 550
42 HD holdcancel'

check "TD taps with a second finger; a slow release is no tap" \
'multi 0:375,550 1:390,560\nrelease 1\nwait 0.5\nrelease 0\ndown 375 550\nwait 0.2\nup 375 550\n' \
'0 T value false
> multi 0:375,550 1:390,560
1 TD touch true
1 TD touch true
> release 1
2 TD touch false
2 TD tap
> wait 0.5
> release 0
33 TD touch false
> down 375 550
34 TD touch true
> wait 0.2
> up 375 550
47 TD touch false'

check "TG taps once a frame per finger; each release and exit ends a tap" \
'multi 0:600,550 1:620,560\nrelease 1\nrelease 0\n' \
'0 T value false
> multi 0:600,550 1:620,560
1 TG tapstart
1 TG tapstart
1 TG tapping
1 TG tapping
> release 1
2 TG tapend
2 TG tapend
2 TG tapping
> release 0
3 TG tapend
3 TG tapend'

# N shows its panel while not interactable and hides it again; the shots, once the tint has
# faded, show both.
printf 'interactable N false\nframes 10\nshot panel\ninteractable N true\nframes 10\nshot nopanel\ntap 400 350\n' |
    "$probe" --out "$work" widgets > "$work/out" || fail "panel script: exit $?"
grep -qx '24 N click' "$work/out" || fail "N clicks again once interactable: $(cat "$work/out")"
pixels=$(python3 - "$work" "$(dirname "$0")" <<'PY'
import pathlib, sys
sys.path.insert(0, sys.argv[2])
from pngread import read_png
for name in ("panel", "nopanel"):
    _, _, rows = read_png(pathlib.Path(sys.argv[1]) / (name + ".png"))
    print(name, rows[350][400][0], rows[150][150][0])
PY
) || fail "cannot read the shots"
read -r _ dim white <<< "$(sed -n 1p <<< "$pixels")"
read -r _ shown _ <<< "$(sed -n 2p <<< "$pixels")"
[ "$white" = 255 ] && [ "$dim" -lt 80 ] || fail "panel shot: N $dim, A $white"
[ "$shown" = 255 ] || fail "N stays covered once interactable: $shown"

# --- help and bad lines
grep -q '^  widgets' <<< "$("$probe" --help)" || fail "--help lists no widgets scene"
expect_malformed 'interactable Q true\n'
expect_malformed 'interactable N maybe\n'
expect_malformed 'interactable N\n'
expect_malformed '' --bogus

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "uikit-probe widgets: all checks passed"
