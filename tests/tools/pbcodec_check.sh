#!/usr/bin/env bash
# pbcodec against protoc, an independent reader and writer of the same schemas.
#   pbcodec_check.sh TOOL_DIR PROTO_DIR
set -euo pipefail
tools=$1
schemas=$2
pbcodec="$tools/pbcodec"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

protoc_decode() { protoc -I "$schemas" --decode="pb.$1" sandbox.proto; }
protoc_encode() { protoc -I "$schemas" --encode="pb.$1" sandbox.proto; }

# JSON -> bytes, read back by protoc.
echo '{"msg":"hello"}' | "$pbcodec" encode EchoRequest >"$work/hello.bin"
[ "$(protoc_decode EchoRequest <"$work/hello.bin")" = 'msg: "hello"' ] || fail "protoc reads pbcodec's EchoRequest"
[ "$(od -An -tx1 "$work/hello.bin" | tr -d ' \n')" = "0a0568656c6c6f" ] || fail "EchoRequest bytes"

# Defaults encode to nothing at all.
echo '{"msg":""}' | "$pbcodec" encode EchoRequest >"$work/empty.bin"
[ ! -s "$work/empty.bin" ] || fail "an empty text encodes to zero bytes"
[ "$("$pbcodec" decode EchoRequest <"$work/empty.bin")" = '{}' ] || fail "zero bytes decode to {}"

# protoc's bytes -> JSON.
echo 'msg: "from protoc"' | protoc_encode EchoResponse >"$work/protoc.bin"
[ "$("$pbcodec" decode EchoResponse <"$work/protoc.bin")" = '{"msg":"from protoc"}' ] || fail "pbcodec reads protoc's EchoResponse"
# The same bytes read as the other message of the same shape.
[ "$("$pbcodec" decode EchoRequest <"$work/protoc.bin")" = '{"msg":"from protoc"}' ] || fail "EchoResponse bytes read as EchoRequest"

# Non-ASCII text: both writers produce the same bytes, and the JSON comes back unchanged.
json='{"msg":"こんにちは \"quoted\" \\ tab\t"}'
printf '%s' "$json" | "$pbcodec" encode EchoRequest >"$work/utf8.bin"
protoc_decode EchoRequest <"$work/utf8.bin" | protoc_encode EchoRequest >"$work/utf8-protoc.bin"
cmp -s "$work/utf8.bin" "$work/utf8-protoc.bin" || fail "protoc re-encodes pbcodec's bytes identically"
[ "$("$pbcodec" decode EchoRequest <"$work/utf8-protoc.bin")" = "$("$pbcodec" decode EchoRequest <"$work/utf8.bin")" ] ||
  fail "UTF-8 round trip"
[ "$("$pbcodec" decode EchoRequest <"$work/utf8.bin")" = '{"msg":"こんにちは \"quoted\" \\ tab\t"}' ] || fail "UTF-8 JSON text"

# Every error is one line on stderr, nothing on stdout, exit code 2.
expect_error() {
  local name=$1 input=$2
  shift 2
  local code=0
  printf '%b' "$input" | "$pbcodec" "$@" >"$work/out" 2>"$work/err" || code=$?
  [ "$code" = 2 ] || fail "$name: exit code $code"
  [ ! -s "$work/out" ] || fail "$name: wrote to stdout"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "$name: stderr is not one line: $(cat "$work/err")"
}
expect_error "unknown message" '{}' encode NoSuchMessage
expect_error "package given" '{}' encode pb.EchoRequest
expect_error "unknown nested message" '{}' encode EchoRequest.Inner
expect_error "bad name" '{}' decode '../EchoRequest'
expect_error "bad JSON" '{"msg":' encode EchoRequest
expect_error "unknown JSON field" '{"nope":1}' encode EchoRequest
expect_error "wrong JSON type" '{"msg":12}' encode EchoRequest
expect_error "truncated bytes" '\x0a\x05ab' decode EchoRequest
expect_error "invalid UTF-8 in a string" '\x0a\x02\xff\xfe' decode EchoRequest
expect_error "no arguments" ''
expect_error "unknown command" '' convert EchoRequest
expect_error "extra argument" '' decode EchoRequest more

if [ "$failures" -gt 0 ]; then
  echo "pbcodec: $failures check(s) failed" >&2
  exit 1
fi
echo "pbcodec: all checks passed"
