#!/usr/bin/env bash
# Checks the shop list and the shop badge of build/bin/uikit-probe's shop scene against
# uikit_probe_shop_list.json: the badge table, the list's cells (a shop not started yet hidden in
# its slot, the fixed rate bonus, the rental mark, the common badges, the marks), the rental pop
# that is gone 6.3 s after the list opened and back for six seconds on a reopening, a tap that ends
# it at once, the wish mark, the closed-shop margin, and bad options, files and lines.
# Usage: uikit_probe_shop_list_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
here=$(cd "$(dirname "$0")" && pwd)
fixture="$here/uikit_probe_shop_list.json"
work=$(mktemp -d "${TMPDIR:-/tmp}/uikit-shop-list-$$-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# check WHAT SCRIPT EXPECTED [PATTERN [OPTION...]]: the script's echoes and the lines matching
# PATTERN (the scene's answers by default).
check() {
    local what=$1 script=$2 expected=$3 pattern=${4:-'^(badge|bonus|select|cell) '} output actual
    output=$(printf '%b' "$script" | "$probe" shop --fixture "$fixture" "${@:5}") || { fail "$what: exit $?"; return; }
    actual=$(printf '%s\n' "$output" | grep -E "^> |$pattern" || true)
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}
# expect_malformed SCRIPT OPTION...: exit 2 with one line on stderr.
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" shop "${@:2}" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script ${*:2}"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script ${*:2}: $err"
}
bad_fixture() {
    printf '%s' "$2" >"$work/$1.json"
    expect_malformed '' --fixture "$work/$1.json"
}

EXPECTATIONS_GO_HERE

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "uikit-probe shop list: all checks passed"
