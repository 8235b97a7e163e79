#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe scene's reuse commands against the in-process local
server, with one account of two avatars, items owned once each, 65 own posts (three bookmarked, the
bookmark limit 3) and two posts of another member:
- the past-posts panel, opened through its menu code past the edit-end dialog and the chooser, pages
  the own posts newest first in thirties (30, 60, 65 rows; last_id only on the further pages) and
  a further scroll to the end sends nothing; a bookmark past the limit shows the limit dialog, and
  its cancel sends nothing and leaves the counter at 3/3 and the toggle off; a bookmark taken off
  and another put on move the counter 3 -> 2 -> 3 through the server; the Bookmark tab lists the
  bookmarked posts;
- the suggestion panel over both avatars draws four suggestions in which no item owned once is
  worn by both avatars, and a reload keeps the chosen suggestion;
- the quick reset takes the accessories off in one undo step, and the detailed reset by the
  switches replaces a switched-on dress by the newest owned one and leaves a switched-off hair;
- bad lines exit 2 naming what is wrong.

Usage: coordprobe_reuse_check.py TOOL_DIR
"""
import json
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from sceneprobe import check, finish, owned, parsed, run, texts

RIN, MIO = 7, 8
MID = "mid-reuse"
DRESSES = ["C00001-A-001-dress01", "C00001-A-001-dress02", "C00001-A-003-dress03"]
HAIRS = ["C00001-A-001-hair01", "C00001-A-001-hair02"]
ACCESSORIES = ["C00001-A-001-hat01", "C00001-A-001-ribbon01", "C00001-A-002-ribbon02", "C00001-A-003-ribbon03",
               "C00001-A-001-glass01", "C00001-A-001-bag01", "C00001-A-001-mask01"]
OWNED_ONCE = DRESSES + HAIRS + ACCESSORIES
POSTS = 65
BOOKMARKED = (10, 20, 30)  # own-NN seeded as bookmarked
LIMIT = 3
MENU_CONFIRM = 340
HISTORY_PREV = 100
DRESS, HAIR_ACC, FACE_ACC, HAIR = 10, 11, 12, 20
LIMIT_TITLE = "上限に達しました"
LIMIT_BODY = "ブックマークは%d件までです\nこのコーデをブックマークすると最も古いコーデと置き換えられます" % LIMIT


def own(n):
    return "own-%02d" % n


def solo_post(post_id, mid, time, bookmarked=False):
    avatar = {"avatarId": str(RIN), "fashionList": [{"category": "DRESS", "id": DRESSES[0]}]}
    return {"postId": post_id, "postImageCount": 1, "createTime": str(time), "isBookmark": bookmarked,
            "imageList": [{"imageId": post_id + "-0", "soloV2": {"profile": {"mid": mid}, "avatarList": [avatar]}}]}


def write_seed(path):
    """Own posts made at 1000, 1002, ...; the other member's fall between them."""
    posts = [solo_post(own(n), MID, 1000 + 2 * n, n in BOOKMARKED) for n in range(POSTS)]
    posts += [solo_post("bob-1", "mid-bob", 1051), solo_post("bob-2", "mid-bob", 1101)]
    avatars = [{"avatar_id": RIN, "name": "Rin",
                "fashion_list": [{"id": DRESSES[0], "category": "DRESS"}, {"id": HAIRS[0], "category": "HAIR"},
                                 {"id": ACCESSORIES[0], "category": "HAIR_ACC"},
                                 {"id": ACCESSORIES[4], "category": "FACE_ACC"}]},
               {"avatar_id": MIO, "name": "Mio",
                "fashion_list": [{"id": DRESSES[1], "category": "DRESS"}, {"id": HAIRS[1], "category": "HAIR"}]}]
    account = {"uid": "reuse-guest", "items": owned(OWNED_ONCE),
               "signin": {"profile": {"name": "Ann", "mid": MID, "avatars": avatars}}}
    seed = {"accounts": [account], "users": ["mid-bob"], "wire_posts": posts, "limits": {"bookmark": LIMIT}}
    path.write_text(json.dumps(seed))
    return path


