#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe's item list taps in the outfit scene on a seeded local
server: the avatar is dressed by tapping grid tiles and keeps at most five hair accessories, the
oldest going first; a dress the user's other avatar wears is refused with its toast; undo brings
the first dress back and redo the new one; the tab and grid readers follow; the choose-avatar list
is reported with its title and rows; bad lines exit 2.

Usage: coordprobe_item_taps_check.py TOOL_DIR
"""
import re
import sys
import tempfile
from pathlib import Path

from sceneprobe import HAIR_ACC, HAIR_ACCESSORIES, check, finish, owned, read_back, run, texts, write_seed

DRESS1, DRESS2, DRESS3 = "C00001-A-001-dress01", "C00001-A-001-dress02", "C00001-A-003-dress03"
DRESS = 10


def worn_blocks(lines):
    """The worn lines of each print worn, as {category: [ids]}, split at each marker line."""
    blocks, current = [], None
    for text in lines:
        if text.startswith("tabs "):
            current = {}
            blocks.append(current)
        elif text.startswith("worn ") and current is not None:
            _, category, ids = text.split(" ", 2)
            current[int(category)] = ids.split(",")
    return blocks


def main():
    tool = Path(sys.argv[1]) / "coordprobe"
    items = owned([DRESS1, DRESS2, DRESS3, "C00001-A-001-hair01", "C00001-A-001-skinc", "R00001-S-001-space01",
                   *HAIR_ACCESSORIES])

    def avatar(avatar_id, name, dress):
        return {"avatar_id": avatar_id, "name": name,
                "fashion_list": [{"id": dress, "category": "DRESS"}, {"id": "C00001-A-001-hair01", "category": "HAIR"}]}

    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        seed = write_seed(work / "seed.json", "taps", [avatar(7, "Rin", DRESS1), avatar(8, "Mio", DRESS2)], items)
        args = ["scene", "--seed", str(seed), "--db", str(work / "db"),
                "--arg", 'newPostParam={"postType": 1, "startEditMode": 0, "avatarId": 7}']

        # Each "print tabs" opens a block the worn lines after it fill.
        script = ["wait 1", "tab %d" % HAIR_ACC, "print tabs", "print worn"]
        for item in HAIR_ACCESSORIES:
            script += ["tap " + item, "print tabs", "print worn"]
        refusal_shot = work / "refusal.png"
        script += ["tab %d" % DRESS, "print grid", "tap " + DRESS2, "wait 0.3", "shot " + str(refusal_shot), "wait 0.5",
                   "print tabs", "print worn",
                   "tap " + DRESS3, "print tabs", "print worn", "print history",
                   "event 100", "wait 1", "print tabs", "print worn", "print history",
                   "event 110", "wait 1", "print tabs", "print worn",
                   "scroll 0", "print grid", "event 0", "wait 1"]
        result = run(tool, args, script, timeout=900)
        check(result.returncode == 0, "the tap script ran: " + result.stderr)
        lines = texts(result.stdout)
        check("loaded 1" in lines, "the scene loaded: " + result.stdout)
        blocks = worn_blocks(lines)
        check(len(blocks) == 1 + len(HAIR_ACCESSORIES) + 4, "one worn block per print: %d" % len(blocks))
        if len(blocks) == 1 + len(HAIR_ACCESSORIES) + 4:
            check(HAIR_ACC not in blocks[0], "no hair accessory at first: " + str(blocks[0]))
            for n in range(1, len(HAIR_ACCESSORIES) + 1):
                expected = HAIR_ACCESSORIES[max(0, n - 5):n]
                check(blocks[n].get(HAIR_ACC) == expected,
                      "after %d taps the hair accessories, oldest first, at most five: %s" % (n, blocks[n]))
            refused, changed, undone, redone = blocks[-4:]
            check(refused.get(DRESS) == [DRESS1], "the other avatar's dress is refused: " + str(refused))
            check(changed.get(DRESS) == [DRESS3], "an owned dress goes on: " + str(changed))
            check(undone.get(DRESS) == [DRESS1], "undo brings the first dress back: " + str(undone))
            check(redone.get(DRESS) == [DRESS3], "redo puts the new dress on again: " + str(redone))
            check(undone.get(HAIR_ACC) == HAIR_ACCESSORIES[-5:], "undo keeps the accessories: " + str(undone))
        toasts = [text for text in lines if text.startswith("toast ")]
        check('toast "所持数が足りません\\n他のGLIMMが着用しています" 1.5' in toasts,
              "the refusal toast names the other avatar: " + str(toasts))
        shown = [text[len("tabs "):].split(",") for text in lines if text.startswith("tabs ")]
        for category in (HAIR_ACC, DRESS):
            check(all(str(category) in tabs for tabs in shown) and "frame %d" % category in lines,
                  "the tab of %d shows and is framed: %s" % (category, shown[:1]))
        cells = [text for text in lines if text.startswith("cell ")]
        check("cell %s count=x1 selected=1 rented=0" % DRESS3 in cells, "the worn dress's tile is framed: " + str(cells))
        grids = [text for text in lines if text.startswith("grid ")]
        check(len(grids) == 2 and all(re.match(r"^grid 3 \d+$", g) for g in grids), "the dress grid: " + str(grids))
        histories = [text for text in lines if text.startswith("history ")]
        check(histories[:2] == ["history 1 0", "history 1 1"], "undo and redo are offered: " + str(histories))

        read_back(Path(sys.argv[1]), refusal_shot, ["所持数が足りません", "他のGLIMMが着用しています"], "the refusal toast")

        # The choose-avatar list: past posts ask for the avatar first.
        chooser_shot = work / "chooser.png"
        result = run(tool, args, ["wait 1", "event 310", "wait 1", "dialog 0", "wait 1.5", "shot " + str(chooser_shot),
                                  "back", "wait 1"])
        check(result.returncode == 0, "the chooser script ran: " + result.stderr)
        lines = texts(result.stdout)
        opened = [text for text in lines if text.startswith("chooser open ")]
        check(opened == ['chooser open "GLIMMを選択" 2'], "the chooser opens titled with both avatars: " + str(opened))
        check("chooser close" in lines, "the chooser closes: " + result.stdout)
        read_back(Path(sys.argv[1]), chooser_shot, ["GLIMMを選択", "Rin", "Mio"], "the chooser")

        # Bad lines.
        for line in ["tap C99999-A-001-none", "tab 99999", "tab x", "scroll 2", "print nothing"]:
            result = run(tool, args, ["wait 1", line])
            check(result.returncode == 2, "'%s' is refused with exit 2: %d %s" % (line, result.returncode, result.stderr))

    return finish("coordprobe item taps")


if __name__ == "__main__":
    sys.exit(main())
