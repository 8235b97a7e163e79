#!/usr/bin/env python3
"""Runs engageprobe's notification screen scripts against a seeded server and checks what it
prints: the screen opened on the schedule tab with its three first pages loaded once and the
schedule read (its badge hidden), the schedule commands acting on the screen's own content; the
push dialog at the first and sixteenth openings only on Android 13 without the permission, and
never with it or below 13; the news pop-up's action links by the whole link (a script link emits
nothing and closes only the pop-up, "app:schedule" selects the schedule tab, a web address is
emitted with both left open), its pages, its web body and a dialog closing it; and the bad lines.

    engageprobe_notice_check.py BIN_DIR
"""
import json
import sys
import tempfile
from pathlib import Path

from engageprobe_lines import SEED, expect, finish, requests_of, run

# The test clock's start, 2026-01-01T00:00:00Z, in ms.
START = 1767225600000
HOUR = 3600000
SCRIPT_LINK = "javascript:alert(1)//http://a.b"
SHOP = "https://shop.example/sale"
PAGE = "https://news.example/page?m=[@mid]"
LABELS = '["プレイヤー","サービス","スケジュール"]'
ANDROID_13 = {"PLUMETTA_SDKLEVEL": "33", "PLUMETTA_NOTIFICATIONPERMISSION": "missing"}


def notice_seed():
    """The activity seed's account with three unread notices, newest first: n1 with a script link,
    n2 with "app:schedule", n3 a web page with a shop link; and two schedules, unread."""
    seed = json.loads(SEED.read_text())
    links = [("n1", SCRIPT_LINK, {"plainRichText": "Body one"}),
             ("n2", "app:schedule", {"plainRichText": "Body two"}),
             ("n3", SHOP, {"webUrl": PAGE})]
    seed["news"] = [dict({"id": news_id, "category": "EVENT", "timestamp": str(START - (k + 1) * HOUR),
                          "title": f"Notice {k + 1}", "isEnableComment": True, "commentCount": str(k + 3),
                          "buttonText": "開く", "buttonUrl": link}, **body)
                    for k, (news_id, link, body) in enumerate(links)]
    seed["schedule"] = [{"scheduleId": "jan", "month": 1, "scheduleUrl": "http://127.0.0.1:1/jan.png",
                         "commentCount": "3"},
                        {"scheduleId": "feb", "month": 2, "scheduleUrl": "http://127.0.0.1:1/feb.png",
                         "commentCount": "4"}]
    return seed


def after(lines, marker):
    """The lines after the first one starting with `marker`."""
    at = next((i for i, line in enumerate(lines) if line.startswith(marker)), len(lines))
    return lines[at + 1:]


def upto(lines, marker):
    """The lines before the first one starting with `marker`."""
    at = next((i for i, line in enumerate(lines) if line.startswith(marker)), len(lines))
    return lines[:at]


def pops_of(lines):
    """The fields of each `pop ...` line (TEXT values JSON-decoded), None for `pop none`."""
    found = []
    decoder = json.JSONDecoder()
    for line in lines:
        if line == "pop none":
            found.append(None)
        elif line.startswith("pop category="):
            fields, rest = {}, line[len("pop "):]
            while rest:
                name, rest = rest.split("=", 1)
                if rest[:1] == '"':
                    value, end = decoder.raw_decode(rest)
                else:
                    end = rest.find(" ") if " " in rest else len(rest)
                    value = rest[:end]
                fields[name] = value
                rest = rest[end + 1:]
            found.append(fields)
    return found