def probe(tool, seed, work, name, script, settle=True):
    """The script over a fresh scene; `settle` first lets the opened editor run for a second."""
    args = ["scene", "--seed", str(seed), "--db", str(work / ("db-" + name)), "--seed-rng", "82",
            "--arg", 'newPostParam={"postType": 1, "startEditMode": 0, "avatarId": %d}' % RIN]
    return run(tool, args, ["wait 1", *script] if settle else script, timeout=900)


def json_words(text):
    """The JSON values of a line, one after another."""
    decoder, out, at = json.JSONDecoder(), [], 0
    while at < len(text):
        while at < len(text) and text[at] == " ":
            at += 1
        if at >= len(text):
            break
        value, at = decoder.raw_decode(text, at)
        out.append(value)
    return out


def steps(lines):
    """What happened before each print log: [(events, block)], events the request and dialog lines
    since the last print, block {tab, rows, bookmarks, list: [(id, bookmark, select)]}."""
    out, events, block = [], [], None
    for line in lines:
        words = line.split() or [""]
        if words[0] == "log" and len(words) == 4:
            block = {"tab": int(words[1]), "rows": int(words[2]), "bookmarks": words[3].split("=", 1)[1], "list": []}
            out.append((events, block))
            events = []
        elif words[0] == "logrow" and block is not None:
            check(int(words[1]) == len(block["list"]), "rows in order: %s" % line)
            flags = dict(word.split("=", 1) for word in words[3:])
            block["list"].append((words[2], flags.get("bookmark"), flags.get("select")))
        else:
            block = None
            if words[0] == "request":
                events.append(("request", words[1], json.loads(line.split(" ", 2)[2])))
            elif words[0] == "dialog":
                events.append(("dialog", json_words(line[len("dialog "):])))
    return out


def requests(events, method):
    return [body for kind, *rest in events if kind == "request" and rest[0] == method for body in [rest[1]]]


def log_script():
    return ["log open", "print log", "log more", "print log", "log more", "print log",
            # At the end already: the panel asks for nothing more.
            "log more", "print log",
            # Past the limit: the dialog, then its cancel.
            "log bookmark 0 true", "wait 0.5", "dialog 1", "wait 0.5", "print log",
            # own-30 (row 34) taken off, then own-64 (row 0) put on without a dialog (each command waits
            # for the server's answer).
            "log bookmark 34 false", "print log", "log bookmark 0 true", "print log",
            "log tab 630", "print log"]


