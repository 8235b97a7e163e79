#!/usr/bin/env python3
"""Runs socialprobe's fan club scripts against its in-process seeded local server and checks what it
prints: the own club's 15 members paged 5 at a time by their join times, newest first, and the
paging that stops after the server's empty last page; the request tab with its description row and
its remaining times in red and gray; tabs, sort (a second tap on the order in use asks nothing);
accept and reject with their toasts, the accepted user at the end of the members; the option
dialog's remove and leave with the leave confirmation's OK and cancel; the empty texts, hidden while
the first page loads; the join dialog's label and follow marks and the join results' toasts, a join
with follow sending one request and no follow; the side menu's fan-club flags; the pictures read
back with OCR; the bad lines.

    socialprobe_fan_check.py BIN_DIR FAN_SEED [PART]  (all without one)
    PART: paging requests sort answers options empty join status pictures lines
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
MINUTE = 60000
# The seed's members m01..m15 joined a minute apart from 2025-12-31T00:01Z; m15 is the newest.
FIRST_JOIN = 1767139200000
MEMBERS = ["m%02d" % n for n in range(15, 0, -1)]
# Requests newest first: r01 lapses in 22 h 30 min, r02 in 2 days and 1 h, r03 in 2 days and 21 h.
REQUESTS = ["r01", "r02", "r03"]
# The clubs joined, newest join first.
JOINED = ["o02", "o01"]
FAN_EMPTY = "届いたリクエストを承認すると\nあなたのファンが表示されます"
REQUEST_EMPTY = "ファンリクエストが届くとここに表示されます"
JOINED_EMPTY = "参加中のファンクラブはありません"
LEAVE_BODY = "ダイヤ購入でのプレゼントなど\nファンクラブ会員限定の機能が\n利用できなくなります"
ACCEPTED = "ファンリクエストを承認しました"
REJECTED = "ファンリクエストを拒否しました"


def run(probe, seed, script, folder, out=None, tz="+09:00"):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    arguments = [probe, "--seed", str(seed), "--tz", tz] + (["--out", str(out)] if out else [])
    return subprocess.run(arguments, input=script, cwd=folder, env=environment, timeout=600, capture_output=True, text=True)


def ran(probe, seed, script, folder, what, out=None, tz="+09:00"):
    result = run(probe, seed, script, folder, out, tz)
    if result.returncode != 0:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()}\n{result.stdout}")
    return result.stdout.splitlines()


def names(lines, prefix=""):
    found = []
    for line in lines:
        match = EVENT.match(line)
        if match and match.group(2).startswith(prefix):
            found.append(match.group(2))
    return found


def list_line(printed, what):
    for line in printed:
        if line.startswith("fanlist "):
            return line
    fail(f"{what}: no fanlist line in:\n" + "\n".join(printed))


def frows(printed):
    """The mids of the data rows, in order."""
    return [line.split(" ")[2] for line in printed if line.startswith("frow ") and not line.endswith(" loading")]


def frow(printed, mid):
    for line in printed:
        if line.startswith("frow ") and line.split(" ")[2] == mid:
            return line
    fail(f"no row of {mid} in:\n" + "\n".join(printed))


def joindialog(printed, what):
    for line in printed:
        if line.startswith("joindialog "):
            return line
    fail(f"{what}: no joindialog line in:\n" + "\n".join(printed))


def seed_variant(seed, folder, name, members=None, requests=None, joined=None):
    """The seed with the own club's members or requests replaced, or the clubs joined dropped."""
    document = json.loads(Path(seed).read_text(encoding="utf-8"))
    club = document["accounts"][0].setdefault("fanclub", {})
    if members is not None:
        club["members"] = members
    if requests is not None:
        club["requests"] = requests
    if joined is not None:
        for person in document["people"]:
            if "fanclub" in person and person["mid"] not in joined:
                del person["fanclub"]
    path = Path(folder) / f"{name}_seed.json"
    path.write_text(json.dumps(document, ensure_ascii=False), encoding="utf-8")
    return path


def date_of(minutes):
    """The join date of the member who joined `minutes` after the first join time, in +09:00."""
    return f"2025/12/31 09:{minutes:02d}"


# --- paging

PAGING = """fan my Fan
print
fan scroll end
print
fan scroll end
print
fan scroll end
print
fan scroll end
print
"""


