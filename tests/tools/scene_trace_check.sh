#!/usr/bin/env bash
# Checks build/bin/scene-trace: a plain transition, a chain of waiting requests with one curtain, a
# chain back to the scene just left, the loading indicator, the return to the scene before, a forced load, and malformed scripts.
# Usage: scene_trace_check.sh TOOL_DIR
set -uo pipefail
trace="$1/scene-trace"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

check() {
    local what=$1 script=$2 expected=$3 actual status=0
    actual=$(printf '%b' "$script" | "$trace" 2>&1) || status=$?
    [ "$status" = 0 ] || { fail "$what: exit $status: $actual"; return; }
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}

check "the first scene, then home to the outfit scene" \
'load Home\nframes 60\nload Coord\nframes 60\nstate\n' \
'loading true
fade-in
changed Home
release
master
load 10_Home
open 10_Home
loading false
fade-out
loading true
fade-in
unload 10_Home
changed Coord
release
master
load 11_Coord
open 11_Coord
loading false
fade-out
current=Coord before=Home'

check "three requests during a transition: only the last is loaded, behind one curtain" \
'load Title\nframes 60\nload Home\nframes 2\nload Coord\nload Login\nload Home\nload Start\nframes 90\nstate\n' \
'loading true
fade-in
changed Title
release
load 01_Title
open 01_Title
loading false
fade-out
loading true
fade-in
unload 01_Title
changed Home
load 10_Home
open 10_Home
unload 10_Home
changed Start
load 00_Start
open 00_Start
loading false
fade-out
current=Start before=Home'

check "the loading indicator closes before the fade-out; back to the scene before" \
'load Title connecting\nframes 60\nload Login\nframes 60\nbefore\nframes 60\nstate\nload Unknown\nbefore\nframes 5\n' \
'connecting open
loading true
fade-in
changed Title
release
load 01_Title
open 01_Title
connecting close
loading false
fade-out
loading true
fade-in
unload 01_Title
changed Login
release
load 100_Login
open 100_Login
loading false
fade-out
loading true
fade-in
unload 100_Login
changed Title
release
load 01_Title
open 01_Title
loading false
fade-out
current=Title before=Login
loading true
fade-in'

check "a forced load while idle, and one during a transition that waits its turn" \
'force Title\nframes 60\nload Home\nframes 3\nforce Coord\nframes 90\nstate\n' \
'loading false
loading true
fade-in
changed Title
release
load 01_Title
open 01_Title
loading false
fade-out
loading true
fade-in
unload 01_Title
changed Home
load 10_Home
open 10_Home
unload 10_Home
changed Coord
release
master
load 11_Coord
open 11_Coord
loading false
fade-out
current=Coord before=Home'

for script in 'load Nowhere\n' 'frames x\n' 'frames -1\n' 'jump Home\n' 'load Home slowly\n' 'state now\n'; do
    status=0
    err=$(printf '%b' "$script" | "$trace" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "script '$script': exit $status, expected 2"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "script '$script': not one line on stderr: $err"
done

check "back to the title two frames into the switch to home, while the title's file is still going" \
'load Title\nframes 120\nload Home\nframes 2\nload Title\nframes 240\nstate\n' \
'loading true
fade-in
changed Title
release
load 01_Title
open 01_Title
loading false
fade-out
loading true
fade-in
unload 01_Title
changed Home
load 10_Home
open 10_Home
unload 10_Home
changed Title
release
load 01_Title
open 01_Title
loading false
fade-out
current=Title before=Home'

[ "$failures" = 0 ] || exit 1
echo "scene-trace: all checks passed"
