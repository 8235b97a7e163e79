#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe's decorations and working drafts: decorations of the
four kinds added, tapped and removed, their wire forms decoded independently (positions rounded
half to even, scale times 100), the working draft written by `save` and read back both after
`reopen` and by a second run over the same --db; bad lines give exit 2.

Usage: coordprobe_deco_draft_check.py TOOL_DIR
"""
import base64
import json
import subprocess
import sys
import tempfile
from pathlib import Path

from wirefields import fields

failures = []


def check(condition, message):
    if not condition:
        failures.append(str(message))
        print("FAIL: %s" % (message,), file=sys.stderr)


def run(tool, args, lines):
    return subprocess.run([str(tool), *args], input="\n".join(lines) + "\n", capture_output=True, text=True,
                          timeout=600)


def decos(out):
    return [line.split(" ", 4) for line in out if line.startswith("deco ")]


def main():
    tool = Path(sys.argv[1]) / "coordprobe"
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        seed = work / "seed.json"
        seed.write_text(json.dumps({"accounts": [{
            "uid": "deco-guest",
            "signin": {"profile": {"name": "Ann", "mid": "mid-ann",
                                   "avatars": [{"avatar_id": 7, "name": "Rin"}, {"avatar_id": 3, "name": "Mio"}]}},
        }]}))
        db = str(work / "db")
        lines = ["open solo", "register add 7 mine 1", "register add 3 mine 0", "save",
                 "deco add gif https://media.example/media/G1/200.gif 2.5 3.5 1.25 30",
                 "deco add text 2 -2.5 10 1 0 hello  world",
                 "deco add hashtag 0 0 2 90 #summer",
                 "deco add balloon round 100.5 -100.5 0.5 0 いらっしゃい",
                 "deco print", "deco tap 0", "deco print", "deco wire",
                 "draft print", "reopen", "draft print", "draft print 5"]
        result = run(tool, ["model", "--seed", str(seed), "--db", db], lines)
        check(result.returncode == 0, "run: exit %d %s" % (result.returncode, result.stderr))
        out = result.stdout.splitlines()
        listed = decos(out)
        check(len(listed) == 8, "two prints of four: %s" % out)
        if len(listed) == 8:
            first, second = listed[:4], listed[4:]
            check([d[2] for d in first] == ["gif", "text", "hashtag", "balloon"], first)
            check(first[1][4] == 'x=-2.500000 y=10.000000 scale=1.000000 rot=0.000000 text="hello world"', first[1])
            check(first[3][4].endswith('text="いらっしゃい"'), first[3])
            # The tap moved the first to the end; the ids stay with their decorations.
            check([d[3] for d in second] == [d[3] for d in first[1:] + first[:1]], second)
            check(len({d[3] for d in first}) == 4 and all(len(d[3]) == 36 for d in first), "ids %s" % first)
        wires = [fields(base64.b64decode(line.split()[1])) for line in out if line.startswith("wire ")]
        check(len(wires) == 4, "four wire items: %s" % out)
        if len(wires) == 4:
            by_category = {w.get(1, 0): w for w in wires}
            gif, text, tag, balloon = (by_category.get(c, {}) for c in (40, 41, 42, 43))
            # X and Y rounded half to even, scale and rotation times 100.
            check(gif.get(5) == 2 and gif.get(6) == 4 and gif.get(4) == 125 and gif.get(8) == 3000, "gif %s" % gif)
            check(gif.get(2) == "https://media.example/media/G1/200.gif", "gif id %s" % gif)
            check(text.get(5) == -2 and text.get(2) == "2" and text.get(9) == "hello world", "text %s" % text)
            check(tag.get(9) == "summer" and tag.get(10) == "HASH_TAG_ITEM", "hashtag %s" % tag)
            check(balloon.get(5) == 100 and balloon.get(6) == -100 and balloon.get(4) == 50, "balloon %s" % balloon)
            check(balloon.get(2) == "round" and balloon.get(9) == "いらっしゃい", "balloon %s" % balloon)
        drafts = [line for line in out if line.startswith("draft ")]
        saved = ["draft avatar 7 items=-", "draft avatar 3 items=-", "draft decos 4"]
        check(drafts == saved + saved + ["draft none"], drafts)

        # A second run over the same folder finds the outfit and the decorations in the draft.
        result = run(tool, ["model", "--seed", str(seed), "--db", db], ["open solo", "draft print"])
        check(result.returncode == 0, "second run: exit %d %s" % (result.returncode, result.stderr))
        check(result.stdout.splitlines()[1:] == saved, result.stdout)

        # A fresh folder has none.
        result = run(tool, ["model", "--seed", str(seed)], ["open solo", "draft print"])
        check(result.stdout.splitlines()[1:] == ["draft none"], result.stdout)
        # The initial trial keeps none either.
        result = run(tool, ["model", "--seed", str(seed), "--db", db],
                     ["open trial", "register add 7 mine 1", "save", "deco add hashtag 0 0 1 0 #x", "draft print"])
        check(result.stdout.splitlines()[1:] == saved, "the trial left the draft alone: %s" % result.stdout)

        for bad in ["deco add gif", "deco add text 9 0 0 1 0 hi", "deco tap 3", "deco remove x", "deco fly",
                    "draft print x", "draft show"]:
            result = run(tool, ["model", "--seed", str(seed)], ["open solo", bad])
            check(result.returncode == 2, "%r: exit %d %s" % (bad, result.returncode, result.stderr))
            check(len(result.stderr.splitlines()) == 1, "%r: stderr %r" % (bad, result.stderr))
        result = run(tool, ["model", "--seed", str(seed)], ["reopen"])
        check(result.returncode == 2, "reopen before open: exit %d" % result.returncode)
    if failures:
        print("%d failures" % len(failures), file=sys.stderr)
        return 1
    print("coordprobe decoration and draft checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
