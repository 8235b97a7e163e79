#!/usr/bin/env python3
"""Runs socialprobe's blocking and reporting scripts against its in-process seeded local server and
checks what it prints: the blocked-accounts list empty (its explanation, no loading row) and paged
newest first with the server's cursors, a failed further page that stops the paging, unblocks that
remove the row only when the server answered; a user report whose block offer comes 0.2 s after its
toast and whose block runs the clean-up in order, clears both follow marks without a request and
toasts the name; the post, comment and message reports with their toasts, the daily limit's dialog
and the message report view that closes only after the block dialog closed; the block dialog's
results; a second report view refused; the pictures read back with OCR; the bad lines.

    socialprobe_block_check.py BIN_DIR SEED BLOCK_SEED [PART]  (all without one)
    PART: emptylist paging unblock userreport reports limit message blockresults pictures lines
"""
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from screentext import missing_texts, png_size
from socialprobe_lines import fail, after, field, text, expect

EVENT = re.compile(r"^(\d+) (.*)$")
FRAME_SECONDS = 1 / 60
# The seed's 23 blocks b01..b23 (ids k01..k23), one a minute: b23 is the newest.
BLOCKED = ["b%02d" % n for n in range(23, 0, -1)]
REASONS = ["SPAM", "ABUSE", "FRAUD", "PRIVACY", "DATING", "HARASSMENT", "VIOLENCE"]
EMPTY_TEXT = ("ブロックすると、そのユーザーはあなたをフォローすることや、メッセージを送信することができなくなります\n"
              "また、そのユーザーからの通知は表示されなくなります\nユーザーのプロフィールからブロックできます")
THANKS = "ご協力いただきありがとうございます"
DAILY_LIMIT = "1日の報告上限数に達したため報告できませんでした"
CLEANUP = ["posts", "follows", "comments", "fans", "requests"]


def run(probe, seed, script, folder, out=None):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    arguments = [probe, "--seed", str(seed)] + (["--out", str(out)] if out else [])
    return subprocess.run(arguments, input=script, cwd=folder, env=environment, timeout=600, capture_output=True, text=True)


def ran(probe, seed, script, folder, what, out=None):
    result = run(probe, seed, script, folder, out)
    if result.returncode != 0:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()}\n{result.stdout}")
    return result.stdout.splitlines()


def events(lines, prefix=""):
    """(frame, event) of the events that start with `prefix`."""
    found = []
    for line in lines:
        match = EVENT.match(line)
        if match and match.group(2).startswith(prefix):
            found.append((int(match.group(1)), match.group(2)))
    return found


def names(lines, prefix=""):
    return [what for _, what in events(lines, prefix)]


def list_line(printed, what):
    for line in printed:
        if line.startswith("blocklist "):
            return line
    fail(f"{what}: no blocklist line in:\n" + "\n".join(printed))


def brows(printed):
    return [line.split(" ")[2] for line in printed if line.startswith("brow ") and line != "brow loading"]


def seed_variant(seed, folder, name, blocked=None, **limits):
    """The seed with these limits (and the signed-in account's blocks replaced), written into the folder."""
    document = json.loads(Path(seed).read_text(encoding="utf-8"))
    if limits:
        document.setdefault("limits", {}).update(limits)
    if blocked is not None:
        document["accounts"][0]["blocked"] = blocked
    path = Path(folder) / f"{name}_seed.json"
    path.write_text(json.dumps(document, ensure_ascii=False), encoding="utf-8")
    return path


# --- the blocked-accounts list

def check_empty_list(probe, seed, folder):
    seed = seed_variant(seed, folder, "empty", blocked=[])
    lines = ran(probe, seed, "blocklist open\nprint\nblocklist back\nframes 30\nprint\n", folder, "empty list")
    printed = after(lines, "print")
    line = list_line(printed, "empty list")
    expect(field(line, "rows") == "0" and field(line, "hasnext") == "false" and field(line, "loading") == "false",
           "an empty list has no rows, no next page and no loading row", printed)
    expect(field(line, "none") == "shown" and field(line, "text") == text(EMPTY_TEXT),
           "an empty list shows the explanation", printed)
    expect(not [l for l in printed if l.startswith("brow ")], "an empty list prints no row", printed)
    calls = names(lines, "rpc GetBlockedUserList")
    expect(len(calls) == 1 and "offset_id" not in calls[0], "the first page asks once, without a cursor", lines)
    expect(not [l for l in after(lines, "print", 2) if l.startswith("blocklist ")], "back closes the list", lines)


PAGING = """blocklist open
print
blocklist scroll end
print
blocklist scroll end
print
"""


