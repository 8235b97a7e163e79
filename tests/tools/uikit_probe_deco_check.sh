#!/usr/bin/env bash
# Checks the deco scene of build/bin/uikit-probe: selection by tap, a drag onto the remover and
# the removal there, a two-finger turn of 91 degrees shown as 90, the hashtag pieces, the line
# limit with its suffix and a tag tap, the balloon and sticker set-ups, a balloon text cut to its
# box, and bad lines.
# Usage: uikit_probe_deco_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
. "$(dirname "$0")/probe_lines.sh"

run() { printf '%b' "$1" | "$probe" deco; }
lacks() {
    local what=$1 script=$2 pattern=$3 out
    out=$(run "$script") || { fail "$what: exit $?"; return; }
    ! grep -qE -- "$pattern" <<<"$out" || fail "$what: unexpected '$pattern' in
$out"
}
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" deco "${@:2}" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script ${*:2}"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

has "the scene as built" 'print\n' \
    'dragger 0 x 200 y 400 scale 1 rot 0 current false' \
    'dragger 1 x 375 y 400 scale 1 rot 0 current false' \
    'dragger 2 x 550 y 400 scale 1 rot 0 current false' \
    'tags lines 0'

has "a tap selects, a later tap elsewhere moves the selection" 'tap 200 400\nframes 20\ntap 550 400\nprint\n' \
    '2 0 tap' '2 0 dragend -1' \
    'dragger 0 x 200 y 400 scale 1 rot 0 current false' \
    'dragger 2 x 550 y 400 scale 1 rot 0 current true'

has "a press held past the tap time selects nothing" 'down 200 400\nwait 0.25\nup 200 400\nprint\n' \
    'dragger 0 x 200 y 400 scale 1 rot 0 current false'

lacks "an element that is not current does not follow a drag" 'drag 200 400 300 700 30\nprint\n' \
    '^dragger 0 x 300'

remover='tap 200 400\nframes 20\ndown 200 400\nmove 210 450\nmove 200 600\nframes 2\nmove 300 1200\nframes 20\n'
has "onto the remover: snapped to its centre at 0.3" "${remover}print\n" \
    '24 0 dragstart 0' '28 0 removeon true' 'dragger 0 x 375 y 1234 scale 0.3 rot 0 current true'
# Off again the element follows the finger at the offset the drag began with, (210, 450).
has "off the remover again: the scale comes back" "${remover}move 300 700\nframes 20\nprint\n" \
    '49 0 removeon false' 'dragger 0 x 290 y 650 scale 1 rot 0 current true'
has "a drop on the remover removes the element" "${remover}up 300 1200\nframes 2\n" \
    '49 0 dragend 0' '49 0 remove "d0"'
lacks "the removed element is gone" "${remover}up 300 1200\nframes 2\nprint\n" '^dragger 0 '

# Two fingers 100 px apart about (350, 900), turned by 30, 60 and 91 degrees (counter-clockwise).
turn='tap 375 400\nframes 20\nmulti 1:300,900 2:400,900\nframes 2\n'
turn+='multi 1:306.699,925 2:393.301,875\nmulti 1:325,943.301 2:375,856.699\nmulti 1:350.873,949.992 2:349.127,850.008\n'
has "a turn of 91 degrees snaps to 90" "${turn}print\nrelease 1 2\nframes 2\nprint\n" \
    '23 1 dragstart -1' 'dragger 1 x 375 y 400 scale 1 rot 90 current true' '29 1 dragend -1'
has "the fingers spread by 100 px double the scale" \
    'tap 550 400\nframes 20\nmulti 1:300,900 2:400,900\nframes 2\nmulti 1:250,900 2:450,900\nframes 2\nrelease 1 2\nprint\n' \
    'dragger 2 x 550 y 400 scale 2 rot 0 current true' 'dragger 0 x 200 y 400 scale 1 rot 0 current false'

