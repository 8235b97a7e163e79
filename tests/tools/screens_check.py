#!/usr/bin/env python3
"""Checks scripts/screens on a built tree: it writes the title and the avatar into the folder asked
for, readable by the independent PNG reader, the title with the menu's texts (screen-text) and the
avatar dressed on its background; a second run writes the same bytes; a tree without the programs
fails without touching pictures already there; bad options exit 2 with one line on stderr.

    screens_check.py SOURCE_DIR BUILD_DIR
"""
import subprocess
import sys
import tempfile
from pathlib import Path

from pngread import read_png

BACKGROUND = (255, 242, 247)


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def screens(source, *args):
    return subprocess.run([str(source / "scripts" / "screens"), *args], capture_output=True, text=True, timeout=600)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    source, tree = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        out = work / "docs"
        run = screens(source, "--no-build", "--tree", str(tree), "--out", str(out))
        if run.returncode != 0:
            fail(f"exit {run.returncode}: {run.stderr.strip()}")
        title, avatar = out / "title.png", out / "avatar.png"
        width, height, _ = read_png(title)
        if (width, height) != (750, 1334):
            fail(f"the title is {width}x{height}")
        shown = subprocess.run([str(tree / "bin" / "screen-text"), str(title), "新しくはじめる", "ログイン"],
                               capture_output=True, text=True, timeout=120)
        if shown.returncode != 0:
            fail(f"the title: {shown.stdout.strip()}")
        width, height, rows = read_png(avatar)
        if (width, height) != (400, 500):
            fail(f"the avatar is {width}x{height}")
        corner, middle = rows[0][0], rows[height // 2][width // 2]
        if any(abs(a - b) > 2 for a, b in zip(corner, BACKGROUND)):
            fail(f"the avatar's corner is {corner}, not the background")
        if all(abs(a - b) <= 2 for a, b in zip(middle, BACKGROUND)):
            fail("the avatar's middle shows only the background")

        first = title.read_bytes(), avatar.read_bytes()
        again = screens(source, "--no-build", "--tree", str(tree), "--out", str(out))
        if again.returncode != 0 or (title.read_bytes(), avatar.read_bytes()) != first:
            fail(f"a second run wrote other pictures (exit {again.returncode})")

        empty = work / "empty-tree"
        empty.mkdir()
        broken = screens(source, "--no-build", "--tree", str(empty), "--out", str(out))
        if broken.returncode != 1 or "missing" not in broken.stderr:
            fail(f"a tree without programs: exit {broken.returncode}, {broken.stderr.strip()}")
        if (title.read_bytes(), avatar.read_bytes()) != first:
            fail("a failed run touched the pictures")

        for args in (["--no-such-option"], ["--out"], ["--tree", str(empty)]):
            bad = screens(source, *args)
            if bad.returncode != 2 or len(bad.stderr.strip().splitlines()) != 1:
                fail(f"{args}: exit {bad.returncode}, stderr {bad.stderr!r}")
    print("OK")


if __name__ == "__main__":
    main()
