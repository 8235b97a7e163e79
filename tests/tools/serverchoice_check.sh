#!/usr/bin/env bash
# Checks build/bin/serverchoice: the title's server for each form of user key, the key the
# developer login switches to from each, and one line on stderr with exit 2 for bad arguments.
# Usage: serverchoice_check.sh TOOL_DIR
set -uo pipefail
tool="$1/serverchoice"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect EXPECTED ARGS...: one line on stdout, exit 0.
expect() {
    local expected=$1; shift
    local actual status=0
    actual=$("$tool" "$@" 2>&1) || status=$?
    [ "$status" = 0 ] && [ "$actual" = "$expected" ] || fail "$*: exit $status, got '$actual', expected '$expected'"
}

servers="dev,stg,prod"
# The title: "default", no "_", two or more "_" and unknown names keep the first record; NAME_ANY
# with a configured NAME picks that record, whatever follows the "_".
while read -r key expected; do
    expect "$expected" --servers "$servers" title "$key"
done <<'CASES'
default dev
stg dev
stg_1_2 dev
stg__ dev
qa_1 dev
stg_1 stg
prod_x prod
prod_ prod
_1 dev
CASES

# The developer login from no earlier choice: NAME_SLOT with a decimal slot is kept as it is,
# whether or not NAME is configured; anything else becomes the first server's slot 0.
while read -r key expected; do
    expect "$expected" --servers "$servers" login "$key"
done <<'CASES'
default dev_0
stg_2 stg_2
gone_1 gone_1
stg_x dev_0
stg_1_2 dev_0
stg_ dev_0
stg_+1 dev_0
stg_99999999999 dev_0
stg_-1 stg_-1
CASES

# bad arguments: one line on stderr, nothing on stdout, exit 2.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bad() {
    local status=0
    "$tool" "$@" > "$work/out" 2> "$work/err" || status=$?
    [ "$status" = 2 ] || fail "$*: exit $status, expected 2"
    [ ! -s "$work/out" ] || fail "$*: wrote to stdout"
    [ "$(wc -l < "$work/err")" = 1 ] || fail "$*: stderr is not one line: $(cat "$work/err")"
}
bad title default
bad --servers dev title
bad --servers dev choose default
bad --servers "dev,,stg" title default
bad --servers "" login default
bad --servers dev --servers stg title default
bad --servers dev title default extra
bad --servers

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "serverchoice: all checks passed"