has "hashtag pieces" 'hashtag 600 0 "#a b #c"\nprint\n' 'tags lines 1' 'line 1 #"#a" " b " #"#c"'
has "no hashtag after a letter, a line break ends the line" 'hashtag 600 0 "x#a\\nnext"\nprint\n' \
    'tags lines 2' 'line 1 "x#a"' 'line 2 "next"'
has "the line limit ends the last line with the suffix; a tag tap names the whole tag" \
    'hashtag 100 2 "#tagname words words words words words words"\nprint\ntagtap 2 1\n' \
    'tags lines 2' 'line 2 #"e" " wor" "…"' '2 tag "#tagname"'
has "an empty caption has no lines" 'hashtag 600 0 "#a"\nhashtag 600 0 ""\nprint\n' 'tags lines 0'

has "balloon set-ups" 'balloon 200 80 "hello" Right L\nprint\nballoon 0 50 "again"\nprint\n' \
    'balloon rect 200 80 field 212 80 anchor MiddleRight size 48 text "hello"' \
    'balloon rect 200 80 field 212 80 anchor MiddleCenter size 24 text "again"'
# A text taller than the balloon's box is cut to what fits it, with no suffix; the picture shows
# the lines kept, inside the box.
tall=$(python3 -c 'print("\u3042" * 400)')
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
out=$(printf 'balloon 200 80 "%s"\nframes 3\nprint\nshot balloon\n' "$tall" | "$probe" --out "$shots" deco) ||
    fail "a tall balloon text: exit $?"
shown=$(sed -n 's/^balloon rect 200 80 field 212 80 anchor MiddleCenter size 24 text "\(.*\)"$/\1/p' <<<"$out")
python3 - "$shown" <<'PY' || fail "a tall balloon text is not cut to a part of it: $shown"
import sys
shown = sys.argv[1]
sys.exit(0 if shown and set(shown) == {"\u3042"} and len(shown) < 400 else 1)
PY
"$(dirname "$probe")/screen-text" "$shots/balloon.png" "$(printf '\u3042%.0s' 1 2 3 4 5 6 7 8)" >/dev/null 2>&1 ||
    fail "the cut balloon text is not drawn"
python3 - "$shots/balloon.png" "$(dirname "$0")" <<'PY' || fail "the cut balloon text is drawn outside its box"
import sys
from pathlib import Path
sys.path.insert(0, sys.argv[2])
from pngread import read_png
width, height, rows = read_png(Path(sys.argv[1]))
# The balloon is white at (50, 800) 300 x 150; its text box 200 x 80 at its centre: y 835 to 915.
dark = [y for y in range(800, 950) for x in range(50, 350) if max(rows[y][x]) < 128]
sys.exit(0 if dark and min(dark) >= 835 and max(dark) < 915 else 1)
PY

has "stamp styles and custom colours" \
    'stamp WhiteWithBg "hi"\nprint\nstamp Black "hi"\nprint\nstamp White 1,0,0,1 0,0,0,0 "red"\nprint\n' \
    'stamp text 1,1,1,1 bg 0,0,0,1' 'stamp text 0,0,0,1 bg 0,0,0,0' 'stamp text 1,0,0,1 bg 0,0,0,0'

expect_malformed 'hashtag 100 x "a"\n'
expect_malformed 'hashtag 100 0 a\n'
expect_malformed 'tagtap 1 1\n'
expect_malformed 'hashtag 600 0 "#a b"\ntagtap 1 2\n'
expect_malformed 'balloon 10 10 "a" Middle\n'
expect_malformed 'balloon 10 10 "a" Left XL\n'
expect_malformed 'stamp Grey "a"\n'
expect_malformed 'stamp White 1,0,0 0,0,0,0 "a"\n'
expect_malformed 'print\n' --wide

grep -q '^  deco ' <<<"$("$probe" --help)" || fail "the usage does not list the deco scene"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "uikit-probe deco: all checks passed"