def check_paging(probe, seed, folder):
    lines = ran(probe, seed, PAGING, folder, "paging")
    calls = names(lines, "rpc GetMyFanclubInfo")
    # The first call asks for both tabs' first pages (BOTH, the default, is not printed), newest first.
    expect(len(calls) >= 1 and "find_type" not in calls[0] and "offset_time" not in calls[0],
           "the opening asks for the first pages of both tabs", lines)
    expect(len(calls) == 4, f"BOTH and three member pages, the last one empty, then nothing more: {len(calls)} calls",
           lines)
    # Each further page starts after the last member received: m11, m06, m01.
    cursors = [field(call, "offset_time") for call in calls[1:]]
    wanted = [str(FIRST_JOIN + n * MINUTE) for n in (11, 6, 1)]
    expect(cursors == wanted, f"the member pages start after the last join time received: {cursors}", lines)
    expect(all("find_type=MEMBER" in call for call in calls[1:]), "further pages ask for members only", lines)
    expect(all("ASC" not in call for call in calls), "newest first until the sort changes", lines)

    first = after(lines, "print")
    # Pages keep coming while the last row stays in view: whole pages.
    opened = frows(first)
    expect(opened == MEMBERS[:len(opened)] and len(opened) in (5, 10, 15),
           "the opening shows whole pages of members, newest first", first)
    line = list_line(first, "paging")
    expect(field(line, "tab") == "fan" and field(line, "none") == "hidden" and field(line, "desc") == "hidden",
           "the members tab shows rows, no empty text and no description", first)
    # Dates in the device's time zone (+09:00), as the cell draws them.
    expect(field(frow(first, "m15"), "date") == text(date_of(15)) and
           field(frow(first, "m15"), "remain") == "none", "a member row shows its join date", first)

    final = after(lines, "print", 5)
    expect(frows(final) == MEMBERS, "all 15 members, each once, newest first", final)
    expect(not [l for l in final if l.endswith(" loading")], "no loading row is left", final)
    expect(field(list_line(final, "paging"), "rows") == "15", "15 rows", final)
    expect(not names(after(lines, "fan scroll end", 4), "rpc "), "a scroll after the empty page asks nothing", lines)

    # A failed page stops the members' paging until the next opening.
    lines = ran(probe, seed, "fan my Fan\nserver fail GetMyFanclubInfo 1\nfan scroll end\nprint\nfan scroll end\n"
                "print\n", folder, "failed page")
    failed = names(after(lines, "fan scroll end"), "rpc GetMyFanclubInfo")
    expect(len(failed) == 1 and "find_type=MEMBER" in failed[0], "the scroll asks for one further page, which fails",
           lines)
    expect(not names(after(lines, "fan scroll end", 2), "rpc "), "no page is asked after the failed one", lines)
    kept = frows(after(lines, "print"))
    expect(kept == MEMBERS[:len(kept)] and len(kept) in (5, 10) and frows(after(lines, "print", 2)) == kept,
           "the rows received stay", lines)


# --- the request tab, tabs and sort

REQUESTS_SCRIPT = """fan my Request
print
fan tab fan
print
fan tab request
print
"""


def check_requests(probe, seed, folder):
    lines = ran(probe, seed, REQUESTS_SCRIPT, folder, "requests")
    expect(len(names(lines, "rpc GetMyFanclubInfo")) == 1 + len(names(after(lines, "fan tab fan"), "rpc ")),
           "both tabs came at the opening: only the members' further pages follow", lines)
    expect(all("find_type=MEMBER" in call for call in names(after(lines, "fan tab fan"), "rpc ")),
           "the members tab asks only for further member pages", lines)
    expect(not names(after(lines, "fan tab request"), "rpc "), "back on the request tab nothing is asked", lines)
    shown = after(lines, "print")
    line = list_line(shown, "requests")
    expect(field(line, "tab") == "request" and field(line, "rows") == "3" and field(line, "desc") == "shown",
           "the request tab shows its three rows under the description", shown)
    expect(frows(shown) == REQUESTS, "requests newest first", shown)
    # Remaining time: under a day red, more than a day gray.
    for mid, remain, color in (("r01", "あと22時間", "red"), ("r02", "あと2日", "gray"), ("r03", "あと2日", "gray")):
        row = frow(shown, mid)
        expect(field(row, "remain") == text(remain) and field(row, "color") == color,
               f"{mid} shows {remain} in {color}", shown)
    expect(field(frow(shown, "r01"), "date") == text("2026/1/1 08:00"), "a request shows when it was made, in +09:00",
           shown)
    fan = after(lines, "print", 2)
    expect(field(list_line(fan, "tab fan"), "tab") == "fan" and field(list_line(fan, "tab fan"), "desc") == "hidden" and
           frows(fan) == MEMBERS[:len(frows(fan))] and frows(fan), "the members tab hides the description", fan)
    again = after(lines, "print", 3)
    expect(field(list_line(again, "tab request"), "desc") == "shown" and frows(again) == REQUESTS,
           "back on the request tab the description shows again", again)


