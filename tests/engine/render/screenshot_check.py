#!/usr/bin/env python3
"""Runs the engine-demo program headless for a few frames with --screenshot and reads the PNG back
with the independent reader of image_file_check.py: it must have the screen's default size and show
a scene, not just the background.

    screenshot_check.py PLUMETTA
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from image_file_check import fail, read_png  # noqa: E402

SCREEN_W, SCREEN_H = 750, 1334


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "out.png"
        run = subprocess.run([str(Path(sys.argv[1]).resolve()), "--headless", "--frames", "3", "--screenshot", str(out)],
                             env=env, cwd=folder, timeout=120)
        if run.returncode != 0:
            fail(f"engine-demo exited with {run.returncode}")
        if not out.exists():
            fail("no screenshot was written")
        width, height, channels, rows = read_png(out)
        if (width, height) != (SCREEN_W, SCREEN_H):
            fail(f"screenshot is {width} x {height}, not the screen's {SCREEN_W} x {SCREEN_H}")
        background = rows[0][0:channels]
        differing, colours = 0, set()
        for row in rows[::4]:
            for x in range(0, width * channels, channels * 4):
                pixel = row[x:x + channels]
                colours.add(bytes(pixel))
                if pixel != background:
                    differing += 1
        sampled = (height // 4 + (height % 4 > 0)) * (width // 4 + (width % 4 > 0))
        if differing < sampled // 10:
            fail(f"only {differing} of {sampled} sampled pixels differ from the background")
        if len(colours) < 50:
            fail(f"only {len(colours)} colours: no scene was drawn")
        if Path(str(out) + ".tmp").exists():
            fail("a temporary file was left behind")
    print("OK")


if __name__ == "__main__":
    main()