def check_paging(probe, seed, folder):
    lines = ran(probe, seed, PAGING, folder, "paging")
    calls = names(lines, "rpc GetBlockedUserList")
    shown = brows(after(lines, "print", 3))
    expect(shown == BLOCKED, "all 23 blocks newest first, each once", after(lines, "print", 3))
    # Each further page starts after the last entry received.
    cursors = [field(call, "offset_id") for call in calls]
    expect(cursors == [None, '"k14"', '"k04"'], f"three pages with the cursors of the last rows: {cursors}", lines)
    final = list_line(after(lines, "print", 3), "paging")
    expect(field(final, "hasnext") == "false" and field(final, "loading") == "false" and field(final, "none") == "hidden",
           "the last page ends the paging", lines)
    # Pages keep coming while the last row stays in view: whole pages, or all of them.
    first = brows(after(lines, "print"))
    expect(first == BLOCKED[:len(first)] and (len(first) in (10, 20, 23)), "whole pages after the opening", lines)

    # A failed further page stops the paging: no further request on the next scroll.
    lines = ran(probe, seed, "blocklist open\nserver fail GetBlockedUserList 1\nblocklist scroll end\nprint\n"
                "blocklist scroll end\nprint\n", folder, "failed page")
    calls = names(lines, "rpc GetBlockedUserList")
    printed = after(lines, "print", 2)
    line = list_line(printed, "failed page")
    expect(field(line, "hasnext") == "false" and field(line, "loading") == "false", "a failed page ends the paging", printed)
    expect(len(calls) == len(brows(after(lines, "print"))) // 10 + 1, "no page is asked after the failed one", lines)
    expect(brows(printed) == BLOCKED[:len(brows(printed))] and len(brows(printed)) % 10 == 0,
           "the pages received stay", printed)


def check_unblock(probe, seed, folder):
    lines = ran(probe, seed, "blocklist open\nblocklist unblock b23\nframes 10\nprint\nblocklist back\nframes 30\n"
                "blocklist open\nprint\n", folder, "unblock")
    expect(names(lines, "rpc UnblockUser") == ['rpc UnblockUser target_user_mid="b23"'],
           "a press sends one unblock, without a confirmation", lines)
    expect(not names(lines, "dialog") and not names(lines, "toast"), "an unblock shows nothing", lines)
    first = brows(after(lines, "print"))
    expect("b23" not in first and first[0] == "b22", "a successful unblock removes the row", after(lines, "print"))
    again = brows(after(lines, "print", 2))
    expect("b23" not in again and again[0] == "b22", "the server kept the unblock: the reopened list lacks it",
           after(lines, "print", 2))

    # A failed call leaves the row; the error processor tells the user.
    lines = ran(probe, seed, "blocklist open\nprint\nserver fail UnblockUser 1\nblocklist unblock b22\nframes 10\nprint\n",
                folder, "failed unblock")
    expect(names(lines, "rpc UnblockUser") == ['rpc UnblockUser target_user_mid="b22"'], "the unblock is sent", lines)
    expect(brows(after(lines, "print", 2)) == brows(after(lines, "print")), "a failed unblock leaves the row", lines)


# --- the report flows

USER_REPORT = """follows me "Mika" following
relation p02
report user p02 "Haru"
report reason ABUSE
report send
wait 1
blockdialog press
wait 1
relation p02
print
"""


def check_user_report(probe, seed, folder):
    lines = ran(probe, seed, USER_REPORT, folder, "user report")
    expect(after(lines, "relation p02")[-1] == "relation p02 following=true followed=true",
           "Haru and I follow each other before", lines)
    opened = names(after(lines, 'report user p02 "Haru"'))
    expect(opened[:3] == ["reportview open", "toggles " + ",".join(REASONS), "selected SPAM"],
           "the user report shows seven reasons without the stamp's, SPAM selected", lines)
    expect(names(after(lines, "report reason ABUSE")) == ["selected ABUSE"], "a tap selects that reason", lines)
    sent = after(lines, "report send") + after(lines, "wait 1")
    reports = names(sent, "rpc report")
    expect(len(reports) == 1 and '"p02"' in reports[0] and "ABUSE" in reports[0], "one report of the user and reason", sent)
    toast = events(sent, "toast top " + text("Haruさんを報告しました"))
    offer = events(sent, "blockdialog ")
    closed = events(sent, "reportview closed")
    expect(toast and toast[0][1].endswith(" 1.5"), "the report's toast for 1.5 s", sent)
    expect(closed and closed[0][0] >= events(sent, "rpc report")[0][0], "the report view closes after the result", sent)
    expect(offer and offer[0][1] == f"blockdialog title={text(THANKS)} optional=true",
           "the optional block dialog with the thanks title is offered", sent)
    delay = (offer[0][0] - toast[0][0]) * FRAME_SECONDS
    expect(0.19 <= delay <= 0.25, f"the block dialog comes 0.2 s after the toast, not {delay:.3f} s", sent)

    blocked = after(lines, "blockdialog press") + after(lines, "wait 1", 2)
    order = names(blocked)
    expect('rpc BlockUser target_user_mid="p02"' in order, "the block is sent", blocked)
    steps = [e for e in order if e.startswith("cleanup ")]
    expect(steps == [f"cleanup {step} p02" for step in CLEANUP], "the clean-up runs every step in order", blocked)
    tail = [e for e in order if e.startswith(("cleanup ", "blocked ", "action ", "toast top "))]
    expect(tail.index("blocked p02") > tail.index("cleanup requests p02") and
           tail.index("action p02") > tail.index("blocked p02") and
           tail.index("toast top " + text("Haruさんをブロックしました") + " 1.5") > tail.index("action p02"),
           "the loaded lists are cleaned, then the block is told, the action runs and the toast shows", blocked)
    expect(not [e for e in order if e.startswith(("rpc Follow", "rpc Unfollow", "rpc UnFollow"))],
           "the follow marks are reset without a request", blocked)
    expect(after(lines, "relation p02", 2)[-1] == "relation p02 following=false followed=false",
           "both follow marks are cleared", lines)
    printed = after(lines, "print")
    expect(not [l for l in printed if l.startswith("row ") and " p02 " in l], "the follow rows drop the user", printed)


REPORTS = """report post y01 r01
report send
wait 1
report comment c01 p03 "Ren"
report send
wait 1
wait 2
back
wait 1
report user p04 "Yui"
report user p03 "Ren"
report send
wait 1
"""


# The back key goes to the front-most screen, a toast as well: the scripts let the toasts pass first.
def check_reports(probe, seed, folder):
    lines = ran(probe, seed, REPORTS, folder, "reports")
    post = after(lines, "report post y01 r01")
    expect(names(post)[:3] == ["reportview open", "toggles " + ",".join(REASONS + ["STAMP_ABUSE"]), "selected SPAM"],
           "the post report shows the stamp's reason last", post)
    sent = after(lines, "report send") + after(lines, "wait 1")
    expect(names(sent, "toast top ") == ["toast top " + text("コーデを報告しました") + " 1.5"], "the post's toast", sent)
    expect(not names(sent, "blockdialog"), "a post report offers no block", sent)
    closed = events(sent, "reportview closed")
    expect(closed and closed[0][0] <= events(sent, "toast top")[0][0], "the post report view closes at once", sent)

    comment = after(lines, 'report comment c01 p03 "Ren"')
    expect(names(comment)[1] == "toggles " + ",".join(REASONS), "the comment report hides the stamp's reason", comment)
    sent = after(lines, "report send", 2) + after(lines, "wait 1", 2)
    # The comment the seed lacks: the failure toast, no offer; or a success with the offer.
    toasts = names(sent, "toast top ")
    expect(toasts in (["toast top " + text("コメントを報告しました") + " 1.5"],
                      ["toast top " + text("コメントの報告に失敗しました") + " 1.5"]), "the comment's toast", sent)
    offered = names(sent, "blockdialog title=")
    expect(bool(offered) == ("コメントを報告しました" in toasts[0]), "a block offer follows a successful one only", sent)
    dismissed = after(lines, "back") + after(lines, "wait 1", 3)
    if offered:
        expect(names(dismissed) == ["blockdialog closed"] and not names(dismissed, "cleanup"),
               "the back key closes the offer without blocking", dismissed)

    # A second report view while one is open opens nothing.
    second = after(lines, 'report user p03 "Ren"')
    expect(not names(second, "reportview open"), "a second report view is refused", second)
    sent = after(lines, "report send", 3) + after(lines, "wait 1", 4)
    expect(any('"p04"' in e for e in names(sent, "rpc report")), "the open view reports its own user", sent)


def check_limit(probe, seed, folder):
    limited = seed_variant(seed, folder, "limit", report_daily=1)
    script = ("report user p04 \"Yui\"\nreport send\nwait 3\nblockdialog back\nwait 1\n"
              "report message m01 p03 \"Ren\"\nreport send\nwait 2\nback\nwait 1\nreport back\nwait 1\n"
              "report post y01 r01\nreport send\nwait 2\n")
    lines = ran(probe, limited, script, folder, "limit")
    sent = after(lines, "report send", 2) + after(lines, "wait 2")
    expect(names(sent, "dialog ") == ["dialog " + text(DAILY_LIMIT)], "the message report over the limit shows the dialog", sent)
    expect(not names(sent, "toast") and not names(sent, "blockdialog") and not names(sent, "reportview closed"),
           "over the limit: no toast, no offer, the message report view stays open", sent)
    # The dialog takes the first back key, the report view the next.
    expect(not names(after(lines, "back") + after(lines, "wait 1", 2), "reportview closed"), "the dialog goes first", lines)
    expect(names(after(lines, "report back") + after(lines, "wait 1", 3), "reportview closed"), "then the view", lines)
    post = after(lines, "report send", 3) + after(lines, "wait 2", 2)
    expect(names(post, "dialog ") == ["dialog " + text(DAILY_LIMIT)] and not names(post, "toast"),
           "the post report over the limit shows the same dialog", post)


MESSAGE = """report message m01 p03 "Ren"
report send
wait 1
print
wait 2
blockdialog back
wait 1
report message m02 p04 "Yui"
report send
wait 1
blockdialog press
wait 1
"""


def check_message(probe, seed, folder):
    lines = ran(probe, seed, MESSAGE, folder, "message")
    sent = after(lines, "report send") + after(lines, "wait 1")
    expect(names(sent, "toast top ") == ["toast top " + text("メッセージを報告しました") + " 1.5"], "the message's toast", sent)
    expect(names(sent, "blockdialog title=") == [f"blockdialog title={text(THANKS)} optional=true"], "the offer", sent)
    expect(not names(sent, "reportview closed"), "the report view stays open behind the offer", sent)
    dismissed = events(after(lines, "blockdialog back") + after(lines, "wait 1", 2))
    kinds = [e for _, e in dismissed if e in ("blockdialog closed", "reportview closed")]
    expect(kinds == ["blockdialog closed", "reportview closed"], "dismissed: the report view closes after the dialog", lines)
    frames = {e: f for f, e in dismissed}
    expect(frames["reportview closed"] >= frames["blockdialog closed"], "only once the dialog's closing has ended", lines)
    expect(not [e for _, e in dismissed if e.startswith(("cleanup", "blocked", "action"))], "dismissed: no block", lines)

    blocked = names(after(lines, "blockdialog press") + after(lines, "wait 1", 4))
    kinds = [e for e in blocked if e in ("blockdialog closed", "reportview closed", "action p04")]
    expect(kinds == ["action p04", "blockdialog closed", "reportview closed"],
           "blocked: the action runs, and the report view closes after the dialog", blocked)


BLOCK_RESULTS = """blockdialog b01 "Blocked 01"
blockdialog press
wait 1
blockdialog me "Mika"
blockdialog press
wait 1
blockdialog p04 "Yui"
blockdialog p03 "Ren"
blockdialog press
wait 1
"""


def check_block_results(probe, seed, folder):
    lines = ran(probe, seed, BLOCK_RESULTS, folder, "block results")
    opened = names(after(lines, 'blockdialog b01 "Blocked 01"'))
    expect(opened == ["blockdialog title=" + text("Blocked 01さんをブロック") + " optional=false"],
           "the profile's dialog: the name and no optional text", opened)
    already = names(after(lines, "blockdialog press") + after(lines, "wait 1"))
    expect("toast top " + text("Blocked 01さんは既にブロックしています") + " 1.5" in already, "already blocked", already)
    expect(not [e for e in already if e.startswith(("cleanup", "blocked", "action"))], "already blocked: nothing published", already)
    own = names(after(lines, "blockdialog press", 2) + after(lines, "wait 1", 2))
    expect("toast top " + text("Mikaさんのブロックに失敗しました") + " 1.5" in own, "an unknown or own mid fails", own)
    expect(not [e for e in own if e.startswith(("cleanup", "blocked", "action"))], "a failed block publishes nothing", own)
    second = names(after(lines, 'blockdialog p03 "Ren"'))
    expect(not second, "a second block dialog is refused", second)
    third = names(after(lines, "blockdialog press", 3) + after(lines, "wait 1", 3))
    expect("blocked p04" in third and "action p04" in third, "the open dialog blocks its own user", third)

    limited = seed_variant(seed, folder, "blocklimit", block=23)
    lines = ran(probe, limited, 'blockdialog p04 "Yui"\nblockdialog press\nwait 1\n', folder, "block limit")
    over = names(after(lines, "blockdialog press") + after(lines, "wait 1"))
    expect("toast top " + text("ブロック数の上限に達したため、ブロックできませんでした") + " 1.5" in over, "the limit's toast", over)
    expect(not [e for e in over if e.startswith(("cleanup", "blocked", "action"))], "over the limit: nothing published", over)


# --- pictures and bad lines

PICTURES = """blocklist open
frames 30
shot blocklist
blocklist back
frames 30
blockdialog p04 "Yui"
frames 30
shot blockdialog
blockdialog back
frames 30
report user p03 "Ren"
frames 30
shot reportview
report send
wait 3
shot thanks
"""


def check_pictures(bin_dir, probe, seed, block_seed, folder):
    out = Path(folder) / "shots"
    ran(probe, block_seed, PICTURES, folder, "pictures", out)
    ran(probe, seed_variant(block_seed, folder, "empty", blocked=[]), "blocklist open\nframes 30\nshot emptylist\n",
        folder, "empty picture", out)
    description = ["ブロックするとフォローも解除され", "この設定は相手には通知されません"]
    for name, words in (("blocklist", ["ブロックしたアカウント", "Blocked 23", "Blocked 22"]),
                        ("emptylist", ["ブロックしたアカウント", "ユーザーのプロフィールからブロックできます"]),
                        ("blockdialog", ["Yuiさんをブロック"] + description),
                        ("reportview", ["報告する理由を選んでください", "スパム・宣伝", "暴力的な内容", "報告する"]),
                        ("thanks", [THANKS] + description)):
        picture = out / f"{name}.png"
        if png_size(picture) != (750, 1334):
            fail(f"{picture} is not a 750 x 1334 picture")
        missing = missing_texts(bin_dir, picture, words)
        if missing:
            fail(f"{name}.png: {missing}")


BAD_LINES = [
    ("blocklist", "blocklist takes"),
    ("blocklist unblock b01", "no blocked-accounts list is open"),
    ("blocklist scroll up", "blocklist scroll takes end"),
    ("report reason SPAM", "no report view is open"),
    ("report user p03", "report takes 3 arguments"),
    ("report send", "no report view is open"),
    ("blockdialog press", "no block dialog is open"),
    ("blockdialog p03", "blockdialog takes MID NAME, press or back"),
    ("relation", "relation takes 1 argument"),
]


def check_lines(probe, seed, folder):
    for line, message in BAD_LINES:
        result = run(probe, seed, line + "\n", folder)
        if result.returncode != 2 or message not in result.stderr:
            fail(f"{line!r}: exit {result.returncode}, {result.stderr.strip()!r}; wanted 2 and {message!r}")
    result = run(probe, seed, 'report user p03 "Ren"\nreport reason NOPE\n', folder)
    if result.returncode != 2 or "no reason NOPE" not in result.stderr:
        fail(f"an unknown reason: exit {result.returncode}, {result.stderr.strip()!r}")
    result = run(probe, seed, 'report post y01 r01\nblocklist unblock b99\n', folder)
    if result.returncode != 2:
        fail(f"an unblock without a list: exit {result.returncode}")
    helped = subprocess.run([probe, "--help"], capture_output=True, text=True, timeout=60)
    if helped.returncode != 0 or "blocklist open" not in helped.stdout or "F cleanup" not in helped.stdout:
        fail("--help tells the blocking and reporting commands")


def main():
    if len(sys.argv) < 4:
        fail(__doc__)
    bin_dir = Path(sys.argv[1]).resolve()
    seed = Path(sys.argv[2]).resolve()
    block_seed = Path(sys.argv[3]).resolve()
    part = sys.argv[4] if len(sys.argv) > 4 else None
    probe = str(bin_dir / "socialprobe")
    with tempfile.TemporaryDirectory() as folder:
        parts = {
            "emptylist": lambda: check_empty_list(probe, block_seed, folder),
            "paging": lambda: check_paging(probe, block_seed, folder),
            "unblock": lambda: check_unblock(probe, block_seed, folder),
            "userreport": lambda: check_user_report(probe, block_seed, folder),
            "reports": lambda: check_reports(probe, block_seed, folder),
            "limit": lambda: check_limit(probe, block_seed, folder),
            "message": lambda: check_message(probe, block_seed, folder),
            "blockresults": lambda: check_block_results(probe, block_seed, folder),
            "pictures": lambda: check_pictures(bin_dir, probe, seed, block_seed, folder),
            "lines": lambda: check_lines(probe, block_seed, folder),
        }
        if part and part not in parts:
            fail(f"no part {part}")
        for name, check in parts.items():
            if part in (None, name):
                check()
    print("OK")


if __name__ == "__main__":
    main()