def check_opening_on_schedule(probe, seed):
    script = ("notice print\nnotice open Schedule\nnotice print\n"
              "advance 0.2\nschedule cells\nschedule tap 2\n"
              "notice open Schedule\nnotice taptab Activity\nnotice print\n")
    code, lines, errors = run(probe, script, seed=seed)
    expect(code == 0, f"the opening script exits 0 (got {code}: {errors})", lines)
    expect(lines[:1] == ["top none"], "no screen before the opening", lines)
    for method in ("ActivityNotifyService.GetNotifyList", "NewsService.GetNewsList", "NewsService.GetSchedule",
                   "NewsService.ReadSchedule"):
        expect(len(requests_of(lines, method)) == 1, f"{method} is called once over two openings", lines)
    opened = upto(lines, "top tab=")
    expect("open NotificationTopView Back" in opened and 'emit ViewOpenObservable "NotificationTopView"' in opened,
           "the screen opens on the back layer and is announced as its kind", lines)
    expect([line for line in lines if line.startswith("track ")] == ['track ViewNotification1st ""'],
           "the first view is tracked once", lines)
    tops = [line for line in lines if line.startswith("top tab=")]
    expect(tops == [f"top tab=Schedule content=schedule newsbadge=true schedulebadge=false labels={LABELS}",
                    f"top tab=Activity content=activity newsbadge=true schedulebadge=false labels={LABELS}"],
           "on the schedule tab, read and unbadged, with unread news; a tap shows the activities", lines)
    cells = [json.loads(line[len("cell "):]) for line in lines if line.startswith("cell ")]
    expect([c["cell"] for c in cells] == ["ScheduleItem", "ScheduleCommentItem", "ScheduleItem",
                                          "ScheduleCommentItem", "ScheduleTextItem"],
           "the schedule commands read the screen's own schedule", lines)
    expect('emit OpenScheduleCommentObservable ["jan",3]' in lines,
           "a comment tap on the screen comes out of the presenter with the id and the count", lines)
    expect("open NotificationTopView Back" not in after(lines, "emit OpenScheduleCommentObservable"),
           "a second opening while open opens nothing", lines)


def check_push_dialog(probe, seed):
    # (settings, openings) -> the openings that show the dialog.
    cases = [("Android 13 without the permission", ANDROID_13, 16, [1, 16]),
             ("Android 13 with the permission", dict(ANDROID_13, PLUMETTA_NOTIFICATIONPERMISSION="granted"), 2, []),
             ("Android 12", dict(ANDROID_13, PLUMETTA_SDKLEVEL="32"), 2, [])]
    for name, settings, openings, shown in cases:
        script = "notice open Activity\npushdialog later\nnotice clear\nadvance 0.5\n" * openings
        code, lines, errors = run(probe, script, seed=seed, settings=settings)
        expect(code == 0, f"{name}: exits 0 (got {code}: {errors})", lines)
        runs = "\n".join(lines).split("open NotificationTopView Back")[1:]
        expect(len(runs) == openings, f"{name}: {openings} openings", lines)
        dialogs = [k + 1 for k, text in enumerate(runs) if "open PushDialog Middle" in text]
        expect(dialogs == shown, f"{name}: the dialog at openings {shown} (got {dialogs})", lines)
        expect(lines.count("pushdialog none") == openings - len(shown), f"{name}: no dialog to answer otherwise",
               lines)
        expect(lines.count("closed PushDialog") == len(shown), f"{name}: 'later' closes the dialog", lines)

    # The count and the first view are the app's store's: a later process goes on from them.
    with tempfile.TemporaryDirectory() as folder:
        data = Path(folder) / "data"
        for run_number, dialog, tracked in ((1, True, True), (2, False, False)):
            code, lines, errors = run(probe, "notice open Activity\npushdialog later\n", seed=seed, data=data,
                                      settings=ANDROID_13)
            expect(code == 0 and ("open PushDialog Middle" in lines) == dialog
                   and ('track ViewNotification1st ""' in lines) == tracked,
                   f"run {run_number} over one store: dialog {dialog}, first view tracked {tracked} "
                   f"(got {code}: {errors})", lines)


