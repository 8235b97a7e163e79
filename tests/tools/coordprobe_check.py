#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe: the times-100 rule's examples and the wire forms of
records decoded independently by the protobuf runtime; the outfit model on a seeded local server,
whose stored page indexes stay 0..n-1 and whose drawing offsets stay the reverse order times 2000
through a long random run of page and register operations; an avatar dressed through a long
random run of wears, take-offs, undos and redos, each step checked against a model of the
outfit's rules (replacing, at most five accessories a category, undo and redo both ways); the
counts, scroll positions and newest items; the modes; the same --db reopening the same stores;
bad lines (exit 2, one stderr line).

Usage: coordprobe_check.py TOOL_DIR
"""
import base64
import json
import random
import subprocess
import sys
import tempfile
from pathlib import Path

from wirefields import fields

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def check(condition, message):
    if not condition:
        fail(message)


def run(tool, args, lines):
    return subprocess.run([str(tool), *args], input="\n".join(lines) + "\n", capture_output=True, text=True,
                          timeout=600)


def check_records(tool):
    lines = ["x100 12.345", "x100 -12.345", "x100 -0.015", "x100 3e9", "x100 -1e40",
             "proto 42 1 text=#summer scale=1.5 rotz=-0.015 color=#ff800040 bright=3",
             "proto 41 0 text=\"#a b\" scale=2.9 bg=#12ab34",
             "stored none 2", "stored 0.75 -0.005 12.345 -12.345 7 -0.015 1",
             "position none", "publish 2 1", "publish 5 0", "mixname 1", "mixname 4", "deco 0", "deco 1"]
    result = run(tool, ["records"], lines)
    check(result.returncode == 0, "records: exit %d %s" % (result.returncode, result.stderr))
    out = result.stdout.splitlines()
    if len(out) != len(lines):
        fail("records: %d lines for %d: %s" % (len(out), len(lines), out))
        return
    check(out[0] == "x100 12.345000 1234 12.340000", out[0])
    check(out[1] == "x100 -12.345000 -1235 -12.350000", out[1])
    check(out[2] == "x100 -0.015000 -2 -0.020000", out[2])
    check(out[3].split()[2] == "2147483647", "a product past int32 saturates: " + out[3])
    check(out[4].split()[2] == "-2147483648", "and below it too: " + out[4])
    hashtag = fields(base64.b64decode(out[5].split()[1]))
    check(hashtag.get(9) == "summer" and hashtag.get(10) == "HASH_TAG_ITEM", "hashtag out: %s" % hashtag)
    check(hashtag.get(4) == 150 and hashtag.get(8) == -2, "scale and rotation x100: %s" % hashtag)
    check(hashtag.get(12) == "#FF800040" and hashtag.get(13) == "#00000000", "colours: %s" % hashtag)
    check(18 not in hashtag, "hair brightness is never written: %s" % hashtag)
    text = fields(base64.b64decode(out[6].split()[1]))
    check(text.get(9) == "#a b" and text.get(4) == 2 and text.get(13) == "#12AB34FF", "text out: %s" % text)
    missing = fields(base64.b64decode(out[7].split()[1]))
    check(missing == {1: 100, 6: 4000}, "a missing stored placement: %s" % missing)
    stored = fields(base64.b64decode(out[8].split()[1]))
    check(stored == {1: 75, 2: -1, 3: 1234, 4: -1235, 5: 700, 6: 2000, 7: -2}, "a stored placement: %s" % stored)
    check(out[9] == "position 0.000000 0.000000 0.000000 0.000000 0.000000 0 0.000000", out[9])
    check(out[10] == 'publish "相互フォロー(ファンクラブメンバーを含める)" 4', out[10])
    check(out[11] == "error ArgumentOutOfRangeException option", out[11])
    check(out[12] == 'mixname "全員"' and out[13] == 'mixname "相互フォロー(ファンクラブメンバーを含める)"', out[12:14])
    check(out[14] == "deco 2 41" and out[15] == "deco 1 40", out[14:16])

    for bad in ["x100 twelve", "item 1 !!!", "proto 42 1 nosuch=1", "publish 2", "frobnicate"]:
        result = run(tool, ["records"], ["x100 1", bad, "x100 2"])
        check(result.returncode == 2, "%r: exit %d" % (bad, result.returncode))
        check(result.stdout == "x100 1.000000 100 1.000000\n", "%r: what ran: %r" % (bad, result.stdout))
        check(len(result.stderr.splitlines()) == 1, "%r: stderr %r" % (bad, result.stderr))


def invariants(out, what):
    """Stored page indexes run 0..n-1; after a renumbering every shown avatar draws at its reverse
    place times 2000 and every hidden one at -2000."""
    pages = [line.split() for line in out if line.startswith("page ")]
    indexes = [int(p[2].split("=")[1]) for p in pages]
    check(indexes == list(range(len(indexes))), "%s: page indexes %s" % (what, indexes))
    avatars = [dict(field.split("=") for field in line.split()[2:]) for line in out if line.startswith("avatar ")]
    shown = sorted(int(a["index"]) for a in avatars if a["show"] == "1")
    check(shown == list(range(len(shown))), "%s: shown indexes %s" % (what, shown))
    for a in avatars:
        index, offset = int(a["index"]), int(a["offset"])
        want = (len(shown) - 1 - index) * 2000 if a["show"] == "1" else -2000
        check(index == (-1 if a["show"] == "0" else index), "%s: hidden index %s" % (what, a))
        check(offset == want, "%s: offset %d for %s, want %d" % (what, offset, a, want))


def check_model(tool, work):
    seed = work / "seed.json"
    seed.write_text(json.dumps({"accounts": [{
        "uid": "coord-guest",
        "signin": {"profile": {"name": "Ann", "mid": "mid-ann",
                               "avatars": [{"avatar_id": 7, "name": "Rin"}, {"avatar_id": 3, "name": "Mio"}]}},
    }]}))
    db = work / "db"
    result = run(tool, ["model", "--seed", str(seed), "--db", str(db)],
                 ["open solo", "open multi 3", "open rental shop-1", "open trial", "open second 7", "dispose",
                  "dispose"])
    check(result.returncode == 0, "modes: exit %d %s" % (result.returncode, result.stderr))
    check(result.stdout.splitlines() == [
        "model mode=solo drafts=1 newmarks=0 default=7", "model mode=multi drafts=1 newmarks=0 default=3",
        "model mode=rental drafts=1 newmarks=0 default=7", "model mode=trial drafts=0 newmarks=0 default=7",
        "model mode=second drafts=0 newmarks=0 default=7", "disposed", "disposed"], result.stdout)

    rng = random.Random(71)
    lines = ["open multi", "register add 7 mine 1", "register add 3 mine 0", "register add 50 other 0"]
    for tag in "ABCD":
        lines.append("page add %s %d" % (tag, rng.choice([0, 0, 4])))
    lines += ["pages init", "register refresh", "pages print", "register print"]
    pages = 4
    for step in range(120):
        kind = rng.choice(["remove", "duplicate", "move", "show", "swap", "front", "change", "next", "add"])
        if kind == "remove" and pages > 1:
            lines.append("pages remove %d" % rng.randrange(pages))
            pages -= 1
        elif kind == "duplicate" and pages < 9:
            lines.append("pages duplicate %d" % rng.randrange(pages))
            pages += 1
        elif kind == "move":
            lines.append("pages move %d %d" % (rng.randrange(pages), rng.randrange(pages)))
        elif kind == "show":
            lines.append("register show %d %d" % (rng.choice([7, 3, 50]), rng.randrange(2)))
        elif kind == "swap":
            lines.append("register swap %d %d" % (rng.randrange(3), rng.randrange(3)))
        elif kind == "front":
            lines.append("register front %d" % rng.choice([7, 3, 50]))
        elif kind == "change":
            lines.append("register change %d %d" % (rng.choice([7, 3, 50]), rng.randrange(2)))
        elif kind == "next":
            lines.append("register next")
        elif kind == "add":
            lines.append("register add %d %s %d" % (rng.choice([7, 3, 50, 60]), rng.choice(["mine", "other"]),
                                                    rng.randrange(2)))
        lines += ["register refresh", "pages print", "register print", "---"]
    result = run(tool, ["model", "--seed", str(seed), "--db", str(db)], [l for l in lines if l != "---"])
    check(result.returncode == 0, "run: exit %d %s" % (result.returncode, result.stderr))
    out = result.stdout.splitlines()
    # One block per round: its page and avatar lines until the next block.
    block, rounds = [], 0
    for line in out:
        if line.startswith("page 0 ") and block:
            invariants(block, "round %d" % rounds)
            rounds += 1
            block = []
        block.append(line)
    invariants(block, "last round")
    check(rounds > 100, "only %d rounds were printed" % rounds)
    check(any(line.startswith("changed ") for line in out), "no register next ran")
    check(sum(1 for line in block if line.startswith("page ")) >= 1, "no pages at the end")
    # Every page belongs to the saved draft of the last page that had one.
    drafts = {line.split()[3] for line in block if line.startswith("page ")}
    check(drafts == {"draft=4"}, "saved-draft ids %s" % drafts)

    # The same --db reopens the same stores.
    result = run(tool, ["model", "--seed", str(seed), "--db", str(db)], ["open multi", "pages print"])
    again = [line for line in result.stdout.splitlines() if line.startswith("page ")]
    check(again == [line for line in block if line.startswith("page ")], "reopened: %s" % again)
    # A fresh folder has none.
    result = run(tool, ["model", "--seed", str(seed)], ["open multi", "pages print"])
    check(result.stdout.splitlines() == ["model mode=multi drafts=1 newmarks=0 default=7"], result.stdout)

    for bad in ["register print", "open nowhere", "register add x mine 1", "pages move 0"]:
        result = run(tool, ["model", "--seed", str(seed)], ([] if bad == "register print" else ["open solo"]) + [bad])
        check(result.returncode == 2, "%r: exit %d %s" % (bad, result.returncode, result.stderr))
        check(len(result.stderr.splitlines()) == 1, "%r: stderr %r" % (bad, result.stderr))
    result = run(tool, ["model"], [])
    check(result.returncode == 2, "model without --seed: exit %d" % result.returncode)

DRESSES = ["C00001-A-001-dress01", "C00001-A-001-dress02", "C00001-A-003-dress03"]
HAIRS = ["C00001-A-001-hair01", "C00001-A-001-hair02"]
HAIR_ACC = ["C00001-A-001-hat01", "C00001-A-001-mask01"] + ["C00001-A-00%d-ribbon0%d" % (n, n) for n in range(1, 7)]
FACE_ACC = ["C00001-A-001-glass01", "C00001-A-001-paint01"]
CATEGORY = dict([(i, 10) for i in DRESSES] + [(i, 20) for i in HAIRS] + [(i, 11) for i in HAIR_ACC] +
                [(i, 12) for i in FACE_ACC])
ACCESSORY = {11, 12}


class Outfit:
    """The outfit rules as the model keeps them: one item per plain category, at most five per
    accessory category (the oldest goes), and an undo history of fifty steps."""

    def __init__(self):
        self.worn = {}  # category -> list of ids, oldest first
        self.steps, self.index, self.status = [], -1, None

    def wears(self, item):
        return item in self.worn.get(CATEGORY[item], [])

    def put_on(self, item):
        category = CATEGORY[item]
        if category in ACCESSORY:
            self.worn.setdefault(category, []).append(item)
        else:
            self.worn[category] = [item]

    def take_off(self, item):
        ids = self.worn.get(CATEGORY[item], [])
        if item in ids:
            ids.remove(item)

    def push(self, step):
        del self.steps[self.index + 1:]
        self.steps.append(step)
        self.index = len(self.steps) - 1
        if len(self.steps) > 50:
            self.steps.pop(0)
            self.index -= 1
        self.status = (True, False)

    def wear(self, item):
        category, step = CATEGORY[item], []
        ids = self.worn.setdefault(category, [])
        if category in ACCESSORY:
            while len(ids) >= 5:
                step.append((False, ids.pop(0)))
        elif ids:
            step.append((False, ids[0]))
        self.put_on(item)
        step.append((True, item))
        self.push(step)

    def off(self, item):
        if self.wears(item):
            self.take_off(item)
            self.push([(False, item)])

    def apply(self, undo):
        if undo and self.index < 0 or not undo and self.index + 1 >= len(self.steps):
            return None
        if undo:
            self.status = (self.index != 0, True)
            step = self.steps[self.index]
            self.index -= 1
        else:
            self.index += 1
            self.status = (True, self.index + 1 < len(self.steps))
            step = self.steps[self.index]
        attached = [i for a, i in step if a]
        detached = [i for a, i in step if not a]
        for is_attach, item in [e for e in step if e[0]] + [e for e in step if not e[0]]:
            if item in (detached if is_attach else attached):
                continue
            if is_attach != undo:
                self.put_on(item)
            else:
                self.take_off(item)
        return detached if undo else attached

    def lines(self):
        return ["worn %d %s" % (c, ",".join(ids)) for c, ids in sorted(self.worn.items()) if ids]


def check_dressing(tool, work):
    seed = work / "dress-seed.json"
    owned = [{"id": item, "count": 1, "acquisition_time": str(1000 + n)} for n, item in enumerate(CATEGORY)]
    seed.write_text(json.dumps({"accounts": [{
        "uid": "dress-guest", "items": owned,
        "signin": {"profile": {"name": "Ann", "mid": "mid-dress", "avatars": [{"avatar_id": 7, "name": "Rin"}]}},
    }]}))
    rng = random.Random(72)
    outfit = Outfit()
    lines = ["open solo", "history", "register add 7 mine 1", "undo"]
    expected = ["history - -", "undo none"]
    for _ in range(160):
        kind = rng.choice(["wear"] * 5 + ["off", "off", "undo", "undo", "redo"])
        if kind == "wear":
            choices = [i for i in CATEGORY if not outfit.wears(i)]
            item = rng.choice(choices)
            outfit.wear(item)
            lines.append("wear " + item)
            expected.append("wear %s 1" % item)
        elif kind == "off":
            worn = [i for ids in outfit.worn.values() for i in ids]
            if not worn:
                continue
            item = rng.choice(worn)
            outfit.off(item)
            lines.append("off " + item)
        else:
            result = outfit.apply(kind == "undo")
            lines.append(kind)
            expected.append("%s %s" % (kind, "none" if result is None else ",".join(result) or "-"))
        lines += ["worn", "history"]
        expected += outfit.lines()
        expected.append("history %s" % ("- -" if outfit.status is None else "%d %d" % outfit.status))
    # Walk back further than fifty steps: the history stops at its bound.
    undos = 0
    while outfit.apply(True) is not None:
        undos += 1
    lines += ["undo"] * (undos + 1) + ["worn", "history"]
    result = run(tool, ["model", "--seed", str(seed)], lines)
    check(result.returncode == 0, "dressing: exit %d %s" % (result.returncode, result.stderr))
    out = result.stdout.splitlines()
    check(out[0].startswith("model mode=solo"), out[:1])
    got = out[1:1 + len(expected)]
    for at, (want, line) in enumerate(zip(expected, got)):
        if want != line:
            fail("dressing line %d: %r, want %r (before: %s)" % (at, line, want, got[max(0, at - 4):at]))
            break
    check(len(got) == len(expected), "dressing: %d lines for %d" % (len(got), len(expected)))
    tail = out[1 + len(expected):]
    check(undos <= 50, "%d undos were possible" % undos)
    check(tail[undos] == "undo none", "past the start of the history: %s" % tail[undos:undos + 1])
    check(tail[-1] == "history 0 1", "after undoing everything: %s" % tail[-1:])
    check(tail[undos + 1:-1] == outfit.lines(), "the outfit after undoing everything: %s" % tail[undos + 1:-1])
    for line in out:
        if line.startswith("worn 11 ") or line.startswith("worn 12 "):
            check(len(line.split()[2].split(",")) <= 5, "more than five accessories: " + line)

    # Rules of use and the lists' small queries.
    dress = DRESSES[0]
    result = run(tool, ["model", "--seed", str(seed)],
                 ["open solo", "register add 7 mine 1", "can %s" % dress, "count %s" % dress, "wear %s" % dress,
                  "count %s" % dress, "can %s rental" % dress, "count nothing", "scroll 31", "scroll 31 0.4",
                  "scroll 31", "scroll 31 0.4", "scroll 31", "scroll 101", "newest 10", "newest 26"])
    check(result.returncode == 0, "queries: exit %d %s" % (result.returncode, result.stderr))
    check(result.stdout.splitlines()[1:] == [
        "can %s 1" % dress, "count %s owned=1 worn=0 inuse=0 enough=1" % dress, "wear %s 1" % dress,
        "count %s owned=1 worn=1 inuse=1 enough=0" % dress, "can %s 1" % dress,
        "count nothing owned=0 worn=0 inuse=0 enough=0", "scroll 31 1.000000", "scroll 31 1.000000",
        "scroll 31 0.400000", "scroll 101 0.000000", "newest %s" % DRESSES[2], "newest none"], result.stdout)
    for bad in ["wear", "can x maybe", "swapcopy x 2", "undo now", "scroll x"]:
        result = run(tool, ["model", "--seed", str(seed)], ["open solo", bad])
        check(result.returncode == 2, "%r: exit %d %s" % (bad, result.returncode, result.stderr))
        check(len(result.stderr.splitlines()) == 1, "%r: stderr %r" % (bad, result.stderr))


def check_sources(tool, work):
    """A mix and a mash-up opened on seeded posts answer the source's placements and room; a
    hostile source is cut to what a picture holds; the avatars of mine are set up from their
    stored outfits."""
    seed = work / "source-seed.json"
    avatar = {"avatarId": "5", "name": "Host", "avatarPosition": {"scale": 150, "coordinateX": 1234,
                                                                  "coordinateY": -500, "rotateZ": 1000,
                                                                  "headRotate": 750},
              "fashionList": [{"category": "DRESS", "id": "C00001-A-001-dress01"},
                              {"category": "DRESS", "id": "no-such-dress"}]}
    wild = {"avatarId": "6", "name": "Wild", "avatarPosition": {"scale": 2000000000, "coordinateX": 2147483647,
                                                                "coordinateY": -2147483648}}
    solo = {"avatarList": [avatar, wild] + [{"avatarId": str(10 + n)} for n in range(5)],
            "roomList": [{"category": "SPACE", "id": "R00001-S-001-space01"},
                         {"category": "TOP", "id": "R00001-S-001-top01"},
                         {"category": "TOP", "id": "no-such-top"}],
            "profile": {"mid": "mid-host"}, "blurOption": {"blurType": "BACK_BLUR"}}
    seed.write_text(json.dumps({
        "accounts": [{"uid": "source-guest", "items": [
            {"id": "C00001-A-001-dress01", "count": 1, "acquisition_time": "10"},
            {"id": "C00001-A-001-hair01", "count": 1, "acquisition_time": "11"}],
            "signin": {"profile": {"name": "Ann", "mid": "mid-src", "avatars": [
                {"avatar_id": 7, "name": "Rin", "fashion_list": [{"category": "HAIR", "id": "C00001-A-001-hair01"}]}]}}}],
        "wire_posts": [{"postId": "src-1", "imageList": [{"imageId": "src-1-0", "soloV2": solo}]}],
        "posts": ["bare-1"]}))
    result = run(tool, ["model", "--seed", str(seed), "--seed-rng", "5"],
                 ["open mix src-1", "mix host 5", "mix host 6", "mix host 99", "mix room", "filter print",
                  "open mashup src-1", "mix host 5", "mix room", "open solo", "mix room", "setup"])
    check(result.returncode == 0, "sources: exit %d %s" % (result.returncode, result.stderr))
    lines = result.stdout.splitlines()
    check(lines[:7] == [
        "model mode=mix drafts=1 newmarks=0 default=7",
        "host 5 1.500000 12.340000 -5.000000 0.000000 10.000000 0 7.500000",
        "host 6 10.000000 10000.000000 -10000.000000 0.000000 0.000000 0 0.000000",
        "host 99 none",
        "collabroom R00001-S-001-space01,R00001-S-001-top01",
        'filter "" blur=1 selected=1',
        "model mode=mashup drafts=1 newmarks=0 default=7",
    ], "mix source: %s" % lines[:7])
    check(lines[7:10] == ["host 5 none", "collabroom R00001-S-001-space01,R00001-S-001-top01",
                          "model mode=solo drafts=1 newmarks=0 default=7"], "mash-up source: %s" % lines[7:10])
    check(lines[10:12] == ["collabroom none", "setup 1"], "solo room and setup: %s" % lines[10:12])
    avatars = [line for line in lines if line.startswith("avatar ")]
    check(len(avatars) == 1 and avatars[0].startswith("avatar 7 mine=1 show=1 current=1 items=")
          and "C00001-A-001-hair01" in avatars[0] and "C00001-A-001-dress01" in avatars[0],
          "setup avatars: %s" % avatars)
    check("placement 7 1.000000 0.000000 0.000000 0.000000 0.000000 0 0.000000" in lines,
          "setup placement: %s" % lines)
    for bad in ["open mix bare-2", "mix host x", "mix"]:
        result = run(tool, ["model", "--seed", str(seed)], ["open mix src-1", bad])
        check(result.returncode == 2 and len(result.stderr.splitlines()) == 1, "bad %r: %d %s" % (
            bad, result.returncode, result.stderr))
    result = run(tool, ["model", "--seed", str(seed), "--seed-rng", "x"], [])
    check(result.returncode == 2, "--seed-rng x: exit %d" % result.returncode)


def jpeg_facts(data):
    """(width, height, quantisation table payloads) of a baseline JPEG, read from its segments."""
    check(data[:2] == b"\xff\xd8", "not a JPEG")
    at, size, tables = 2, None, []
    while at + 4 <= len(data) and data[at] == 0xFF:
        marker, length = data[at + 1], int.from_bytes(data[at + 2:at + 4], "big")
        if marker == 0xDB:
            tables.append(data[at + 4:at + 2 + length])
        elif marker == 0xC0:
            size = (int.from_bytes(data[at + 7:at + 9], "big"), int.from_bytes(data[at + 5:at + 7], "big"))
        elif marker == 0xDA:
            break
        at += 2 + length
    return size, tables


def reencoded_tables(jpeg, quality, work):
    """The quantisation tables libjpeg's own cjpeg writes for these pixels at that quality."""
    pixels = subprocess.run(["djpeg", "-ppm", str(jpeg)], capture_output=True, check=True).stdout
    out = subprocess.run(["cjpeg", "-quality", str(quality), "-baseline"], input=pixels, capture_output=True,
                         check=True).stdout
    return jpeg_facts(out)[1]


