#!/usr/bin/env python3
"""Runs homeprobe's header, footer and router commands and checks what it prints: with a trade open a
footer tab or the create button asks "トレードを終了しますか？" once per tap, "OK" routes it with the
footer selection and the main screens cleared and no second question, "キャンセル" leaves the selection,
and events that are not tabs never ask; taps on the footer's tabs and the header's buttons reach the
router as their events, with the screens each main tab leaves cleared, the no-route events changing
nothing, the own profile's close moving the selection back to Home and the screens over the feed
holding the light colours; two activity changes five minutes apart show one pop-up and a change
after ten minutes another, with the counts capped; the badge marks follow the badge commands; the
campaign mark follows the master's campaigns on the minute ticks; the bars with a badge and the
pop-up, and the trade question, shot and read back by OCR; and the bad lines.

    homeprobe_bars_check.py BIN_DIR MASTER_DIR CONTENT_DIR
"""
import hashlib
import json
import os
import shutil
import sys
import tempfile
from pathlib import Path

from homeprobe_check import SIGNED_IN, fail, ocr, probe_run, run

# The command that separates the parts of a script's output; it prints one line and changes nothing.
MARK = "temp FromCreateAccount"
TRACED = ("footer ", "emit ", "route ", "clear ", "light ", "popup ", "badge ", "campaign ", "dialog ")
TRADE_DIALOG = "dialog トレードを終了しますか？ | OK,キャンセル"
LEAVING = {
    "Home": ["TalkList.Presenter", "ItemShop.Presenter", "Profile.ProfilePostThumbPresenter", "Notification.Presenter"],
    "Shop": ["TalkList.Presenter", "Profile.ProfilePostThumbPresenter", "Notification.Presenter"],
    "Notice": ["TalkList.Presenter", "ItemShop.Presenter", "Profile.ProfilePostThumbPresenter"],
    "OpenSelfProfile": ["TalkList.Presenter", "ItemShop.Presenter", "Notification.Presenter"],
}


def parts(bin_dir, master, content, folder, steps, what):
    """Runs the steps between marks; gives each step's traced lines and the load's."""
    script = f"{MARK}\n" + "".join(f"{step}\n{MARK}\n" for step in steps)
    result = probe_run(bin_dir, master, content, folder, SIGNED_IN, script)
    if result.returncode != 0:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()[-2000:]}")
    found = [[]]
    for line in result.stdout.splitlines():
        if line.startswith(MARK):
            found.append([])
        elif line.startswith(TRACED):
            found[-1].append(line)
    if len(found) != len(steps) + 2:
        fail(f"{what}: {len(found) - 2} marks for {len(steps)} steps in {result.stdout}")
    return found[1:-1], found[0]


def only(lines, *prefixes):
    return [line for line in lines if line.startswith(prefixes)]


def expect(got, wanted, what):
    if got != wanted:
        fail(f"{what}: printed {got}, expected {wanted}")


def clears(lines):
    return [line[len("clear "):] for line in lines if line.startswith("clear ")]


def routed(tab):
    """The lines of a footer tab routed after the selection was elsewhere."""
    return [f"footer {tab}", f"route {tab}"] + [f"clear {name}" for name in LEAVING[tab]]


def check_trade_guard(bin_dir, master, content, folder):
    dialog_shot = Path(folder) / "trade-question.png"
    steps = ["trade open", "tab Shop", "press 1", "tab Notice", f"shot {dialog_shot}", "press 0", "trade open",
             "ui Home", "press 1", "ui OpenMenu", "ui OpenTrade", "header 2", "post", "press 1", "trade close",
             "tab Home"]
    found, _ = parts(bin_dir, master, content, folder, steps, "the trade question")
    guarded = ("dialog ", "route ", "footer ", "clear ")
    # A tab asks and routes nothing until it is answered; キャンセル leaves the selection at Home.
    expect(only(found[1], *guarded), [TRADE_DIALOG], "a footer tab with a trade open")
    expect(only(found[2], *guarded), [], "キャンセル on the trade question")
    expect(only(found[3], *guarded), [TRADE_DIALOG], "a second tab with a trade open")
    # OK routes the tab once, without a second question.
    after_ok = only(found[5], *guarded)
    expect(only(after_ok, "dialog ", "route ", "footer "), ["footer Notice", "route Notice"], "OK on the trade question")
    expect(clears(after_ok), LEAVING["Notice"], "the screens cleared after OK")
    # The router's own tab events ask as a tap does.
    expect(only(found[7], *guarded), [TRADE_DIALOG], "ui Home with a trade open")
    expect(only(found[8], *guarded), [], "キャンセル after ui Home")
    # Events that are not tabs never ask, with a trade open; the create button does.
    for index, event in ((9, "OpenMenu"), (10, "OpenTrade")):
        expect(only(found[index], *guarded), [f"route {event}"], f"ui {event} with a trade open")
    # The bars' event line comes when the stream delivers it to the probe, after or before the router.
    expect(only(found[11], "emit "), ["emit OpenMenu"], "header 2 with a trade open")
    expect(only(found[11], *guarded), ["route OpenMenu"], "header 2 with a trade open")
    expect(only(found[12], "emit "), ["emit NewPost"], "the create button with a trade open")
    expect(only(found[12], *guarded), [TRADE_DIALOG], "the create button with a trade open")
    expect(only(found[13], *guarded), [], "キャンセル after the create button")
    # Without a trade the tab routes at once.
    home = only(found[15], *guarded)
    expect(only(home, "dialog ", "route ", "footer "), ["footer Home", "route Home"], "a tab after the trade closed")
    expect(clears(home), LEAVING["Home"], "the screens Home clears")
    ocr(bin_dir, dialog_shot, ["トレードを終了しますか", "OK", "キャンセル"], "the trade question")


