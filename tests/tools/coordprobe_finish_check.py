#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe scene's finish screen: opened from the editor with one
avatar of a seeded account, a second added through the add button and the choose-avatar list; two
avatars pinched to sizes within 0.06 of each other end at one size, further apart they keep their
own; an avatar dropped outside the picture is back at the centre; after each step the page's stored
placements are the live ones. A second tap mirrors the avatar, a tap in layer operation leaves the
order and the current avatar, the second avatar dragged onto the remover leaves the picture, the
post button publishes 530, the screen's texts read back from a shot, and bad lines exit 2.

Usage: coordprobe_finish_check.py TOOL_DIR
"""
import sys
import tempfile
from pathlib import Path

from sceneprobe import check, finish, owned, read_back, run, texts, write_seed

DRESS, HAIR = "C00001-A-001-dress01", "C00001-A-001-hair01"
MENU_CONFIRM = 340
RIN, MIO = 7, 8


def placements(lines, head):
    """The last block of HEAD lines: {id: (scale, x, y, rotY, rotZ, headRotZ)} in print order."""
    blocks, block, inside = [], {}, False
    for line in lines:
        parts = line.split()
        if parts and parts[0] == head and len(parts) == 8:
            if not inside:
                block, inside = {}, True
            block[int(parts[1])] = tuple(float(v) for v in parts[2:])
        elif inside:
            blocks.append(block)
            inside = False
    if inside:
        blocks.append(block)
    return blocks


def finish_lines(lines):
    out = []
    for line in lines:
        if line.startswith("finish "):
            out.append(dict(part.split("=", 1) for part in line.split()[1:]))
    return out


def same_placements(live, stored, what):
    check(set(live) == set(stored), "%s: the stored placements are of the avatars shown: %s / %s" % (what, live, stored))
    for avatar, values in live.items():
        kept = stored.get(avatar)
        check(kept is not None and all(abs(a - b) < 1e-3 for a, b in zip(values, kept)),
              "%s: avatar %d stored as it stands: %s / %s" % (what, avatar, values, kept))


def main():
    tool_dir = Path(sys.argv[1])
    tool = tool_dir / "coordprobe"
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        dressed = [{"id": DRESS, "category": "DRESS"}, {"id": HAIR, "category": "HAIR"}]
        seed = write_seed(work / "seed.json", "finish",
                          [{"avatar_id": RIN, "name": "Rin", "fashion_list": dressed},
                           {"avatar_id": MIO, "name": "Mio", "fashion_list": dressed}],
                          owned([DRESS, HAIR]))
        args = ["scene", "--seed", str(seed), "--db", str(work / "db"),
                "--arg", '{"postType": 1, "startEditMode": 0, "avatarId": %d}' % RIN]
        args[-1] = "newPostParam=" + args[-1]
        shot = work / "finish.png"
        # Each step is followed by the live and the stored placements.
        both = ["print placements", "print stored"]
        script = ["wait 1", "event %d" % MENU_CONFIRM, "wait 1.5", "print finish",
                  "press add", "wait 1", "chooser pick %d" % MIO, "wait 1", "print finish", *both,
                  # Back to the editor and in again: the added avatar reopens as it was placed.
                  "press back", "wait 1", "event %d" % MENU_CONFIRM, "wait 1.5", *both,
                  # Mio is current: 1.5; Rin ends 0.05 away and takes Mio's size (snap).
                  "avatar scale %d 1.5" % MIO, *both,
                  "avatar tap %d" % RIN, "print finish", "avatar scale %d 1.45" % RIN, *both,
                  # 0.2 apart: each keeps its own.
                  "avatar scale %d 1.3" % RIN, *both,
                  # The centre, somewhere right and down, then far outside the picture.
                  "avatar drag %d 0 0" % RIN, *both,
                  "avatar drag %d 200 -150" % RIN, *both,
                  "avatar drag %d 5000 0" % RIN, *both,
                  # Rin is current already: a second tap mirrors, a third turns back.
                  "avatar tap %d" % RIN, *both, "avatar tap %d" % RIN, *both,
                  # In layer operation a tap on the avatar behind neither reorders nor selects.
                  "print finish", "mode all layer", "print finish", "avatar tap %d" % MIO, "print finish",
                  "mode avatar simple", "print finish", "mode all simple",
                  "shot " + str(shot),
                  # Mio selected, then onto the remover.
                  "avatar tap %d" % MIO, "avatar remove %d" % MIO, "wait 0.5", "print finish", *both,
                  "press post", "wait 0.5"]
        result = run(tool, args, script)
        check(result.returncode == 0, "the finish script ran: " + result.stderr[-3000:])
        lines = texts(result.stdout)
        modes = finish_lines(lines)
        live, stored = placements(lines, "placement"), placements(lines, "stored")
        check(len(modes) == 8, "a finish line per print: %s" % modes)
        check(len(live) == 11 and len(stored) == 11, "placement blocks per print: %d %d" % (len(live), len(stored)))
        if len(modes) == 8:
            first, added, tapped = modes[0], modes[1], modes[2]
            check(first.get("shown") == str(RIN) and first.get("current") == str(RIN)
                  and first.get("op") == "simple" and first.get("target") == "all",
                  "the finish screen opens on Rin in simple operation: %s" % first)
            check(added.get("shown") == "%d,%d" % (RIN, MIO) and added.get("current") == str(MIO)
                  and added.get("order", "").split(",")[0] == str(MIO),
                  "the avatar chosen joins the picture, current and in front: %s" % added)
            check(tapped.get("current") == str(RIN) and tapped.get("order", "").split(",")[0] == str(RIN),
                  "a tap on the avatar behind selects it and brings it to the front: %s" % tapped)
            before, layer, after_tap = modes[3], modes[4], modes[5]
            check(layer.get("op") == "layer", "the mode panel turns layer operation on: %s" % layer)
            check(after_tap.get("order") == before.get("order") and after_tap.get("current") == before.get("current"),
                  "a tap in layer operation keeps the order and the current avatar: %s -> %s" % (before, after_tap))
            check(modes[6].get("op") == "simple" and modes[6].get("target") == "avatar",
                  "the mode panel chooses simple operation on avatars: %s" % modes[6])
            gone = modes[7]
            check(gone.get("shown") == str(RIN) and gone.get("current") == str(RIN),
                  "Mio dropped on the remover leaves Rin alone and current: %s" % gone)
        if len(live) == 11 and len(stored) == 11:
            names = ["added", "reopened", "Mio at 1.5", "snap", "no snap", "centre", "right and down", "outside", "mirrored",
                     "turned back", "removed"]
            for block, kept, name in zip(live, stored, names):
                same_placements(block, kept, name)
            same_placements(live[1], live[0], "reopened as added")
            live = live[1:]
            snap, no_snap = live[2], live[3]
            check(abs(snap[RIN][0] - 1.5) < 1e-4 and abs(snap[MIO][0] - 1.5) < 1e-4,
                  "a pinch ending 0.05 from the other avatar's size takes it: %s" % snap)
            check(abs(no_snap[RIN][0] - 1.3) < 1e-3 and abs(no_snap[MIO][0] - 1.5) < 1e-4,
                  "0.2 apart each avatar keeps its size: %s" % no_snap)
            centre, moved, outside = live[4][RIN], live[5][RIN], live[6][RIN]
            check(moved[1] > centre[1] + 1e-3 and moved[2] < centre[2] - 1e-3,
                  "a mover moved right and down stores a larger x and a smaller y: %s -> %s" % (centre, moved))
            check(all(abs(a - b) < 1e-3 for a, b in zip(outside, centre)),
                  "an avatar dropped outside the picture is back at the centre: %s / %s" % (outside, centre))
            mirrored, back = live[7][RIN], live[8][RIN]
            check(abs((mirrored[3] - outside[3]) % 360 - 180) < 1e-2 and abs((back[3] - outside[3]) % 360) < 1e-2,
                  "a second tap mirrors the avatar, a third turns it back: %s %s %s" % (outside, mirrored, back))
            check(set(live[9]) == {RIN}, "after the remover only Rin is placed: %s" % live[9])
        check(any(line == "event 530 0" for line in lines), "the post button publishes 530: %s" % lines[-20:])
        check(shot.exists(), "the shot of the finish screen was written")
        read_back(tool_dir, shot, ["シンプル操作", "投稿する"], "the finish screen's mode label and post button")

        # Bad lines exit 2, before and on the open finish screen.
        opened = ["wait 1", "event %d" % MENU_CONFIRM, "wait 1.5"]
        for script, why in [(["print finish"], "print finish without the finish screen"),
                            (["press post"], "press without the finish screen"),
                            ([*opened, "avatar drag %d x 0" % RIN], "a drag that is not a number"),
                            ([*opened, "avatar drag %d nan 0" % RIN], "a drag to NaN"),
                            ([*opened, "avatar scale 99 1"], "an avatar without a mover"),
                            ([*opened, "avatar spin %d 1" % RIN], "an unknown avatar command"),
                            ([*opened, "press nothing"], "an unknown button"),
                            ([*opened, "mode all sideways"], "an unknown operation"),
                            ([*opened, "mode avatar layer"], "a target in layer operation"),
                            ([*opened, "chooser pick %d" % MIO], "a pick without the chooser"),
                            ([*opened, "press add", "wait 1", "press post"], "the post button while the chooser hides the controls"),
                            ([*opened, "press preset", "wait 1", "press filter"], "a button under the open preset list")]:
            result = run(tool, args, script)
            check(result.returncode == 2, "%s exits 2: %d %s" % (why, result.returncode, result.stderr[-500:]))

    return finish("coordprobe scene finish screen")


if __name__ == "__main__":
    sys.exit(main())
