#!/usr/bin/env python3
"""End-to-end check of build/bin/rpcprobe: scenario scripts run one client core against the
in-process local server under the test clock, and the events printed are compared line by line.
Covers the serial queue and the order callers resume in, the token check at 9, 10 and 11 s, the
no-auth scope, parking behind the request that started a refresh, refreshes that report false
(also from the refresh's own status-16 call), a call made while the refresh's call is on the wire, an unauthenticated answer without a refresh
operation, no reachability and resuming with 0, pause, a clear during a call, cancellations while
queued, the Closed rule with controllable and system errors and the resend's back-off and pause, the loading flag, shutdown, and the
usage and error exits.

Usage: rpcprobe_check.py TOOL_DIR
"""
import subprocess
import sys
from pathlib import Path

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(tool, script, *args):
    return subprocess.run([str(tool), *args], input=script.encode(), capture_output=True, timeout=120)


def expect(tool, name, commands, expected, *args):
    result = run(tool, "\n".join(commands) + "\n", *args)
    lines = result.stdout.decode().splitlines()
    if result.returncode != 0:
        fail(f"{name}: exit {result.returncode}: {result.stderr.decode('utf-8', 'replace')}")
    elif lines != expected:
        fail(f"{name}: got\n  " + "\n  ".join(lines) + "\nexpected\n  " + "\n  ".join(expected))


ECHO = "SandboxServiceRpcClient.Echo"
ECHO_AUTH = "SandboxServiceRpcClient.EchoAuth"
REFRESH = "AuthServiceRpcClient.RefreshAccessToken"
CLEARED = "error 1 request_cancelled clear 0"

