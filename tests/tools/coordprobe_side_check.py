#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe scene's worn-item column, theme list and adjust panel
commands on a seeded local server: the column of the opening category shows its empty slots; a
drag onto an empty slot maps to no pair; through a random run of taps on hair accessories the
editor's column shows the empty slots, then the worn ones from the newest down; the theme list
prints its rows; the adjust panel opened by the editor's Adjust code shows exactly the rows of each
tab and reports what the sliders move (and nothing for switching tabs); bad lines exit 2.

Usage: coordprobe_side_check.py TOOL_DIR
"""
import random
import re
import sys
import tempfile
from pathlib import Path

from sceneprobe import HAIR_ACC, HAIR_ACCESSORIES, check, finish, owned, run, texts, write_seed

TAB_ROWS = {
    "Hair": "hairBrightness",
    "Eye": "size,position,distance,colorTint",
    "Eyebrow": "position,eyebrowOption",
    "Nose": "position",
    "Lip": "position",
    "Faceline": "headRotate,headScale",
}


EMPTY_COLUMN = ["-"] * 5


def tapped(column, item):
    """The column after a tap on a hair accessory: off when worn, else on, a sixth pushing the oldest out."""
    worn = [row for row in column if row != "-"][::-1]
    worn = [w for w in worn if w != item] if item in worn else (worn + [item])[-5:]
    return ["-"] * (5 - len(worn)) + worn[::-1]


def dragged(column, start, end):
    """The column and the reported pairs after a row is dragged from START to END a place at a time;
    a step onto or from an empty slot reports no pair and ends the drag."""
    column, pairs = list(column), []
    direction = 1 if end > start else -1
    for place in range(start, end, direction):
        a, b = column[place], column[place + direction]
        if "-" in (a, b):
            pairs.append("none")
            break
        pairs.append(a + " " + b)
        column[place], column[place + direction] = b, a
    if start == end:
        pairs.append("none")
    return column, pairs


def main():
    tool = Path(sys.argv[1]) / "coordprobe"
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        seed = write_seed(work / "seed.json", "side", [{"avatar_id": 7, "name": "Rin"}], owned(HAIR_ACCESSORIES))
        base = ["scene", "--seed", str(seed), "--db", str(work / "db"),
                "--arg", 'newPostParam={"postType": 1, "startEditMode": 0, "avatarId": 0}']

        script = ["wait 1", "print side", "side drag 0 1", "print themes", "event 130", "wait 1"]
        for tab in TAB_ROWS:
            script += ["adjust tab " + tab, "print adjust"]
        script += ["adjust tab Eye", "slider size 3", "slider colorTint 11", "adjust tab Eyebrow",
                   "slider eyebrowOption 1", "print adjust"]
        result = run(tool, base, script)
        check(result.returncode == 0, "the side script ran: " + result.stderr)
        lines = texts(result.stdout)
        side = [t for t in lines if t.startswith("side ")]
        check(len(side) >= 1 and re.fullmatch(r"side [^ ]+", side[0]) is not None, "the column prints: " + str(side))
        if side:
            rows = side[0][len("side "):].split(",")
            # Empty slots come first, then items; a column is one row or the category's slots.
            seen_item = False
            for row in rows:
                if row != "-":
                    seen_item = True
                check(not (seen_item and row == "-"), "no empty slot under an item: " + side[0])
        check(any(t.startswith("sidelocked ") for t in lines), "the locked rows print: " + result.stdout)
        check("side pair none" in lines, "a drag between empty slots maps to no pair: " + result.stdout)
        for t in lines:
            if t.startswith("row "):
                check(re.fullmatch(r'row (name ".*"|label "(レンタル|所持アイテム)"|tiles [^ ]+)', t) is not None,
                      "a theme row line: " + t)
        adjust = [t for t in lines if re.fullmatch(r"adjust [A-Za-z]+ [A-Za-z,]+", t) and t.split()[1] in TAB_ROWS]
        expected = ["adjust %s %s" % (tab, rows) for tab, rows in TAB_ROWS.items()] + [
            "adjust Eyebrow position,eyebrowOption"]
        check(adjust == expected, "each tab shows exactly its rows: " + str(adjust))
        reports = [t for t in lines if re.fullmatch(r"adjust [a-zA-Z]+ -?[0-9.]+", t)]
        check(reports == ["adjust size 3", "adjust colorTint 10", "adjust eyebrowOption 1"],
              "only the moved controls report, in range: " + str(reports))

        # Taps on the grid's hair accessories in a random order, then drags of the column's rows (most
        # from a worn row): the editor's column shows the empty slots, then what is worn from the
        # newest down to the oldest, and the worn order follows the column.
        rng = random.Random(77)
        steps, column = [], EMPTY_COLUMN
        for _ in range(24):
            steps.append(("tap", rng.choice(HAIR_ACCESSORIES)))
            column = tapped(column, steps[-1][1])
        for _ in range(12):
            worn_places = [place for place, row in enumerate(column) if row != "-"]
            start = rng.choice(worn_places) if worn_places and rng.random() < 0.8 else rng.randrange(5)
            steps.append(("drag", start, rng.randrange(5)))
            column = dragged(column, start, steps[-1][2])[0]
        script = ["wait 1", "tab %d" % HAIR_ACC, "print side"]
        for step in steps:
            script += ["tap " + step[1] if step[0] == "tap" else "side drag %d %d" % step[1:], "print side", "print worn"]
        result = run(tool, base, script, timeout=900)
        check(result.returncode == 0, "the taps and drags script ran: " + result.stderr[-2000:])
        # Per print side: the pairs reported since the last one, the column, the worn list after it.
        records, heard = [], []
        for t in texts(result.stdout):
            if t.startswith("side pair "):
                heard.append(t[len("side pair "):])
            elif t.startswith("side "):
                records.append((heard, t[len("side "):].split(","), []))
                heard = []
            elif t.startswith("worn %d " % HAIR_ACC) and records:
                records[-1][2].extend(t.split(" ", 2)[2].split(","))
        check(len(records) == len(steps) + 1, "a column per print: %d" % len(records))
        column = EMPTY_COLUMN
        for n, (pairs, shown, worn_after) in enumerate(records[:len(steps) + 1]):
            expected_pairs = []
            if n > 0:
                step = steps[n - 1]
                if step[0] == "tap":
                    column = tapped(column, step[1])
                else:
                    column, expected_pairs = dragged(column, step[1], step[2])
                check(worn_after == [row for row in column if row != "-"][::-1],
                      "after %s the worn list is %s, the column %s" % (step, worn_after, column))
            check(pairs == expected_pairs, "step %d reports %s, expected %s" % (n, pairs, expected_pairs))
            check(shown == column, "after step %d the column is %s, expected %s" % (n, shown, column))

        for bad in (["slider size x"], ["slider hue 1"], ["slider eyebrowOption 2"], ["side drag a b"],
                    ["adjust tab Skin"]):
            result = run(tool, base, ["wait 1", *bad])
            check(result.returncode == 2, "a bad or early line exits 2: %s -> %d %s" % (bad, result.returncode, result.stderr))

    return finish("coordprobe scene side menus")


if __name__ == "__main__":
    sys.exit(main())
