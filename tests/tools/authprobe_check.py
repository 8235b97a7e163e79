#!/usr/bin/env python3
"""Runs authprobe scripts against its in-process local server and checks what it prints: sign-up,
guest sign-in and the refresh before a call by the token's distance from expiry, each refresh result,
links that fail for a fresh and for an existing provider user, the credential states, the server's
refusals, that no credential is printed and the bad lines.

    authprobe_check.py BIN_DIR
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

SIGNED_IN = ["rpc SignUp", "signup true SUCCESS 1 3 false", "rpc SignIn"]


def refresh_case(lifetime, refreshed):
    lines = SIGNED_IN + [f"token +{lifetime}", "signin SUCCESS 0"]
    if refreshed:
        lines += ["rpc RefreshAccessToken", "refresh-result SUCCESS", "token +3600"]
    return lines + ["rpc Wakeup"] * 3 + ["wakeup ok"] * 3 + ["rpc Wakeup", "wakeup ok"]


def refused_refresh(result):
    return ["rpc RefreshAccessToken", f"refresh-result {result}", "wakeup error request_cancelled",
            "wakeup error request_cancelled"]


START = "server token-lifetime 10\nsignup\nsignin\nserver token-lifetime 3600\n"

CASES = [
    # The token's distance from expiry decides: one refresh before three queued calls at 9 and 10 s,
    # none at 11 s; the renewed token lasts an hour, so the next call goes out as it is.
    *[(f"a token {s} s from expiry", f"server token-lifetime {s}\nsignup\nsignin\nserver token-lifetime 3600\n"
       "wakeup 3\nwakeup\n", refresh_case(s, s <= 10)) for s in (9, 10, 11)],
    ("time brings an 11 s token within the margin",
     "server token-lifetime 11\nsignup\nsignin\nserver token-lifetime 3600\nadvance 1.5\nwakeup\n",
     SIGNED_IN + ["token +11", "signin SUCCESS 0", "rpc RefreshAccessToken", "refresh-result SUCCESS",
                  "token +3600", "rpc Wakeup", "wakeup ok"]),
    ("signed in elsewhere", START + "server elsewhere\nwakeup 2\n",
     SIGNED_IN + ["token +10", "signin SUCCESS 0"] + refused_refresh("OTHER_DEVICE_LOGGING_IN")),
    ("banned", START + "server ban\nwakeup 2\n",
     SIGNED_IN + ["token +10", "signin SUCCESS 0"] + refused_refresh("ACCOUNT_BANNED")),
    ("suspended", START + "server suspend\nwakeup 2\n",
     SIGNED_IN + ["token +10", "signin SUCCESS 0"] + refused_refresh("DEVICE_SUSPENDED")),
    ("a scripted refresh result", START + "server next RefreshAccessToken CLIENT_UPDATE_REQUIRED\nwakeup 2\n",
     SIGNED_IN + ["token +10", "signin SUCCESS 0"] + refused_refresh("CLIENT_UPDATE_REQUIRED")),
    ("an expired refresh token", "server token-lifetime 3600\nsignup\nsignin\nadvance 2592000\nwakeup 2\n",
     SIGNED_IN + ["token +3600", "signin SUCCESS 0"] + refused_refresh("INVALID_REFRESH_TOKEN")),
    ("a failed link after a fresh provider sign-in signs the provider out",
     "signup\nsignin\nserver next Link FAILED\nlink google\nsignin\n",
     SIGNED_IN + ["token +3600", "signin SUCCESS 0", "rpc Link", "link FAILED", "rpc SignIn", "token +3600",
                  "signin SUCCESS 0"]),
    ("a failed link of an existing provider user undoes only the new provider",
     "signup\nsignin\nlink google\nserver next Link ALREADY_LINK\nlink apple\nunlink apple\nsignin\n",
     # Apple is gone again: the provider user has one provider left, which an unforced unlink keeps.
     SIGNED_IN + ["token +3600", "signin SUCCESS 0", "rpc Link", "link SUCCESS", "rpc Link", "link ALREADY_LINK",
                  "unlink LessProviderCount", "rpc SignIn", "token +3600", "signin SUCCESS 0"]),
    ("the provider user of another account cannot be linked",
     "idp google-choice taken\nsignup\nsignin\nlink google\nidp signout\nsignup\nsignin\nlink google\n",
     SIGNED_IN + ["token +3600", "signin SUCCESS 0", "rpc Link", "link SUCCESS", "rpc SignUp",
                  "signup true SUCCESS 2 3 false", "rpc SignIn", "token +3600", "signin SUCCESS 0", "rpc Link",
                  "link ALREADY_LINK"]),
    ("a stored provider token without a provider user signs in with -1 and sends nothing",
     "signup\nsignin\nlink google\nidp signout\nsignin\n",
     SIGNED_IN + ["token +3600", "signin SUCCESS 0", "rpc Link", "link SUCCESS", "signin null -1"]),
    ("an unknown provider user is not found, and the uid signs in as a guest next",
     "signup\nidp google-choice stranger\nprovider google\nsignin\nsignin\n",
     ["rpc SignUp", "signup true SUCCESS 1 3 false", "provider token", "rpc SignIn", "signin NOT_FOUND 0",
      "rpc SignIn", "token +3600", "signin SUCCESS 0"]),
    ("refusals of sign-up and sign-in",
     "server next SignUp SERVICE_CLOSED\nsignup\nserver next SignUp DEVICE_INSTALL_LIMITED\nsignup\nsignin\n"
     "signup\nserver next SignIn CLIENT_UPDATE_REQUIRED\nsignin\nserver suspend\nsignup\nsignin\n",
     ["rpc SignUp", "signup false SERVICE_CLOSED 0 3 true", "rpc SignUp", "signup false DEVICE_INSTALL_LIMITED 0 3 false",
      "signin null 0", "rpc SignUp", "signup true SUCCESS 1 3 false", "rpc SignIn", "signin CLIENT_UPDATE_REQUIRED 0",
      "rpc SignUp", "signup false DEVICE_SUSPENDED 1 3 false", "rpc SignIn", "signin DEVICE_SUSPENDED 0"]),
    ("an unlink without notify leaves the server's link, which refuses the next provider user",
     "signup\nsignin\nlink google\nunlink apple notify\nunlink google force\nlink google\n",
     SIGNED_IN + ["token +3600", "signin SUCCESS 0", "rpc Link", "link SUCCESS", "unlink LessProviderCount",
                  "unlink Success", "rpc Link", "link ALREADY_LINK"]),
    ("an unlink with notify also unlinks on the server",
     "signup\nsignin\nlink google\nunlink google force notify\nlink google\n",
     SIGNED_IN + ["token +3600", "signin SUCCESS 0", "rpc Link", "link SUCCESS", "rpc Unlink", "unlink Success",
                  "rpc Link", "link SUCCESS"]),
    ("an identity-provider error while renewing the ID token is published; the uid still refreshes",
     "server token-lifetime 10\nsignup\nsignin\nlink google\nserver token-lifetime 3600\nidp fail-next 17\nwakeup\n",
     SIGNED_IN + ["token +10", "signin SUCCESS 0", "rpc RefreshAccessToken", "refresh-result SUCCESS", "token +10",
                  "rpc Link", "link SUCCESS", "provider-error 17", "rpc RefreshAccessToken", "refresh-result SUCCESS",
                  "token +3600", "rpc Wakeup", "wakeup ok"]),
]

BAD = ["bogus", "signup now", "provider yahoo", "link", "unlink google notify force", "wakeup 0", "wakeup x",
       "advance 0", "advance -1", "server next Echo SUCCESS", "server next SignIn MAYBE", "server token-lifetime 0",
       "server", "idp fail-next 0", "idp google-choice", "idp nothing"]


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(probe, script, data):
    environment = dict(os.environ, PLUMETTA_DATA=data)
    return subprocess.run([probe], input=script, env=environment, timeout=300, capture_output=True, text=True)


def fingerprint(value):
    return hashlib.sha256(value.encode()).hexdigest()[:12] if value else "-"


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    probe = str(Path(sys.argv[1]).resolve() / "authprobe")
    for name, script, expected in CASES:
        with tempfile.TemporaryDirectory() as data:
            result = run(probe, script, data)
        lines = [line for line in result.stdout.splitlines() if line]
        if result.returncode != 0 or lines != expected:
            fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")

    # The credential states: fingerprints only, and the pending token serves one sign-in.
    with tempfile.TemporaryDirectory() as data:
        result = run(probe, "state\nsignup\nstate\nsignin\nlink google\nstate\nprovider google\nstate\nsignin\nstate\n",
                     data)
        states = [line for line in result.stdout.splitlines() if line.startswith("state ")]
        pattern = re.compile(r"state uid=([0-9a-f]{12}|-) jwt=([0-9a-f]{12}|-) temp=([0-9a-f]{12}|-) account=(true|false)$")
        parsed = [pattern.match(line) for line in states]
        if result.returncode != 0 or len(parsed) != 5 or not all(parsed):
            fail(f"state lines: {states}; {result.stderr.strip()}")
        fields = [m.groups() for m in parsed]
        if fields[0] != ("-", "-", "-", "false"):
            fail(f"a fresh store has no account: {fields[0]}")
        uid = fields[1][0]
        if uid == "-" or fields[1][1:] != ("-", "-", "true"):
            fail(f"sign-up stores a uid only: {fields[1]}")
        if fields[2][0] != uid or fields[2][1] == "-" or fields[2][2] != "-":
            fail(f"a link stores the ID token: {fields[2]}")
        if fields[3][2] == "-":
            fail(f"a provider sign-in leaves a pending token: {fields[3]}")
        if fields[4][2] != "-" or fields[4][1] != fields[3][2]:
            fail(f"the pending token serves the next sign-in and is stored: {fields[4]}")
        if fingerprint("") != "-":
            fail("the empty fingerprint")
        # Nothing but fingerprints: no run prints anything as long as a token.
        if re.search(r"[0-9a-f]{32}|eyJ", result.stdout + result.stderr):
            fail("a credential was printed")

    with tempfile.TemporaryDirectory() as data:
        for line in BAD:
            result = run(probe, line + "\n", data)
            errors = result.stderr.strip().splitlines()
            if result.returncode != 2 or len(errors) != 1:
                fail(f"{line!r} gave exit {result.returncode} and stderr {result.stderr!r}")
        result = run(probe, "server ban\n", data)
        if result.returncode != 1:
            fail(f"a ban before any sign-in gave exit {result.returncode}")
        for flag in ("--help", "-h"):
            result = subprocess.run([probe, flag], capture_output=True, text=True, timeout=60)
            if result.returncode != 0 or not result.stdout.startswith("usage: authprobe"):
                fail(f"{flag} gave exit {result.returncode}")
        result = subprocess.run([probe, "--bogus"], capture_output=True, text=True, timeout=60)
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1:
            fail(f"--bogus gave exit {result.returncode}")
    print("OK")


if __name__ == "__main__":
    main()
