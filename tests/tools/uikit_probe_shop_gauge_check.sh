#!/usr/bin/env bash
# Checks the gauge area of the shop scene of build/bin/uikit-probe: the gauge's bar, text and look,
# the count-up frame by frame with its full-gauge state, destroying the gauge mid-count, the bonus
# line's texts, colour and hiding, and bad lines. Usage: uikit_probe_shop_gauge_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

fixture="$work/shop.json"
printf '{"shops": [], "rental": null, "closed_exists": false, "closed": [], "tickets": [], "items": []}\n' >"$fixture"
# The probe's clock starts at 2026-01-01 00:00 UTC.
now=1767225600000

# run SCRIPT: the gauge area's lines of the script's output.
run() { printf '%b' "$1" | "$probe" shop --fixture "$fixture" | grep -E '^(gauge|bonusinfo|f=[0-9]+ (gauge|bonusinfo)) ' || true; }
# texts SCRIPT: the count texts the script shows, each once in the order they appear.
texts() { run "$1" | grep -E '^f=[0-9]+ gauge ' | sed 's/.* text=//' | uniq | tr '\n' ' '; }
expect_line() {
    local what=$1 script=$2 line=$3 out
    out=$(run "$script")
    printf '%s\n' "$out" | grep -qxF -- "$line" || fail "$what: no line '$line' in
$out"
}
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" shop --fixture "$fixture" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

# --- The bar, the text and the look; a maximum of 0 leaves the bar empty.
expect_line "3 of 10" 'gauge 3 10 nobonus\n' 'gauge fill=0.3000 text=3/10 look=Normal'
expect_line "12.5 of 30 under a bonus" 'gauge 12.5 30 bonus\n' 'gauge fill=0.4167 text=12.5/30 look=Bonus'
expect_line "7 of 7.5 full look" 'gauge 7 7.5 max\n' 'gauge fill=0.9333 text=7/7.5 look=Max'
expect_line "4 of 0" 'gauge 4 0\n' 'gauge fill=0.0000 text=4/0 look=Normal'
# A flag false at set-up is not followed; one that was true falls back with it.
expect_line "bonus then no bonus" 'gauge 1 10 bonus\ngauge 1 10 nobonus\n' 'gauge fill=0.1000 text=1/10 look=Normal'

# --- The count-up: whole numbers, the fraction only in the last whole step.
got=$(texts 'gaugeanim 11 12.5 30\nframes 60\n')
case "$got" in
    "11/30 12.0/30 "*"12.5/30 ") ;;
    *) fail "11 to 12.5 of 30 counted: $got" ;;
esac
printf '%s' "$got" | grep -qE '(^| )11\.[0-9]/30' && fail "11 to 12.5 of 30 showed a fraction of 11: $got"
got=$(texts 'gaugeanim 3 5 10\nframes 60\n')
[ "$got" = "3/10 4/10 5/10 " ] || fail "3 to 5 of 10 counted: $got"
expect_line "3 to 5 of 10 ends" 'gaugeanim 3 5 10\nframes 60\n' 'gauge done false state=none'

# --- A draw that fills the gauge plays the full state of the look.
expect_line "filled, normal" 'gauge 9 10 nobonus\ngaugeanim 9 10 10\nframes 60\n' 'gauge done false state=GaugeMAXAnim'
expect_line "filled, bonus" 'gauge 9 10 bonus\ngaugeanim 9 10 10\nframes 60\n' 'gauge done false state=BonusGaugeMAXAnim'
expect_line "filled, full look" 'gauge 9 10 max\ngaugeanim 9 10 10\nframes 60\n' 'gauge done false state=GaugeMAXAnim'

# --- Destroyed mid-count: the call ends with true, nothing more is shown.
out=$(run 'gaugeanim 3 8 10\nframes 10\ndestroy gauge\nframes 10\n')
printf '%s\n' "$out" | grep -qxF 'gauge done true state=none' || fail "destroyed mid-count: $out"
[ "$(printf '%s\n' "$out" | grep -c 'text=8/10' || true)" = 0 ] || fail "destroyed gauge reached its end: $out"

# --- The bonus line: the rate, the time left and its colour; hidden at the first tick after the end.
expect_line "23.5 hours left" "bonusinfo 1.5 $((now + 84600000))\n" \
    'bonusinfo rate=BONUS x1.5 remain=あと23時間 caution shown'
expect_line "3 days and an hour left" "bonusinfo 2 $((now + 270000000))\n" \
    'bonusinfo rate=BONUS x2.0 remain=あと3日 default shown'
out=$(run "bonusinfo 2 $((now + 1500))\nframes 150\n")
printf '%s\n' "$out" | grep -qE '^f=[0-9]+ bonusinfo remain=あと0秒 caution hidden$' || fail "ended bonus not hidden: $out"
[ "$(printf '%s\n' "$out" | grep -c '^f=' || true)" = 1 ] || fail "the ended bonus changed more than once: $out"

# --- Bad lines.
expect_malformed 'gauge x 10\n'
expect_malformed 'gauge 1 10 maybe\n'
expect_malformed 'gaugeanim 1 2\n'
expect_malformed 'bonusinfo 1.5 soon\n'
expect_malformed 'destroy gauge\n'

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "uikit-probe shop gauge: all checks passed"