def check_log(result):
    check(result.returncode == 0, "the log script ran: " + result.stderr[-3000:])
    found = steps(texts(result.stdout))
    check(len(found) == 8, "a block per print log: %d" % len(found))
    if len(found) != 8:
        return
    newest_first = [own(n) for n in range(POSTS - 1, -1, -1)]

    # Paging: 30, 60, 65 rows, each page extending the last; last_id only on the further pages.
    pages = [requests(events, "GetPostList") for events, _ in found[:4]]
    check([len(p) for p in pages] == [1, 1, 1, 0], "one page request per open and more, none past the end: %s" % pages)
    for (events, block), rows in zip(found[:4], [30, 60, 65, 65]):
        ids = [row[0] for row in block["list"]]
        check(block["tab"] == 620 and block["rows"] == rows and ids == newest_first[:rows],
              "the Log tab shows the first %d own posts newest first: %d %s" % (rows, block["rows"], ids[:3]))
        check(block["bookmarks"] == "%d/%d" % (LIMIT, LIMIT), "the counter at the limit: %s" % block["bookmarks"])
    if [len(p) for p in pages][:3] == [1, 1, 1]:
        first, second, third = pages[0][0], pages[1][0], pages[2][0]
        check(first.get("filter_type") == "LOG" and first.get("limit") == 30 and not first.get("last_id"),
              "the first page: LOG, 30, no last_id: %s" % first)
        check(all(p.get("filter_type") == "LOG" and p.get("limit") == 30 and p.get("last_id") for p in (second, third))
              and second.get("last_id") != third.get("last_id"),
              "the further pages carry the previous reply's last_id: %s %s" % (second, third))
    bookmarks = {row[0]: row[1] for row in found[3][1]["list"]}
    check({post for post, mark in bookmarks.items() if mark == "1"} == {own(n) for n in BOOKMARKED},
          "the seeded bookmarks show on their rows: %s" % [p for p, m in bookmarks.items() if m == "1"])

    # Past the limit: the dialog, and a cancel that sends nothing.
    events, block = found[4]
    dialogs = [rest[0] for kind, *rest in events if kind == "dialog"]
    check(dialogs == [[LIMIT_TITLE, LIMIT_BODY, "ブックマーク", "キャンセル"]], "the limit dialog: %s" % dialogs)
    check(not requests(events, "AddPostBookmark"), "the cancel sends no bookmark: %s" % events)
    check(block["bookmarks"] == "3/3" and block["list"][0][:2] == (own(64), "0"),
          "after the cancel: 3/3 and the toggle off: %s %s" % (block["bookmarks"], block["list"][:1]))

    # Off, then on: the counter moves through the server, both rows follow.
    events, block = found[5]
    check([r.get("post_id") for r in requests(events, "DelPostBookmark")] == [own(30)],
          "taking own-30 off asks the server: %s" % events)
    check(block["bookmarks"] == "2/3" and block["list"][34][:2] == (own(30), "0"),
          "one taken off: 2/3: %s %s" % (block["bookmarks"], block["list"][34]))
    events, block = found[6]
    check(not any(kind == "dialog" for kind, *_ in events), "below the limit no dialog: %s" % events)
    check([r.get("post_id") for r in requests(events, "AddPostBookmark")] == [own(64)],
          "putting own-64 on asks the server: %s" % events)
    check(block["bookmarks"] == "3/3" and block["list"][0][:2] == (own(64), "1"),
          "one put on: 3/3: %s %s" % (block["bookmarks"], block["list"][:1]))

    # The Bookmark tab: its own first page, the bookmarked posts newest first.
    events, block = found[7]
    tab_pages = requests(events, "GetPostList")
    check(len(tab_pages) == 1 and tab_pages[0].get("filter_type") == "LOG_BOOKMARK" and not tab_pages[0].get("last_id"),
          "the Bookmark tab's first page: %s" % tab_pages)
    check(block["tab"] == 630 and [row[:2] for row in block["list"]] == [(own(64), "1"), (own(20), "1"), (own(10), "1")],
          "the Bookmark tab lists the bookmarked posts: %s" % block)


def ai_blocks(lines):
    """Each run of ai lines: {suggestion: {avatar: [items]}}."""
    blocks, block = [], None
    for line in lines:
        words = line.split() or [""]
        if words[0] == "ai" and len(words) == 5 and words[2] == "avatar":
            block = {} if block is None else block
            items = words[4].split("=", 1)[1]
            block.setdefault(int(words[1]), {})[int(words[3])] = items.split(",") if items else []
        elif block is not None:
            blocks.append(block)
            block = None
    if block is not None:
        blocks.append(block)
    return blocks


def ai_script():
    # Mio joins the picture through the finish screen, then back to the editor.
    return ["event %d" % MENU_CONFIRM, "wait 1.5", "press add", "wait 1", "chooser pick %d" % MIO, "wait 1",
            "press back", "wait 1", "ai open", "print ai", "ai pick 2", "ai reload", "print ai"]


def check_ai(result):
    check(result.returncode == 0, "the suggestion script ran: " + result.stderr[-3000:])
    blocks = ai_blocks(texts(result.stdout))
    check(len(blocks) == 2, "an ai block per print ai: %s" % blocks)
    for n, block in enumerate(blocks):
        check(sorted(block) == [0, 1, 2, 3], "four suggestions (print %d): %s" % (n, sorted(block)))
        for k, avatars in block.items():
            check(sorted(avatars) == [RIN, MIO], "suggestion %d dresses both avatars: %s" % (k, sorted(avatars)))
            if sorted(avatars) == [RIN, MIO]:
                shared = set(avatars[RIN]) & set(avatars[MIO]) & set(OWNED_ONCE)
                check(not shared, "suggestion %d gives no item owned once to both avatars: %s" % (k, shared))
    if len(blocks) == 2:
        check(blocks[1].get(2) == blocks[0].get(2), "the chosen suggestion stays on reload: %s / %s"
              % (blocks[0].get(2), blocks[1].get(2)))


