#!/usr/bin/env python3
"""End-to-end check of build/bin/idp: scripts run one AuthManager over the identity stand-ins and
the printed results are compared line by line. Covers the sign-in status values, linking, the
unlink results, token refresh failures, the five-minute reauthentication at 300 and 301 seconds,
cancelled and failed dialogs during deletion, users kept between runs in an owner-only file,
that no token is ever printed, and the usage and error exits.

Usage: idp_check.py TOOL_DIR
"""
import json
import os
import re
import stat
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []
JWT = re.compile(r"[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}")


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(tool, data, script, *args):
    env = dict(os.environ, PLUMETTA_DATA=str(data))
    return subprocess.run([str(tool), *args], input=script.encode(), capture_output=True, timeout=120, env=env)


def expect(tool, name, script, expected, data=None):
    with tempfile.TemporaryDirectory() as fresh:
        result = run(tool, data or fresh, script)
    out = result.stdout.decode()
    if JWT.search(out) or JWT.search(result.stderr.decode()):
        fail(f"{name}: a token was printed")
    lines = out.splitlines()
    if result.returncode != 0:
        fail(f"{name}: exit {result.returncode}: {result.stderr.decode('utf-8', 'replace')}")
    elif lines != expected:
        fail(f"{name}: got\n  " + "\n  ".join(lines) + "\nexpected\n  " + "\n  ".join(expected))


def script(*commands):
    return "\n".join(commands) + "\n"


def main():
    tool = Path(sys.argv[1]) / "idp"

    expect(tool, "status values", script(
        "status", "anonymous", "status", "google link", "status", "apple link", "status", "signout", "status",
        "apple", "status"),
        ["0", "token", "1", "token", "4", "token", "12", "0", "token", "12"])

    expect(tool, "unlink results", script(
        "unlink google", "google", "unlink apple", "unlink google", "unlink apple force", "apple link",
        "unlink apple", "status", "unlink google force", "status", "signout", "unlink google force"),
        ["Error", "token", "LessProviderCount", "LessProviderCount", "NotLinked", "token",
         "Success", "4", "Success", "0", "Error"])

    expect(tool, "refresh", script(
        "refresh", "google", "refresh", "fail-next 18", "refresh", "fail-next 14", "refresh", "fail-next 17",
        "refresh", "refresh"),
        ["empty 0", "token", "token 0", "null 18", "null 14", "null 17", "token 0"])

    expect(tool, "reauthentication window", script(
        "google", "advance 300", "delete", "status", "google-choice other@example.com", "google", "advance 301",
        "google-choice cancel", "delete", "status", "google-choice error 8", "delete",
        "google-choice other@example.com", "delete", "status", "delete"),
        ["token", "true", "0", "token", "false", "4", "error", "true", "0", "false"])

    expect(tool, "apple dialogs during deletion", script(
        "apple", "advance 301", "apple-answer cancel", "delete", "status", "apple-answer error 1004", "delete",
        "apple-answer error 1001", "delete", "apple-answer ok", "delete", "status"),
        ["token", "cancelled", "8", "error", "cancelled", "true", "0"])

    expect(tool, "failed sign-ins", script(
        "google-choice cancel", "google", "google-choice error 12", "google", "apple-answer cancel", "apple",
        "apple-answer error 1000", "apple", "fail-next 1", "anonymous", "status",
        "anonymous", "google-choice player@example.com", "fail-next 17", "google link", "status"),
        ["null", "null", "null", "null", "null", "0", "token", "null", "1"])

    with tempfile.TemporaryDirectory() as data:
        expect(tool, "first run", script("google", "status"), ["token", "4"], data)
        expect(tool, "second run", script("status", "refresh"), ["4", "token 0"], data)
        users = Path(data) / "platform" / "identity.json"
        if stat.S_IMODE(users.stat().st_mode) != 0o600 or stat.S_IMODE(users.parent.stat().st_mode) != 0o700:
            fail("the users' file is not owner-only")
        stored = json.loads(users.read_text())
        if len(stored["users"]) != 1 or stored["users"][0]["providers"][0]["userId"] != "player@example.com":
            fail(f"unexpected users' file: {stored}")
        if "token" in users.read_text().lower():
            fail("the users' file holds tokens")

    with tempfile.TemporaryDirectory() as data:
        for args in (["--help"], ["-h"]):
            result = run(tool, data, "", *args)
            if result.returncode != 0 or b"usage" not in result.stdout:
                fail(f"{args}: exit {result.returncode}")
        result = run(tool, data, "", "--bogus")
        if result.returncode != 2 or len(result.stderr.decode().splitlines()) != 1:
            fail(f"--bogus: exit {result.returncode}")
        for bad in ("bogus", "google twice", "unlink facebook", "unlink google softly", "fail-next 0", "fail-next x",
                    "advance -1", "advance nan", "advance", "apple-answer maybe", "google-choice error", "status now",
                    "delete all", "google-choice a b"):
            result = run(tool, data, bad + "\nstatus\n")
            lines = result.stderr.decode().splitlines()
            if result.returncode != 2 or len(lines) != 1 or result.stdout:
                fail(f"{bad!r}: exit {result.returncode}, stdout {result.stdout!r}, stderr {lines}")

    if failures:
        sys.exit(1)
    print("idp: all scripts matched")


if __name__ == "__main__":
    main()
