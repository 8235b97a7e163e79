#!/usr/bin/env bash
# Checks the images and text scenes of build/bin/uikit-probe: a thumbnail's loading, shown and
# none states, a superseded load, a category without icons, an address that fails, an empty
# address and the avatar thumbnail's default; localised texts with arguments, key lists, dates,
# spans and a format that does not fit, the input field's line and length limits, and bad options
# and lines. Usage: uikit_probe_image_text_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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

check "an icon loads in three frames; an unknown id ends in the none picture" \
'icon red\nprint\nframes 2\nprint\nicon nothing\nprint\nframes 3\nprint\n' \
'> icon red
> print
I visible false child loading
R loading false
> frames 2
> print
I visible true child absent
R loading false
> icon nothing
> print
I visible false child loading
R loading false
> frames 3
> print
I visible false child none
R loading false' images

check "a category without icons changes nothing; a newer load supersedes an older one" \
'icon blue 40\nprint\nicon nothing\nicon green\nframes 4\nprint\nicon green\nprint\n' \
'> icon blue 40
> print
I visible true child absent
R loading false
> icon nothing
> icon green
> frames 4
> print
I visible true child absent
R loading false
> icon green
> print
I visible true child absent
R loading false' images

check "an address loads; one that gives nothing and an empty one leave the loading picture" \
'url http://img/red\nprint\nframes 3\nprint\nurl http://img/zzz\nframes 4\nprint\nurl -\nprint\nurl https://elsewhere/red\nframes 4\nprint\n' \
'> url http://img/red
> print
I visible true child absent
R loading true
> frames 3
> print
I visible true child absent
R loading false
> url http://img/zzz
> frames 4
> print
I visible true child absent
R loading true
> url -
> print
I visible true child absent
R loading true
> url https://elsewhere/red
> frames 4
> print
I visible true child absent
R loading true' images

# The avatar thumbnail has no print line: its pixels tell. Yellow is the default texture.
printf 'thumb http://img/nope\nframes 4\nshot fallback\nthumb http://img/blue\nframes 4\nshot blue\nthumb -\nshot empty\n' |
    "$probe" --out "$work" images >/dev/null || fail "avatar thumbnail shots: exit $?"
pixel() { python3 - "$1" "$2" "$3" <<'PY'
import struct, sys, zlib
path, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, 'rb').read()
pos, idat, width = 8, b'', 0
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        channels = {2: 3, 6: 4}[colour]
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
stride = width * channels
rows, prev = [], bytearray(stride)
for r in range(y + 1):
    f, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b, c = prev[i], prev[i - channels] if i >= channels else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    prev = line
print('%d,%d,%d' % tuple(prev[x * channels:x * channels + 3]))
PY
}
[ "$(pixel "$work/fallback.png" 110 410)" = "255,255,0" ] || fail "a failed thumbnail shows the default texture"
[ "$(pixel "$work/fallback.png" 200 500)" = "255,255,0" ] || fail "the default hides the loading picture"
[ "$(pixel "$work/blue.png" 200 500)" = "0,0,255" ] || fail "a loaded thumbnail shows its picture"
[ "$(pixel "$work/empty.png" 200 500)" = "255,255,0" ] || fail "an empty address shows the default texture"

cat >"$work/keys.json" <<'JSON'
{"count": "{0}件", "price": "{0:N0}コイン", "pair": "{0}と{1}", "first": "はじめ", "second": "おわり",
 "bad": "{1}", "date": "yyyy/M/d (ddd) HH:mm", "clock": "HH:mm:ss", "left": "残り{0}"}
JSON

check "texts by key with number and text arguments, a key list, dates, spans and a bad format" \
'print\nkey count 3\nkey price 12345.6\nkey pair "犬" "猫"\nkey bad 1\nprint\nkey nothing\nkeys first,,second\ndate date 2026-01-02T03:04:05\nspan clock 3725\n' \
'> print
L text ""
> key count 3
L text "3件"
> key price 12345.6
L text "12,346コイン"
> key pair "犬" "猫"
L text "犬と猫"
> key bad 1
L error FormatException
> print
L text "犬と猫"
> key nothing
L text ""
> keys first,,second
L text ""
> date date 2026-01-02T03:04:05
L text "2026/1/2 (金) 03:04"
> span clock 3725
L text "01:02:05"' text --keys "$work/keys.json"

check "a key list shows when no key is set" \
'keys first,,second\nkeys ,first 5\n' \
'> keys first,,second
L text "はじめおわり"
> keys ,first 5
L text "はじめ"' text --keys "$work/keys.json"

# A lower limit cuts the text at once (before the tolerance is set); the minimum stays within it.
check "the input field keeps its line limit, its length in text elements and its minimum" \
'limits 10 0 3 2\ninput "a\\nb\\nc\\nd"\ninput "123456789😀x"\nlimits 5 2 0 9\ninput "abcdefghij"\n' \
'> limits 10 0 3 2
> input "a\nb\nc\nd"
2 F changed 6 2 10
2 F value "a\nb\ncd"
> input "123456789😀x"
3 F changed 9 2 10
3 F value "123456789"
> limits 5 2 0 9
4 F changed 5 2 5
4 F value "12345"
> input "abcdefghij"
5 F changed 7 5 5
5 F value "abcdefg"' text --keys "$work/keys.json"

printf '[1, 2]' >"$work/array.json"
printf '{"a": 1}' >"$work/number.json"
for bad in "images --wide" "text" "text --keys" "text --keys $work/missing.json" "text --keys $work/array.json" \
    "text --keys $work/number.json"; do
    set +e
    # shellcheck disable=SC2086
    "$probe" $bad </dev/null >/dev/null 2>"$work/errors"
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "$bad: exit $status, expected 2"
    [ "$(wc -l <"$work/errors")" -eq 1 ] || fail "$bad: expected one line on stderr"
done
for line in "icon" "icon red x" "url" "thumb a b" "key" "key count x" "date d 2026-02-30T00:00:00" "date d 2026-01-01" \
    "span clock x" "limits 1 2 3" "input abc"; do
    set +e
    case $line in
        icon* | url* | thumb*) scene=(images) ;;
        *) scene=(text --keys "$work/keys.json") ;;
    esac
    printf '%s\n' "$line" | "$probe" "${scene[@]}" >/dev/null 2>"$work/errors"
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "$line: exit $status, expected 2"
    [ "$(wc -l <"$work/errors")" -eq 1 ] || fail "$line: expected one line on stderr"
done
grep -q "^  images" <<< "$("$probe" --help)" || fail "--help lists the images scene"
grep -q "^  text --keys FILE" <<< "$("$probe" --help)" || fail "--help lists the text scene"

[ "$failures" -eq 0 ] || exit 1
echo "uikit-probe images and text scenes: all checks passed"
