#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe scene's live picture: for a long seeded sequence of
drags and pinches the camera pans and zooms exactly as the mover's rules give and never leaves
their limits; the rental editor's menu has no suggestion and log entries while the ordinary
editor's has them; the items-used list opened from the editor prints the avatar's bundle with what
it wears now, a pinch while the list holds the gestures off leaves the zoom and one after it closed
zooms again; bad live-picture lines exit 2.

Usage: coordprobe_live_check.py TOOL_DIR
"""
import json
import random
import re
import sys
import tempfile
from pathlib import Path

from sceneprobe import HAIR_ACC, HAIR_ACCESSORIES, check, finish, owned, run, write_seed

DRESS, HAIR = "C00001-A-001-dress01", "C00001-A-001-hair01"
# The editor's UI event that opens the items-used list.
OPEN_USING_ITEM_LIST = 180
BUNDLE = re.compile(r'^bundle ("(?:[^"\\]|\\.)*") (title|-) (line|-) (?:avatar ("(?:[^"\\]|\\.)*")|-) items(.*)$')


def answers(stdout, prefix):
    out = []
    for line in stdout.splitlines():
        match = re.match(r"^\d+ (.*)$", line)
        if match and match.group(1).startswith(prefix):
            out.append(match.group(1))
    return out


def clamp(value, low, high):
    return max(low, min(high, value))


class Mover:
    """The mover's rules on the body framing: 150 - 6.25 x size pixels a unit, zoom 2.5 to 8."""

    def __init__(self, x, y, z, size):
        self.start_y = y
        self.actual = [x, y, z]
        self.shown = [x, y, z]
        self.size = size
        self.enabled = False
        self.scaling = False

    def fraction(self):
        return clamp((self.size - 2.5) / (8 - 2.5), 0, 1)

    def drag(self, dx, dy):
        if self.scaling:
            return
        self.enabled = True
        adjust = 150 - 6.25 * self.size
        t = self.fraction()
        reach_x, reach_y = 2.5 + 5.5 * t, 5 + 3 * t
        x = clamp(self.actual[0] - dx / adjust, -reach_x, reach_x)
        y = clamp(self.actual[1] - dy / adjust, self.start_y - reach_y, self.start_y + reach_y)
        self.actual = [x, y, self.actual[2]]
        self.shown = [0 if abs(x) <= 0.2 else x, self.start_y if abs(y - self.start_y) <= 0.2 else y, self.actual[2]]

    def pinch(self, delta, status):
        if not self.enabled:
            return
        adjust = 150 - 6.25 * self.size
        self.size = clamp(self.size - delta / adjust, 2.5, 8)
        self.scaling = status != "end"


def bundles(stdout):
    """Each print used's bundle lines as (title, title shown, avatar name or None, [entries])."""
    out = []
    for line in answers(stdout, "bundle "):
        match = BUNDLE.match(line)
        check(match is not None, "a bundle line in the items-used format: " + line)
        if match:
            title, bar, _, avatar, entries = match.groups()
            out.append((json.loads(title), bar == "title", json.loads(avatar) if avatar else None, entries.split()))
    return out


def check_used_list(tool, work):
    """The items-used list opened from the editor lists the avatar's worn items under its name."""
    ribbon, later = HAIR_ACCESSORIES[2], HAIR_ACCESSORIES[3]
    avatar = {"avatar_id": 7, "name": "Rin",
              "fashion_list": [{"id": DRESS, "category": "DRESS"}, {"id": HAIR, "category": "HAIR"},
                               {"id": ribbon, "category": "HAIR_ACC"}]}
    seed = write_seed(work / "used.json", "used", [avatar], owned([DRESS, HAIR, ribbon, later]))
    args = ["scene", "--seed", str(seed), "--db", str(work / "used-db"),
            "--arg", 'newPostParam={"postType": 1, "startEditMode": 0, "avatarId": 7}']
    opened = ["event %d" % OPEN_USING_ITEM_LIST, "wait 1", "print used"]
    # The list switches the gestures off: a pinch then leaves the zoom, even after a drag enabled it;
    # once the list is closed a pinch zooms again.
    script = ["wait 1", "drag 0 0", "print camera", *opened, "pinch 200 end", "print camera", "back", "wait 1",
              "pinch 200 end", "print camera", "tab %d" % HAIR_ACC, "tap " + later, *opened]
    result = run(tool, args, script)
    check(result.returncode == 0, "the items-used script ran: " + result.stderr[-2000:])
    listed = bundles(result.stdout)
    worn = [{DRESS, HAIR, ribbon}, {DRESS, HAIR, ribbon, later}]
    avatars = [b for b in listed if b[2] is not None]
    check(len(avatars) == 2, "one avatar bundle per opening: " + str(listed))
    for (title, bar, name, entries), expected in zip(avatars, worn):
        check(name == "Rin" and title == "ファッション" and bar,
              "the avatar's bundle carries its title and name: %s %s %s" % (title, bar, name))
        check(sorted(entries) == sorted(expected), "the bundle lists what Rin wears, once each: %s, worn %s"
              % (entries, sorted(expected)))
    cameras = [camera(line) for line in answers(result.stdout, "camera ")]
    check(len(cameras) == 3 and cameras[0] == cameras[1] and abs(cameras[1][3] - 8) < 1e-4,
          "a pinch while the list is open leaves the zoom: " + str(cameras))
    # 200 pixels at 150 - 6.25 x 8 pixels a unit.
    check(len(cameras) == 3 and abs(cameras[2][3] - 6) < 1e-3, "after the list a pinch zooms again: " + str(cameras))