def check_taps(bin_dir, master, content, folder):
    steps = ["tab Shop", "tab Shop", "ui Share", "ui OpenPresent", "tab Home", "header 0", "header 1", "header 2",
             "tab OpenSelfProfile", "frames 120", "close Profile.ProfilePostThumbPresenter", "ui Unknown",
             "ui OpenFollowingList", "tab Notice", "close Notification.Presenter", "ui DirectMessage",
             "close TalkList.Presenter", "footer Home", "trade open", "trade close"]
    found, _ = parts(bin_dir, master, content, folder, steps, "the taps")
    # The own profile loads from the server before the screens it leaves are cleared: the tab's
    # part runs on through the frames after it.
    found[8] += found.pop(9)
    steps.pop(9)
    taps = ("route ", "footer ", "clear ", "dialog ")
    emits = [only(lines, "emit ") for lines in found]
    lights = [only(lines, "light ") for lines in found]
    expect(only(found[0], *taps), routed("Shop"), "tab Shop")
    # The selected tab still emits and routes, clearing the same screens; the selection stays.
    expect(only(found[1], *taps), ["route Shop"] + [f"clear {n}" for n in LEAVING["Shop"]], "tab Shop again")
    expect(emits[:2], [["emit Shop"]] * 2, "the two taps on Shop")
    # The members without a route change nothing, not even the selection.
    for index in (2, 3, 10, 11):
        expect(only(found[index], "emit ", "footer ", "clear ", "dialog ", "light "), [], f"{steps[index]} (no route)")
    expect(only(found[4], *taps), routed("Home"), "tab Home")
    for index, event in ((4, "Home"), (5, "MeetUp"), (6, "OpenAchievementHistory"), (7, "OpenMenu"),
                         (8, "OpenSelfProfile"), (12, "Notice")):
        expect(emits[index], [f"emit {event}"], steps[index])
    for index, event in ((5, "MeetUp"), (6, "OpenAchievementHistory"), (7, "OpenMenu")):
        expect(only(found[index], *taps), [f"route {event}"], steps[index])
    expect(only(found[8], *taps), routed("OpenSelfProfile"), "tab OpenSelfProfile")
    # Closing the own profile while its tab is selected moves the selection back to Home.
    expect(only(found[9], *taps), ["footer Home"], "the own profile closed")
    expect(only(found[12], *taps), routed("Notice"), "tab Notice")
    # The notification screen and the talk list hold the light colours while they are open.
    expect(lights[12:16], [["light on"], ["light off"], ["light on"], ["light off"]],
           "the light colours of the notification screen and the talk list")
    expect(only(found[14], *taps), ["route DirectMessage"], "ui DirectMessage")
    # The older footer command is the router's event, not a tap: nothing is emitted.
    expect(only(found[16], "emit ", *taps), routed("Home"), "footer Home")
    expect(lights[17:], [["light on"], ["light off"]], "the trade screen's light colours")


def check_activity(bin_dir, master, content, folder):
    bars_shot = Path(folder) / "bars.png"
    steps = ["summary like=12,follow=3,comment=5,reply=2,remashup=1", "badge Activity on", f"shot {bars_shot}",
             "advance 300", "summary like=13", "advance 301", "summary like=14,gift=1", "advance 8",
             "summary reply=4", "badge Activity off", "badge Shop on", "badge Shop off", "badge Chat on", "advance 601",
             "summary like=2147483647,comment=2147483647,reply=1,mix=-3"]
    found, opening = parts(bin_dir, master, content, folder, steps, "the activity pop-up")
    if only(opening, "popup ", "badge "):
        fail(f"the home load with no activity printed {opening}")
    expect(only(found[0], "popup "), ["popup show like:12,mashup:1,follow:3,comment:7"], "the first summary")
    # The notice tab's one mark may stand for Chat too: each command is checked on its own kind.
    expect(only(found[1], "badge Activity", "badge Shop"), ["badge Activity on"], "badge Activity on")
    expect(only(found[3], "popup "), ["popup hide"], "the pop-up's end")
    # Five minutes after a pop-up a change shows none; more than ten minutes after, one.
    expect(only(found[4], "popup "), [], "a change five minutes after the pop-up")
    expect(only(found[5], "popup "), [], "ten minutes passing without a change")
    expect(only(found[6], "popup "), ["popup show like:14,gift:1"], "a change more than ten minutes after")
    expect(only(found[7], "popup "), ["popup hide"], "the second pop-up's end")
    expect(only(found[8], "popup "), [], "a change right after the second pop-up")
    expect(only(found[9], "badge Activity", "badge Shop"), ["badge Activity off"], "badge Activity off")
    expect(only(found[10], "badge "), ["badge Shop on"], "badge Shop on")
    expect(only(found[11], "badge "), ["badge Shop off"], "badge Shop off")
    if "badge Chat on" not in found[12]:
        fail(f"badge Chat on printed {found[12]}")
    # Counts from the server show at most 99999, and none below 1.
    expect(only(found[14], "popup "), ["popup show like:99999,comment:99999"], "the largest counts")
    ocr(bin_dir, bars_shot, ["おすすめ", "さがす", "メニュー", "ホーム", "お知らせ", "12"], "the header and footer with the pop-up")


