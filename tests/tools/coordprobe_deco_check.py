#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe scene's decorations and text maker on the finish screen
of one seeded avatar, with the scene's in-process GIF service:
- seventeen trending stickers and three balloons (one per tab) fill the picture to 20; the sticker
  and balloon buttons then refuse with the toast naming 20; a sticker outside the GIF hosts
  (another scheme, another host, a file) is refused with its toast and never fetched, and every
  GIF fetched is one of the service's;
- a sticker selected, dragged, dropped on the remover and undone is back where it was dragged,
  under a new id;
- the text maker takes a typed text with white space kept, its colour panel, a hashtag whose
  suggestions show the campaign row, a banned word keeping the create button off, and a balloon's
  text with its size and align panels;
- shots of the maker with a text and each panel, the suggestions, the balloon picker's tabs and the
  limit toast read back by OCR; bad lines exit 2.

Usage: coordprobe_deco_check.py TOOL_DIR [main|lines]   (both parts unless one is named; ctest
runs them side by side)
"""
import json
import re
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from sceneprobe import check, finish, owned, read_back, run, texts

DRESS, HAIR = "C00001-A-001-dress01", "C00001-A-001-hair01"
RIN = 7
MENU_CONFIRM, STICKER, TEXT, HASHTAG, BALLOON, DECO_PREV = 340, 400, 410, 430, 440, 550
LIMIT_TOAST = "スタンプは20個まで配置できます"
REFUSED_TOAST = "スタンプを配置できませんでした"
REFUSED = ["https://127.0.0.1/media/stk000/200w.gif", "http://gifs.other.example/media/stk000/200w.gif",
           "file:///tmp/stk000.gif"]
BALLOONS = ["simple_01", "manga_01", "accessory_01"]


def write_seed(path):
    """One account with an avatar, a tag history and a campaign tag; three hashtags, one banned word."""
    account = {"uid": "deco-guest",
               "signin": {"profile": {"name": "Ann", "mid": "mid-deco", "avatars": [
                   {"avatar_id": RIN, "name": "Rin",
                    "fashion_list": [{"id": DRESS, "category": "DRESS"}, {"id": HAIR, "category": "HAIR"}]}]}},
               "items": owned([DRESS, HAIR]), "tag_history": [2], "tag_campaign": 1}
    seed = {"accounts": [account],
            "hashtags": [{"id": 1, "tag": "summer", "count": 120}, {"id": 2, "tag": "sunny", "count": 40},
                         {"id": 3, "tag": "sunset", "count": 75}],
            "ngwords": ["badword"]}
    path.write_text(json.dumps(seed, ensure_ascii=False))
    return path


def deco_blocks(lines):
    """Each run of consecutive deco lines: [{n, kind, id, x, y, scale, rot, text, flip, uid}]."""
    blocks, block = [], None
    pattern = re.compile(r"^deco (\d+) (\S+) (\S+) x=(\S+) y=(\S+) scale=(\S+) rot=(\S+) text=(\".*\") flip=([01]) uid=(\S+)$")
    for line in lines:
        match = pattern.match(line)
        if match:
            if block is None:
                block = []
            n, kind, ident, x, y, scale, rot, text, flip, uid = match.groups()
            block.append({"n": int(n), "kind": kind, "id": ident, "x": float(x), "y": float(y), "scale": float(scale),
                          "rot": float(rot), "text": json.loads(text), "flip": flip == "1", "uid": uid})
        elif block is not None:
            blocks.append(block)
            block = None
    if block is not None:
        blocks.append(block)
    return blocks


def text_lines(lines):
    out = []
    for line in lines:
        match = re.match(r"^text (\".*\") create=([01]) panel=(\S+) keyboard=(\d+)$", line)
        if match:
            out.append((json.loads(match.group(1)), match.group(2) == "1", match.group(3), int(match.group(4))))
    return out


def probe(tool, seed, work, name, script):
    args = ["scene", "--seed", str(seed), "--db", str(work / ("db-" + name)),
            "--arg", 'newPostParam={"postType": 1, "startEditMode": 0, "avatarId": %d}' % RIN]
    # The main script renders well over a thousand frames: under a loaded sanitizer build that can pass
    # the usual ten minutes.
    return run(tool, args, ["wait 1", "event %d" % MENU_CONFIRM, "wait 1.5", *script], timeout=1500)


def main_run(tool_dir, tool, seed, work):
    shots = {name: work / (name + ".png") for name in
             ["color", "hashtag", "size", "align", "tabs", "toast"]}
    # The text maker: a text, a hashtag, and a balloon with its text (the first of the twenty).
    script = ["event %d" % TEXT, "frames 40", "print text",
              "text type Hello  plumetta", "print text",
              "text color 1 0", "print text", "shot " + str(shots["color"]),
              "text type Hi\\u3000there\\tnow", "print text", "text create", "frames 40", "print decos", "print mode",
              "event %d" % HASHTAG, "frames 60", "print text", "shot " + str(shots["hashtag"]),
              "text type #su", "frames 10", "text type #badword", "frames 10", "print text",
              "text type #summer", "frames 10", "print text", "text create", "frames 40", "print decos", "print mode",
              "event %d" % BALLOON, "frames 40", "shot " + str(shots["tabs"]), "balloon pick " + BALLOONS[1], "frames 40",
              "text type 吹き出し", "text size 2", "print text", "shot " + str(shots["size"]),
              "text align 0", "print text", "shot " + str(shots["align"]), "text create", "frames 40", "print decos",
              "print mode"]
    # Seventeen stickers, the refused addresses, two more balloons: twenty in all. A pick closes the
    # picker, so the sticker button opens it for each.
    for pick in ["sticker trend %d" % k for k in range(17)] + ["sticker pick " + url for url in REFUSED]:
        script += ["event %d" % STICKER, "frames 20", pick, "frames 10"]
    script += ["event %d" % STICKER, "frames 20", "sticker close", "frames 10"]
    for key in (BALLOONS[0], BALLOONS[2]):
        script += ["event %d" % BALLOON, "frames 40", "balloon pick " + key, "frames 40", "text type ふきだし",
                   "text create", "frames 40"]
    script += ["print decos", "print mode",
               # The twenty-first.
               "event %d" % STICKER, "frames 12", "shot " + str(shots["toast"]), "print decos", "print mode",
               # The first sticker selected (it comes last), dragged, onto the remover, and back.
               "deco tap 3", "print decos", "print mode", "deco drag 21 120 -80", "print decos", "print mode",
               "deco remove 21", "frames 20", "print decos", "print mode", "event %d" % DECO_PREV, "frames 20",
               "print decos"]
    result = probe(tool, seed, work, "main", script)
    check(result.returncode == 0, "the script ran: " + result.stderr[-3000:])
    lines = texts(result.stdout)

    shown = text_lines(lines)
    check(len(shown) == 9, "a text line per print text: %s" % shown)
    if len(shown) == 9:
        opened, typed, colour, retyped, hashtag, banned, tag, size, align = shown
        check(opened[0] == "" and opened[2] == "none" and opened[3] > 0, "the maker opens empty, keyboard up: %s" % (opened,))
        check(typed[0] == "Hello  plumetta" and typed[1], "the typed text is kept as typed: %s" % (typed,))
        check(colour[2] == "color" and colour[3] == 0, "the colour panel takes the keyboard's place: %s" % (colour,))
        check(retyped[0] == "Hi\u3000there\tnow", "escapes type U+3000 and a tab: %s" % (retyped,))
        check(hashtag[0] == "#" and hashtag[3] > 0, "a hashtag starts with its #: %s" % (hashtag,))
        check(not banned[1], "a banned word keeps the create button off: %s" % (banned,))
        check(tag[0] == "#summer" and tag[1], "a known tag turns it on again: %s" % (tag,))
        check(size[2] == "size" and align[2] == "align", "a balloon has the size and align panels: %s %s" % (size, align))
    searches = [line[len("hashtag search "):] for line in lines if line.startswith("hashtag search ")]
    check(searches[-3:] == ["su", "badword", "summer"], "each hashtag text is searched less its #: %s" % searches)

    blocks = deco_blocks(lines)
    check(len(blocks) == 9, "a block per print decos: %d" % len(blocks))
    if len(blocks) == 9:
        text, tagged, balloon, full, after, tapped, dragged, removed, undone = blocks
        check([(d["kind"], d["text"]) for d in text] == [("text", "Hi\u3000there\tnow")], "the text decoration: %s" % text)
        check([(d["kind"], d["text"]) for d in tagged][-1:] == [("hashtag", "#summer")], "the hashtag decoration: %s" % tagged)
        check([(d["kind"], d["id"], d["text"]) for d in balloon][-1:] == [("balloon", BALLOONS[1], "吹き出し")],
              "the balloon with its text: %s" % balloon)
        limited = [d for d in full if d["kind"] in ("gif", "balloon")]
        check(len(limited) == 20, "twenty stickers and balloons: %d" % len(limited))
        stickers = [d for d in full if d["kind"] == "gif"]
        check(len(stickers) == 17 and len({d["id"] for d in stickers}) == 17,
              "seventeen different trending stickers: %d" % len(stickers))
        check(sorted(d["id"] for d in full if d["kind"] == "balloon") == sorted(BALLOONS),
              "the three balloons: %s" % [(d["kind"], d["id"]) for d in full])
        check([d["uid"] for d in after] == [d["uid"] for d in full], "the twenty-first adds nothing")
        first = full[3]
        check(first["kind"] == "gif", "the fourth decoration is the first sticker: %s" % first)
        check(tapped[-1]["uid"] == first["uid"], "a tap brings the sticker to the front: %s" % tapped[-1])
        moved = dragged[-1]
        check(moved["uid"] == first["uid"] and abs(moved["x"] - 120) < 0.5 and abs(moved["y"] + 80) < 0.5,
              "the dragged sticker stands at 120 -80: %s" % moved)
        check(len(removed) == 21 and first["uid"] not in [d["uid"] for d in removed],
              "the remover takes the sticker out: %d" % len(removed))
        back = [d for d in undone if d["id"] == first["id"]]
        check(len(undone) == 22 and len(back) == 1, "one undo brings the sticker back: %s" % undone[-1:])
        if back:
            check(abs(back[0]["x"] - 120) < 0.5 and abs(back[0]["y"] + 80) < 0.5,
                  "it is back where it was dragged: %s" % back[0])
            check(back[0]["uid"] != first["uid"], "under a new id: %s" % back[0]["uid"])

    fetched = [line[len("gif fetch "):] for line in lines if line.startswith("gif fetch ")]
    check(len(fetched) >= 17, "the seventeen stickers were fetched: %s" % fetched)
    for url in fetched:
        check(re.match(r"^http://127\.0\.0\.1:\d+/media/stk\d{3}/", url) is not None,
              "only the GIF service's stickers are fetched: " + url)
    for url in REFUSED:
        check(not any(url in line for line in lines if line.startswith("gif fetch ")), "never fetched: " + url)
    toasts = [line for line in lines if line.startswith("toast ")]
    check(any(json.dumps(REFUSED_TOAST, ensure_ascii=False) in t for t in toasts),
          "an address outside the GIF hosts is refused with a toast: %s" % toasts)
    check(any(json.dumps(LIMIT_TOAST, ensure_ascii=False) in t for t in toasts),
          "the twenty-first is refused with the toast naming 20: %s" % toasts)

    # The loopback native field draws no text, and OCR reads nothing of the maker over the dimmed
    # picture with the bare input strip; the typed text is drawn and read in the maker's own
    # picture test, and the field's text is checked above with print text.
    read_back(tool_dir, shots["color"], ["完了", "テキスト", "背景"], "the create button and the colour panel's tabs")
    read_back(tool_dir, shots["hashtag"], ["キャンペーン中", "summer", "120 件"], "the hashtag suggestions")
    read_back(tool_dir, shots["size"], ["サイズ", "LL"], "the size panel")
    read_back(tool_dir, shots["align"], ["配置", "中央"], "the align panel")
    read_back(tool_dir, shots["tabs"], ["シンプル", "マンガ", "アクセサリー"], "the balloon picker's tabs")
    read_back(tool_dir, shots["toast"], [LIMIT_TOAST], "the limit toast")


def bad_lines(tool, seed, work):
    cases = [(["sticker pick https://x.example/a.gif"], "a pick without the sticker picker"),
                        (["balloon pick simple_01"], "a balloon pick without the picker"),
                        (["text type abc"], "typing without the text maker"),
                        (["print text"], "print text without the text maker"),
                        (["deco drag 0 nan 0"], "a drag to NaN"),
                        (["deco tap 0"], "a tap on no decoration"),
                        (["event %d" % TEXT, "wait 1", "text type a\\qb"], "an unknown escape"),
                        (["event %d" % TEXT, "wait 1", "text type a\\ud83d"], "a lone surrogate"),
                        (["event %d" % TEXT, "wait 1", "text size 1"], "a size panel for a plain text")]
    # Side by side: each run opens the scene afresh.
    with ThreadPoolExecutor(max_workers=5) as pool:
        results = list(pool.map(lambda n: probe(tool, seed, work, "bad%d" % n, cases[n][0]), range(len(cases))))
    for (_, why), result in zip(cases, results):
        check(result.returncode == 2, "%s exits 2: %d %s" % (why, result.returncode, result.stderr[-500:]))


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] not in ("main", "lines")):
        print(__doc__)
        return 2
    tool_dir = Path(sys.argv[1])
    tool = tool_dir / "coordprobe"
    parts = sys.argv[2:] or ["main", "lines"]
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        seed = write_seed(work / "seed.json")
        if "main" in parts:
            main_run(tool_dir, tool, seed, work)
        if "lines" in parts:
            bad_lines(tool, seed, work)
    return finish("coordprobe scene decorations and text maker")


if __name__ == "__main__":
    sys.exit(main())
