#!/usr/bin/env python3
"""Checks the plumetta program's command line and its boot: --help, one stderr line and exit 2 for
each bad argument, a headless run that reaches the home scene (exit 0) with the trace of the scene
change, and one that cannot reach a scene in time (exit 1).

    plumetta_check.py PLUMETTA
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(plumetta, args, folder, timeout=120):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["PLUMETTA_DATA"] = str(Path(folder) / "data")
    env["PLUMETTA_CACHE"] = str(Path(folder) / "cache")
    return subprocess.run([plumetta, *args], env=env, cwd=folder, timeout=timeout, capture_output=True, text=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    plumetta = str(Path(sys.argv[1]).resolve())
    with tempfile.TemporaryDirectory() as folder:
        for flag in ("--help", "-h"):
            result = run(plumetta, [flag], folder)
            if result.returncode != 0 or "usage: plumetta" not in result.stdout or "--until-scene" not in result.stdout:
                fail(f"{flag} gave exit {result.returncode} and {result.stdout!r}")
        for bad in (["--bogus"], ["--first-scene", "Lobby"], ["--first-scene", "Unknown"], ["--api", "example.com:80"],
                    ["--api", "10.0.0.1:80"], ["--api", "127.0.0.1"], ["--api", "127.0.0.1:0"],
                    ["--api", "127.0.0.1:70000"], ["--asset", "ftp://x/"], ["--image-host", "file:///etc"],
                    ["--until-scene", "Home"], ["--timeout", "5"], ["--until-scene", "Home", "--timeout", "0"],
                    ["--until-scene", "Home", "--timeout", "5", "--linger", "-1"]):
            result = run(plumetta, bad, folder)
            lines = result.stderr.strip().splitlines()
            if result.returncode != 2 or len(lines) != 1:
                fail(f"{bad} gave exit {result.returncode} and stderr {result.stderr!r}")

        home = run(plumetta, ["--headless", "--first-scene", "Home", "--until-scene", "Home", "--timeout", "60",
                              "--api", "127.0.0.1:9", "--trace"], folder)
        if home.returncode != 0:
            fail(f"reaching Home gave exit {home.returncode}: {home.stderr.strip()}")
        if home.stdout.splitlines()[:1] != ["scene Home"]:
            fail(f"the trace was {home.stdout!r}")

        # The first scene is Coord; Home is never reached.
        late = run(plumetta, ["--headless", "--first-scene", "Coord", "--until-scene", "Home", "--timeout", "2"], folder)
        if late.returncode != 1:
            fail(f"an unreachable scene gave exit {late.returncode}")
    print("OK")


if __name__ == "__main__":
    main()
