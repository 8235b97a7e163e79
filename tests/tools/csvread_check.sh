#!/usr/bin/env bash
# Checks build/bin/csvread: the key and header forms, separators, quotes, skipped and short rows,
# and the exit codes. Usage: csvread_check.sh TOOL_DIR
set -euo pipefail
csvread="$1/csvread"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '\xef\xbb\xbfkey,en,ja\r\nhello,Hello,こんにちは\r\n# a comment\r\n\r\nshort,Short\r\nquote,"a ""b"", c",引用\r\nbye,Bye,さようなら\r\nhello,Again,もう一度\r\n' > sheet.csv

expected=$(printf 'hello\tこんにちは\nquote\t引用\nbye\tさようなら')
actual=$("$csvread" sheet.csv ja 2> warnings.txt)
[ "$actual" = "$expected" ] || fail "key form gave: $actual"
grep -q 'line 5' warnings.txt || fail "no warning about the short row: $(cat warnings.txt)"
grep -q 'already exists key: hello' warnings.txt || fail "no warning about the repeated key: $(cat warnings.txt)"

expected='{"key":"hello","en":"Hello","ja":"こんにちは"}
{"key":"quote","en":"a \"b\", c","ja":"引用"}
{"key":"bye","en":"Bye","ja":"さようなら"}'
actual=$("$csvread" --header sheet.csv 2> /dev/null)
[ "$actual" = "$expected" ] || fail "header form gave: $actual"

printf 'id;name\n1;one, two\n' > semi.csv
[ "$("$csvread" --header semi.csv)" = '{"id":"1","name":"one, two"}' ] || fail "semicolon separator"
[ "$("$csvread" semi.csv nothing)" = "" ] || fail "a key in no row printed something"

status=0; "$csvread" missing.csv ja 2> err.txt || status=$?
[ "$status" = 1 ] && [ "$(wc -l < err.txt)" = 1 ] || fail "missing file: exit $status, $(cat err.txt)"
for args in "" "sheet.csv" "--header" "--bogus sheet.csv" "a b c"; do
    status=0
    # shellcheck disable=SC2086
    "$csvread" $args 2> err.txt > /dev/null || status=$?
    [ "$status" = 2 ] && [ "$(wc -l < err.txt)" = 1 ] || fail "arguments '$args': exit $status, $(cat err.txt)"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "csvread: all checks passed"