SORT = """fan my Fan
fan sort asc
print
fan sort asc
fan scroll end
print
fan sort desc
print
"""


def check_sort(probe, seed, folder):
    lines = ran(probe, seed, SORT, folder, "sort")
    oldest = MEMBERS[::-1]
    calls = names(after(lines, "fan sort asc"), "rpc GetMyFanclubInfo")
    expect(calls and "find_type" not in calls[0] and "sort_order=ASC" in calls[0],
           "the oldest-first order reloads both tabs", lines)
    # A further page may follow while the last row stays in view: after the reload's last member.
    expect(all("find_type=MEMBER" in call and "sort_order=ASC" in call for call in calls[1:]) and
           [field(call, "offset_time") for call in calls[1:2]] in ([], [str(FIRST_JOIN + 5 * MINUTE)]),
           "further pages keep the order and start after the reload's last member", lines)
    shown = frows(after(lines, "print"))
    expect(shown == oldest[:len(shown)] and len(shown) in (5, 10, 15), "oldest first after the sort, each once",
           after(lines, "print"))
    expect(not names(after(lines, "fan sort asc", 2), "rpc "), "the order in use asks nothing", lines)
    paged = frows(after(lines, "print", 2))
    expect(paged == oldest, "the pages follow on oldest first to the last member", after(lines, "print", 2))
    newest = frows(after(lines, "print", 3))
    expect(newest == MEMBERS[:len(newest)] and len(newest) in (5, 10, 15), "newest first again", after(lines, "print", 3))


# --- accept, reject, remove and leave

ANSWERS = """fan my Request
fan accept r01
print
fan reject r02
frames 120
print
fan tab fan
fan scroll end
print
server fail AcceptJoin 1
fan tab request
fan accept r03
print
"""


def check_answers(probe, seed, folder):
    lines = ran(probe, seed, ANSWERS, folder, "answers")
    accepted = after(lines, "fan accept r01")
    expect(names(accepted, "rpc AcceptJoin") == ['rpc AcceptJoin target_mid="r01"'], "one accept of r01", accepted)
    expect(f"toast top {text(ACCEPTED)} 1.5" in names(accepted, "toast top"), "the accept's toast for 1.5 s", accepted)
    expect(frows(after(lines, "print")) == ["r02", "r03"], "the accepted request leaves the list", lines)
    # Toasts queue: the reject's shows once the accept's has gone.
    rejected = after(lines, "fan reject r02") + after(lines, "frames 120")
    expect(names(rejected, "rpc RejectJoin") == ['rpc RejectJoin target_mid="r02"'], "one reject of r02", rejected)
    expect(f"toast top {text(REJECTED)} 1.5" in names(rejected, "toast top"), "the reject's toast for 1.5 s", rejected)
    expect(frows(after(lines, "print", 2)) == ["r03"], "the rejected request leaves the list", lines)
    members = after(lines, "print", 3)
    # The accepted user comes last, newest-first order or not, dated with the server's time (the
    # probe's clock starts at 2026-01-01T00:00Z: 09:00 in +09:00).
    shown = frows(members)
    expect("r01" in shown and shown.index("r01") == 5, "the accepted user follows the loaded members", members)
    expect(field(frow(members, "r01"), "date") == text("2026/1/1 09:00"), "dated with the server's time", members)
    expect(frows(members).count("r01") == 1, "the accepted user shows once", members)
    failed = after(lines, "fan accept r03")
    expect(names(failed, "rpc AcceptJoin") == ['rpc AcceptJoin target_mid="r03"'] and not names(failed, "toast"),
           "a failed accept shows nothing", failed)
    expect(frows(after(lines, "print", 4)) == ["r03"], "a failed accept leaves the row", lines)


