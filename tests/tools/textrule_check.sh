#!/usr/bin/env bash
# End-to-end checks of build/bin/textrule: each rule on a few of its cases, the JSON forms, raised
# version errors (stdout, exit 1) and bad arguments (one line on stderr, exit 2).
# Usage: textrule_check.sh TOOL_DIR
set -euo pipefail
textrule="$1/textrule"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expect() {  # expected stdout, then the tool's arguments
    local want=$1 got
    shift
    got=$("$textrule" "$@" 2>/dev/null) || { fail "exit $?: $*: $got"; return; }
    [ "$got" = "$want" ] || fail "$*: got '$got', expected '$want'"
}
expect_exit() {  # exit code, expected stdout, then the tool's arguments
    local code=$1 want=$2 rc=0 got
    shift 2
    got=$("$textrule" "$@" 2>/dev/null) || rc=$?
    [ "$rc" = "$code" ] || fail "exit $rc, expected $code: $*"
    [ "$got" = "$want" ] || fail "$*: got '$got', expected '$want'"
}
expect_usage() {
    local rc=0 err
    err=$("$textrule" "$@" 2>&1 >/dev/null) || rc=$?
    [ "$rc" = 2 ] || fail "exit $rc, expected 2: $*"
    [ -n "$err" ] && [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr: $*: $err"
}

expect "9999" ConvertLargeNumberToMinimumString 9999
expect "1.2万" ConvertLargeNumberToMinimumString 12345
expect "-1.2万" ConvertLargeNumberToMinimumString -12345
expect "9999.5万" ConvertLargeNumberToMinimumString 99995000
expect "1億" ConvertLargeNumberToMinimumString 99999999
expect "1億" ConvertLargeNumberToMinimumString 99999600
expect "1,234.6億" ConvertLargeNumberToMinimumString 123456789012 true
expect "1兆" ConvertLargeNumberToMinimumString 999996000000
expect "0" ToCurrencyString 0.05
expect "12" ToCurrencyString 12.0
expect "1234.5" ToCurrencyString 1234.56
expect "-0.1" ToCurrencyString -0.05
expect "1234.5" ParseDecimal "1,234.5"
expect "-12.5" ParseDecimal " (12.50) "
expect "0" ParseDecimal "abc"
expect "True 0" TryParseDecimal ""
expect "True 150" TryParseDecimal "1.5e2"
expect "False 0" TryParseDecimal "1e99"
expect "abc..." TruncateAndAppendEllipsis abcdefgh 6
expect "ab..." TruncateAndAppendEllipsis ab.defgh 6
expect "True" IsValidUrl "https://example.com/a?b=1 now"
expect "False" IsValidUrl "read https://example.com/a?b=1 now"
expect "False" IsValidUrl "example.com"
expect "True" ContainsSameWordNormalized "ね こ" "ネコ"
expect "True" ContainsSameWordNormalized "ｶﾀｶﾅ" "カタカナ"
expect "False" ContainsSameWordNormalized "ばか" "はか"
expect "**バカ**" ReplaceSameWordNormalized "ばかバカばか" "ばか" "**"
expect "m=a+b%2f1&p=u1&d=dev" --mid "a b/1" --pid u1 --did dev ReplaceUserFormatString "m=[@mid]&p=[@pid]&d=[@did]" true
expect "m=a b/1&p=" --mid "a b/1" ReplaceUserFormatString "m=[@mid]&p=[@pid]" false
expect "user_login_event" ToSnakeCase userLoginEvent
expect "-x_y" ToSnakeCase -xY
expect "True" CustomStartsWith abc ab
expect "False" CustomStartsWith abd abc
expect "True" CustomEndsWith bc abc
expect '["a","1"]' GetQuery "https://x/p?a=1&b=2=3&c=x" a
expect '[null,null]' GetQuery "https://x/p?a=1&b=2=3&c=x" b
expect "True" AreIntegerPartsEqual -0.5 0.5
expect "False" AreIntegerPartsEqual 2 1.5
expect '{"IsParseSuccess":true,"Path":"profile","parameters":{"mid":"abc"}}' AppScheme "app:profile?mid=abc"
expect '{"IsParseSuccess":true,"Path":"x","parameters":{"a b":"c&d","z":"1"}}' AppScheme "app:x?z=1&a%20b=c%26d&q=1=2"
expect '{"IsParseSuccess":false,"Path":null,"parameters":{}}' AppScheme "APP:profile"
for v in "1.6.0 Review" "1.1.9 LowerLimit" "1.5.0 Valid" "1.5.1 UpperLimit" "1.2.0 Valid"; do
    set -- $v
    expect "$2" VersionCheck 1.2.0 1.5.0 1.6.0 "$1"
done
expect_exit 1 "VersionException Unknown" VersionCheck 1.2.0 1.5.0 1.6.0 1.2
expect_exit 1 "VersionException Unknown" VersionCheck 1.2.0 1.5.0 1.6.0 1.2.3.4
expect_exit 1 "FormatException" VersionCheck 1.2.0 1.5.0 1.6.0 1.x.0

# Bad arguments.
expect_usage
expect_usage --bogus IsValidUrl x
expect_usage NoSuchFunction
expect_usage IsValidUrl
expect_usage IsValidUrl a b
expect_usage ConvertLargeNumberToMinimumString 12x
expect_usage ConvertLargeNumberToMinimumString 1 maybe
expect_usage TruncateAndAppendEllipsis abc 2
expect_usage --mid
grep -q "usage: textrule" <<< "$("$textrule" --help)" || fail "--help"

if [ "$failures" -gt 0 ]; then
    echo "$failures textrule check(s) failed" >&2
    exit 1
fi
echo "textrule: all checks passed"
