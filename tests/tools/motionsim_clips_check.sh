#!/usr/bin/env bash
# Checks `motionsim clips` against a timeline worked out by hand: a 0.25 s cross-fade seen at 0.1 s
# (weights 0.4 and 0.6), a looping clip's event and restart, a one-shot with a sub clip, its
# events and callback, the default clip after it, a jump, speed and pause; then bad lines (one
# line on stderr, exit 2) and the usage. Usage: motionsim_clips_check.sh TOOL_DIR
set -euo pipefail
motionsim="$1/motionsim"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

script=$(cat <<'SCRIPT'
# a cross-fade, a loop with an event, a one-shot with a sub clip, the default clip, a jump
clip idle 1 loop
clip walk 1 loop event 0.5 Step
clip wave 0.5 event 0 Start event 0.5 End
clip arms 2 loop
play idle
frames 2 0.05
print
play walk blend 0.25 loop
frames 3 0.05
print
jump 0
frames 8 0.125
frames 1 0.125
print
play wave sub arms finish
default idle
print
frames 6 0.125
print
jump 0.5
speed 2
frames 1 0.125
pause 1
frames 2 0.125
print
SCRIPT
)
# Frames of 0.05 s put the walk's update at its 0.1 s on the third; frames of 0.125 s are exact.
expected=$(cat <<'OUT'
main - idle:1.000000:0.100000
sub 0.000000 1
current idle
main walk:0.400000:0.150000 idle:0.600000:0.250000
sub 0.000000 1
current walk
t=0.875000 event Step
t=1.375000 restart walk
main walk:1.000000:0.125000 idle:0.000000:1.375000
sub 0.000000 1
current walk
main walk:0.000000:0.125000 wave:1.000000:0.000000
sub 1.000000 0
current wave
t=1.500000 event Start
t=2.000000 event End
t=2.000000 finish wave
t=2.000000 default idle
main idle:1.000000:0.250000 wave:0.000000:0.500000
sub 0.000000 1
current idle
main idle:1.000000:0.750000 wave:0.000000:0.500000
sub 0.000000 1
current idle
OUT
)
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
actual=$("$motionsim" clips <<<"$script" 2>"$errors") || fail "timeline: exit $?"
[ "$actual" = "$expected" ] || fail "timeline:"$'\n'"$(diff <(echo "$expected") <(echo "$actual") || true)"
[ ! -s "$errors" ] || fail "timeline wrote to stderr: $(cat "$errors")"

# A one-shot of no length finishes at its first update and holds.
actual=$("$motionsim" clips <<<$'clip blink 0\nplay blink finish\nframes 2 0.25\nprint')
expected=$'t=0.250000 finish blink\nmain - blink:1.000000:0.000000\nsub 0.000000 1\ncurrent blink'
[ "$actual" = "$expected" ] || fail "zero-length one-shot: $actual"

# Bad lines: what ran before still prints, then one line on stderr and exit 2.
while IFS='|' read -r line message; do
    status=0
    out=$("$motionsim" clips <<<$'clip a 1\nprint\n'"$line" 2>"$errors") || status=$?
    [ "$status" = 2 ] || fail "'$line': exit $status"
    [ "$(wc -l <"$errors")" = 1 ] || fail "'$line': stderr has $(wc -l <"$errors") lines"
    [ "$(cat "$errors")" = "motionsim: line 3: $message" ] || fail "'$line': $(cat "$errors")"
    [ "$(head -n1 <<<"$out")" = "main - -" ] || fail "'$line': the print before it is missing"
done <<'CASES'
walk a|unknown command 'walk'
play b|no clip 'b'
play|play takes a clip
play a blend|blend takes seconds
play a loop loop|unknown or repeated play option 'loop'
play a blend nan|a blend must be a number from 0 to 3600.000000, not 'nan'
clip a 2|clip 'a' is defined already
clip b 1 event 1.5 Late|an event's time is past the clip's end
clip b 1 event 0.5|event takes a time and a function
clip b -1|a clip's length must be a number from 0 to 3600.000000, not '-1'
clip b 1 backwards|unknown clip option 'backwards'
frames 1.5 0.1|a frame count must be a whole number, not '1.5'
frames 2 inf|a frame's duration must be a number from 0 to 3600.000000, not 'inf'
frames 2|frames takes 2 values
pause 2|expected 0 or 1, not '2'
speed|speed takes 1 value
jump 1e9|jump must be a number from 0 to 100.000000, not '1e9'
print now|print takes 0 values
CASES

help=$("$motionsim" --help) || fail "--help: exit $?"
grep -q '^usage: motionsim springs|clips' <<<"$help" || fail "--help prints no usage"
status=0
"$motionsim" --bogus 2>"$errors" >/dev/null || status=$?
[ "$status" = 2 ] && [ "$(wc -l <"$errors")" = 1 ] || fail "unknown option: exit $status"

[ "$failures" = 0 ] || exit 1
echo "motionsim clips: all checks passed"
