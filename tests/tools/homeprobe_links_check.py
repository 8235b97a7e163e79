#!/usr/bin/env python3
"""Runs homeprobe's link, activity, news and prompt commands and checks what it prints: an encoded
hashtag link visits the decoded tag's list, a web address gets the signed-in mid URL-encoded in its
query and goes to the browser, addresses that only contain a web address are ignored, an activity
tap starts its opener; the forced news of the sign-in answer show one after another; the clocks
start at --start, so a title entry two days after sign-up shows the linkage prompt and the third
counted solo post a day after sign-up shows the first review prompt, each button storing what it
stores; the prompts and the expired-news toast shot and read back by OCR; and the bad arguments and
lines.

    homeprobe_links_check.py BIN_DIR MASTER_DIR CONTENT_DIR
"""
import json
import sys
import tempfile
from pathlib import Path

from homeprobe_bars_check import expect, only
from homeprobe_check import SIGNED_IN, fail, ocr, run

MARK = "temp FromCreateAccount"
TRACED = ("browser ", "review requested", "prompt ", "opener ", "visit ", "preload ", "toast ", "dialog ",
          "promptdata ", "route ", "load ", "open NewsPopUpView")
DAY = 86400
START = "2026-03-10T00:00:00Z"
# Unix ms of START and of the day before it.
START_MS = 1773100800000
EXPIRED_NEWS = "対象のお知らせ掲載期間が終了しています"


def seed(mid="mid-me"):
    document = json.loads(json.dumps(SIGNED_IN))
    document["accounts"][0]["signin"]["profile"]["mid"] = mid
    document["news"] = [
        {"id": "n-old", "title": "昔のお知らせ", "expire_time": START_MS - 1000},
        {"id": "n-live", "title": "今のお知らせ"},
        {"id": "n-first", "title": "一つ目のお知らせ", "isForce": True},
        {"id": "n-second", "title": "二つ目のお知らせ", "isForce": True},
    ]
    document["hashtags"] = [{"tag": "あ", "count": 1, "posts": ["p1"]}]
    return document


def probe(folder, paths, script, extra=(), document=None, what="homeprobe", data=None):
    """One run; a fresh data folder unless `data` names one. Gives the traced lines."""
    run_folder = Path(data) if data else Path(tempfile.mkdtemp(dir=folder))
    run_folder.mkdir(exist_ok=True)
    seed_file = run_folder / "seed.json"
    seed_file.write_text(json.dumps(document or seed()))
    bin_dir, master, content = paths
    result = run(str(bin_dir / "homeprobe"),
                 ["--seed", str(seed_file), "--master", str(master), "--content", str(content), *extra], script,
                 run_folder)
    if result.returncode != 0:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()[-2000:]}")
    return [line for line in result.stdout.splitlines() if line.startswith(TRACED + (MARK,))]


def steps(folder, paths, commands, extra=(), document=None, what="homeprobe", data=None):
    """The traced lines of the load and of each command, split at marks."""
    script = "".join(f"{MARK}\n{command}\n" for command in commands) + f"{MARK}\n"
    found = [[]]
    for line in probe(folder, paths, script, extra, document, what, data):
        if line.startswith(MARK):
            found.append([])
        else:
            found[-1].append(line)
    if len(found) != len(commands) + 2:
        fail(f"{what}: {len(found) - 2} marks for {len(commands)} commands")
    return found[0], found[1:-1]


def link(text):
    return "link " + json.dumps(text, ensure_ascii=False)


def check_links(folder, paths):
    commands = [link("app:post/hashtag?tag_name=%E3%81%82"), link("https://x.example/p?m=[@mid]"),
                link("javascript:alert('http://a.b')"), link("file:///x?u=http://a.b"),
                link("intent://a.b#Intent;scheme=http;end"), link("app:Post/hashtag?tag_name=x"),
                link("app:post/hashtag?Tag_name=x&tag_name=%23y&tag_name=z=1&tag_name=w"),
                link("app:profile?mid=[@mid]"), link("app:nowhere?x=1")]
    _, found = steps(folder, paths, commands, what="the links")
    expect(only(found[0], "visit "), ["visit HashTag あ"], "the encoded hashtag link")
    expect(only(found[1], "browser "), ["browser https://x.example/p?m=mid-me"], "a web address with the mid")
    for index, what in ((2, "javascript"), (3, "file"), (4, "intent"), (5, "a wrongly cased path"),
                        (8, "an unknown path")):
        expect(only(found[index], "browser ", "visit ", "opener ", "route "), [], f"the {what} link")
    # The last well-formed pair wins; a pair with two "=" is none.
    expect(only(found[6], "visit "), ["visit HashTag w"], "duplicate and bad pairs")
    expect(only(found[7], "opener ")[:1], ["opener Profile mid-me"], "an in-app link with the mid")

    # The mid is URL-encoded into a web address and inserted as is into an in-app link.
    _, found = steps(folder, paths, [link("https://x.example/p?m=[@mid]&n=1"), link("app:profile?mid=[@mid]")],
                     document=seed("me+you/1"), what="the links of an odd mid")
    # Percent escapes in either case.
    expect([line.lower() for line in only(found[0], "browser ")], ["browser https://x.example/p?m=me%2byou%2f1&n=1"],
           "the encoded mid")
    expect(only(found[1], "opener ")[:1], ["opener Profile me+you/1"], "the mid as is")


