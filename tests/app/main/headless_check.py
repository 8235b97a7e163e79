#!/usr/bin/env python3
"""Checks the engine-demo program's command line and that headless runs are repeatable: two runs of
`--headless --frames 30 --screenshot` write byte-identical files, whatever the machine's speed, and
a different --delta moves the scene to a different picture.

    headless_check.py PLUMETTA
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(plumetta, args, folder):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    return subprocess.run([plumetta, *args], env=env, cwd=folder, timeout=300, capture_output=True, text=True)


def shot(plumetta, folder, name, extra=()):
    out = Path(folder) / name
    result = run(plumetta, ["--headless", "--frames", "30", *extra, "--screenshot", str(out)], folder)
    if result.returncode != 0 or not out.exists():
        fail(f"{name}: engine-demo exited with {result.returncode}: {result.stderr.strip()}")
    return out.read_bytes()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    plumetta = str(Path(sys.argv[1]).resolve())
    with tempfile.TemporaryDirectory() as folder:
        for flag in ("--help", "-h"):
            result = run(plumetta, [flag], folder)
            if result.returncode != 0 or "usage: engine-demo" not in result.stdout or "--delta" not in result.stdout:
                fail(f"{flag} gave exit {result.returncode} and {result.stdout!r}")
        for bad in (["--bogus"], ["--delta"], ["--delta", "0"], ["--delta", "-1"], ["--delta", "nan"],
                    ["--delta", "inf"], ["--delta", "2"], ["--delta", "0.1x"]):
            result = run(plumetta, bad, folder)
            lines = result.stderr.strip().splitlines()
            if result.returncode != 2 or len(lines) != 1:
                fail(f"{bad} gave exit {result.returncode} and stderr {result.stderr!r}")

        first = shot(plumetta, folder, "A.png")
        second = shot(plumetta, folder, "B.png")
        if first != second:
            fail("two headless runs of 30 frames wrote different screenshots")
        slow = shot(plumetta, folder, "C.png", ["--delta", "0.05"])
        if slow == first:
            fail("a longer --delta drew the same picture: frames do not advance by it")
        if shot(plumetta, folder, "D.png", ["--delta", "0.05"]) != slow:
            fail("two runs with --delta 0.05 wrote different screenshots")
    print("OK")


if __name__ == "__main__":
    main()
