#!/usr/bin/env python3
"""Runs engageprobe's challenge scripts against the seeded challenges and checks what it prints:
the screen opened on the Login tab with one load, a 12-day login ladder filled to day 5 and the
events split over their containers; the Post tab's like ladder, whose last step, received, counts
the balance up from its noted value and schedules one new-challenge notice at the cool-down; a
login step's receipt with its analytics event, a reward icon asking for the item detail instead of
a pop-up, the back button; a second opening; a failed opening load and a failed receipt; and the bad lines.

    engageprobe_challenge_check.py BIN_DIR
"""
import json
import sys
from datetime import datetime, timedelta
from pathlib import Path

from engageprobe_lines import SEEDS, expect, finish, notices_of, requests_of, run

SEED = SEEDS / "challenge_seed.json"
MASTER = ["--master", str(SEEDS / "challenge_master")]
NOTE = "全てクリアで翌日リセットされます"
NOTICE_TITLE = "🌟新しいチャレンジ"
NOTICE_BODY = "コーデにいいねしましょう"
# The seeded like challenge's cool time.
COOL_DOWN = timedelta(minutes=180)


def contents_of(lines):
    return [json.loads(line[len("content "):]) for line in lines if line.startswith("content ")]


def prints_of(lines):
    """The tab line and contents of each `challenge print`, in order."""
    prints = []
    for i, line in enumerate(lines):
        if line.startswith("tabs "):
            end = i + 1
            while end < len(lines) and lines[end].startswith("content "):
                end += 1
            prints.append((line, contents_of(lines[i + 1:end])))
    return prints


def one(contents, name):
    found = [c for c in contents if c["content"] == name]
    return found[0] if len(found) == 1 else None