SCENARIOS = [
    ("back to back: the second is sent after the first caller resumed",
     ["call a", "call b", "wait"],
     ["loading true", "send a auth=-", "result a ok", "send b auth=-", "result b ok", "loading false"]),

    ("a token expiring in 9 s is refreshed before the call is queued",
     ["token old 9000", "call a", "wait"],
     ["refresh start", "send refresh auth=Bearer old", "result refresh ok", "refresh true",
      "loading true", "send a auth=Bearer t1", "result a ok", "loading false"]),

    ("a token expiring in exactly 10 s is refreshed",
     ["token old 10000", "call a", "wait"],
     ["refresh start", "send refresh auth=Bearer old", "result refresh ok", "refresh true",
      "loading true", "send a auth=Bearer t1", "result a ok", "loading false"]),

    ("a token expiring in 11 s is not refreshed",
     ["token old 11000", "call a", "wait"],
     ["loading true", "send a auth=Bearer old", "result a ok", "loading false"]),

    ("the token is checked on the core's clock at registration",
     ["token old 12000", "advance 2000", "call a", "wait"],
     ["refresh start", "send refresh auth=Bearer old", "result refresh ok", "refresh true",
      "loading true", "send a auth=Bearer t1", "result a ok", "loading false"]),

    ("a call made while the refresh's own call is on the wire is refreshed for and sent again",
     ["token old 600000", "answer EchoAuth 16 expired", "hold RefreshAccessToken", "call a EchoAuth", "wait",
      "call z EchoAuth", "answer EchoAuth 0", "answer EchoAuth 16 expired", "release RefreshAccessToken", "wait"],
     ["loading true", "send a auth=Bearer old", "refresh start", "loading false", "send refresh auth=Bearer old",
      "loading true", "result refresh ok", "refresh true", "send a auth=Bearer t1", "result a ok",
      "send z auth=Bearer t1", "refresh start", "loading false", "send refresh auth=Bearer t1", "result refresh ok",
      "refresh true", "loading true", "send z auth=Bearer t2", "result z ok", "loading false"]),

    ("inside a no-auth scope an expired token is not refreshed and still goes out",
     ["token old -1000", "noauth open", "call a", "wait", "noauth close"],
     ["loading true", "send a auth=Bearer old", "result a ok", "loading false"]),

    ("an unauthenticated answer refreshes and sends again; one sent meanwhile is parked behind it",
     ["token old 60000", "hold EchoAuth", "call a EchoAuth", "call b EchoAuth", "wait",
      "release EchoAuth", "wait"],
     ["loading true", "send a auth=Bearer old", "refresh start", "send b auth=Bearer old", "loading false",
      "send refresh auth=Bearer old", "result refresh ok", "refresh true", "loading true",
      "send a auth=Bearer t1", "result a ok", "send b auth=Bearer t1", "result b ok", "loading false"]),

    ("a registration during a refresh does not wait for it and queues behind the refresh call",
     ["token old 60000", "hold RefreshAccessToken", "call a EchoAuth", "wait", "call b", "release RefreshAccessToken",
      "wait"],
     ["loading true", "send a auth=Bearer old", "refresh start", "loading false", "send refresh auth=Bearer old",
      "loading true", "result refresh ok", "refresh true", "send a auth=Bearer t1", "result a ok",
      "send b auth=Bearer t1", "result b ok", "loading false"]),

    ("a refresh that reports false answers everyone and shuts the core down",
     ["token old 60000",
      'answer Echo 5 {"id":"Closed","message":"held"}', "call h rule=closed", "wait",
      "hold Echo", "call y", "wait", "call p EchoAuth",
      "token old 5000", "call x", "call q",
      "answer RefreshAccessToken 14 down", "release Echo", "wait", "call late"],
     ["loading true", "send h auth=Bearer old", "controllable Closed 5 1", "loading false",
      "loading true", "send y auth=Bearer old", "refresh start", "result y ok", "send p auth=Bearer old",
      "send refresh auth=Bearer old", "system grpc_unknown_err 2 5",
      f"result refresh error 2 grpc_unknown_err {REFRESH} 5", "refresh false",
      f"result h {CLEARED}", f"result q {CLEARED}", f"result p {CLEARED}",
      f"result x error 1 request_cancelled {ECHO} 0",
      "loading false", "loading false", "result late error 1 request_cancelled shutdown 0"]),

    ("the refresh's own unauthenticated call is answered at once, unpublished, and the refresh fails",
     ["token old 5000", 'answer RefreshAccessToken 16 {"id":"Unauthenticated","message":"no"}', "call a", "wait",
      "call b"],
     ["refresh start", "send refresh auth=Bearer old",
      f"result refresh error 16 Unauthenticated {REFRESH} 2", "refresh false",
      f"result a error 1 request_cancelled {ECHO} 0", "loading false",
      "result b error 1 request_cancelled shutdown 0"]),

    ("without a refresh operation an unauthenticated answer goes to its caller, unpublished",
     ["call a EchoAuth", "wait", "call b", "wait"],
     ["loading true", "send a auth=-", f"result a error 16 Unauthenticated {ECHO_AUTH} 1", "loading false",
      "loading true", "send b auth=-", "result b ok", "loading false"]),

    ("without reachability nothing is sent until resumed; a registration runs the queue again; calls keep their order",
     ["offline", "call a", "call b", "call c", "wait", "online", "resume 0", "wait"],
     ["loading true", "system network_not_reachable 2 0", "system network_not_reachable 2 0",
      "system network_not_reachable 2 0", "send a auth=-", "result a ok", "send b auth=-", "result b ok",
      "send c auth=-", "result c ok", "loading false"]),

    ("paused: a registration only queues",
     ["pause on", "call d", "wait"],
     []),

    ("paused: a finished send still starts the next; resuming runs the queue",
     ["hold Echo", "call a", "wait", "pause on", "call b", "call c", "release Echo", "wait",
      "call d", "wait", "pause off", "resume 0", "wait"],
     ["loading true", "send a auth=-", "result a ok", "send b auth=-", "result b ok", "send c auth=-",
      "result c ok", "loading false", "loading true", "send d auth=-", "result d ok", "loading false"]),

    ("a clear during a call answers at once; the late answer reaches nobody",
     ["hold Echo", "call a", "wait", "clear", "release Echo", "wait", "call b", "wait"],
     ["loading true", "send a auth=-", f"result a {CLEARED}", "loading false",
      "loading true", "send b auth=-", "result b ok", "loading false"]),

    ("requests cancelled while queued finish in the same pump run that sends the next",
     ["hold Echo", "call a", "call b", "call c rule=ignore", "call d", "wait", "cancel b", "cancel c",
      "release Echo", "wait"],
     ["loading true", "send a auth=-", "result a ok", "system request_cancelled 1 0",
      f"result b error 1 request_cancelled {ECHO} 0", f"result c error 1 request_cancelled {ECHO} 0",
      "send d auth=-", "result d ok", "loading false"]),

    ("a cancellation while the call runs is delivered and never published",
     ["hold Echo", "call a", "call b", "wait", "cancel a", "wait"],
     ["loading true", "send a auth=-", f"result a error 1 request_cancelled {ECHO} 0", "send b auth=-",
      "result b ok", "loading false"]),

    ("closed: a controllable error is published and held until resumed, or cleared",
     ['answer Echo 5 {"id":"Oops","message":"m"}', "call a rule=closed", "wait", "resume a",
      'answer Echo 5 {"id":"Oops","message":"m"}', "call b rule=closed", "wait", "clear", "resume b"],
     ["loading true", "send a auth=-", "controllable Oops 5 1", "loading false",
      f"result a error 5 Oops {ECHO} 1",
      "loading true", "send b auth=-", "controllable Oops 5 2", "loading false", f"result b {CLEARED}"]),

    ("closed: a system error is published and the call is sent again a second later; its success reaches the caller",
     ["answer Echo 14", "call a rule=closed", "wait", "advance 500", "wait", "advance 500", "wait", "resume a"],
     ["loading true", "send a auth=-", "system grpc_unknown_err 2 1", "send a auth=-", "result a ok",
      "loading false"]),

    ("closed: while paused a failed call waits for the resume instead of being sent again",
     ["answer Echo 14", "call a rule=closed", "wait", "pause on", "advance 5000", "wait", "pause off", "resume 0",
      "wait"],
     ["loading true", "send a auth=-", "system grpc_unknown_err 2 1", "send a auth=-", "result a ok",
      "loading false"]),

    ("open: a system error reaches the caller and the queued id is dropped; ignore publishes nothing",
     ['answer Echo 13 {"id":"Broken","message":"m"}', "answer Echo 14", "call a", "call b rule=ignore", "wait",
      "call c", "wait"],
     ["loading true", "send a auth=-", "controllable Broken 13 1", f"result a error 13 Broken {ECHO} 1",
      "send b auth=-", f"result b error 2 grpc_unknown_err {ECHO} 2", "loading false",
      "loading true", "send c auth=-", "result c ok", "loading false"]),

    ("the loading flag follows the calls that ask for it, and shutdown repeats false",
     ["call a flags=0", "wait", "call b flags=1", "call c flags=0", "wait", "shutdown"],
     ["send a auth=-", "result a ok", "loading true", "send b auth=-", "result b ok", "loading false",
      "send c auth=-", "result c ok", "loading false"]),

    ("shutdown answers what is queued and in flight; later calls are refused at once",
     ["hold Echo", "call a", "call b", "wait", "shutdown", "call c", "release Echo", "wait"],
     ["loading true", "send a auth=-", f"result a {CLEARED}", f"result b {CLEARED}", "loading false",
      "loading false", "result c error 1 request_cancelled shutdown 0"]),

    ("an equal call still pending is refused as a duplicate",
     ["hold Echo", "call a", "call a", "release Echo", "wait"],
     ["loading true", "send a auth=-", f"result a error 2 grpc_request_duplicate_err {ECHO} 0",
      "result a ok", "loading false"]),
]

