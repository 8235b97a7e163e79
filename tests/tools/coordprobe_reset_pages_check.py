#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe scene's reset settings, page and filter commands against
the in-process local server, with one account of one avatar:
- the reset settings panel, opened as the choice's detailed button opens it, shows the switches
  stored before it opened over the defaults; a switch tapped on the panel reports one change; the
  clear button reports one change per row off its default, in row order, and the cleared switches
  are what a later run finds; switches tapped back to back each take their tap;
- a post of several pictures over three stored pages duplicates page 1 after itself, deletes page 0
  through its dialog, keeps page 1 when the dialog is cancelled and moves page 0 to 2: after each
  step the overview's count and selection follow and the stored picture indexes run 0, 1, 2 ... with
  no gap, and the pages read back in the order the steps leave them;
- the filter panel, opened from the finish screen, reports a blur choice, the no-filter cell of the
  other tab, a hold (the bare picture, then the stored choice again on release, the filter before
  the blur), nothing for an early release, and the stored choice once more on close by the back
  key; a filter the user does not own has no cell; the register prints as coordprobe model prints it;
- bad lines exit 2 naming what is wrong.

Usage: coordprobe_reset_pages_check.py TOOL_DIR
"""
import json
import re
import shutil
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from sceneprobe import check, finish, owned, parsed, run, texts

RIN = 7
DRESS, HAIR = "C00001-A-001-dress01", "C00001-A-001-hair01"
MENU_CONFIRM = 340
# The reset switches in the panel's order with their defaults (True: the reset clears it); a solo
# edit shows the room rows too.
DEFAULTS = [("DRESS", False), ("HAIR", False), ("HAIR_BRIGHTNESS", False), ("EYE", False), ("EYE_SIZE", False),
            ("EYE_OFFSET", False), ("EYE_DISTANCE", False), ("EYE_COLOR_TINT", False), ("EYEBROW", False),
            ("EYEBROW_OFFSET", False), ("EYEBROW_OPTION", False), ("NOSE", False), ("NOSE_OFFSET", False),
            ("LIP", False), ("LIP_OFFSET", False), ("FACELINE", False), ("FACELINE_ROTATE", False),
            ("HEAD_SCALE", False), ("SKIN", False), ("HAIR_ACC", True), ("FACE_ACC", True), ("BODY_ACC", True),
            ("FRONT_BODY", True), ("BACK_BODY", True), ("SPACE", False), ("TOP", True), ("BOTTOM", True)]
DELETE_DIALOG = ["コーデを削除", "削除したコーデは復元できません", "削除", "キャンセル"]
NONE_BLUR, BACK_BLUR = 0, 1
# A post takes up to this many pictures (without the setting table it takes one: no duplicate, no add).
MAX_PAGES = 5


def write_seed(path):
    avatars = [{"avatar_id": RIN, "name": "Rin",
                "fashion_list": [{"id": DRESS, "category": "DRESS"}, {"id": HAIR, "category": "HAIR"}]}]
    account = {"uid": "pages-guest", "items": owned([DRESS, HAIR]),
               "signin": {"profile": {"name": "Ann", "mid": "mid-pages", "avatars": avatars}}}
    path.write_text(json.dumps({"accounts": [account]}))
    return path


def write_master(folder):
    folder.mkdir()
    table = {"name": "SettingMaster", "checksum": "pages-setting-1", "setting": {"maxPostImageCount": MAX_PAGES}}
    (folder / "setting.json").write_text(json.dumps(table))
    return folder


def scene(tool, seed, master, db, script, post_type=1):
    args = ["scene", "--seed", str(seed), "--master", str(master), "--db", str(db), "--seed-rng", "83",
            "--arg", 'newPostParam={"postType": %d, "startEditMode": 0, "avatarId": %d}' % (post_type, RIN)]
    return run(tool, args, script, timeout=900)


def model(tool, seed, db, script):
    return run(tool, ["model", "--seed", str(seed), "--db", str(db)], script, timeout=900)


def blocks(lines, head, between):
    """Each run of lines starting with `head`, with the lines starting with `between` that came
    before it since the last run: [(between lines, block lines)]."""
    out, since, block = [], [], None
    for line in lines:
        if line.startswith(head):
            if block is None:
                block = []
                out.append((since, block))
                since = []
            block.append(line)
        else:
            block = None
            if line.startswith(between):
                since.append(line)
    return out


# ---- the reset settings panel

def reset_script():
    return ["wait 1", "reset switch DRESS true", "reset switch HAIR_ACC false", "reset settings", "print resetpanel",
            "reset switch HAIR true", "print resetpanel", "reset clear", "print resetpanel"]


def panel_rows(block):
    """[(category, on, indent, note)] of a print resetpanel."""
    rows = []
    for line in block:
        match = re.match(r"^row (\S+) ([01]) indent=([01]) note=([01])$", line)
        check(match is not None, "a panel row: " + line)
        if match:
            rows.append((match.group(1), match.group(2) == "1", match.group(3) == "1", match.group(4) == "1"))
    return rows


def switches(rows):
    return [(category, on) for category, on, _, _ in rows]


def with_switched(changed):
    return [(category, changed.get(category, on)) for category, on in DEFAULTS]


def check_reset(result):
    check(result.returncode == 0, "the reset script ran: " + result.stderr[-3000:])
    found = blocks(texts(result.stdout), "row ", "reset change ")
    check(len(found) == 3, "a row block per print resetpanel: %d" % len(found))
    if len(found) != 3:
        return
    (before, stored), (tapped, switched), (cleared, back) = found
    stored, switched, back = panel_rows(stored), panel_rows(switched), panel_rows(back)
    check(not before, "opening the panel reports no change: %s" % before)
    check(switches(stored) == with_switched({"DRESS": True, "HAIR_ACC": False}),
          "the panel shows the stored switches over the defaults: %s" % switches(stored))
    by_category = {row[0]: row for row in stored}
    if "DRESS" in by_category and "EYE_SIZE" in by_category and "HAIR_ACC" in by_category:
        check(by_category["DRESS"][3] and not by_category["HAIR_ACC"][3],
              "the note under the switched-on dress, none under the switched-off accessory: %s %s"
              % (by_category["DRESS"], by_category["HAIR_ACC"]))
        check(by_category["EYE_SIZE"][2] and not by_category["DRESS"][2],
              "a face option is indented, a category is not: %s %s" % (by_category["EYE_SIZE"], by_category["DRESS"]))
    check(tapped == ["reset change HAIR 1"], "a tapped switch reports one change: %s" % tapped)
    check(switches(switched) == with_switched({"DRESS": True, "HAIR_ACC": False, "HAIR": True}),
          "the tapped switch shows on: %s" % switches(switched))
    # Clear: one change per row off its default, in row order, and nothing for the others.
    check(cleared == ["reset change DRESS 0", "reset change HAIR 0", "reset change HAIR_ACC 1"],
          "the clear reports one change per row off its default: %s" % cleared)
    check(switches(back) == DEFAULTS, "after the clear every switch is at its default: %s" % switches(back))


def taps_script():
    # Taps back to back, each within the switches' lock after the one before.
    return ["wait 1", "reset settings", "reset switch DRESS true", "reset switch HAIR true",
            "reset switch HAIR_ACC false", "print resetpanel"]


def check_taps(result):
    check(result.returncode == 0, "the back-to-back taps ran: " + result.stderr[-3000:])
    found = blocks(texts(result.stdout), "row ", "reset change ")
    check(len(found) == 1, "a row block for the print resetpanel: %d" % len(found))
    if len(found) != 1:
        return
    changes, rows = found[0]
    check(changes == ["reset change DRESS 1", "reset change HAIR 1", "reset change HAIR_ACC 0"],
          "each tap back to back reports its change: %s" % changes)
    check(switches(panel_rows(rows)) == with_switched({"DRESS": True, "HAIR": True, "HAIR_ACC": False}),
          "each tap back to back shows: %s" % switches(panel_rows(rows)))


def check_reset_stored(result):
    check(result.returncode == 0, "the reopened reset script ran: " + result.stderr[-3000:])
    found = blocks(texts(result.stdout), "row ", "reset change ")
    check(len(found) == 1 and switches(panel_rows(found[0][1])) == DEFAULTS,
          "a later run finds the cleared switches: %s" % found)


# ---- the pages

def page_script():
    return ["wait 2", "print pages",
            "page duplicate 1", "print pages",
            "page delete 0", "wait 0.5", "dialog 0", "wait 1", "print pages",
            "page delete 1", "wait 0.5", "dialog 1", "wait 1", "print pages",
            "page move 0 2", "print pages"]


def page_blocks(lines):
    """[(dialog lines before it, (count, selected), [(index, draft id)])] per print pages."""
    out, dialogs, current = [], [], None
    for line in lines:
        words = line.split()
        if words[:1] == ["pages"] and len(words) == 3:
            current = (int(words[1]), int(words[2].split("=", 1)[1]))
            out.append((dialogs, current, []))
            dialogs = []
        elif words[:1] == ["page"] and len(words) == 3 and out and current is not None:
            out[-1][2].append((int(words[1]), int(words[2].split("=", 1)[1])))
        else:
            current = None
            if words[:1] == ["dialog"]:
                dialogs.append(line)
    return out


def dialog_words(line):
    """The JSON strings of a dialog line."""
    decoder, out, at = json.JSONDecoder(), [], len("dialog ")
    while at < len(line):
        while at < len(line) and line[at] == " ":
            at += 1
        if at >= len(line):
            break
        value, at = decoder.raw_decode(line, at)
        out.append(value)
    return out


def check_pages(result, read_back):
    check(result.returncode == 0, "the page script ran: " + result.stderr[-3000:])
    found = page_blocks(texts(result.stdout))
    check(len(found) == 5, "a block per print pages: %d" % len(found))
    if len(found) != 5:
        return
    expected = [(3, 0, "the three stored pages, the first selected"),
                (4, 1, "a duplicate after page 1, page 1 still selected"),
                (3, 0, "page 0 deleted"),
                (3, 1, "a cancelled delete keeps page 1"),
                (3, 2, "page 0 moved to 2, selected there")]
    for (dialogs, (count, selected), stored), (pages, chosen, what) in zip(found, expected):
        check((count, selected) == (pages, chosen), "%s: pages %d selected=%d" % (what, count, selected))
        # The stored picture indexes run 0 .. n-1 in order, one document each.
        check([index for index, _ in stored] == list(range(pages)) and len({draft for _, draft in stored}) == pages,
              "%s: the stored indexes run 0..%d: %s" % (what, pages - 1, stored))
    deletes = [dialog_words(line) for line in found[2][0] + found[3][0]]
    check(deletes == [DELETE_DIALOG, DELETE_DIALOG], "each delete asks first: %s" % deletes)
    check(found[3][2] == found[2][2], "the cancelled delete writes nothing: %s -> %s" % (found[2][2], found[3][2]))
    check(read_back.returncode == 0, "the pages read back: " + read_back.stderr[-2000:])
    tags = [line.rsplit("tag=", 1)[1] for line in read_back.stdout.splitlines() if line.startswith("page ")]
    # p0 p1 p2 -> p0 p1 p1 p2 -> p1 p1 p2 -> (kept) -> p1 p2 p1
    check(tags == ["p1", "p2", "p1"], "the pages are stored in the order the steps leave them: %s" % tags)


# ---- the filter panel and the register

def filter_script():
    return ["wait 1", "print register", "event %d" % MENU_CONFIRM, "wait 1.5", "filter open", "print filter",
            "filter blur BackBlur", "print filter",
            "filter pick none", "print filter",
            "filter hold 1", "print filter",
            "filter hold 0.2", "print filter",
            "filter close", "print filter"]


def emits(lines):
    """[(filter emits before it, print filter line)] per print filter."""
    out, since = [], []
    for line in lines:
        if line.startswith("filter emit "):
            value, blur = line[len("filter emit "):].rsplit(" ", 1)
            since.append((json.loads(value), int(blur)))
        elif line.startswith("filter ") and " blur=" in line:
            out.append((since, line))
            since = []
    return out


def check_filter(result):
    check(result.returncode == 0, "the filter script ran: " + result.stderr[-3000:])
    lines = texts(result.stdout)
    register = [line for line in lines if line.startswith("avatar ")]
    check(len(register) == 1 and re.match(r"^avatar %d index=0 offset=-?\d+ show=1 mine=1 current=1$" % RIN, register[0]),
          "the register prints Rin shown, mine and current: %s" % register)
    found = emits(lines)
    check(len(found) == 6, "a block per print filter: %s" % found)
    if len(found) != 6:
        return
    (opened, first), (picked, blurred), (unfiltered, after_pick), (held, after_hold), (early, after_early), \
        (closed, last) = found
    check(not opened and first == 'filter "" blur=%d' % NONE_BLUR, "the panel opens on no filter and no blur: %s %s"
          % (opened, first))
    check(picked == [("", BACK_BLUR)] and blurred == 'filter "" blur=%d' % BACK_BLUR,
          "a blur cell reports its choice and the picture takes it: %s %s" % (picked, blurred))
    # The no-filter cell is on the other tab: the pick turns to it and reports the empty id, keeping the blur.
    check(unfiltered == [("", BACK_BLUR)] and after_pick == blurred,
          "the no-filter cell reports the empty id and keeps the blur: %s %s" % (unfiltered, after_pick))
    # Past the hold time the bare picture (the filter, then the blur), then on release the stored choice again in
    # the same order; each line shows both as they stand after that report.
    check(held == [("", BACK_BLUR), ("", NONE_BLUR), ("", NONE_BLUR), ("", BACK_BLUR)],
          "a hold shows the bare picture and the release the stored choice: %s" % held)
    check(after_hold == blurred, "the hold leaves the stored choice: %s" % after_hold)
    check(early == [] and after_early == blurred, "an early release reports nothing: %s %s" % (early, after_early))
    check(closed == [("", BACK_BLUR), ("", BACK_BLUR)] and last == blurred,
          "closing reports the stored choice once more: %s %s" % (closed, last))
    check("screen close CoordFilter" in lines, "the back key closes the panel")


def bad_cases():
    """(script, post type, seeded pages, what the message names, why)."""
    return [(["reset clear"], 1, False, "reset settings panel is not open", "a clear without the panel"),
            (["print resetpanel"], 1, False, "reset settings panel is not open", "print resetpanel without the panel"),
            (["reset sideways"], 1, False, "open, settings or clear", "an unknown reset"),
            (["wait 1", "reset settings", "reset switch MUSIC true"], 1, False, "has no row MUSIC",
             "a switch the settings panel does not show"),
            (["filter pick none"], 1, False, "filter panel is not open", "a pick without the panel"),
            (["event %d" % MENU_CONFIRM, "wait 1.5", "filter open", "filter pick F09999-F-none-post_filter"], 1, False,
             "no cell F09999-F-none-post_filter", "a filter the user does not own"),
            (["filter blur Sideways"], 1, False, "no blur kind Sideways", "a blur kind that is none"),
            (["filter blur 7"], 1, False, "no blur kind 7", "a blur number that is none"),
            (["filter hold -1"], 1, False, "seconds from 0", "a negative hold"),
            (["filter frob"], 1, False, "filter takes open", "an unknown filter command"),
            (["page move 0"], 6, True, "page takes", "a move without its target"),
            (["page delete 3"], 6, True, "from 0 to 2", "a page past the last"),
            (["page move 0 x"], 6, True, "not a whole number", "a move to a word")]


def seed_pages(tool, seed, db):
    """Three working drafts, captioned p0, p1, p2, as the pages of a post of several pictures."""
    result = model(tool, seed, db, ["open multi %d" % RIN, "page add p0 0", "page add p1 0", "page add p2 0"])
    check(result.returncode == 0, "the pages are seeded: " + result.stderr[-2000:])


def main():
    tool = Path(sys.argv[1]) / "coordprobe"
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        seed = write_seed(work / "seed.json")
        master = write_master(work / "master")
        seed_pages(tool, seed, work / "db-pages")
        cases = bad_cases()
        for n, (_, _, pages, _, _) in enumerate(cases):
            if pages:
                shutil.copytree(work / "db-pages", work / ("db-bad%d" % n))
        def reset_twice():
            # The same stores again: the cleared switches were stored.
            first = scene(tool, seed, master, work / "db-reset", reset_script())
            return first, scene(tool, seed, master, work / "db-reset", ["wait 1", "reset settings", "print resetpanel"])

        def pages_and_store():
            paged = scene(tool, seed, master, work / "db-pages", page_script(), 6)
            return paged, model(tool, seed, work / "db-pages", ["open multi %d" % RIN, "pages print"])

        with ThreadPoolExecutor(max_workers=6) as pool:
            reset = pool.submit(reset_twice)
            paged = pool.submit(pages_and_store)
            filtered = pool.submit(scene, tool, seed, master, work / "db-filter", filter_script())
            taps = pool.submit(scene, tool, seed, master, work / "db-taps", taps_script())
            bad = [pool.submit(scene, tool, seed, master, work / ("db-bad%d" % n), script, post_type)
                   for n, (script, post_type, _, _, _) in enumerate(cases)]
            first, again = reset.result()
            check_reset(first)
            check_reset_stored(again)
            check_pages(*paged.result())
            check_filter(filtered.result())
            check_taps(taps.result())
            for (_, _, _, named, why), future in zip(cases, bad):
                result = future.result()
                check(result.returncode == 2 and named in result.stderr,
                      "%s exits 2 saying %r: %d %s" % (why, named, result.returncode, result.stderr[-500:]))
    return finish("coordprobe scene reset settings, pages and filter")


if __name__ == "__main__":
    sys.exit(main())
