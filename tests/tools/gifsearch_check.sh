#!/usr/bin/env bash
# Checks build/bin/gifsearch against the local server's GIF service: pages, types, tagged
# addresses, a failing service and bad arguments. Usage: gifsearch_check.sh TOOL_DIR
set -euo pipefail
gifsearch="$1/gifsearch"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

source "$(dirname "${BASH_SOURCE[0]}")/localserver_start.sh" "$1"
export PLUMETTA_GIF_KEY=local-key

count() { printf '%s' "$1" | grep -c . || true; }

first=$("$gifsearch" --base "$base" search plumetta)
[ "$(count "$first")" = 35 ] || fail "page 0 of plumetta gave $(count "$first") addresses"
line=$(printf '%s\n' "$first" | head -n1)
case "$line" in
    "$base/media/gif000/200w.gif?cid="*"&is_verified=True") ;;
    *) fail "first address is $line" ;;
esac
last=$("$gifsearch" --base "$base" search plumetta --page 2)
[ "$(count "$last")" = 18 ] || fail "page 2 gave $(count "$last") addresses"
printf '%s\n' "$last" | head -n1 | grep -q '/media/gif080/' || fail "page 2 does not start at gif080"
red=$("$gifsearch" --base "$base" --type stickers search red sticker)
[ "$(count "$red")" = 5 ] || fail "red stickers (stk015 has no fixed-width rendition): $red"
trending=$("$gifsearch" --base "$base" --type stickers trending)
printf '%s\n' "$trending" | head -n1 | grep -q '/media/stk029/' || fail "trending stickers start with: $trending"
[ -z "$("$gifsearch" --base "$base" search no such words)" ] || fail "a search without hits printed something"

expect() {
    local code=$1 what=$2; shift 2
    local status=0
    "$@" 2> "$work/err.txt" > /dev/null || status=$?
    [ "$status" = "$code" ] || fail "$what: exit $status, expected $code"
    [ "$(wc -l < "$work/err.txt")" = 1 ] || fail "$what: stderr was: $(cat "$work/err.txt")"
}
expect 1 "no service" "$gifsearch" --base "http://127.0.0.1:1" search red
expect 1 "no GIF service at that address" "$gifsearch" --base "$base/nowhere" trending
expect 2 "no key" env -u PLUMETTA_GIF_KEY "$gifsearch" --base "$base" search red
expect 2 "no base" "$gifsearch" search red
expect 2 "bad type" "$gifsearch" --base "$base" --type clips search red
expect 2 "no words" "$gifsearch" --base "$base" search
expect 2 "bad page" "$gifsearch" --base "$base" trending --page -1
expect 2 "words for trending" "$gifsearch" --base "$base" trending red
expect 2 "not http" "$gifsearch" --base "file:///etc" search red
grep -q local-key "$work/err.txt" && fail "the key was shown"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "gifsearch: all checks passed"