def check_news_links(probe, seed):
    script = ("notice open News\nadvance 0.2\nnews tap 1\nadvance 0.5\npop print\n"
              # The script link: nothing emitted, only the pop-up closes.
              "pop tap action\nadvance 0.5\npop print\nnotice print\n"
              "news tap 2\nadvance 0.5\npop tap action\nadvance 0.5\npop print\nnotice print\n"
              "notice tab News\nnews tap 3\nadvance 0.5\npop print\n"
              "pop tap action\nadvance 0.5\npop print\nnotice print\n"
              "pop tap prev\nadvance 0.5\npop print\n"
              "notice dialog\nadvance 0.5\npop print\n")
    code, lines, errors = run(probe, script, seed=seed)
    expect(code == 0, f"the link script exits 0 (got {code}: {errors})", lines)
    pops = pops_of(lines)
    expect(len(pops) == 7, "seven pop lines", lines)
    if len(pops) != 7:
        return
    first, script_closed, schedule_closed, web, web_after, second, dialog_closed = pops
    expect(first and (first["title"], first["button"], first["comment"], first["body"], first["page"],
                      first["prev"], first["next"], first["controls"]) ==
           ("Notice 1", "開く", "3", "text", "1/3", "false", "true", "true"),
           "the first notice: its link button, comments, text body and page 1 of 3", lines)
    expect(first and first["category"] == "イベント" and first["date"], "the category label and date", lines)

    script_part = upto(after(lines, "pop category="), "top ")
    expect(script_closed is None and "closed NewsPopUpView" in script_part
           and not any(line.startswith("emit ") for line in script_part),
           "a script link closes the pop-up and emits nothing", lines)
    tops = [line for line in lines if line.startswith("top ")]
    expect(tops[:1] == [f"top tab=News content=news newsbadge=true schedulebadge=true labels={LABELS}"],
           "the screen stays open on the news tab", lines)
    expect(schedule_closed is None and tops[1:2] and tops[1].startswith("top tab=Schedule content=schedule "),
           '"app:schedule" closes the pop-up and selects the schedule tab', lines)

    filled = PAGE.replace("[@mid]", "mid-ann")
    expect(web and (web["body"], web["webvisible"], web["page"], web["button"]) == ("web", "true", "3/3", "開く"),
           "the third notice shows its page once loaded, on page 3 of 3", lines)
    expect(f"web load {filled}" in lines and "web visible true" in lines,
           "the page view loads the page with the user's id (no news hosts set) and shows it", lines)
    expect(web and [int(m) for m in web["margins"].split(",")] != [0, 0, 0, 0], "the page view has its margins",
           lines)
    emitted = [line for line in lines if line.startswith("emit NewsUrlOpenObservable")]
    expect(emitted == [f"emit NewsUrlOpenObservable {json.dumps(SHOP)}"],
           "only the web address is emitted for the home scene to follow", lines)
    expect(web_after and web_after["title"] == "Notice 3" and tops[2:3] and tops[2].startswith("top tab=News "),
           "after the web address both the pop-up and the screen stay open", lines)
    expect(second and (second["title"], second["body"], second["page"], second["prev"]) ==
           ("Notice 2", "text", "2/3", "true") and "web visible false" in lines,
           "the previous page shows the second notice as text, the page view hidden", lines)
    expect(dialog_closed is None and any(line.startswith('dialog Front "" "engageprobe"') for line in lines),
           "a dialog opened through the facade closes the list's pop-up", lines)
    reads = [r["news_id"] for r in requests_of(lines, "NewsService.ReadNews")]
    expect(set(reads) == {"n1", "n2", "n3"}, "each notice shown is read", lines)


def check_detail_and_bad_lines(probe, seed):
    detail = json.dumps({"id": "x1", "category": "NEWS", "title": "Outside", "plainRichText": "From a link",
                         "buttonText": "見る", "buttonUrl": SCRIPT_LINK})
    script = (f"notice detail {detail}\nadvance 0.5\npop print\npop tap action\nadvance 0.5\npop print\n"
              "notice dialog\nadvance 0.5\npop print\npress 0\nnotice closepop\nadvance 0.5\npop print\n"
              "pop tap next\n")
    code, lines, errors = run(probe, script, seed=seed)
    expect(code == 2 and "pop tap: no news pop-up is open" in errors,
           f"a tap without a pop-up is a bad line (got {code}: {errors})", lines)
    pops = pops_of(lines)
    expect(len(pops) == 4 and pops[0] and (pops[0]["title"], pops[0]["page"], pops[0]["controls"]) ==
           ("Outside", "0/0", "false"), "an outside item: no page controls", lines)
    expect(pops[1:3] == [pops[0], pops[0]] and not any(line.startswith("emit ") for line in lines),
           "its link is the caller's to follow and a dialog leaves it open", lines)
    expect(pops[3:] == [None], "closepop closes it", lines)

    for line, why in (("notice open Sideways", "notice open takes a tab"),
                      ("notice taptab News", "the notification screen is not open"),
                      ("notice detail {oops", "notice detail takes a NewsInfo"),
                      ("pushdialog maybe", "pushdialog takes setting or later"),
                      ("notice open\n", "notice open takes 1 argument"),
                      ("notice open News\nnews show", "the notification screen is open")):
        code, lines, errors = run(probe, line + "\n", seed=seed)
        expect(code == 2 and why in errors, f"'{line.strip()}': exit 2 with '{why}' (got {code}: {errors})", lines)


def main():
    probe = str(Path(sys.argv[1]) / "engageprobe")
    with tempfile.TemporaryDirectory() as folder:
        seed = Path(folder) / "seed.json"
        seed.write_text(json.dumps(notice_seed()))
        for check in (check_opening_on_schedule, check_push_dialog, check_news_links, check_detail_and_bad_lines):
            check(probe, seed)
    return finish("engageprobe notification screen")


if __name__ == "__main__":
    sys.exit(main())