def camera(line):
    parts = line.split()
    return [float(value) for value in parts[1:5]]


def main():
    tool = Path(sys.argv[1]) / "coordprobe"
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        seed = write_seed(work / "seed.json", "live", [{"avatar_id": 7, "name": "Rin"}])
        solo = ["scene", "--seed", str(seed), "--arg", 'newPostParam={"postType": 1, "startEditMode": 0, "avatarId": 0}']

        rng = random.Random(78)
        steps = []
        for _ in range(80):
            if rng.random() < 0.55:
                steps.append(("drag", rng.choice([rng.uniform(-400, 400), rng.uniform(-5000, 5000), rng.uniform(-12, 12)]),
                              rng.choice([rng.uniform(-400, 400), rng.uniform(-5000, 5000), rng.uniform(-12, 12)])))
            else:
                steps.append(("pinch", rng.choice([rng.uniform(-300, 300), rng.uniform(-3000, 3000)]),
                              rng.choice(["begin", "running", "end", "end"])))
        script = ["wait 1", "print camera"]
        # A pinch before any drag is passed over.
        script += ["pinch 300 begin", "print camera"]
        for kind, a, b in steps:
            script += ["%s %.3f %s" % (kind, a, b if kind == "pinch" else "%.3f" % b), "print camera"]
        result = run(tool, solo, script)
        check(result.returncode == 0, "the gesture script ran: " + result.stderr[-2000:])
        cameras = [camera(line) for line in answers(result.stdout, "camera ")]
        check(len(cameras) == len(steps) + 2, "a camera line per print: %d" % len(cameras))
        if len(cameras) == len(steps) + 2:
            x, y, z, size = cameras[0]
            check(abs(size - 8) < 1e-4 and abs(x) < 1e-4, "the camera starts centred at size 8: " + str(cameras[0]))
            model = Mover(x, y, z, size)
            check(cameras[1] == cameras[0], "a pinch before the first drag changes nothing: " + str(cameras[1]))
            for step, seen in zip(steps, cameras[2:]):
                kind, a, b = step
                a = float("%.3f" % a)
                if kind == "drag":
                    model.drag(a, float("%.3f" % b))
                else:
                    model.pinch(a, b)
                expected = model.shown + [model.size]
                check(all(abs(e - s) < 2e-3 for e, s in zip(expected, seen)),
                      "%s -> camera %s, the rules give %s" % (str(step), seen, ["%.4f" % v for v in expected]))
                check(2.5 - 1e-4 <= seen[3] <= 8 + 1e-4, "the zoom stays within 2.5 .. 8: %s" % seen)
                # A pan is bounded by the zoom it is made at; a later zoom leaves the camera where it is.
                if kind == "drag" and not model.scaling:
                    t = clamp((seen[3] - 2.5) / 5.5, 0, 1)
                    check(abs(seen[0]) <= 2.5 + 5.5 * t + 1e-3 and abs(seen[1] - y) <= 5 + 3 * t + 1e-3,
                          "the pan stays within its limits: %s" % seen)

        # The menu of the ordinary editor and of a rental shop's.
        result = run(tool, solo, ["wait 1", "event 0", "wait 1", "print menu"])
        check(result.returncode == 0, "the menu script ran: " + result.stderr[-2000:])
        menus = answers(result.stdout, "menu")
        check(len(menus) == 1 and {"avatar", "room", "theme", "ai", "log"} <= set(menus[0].split()[1:]),
              "the ordinary menu has every entry: " + str(menus))
        check(len(menus) == 1 and any(entry.startswith("drafts:下書き(") for entry in menus[0].split()),
              "the drafts entry shows its count: " + str(menus))
        rental = ["scene", "--seed", str(seed), "--arg",
                  'rentalShopParam={"postType": 1, "startEditMode": 0, "avatarId": 0, "rentalShopId": "shop-1",'
                  ' "rentalShopItem": [], "rentalEndTime": 4102444800000}']
        result = run(tool, rental, ["wait 1", "event 0", "wait 1", "print menu"])
        check(result.returncode == 0, "the rental menu script ran: " + result.stderr[-2000:])
        menus = answers(result.stdout, "menu")
        check(len(menus) == 1 and "avatar" in menus[0].split() and "ai" not in menus[0].split()
              and "log" not in menus[0].split(), "the rental menu lacks the suggestion and log entries: " + str(menus))

        check_used_list(tool, work)

        for script, why in [(["drag 1"], "a drag without DY"), (["drag x 1"], "a drag that is not a number"),
                            (["pinch 1 sideways"], "an unknown pinch status"), (["drag nan 0"], "a drag of NaN"),
                            (["print used"], "no items-used list open")]:
            result = run(tool, solo, ["wait 1", *script])
            check(result.returncode == 2, "%s exits 2: %d %s" % (why, result.returncode, result.stderr[-500:]))

    return finish("coordprobe scene live picture")


if __name__ == "__main__":
    sys.exit(main())
