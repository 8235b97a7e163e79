#!/usr/bin/env python3
"""Runs engageprobe scripts against its in-process local server seeded from
tests/tools/engageprobe/seed.json and checks what it prints: the seeded account's activity list
(the fixed notices, one separator, a "New" header and the combined row for 12 listed likers of
15), paging on without a second header for the same day, the filter in the request, follow back
and unfollow calls, a failed page with its dialog and press, the clock and zone lines, the
content's cells and taps, filter taps reloading once, the empty mark after a failed load, --help
and the bad arguments and lines.

    engageprobe_check.py BIN_DIR MASTER_DIR
"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

from engageprobe_lines import SEED, expect, fail, finish, requests_of, run

COMBINED = "あなたのコーデに他3名がいいねしました"



def rows_of(lines):
    return [json.loads(line[len("row "):]) for line in lines if line.startswith("row ")]


def cells_of(lines):
    return [json.loads(line[len("cell "):]) for line in lines if line.startswith("cell ")]


def check_first_page_and_paging(probe):
    code, lines, errors = run(probe, "activity init ALL\nactivity rows\nactivity more\nactivity rows\n")
    expect(code == 0, f"paging run exits 0 (got {code}: {errors})")
    expect(requests_of(lines, "ActivityNotifyService.GetNotifyList") ==
           [{"offset_id": "", "filter_type": "ALL"}, {"offset_id": "comment-19", "filter_type": "ALL"}],
           "the first page starts with an empty offset, the next after the page's last activity", lines)
    ends = [line for line in lines if line.startswith("activity hasnext=")]
    expect(ends == ["activity hasnext=true rows=37", "activity hasnext=false rows=40"],
           f"each load prints its end: {ends}")
    split = lines.index(ends[1]) if len(ends) == 2 else len(lines)
    first, later = rows_of(lines[:split]), rows_of(lines[split:])
    kinds = [row["kind"] for row in first]
    expect(kinds[:7] == ["trendpost", "gift", "trade", "challenge", "shopdetail", "line", "header"],
           f"the fixed notices, one separator and a header lead the list: {kinds[:8]}")
    expect(kinds.count("line") == 1 and first[6].get("title") == "New", "one separator, then the New header")
    expect(first[3].get("tab") == "Post" and first[4].get("shopId") == "shop-7", f"the notices' values: {first[3:5]}")
    likes = [row for row in first if row["kind"] == "activity" and row["activityId"] == "like-1"]
    expect([row["mid"] for row in likes] == [f"mid-l{i}" for i in range(1, 11)] + [""],
           f"ten likers get a row each and the rest one combined row: {[row['mid'] for row in likes]}")
    if len(likes) == 11:
        combined = likes[10]
        expect(combined["description"] == COMBINED and combined["userName"] == "" and combined["follow"] is None,
               f"the combined row of 12 listed likers of 15: {combined}")
        expect(combined["thumbUrls"] == ["http://127.0.0.1:1/mid-l11.png", "http://127.0.0.1:1/mid-l12.png"],
               f"the combined row's pictures are its users', in order: {combined['thumbUrls']}")
        expect(likes[0]["description"] == "あなたのコーデにいいねしました" and likes[0]["type"] == "Like" and
               likes[0]["postThumbUrl"] == "http://127.0.0.1:1/post-1.png", f"a liker's own row: {likes[0]}")
    follows = [row for row in first if row["kind"] == "activity" and row["activityId"] == "follow-1"]
    expect(len(follows) == 1 and follows[0]["follow"] is False and follows[0]["type"] == "Follow",
           f"a follow row carries its toggle, off for a user not followed: {follows}")
    expect([row["kind"] for row in later].count("header") == 1,
           "the next page of the same day adds no second header", lines)
    expect([row.get("activityId") for row in later[-3:]] == ["comment-20", "comment-21", "comment-22"],
           "the next page's activities come last")
    expect(all(row["kind"] != "loading" for row in later), "no loading row stays after the page")
    ids = [row["id"] for row in later]
    expect(len(ids) == len(set(ids)), "row ids are unique")


def check_day_headers(probe):
    # Read up to half an hour before the start: the older activities get a day header of the local
    # zone's calendar, and the next page of that same day none of its own.
    seed = json.loads(SEED.read_text(encoding="utf-8"))
    seed["accounts"][0]["signin"]["last_read_activity_time"] = str(1767225600000 - 30 * 60 * 1000)
    with tempfile.TemporaryDirectory() as folder:
        read = Path(folder) / "seed.json"
        read.write_text(json.dumps(seed, ensure_ascii=False), encoding="utf-8")
        for zone, day in (("+00:00", "昨日"), ("+09:00", "今日")):
            code, lines, errors = run(probe, "activity init ALL\nactivity more\nactivity rows\n", ["--tz", zone], read)
            rows = rows_of(lines)
            headers = [row["title"] for row in rows if row["kind"] == "header"]
            expect(code == 0 and headers == ["New", day], f"{zone}: headers New and {day} (got {headers}, {errors})",
                   lines)
            older = [row for row in rows if row["kind"] == "activity" and not row["isNew"]]
            expect(older and older[0]["activityId"] == "comment-10" and older[-1]["activityId"] == "comment-22",
                   f"{zone}: the activities before the read time are old, both pages' of them")


def check_filter_in_request(probe):
    code, lines, _ = run(probe, "activity init COMMENT\nactivity rows\n")
    expect(requests_of(lines, "ActivityNotifyService.GetNotifyList") == [{"offset_id": "", "filter_type": "COMMENT"}],
           "the filter goes into the request by name", lines)
    activities = [row for row in rows_of(lines) if row["kind"] == "activity"]
    expect(code == 0 and activities and all(row["type"] == "Comment" for row in activities),
           "a COMMENT list holds comments only", lines)


def check_follow(probe):
    script = ("activity init FOLLOW\nactivity follow follow-1 mid-bob on\nactivity rows\n"
              "activity follow follow-1 mid-bob off\nactivity rows\n"
              # Neither a like nor an unknown user of the activity has a toggle to switch.
              "activity follow like-1 mid-l1 on\nactivity follow follow-1 mid-nobody on\n")
    code, lines, errors = run(probe, script)
    expect(code == 0, f"follow run exits 0 (got {code}: {errors})")
    expect(requests_of(lines, "SocialService.Follow") == [{"mid": "mid-bob"}], "follow back sends one Follow", lines)
    expect(requests_of(lines, "SocialService.Unfollow") == [{"mid": "mid-bob"}], "unfollow sends one Unfollow", lines)
    toggles = [row["follow"] for row in rows_of(lines) if row.get("activityId") == "follow-1"]
    expect(toggles == [True, False], f"the row's toggle follows the calls: {toggles}")
    expect(sum(line.startswith("rpc ") for line in lines) == 3, "nothing is sent for other kinds or unknown users",
           lines)
    expect('toast "フォローしました" 1.5' in lines, "the follow's toast is a toast line", lines)


def check_failed_page(probe):
    # The back key leaves the system's error dialog open; its button closes it and the app goes back
    # to the title.
    script = ("server fail ActivityNotifyService.GetNotifyList\nactivity init ALL\nactivity rows\nbackkey\n"
              "advance 1\nnow\npress 0\nadvance 1\n")
    code, lines, errors = run(probe, script)
    expect(code == 0, f"failed page run exits 0 (got {code}: {errors})")
    dialogs = [line for line in lines if line.startswith("dialog ")]
    expect(dialogs == ['dialog System "エラー" "ネットワークエラー" ["OK"]'], f"the failure opens one dialog: {dialogs}",
           lines)
    expect("activity hasnext=false rows=0" in lines and not rows_of(lines), "a failed first page leaves no row",
           lines)
    expect("closed Dialog" in lines and "now 2026-01-01T00:00:01" in lines and
           lines.index("now 2026-01-01T00:00:01") < lines.index("closed Dialog"),
           "the back key leaves the dialog open, press closes it", lines)
    expect("scene Title" in lines, "the app's answer to the dialog, a scene switch, is a scene line", lines)


def check_clock(probe):
    cases = [
        ([], "now 2026-01-01T00:00:00"),
        (["--tz", "+09:00"], "now 2026-01-01T09:00:00"),
        (["--tz", "-03:30", "--start", "2026-03-04T05:06:07"], "now 2026-03-04T01:36:07"),
        (["--start", "2026-03-04T05:06:07Z"], "now 2026-03-04T05:06:07"),
    ]
    for arguments, expected in cases:
        code, lines, errors = run(probe, "now\n", arguments)
        expect(code == 0 and lines == [expected], f"{arguments}: {expected} (got {code} {lines} {errors})")
    code, lines, _ = run(probe, "advance 90\nnow\n")
    expect(lines == ["now 2026-01-01T00:01:30"], f"advance moves the clock: {lines}")


# A screen taller than the canvas reference shows the first 21 rows, the follow row among them.
TALL = ["--screen", "750", "3000"]


def check_views(probe):
    script = "activity init ALL\nactivity show\nactivity cells\nactivity empty\n"
    code, lines, errors = run(probe, script, TALL)
    expect(code == 0, f"view run exits 0 (got {code}: {errors})")
    cells = cells_of(lines)
    rows = {row["id"]: row for row in rows_of(run(probe, "activity init ALL\nactivity rows\n")[1])}
    by_class = {}
    for cell in cells:
        by_class.setdefault(cell["cell"], []).append(cell)
    expect([cell["cell"] for cell in cells[:7]] == ["ActivityListTrendPostItem", "ActivityListGiftItem",
                                                    "ActivityListTradeItem", "ActivityListChallengeItem",
                                                    "ActivityListShopDetail", "ActivityListLineItem",
                                                    "ActivityListHeaderItem"],
           "the first cells show the notices, the separator and the header", lines)
    expect([cell.get("text") for cell in by_class.get("ActivityListGiftItem", [])] == ["受け取れるギフトが3件あります"],
           "the gift cell's text", lines)
    expect([cell.get("text") for cell in by_class.get("ActivityListTradeItem", [])] == ["トレードが成立しました"],
           "the trade cell's text", lines)
    liker = next((cell for cell in cells if rows.get(cell["row"], {}).get("mid") == "mid-l1"), None)
    expect(liker is not None and liker["pictures"] == 1 and liker["name"] == "Liker1" and
           liker["followButton"] == "hidden" and liker["post"] is True and liker["time"] == "昨日",
           f"a liker's cell: one picture, the name, the post, no follow: {liker}")
    combined = next((cell for cell in cells if rows.get(cell["row"], {}).get("description") == COMBINED), None)
    expect(combined is not None and combined["pictures"] == 2 and combined["name"] is None and
           combined["followButton"] == "hidden",
           f"the combined row of two listed users shows both pictures and no name or follow: {combined}")
    fan = next((cell for cell in cells if rows.get(cell["row"], {}).get("mid") == "mid-dan"), None)
    expect(fan is not None and fan["profile"] is True and fan["fanIcon"] is True and fan["followButton"] == "hidden",
           f"a fan club row shows the profile button and the fan icon: {fan}")
    expect("empty hidden" in lines, "a list with rows hides the empty mark", lines)

    # Taps on the shown cells come out of the content's streams.
    ids = {row.get("mid") or row["kind"]: row["id"] for row in rows.values() if row["kind"] != "activity" or
           row["mid"] != "mid-cat"}
    bob, liker1, dan = ids.get("mid-bob"), ids.get("mid-l1"), ids.get("mid-dan")
    script = ("activity init ALL\nactivity show\n"
              f"activity tap {liker1} root\nactivity tap {liker1} picture\nactivity tap {ids.get('trade')} button\n"
              f"activity tap {ids.get('gift')} button\nactivity tap {ids.get('challenge')} button\n"
              f"activity tap {ids.get('shopdetail')} button\nactivity tap {bob} follow\nactivity tap {dan} profile\n")
    code, lines, errors = run(probe, script, TALL)
    emits = [line for line in lines if line.startswith("emit ") and not line.startswith("emit MoreLoadObs")]
    expect(code == 0 and emits == ['emit SelectActivityObs "like-1"', 'emit OpenProfileObs "mid-l1"',
                                   "emit OpenTradeHistoryObs null", "emit OpenGiftBoxObs null",
                                   'emit OpenChallengeObs "Post"', 'emit OpenShopDetailObs "shop-7"',
                                   'emit FollowChangeObs ["follow-1","mid-bob",true]', 'emit OpenProfileObs "mid-dan"'],
           f"the taps' streams ({code} {errors})", lines)
    # The streams only print: the follow tap sends nothing.
    expect(not requests_of(lines, "SocialService.Follow"), "a follow tap is only a stream value", lines)

    code, lines, errors = run(probe, f"activity init ALL\nactivity show\nactivity tap {liker1} follow\n")
    expect(code == 2 and len(errors.strip().splitlines()) == 1 and "hidden" in errors,
           f"a hidden button cannot be tapped (got {code}: {errors})")

    # The canvas scales with the screen: twice the reference shows the same cells.
    shown = [cells_of(run(probe, "activity init ALL\nactivity show\nactivity cells\n", screen)[1])
             for screen in ([], ["--screen", "1500", "2668"])]
    expect(shown[0] and shown[0] == shown[1], f"1500 x 2668 shows the cells of 750 x 1334: {shown}")


def check_filter_taps(probe):
    script = ("activity init ALL\nactivity show\nactivity filter LIKE\nactivity rows\nactivity filter LIKE\n"
              "activity filter ALL\n")
    code, lines, errors = run(probe, script)
    expect(code == 0, f"filter run exits 0 (got {code}: {errors})")
    filters = [request["filter_type"] for request in requests_of(lines, "ActivityNotifyService.GetNotifyList")]
    expect(filters == ["ALL", "LIKE", "ALL"], f"a filter tap reloads with it, the same tap again does not: {filters}",
           lines)
    activities = [row for row in rows_of(lines) if row["kind"] == "activity"]
    expect(activities and all(row["type"] == "Like" for row in activities), "the reloaded list holds likes only")


def check_empty_after_failure(probe):
    script = ("activity init ALL\nactivity show\nactivity empty\n"
              "server fail ActivityNotifyService.GetNotifyList\nactivity init ALL\nactivity empty\nactivity cells\n")
    code, lines, errors = run(probe, script)
    expect(code == 0, f"empty run exits 0 (got {code}: {errors})")
    empties = [line for line in lines if line.startswith("empty ")]
    expect(empties == ["empty hidden", "empty shown"], f"a failed load shows the empty mark: {empties}", lines)
    expect(not cells_of(lines[lines.index("empty shown"):] if "empty shown" in lines else lines),
           "a failed load leaves no cell", lines)


def check_signed_out(probe):
    # No sign-in: the call goes out without a session's token and the server refuses it; the start-up
    # screens are the harness's, not the script's.
    code, lines, errors = run(probe, "activity init ALL\n", ["--signed-out"])
    expect(code == 0 and lines == ["rpc ActivityNotifyService.GetNotifyList",
                                   'request {"offset_id":"","filter_type":"ALL"}', "activity hasnext=false rows=0"],
           f"signed out, a load finds nothing ({code}: {errors})", lines)


def check_master(probe, master):
    # The master tables are the server's; the activity list does not need them.
    code, lines, errors = run(probe, "activity init LIKE\n", ["--master", master])
    expect(code == 0 and lines[-1:] == ["activity hasnext=false rows=18"], f"with --master ({code}: {errors})", lines)
    code, lines, errors = run(probe, "now\n", ["--master", str(Path(master) / "missing")])
    expect(code == 2 and not lines and len(errors.strip().splitlines()) == 1,
           f"a missing master folder: exit 2 with one stderr line (got {code}: {errors!r})")


def check_help(probe):
    done = subprocess.run([probe, "--help"], capture_output=True, text=True, timeout=60)
    words = ["--seed", "--master", "--tz", "--start", "--screen", "--signed-out", "advance", "now", "press",
             "backkey", "server fail", "activity init", "activity more", "activity rows", "activity follow",
             "activity show", "activity cells", "activity tap", "activity filter", "activity empty", "rpc", "request",
             "dialog", "toast", "open", "closed", "emit", "scene"]
    missing = [word for word in words if word not in done.stdout]
    expect(done.returncode == 0 and not missing, f"--help lists every option, command and event (missing {missing})")


def check_bad_input(probe):
    argument_cases = [
        ["--tz", "+25:00"], ["--tz", "9"], ["--start", "2026-13-01T00:00:00"], ["--start", "1969-12-31T23:59:59"],
        ["--start", "tomorrow"], ["--screen", "0", "1334"], ["--screen", "750"], ["--bogus"],
    ]
    for arguments in argument_cases:
        code, lines, errors = run(probe, "now\n", arguments)
        expect(code == 2 and not lines and len(errors.strip().splitlines()) == 1,
               f"{arguments}: exit 2 with one stderr line (got {code}: {errors!r})")
    done = subprocess.run([probe], input="now\n", capture_output=True, text=True, timeout=60)
    expect(done.returncode == 2 and len(done.stderr.strip().splitlines()) == 1, "--seed is required")
    line_cases = [
        "frobnicate", "now extra", "advance -1", "press x", "press 0", "server fail", "server fail Nope.Method",
        "server fail ActivityNotifyService.ConnectStream", "server fail ActivityNotifyService.GetNotifyList 0",
        "activity", "activity init NOPE", "activity init", "activity follow a b maybe", "activity cells",
        "activity tap 1 root", "activity filter LIKE", "activity empty",
    ]
    for line in line_cases:
        code, lines, errors = run(probe, line + "\nnow\n")
        expect(code == 2 and len(errors.strip().splitlines()) == 1 and "now 2026" not in "\n".join(lines),
               f"{line!r}: exit 2 with one stderr line before the next line runs (got {code}: {errors!r})")
    code, lines, errors = run(probe, "activity init ALL\nactivity show\nactivity tap 999 root\n")
    expect(code == 2 and "not displayed" in errors, f"a row not displayed cannot be tapped (got {code}: {errors!r})")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    probe = str(Path(sys.argv[1]).resolve() / "engageprobe")
    for check in (check_first_page_and_paging, check_day_headers, check_filter_in_request, check_follow, check_failed_page, check_clock,
                  check_views, check_filter_taps, check_empty_after_failure, check_signed_out, check_help, check_bad_input):
        check(probe)
    check_master(probe, sys.argv[2])
    return finish("engageprobe checks")


if __name__ == "__main__":
    sys.exit(main())
