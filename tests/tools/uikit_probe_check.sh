#!/usr/bin/env bash
# End-to-end checks of build/bin/uikit-probe: the harness's options, echo, frame numbers and
# errors, and the asynclist scene (the three-row example, the loading row, batches, a replacement
# of another row kind, a row numbered 0, a shot). Usage: uikit_probe_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run SCRIPT ARGS...: the output of the probe on the script.
run() { local script=$1; shift; printf "$script" | "$probe" "$@"; }
expect_line() {
    local script=$1 line=$2 out; shift 2
    out=$(run "$script" "$@") || { fail "exit $? for: $script"; return; }
    grep -qxF -- "$line" <<< "$out" || fail "no line '$line' for '$script' in:"$'\n'"$out"
}
expect_no_line() {
    local script=$1 line=$2 out; shift 2
    out=$(run "$script" "$@") || { fail "exit $? for: $script"; return; }
    ! grep -qxF -- "$line" <<< "$out" || fail "unexpected line '$line' for '$script'"
}
expect_malformed() {
    local script=$1 status=0 err; shift
    err=$(printf "$script" | "$probe" "$@" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script ($*)"
    [ -n "$err" ] && [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

# --- options
out=$("$probe" --help) || fail "--help exit $?"
grep -q '^usage: uikit-probe' <<< "$out" || fail "--help gave: $out"
grep -q 'asynclist' <<< "$out" || fail "--help lists no asynclist scene"
"$probe" -h > /dev/null || fail "-h exit $?"
expect_malformed '' --bogus
expect_malformed '' nosuchscene
expect_malformed ''
expect_malformed '' asynclist --view
expect_malformed '' asynclist --view abc
expect_malformed '' asynclist --wrong
expect_malformed '' --screen 0 100 asynclist

# --- the three rows: -10, -120 and -180 in a content 270 high
three='bind A:1:100 B:2:50 A:3:80\nprint\n'
for line in 'cell 0 1 A -10 100' 'cell 1 2 B -120 50' 'cell 2 3 A -180 80' 'content 270' 'offset 0' \
            'normalized 0' 'range 0 2' 'idle A 0'; do
    expect_line "$three" "$line" asynclist --view 200 --space 10
done
expect_line "$three" 'content 1000' asynclist --space 10
expect_line "$three" 'cell 1 2 B -115 50' asynclist --view 200 --space 10 --padding 5 7
expect_line "$three" '> bind A:1:100 B:2:50 A:3:80' asynclist

# --- events carry the frame they were raised in: the build is frame 0, tap runs 2 frames and
# drag N + 1
expect_line 'bind A:1:50\n' '1 create A' asynclist
expect_line 'bind A:1:50\n' '1 bind 0 1' asynclist
expect_line 'bind A:1:50\n' '1 display 0 1' asynclist
expect_line 'frames 2\nbind A:1:50\n' '3 display 0 1' asynclist
expect_line 'tap 10 1200\ndrag 375 500 375 300 4\nwait 0.05\nbind A:1:50\n' '11 display 0 1' asynclist
expect_line 'print\nshot x\nbind A:1:50\n' '1 display 0 1' --out "$work" asynclist

# --- the loading row is 60 high whatever its record says
expect_line 'bind L:5:999 A:6:10\nprint\n' 'cell 0 5 L -10 60' asynclist --space 10
expect_line 'bind L:5:999 A:6:10\nprint\n' 'cell 1 6 A -80 10' asynclist --space 10

# --- a batch lays out once, at its end
batch='bind A:1:50\nbatch\ninsert 0 A:2:50\ninsert 0 A:3:50\nprint\nendbatch\nprint\n'
expect_no_line "$batch" '3 display 0 3' asynclist
expect_line "$batch" 'cell 0 3 A 0 50' asynclist
expect_line "$batch" 'range 0 2' asynclist

# --- a replacement of another kind takes the row afresh
replace='bind A:1:50 A:2:50\nreplace 1 B:2:70\nprint\n'
expect_line "$replace" '2 create B' asynclist
expect_line "$replace" 'cell 1 2 B -50 70' asynclist
expect_line "$replace" 'idle A 1' asynclist

# --- rows numbered from 0: row 0 binds on the cell that showed row 7 of the last collection
zero='bind A:7:300\nframes 2\nbind A:0:100\nframes 2\nprint\n'
expect_line "$zero" '4 bind 0 0' asynclist --view 400
expect_line "$zero" 'cell 0 0 A 0 100' asynclist --view 400
expect_line "$zero" 'idle A 0' asynclist --view 400

# --- scrolling: the scroller's inertia and the jumps
rows=''
for i in $(seq 1 30); do rows="$rows A:$i:100"; done
expect_line "bind$rows\nvelocity 20\nframes 1\nprint\n" 'offset 37.05' asynclist
expect_line "bind$rows\ntobottom\nprint\n" 'normalized 1' asynclist
expect_line "bind$rows\ntobottom\nprint\n" 'range 19 29' asynclist
expect_line "bind$rows\ntoindex 0\nmovey 30\nprint\n" 'offset 30' asynclist

# --- a shot is a PNG in DIR
run 'bind A:1:100 B:2:50\nshot list\n' --out "$work" asynclist > /dev/null || fail "shot exit $?"
[ "$(head -c 4 "$work/list.png" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "list.png is no PNG"

# --- malformed lines
expect_malformed 'insert 0 A:1:10\n' asynclist
expect_malformed 'bind Q:1:10\n' asynclist
expect_malformed 'bind A:x:10\n' asynclist
expect_malformed 'bind A:1\n' asynclist
expect_malformed 'bind A:1:10\nremove 1\n' asynclist
expect_malformed 'endbatch\n' asynclist
expect_malformed 'frames -1\n' asynclist
expect_malformed 'down 1\n' asynclist
expect_malformed 'up 1 1\n' asynclist
expect_malformed 'shot ../x\n' asynclist
expect_malformed 'nosuchcommand\n' asynclist
expect_malformed 'multi 0:1\n' asynclist

[ "$failures" = 0 ] || exit 1
echo "uikit-probe checks passed"