OPTIONS = """fan my Fan
fan menu m15
print
fanoption delete
print
fan back
frames 30
fan joined
print
fan menu o01
fanoption withdraw
dialog press 1
frames 30
print
fan menu o01
fanoption withdraw
dialog press 0
frames 30
print
"""


def check_options(probe, seed, folder):
    lines = ran(probe, seed, OPTIONS, folder, "options")
    removed = after(lines, "fanoption delete")
    expect(names(removed, "rpc Kick") == ['rpc Kick target_mid="m15"'], "the own club's option removes the member",
           removed)
    before = frows(after(lines, "print"))
    expect(before[0] == "m15" and frows(after(lines, "print", 2)) == before[1:], "the removed member's row goes", lines)
    joined = after(lines, "print", 3)
    line = list_line(joined, "joined")
    expect(field(line, "tab") == "joined" and frows(joined) == JOINED, "the clubs joined, newest join first", joined)
    expect(field(frow(joined, "o01"), "date") == text(date_of(30)), "a club shows when I joined it", joined)
    confirm = after(lines, "fanoption withdraw")
    expect(f"dialog {text(LEAVE_BODY)}" in names(confirm, "dialog"), "leaving asks first", confirm)
    expect(not names(confirm, "rpc Leave") and not names(after(lines, "dialog press 1"), "rpc Leave"),
           "キャンセル leaves nothing", lines)
    expect(frows(after(lines, "print", 4)) == JOINED, "the row stays after キャンセル", lines)
    left = after(lines, "dialog press 0") + after(lines, "frames 30", 3)
    expect(names(left, "rpc Leave") == ['rpc Leave target_mid="o01"'], "OK leaves the club", left)
    expect(frows(after(lines, "print", 5)) == ["o02"], "the club left goes from the list", lines)

    # Each dialog shows only its own list's button.
    for script, message in (("fan my Fan\nfan menu m15\nfanoption withdraw\n", "shows no withdraw button"),
                            ("fan joined\nfan menu o01\nfanoption delete\n", "shows no delete button")):
        result = run(probe, seed, script, folder)
        expect(result.returncode == 2 and message in result.stderr,
               f"{script!r}: exit {result.returncode}, {result.stderr.strip()!r}", [])


# --- empty lists

def check_empty(probe, seed, folder):
    empty = seed_variant(seed, folder, "empty", members=[], requests=[], joined=[])
    lines = ran(probe, empty, "fan my Fan\nprint\nfan tab request\nprint\nfan back\nframes 30\nfan joined\nprint\n",
                folder, "empty")
    for nth, tab, wanted in ((1, "fan", FAN_EMPTY), (2, "request", REQUEST_EMPTY), (3, "joined", JOINED_EMPTY)):
        printed = after(lines, "print", nth)
        line = list_line(printed, tab)
        expect(field(line, "tab") == tab and field(line, "rows") == "0" and field(line, "none") == "shown" and
               field(line, "text") == text(wanted) and field(line, "desc") == "hidden",
               f"the empty {tab} list says so, without a description", printed)
    # While the first page loads, the empty text stays hidden.
    lines = ran(probe, empty, "server hold GetMyFanclubInfo\nfan my Request\nframes 5\nprint\n"
                "server release GetMyFanclubInfo\nframes 30\nprint\n", folder, "loading")
    line = list_line(after(lines, "print"), "loading")
    expect(field(line, "none") == "hidden", "no empty text while loading", lines)
    line = list_line(after(lines, "print", 2), "loaded")
    expect(field(line, "none") == "shown" and field(line, "text") == text(REQUEST_EMPTY), "the empty text once loaded",
           lines)


# --- joining

JOIN = """fan join u01 follow
print
joindialog press
frames 120
fan join u01 follow
joindialog press
frames 120
"""


