#!/usr/bin/env python3
"""Runs engageprobe's news and schedule scripts against a seeded server and checks what it prints:
the social-network row from --weburls, two pages of notices with their local dates, the unread
badge through a read the server refuses and one it takes, the shown cells and their taps; the
schedule's rows, its read, the shared comment count on a shown cell and the comment tap; and a bad
--weburls file.

    engageprobe_news_check.py BIN_DIR
"""
import json
import sys
import tempfile
from pathlib import Path

from engageprobe_lines import expect, finish, requests_of, run

# The test clock's start, 2026-01-01T00:00:00Z, in ms.
START = 1767225600000
HOUR = 3600000
CATEGORIES = ["NEWS", "EVENT", "MAINTENANCE", "CAMPAIGN", "UPDATE", "IMPORTANT",
              "SERVICE", "BUG", "FIXED", "OTHER", "NEWS", "EVENT"]
SNS = "https://x.example/plumetta"
ZONE = ["--tz", "+09:00"]


def news_seed():
    """Twelve notices, newest first, each an hour before the last from 23:30 UTC; n01 with a banner
    and 12,345 comments, n02 without comments, n03 unpublished a minute after the start, n04 read."""
    news = []
    for k, category in enumerate(CATEGORIES):
        notice = {"id": f"n{k + 1:02d}", "category": category, "timestamp": str(START - k * HOUR - HOUR // 2),
                  "title": f"Notice {k + 1}", "isEnableComment": k != 1,
                  "commentCount": "12345" if k == 0 else str(k)}
        if k == 0:
            notice["bannerUrl"] = "http://127.0.0.1:1/banner.png"
        if k == 2:
            notice["expire_time"] = START + 60000
        news.append(notice)
    return {"accounts": [{"uid": "engage-ann", "signin": {"profile": {"name": "Ann", "player_code": "P-ann",
                                                                      "mid": "mid-ann"}},
                          "news_read": ["n04"]}],
            "news": news,
            "schedule": [{"scheduleId": "jan", "month": 1, "scheduleUrl": "http://127.0.0.1:1/jan.png",
                          "commentCount": "3"},
                         {"scheduleId": "feb", "month": 2, "scheduleUrl": "http://127.0.0.1:1/feb.png",
                          "commentCount": "12345"}]}


def rows_of(lines, prefix="row "):
    return [json.loads(line[len(prefix):]) for line in lines if line.startswith(prefix)]


def between(lines, first, last):
    """The lines after the first `first` up to the next `last`."""
    start = lines.index(first) + 1 if first in lines else len(lines)
    end = next((i for i in range(start, len(lines)) if lines[i].startswith(last)), len(lines))
    return lines[start:end]


def check_news_pages_and_reads(probe, folder):
    seed = folder / "seed.json"
    urls = folder / "urls.json"
    seed.write_text(json.dumps(news_seed()))
    urls.write_text(json.dumps({"items": [{"pageType": "OfficialX", "url": SNS}]}))
    script = ("news init\nnews rows\nnews more\n"
              "news show\nnews cells\n"
              # n03 is no longer published: the server refuses its read.
              "advance 120\nnews read n03\nnews rows\n"
              "news read n01\nnews cells\n"
              "news comments n01 7\nnews cells\n"
              "news tap 2\nnews tap 1\n"
              "news find n05\nnews find zz\nnews get 0\nnews get 12\n"
              "news detail n05\nnews detail n03\n")
    code, lines, errors = run(probe, script, ZONE + ["--weburls", str(urls)], seed=seed)
    expect(code == 0, f"the news script exits 0 (got {code}: {errors})", lines)
    loads = [line for line in lines if line.startswith("news hasnext=")]
    expect(loads == ["news hasnext=true rows=11 unread=11", "news hasnext=false rows=13 unread=11"],
           "a first page of 10 notices under the social-network row, then the last two", lines)
    expect([r["offset_id"] for r in requests_of(lines, "NewsService.GetNewsList")] == ["", "n10"],
           "the next page starts after the first page's last notice", lines)

    first = rows_of(between(lines, "news hasnext=true rows=11 unread=11", "rpc "))
    expect(first[:1] == [{"id": 1, "kind": "sns", "url": SNS}], "the social-network row comes first", lines)
    # Local dates in +09:00: 08:30 on Jan 1 back to 23:30 of Dec 31.
    dates = [f"2026/1/1 0{8 - k}:30" for k in range(9)] + ["2025/12/31 23:30"]
    expect([(r["newsId"], r["dateStr"], r["category"]) for r in first[1:]] ==
           [(f"n{k + 1:02d}", dates[k], CATEGORIES[k]) for k in range(10)],
           "the first page's notices in order with their local dates", lines)
    expect([r["isRead"] for r in first[1:5]] == [False, False, False, True] and first[1]["commentCount"] == 12345
           and first[1]["bannerUrl"].endswith("/banner.png") and not first[2]["isCommentEnabled"],
           "the read mark, comment count, banner and comment switch come from the server", lines)

    cells = rows_of(between(lines, "news hasnext=false rows=13 unread=11", "rpc "), "cell ")
    expect(cells[:1] == [{"row": 1, "cell": "SnsListItem"}], "the social-network cell is shown first", lines)
    expect(cells[1:4] == [
        {"row": 2, "cell": "NewsListItem", "label": "ニュース", "date": "2026/1/1 08:30", "title": "Notice 1",
         "banner": True, "unread": True, "comments": "1.2万"},
        {"row": 3, "cell": "NewsListItem", "label": "イベント", "date": "2026/1/1 07:30", "title": "Notice 2",
         "banner": False, "unread": True, "comments": None},
        {"row": 4, "cell": "NewsListItem", "label": "メンテナンス", "date": "2026/1/1 06:30", "title": "Notice 3",
         "banner": False, "unread": True, "comments": "2"}], "the first notice cells", lines)
    expect(len(cells) > 4 and cells[4]["unread"] is False, "a read notice shows no unread mark", lines)

    reads = [line for line in lines if line.startswith("news unread=")]
    expect(reads == ["news unread=11", "news unread=10"],
           "a read the server refuses leaves the badge where it was; one it takes lowers it", lines)
    refused = rows_of(between(lines, "news unread=11", "rpc "))
    expect([r["isRead"] for r in refused if r.get("newsId") == "n03"] == [False],
           "the refused read is undone on its row", lines)
    after_read = rows_of(between(lines, "news unread=10", "rpc "), "cell ")
    expect(after_read[1:2] and after_read[1]["unread"] is False and after_read[1]["comments"] == "1.2万",
           "the read hides the shown cell's mark in place", lines)
    recount = [c for c in rows_of(lines, "cell ") if c["row"] == 2]
    expect(recount[-1:] and recount[-1]["comments"] == "7", "a new comment count shows on the shown cell", lines)

    expect('emit SelectNewsObs "n01"' in lines, "a tap on a notice selects its id", lines)
    expect("browser " + SNS in lines, "a tap on the social-network row opens its address", lines)
    expect(between(lines, "browser " + SNS, "get ")[:2] == ["find 4", "find none"],
           "find gives the loaded index or none", lines)
    expect("get n01" in lines and "get null" in lines, "get gives the id or null past the end", lines)
    details = [line for line in lines if line.startswith("detail ")]
    expect(len(details) == 2 and json.loads(details[0][len("detail "):])["id"] == "n05" and details[1] == "detail null",
           "a published notice's detail; an unpublished one gives null", lines)


def check_social_network_row(probe, folder):
    # Without the address there is no row; an address that is no web address is never opened.
    seed = folder / "seed.json"
    seed.write_text(json.dumps(news_seed()))
    cases = [("none", None, 10, None), ("script", "javascript:alert(1)", 11, "sns")]
    for name, url, count, first_kind in cases:
        arguments = []
        if url is not None:
            urls = folder / f"{name}.json"
            urls.write_text(json.dumps({"items": [{"pageType": "OfficialX", "url": url}]}))
            arguments = ["--weburls", str(urls)]
        script = "news init\nnews rows\n" + ("news show\nnews tap 1\nnews rows\n" if first_kind else "")
        code, lines, errors = run(probe, script, arguments, seed=seed)
        expect(code == 0, f"{name}: exits 0 (got {code}: {errors})", lines)
        expect(f"news hasnext=true rows={count} unread=11" in lines, f"{name}: {count} rows", lines)
        rows = rows_of(lines)
        expect(rows[:1] and rows[0]["kind"] == (first_kind or "news"), f"{name}: the first row", lines)
        expect(not any(line.startswith("browser ") for line in lines), f"{name}: nothing opens in the browser", lines)


def check_schedule(probe, folder):
    seed = folder / "seed.json"
    seed.write_text(json.dumps(news_seed()))
    script = ("schedule init\nschedule rows\nschedule show\nschedule cells\n"
              "schedule find feb\nschedule find mar\n"
              "schedule comments feb 1234\nschedule cells\nschedule tap 4\n"
              "schedule read\nschedule read\nschedule init\n")
    code, lines, errors = run(probe, script, seed=seed)
    expect(code == 0, f"the schedule script exits 0 (got {code}: {errors})", lines)
    inits = [line for line in lines if line.startswith("schedule read=")]
    expect(inits == ["schedule read=false rows=5", "schedule read=true rows=5"],
           "two schedules give five rows; after the read the server keeps it read", lines)
    rows = rows_of(lines)
    expect(rows == [{"id": 1, "kind": "picture", "scheduleId": "jan", "url": "http://127.0.0.1:1/jan.png"},
                    {"id": 2, "kind": "comment", "scheduleId": "jan", "commentNum": 3},
                    {"id": 3, "kind": "picture", "scheduleId": "feb", "url": "http://127.0.0.1:1/feb.png"},
                    {"id": 4, "kind": "comment", "scheduleId": "feb", "commentNum": 12345},
                    {"id": 5, "kind": "text"}], "picture, comments, picture, comments, text", lines)
    comment_cells = [c["text"] for c in rows_of(lines, "cell ") if c["cell"] == "ScheduleCommentItem"]
    expect(comment_cells == ["3", "1.2万", "3", "1,234"], "the shared count updates the shown comment cell", lines)
    expect("find 2" in lines and "find -1" in lines, "find gives the picture row's index, -1 for none", lines)
    expect('emit ScheduleCommentObs ["feb",1234]' in lines, "a comment tap hands over the id and the count", lines)
    expect([line for line in lines if line.startswith("readschedule ")] == ["readschedule true"] * 2,
           "the read succeeds, and again once read", lines)
    expect(len(requests_of(lines, "NewsService.ReadSchedule")) == 1, "a read schedule is not read again", lines)


def check_bad_weburls(probe, folder):
    bad_kind = folder / "kind.json"
    bad_kind.write_text(json.dumps({"items": [{"pageType": "Nowhere", "url": SNS}]}))
    not_record = folder / "list.json"
    not_record.write_text("[1, 2]")
    for name, path, why in [("a missing file", folder / "missing.json", "cannot read"),
                            ("an unknown page kind", bad_kind, "names no page kind"),
                            ("no record", not_record, "no JSON record")]:
        code, lines, errors = run(probe, "now\n", ["--weburls", str(path)])
        expect(code == 2 and "--weburls" in errors and why in errors and not lines,
               f"{name}: exit 2 with the reason (got {code}: {errors})", lines)


def main():
    probe = str(Path(sys.argv[1]) / "engageprobe")
    with tempfile.TemporaryDirectory() as folder:
        for check in (check_news_pages_and_reads, check_social_network_row, check_schedule, check_bad_weburls):
            part = Path(folder) / check.__name__
            part.mkdir()
            check(probe, part)
    return finish("engageprobe news and schedule")


if __name__ == "__main__":
    sys.exit(main())
