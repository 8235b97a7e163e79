#!/usr/bin/env python3
"""End-to-end check of build/bin/layerstack-demo: it runs headless into a fresh folder, and the
three PNGs (read back with a PNG decoder of our own over zlib) show the settings screen, then the
dialog with the curtain dimming everything behind it, then the screen again without the curtain,
and their labels read back by OCR (screen-text); the notice log tells the steps in order. Bad
arguments exit 2.

Usage: layerstack_demo_check.py TOOL_DIR
"""
import subprocess
import sys
import tempfile
from pathlib import Path

from pngread import read_png

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def near(actual, expected, tolerance=6):
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


def expect_pixel(name, rows, x, y, expected, what):
    actual = rows[y][x]
    if not near(actual, expected):
        fail(f"{name} at ({x}, {y}) [{what}]: {actual}, expected about {expected}")


def scaled(colour, factor):
    return tuple(round(c * factor) for c in colour)


def main():
    tool = Path(sys.argv[1]) / "layerstack-demo"

    for args in (["--headless"], ["--out"], ["--bogus", "--out", "x"]):
        result = subprocess.run([str(tool), *args], capture_output=True, text=True)
        if result.returncode != 2:
            fail(f"{args}: exit {result.returncode}, expected 2")

    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "out"
        result = subprocess.run([str(tool), "--headless", "--out", str(out)], capture_output=True, text=True,
                                timeout=600)
        if result.returncode != 0:
            fail(f"exit {result.returncode}: {result.stderr}")
            return
        images = {}
        for name in ("01-screen.png", "02-dialog.png", "03-back.png"):
            path = out / name
            if not path.is_file():
                fail(f"{name} missing")
                continue
            width, height, rows = read_png(path)
            if (width, height) != (750, 1334):
                fail(f"{name}: {width} x {height}, expected 750 x 1334")
                continue
            images[name] = rows
        if len(images) == 3:
            check_pictures(images)
            check_texts(Path(sys.argv[1]), out)
        check_log((out / "notices.log").read_text().splitlines())


def check_texts(tool_dir, out):
    """The labels are drawn: the screen's header, and the dialog's title and buttons over it."""
    for name, words in (("01-screen.png", ["設定"]), ("02-dialog.png", ["確認", "OK", "キャンセル"]),
                        ("03-back.png", ["設定"])):
        result = subprocess.run([str(tool_dir / "screen-text"), str(out / name), *words], capture_output=True,
                                text=True, timeout=120)
        if result.returncode != 0:
            fail(f"{name}: {result.stdout.strip()} {result.stderr.strip()}")


def check_pictures(images):
    background = (237, 242, 250)  # the screen's page colour
    header = (41, 92, 191)
    row = (140, 191, 115)
    panel = (255, 247, 224)
    title = (242, 140, 38)
    dim = 0.4  # what a curtain of alpha 0.6 in black leaves

    screen, dialog, back = images["01-screen.png"], images["02-dialog.png"], images["03-back.png"]
    probes = [(20, 1250, background, "page"), (375, 70, header, "header"), (375, 245, row, "first row"),
              (60, 650, row, "row beside the dialog")]
    for x, y, colour, what in probes:
        expect_pixel("01-screen", screen, x, y, colour, what)
        expect_pixel("02-dialog", dialog, x, y, scaled(colour, dim), what + " under the curtain")
        expect_pixel("03-back", back, x, y, colour, what + " after the curtain is gone")
    # The dialog itself stands in front of the curtain, undimmed.
    expect_pixel("02-dialog", dialog, 375, 650, panel, "dialog panel")
    expect_pixel("02-dialog", dialog, 375, 520, title, "dialog title")
    expect_pixel("03-back", back, 375, 650, screen[650][375], "no dialog left")
    if screen != back:
        fail("03-back differs from 01-screen")


def check_log(lines):
    expected = [
        "native text service running",
        "step 1: open UI/Settings/Setting on Middle",
        "  Setting: opened",
        "  [stack] added Setting",
        "  [order] Middle: SettingScreen",
        "[png] 01-screen.png",
        "step 2: open UI/Common/Dialog on Front with the curtain",
        "  Dialog: opened",
        "  [stack] added Dialog",
        "  [order] Middle: SettingScreen Front: curtain Dialog",
        "[png] 02-dialog.png",
        "step 3: press the back key",
        "  Dialog: back (BackKey)",
        "  [stack] removed Dialog",
        "  back key: taken by the stack",
        "  Dialog: closed",
        "  [order] Middle: SettingScreen",
        "[png] 03-back.png",
        "the dialog is gone, the screen is open",
    ]
    position = 0
    for line in lines:
        if position < len(expected) and line == expected[position]:
            position += 1
    if position < len(expected):
        fail(f"notices.log lacks, in order: {expected[position]!r}\n" + "\n".join(lines))
    if "  Setting: covered" in lines:
        fail("the dialog is a partial overlay: the screen below must never be reported covered")


if __name__ == "__main__":
    main()
    sys.exit(1 if failures else 0)
