#!/usr/bin/env bash
# End-to-end checks of build/bin/rpcerror: the classification of failed sends, the flag functions,
# and bad arguments exit 2 with one line on stderr. Usage: rpcerror_check.sh TOOL_DIR
set -euo pipefail
rpcerror="$1/rpcerror"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expect() {  # expected stdout, then the tool's arguments
    local want=$1 got
    shift
    got=$("$rpcerror" "$@" 2>&1) || { fail "exit $?: $*: $got"; return; }
    [ "$got" = "$want" ] || fail "$*: got '$got', expected '$want'"
}
expect_exit2() {
    local rc=0 err
    err=$("$rpcerror" "$@" 2>&1 >/dev/null) || rc=$?
    [ "$rc" = 2 ] || fail "exit $rc, expected 2: $*"
    [ -n "$err" ] && [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr: $*: $err"
}
nl=$'\n'

# --- map: the routes
expect "NetworkError: SandboxServiceRpcClient.Echo${nl}StatusCode: PermissionDenied, MessageCode: AccountSuspended, Message: 停止中${nl}route=controllable status=7 code=AccountSuspended retryable=true parsed=true id=1" \
    map --status 7 --detail '{"id":"AccountSuspended","message":"停止中"}'
expect "NetworkError: PostServiceRpcClient.NewPost${nl}StatusCode: Internal, MessageCode: system_err, Message: not json${nl}route=system status=13 code=system_err retryable=true parsed=false id=9" \
    map --rpc PostServiceRpcClient.NewPost --id 9 --status 13 --detail 'not json'
expect "NetworkError: PostServiceRpcClient.NewPost${nl}StatusCode: Internal, MessageCode: system_err, Message: not json${nl}route=controllable status=13 code=system_err retryable=false parsed=false id=9" \
    map --status 13 --detail 'not json' --flags 1 --rpc PostServiceRpcClient.NewPost --id 9
# An empty detail: status 14 "system_err"; no token refresh for a 16.
expect "NetworkError: SandboxServiceRpcClient.Echo${nl}StatusCode: Unavailable, MessageCode: system_err, Message: ${nl}route=system status=14 code=system_err retryable=true parsed=false id=1" \
    map --status 16
expect "NetworkError: SandboxServiceRpcClient.Echo${nl}StatusCode: Unauthenticated, MessageCode: RequireRefreshAccessToken, Message: expired${nl}route=token-expiry status=16 code=RequireRefreshAccessToken retryable=true parsed=true id=1" \
    map --status 16 --detail '{"id":"RequireRefreshAccessToken","message":"expired"}'
expect "NetworkError: SandboxServiceRpcClient.Echo${nl}StatusCode: Unknown, MessageCode: grpc_unknown_err, Message: ${nl}route=system status=2 code=grpc_unknown_err retryable=false parsed=false id=1" \
    map --status 14
expect "NetworkError: SandboxServiceRpcClient.Echo${nl}StatusCode: Unavailable, MessageCode: Maintenance, Message: m${nl}route=controllable status=14 code=Maintenance retryable=true parsed=true id=1" \
    map --status 14 --detail '{"id":"Maintenance","message":"m"}'
# A JSON object without the members: an empty message code prints as nothing.
expect "NetworkError: SandboxServiceRpcClient.Echo${nl}StatusCode: NotFound, MessageCode: , Message: ${nl}route=controllable status=5 code= retryable=false parsed=true id=18446744073709551615" \
    map --status 5 --detail '{}' --flags 0 --id 18446744073709551615
expect "NetworkError: ReportServiceRpcClient.report${nl}StatusCode: Cancelled, MessageCode: request_cancelled, Message: request_cancelled${nl}route=cancellation status=1 code=request_cancelled retryable=false parsed=false id=0" \
    map --cancelled --rpc ReportServiceRpcClient.report --id 4
expect "NetworkError: SandboxServiceRpcClient.Echo${nl}StatusCode: Unknown, MessageCode: e, Message: disk full${nl}route=controllable status=2 code=e retryable=true parsed=false id=1" \
    map --other 'disk full'
expect "NetworkError: SandboxServiceRpcClient.Echo${nl}StatusCode: 42, MessageCode: system_err, Message: odd${nl}route=controllable status=42 code=system_err retryable=false parsed=false id=1" \
    map --status 42 --detail odd --flags 4

# --- flag
expect 1 flag add 1 3
expect 3 flag add 0 3
expect 5 flag add 1 4
expect True flag has 1 3
expect False flag has 0 7
expect 6 flag remove 7 1
expect 3 flag set 1 false true false
expect 7 flag set 0 true true true
expect -2147483648 flag remove -2147483648 7

# --- help and bad arguments
grep -q '^usage: rpcerror map' <<< "$("$rpcerror" --help)" || fail "--help"
"$rpcerror" flag -h | grep -q '^usage:' || fail "-h"
expect_exit2
expect_exit2 frobnicate
expect_exit2 map
expect_exit2 map --status 7 --cancelled
expect_exit2 map --cancelled --detail x
expect_exit2 map --status
expect_exit2 map --status seven
expect_exit2 map --status 99999999999
expect_exit2 map --status 7 --status 8
expect_exit2 map --status 7 --flags 1.5
expect_exit2 map --status 7 --id -1
expect_exit2 map --status 7 --verbose
expect_exit2 flag
expect_exit2 flag add 1
expect_exit2 flag add 1 2 3
expect_exit2 flag xor 1 2
expect_exit2 flag set 1 true true
expect_exit2 flag set 1 yes no maybe
expect_exit2 flag has one 1

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "rpcerror: all checks passed"