def campaign_masters(master, folder):
    """The fixture masters with one hashtag campaign ending two minutes after the probe's start and
    another starting five minutes after it (the probe's clock starts at 2026-01-01T00:00:00Z)."""
    start, minute, day = 1767225600000, 60000, 86400000
    payload = {"data_list": [
        {"campaign_id": "ends", "start_time": str(start - day), "end_time": str(start + 2 * minute),
         "tag_text": "#ends", "description": "Ends", "news_id": "news-ends", "tag_id": "201"},
        {"campaign_id": "starts", "start_time": str(start + 5 * minute), "end_time": str(start + day),
         "tag_text": "#starts", "description": "Starts", "news_id": "news-starts", "tag_id": "202"}]}
    text = json.dumps(payload, sort_keys=True, ensure_ascii=False)
    tables = Path(folder) / "campaign-master"
    shutil.rmtree(tables, ignore_errors=True)
    shutil.copytree(master, tables)
    table = {"name": "TagCampaignMaster", "checksum": hashlib.sha256(text.encode("utf-8")).hexdigest()[:16],
             "tag_campaign": payload}
    (tables / "TagCampaignMaster.json").write_text(json.dumps(table, ensure_ascii=False))
    return tables


def check_campaign(bin_dir, master, content, folder):
    # The mark follows the master's campaigns on the minute ticks: on, off when the first ends,
    # on again when the second starts.
    found, opening = parts(bin_dir, campaign_masters(master, folder), content, folder, ["advance 180", "advance 180"],
                           "the campaign mark")
    expect(only(opening, "campaign "), ["campaign on"], "the campaign mark at the load")
    expect([only(lines, "campaign ") for lines in found], [["campaign off"], ["campaign on"]],
           "the campaign mark as the campaigns end and start")


def check_lines(bin_dir, master, content, folder):
    help_text = run(str(bin_dir / "homeprobe"), ["--help"], "", folder).stdout
    for usage in ("ui EVENT", "tab TAB", "header I", "trade open|close", "close PRESENTER", "summary FIELD=N",
                  "badge TYPE on|off", "popup show ROW:N", "campaign on|off", "light on|off", "route EVENT"):
        if usage not in help_text:
            fail(f"--help does not tell {usage!r}")
    script = "".join(f"{line}\n" for line in (
        "ui Nowhere", "tab Nowhere", "tab Share", "header 3", "header -1", "header 1.0", "post now", "trade maybe",
        "close Tamsine::ItemShop::Presenter", "close Nowhere.Presenter", "summary like=2147483648",
        "summary like=x", "summary bogus=1", "summary like", "summary like=1,like=2", "summary like=1,",
        "badge Activity maybe", "badge None on", "badge Activity"))
    # Each bad line ends the run: one run per line, its stderr one line naming it.
    for line in script.splitlines():
        result = probe_run(bin_dir, master, content, folder, SIGNED_IN, line + "\n")
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1 or "line 1" not in result.stderr:
            fail(f"the line {line!r} gave exit {result.returncode} and stderr {result.stderr!r}")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    bin_dir, master, content = (Path(argument).resolve() for argument in sys.argv[1:4])
    keep = os.environ.get("HOMEPROBE_CHECK_KEEP")
    with tempfile.TemporaryDirectory() as scratch:
        folder = keep or scratch
        if keep:
            Path(keep).mkdir(parents=True, exist_ok=True)
        check_trade_guard(bin_dir, master, content, folder)
        check_taps(bin_dir, master, content, folder)
        # A data folder of its own: the notice screens the taps opened read the activities,
        # and a badge older than that read is no news.
        activity_folder = Path(folder) / "activity"
        activity_folder.mkdir(parents=True, exist_ok=True)
        check_activity(bin_dir, master, content, str(activity_folder))
        check_campaign(bin_dir, master, content, folder)
        check_lines(bin_dir, master, content, folder)
    print("OK")


if __name__ == "__main__":
    main()
