#!/usr/bin/env python3
"""End-to-end check of build/bin/netsession: the maintenance check against the local server's
scripted HTTP answers (204, 503, a slow answer cancelled, a refused connection), the platform's
choice of address, no request without an address, and the usage and error exits.

Usage: netsession_check.py TOOL_DIR
"""
import subprocess
import sys
import time
from pathlib import Path

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(tool, *args):
    started = time.monotonic()
    result = subprocess.run([str(tool), *args], capture_output=True, timeout=60)
    return result, time.monotonic() - started


def main():
    tools = Path(sys.argv[1])
    tool = tools / "netsession"
    server = subprocess.Popen([str(tools / "localserver"), "--fail", "/m204=204", "--fail", "/m503=503",
                               "--delay", "/slow=40"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        ready = server.stdout.readline().decode().strip()
        base = "http://" + ready.split("http=")[1]

        cases = [
            ("204 on the default platform (Android)", ["--android-url", base + "/m204"], "Valid"),
            ("503", ["--android-url", base + "/m503"], "None"),
            ("the iPhone address on iPhone", ["--platform", "iphone", "--ios-url", base + "/m204",
                                              "--android-url", base + "/m503"], "Valid"),
            ("the Android address on Android", ["--platform", "android", "--ios-url", base + "/m204",
                                                "--android-url", base + "/m503"], "None"),
            ("a refused connection", ["--android-url", "http://127.0.0.1:1/m204"], "None"),
            # A request would wait for the slow answer until the 10 s timeout.
            ("no address on another platform", ["--platform", "other", "--android-url", base + "/slow"], "None"),
            ("no address at all", [], "None"),
            ("cancelled while the answer is slow", ["--android-url", base + "/slow", "--cancel-after-ms", "300"],
             "Error"),
        ]
        for name, args, expected in cases:
            result, elapsed = run(tool, "maintenance", *args)
            out = result.stdout.decode().splitlines()
            if result.returncode != 0 or out != [expected]:
                fail(f"{name}: exit {result.returncode}, got {out}, expected {expected}: {result.stderr.decode()}")
            elif elapsed > 5:
                fail(f"{name}: took {elapsed:.1f} s")
    finally:
        server.terminate()
        server.wait(timeout=30)

    for args in (["maintenance", "--platform", "windows"], ["maintenance", "--cancel-after-ms", "-1"],
                 ["maintenance", "--cancel-after-ms", "1.5"], ["maintenance", "--bogus", "x"],
                 ["maintenance", "--ios-url"], [], ["status"]):
        result, _ = run(tool, *args)
        err = result.stderr.decode().strip().splitlines()
        if result.returncode != 2 or len(err) != 1 or result.stdout:
            fail(f"{args}: exit {result.returncode}, stderr {err}")
    for flag in ("--help", "-h"):
        result, _ = run(tool, flag)
        if result.returncode != 0 or not result.stdout.decode().startswith("usage: netsession"):
            fail(f"{flag}: exit {result.returncode}")

    if failures:
        print(f"{len(failures)} failure(s)", file=sys.stderr)
        return 1
    print("netsession: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
