#!/usr/bin/env bash
# Checks the result area of the shop scene of build/bin/uikit-probe: a two-group draw plays as
# 0.5 s, the first view to its event, 0.9 s, the second view to its event, 0.5 s, both opens, then
# the footer, with the back key blocked until the footer is in; the single draw, the twin variants,
# return-only, a reward due, taps while and after the animation, hiding, view clips without their
# event, and bad lines. Usage: uikit_probe_shop_result_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

fixture="$work/shop.json"
cat >"$fixture" <<'EOF'
{"items": [{"id": "a", "category": "DRESS", "rarity": "N"}, {"id": "b", "category": "DRESS", "rarity": "SSR"},
           {"id": "c", "category": "DRESS", "rarity": "R"}, {"id": "d", "category": "DRESS", "rarity": "SR"},
           {"id": "e", "category": "DRESS", "rarity": "NONE"}],
 "owned": {"a": 1}, "wished": ["b"]}
EOF

# run SCRIPT: the result area's lines of the script's output.
run() { printf '%b' "$1" | "$probe" shop --fixture "$fixture" | grep -E '^(t=[0-9.]+ |get |complete |buttons |select )' || true; }
expect_lines() {
    local what=$1 script=$2 expected=$3 out
    out=$(run "$script")
    [ "$out" = "$expected" ] || fail "$what: got
$out
expected
$expected"
}
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" shop --fixture "$fixture" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

nview=consecutiveGachas_NsingleAnim_1View
nopen=consecutiveGachas_NsingleAnim_2Open
ssrview=consecutiveGachas_SSRsingleAnim_1View
ssropen=consecutiveGachas_SSRsingleAnim_2Open

# --- Two groups: 0.5 s, view 0 until its event (0.3 s into its clip), 0.9 s, view 1 until its
# event, 0.5 s, both opens together until they have left their open states (0.5 s, seen the frame
# after), then header, footer and the end; the back key turns to none once the footer has slid in
# (0.5 s from the frame it appeared in).
expect_lines "two groups" 'result a;b owned=4 total=5\nframes 240\nprint\n' "t=0.000 variant normal multi
t=0.000 back block
t=0.500 view 0 $nview
t=1.700 view 1 $ssrview
t=2.500 open 0 $nopen
t=2.500 open 1 $ssropen
t=3.033 header
t=3.033 footer
t=3.033 end
t=3.517 back none
get GET  4 / 5
complete hidden
buttons close=true retry=true return=false"

# --- One group: the single state of its rarity; NONE plays the N state.
expect_lines "one group" 'result c owned=5 total=5\nframes 90\nprint\n' "t=0.000 variant normal single
t=0.000 back block
t=0.000 single singleRare1Start
t=0.417 header
t=0.417 footer
t=0.417 end
t=0.900 back none
get hidden
complete shown
buttons close=true retry=true return=false"
out=$(run 'result e\nframes 60\n')
printf '%s\n' "$out" | grep -qxF 't=0.000 single singleNormal1Start' || fail "rarity NONE: $out"

# --- Twin: pairs play the twin variant; a first slot of one item makes the whole result normal.
out=$(run 'result a+b;c+d twin\nframes 10\n')
printf '%s\n' "$out" | grep -qxF 't=0.000 variant twin multi' || fail "twin pairs: $out"
out=$(run 'result a;c+d twin\nframes 10\n')
printf '%s\n' "$out" | grep -qxF 't=0.000 variant normal multi' || fail "twin with one item first: $out"

# --- No group: the two waits alone.
out=$(run 'result -\nframes 120\n')
printf '%s\n' "$out" | grep -qxF 't=1.000 footer' || fail "no group: $out"

# --- Return-only: the return button alone, and the back key then closes as usual.
out=$(run 'result c return\nframes 90\nprint\n')
printf '%s\n' "$out" | grep -qxF 'buttons close=false retry=false return=true' || fail "return only: $out"
printf '%s\n' "$out" | grep -qxF 't=0.900 back none' || fail "return only, back key: $out"

# --- A reward due hides close and retry: no button, so the back key stays blocked.
out=$(run 'result c gauge 10 9 10 true\nframes 240\nprint\n')
printf '%s\n' "$out" | grep -qxF 'buttons close=false retry=false return=false' || fail "reward: $out"
printf '%s\n' "$out" | grep -q 'back none' && fail "reward: the back key was let through: $out"
printf '%s\n' "$out" | grep -qE '^t=[0-9.]+ end$' || fail "reward: no end: $out"

# --- Taps: dropped while the animation runs, the item's id after.
out=$(run 'result c;d\nframes 30\ntaptile 0\nframes 200\ntaptile 1\n' | grep '^select ' || true)
[ "$out" = "select d" ] || fail "taps: $out"

# --- Hiding mid-sequence: nothing more of that result.
out=$(run 'result a;b\nframes 60\nhide\nframes 240\n')
printf '%s\n' "$out" | grep -qE 'header|footer|end|open' && fail "hidden mid-sequence: $out"

# --- View clips without their event: each view step ends with its state (0.6 s).
out=$(run 'noevent\nresult a;b\nframes 300\n')
printf '%s\n' "$out" | grep -qE '^t=[0-9.]+ back none$' || fail "no event: the sequence hung: $out"

# --- Bad lines.
expect_malformed 'result zz\n'
expect_malformed 'result a gauge 1 2\n'
expect_malformed 'result a loud\n'
expect_malformed 'taptile 0\n'

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "uikit-probe shop result: ok"
