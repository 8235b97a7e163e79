#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe's room and face commands on a seeded local server:
the start backdrop, three Top layers kept when a fourth is attached, the undo of that step, a
second backdrop replacing the first, the music clip looping with its fade, removal by id of
layers only, the face options applied as whole steps, and bad lines (exit 2).

Usage: coordprobe_room_face_check.py TOOL_DIR
"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, file=sys.stderr)


def run(tool, args, lines):
    return subprocess.run([str(tool), *args], input="\n".join(lines) + "\n", capture_output=True, text=True,
                          timeout=600)


def room(*names):
    return "room " + ",".join(names) if names else "room"


SPACE1, SPACE2 = "R00001-S-001-space01", "R00001-S-002-space02"
TOPS = ["R00001-S-001-top01", "R00001-S-001-top02", "R00001-S-003-top03", "R00001-S-004-top04"]
BOTTOM, MUSIC, COUPLE = "R00001-S-001-bottom01", "R00001-S-001-music01", "R00001-S-001-couple01"


def main():
    tool = Path(sys.argv[1]) / "coordprobe"
    with tempfile.TemporaryDirectory() as folder:
        seed = Path(folder) / "seed.json"
        owned = [SPACE2, SPACE1] + TOPS + [BOTTOM, MUSIC, COUPLE]
        seed.write_text(json.dumps({"accounts": [{
            "uid": "room-guest",
            "items": [{"id": item, "count": 1, "acquisition_time": str(1000 + n)} for n, item in enumerate(owned)],
            "signin": {"profile": {"name": "Ann", "mid": "mid-room", "avatars": [{"avatar_id": 7, "name": "Rin"}]}},
        }]}))
        lines = ["open solo", "register add 7 mine 1", "room print"]
        expected = [room(SPACE1)]
        lines += ["room attach " + top for top in TOPS] + ["room print", "undo", "room print", "redo", "room print"]
        expected += [room(SPACE1, *TOPS[1:]), "undo " + TOPS[0], room(SPACE1, TOPS[1], TOPS[2], TOPS[0]),
                     "redo " + TOPS[3], room(SPACE1, TOPS[1], TOPS[2], TOPS[3])]
        lines += ["room attach " + SPACE2, "room print", "undo", "room print"]
        expected += [room(*TOPS[1:], SPACE2), "undo " + SPACE1, room(*TOPS[1:], SPACE1)]
        lines += ["room attach " + COUPLE, "room detach " + SPACE1, "room detach " + TOPS[1], "room print"]
        expected += [room(TOPS[2], TOPS[3], SPACE1)]
        # The first tune of the player starts on a source at full volume: no time to measure.
        lines += ["room attach " + MUSIC, "room print"]
        expected += ["bgm 0.0", room(TOPS[2], TOPS[3], SPACE1, MUSIC)]
        lines += ["face 21 2.9", "face 24 -2.9", "face 201 3.7", "face 205 1", "face 200 -2", "face 209 4",
                  "face 210 5", "face 203 -1.5", "face 206 0.4", "face print", "face 205 0", "face 22 -1.2",
                  "face print"]
        expected += ["face 3 2 -1 0 0 -2 1 -2 4 5", "face 3 2 -1 -1 0 -2 0 -2 4 5"]
        result = run(tool, ["model", "--seed", str(seed)], lines)
        check(result.returncode == 0, "exit %d %s" % (result.returncode, result.stderr))
        out = result.stdout.splitlines()
        check(out[:1] == ["model mode=solo drafts=1 newmarks=0 default=7"], out[:1])
        got = out[1:]
        check(len(got) == len(expected), "%d lines for %d: %s" % (len(got), len(expected), got))
        for want, line in zip(expected, got):
            if want.startswith("bgm "):
                words = line.split()
                check(len(words) == 4 and words[0] == "bgm" and words[1] == "music01_bgm" and words[2] == "loop=1" and
                      words[3] == "fade=" + want.split()[1], "%r for %r" % (line, want))
            else:
                check(line == want, "%r for %r" % (line, want))

        for bad, before in [("face 25 1", ["register add 7 mine 1"]), ("face 199 1", ["register add 7 mine 1"]),
                            ("face print", []), ("room fly", []), ("room attach", [])]:
            result = run(tool, ["model", "--seed", str(seed)], ["open solo"] + before + [bad])
            check(result.returncode == 2, "%r: exit %d" % (bad, result.returncode))
            check(len(result.stderr.strip().splitlines()) == 1, "%r: %r" % (bad, result.stderr))
    if failures:
        print("%d failure(s)" % len(failures), file=sys.stderr)
        return 1
    print("coordprobe room and face: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