def check_login_ladder_and_last_like_step(probe):
    script = ("challenge open LOGIN\nchallenge print\nchallenge tab POST\nchallenge print\n"
              "now\nchallenge receive CH_LIKE_3\nchallenge print\n")
    code, lines, errors = run(probe, script, MASTER, seed=SEED)
    expect(code == 0, f"the challenge script exits 0 (got {code}: {errors})", lines)
    opened = lines.index("challenge opened") if "challenge opened" in lines else len(lines)
    expect([r["tab"] for r in requests_of(lines[:opened], "ChallengeService.GetChallengeData")] == ["LOGIN"],
           "the opening loads the Login tab once", lines)
    expect([r["tab"] for r in requests_of(lines, "ChallengeService.GetChallengeData")] == ["LOGIN", "POST"],
           "the tap on the Post tab loads it; the receipt's falling badge loads nothing", lines)
    prints = prints_of(lines)
    expect(len(prints) == 3, "three prints", lines)
    if len(prints) != 3:
        return

    tabs, login = prints[0]
    expect(tabs == "tabs current=LOGIN post=clear login=clear page=login tutorial=shown",
           f"on LOGIN with both tabs cleared and the hint up: {tabs}")
    expect([(c["content"], c["container"]) for c in login] ==
           [("like", "main"), ("post", "main"), ("reaction", "main"), ("reaction:like", "main"),
            ("reaction:followed", "main"), ("reaction:mashup", "main"), ("reaction:mix", "main"),
            ("loop", "main"), ("event", "event"), ("event", "event"), ("event", "bottom")],
           "every content in screen order, the completed event in the bottom container", lines)
    expect(not any(c["shown"] for c in login[:7]), "the Post page's contents wait hidden for its load", lines)
    ladder = one(login, "loop")
    if ladder:
        expect(ladder["shown"] and ladder["texts"] == {"noteText": NOTE}, f"the ladder with its note: {ladder}")
        slider = ladder["slider"]
        expect(slider["shown"] and slider["fill"] == round(5 / 12, 3) and slider["text"] == "5日目",
               f"the bar filled to day 5 of 12: {slider}")
        expect(slider["markers"] == [[round(d / 12, 3), str(d), d <= 5] for d in range(1, 13)],
               f"a marker per day at its share of the track, reached up to day 5: {slider['markers']}")
        rows = ladder["rows"]
        expect([r["text"] for r in rows] == [f"{d}日" for d in range(1, 13)], f"a row per day: {rows}")
        expect([r["status"] for r in rows] == ["complete"] * 4 + ["reward"] + ["inprogress"] * 7,
               f"days 1-4 received, day 5 waiting: {[r['status'] for r in rows]}")
        expect([(r["item"], r["count"]) for r in rows[5:7]] + [(rows[11]["item"], rows[11]["count"])] ==
               [("ch-coin", "x10"), ("ch-dress", "x1"), ("ch-ticket", "x1")], f"the rewards' tiles: {rows}")
    events = [c for c in login if c["content"] == "event"]
    if len(events) == 3:
        first, running, done = events
        expect(first["texts"] == {"titleText": "冬イベントA", "termText": "2025/12/31〜2026/1/14",
                                  "descriptionText": "期間中にログインしよう"}, f"the running event's header: {first}")
        expect(running["texts"]["titleText"] == "新春イベントC" and not running["slider"]["shown"],
               f"a one-step event shows no bar: {running}")
        expect(done["texts"]["titleText"] == "秋イベントB" and all(r["status"] == "complete" for r in done["rows"]),
               f"the received event below: {done}")

    tabs, post = prints[1]
    expect(tabs.startswith("tabs current=POST post=clear login=clear page=post "), f"on POST: {tabs}")
    like = one(post, "like")
    if like:
        expect(like["shown"] and like["slider"] is None and like["arrows"] == 2, f"the like ladder: {like}")
        expect([(r["text"], r["status"]) for r in like["rows"]] ==
               [("5 いいね", "complete"), ("10 いいね", "complete"), ("20 いいね", "reward")],
               f"the steps by count, the last one waiting: {like['rows']}")
        expect(like["texts"] == {"totalLikeCountText": "20 いいね"}, f"the likes counted while a step is left: {like}")
    daily = one(post, "post")
    expect(daily and daily["texts"] == {"resetTimeText": "毎日05:00に更新されます"} and
           daily["rows"] == [{"text": "コーデを投稿しよう", "status": "inprogress", "item": "ch-coin", "count": ""}],
           f"the daily post challenge, its reward of no amount without a count: {daily}")
    weekly = one(post, "reaction")
    expect(weekly and weekly["shown"] and weekly["texts"] == {"resetDateText": "毎週日曜日05:00に更新されます"},
           f"the weekly reaction challenge, renewed from its first group's time: {weekly}")
    groups = [(c["content"], c["shown"], c["texts"].get("titleText"), [r["text"] for r in c["rows"]])
              for c in post if c["content"].startswith("reaction:")]
    expect(groups == [("reaction:like", True, "いいねされよう", ["1", "3"]),
                      ("reaction:followed", True, "フォローされよう", ["1"]),
                      ("reaction:mashup", False, "", []), ("reaction:mix", False, "", [])],
           f"the groups with steps, the others hidden: {groups}")

    now = next((line[len("now "):] for line in lines if line.startswith("now ")), None)
    receipt = lines[lines.index("now " + now) + 1:] if now else []
    expect([r["id"] for r in requests_of(receipt, "ChallengeService.ReceiveChallengeReward")] == ["CH_LIKE_3"],
           "one receipt of the last like step", lines)
    expect(receipt.count("vibrate") == 1, "one vibration", receipt)
    rewards = [line for line in receipt if line.startswith("reward ")]
    expect(len(rewards) == 1 and rewards[0] == "reward from 100 0 to 150 0 items ch-coin:50",
           f"the balance counts up from the noted 100 by the step's 50: {rewards}", receipt)
    notices = [n for n in notices_of(receipt) if n[2] == NOTICE_TITLE]
    fire = (datetime.fromisoformat(now) + COOL_DOWN).isoformat() if now else None
    expect([n[1:5] for n in notices] == [["NewLikeChallenge", NOTICE_TITLE, NOTICE_BODY, fire]],
           f"one new-challenge notice at the cool-down, {fire}", receipt)

    tabs, after = prints[2]
    expect(tabs == "tabs current=POST post=none login=clear page=post tutorial=hidden",
           f"the receipt ends the hint and the Post tab's badge: {tabs}")
    like = one(after, "like")
    if like:
        expect([r["status"] for r in like["rows"]] == ["complete"] * 3, f"every like step received: {like}")
        expect(like["texts"] == {"remainingTimeText": "3時間"},
               f"the time to the next like challenge in place of the likes: {like['texts']}")


def check_login_step_icon_and_back(probe):
    script = ("challenge open LOGIN\nchallenge icon EC_WELCOME_7\nchallenge receive EC_WELCOME_5\nchallenge print\n"
              "challenge back\n")
    code, lines, errors = run(probe, script, MASTER, seed=SEED)
    expect(code == 0, f"the login script exits 0 (got {code}: {errors})", lines)
    expect("itemdetail ch-dress" in lines and not any(line.startswith("open ItemDetail") for line in lines),
           "the icon asks for its item's detail and no pop-up opens", lines)
    expect('track ChallengeWelcome05 ""' in lines, "the fifth welcome day is tracked", lines)
    rewards = [line for line in lines if line.startswith("reward ")]
    expect(len(rewards) == 1 and rewards[0] == "reward from 100 0 to 110 0 items ch-coin:10",
           f"the day's 10 diamonds: {rewards}", lines)
    expect(not [n for n in notices_of(lines) if n[2] == NOTICE_TITLE], "a login step schedules no notice", lines)
    prints = prints_of(lines)
    if prints:
        tabs, contents = prints[0]
        expect(" login=new " in tabs, f"with nothing left to receive the Login tab shows only its new mark: {tabs}")
        ladder = one(contents, "loop")
        expect(ladder and [r["status"] for r in ladder["rows"]][4] == "complete", f"day 5 received: {ladder}")
    expect(lines[-1:] == ["closed ChallengeView"], "the back button closes the screen", lines)