def check_activities(folder, paths):
    shot = Path(folder) / "expired-news.png"

    def activity(event, body):
        return "activity " + json.dumps({"id": "a1", event: body})

    # The expired news first: toasts wait for the one before them to close.
    commands = [activity("commentReply", {"commentId": "c4", "targetId": {"newsId": "n-old"}}), f"shot {shot} 20",
                activity("comment", {"commentId": "c1", "targetId": {"postId": "p1"}}),
                activity("commentReply", {"commentId": "c2", "targetId": {"newsId": "n-live"}}),
                activity("likeComment", {"commentId": "c3", "commentTargetId": {"scheduleId": "s1"}}),
                activity("likePost", {"likedPostId": "p2"}), activity("mashUp", {"postId": "p1"}),
                activity("follow", {}), "activity {\"id\": \"none\"}"]
    _, found = steps(folder, paths, commands, extra=["--start", START], what="the activities")
    expect(only(found[0], "opener ", "toast "), ["opener NewsComment n-old c4", f"toast {EXPIRED_NEWS}"],
           "a reply on expired news")
    expect(only(found[2], "opener "), ["opener PostComment p1 c1"], "a comment")
    expect(only(found[3], "opener ")[:1], ["opener NewsComment n-live c2"], "a reply on news")
    expect(only(found[4], "opener ")[:1], ["opener ScheduleComment s1 c3"], "a liked comment on a schedule")
    expect(only(found[5], "opener ")[:1], ["opener OnePost p2"], "a liked post")
    expect(only(found[6], "opener ")[:1], ["opener OnePost p1"], "a mash-up")
    expect(only(found[7], "opener "), [], "a follow")
    expect(only(found[8], "opener "), [], "no event")
    ocr(paths[0], shot, [EXPIRED_NEWS], "the expired-news toast")


def check_news(folder, paths):
    # Held back at the load, the forced news show one after another, each once the last one closed
    # (a pop-up takes a moment to close); without a post there is no toast after them.
    load, found = steps(folder, paths, ["news", "frames 60", "back", "frames 60", "back", "frames 60"],
                        what="the forced news")
    popups = ("open NewsPopUpView", "toast ")
    expect(only(load, *popups), [], "the load")
    expect(only(found[0] + found[1], *popups), ["open NewsPopUpView Front"], "the first forced news")
    expect(only(found[2] + found[3], *popups), ["open NewsPopUpView Front"], "the second forced news")
    expect(only(found[4] + found[5], *popups), [], "after the last forced news")


def check_linkage(folder, paths):
    data = Path(folder) / "linkage"
    shot = Path(folder) / "linkage.png"
    # Sign-up on day 0; title entries on day 1 (none) and day 2 (the prompt).
    load, found = steps(folder, paths, ["promptdata"], ["--start", START, "--temp", "FromCreateAccount=true"],
                        what="the sign-up", data=data)
    expect(found[0], ["promptdata linkage base true complete false first false review base true count 0 noshow "
                      "false first false"], "the clocks after sign-up")
    load, _ = steps(folder, paths, [], ["--start", "2026-03-11T00:00:00Z", "--temp", "TitleToHome=true"],
                    what="a title entry on day 1", data=data)
    expect(only(load, "prompt "), [], "a title entry on day 1")
    load, found = steps(folder, paths, [f"shot {shot}", "prompt later", "promptdata"],
                        ["--start", "2026-03-12T00:00:00Z", "--temp", "TitleToHome=true"],
                        what="a title entry on day 2", data=data)
    expect(only(load, "prompt "), ["prompt linkage"], "a title entry on day 2")
    expect(found[2], ["promptdata linkage base true complete false first true review base true count 0 noshow "
                      "false first false"], "the later button")
    ocr(paths[0], shot, ["アカウント連携", "設定する", "あとで"], "the linkage prompt")
    # No title entry: no prompt even when it is due.
    load, _ = steps(folder, paths, [], ["--start", "2026-03-30T00:00:00Z"], what="no title entry", data=data)
    expect(only(load, "prompt "), [], "a home entry not from the title")


# The review record as stored: the first-prompt flag set after the prompt closed reaches storage with
# the next save.
REVIEW_SAVED = "promptdata linkage base true complete false first false review base true count {count} noshow {noshow} " \
               "first {first}"


def posts(first, count):
    return [f"reload solo:s{number}" for number in range(first, first + count)]


