#!/usr/bin/env bash
# Checks the postcell scene of build/bin/uikit-probe: 8 pages as 9 dots whose two leftmost have
# scale 0 on the first page and a slide across the window's end, hashtag lines down to a 1-unit
# width that still end with every text element placed once, the cell's owner, collab, caption and
# shop blocks of converted posts with the paging and name texts and the like effect, the render
# cell's sources and use scopes, the texts of the drawn cell read back by OCR, and bad lines.
# Usage: uikit_probe_postcell_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
. "$(dirname "$0")/probe_lines.sh"

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
run() { printf '%b' "$1" | "$probe" --out "$shots" postcell; }
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" postcell 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

# Dots 14 wide, 12 apart, 8 from the left: dot i rests at 26 i + 15.
has "8 pages on the first page" 'pager 9 0.5,0.75 14 12 8 8\nselect 0 init\ndots\n' \
    'dot 0 x 15.00 scale 0.000 unsel' 'dot 1 x 41.00 scale 0.000 unsel' 'dot 2 x 67.00 scale 1.000 sel' \
    'dot 6 x 171.00 scale 1.000 unsel' 'dot 7 x 197.00 scale 0.750 unsel' 'dot 8 x 223.00 scale 0.500 unsel' \
    'pagerwidth 230'
has "7 pages as plain dots" 'pager 9 0.5,0.75 14 12 8 7\nselect 3\ndots\n' \
    'dot 3 x 93.00 scale 1.000 sel' 'dot 6 x 171.00 scale 1.000 unsel' 'pagerwidth 178'
has "a slide past the window's end" \
    'pager 9 0.5,0.75 14 12 8 20\nselect 0 init\nselect 1\nselect 2\nselect 3\nselect 4\nwait 1\nselect 5\ndots\nwait 1\ndots\n' \
    'dot 0 x 41.00 scale 0.750 unsel' 'dot 8 x 249.00 scale 1.000 unsel' 'dot 0 x 15.00 scale 0.000 unsel' \
    'dot 1 x 41.00 scale 0.750 unsel' \
    'dot 6 x 171.00 scale 1.000 sel'

has "tags on lines" 'tags 400 ["summer","coord","a"]\ntagtap 1 2\n' 'taglines 1' 'tagline 1 ["#summer","#coord","#a"]' \
    'tag "coord"'
out=$(run 'tags 1 ["ab","日本"]\ntagtap 2 1\n') || fail "a 1-unit layout: exit $?"
python3 - "$out" <<'PY' || fail "a 1-unit hashtag layout does not place every text element once: $out"
import json, sys
out = sys.argv[1].splitlines()
lines = [json.loads(l.split(" ", 2)[2]) for l in out if l.startswith("tagline ")]
placed = "".join("".join(pieces) for pieces in lines)
sys.exit(0 if placed == "#ab#日本" and all(len(p) == 1 for p in lines) and 'tag "ab"' in out else 1)
PY
has "a line started inside a tag" 'single 2000 0 3 ["summer","b"]\n' 'single 2 0' 'tagline 1 ["mmer","#b"]'

user='{"postId":"p1","postImageCount":3,"imageList":[{"imageId":"p1-0","soloV2":{"profile":{"mid":"m-other","name":"Rina"},"avatarList":[{"avatarId":1,"name":"Mio"},{"avatarId":2,"name":"Aya"}]}},{"imageId":"p1-1","soloV2":{"profile":{"mid":"m-other","name":"Rina"},"avatarList":[{"avatarId":3,"name":"Kai"}]}}],"captionBody":"夏のコーデです","captionTags":["summer","coord"]}'
user_json=$(python3 -c 'import json,sys; print(json.dumps(sys.argv[1]))' "$user")
mix='{"postId":"x1","postImageCount":1,"imageList":[{"imageId":"x1-0","mixV2":{"postProfile":{"mid":"m-self","name":"Me"},"originalPostProfile":{"mid":"m-other"},"noOriginalPostReason":"DELETED","avatarList":[{"avatarId":1,"name":"Mio"}]}}]}'
mix_json=$(python3 -c 'import json,sys; print(json.dumps(sys.argv[1]))' "$mix")
shop='{"postId":"s1","postImageCount":1,"imageList":[{"imageId":"s1-0","shopSoloV2":{"avatarList":[{"avatarId":1,"name":"Model"}]}}],"shopInfo":{"shopId":"shop-1","shopName":"Summer Shop","startTime":"1767225600000","endTime":"0","badgeList":[{"badgeType":"LAST_DAY"}]}}'
shop_json=$(python3 -c 'import json,sys; print(json.dumps(sys.argv[1]))' "$shop")