BAD_LINES = [
    "frobnicate",
    "answer Nope 1",
    "answer Echo 17",
    "answer Echo",
    "call",
    "call a flags=8",
    "call a rule=sometimes",
    "call a Echo EchoAuth",
    "cancel nobody",
    "resume nobody",
    "pause maybe",
    "noauth close",
    "advance -5",
    "token t1",
    "wait now",
]


# Through a network session: the fade handler's indicator calls, cookies and checksums.
SESSION_SCENARIOS = [
    ("set-cookie entries become the cookies of later calls; a header without them clears them",
     ["header Echo set-cookie a=1", "header Echo set-cookie b=2", "trailer Echo master-checksum c1",
      "trailer Echo master-checksum", "call x", "wait", "call y", "wait", "header Echo x-other 1", "call z", "wait",
      "call w", "wait"],
     ["connecting open", "loading true", "send x auth=- cookies=-", "result x ok", "checksum c1",
      "connecting close", "loading false",
      "connecting open", "loading true", "send y auth=- cookies=a=1|b=2", "result y ok", "connecting close",
      "loading false",
      "connecting open", "loading true", "send z auth=- cookies=a=1|b=2", "result z ok", "connecting close",
      "loading false",
      "connecting open", "loading true", "send w auth=- cookies=-", "result w ok", "connecting close",
      "loading false"]),

    ("a trailer alone leaves the cookies; a failed answer does not use the entries up",
     ["header Echo set-cookie s=1", "call a", "wait", "answer Echo 9", "header Echo set-cookie t=2",
      "trailer Echo master-checksum c2", "call b rule=ignore", "wait", "call c", "wait", "call d", "wait"],
     ["connecting open", "loading true", "send a auth=- cookies=-", "result a ok", "connecting close",
      "loading false",
      "connecting open", "loading true", "send b auth=- cookies=s=1", "result b error 14 system_err SandboxServiceRpcClient.Echo 2",
      "connecting close", "loading false",
      "connecting open", "loading true", "send c auth=- cookies=s=1", "result c ok", "checksum c2",
      "connecting close", "loading false",
      "connecting open", "loading true", "send d auth=- cookies=t=2", "result d ok", "connecting close",
      "loading false"]),

    ("clear goes through the session and the indicator closes once",
     ["hold Echo", "call a", "call b", "wait", "clear", "release Echo", "wait"],
     ["connecting open", "loading true", "send a auth=- cookies=-", "result a " + CLEARED, "result b " + CLEARED,
      "connecting close", "loading false"]),

    ("errors come through the session's streams; resume goes through the session",
     ["answer Echo 14 down", "call a", "wait", "resume a", "wait"],
     ["connecting open", "loading true", "send a auth=- cookies=-", "system grpc_unknown_err 2 1",
      "result a error 2 grpc_unknown_err SandboxServiceRpcClient.Echo 1", "connecting close", "loading false"]),
]

