#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe scene's saved drafts on a seeded local server: twelve
drafts written before the scene loads list newest first, a minute apart, with their time texts; a
save at the limit asks first, its "キャンセル" saving nothing and its "下書きを保存" replacing the
oldest draft, and a second save overwrites the same draft without asking; three drafts and a save
make four of twelve, and the saved dialog's end button goes home with the working drafts gone;
deleting two rows takes exactly those; picking a row reloads the scene to adjust or to finish it;
a rental draft whose items expired is cleaned up behind its dialog, and one of an unknown shop
asks the shop service first; the stored pictures come back as PNGs; the dialogs' pictures show
their texts to OCR; bad lines exit 2.

Usage: coordprobe_drafts_check.py TOOL_DIR
"""
import datetime
import json
import re
import sys
import tempfile
import time
from pathlib import Path

from pngread import read_png
from sceneprobe import check, finish, parsed, read_back, run, write_seed

NEW_POST = 'newPostParam={"postType": 1, "startEditMode": 0, "avatarId": 0}'
LIMIT_DIALOG = ('dialog "" "下書き保存数の上限に達しています\\n下書き：12/12\\n\\n一番古い下書きを削除して\\n'
                '新しい下書きを保存しますか？" "下書きを保存" "キャンセル"')
EXPIRED_DIALOG = ('dialog "" "一部の下書きで使用している\\nアイテムのレンタル期限が過ぎています\\n'
                  '利用できない下書きを削除します" "OK"')
SAVED_ROW = re.compile(r'savedrow (\d+) time=("(?:[^"\\]|\\.)*") multi=([01]) rental=([01])')
TIME_TEXT = re.compile(r"(\d{4})/(\d{1,2})/(\d{1,2}) (\d{2}):(\d{2})")


def fill_colour(index):
    """The colour of the picture of the fill's draft INDEX, counted oldest first over all fills."""
    return ((40 + 37 * index) % 256, (200 - 23 * index) % 256, (90 + 11 * index) % 256)


def saved_lists(texts):
    """Every print saved: a list of (id, time text, multi, rental) rows, newest first."""
    lists = []
    for n, text in enumerate(texts):
        match = re.fullmatch(r"saved (\d+)", text)
        if not match:
            continue
        rows = []
        for row in texts[n + 1:n + 1 + int(match.group(1))]:
            parts = SAVED_ROW.fullmatch(row)
            check(parts is not None, "a saved row: " + row)
            if parts:
                rows.append((int(parts.group(1)), json.loads(parts.group(2)), parts.group(3) == "1",
                             parts.group(4) == "1"))
        lists.append(rows)
    return lists


def minutes(text):
    match = TIME_TEXT.fullmatch(text)
    if not match:
        return None
    year, month, day, hour, minute = (int(part) for part in match.groups())
    return datetime.datetime(year, month, day, hour, minute)


def check_fill_rows(rows, count, what):
    """COUNT fill rows, newest first, a minute apart, in the shown time format, ordinary, one picture."""
    check(len(rows) == count, "%s: %d rows: %s" % (what, count, rows))
    shown = [minutes(row[1]) for row in rows]
    check(all(shown), "%s: times as yyyy/M/d HH:mm: %s" % (what, [row[1] for row in rows]))
    if all(shown):
        steps = [(a - b).total_seconds() for a, b in zip(shown, shown[1:])]
        check(all(step == 60 for step in steps), "%s: a minute apart, newest first: %s" % (what, steps))
    check(all(not row[2] and not row[3] for row in rows), "%s: single-picture ordinary drafts: %s" % (what, rows))
    check(len({row[0] for row in rows}) == len(rows), "%s: distinct ids: %s" % (what, rows))


def check_thumb(texts, draft, path, colour, what):
    line = next((t for t in texts if t.startswith("thumb %d " % draft)), None)
    check(line == "thumb %d %d 16 16" % (draft, path.stat().st_size if path.exists() else -1),
          "%s: the thumb line: %s" % (what, line))
    if path.exists():
        try:
            width, height, rows = read_png(path)
            check((width, height) == (16, 16) and rows[0][0] == colour and rows[15][15] == colour,
                  "%s: the stored picture: %dx%d %s" % (what, width, height, rows[0][0]))
        except ValueError as error:
            check(False, "%s: the picture decodes: %s" % (what, error))


def after(texts, marker):
    return texts[texts.index(marker) + 1:] if marker in texts else []