def check_pictures(tool, work):
    """The publish copy of a mix opened on a seeded post is a half-size JPEG of quality 75; the
    head, page and avatar pictures come at their sizes."""
    seed = work / "picture-seed.json"
    host = {"avatarId": "5", "name": "Host", "avatarPosition": {"scale": 100, "coordinateX": 150},
            "fashionList": [{"category": "DRESS", "id": "C00001-A-001-dress02"}]}
    solo = {"avatarList": [host], "roomList": [{"category": "SPACE", "id": "R00001-S-001-space01"},
                                               {"category": "TOP", "id": "R00001-S-001-top01"}],
            "profile": {"mid": "mid-host"}, "blurOption": {"blurType": "BACK_BLUR"}}
    seed.write_text(json.dumps({
        "accounts": [{"uid": "picture-guest", "items": [
            {"id": "C00001-A-001-dress01", "count": 1, "acquisition_time": "10"},
            {"id": "C00001-A-001-hair01", "count": 1, "acquisition_time": "11"},
            {"id": "R00001-S-001-space01", "count": 1, "acquisition_time": "12"},
            {"id": "R00001-S-001-top01", "count": 1, "acquisition_time": "13"}],
            "signin": {"profile": {"name": "Ann", "mid": "mid-pic", "avatars": [
                {"avatar_id": 7, "name": "Rin", "fashion_list": [
                    {"category": "DRESS", "id": "C00001-A-001-dress01"},
                    {"category": "HAIR", "id": "C00001-A-001-hair01"}]}]}}}],
        "wire_posts": [{"postId": "pic-1", "imageList": [{"imageId": "pic-1-0", "soloV2": solo}]}]}))
    full, heads, page, alone = work / "full.jpg", work / "heads", work / "page.png", work / "avatar.png"
    result = run(tool, ["model", "--seed", str(seed)],
                 ["open mix pic-1", "render page 0 " + str(page), "setup", "room print", "mix room",
                  "render full " + str(full), "render heads 7 " + str(heads), "render avatar 7 " + str(alone),
                  "save", "face 21 1", "save mover", "render page 0 " + str(page)])
    check(result.returncode == 0, "pictures: exit %d %s" % (result.returncode, result.stderr))
    lines = result.stdout.splitlines()
    check(lines[1] == "render none", "a page without working draft: %s" % lines[1:2])
    check("collabroom R00001-S-001-space01,R00001-S-001-top01" in lines, "mix room: %s" % lines)
    renders = [line for line in lines if line.startswith("render ")][1:]
    check(renders == ["render %s 375 542" % full, "render %s 256 256" % (heads / "7.jpg"),
                      "render %s 512 640" % alone, "render %s 750 1084" % page], "renders: %s" % renders)
    if not full.exists():
        return
    data = full.read_bytes()
    size, tables = jpeg_facts(data)
    check(size == (375, 542), "publish copy size %s" % (size,))
    check(tables and tables == reencoded_tables(full, 75, work), "publish copy is not quality 75")
    check(tables != reencoded_tables(full, 90, work), "the quality check tells 75 from 90")
    check(page.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n" and alone.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n",
          "page and avatar pictures are PNG")
    for bad in ["render full", "render heads x " + str(heads), "render avatar 99 " + str(alone), "render fly"]:
        result = run(tool, ["model", "--seed", str(seed)], ["open mix pic-1", bad])
        check(result.returncode == 2 and len(result.stderr.splitlines()) == 1, "bad %r: %d %s" % (
            bad, result.returncode, result.stderr))


def main():
    tool = Path(sys.argv[1]) / "coordprobe"
    check_records(tool)
    with tempfile.TemporaryDirectory() as folder:
        check_model(tool, Path(folder))
        check_dressing(tool, Path(folder))
        check_sources(tool, Path(folder))
        check_pictures(tool, Path(folder))
    if failures:
        print("%d failures" % len(failures), file=sys.stderr)
        return 1
    print("coordprobe checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
