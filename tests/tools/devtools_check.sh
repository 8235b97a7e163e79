#!/usr/bin/env bash
# Checks build/bin/devtools: webhook posts to the local server (payload read back, 2xx and failed
# answers, an empty body, the address kept out of the output), the address listing, deep links, the
# monitor's lines and bad arguments. Usage: devtools_check.sh TOOL_DIR
set -euo pipefail
devtools="$1/devtools"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

source "$(dirname "${BASH_SOURCE[0]}")/localserver_start.sh" "$1"
hook="$base/services/T01/B02/hook-secret"

run() {  # run EXPECTED_STATUS WHAT ARGS... ; output in $work/out.txt and $work/err.txt
    local code=$1 what=$2 status=0; shift 2
    "$@" > "$work/out.txt" 2> "$work/err.txt" || status=$?
    [ "$status" = "$code" ] || fail "$what: exit $status, expected $code ($(cat "$work/err.txt"))"
    if grep -q "hook-secret" "$work/out.txt" "$work/err.txt"; then fail "$what: the webhook address was shown"; fi
}

run 0 "a post" env PLUMETTA_SLACKHOOKURL="$hook" "$devtools" slack --username builder --icon :robot_face: "nightly build failed" "step 3" "#D00000" "log tail" "#999999"
[ "$(cat "$work/out.txt")" = "slack post done." ] || fail "a post printed: $(cat "$work/out.txt")"
python3 - "$hook" <<'PY' || fail "the stored payload is not the expected one"
import json, sys, urllib.request
body = urllib.request.urlopen(sys.argv[1]).read().decode("utf-8")
payload = json.loads(body)
assert list(payload) == ["username", "icon_emoji", "text", "attachments"], list(payload)
assert payload["username"] == "builder" and payload["icon_emoji"] == ":robot_face:", payload
assert payload["text"].endswith("\nnightly build failed") and " | " in payload["text"].split("\n")[0], payload["text"]
assert payload["attachments"] == [{"text": "step 3", "color": "#D00000"}, {"text": "log tail", "color": "#999999"}], payload
PY

run 0 "an error report" env PLUMETTA_SLACKHOOKURL="$hook" "$devtools" slack-error "NullReferenceException" "at Main()" "user 42"
python3 - "$hook" <<'PY' || fail "the stored error report is not the expected one"
import json, sys, urllib.request
payload = json.loads(urllib.request.urlopen(sys.argv[1]).read().decode("utf-8"))
assert payload["text"].endswith("\nuser 42\nNullReferenceException"), payload["text"]
assert payload["attachments"] == [{"text": "at Main()", "color": "#D00000"}], payload
assert payload["username"] == "devtools", payload
PY

run 0 "an empty body" env PLUMETTA_SLACKHOOKURL="$base/services/empty" "$devtools" slack ""
[ ! -s "$work/out.txt" ] || fail "an empty body printed: $(cat "$work/out.txt")"
status=$(python3 -c "import sys,urllib.request,urllib.error
try: urllib.request.urlopen(sys.argv[1]); print(200)
except urllib.error.HTTPError as e: print(e.code)" "$base/services/empty")
[ "$status" = 404 ] || fail "an empty body was sent ($status)"

run 1 "no server" env PLUMETTA_SLACKHOOKURL="http://127.0.0.1:1/hook-secret" "$devtools" slack "report"
grep -q "slack post failed" "$work/out.txt" || fail "no server printed: $(cat "$work/out.txt")"
run 1 "no address" env -u PLUMETTA_SLACKHOOKURL "$devtools" slack "report"
grep -q "no webhook address" "$work/out.txt" || fail "no address printed: $(cat "$work/out.txt")"

run 0 "deep link" "$devtools" deeplink "plumetta://post/12?ref=share"
[ "$(cat "$work/out.txt")" = "post/12?ref=share" ] || fail "deep link printed: $(cat "$work/out.txt")"
run 1 "a link with three pieces" "$devtools" deeplink "a://b://c"
[ ! -s "$work/out.txt" ] || fail "a link with three pieces printed: $(cat "$work/out.txt")"

run 0 "monitor" "$devtools" monitor
[ "$(wc -l < "$work/out.txt")" = 2 ] || fail "monitor printed: $(cat "$work/out.txt")"
grep -Eq '^FriendlyName=devtools, CPU=[0-9.E+-]+ms$' "$work/out.txt" || fail "monitor's first line: $(cat "$work/out.txt")"
grep -Eq '^Allocated [0-9]{1,3}(,[0-9]{3})* bytes of which -?[0-9]{1,3}(,[0-9]{3})* survived GCs$' "$work/out.txt" \
    || fail "monitor's second line: $(cat "$work/out.txt")"

run 0 "ips" "$devtools" ips
run 0 "ips with details" "$devtools" ips --details --v6
run 0 "ip" "$devtools" ip --v6

bad() {
    local what=$1 status=0; shift
    "$devtools" "$@" > /dev/null 2> "$work/err.txt" || status=$?
    [ "$status" = 2 ] || fail "$what: exit $status"
    [ "$(wc -l < "$work/err.txt")" = 1 ] || fail "$what: stderr was $(cat "$work/err.txt")"
}
bad "no command"
bad "unknown command" frobnicate
bad "slack without body" slack
bad "slack with half a pair" slack body text
bad "slack with an unknown option" slack --channel x body
bad "username without value" slack --username
bad "slack-error with two" slack-error a b
bad "ips with a stray" ips --v4
bad "ip with details" ip --details
bad "deeplink without link" deeplink
bad "monitor with an argument" monitor now
grep -q usage <<< "$("$devtools" --help)" || fail "--help prints no usage"

[ "$failures" = 0 ] || exit 1
echo "devtools: all checks passed"