def check_join(probe, seed, folder):
    lines = ran(probe, seed, JOIN, folder, "join")
    dialog = joindialog(after(lines, "print"), "join")
    expect(field(dialog, "name") == text("Umi") and field(dialog, "id") == text("umi.u") and
           field(dialog, "label") == text("フォロー＆参加リクエストを送る") and field(dialog, "follow") == "label",
           "the join dialog of a user I do not follow offers the follow with the join", [dialog])
    sent = after(lines, "joindialog press") + after(lines, "frames 120")
    expect(names(sent, "rpc RequestJoin") == ['rpc RequestJoin target_mid="u01" do_follow=true'],
           "one join request with the follow", sent)
    expect(not [e for e in names(lines, "rpc ") if e.split(" ")[1] == "Follow"],
           "no follow of its own: the server followed within the join", lines)
    expect(f"toast top {text('ファンリクエストを送りました')} 1.5" in names(sent, "toast top"), "the join's toast", sent)
    again = after(lines, "joindialog press", 2) + after(lines, "frames 120", 2)
    # Now followed: the second join goes without the follow and finds the pending request.
    expect(names(again, "rpc RequestJoin") == ['rpc RequestJoin target_mid="u01"'], "the follow is not asked twice",
           again)
    expect(f"toast top {text('ファンクラブにリクエスト中です')} 1.5" in names(again, "toast top"),
           "a pending request says so", again)

    # The follow marks: not following, following, following each other.
    for mid, follow in (("u01", "label"), ("u02", "status:" + text("フォロー中")), ("u03", "status:" + text("相互フォロー"))):
        lines = ran(probe, seed, f"fan join {mid} follow\nprint\n", folder, f"join {mid}")
        dialog = joindialog(after(lines, "print"), mid)
        label = "フォロー＆参加リクエストを送る" if mid == "u01" else "参加リクエストを送る"
        expect(field(dialog, "follow") == follow and field(dialog, "label") == text(label),
               f"the join dialog of {mid} shows {follow} and {label}", [dialog])

    # A second opening over an open dialog: one tap joins the user shown, only.
    lines = ran(probe, seed, "fan join u01 follow\nfan join u02\nprint\njoindialog press\nframes 120\n", folder,
                "second join dialog")
    dialog = joindialog(after(lines, "print"), "second join dialog")
    expect(field(dialog, "name") == text("Kaede") and field(dialog, "follow") == "status:" + text("フォロー中"),
           "the dialog shows the user of the last opening", [dialog])
    expect(names(lines, "rpc RequestJoin") == ['rpc RequestJoin target_mid="u02"'],
           "one join request, for the user shown", lines)

    # The results' toasts.
    for script, wanted in (("fan join u02 follow\njoindialog press\nframes 30\n", "ファンリクエストを送りました"),
                           ("fan join u01\njoindialog press\nframes 30\n", "相手をフォローしていません"),
                           ("fan join o01\njoindialog press\nframes 30\n", "ファンクラブに加入済みです"),
                           ("server fail RequestJoin 1\nfan join u02\njoindialog press\nframes 30\n",
                            "ファンリクエストに失敗しました")):
        lines = ran(probe, seed, script, folder, script)
        expect(f"toast top {text(wanted)} 1.5" in names(lines, "toast top"), f"{script!r} toasts {wanted}", lines)
        calls = names(lines, "rpc RequestJoin")
        expect(len(calls) == 1 and "do_follow" not in calls[0], f"{script!r}: one request without follow", lines)


# --- the side menu's flags

def check_status(probe, seed, folder):
    cases = [
        ("{}", 1),
        ('{"has_received_join_reqest":true}', 3),
        ('{"has_my_fanclub":true}', 3),
        ('{"has_joined_fanclub":true}', 5),
        ('{"has_my_fanclub":true,"has_joined_fanclub":true}', 7),
        ('{"has_my_fanclub":true,"has_received_join_reqest":true,"has_joined_fanclub":true}', 7),
    ]
    script = "".join(f"fanstatus {text(json_text)}\n" for json_text, _ in cases)
    lines = ran(probe, seed, script, folder, "status")
    for json_text, status in cases:
        answer = after(lines, f"fanstatus {text(json_text)}")
        expect(answer == [f"status {status}"], f"{json_text} gives {status}", answer)


# --- pictures and bad lines

PICTURES = """fan my Fan
frames 30
shot myfanclub
fan tab request
frames 30
shot requests
fan tab fan
fan menu m15
frames 30
shot option
back
frames 30
fan back
frames 30
fan joined
frames 30
shot joined
fan menu o01
frames 30
shot withdraw
fanoption withdraw
frames 30
shot leave
dialog press 1
frames 30
fan back
frames 30
fan join u01 follow
frames 30
shot joindialog
"""