def worn_blocks(stdout):
    """Each print worn: {category: [items]}; the lines of one print share their frame."""
    blocks, frame_of = [], None
    for frame, line in parsed(stdout):
        words = line.split() or [""]
        if words[0] == "worn" and len(words) == 3:
            if frame != frame_of:
                blocks.append({})
                frame_of = frame
            blocks[-1][int(words[1])] = words[2].split(",")
        else:
            frame_of = None
    return blocks


def reset_script():
    return ["print worn", "reset quick", "print worn", "event %d" % HISTORY_PREV, "wait 0.5", "print worn",
            "reset switch DRESS true", "reset switch 20 false", "reset detailed", "print worn"]


def check_reset(result):
    check(result.returncode == 0, "the reset script ran: " + result.stderr[-3000:])
    blocks = worn_blocks(result.stdout)
    check(len(blocks) == 4, "a worn block per print: %s" % blocks)
    if len(blocks) != 4:
        return
    start, quick, undone, detailed = blocks
    check(start.get(HAIR_ACC) == [ACCESSORIES[0]] and start.get(FACE_ACC) == [ACCESSORIES[4]],
          "Rin starts with her accessories: %s" % start)
    check(HAIR_ACC not in quick and FACE_ACC not in quick and quick.get(DRESS) == [DRESSES[0]]
          and quick.get(HAIR) == [HAIRS[0]], "the quick reset takes the accessories off, nothing else: %s" % quick)
    check(undone == start, "one undo brings the whole reset back: %s" % undone)
    # The dress switched on gives way to the newest owned dress no one wears; hair switched off stays.
    check(detailed.get(DRESS) == [DRESSES[2]] and detailed.get(HAIR) == [HAIRS[0]],
          "the detailed reset by the switches: %s" % detailed)


def bad_cases():
    """(script, what the message names, why)."""
    return [(["reset sideways"], "reset takes quick, detailed or switch", "an unknown reset"),
            (["reset switch NOSUCH true"], "no category NOSUCH", "a category name that is none"),
            (["reset switch 9999 true"], "no category 9999", "a category number that is none"),
            (["reset switch DRESS maybe"], "takes true or false", "a switch that is not true or false"),
            (["ai pick 0"], "suggestion panel is not open", "a pick without the panel"),
            (["ai open", "ai pick 4"], "from 0 to 3", "a slot past the four"),
            (["ai frob"], "unknown ai command", "an unknown ai command"),
            (["log more"], "past-posts panel is not open", "more without the panel"),
            (["log open", "log tab 640"], "620 or 630", "a tab that is none"),
            (["log open", "log pick 65"], "from 0 to 29", "a row past the page"),
            (["log open", "log bookmark 0 yes"], "takes true or false", "a bookmark that is not true or false"),
            (["print log"], "past-posts panel is not open", "print log without the panel")]


def main():
    tool_dir = Path(sys.argv[1])
    tool = tool_dir / "coordprobe"
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        seed = write_seed(work / "seed.json")
        cases = bad_cases()
        # Side by side: each run opens the scene afresh.
        with ThreadPoolExecutor(max_workers=6) as pool:
            logged = pool.submit(probe, tool, seed, work, "log", log_script())
            drawn = pool.submit(probe, tool, seed, work, "ai", ai_script())
            reset = pool.submit(probe, tool, seed, work, "reset", reset_script())
            # A bad line needs no settled editor: the prompt starts once the scene is open.
            bad = [pool.submit(probe, tool, seed, work, "bad%d" % n, script, False)
                   for n, (script, _, _) in enumerate(cases)]
            check_log(logged.result())
            check_ai(drawn.result())
            check_reset(reset.result())
            for (_, named, why), future in zip(cases, bad):
                result = future.result()
                check(result.returncode == 2 and named in result.stderr,
                      "%s exits 2 saying %r: %d %s" % (why, named, result.returncode, result.stderr[-500:]))
    return finish("coordprobe scene reuse")


if __name__ == "__main__":
    sys.exit(main())