has "another user's post" "cell $user_json\npage 1\nlikefx 5 5\nlikefx 5 8\npreview\n" \
    'cell owner true follow true collab none dots true rental false caption true shop false' 'paging "1/3"' \
    'paging "2/3"' 'names "Kai"' 'likefx none' 'likefx "<size=-4>+</size>3"' \
    'current 00000000-0000-0000-0000-000000000000'
has "the user's own mix of a deleted post" "cell $mix_json\n" \
    'cell owner true follow false collab mix dots false rental false caption false shop false'
has "a shop post" "cell $shop_json\n" 'cell owner false follow false collab none dots false rental false caption false shop true'

has "the render cell" 'render empty empty\nset thumb tex\nset avatar tex\nset thumb tex\nset avatar none\nrender none none\n' \
    'render loading true shows none scopes 0' 'render loading false shows thumb scopes 1' \
    'render loading false shows avatar scopes 1' 'render loading false shows thumb scopes 1' \
    'render loading true shows none scopes 0'

if command -v tesseract >/dev/null; then
    run "cell $user_json\nlikefx 1 4\nwait 0.3\nshot folded.png\n" >/dev/null || fail "the user post's shot: exit $?"
    "$1/screen-text" "$shots/folded.png" Rina フォローする 夏のコーデです "#summer" "#coord" 1/3 "Mio, Aya" +3 >/dev/null ||
        fail "the folded cell's texts are not drawn"
    # A body of four lines is cut in the fold, so "もっと見る" shows and opens the scrolling caption.
    long='{"postId":"p2","postImageCount":1,"imageList":[{"imageId":"p2-0","soloV2":{"profile":{"mid":"m-other","name":"Rina"},"avatarList":[{"avatarId":1,"name":"Mio"}]}}],"captionBody":"夏のコーデです\n白いワンピース\n麦わら帽子\nサンダル","captionTags":["summer","coord"]}'
    long_json=$(python3 -c 'import json,sys; print(json.dumps(sys.argv[1]))' "$long")
    run "cell $long_json\nwait 0.5\nshot cut.png\ntap 678 1132\nwait 0.5\nshot unfolded.png\n" >/dev/null ||
        fail "the long caption's shots: exit $?"
    "$1/screen-text" "$shots/cut.png" もっと見る >/dev/null || fail "the fold's read-more button is not drawn"
    "$1/screen-text" "$shots/unfolded.png" 夏のコーデです 白いワンピース 麦わら帽子 サンダル "#summer" "#coord" >/dev/null ||
        fail "the unfolded caption's texts are not drawn"
    run "cell $shop_json\nwait 0.5\nshot shop.png\n" >/dev/null || fail "the shop post's shot: exit $?"
    "$1/screen-text" "$shots/shop.png" 販売期間 "Summer Shop" ショップへ >/dev/null ||
        fail "the shop block's texts are not drawn"
fi

expect_malformed 'pager 9 0.5 14 12\n'
expect_malformed 'tags 100 notjson\n'
expect_malformed 'cell "{\\"postId\\":1"\n'
expect_malformed 'select 1\n'
expect_malformed 'render maybe none\n'

[ "$failures" = 0 ] || exit 1
echo "uikit-probe postcell: all checks passed"