def check_pictures(bin_dir, probe, seed, folder):
    out = Path(folder) / "shots"
    ran(probe, seed, PICTURES, folder, "pictures", out)
    empty = seed_variant(seed, folder, "empty", members=[], requests=[], joined=[])
    ran(probe, empty, "fan joined\nframes 30\nshot emptyjoined\n", folder, "empty picture", out)
    for name, words in (("myfanclub", ["Myファンクラブ", "ファン", "リクエスト", "Member 15", "Member 11"]),
                        ("requests", ["Myファンクラブ", "承認するとファンクラブのメンバーになります", "Rio", "あと22時間",
                                      "あと2日", "承認", "拒否"]),
                        ("option", ["ファンクラブから削除", "Member 15"]),
                        ("withdraw", ["ファンクラブを退会", "Owner One"]),
                        ("leave", ["ファンクラブから退会", "利用できなくなります", "OK", "キャンセル"]),
                        ("joined", ["参加中のファンクラブ", "Owner Two", "Owner One"]),
                        ("emptyjoined", ["参加中のファンクラブ", JOINED_EMPTY]),
                        ("joindialog", ["Umi", "umi.u", "フォロー＆参加リクエストを送る"])):
        picture = out / f"{name}.png"
        if png_size(picture) != (750, 1334):
            fail(f"{picture} is not a 750 x 1334 picture")
        missing = missing_texts(bin_dir, picture, words)
        if missing:
            fail(f"{name}.png: {missing}")


BAD_LINES = [
    ("fan", "fan takes"),
    ("fan my", "fan takes 2 arguments"),
    ("fan my Both", "fan my takes Fan or Request"),
    ("fan tab fan", "no fan club list is open"),
    ("fan scroll end", "no fan club list is open"),
    ("fan scroll up", "fan scroll takes end"),
    ("fan accept r01", "no fan club list is open"),
    ("fan join nobody", "no seeded user"),
    ("fan join u01 unfollow", "fan join takes MID [follow]"),
    ("fanoption delete", "no fan option dialog is open"),
    ("joindialog press", "no join dialog is open"),
    ("dialog press 0", "no dialog is open"),
    ("fanstatus {", "not a UserFanclubSummary"),
]


def check_lines(probe, seed, folder):
    for line, message in BAD_LINES:
        result = run(probe, seed, line + "\n", folder)
        if result.returncode != 2 or message not in result.stderr:
            fail(f"{line!r}: exit {result.returncode}, {result.stderr.strip()!r}; wanted 2 and {message!r}")
    for script, message in (("fan my Fan\nfan accept m15\n", "no request row of m15"),
                            ("fan my Request\nfan menu r01\n", "no member row of r01")):
        result = run(probe, seed, script, folder)
        if result.returncode != 2 or message not in result.stderr:
            fail(f"{script!r}: exit {result.returncode}, {result.stderr.strip()!r}; wanted 2 and {message!r}")
    helped = subprocess.run([probe, "--help"], capture_output=True, text=True, timeout=60)
    if helped.returncode != 0 or "fan my Fan|Request" not in helped.stdout or "frow ID MID" not in helped.stdout:
        fail("--help tells the fan club commands and lines")


def main():
    if len(sys.argv) < 3:
        fail(__doc__)
    bin_dir = Path(sys.argv[1]).resolve()
    seed = Path(sys.argv[2]).resolve()
    part = sys.argv[3] if len(sys.argv) > 3 else None
    probe = str(bin_dir / "socialprobe")
    with tempfile.TemporaryDirectory() as folder:
        parts = {
            "paging": lambda: check_paging(probe, seed, folder),
            "requests": lambda: check_requests(probe, seed, folder),
            "sort": lambda: check_sort(probe, seed, folder),
            "answers": lambda: check_answers(probe, seed, folder),
            "options": lambda: check_options(probe, seed, folder),
            "empty": lambda: check_empty(probe, seed, folder),
            "join": lambda: check_join(probe, seed, folder),
            "status": lambda: check_status(probe, seed, folder),
            "pictures": lambda: check_pictures(bin_dir, probe, seed, folder),
            "lines": lambda: check_lines(probe, seed, folder),
        }
        if part and part not in parts:
            fail(f"no part {part}")
        for name, check in parts.items():
            if part in (None, name):
                check()
    print("OK")


if __name__ == "__main__":
    main()
