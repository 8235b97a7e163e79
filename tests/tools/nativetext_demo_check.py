#!/usr/bin/env python3
"""End-to-end check of build/bin/nativetext-demo: it runs headless into a fresh folder, writes a
PNG of the screen and the JSON batches the native text service sent. The PNG (read back with a
decoder of our own over zlib) shows the live title over the header, the images, and the clipped
line cut at its mask's edge; the batches carry the texts' records and the mask they sit in.
Bad arguments exit 2.

Usage: nativetext_demo_check.py TOOL_DIR
"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

from pngread import read_png

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def colours_in(pixel, x0, y0, x1, y1):
    return {pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)}


def close(a, b, tolerance=12):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tool = Path(sys.argv[1]) / "nativetext-demo"

    bad = subprocess.run([str(tool), "--headless"], capture_output=True, text=True)
    if bad.returncode != 2:
        fail(f"without --out the demo exits {bad.returncode}, not 2")

    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "out"
        run = subprocess.run([str(tool), "--headless", "--out", str(out)], capture_output=True, text=True,
                             timeout=300)
        if run.returncode != 0:
            fail(f"the demo exits {run.returncode}: {run.stderr.strip()}")
            return 1
        picture, batches_file = out / "nativetext.png", out / "batches.json"
        for path in (picture, batches_file):
            if not path.is_file():
                fail(f"{path.name} is missing")
        if failures:
            return 1

        width, height, rows = read_png(picture)

        def pixel(x, y):
            return rows[y][x]

        if (width, height) != (750, 1334):
            fail(f"the picture is {width}x{height}, not 750x1334")
        else:
            header = (41, 92, 191)
            page = pixel(740, 1300)
            # The live title draws white glyphs over the blue header.
            title = colours_in(pixel, 110, 40, 640, 100)
            if not any(close(c, (255, 255, 255), 30) for c in title):
                fail("no white title text over the header")
            if not any(close(c, header, 20) for c in title):
                fail("the header is not behind the title")
            # The PNG text (dark red) and the JPEG's green background.
            if not any(c[0] > 120 and c[1] < 80 and c[2] < 80 for c in colours_in(pixel, 35, 415, 500, 465)):
                fail("no red PNG text")
            if not any(close(c, (51, 128, 77), 12) for c in colours_in(pixel, 40, 505, 150, 515)):
                fail("no green JPEG background")
            # The clipped line shows inside its mask and nothing of it beyond the mask's right edge.
            inside = colours_in(pixel, 40, 650, 450, 720)
            if not any(sum(c) < 300 for c in inside):
                fail("no text inside the mask")
            beyond = colours_in(pixel, 460, 645, 740, 725)
            if any(not close(c, page, 6) for c in beyond):
                fail("the clipped line shows beyond its mask")
            # The text measured within 320 wraps there: dark glyphs left of 360, none right of it.
            if not any(sum(c) < 300 for c in colours_in(pixel, 35, 790, 355, 900)):
                fail("no wrapped text under the width guide")
            if any(not close(c, page, 6) for c in colours_in(pixel, 370, 785, 740, 920)):
                fail("the wrapped text runs past its maximum width")

        batches = json.loads(batches_file.read_text(encoding="utf-8"))
        if not isinstance(batches, list) or not batches:
            fail("batches.json holds no batch")
            return 1
        texts = [r for b in batches for r in b["text"]]
        layouts = [r for b in batches for r in b["layout"]]
        sent = {r["text"] for r in texts}
        for expected in ("ネイティブテキストの見本", "マスクで切り抜かれる長い一行の文字です"):
            if expected not in sent:
                fail(f"no text record for {expected}")
        masks = [r for r in layouts if r["type"] == 1]
        if not masks:
            fail("no mask layout record")
        else:
            mask_id = masks[0]["id"]
            clipped = [r for r in texts if r["text"].startswith("マスク")]
            if clipped and not any(r["type"] == 0 and r["id"] == clipped[0]["id"] and r["parentId"] == mask_id
                                   for r in layouts):
                fail("the clipped text's layout does not name its mask")
            if sum(1 for r in layouts if r["type"] == 1 and r["id"] == mask_id) != 2:
                fail("the still mask is not reported on exactly two ticks")
        # Image texts send no records of their own.
        if any("画像" in r["text"] for r in texts):
            fail("an image text sent a text record")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
