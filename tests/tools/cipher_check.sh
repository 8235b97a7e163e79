#!/usr/bin/env bash
# Checks build/bin/cipher against the openssl tool: PBKDF2-HMAC-SHA1 (openssl kdf) with
# AES-128-CBC (openssl enc) for encrypt/decrypt, and SHA-1 rounds with AES-128-ECB over the
# little-endian counter blocks for the seekable stream. Usage: cipher_check.sh TOOL_DIR
set -euo pipefail
cipher="$1/cipher"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
hex() { od -An -v -tx1 | tr -d ' \n'; }
unhex() { printf "$(sed 's/../\\x&/g' <<<"$1")"; }

password='pw for tests'
salt='salt of 12 b'
export PLUMETTA_PASSWORD="$password"

# --- encrypt / decrypt against openssl kdf + enc
derived=$(openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt "pass:$password" -kdfopt "salt:$salt" \
          -kdfopt iter:1000 PBKDF2 | tr -d ':\n')
key=${derived:0:32}
iv=${derived:32:32}
long_text=$(printf 'x%.0s' $(seq 1 100))
for text in "" "hello" "exactly 16 bytes" "日本語のテキスト" "$long_text"; do
    expected=$(printf '%s' "$text" | openssl enc -aes-128-cbc -K "$key" -iv "$iv" | base64 -w0)
    actual=$("$cipher" encrypt --salt "$salt" "$text")
    [ "$actual" = "$expected" ] || fail "encrypt '$text': $actual, openssl $expected"
    back=$("$cipher" decrypt --salt "$salt" "$expected")
    [ "$back" = "$text" ] || fail "decrypt of openssl's ciphertext of '$text' gave '$back'"
    plain=$(printf '%s' "$actual" | base64 -d | openssl enc -d -aes-128-cbc -K "$key" -iv "$iv")
    [ "$plain" = "$text" ] || fail "openssl decrypt of '$text' gave '$plain'"
done
[ "$("$cipher" encrypt --salt "$salt" hi | tail -c1 | hex)" = "0a" ] || fail "encrypt output does not end with a newline"

# Unset and empty both mean no password; openssl agrees with an empty one.
derived=$(openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt "hexpass:" -kdfopt "salt:$salt" -kdfopt iter:1000 PBKDF2 | tr -d ':\n')
expected=$(printf 'no password' | openssl enc -aes-128-cbc -K "${derived:0:32}" -iv "${derived:32:32}" | base64 -w0)
[ "$(env -u PLUMETTA_PASSWORD "$cipher" encrypt --salt "$salt" 'no password')" = "$expected" ] || fail "unset password"
[ "$(PLUMETTA_PASSWORD= "$cipher" encrypt --salt "$salt" 'no password')" = "$expected" ] || fail "empty password"

# --- stream against the counter blocks
digest=$( { printf '%s' "$password"; printf '%s' "$salt"; } | openssl dgst -sha1 -binary | hex)
for _ in $(seq 2 100); do digest=$(unhex "$digest" | openssl dgst -sha1 -binary | hex); done
stream_key=${digest:0:32}

le64() {
    local h
    h=$(printf '%016x' "$1")
    printf '%s' "${h:14:2}${h:12:2}${h:10:2}${h:8:2}${h:6:2}${h:4:2}${h:2:2}${h:0:2}0000000000000000"
}
# Expected output of the stream for plaintext hex $2 at position $1.
expected_stream() {
    local offset=$1 plain=$2 length=$((${#2} / 2))
    local first=$((offset / 16 + 1)) last=$(((offset + length - 1) / 16 + 1)) blocks="" c
    for ((c = first; c <= last; c++)); do blocks+=$(le64 "$c"); done
    local keystream
    keystream=$(unhex "$blocks" | openssl enc -aes-128-ecb -nopad -K "$stream_key" | hex)
    keystream=${keystream:$(((offset % 16) * 2))}
    local out="" i
    for ((i = 0; i < length; i++)); do
        out+=$(printf '%02x' $((0x${plain:i*2:2} ^ 0x${keystream:i*2:2})))
    done
    printf '%s' "$out"
}
plain_hex=$(printf 'The seekable stream, read from anywhere: 0123456789abcdef!' | hex)
for offset in 0 5 14 15 16 17 1000003 1099511627781; do
    expected=$(expected_stream "$offset" "$plain_hex")
    actual=$(unhex "$plain_hex" | "$cipher" stream --salt "$salt" --offset "$offset" | hex)
    [ "$actual" = "$expected" ] || fail "stream at $offset: $actual, expected $expected"
done
three=$(unhex "000000" | "$cipher" stream --salt "$salt" --offset 14 | hex)
[ "$three" = "$(expected_stream 14 000000)" ] || fail "3 bytes from 14 cross the block boundary wrongly"
# Deciphering is the same operation, and no newline is added.
round=$(unhex "$plain_hex" | "$cipher" stream --salt "$salt" --offset 9 | "$cipher" stream --salt "$salt" --offset 9 | hex)
[ "$round" = "$plain_hex" ] || fail "stream twice does not give the input back"
[ -z "$("$cipher" stream --salt "$salt" </dev/null | hex)" ] || fail "empty input gave output"

# --- exit codes: one line on stderr each
expect_exit() {
    local want=$1
    shift
    local err rc=0
    err=$("$@" 2>&1 >/dev/null) || rc=$?
    [ "$rc" = "$want" ] || fail "exit $rc, expected $want: ${*:2}"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && [ -n "$err" ] || fail "not one line on stderr: ${*:2}: $err"
}
good=$("$cipher" encrypt --salt "$salt" secret)
expect_exit 1 "$cipher" encrypt --salt 1234567 text
expect_exit 1 "$cipher" decrypt --salt 1234567 "$good"
expect_exit 1 "$cipher" stream --salt 1234567
expect_exit 1 "$cipher" decrypt --salt "$salt" 'not base64!'
expect_exit 1 env PLUMETTA_PASSWORD=other "$cipher" decrypt --salt "$salt" "$good"
expect_exit 1 "$cipher" decrypt --salt "other salt" "$good"
expect_exit 2 "$cipher"
expect_exit 2 "$cipher" shuffle --salt "$salt" x
expect_exit 2 "$cipher" encrypt x
expect_exit 2 "$cipher" encrypt --salt "$salt"
expect_exit 2 "$cipher" encrypt --salt "$salt" a b
expect_exit 2 "$cipher" encrypt --salt "$salt" --offset 3 a
expect_exit 2 "$cipher" stream --salt "$salt" --offset abc
expect_exit 2 "$cipher" stream --salt "$salt" --offset -1
expect_exit 2 "$cipher" stream --salt "$salt" extra
expect_exit 2 "$cipher" encrypt --salt
expect_exit 2 "$cipher" encrypt --salt "$salt" --unknown x

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "cipher: all checks passed"