def check_review(folder, paths):
    shot = Path(folder) / "review.png"
    sign_up = ["--start", START, "--temp", "FromCreateAccount=true"]
    # A day after sign-up the third counted solo post shows the first review prompt, without the
    # no-show button; its later button starts the wait again: ten more posts and nine days.
    commands = (["advance 86400"] + posts(1, 3) + [f"shot {shot}", "prompt later", "promptdata", "advance 777600"] +
                posts(4, 10) + ["prompt noshow", "promptdata", "reload solo:s14"])
    _, found = steps(folder, paths, commands, sign_up, what="the review prompts")
    expect([only(step, "prompt ") for step in found[1:4]],
           [["prompt postcount 1"], ["prompt postcount 2"], ["prompt postcount 3", "prompt review"]],
           "three posts a day after sign-up")
    ocr(paths[0], shot, ["アプリの評価", "レビューする", "あとで"], "the review prompt")
    expect(only(found[5], "prompt ", "review "), ["prompt postcount 0"], "the later button")
    expect(found[6], [REVIEW_SAVED.format(count=0, noshow="false", first="false")], "the later button's save")
    counted = [only(step, "prompt ") for step in found[8:18]]
    expect(counted[:9], [[f"prompt postcount {n}"] for n in range(1, 10)], "nine posts after the later button")
    expect(counted[9], ["prompt postcount 10", "prompt review"], "the tenth post nine days on")
    expect(only(found[18], "prompt ", "review "), [], "the no-show button")
    expect(found[19], [REVIEW_SAVED.format(count=10, noshow="true", first="true")], "the no-show button's save")
    expect(only(found[20], "prompt "), ["prompt postcount 11"], "a post after the no-show button")

    # Three posts on the day of sign-up: counted, no prompt; the fourth a day later shows it, and
    # its review button starts the store's flow and stops the prompt for good.
    commands = posts(1, 3) + ["advance 86400"] + posts(4, 1) + ["prompt review", "promptdata"]
    _, found = steps(folder, paths, commands, sign_up, what="three posts on the day of sign-up")
    expect([only(step, "prompt ") for step in found[:3]],
           [["prompt postcount 1"], ["prompt postcount 2"], ["prompt postcount 3"]], "three posts on day 0")
    expect(only(found[4], "prompt "), ["prompt postcount 4", "prompt review"], "the fourth post on day 1")
    expect(only(found[5], "review ", "prompt "), ["review requested"], "the review button")
    expect(found[6], [REVIEW_SAVED.format(count=4, noshow="true", first="false")], "the review button's save")

    # The first prompt has no no-show button to tap.
    bin_dir, master, content = paths
    run_folder = Path(tempfile.mkdtemp(dir=folder))
    seed_file = run_folder / "seed.json"
    seed_file.write_text(json.dumps(seed()))
    script = "".join(f"{line}\n" for line in ["advance 86400"] + posts(1, 3) + ["prompt noshow"])
    result = run(str(bin_dir / "homeprobe"), ["--seed", str(seed_file), "--master", str(master), "--content",
                                              str(content), *sign_up], script, run_folder)
    if result.returncode != 2 or "no noshow button" not in result.stderr:
        fail(f"prompt noshow on the first prompt: exit {result.returncode}, stderr {result.stderr.strip()[-500:]!r}")


def check_bad(folder, paths):
    bin_dir, master, content = paths
    seed_file = Path(folder) / "bad.json"
    seed_file.write_text(json.dumps(seed()))
    base = ["--seed", str(seed_file), "--master", str(master), "--content", str(content)]
    help_text = run(str(bin_dir / "homeprobe"), ["--help"], "", folder).stdout
    for text in ("--start TIME", "link TEXT", "activity JSON", "promptdata", "prompt later|setting|review|noshow",
                 "browser URL", "opener NAME ARGS", "preload NAME"):
        if text not in help_text:
            fail(f"--help does not mention {text!r}")
    for start in ("2026-13-01T00:00:00Z", "yesterday", "2026-01-01T00:00:00+09:00", "2026-01-01", "1969-12-31T00:00:00Z",
                  "9999-12-31T00:00:00Z"):
        result = run(str(bin_dir / "homeprobe"), base + ["--start", start], "", folder)
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1:
            fail(f"--start {start}: exit {result.returncode}, stderr {result.stderr!r}")
    for line in ("link", "link app:post", "link 5", "link \"a\" x", "activity", "activity {\"bogus\": 1}",
                 "activity [", "prompt", "prompt later", "prompt sideways", "promptdata x", "news x",
                 "reload solo"):
        result = run(str(bin_dir / "homeprobe"), base, line + "\n", folder)
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1 or "line 1" not in result.stderr:
            fail(f"the line {line!r}: exit {result.returncode}, stderr {result.stderr!r}")


def main():
    if len(sys.argv) != 4:
        fail("usage: homeprobe_links_check.py BIN_DIR MASTER_DIR CONTENT_DIR")
    paths = (Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3]))
    with tempfile.TemporaryDirectory() as folder:
        check_bad(folder, paths)
        check_links(folder, paths)
        check_activities(folder, paths)
        check_news(folder, paths)
        check_linkage(folder, paths)
        check_review(folder, paths)
    print("ok")


if __name__ == "__main__":
    main()