SESSION_BAD_LINES = ["header Echo", "header Echo Upper v", "trailer Echo grpc-status 0", "header Nope k v",
                     "header Echo k caf\u00e9", "trailer Echo key-bin v"]


def main():
    tool = Path(sys.argv[1]) / "rpcprobe"

    for name, commands, expected in SCENARIOS:
        expect(tool, name, commands, expected)
    for name, commands, expected in SESSION_SCENARIOS:
        expect(tool, name, commands, expected, "--session")
    for line in SESSION_BAD_LINES:
        result = run(tool, "call ok\nwait\n" + line + "\ncall after\nwait\n", "--session")
        err = result.stderr.decode().strip().splitlines()
        if result.returncode != 2 or len(err) != 1 or "line 3" not in err[0] or "after" in result.stdout.decode():
            fail(f"session bad line {line!r}: exit {result.returncode}, stderr {err}")

    for line in BAD_LINES:
        result = run(tool, "call ok\nwait\n" + line + "\ncall after\nwait\n")
        err = result.stderr.decode().strip().splitlines()
        if result.returncode != 2 or len(err) != 1 or "line 3" not in err[0]:
            fail(f"bad line {line!r}: exit {result.returncode}, stderr {err}")
        if "after" in result.stdout.decode():
            fail(f"bad line {line!r}: the script went on")

    # Comments and blank lines are skipped; the script's end is exit 0.
    expect(tool, "comments", ["# nothing", "", "   "], [])

    for flag in ("--help", "-h"):
        result = run(tool, "", flag)
        if result.returncode != 0 or not result.stdout.decode().startswith("usage: rpcprobe"):
            fail(f"{flag}: exit {result.returncode}")
    for args in (["--frobnicate"], ["--session", "--session"], ["--session", "x"]):
        result = run(tool, "", *args)
        if result.returncode != 2 or len(result.stderr.decode().strip().splitlines()) != 1:
            fail(f"{args}: exit {result.returncode}, stderr {result.stderr!r}")
    result = run(tool, "", "--frobnicate")
    if result.returncode != 2 or len(result.stderr.decode().strip().splitlines()) != 1:
        fail(f"unknown option: exit {result.returncode}, stderr {result.stderr!r}")

    if failures:
        print(f"{len(failures)} failure(s)", file=sys.stderr)
        return 1
    print("rpcprobe: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