def check_second_opening(probe):
    # An open screen is only brought forward: the same tab loads nothing, another loads through the
    # tab switch.
    code, lines, errors = run(probe, "challenge open LOGIN\nchallenge open LOGIN\nchallenge open POST\nchallenge print\n",
                              MASTER, seed=SEED)
    expect(code == 0 and lines.count("challenge opened") == 3, f"each opening answers the screen ({code}: {errors})",
           lines)
    expect([r["tab"] for r in requests_of(lines, "ChallengeService.GetChallengeData")] == ["LOGIN", "POST"],
           "one load per tab shown", lines)
    expect(any(line.startswith("tabs current=POST ") and " page=post " in line for line in lines),
           "the third opening shows the Post tab", lines)


def check_failures(probe):
    code, lines, errors = run(probe, "server fail ChallengeService.GetChallengeData\nchallenge open POST\n",
                              MASTER, seed=SEED)
    expect(code == 0, f"the failing opening exits 0 (got {code}: {errors})", lines)
    expect(lines[-1:] == ["challenge none"], "a failed opening load opens no screen", lines)
    expect(any(line.startswith("dialog ") and "チャレンジの読み込みに失敗しました" in line for line in lines),
           "and says so in a dialog", lines)

    code, lines, errors = run(probe, "challenge open LOGIN\nserver fail ChallengeService.ReceiveChallengeReward\n"
                              "challenge receive EC_WELCOME_5\n", MASTER, seed=SEED)
    expect(code == 0, f"the failing receipt exits 0 (got {code}: {errors})", lines)
    receipt = lines[lines.index("rpc ChallengeService.ReceiveChallengeReward"):] \
        if "rpc ChallengeService.ReceiveChallengeReward" in lines else []
    expect([r["tab"] for r in requests_of(receipt, "ChallengeService.GetChallengeData")] == ["LOGIN"],
           "a failed receipt reloads the tab shown", lines)
    expect(any(line.startswith("dialog ") and "報酬受け取りに失敗しました" in line for line in receipt),
           "and says so in a dialog", lines)
    expect(not [line for line in receipt if line == "vibrate" or line.startswith("reward ")],
           "with no vibration and no reward animation", lines)


def check_help(probe):
    code, lines, errors = run(probe, "", ["--help"], seed=SEED)
    text = "\n".join(lines)
    missing = [word for word in ("challenge open POST|LOGIN", "challenge tab", "challenge receive ID",
                                 "challenge icon ID", "challenge back", "challenge print", "vibrate", "reward from",
                                 "itemdetail ID", "track EVENT VALUE", "notice")
               if word not in text]
    expect(code == 0 and not missing, f"--help tells the challenge commands and events (missing {missing})")


def check_bad_lines(probe):
    cases = [
        ("challenge print", "not open"),
        ("challenge open POST\nchallenge back\nchallenge print", "not open"),
        ("challenge open", "takes 1 argument"),
        ("challenge open HOME", "POST or LOGIN"),
        ("challenge open LOGIN\nchallenge tab post", "POST or LOGIN"),
        ("challenge frobnicate", "challenge takes"),
        ("challenge open LOGIN\nchallenge receive NOPE", "no row of the screen shows the reward NOPE"),
        # Day 6 is not reached: its receive button is hidden.
        ("challenge open LOGIN\nchallenge receive EC_WELCOME_6", "hidden"),
        # The like steps are on the Post page, which the Login tab hides.
        ("challenge open POST\nchallenge tab LOGIN\nchallenge receive CH_LIKE_3", "hidden"),
    ]
    for script, why in cases:
        code, lines, errors = run(probe, script + "\nnow\n", MASTER, seed=SEED)
        expect(code == 2 and len(errors.strip().splitlines()) == 1 and why in errors and
               not any(line.startswith("now ") for line in lines),
               f"{script!r}: exit 2 with one stderr line saying {why!r}, before the next line (got {code}: {errors!r})")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    probe = str(Path(sys.argv[1]).resolve() / "engageprobe")
    for check in (check_login_ladder_and_last_like_step, check_login_step_icon_and_back, check_second_opening,
                  check_failures, check_help, check_bad_lines):
        check(probe)
    return finish("engageprobe challenge checks")


if __name__ == "__main__":
    sys.exit(main())