def main():
    tool_dir = Path(sys.argv[1])
    tool = tool_dir / "coordprobe"
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        seed = write_seed(work / "seed.json", "drafts", [{"avatar_id": 7, "name": "Rin"}])

        def scene(db, script):
            return run(tool, ["scene", "--seed", str(seed), "--db", str(work / db), "--arg", NEW_POST], script)

        # Twelve drafts written before the scene loads, listed as the drafts screen shows them; a
        # save cancelled at the limit writes nothing and leaves the working draft as it was.
        result = scene("limit", ["draft fill 12", "event 810", "wait 1", "dialog 1", "wait 1", "print drafts",
                                 "drafts open", "print saved"])
        check(result.returncode == 0, "the fill script ran: " + result.stderr)
        texts = [t for _, t in parsed(result.stdout)]
        check(texts.count(LIMIT_DIALOG) == 1, "the limit dialog for a thirteenth draft: " + result.stdout)
        check(not any(t.startswith("draftsaved ") for t in texts), "nothing saved after キャンセル: " + result.stdout)
        working = [t for t in texts if t.startswith("drafts ")]
        check(len(working) == 1 and working[0] != "drafts 0", "the working draft kept after キャンセル: " + str(working))
        check("screen open CoordDraftListView" in texts, "the drafts screen opens: " + result.stdout)
        filled = (saved_lists(texts) or [[]])[0]
        check_fill_rows(filled, 12, "twelve fills")

        # At the limit a new draft asks first; saving replaces the oldest. A second save of the
        # same working copy overwrites it without asking.
        limit_shot, saved_shot = work / "limit.png", work / "saved.png"
        oldest = filled[-1][0] if filled else 0
        result = scene("limit", ["event 810", "wait 1", "shot " + str(limit_shot), "dialog 0", "wait 1",
                                 "shot " + str(saved_shot), "saved continue", "event 810", "wait 1",
                                 "saved continue", "drafts open", "print saved"])
        check(result.returncode == 0, "the limit script ran: " + result.stderr)
        texts = [t for _, t in parsed(result.stdout)]
        check(texts.count(LIMIT_DIALOG) == 1, "the limit dialog once, for the new draft only: " + result.stdout)
        saved = [t for t in texts if t.startswith("draftsaved ")]
        check(saved == ['draftsaved "下書きに保存しました\\n(12/12)"', 'draftsaved "下書きに上書き保存しました\\n(12/12)"'],
              "saved, then overwritten, 12 of 12: " + str(saved))
        check(texts.index(LIMIT_DIALOG) < texts.index(saved[0]) if saved and LIMIT_DIALOG in texts else False,
              "the draft is saved only after the limit dialog")
        rows = (saved_lists(texts) or [[]])[0]
        check(len(rows) == 12, "still twelve drafts: " + str(rows))
        if rows and filled:
            check(rows[0][0] not in [row[0] for row in filled], "the new draft comes first: " + str(rows[0]))
            check([row[0] for row in rows[1:]] == [row[0] for row in filled[:11]],
                  "the oldest draft is gone, the rest kept in order: %s / %s" % (rows, filled))
        read_back(tool_dir, limit_shot, ["下書き保存数の上限に達しています", "一番古い下書きを削除して", "下書きを保存",
                                         "キャンセル"], "the limit dialog")
        read_back(tool_dir, saved_shot, ["下書きに保存しました"], "the saved dialog")
        # The stored pictures: the newest fill's as written, the saved draft's as the editor drew
        # it; the oldest draft is gone from the store itself, not only from the list.
        thumbs = work / "thumbs"
        thumbs.mkdir()
        newest, made = (filled[0][0] if filled else 0), (rows[0][0] if rows else 0)
        result = scene("limit", ["draft thumb %d %s" % (newest, thumbs / "newest.png"),
                                 "draft thumb %d %s" % (made, thumbs / "made.png"),
                                 "draft thumb %d %s" % (oldest, thumbs / "oldest.png")])
        check(result.returncode == 2 and "no saved draft %d" % oldest in result.stderr,
              "the oldest draft is deleted from the store: %d %s" % (result.returncode, result.stderr))
        texts = [t for _, t in parsed(result.stdout)]
        check_thumb(texts, newest, thumbs / "newest.png", fill_colour(11), "the newest fill's picture")
        made_line = next((t for t in texts if t.startswith("thumb %d " % made)), "")
        check(re.fullmatch(r"thumb %d \d+ [1-9]\d* [1-9]\d*" % made, made_line) is not None,
              "the saved draft has a picture that decodes: " + made_line)
        if (thumbs / "made.png").exists():
            try:
                width, height, _ = read_png(thumbs / "made.png")
                check(made_line.endswith(" %d %d" % (width, height)), "the picture's size: %s %dx%d" % (made_line, width, height))
            except ValueError as error:
                check(False, "the saved draft's picture decodes: %s" % error)
        check(not (thumbs / "oldest.png").exists(), "nothing written for a missing draft")

        # Three drafts and a save make four of twelve, without asking; the end button goes home
        # and the working drafts go with the edit.
        result = scene("four", ["draft fill 3", "print drafts", "event 810", "wait 1", "saved end", "print drafts"])
        check(result.returncode == 0, "the four-drafts script ran: " + result.stderr)
        texts = [t for _, t in parsed(result.stdout)]
        check('draftsaved "下書きに保存しました\\n(4/12)"' in texts, "saved as the fourth of twelve: " + result.stdout)
        check(not any(t.startswith('dialog "" "下書き保存数') for t in texts), "no limit dialog below the limit")
        home = next((t for t in texts if t.startswith("scene Home ")), None)
        check(home is not None, "the end button goes home: " + result.stdout)
        check(after(texts, home)[-1:] == ["drafts 0"] if home else False, "no working draft is left: " + result.stdout)

        # Delete mode: the two rows ticked go, the others stay; then a row is picked to finish.
        result = scene("delete", ["draft fill 5", "drafts open", "print saved", "drafts delete 0 2", "print saved",
                                  "drafts pick 1 finish", "print mode"])
        check(result.returncode == 0, "the delete script ran: " + result.stderr)
        texts = [t for _, t in parsed(result.stdout)]
        lists = saved_lists(texts)
        check(len(lists) == 2, "two listings: " + result.stdout)
        if len(lists) == 2:
            check_fill_rows(lists[0], 5, "five fills")
            before = [row[0] for row in lists[0]]
            check([row[0] for row in lists[1]] == [before[1], before[3], before[4]],
                  "rows 0 and 2 deleted: %s -> %s" % (before, lists[1]))
        check('toast "下書きを削除しました" 1.5' in texts, "the deleted toast: " + result.stdout)
        check(texts.count("loaded 1") == 2 and "mode post=1 edit=1 multi=0 rental=-" in texts,
              "finishing reloads the scene to decorate: " + result.stdout)

        # Adjusting a draft reloads the scene on it, its working copy in place.
        result = scene("adjust", ["draft fill 2", "drafts open", "drafts pick 0 adjust", "print mode", "print drafts"])
        check(result.returncode == 0, "the adjust script ran: " + result.stderr)
        texts = [t for _, t in parsed(result.stdout)]
        check(texts.count("loaded 1") == 2 and "screen close CoordDraftListView" in texts,
              "adjusting closes the list and reloads the scene: " + result.stdout)
        check("mode post=1 edit=0 multi=0 rental=-" in texts and "drafts 1" in texts,
              "the reloaded editor adjusts the draft's working copy: " + result.stdout)

        # Rentals: expired items are cleaned up behind their dialog; an unknown shop is asked for
        # and refused.
        later = int(time.time() * 1000) + 86_400_000
        result = scene("rental", ["draft fill 2 rental shop-ended 1000", "draft fill 1", "draft fill 1 rental shop-gone %d" % later,
                                  "drafts open", "print saved", "dialog 0", "wait 1", "print saved",
                                  "drafts pick 0 adjust", "wait 1"])
        check(result.returncode == 0, "the rental script ran: " + result.stderr)
        texts = [t for _, t in parsed(result.stdout)]
        check(EXPIRED_DIALOG in texts, "the expired-rental dialog on opening: " + result.stdout)
        lists = saved_lists(texts)
        check(len(lists) == 2, "two rental listings: " + result.stdout)
        if len(lists) == 2:
            check([(row[3]) for row in lists[0]] == [True, False, True, True], "newest first, rentals marked: " + str(lists[0]))
            check([(row[3]) for row in lists[1]] == [True, False], "the expired rentals deleted: " + str(lists[1]))
        # The call's line is printed when the probe next reads the server's record, which can be after
        # the dialog its answer opened within the same frame: compare frames, not line order.
        lines = parsed(result.stdout)
        asked = [frame for frame, text in lines if text == "rpc ShopService.GetShopDetail"]
        shop = [text for frame, text in lines if asked and frame >= asked[0] and text != "rpc ShopService.GetShopDetail"]
        check(shop != [], "the unknown shop is asked for: " + result.stdout)
        check(any(t.startswith('dialog "エラー" "予期せぬエラーが発生しました\\nこの下書きは利用できません') for t in shop),
              "an unknown shop's draft cannot be used: " + result.stdout)

        for n, (script, why, says) in enumerate([
            (["draft fill 101"], "too many drafts", "100"),
            (["draft fill 1 rental shop 300000000000000000"], "an end past year 9999", "draft fill"),
            (["draft fill 1 hire shop 1000"], "a wrong fill form", "draft fill"),
            (["wait 0", "draft fill 1"], "a fill after the scene loaded", "first lines"),
            (["saved continue"], "a saved button without the dialog", "no saved dialog"),
            (["print saved"], "the rows without the drafts screen", "drafts screen is not open"),
            (["draft fill 1", "drafts open", "drafts pick 1 adjust"], "a row past the list", "drafts pick"),
            (["draft fill 2", "drafts open", "drafts delete 1 1"], "a row ticked twice", "twice"),
            (["drafts open", "drafts open"], "the drafts screen twice", "already open"),
            (["draft thumb 99 " + str(work / "none.png")], "a draft that is not there", "no saved draft 99"),
        ]):
            result = scene("bad%d" % n, script)
            check(result.returncode == 2 and says in result.stderr,
                  "%s exits 2 saying so: %d %s" % (why, result.returncode, result.stderr))

        usage = run(tool, ["--help"], [])
        for command in ["draft fill N [rental SHOP ENDMS]", "saved continue|end", "drafts open",
                        "drafts pick K adjust|finish", "drafts delete K...", "draft thumb ID FILE", "print saved",
                        "draftsaved MESSAGE"]:
            check(command in usage.stdout, "--help lists " + command)

    return finish("coordprobe drafts")


if __name__ == "__main__":
    sys.exit(main())
