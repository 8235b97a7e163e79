#!/usr/bin/env python3
"""End-to-end checks of the accessor stores of build/bin/localdb: a chat of 45 messages paged at
offsets 0, 20 and 40 (20, 20 and 5 messages, each page oldest first), the read rule and the bounds,
a partner mid with quotes, histories and their caps, id sets, counters, local pushes under a frozen
clock, like counts, notification settings from protobuf JSON, activity timestamps, tutorial and
prompt records, and bad arguments (one line on stderr, exit 2, nothing written).

Usage: localdb_stores_check.py TOOL_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

BASE_MS = 1767225600000  # 2026-01-01T00:00:00Z
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


class Tool:
    def __init__(self, tool_dir, data):
        self.tool = Path(tool_dir) / "localdb"
        self.env = dict(os.environ, PLUMETTA_DATA=str(data), PLUMETTA_LOCALDBPASSWORD="check-password", TZ="Asia/Tokyo")
        self.env.pop("PLUMETTA_APPVERSION", None)

    def run(self, *args, stdin=b""):
        return subprocess.run([str(self.tool), "--user", "u", *args], input=stdin, capture_output=True, env=self.env,
                              timeout=120)

    def out(self, *args, stdin=b""):
        result = self.run(*args, stdin=stdin)
        if result.returncode != 0:
            fail(f"{args}: exit {result.returncode}: {result.stderr.decode().strip()}")
        return result.stdout.decode()

    def expect(self, want, *args, stdin=b""):
        got = self.out(*args, stdin=stdin)
        if got != want:
            fail(f"{args}: got {got!r}, expected {want!r}")

    def expect_usage(self, *args, stdin=b""):
        result = self.run(*args, stdin=stdin)
        lines = result.stderr.decode().splitlines()
        if result.returncode != 2 or len(lines) != 1 or result.stdout:
            fail(f"{args}: exit {result.returncode}, stdout {result.stdout!r}, stderr {lines}; expected exit 2 and one line")


def message(i, sender="partner", read=False, content=True):
    m = {"messageId": f"m{i:02d}", "fromMid": sender, "time": str(BASE_MS + i * 1000), "read": read}
    if content:
        m["content"] = {"type": "MSG_TEXT", "content": f"text {i}"}
    return json.dumps(m)


def check_chat_pages(tool):
    lines = [message(i) for i in range(45)]
    # Given newest first, as a server page comes: the pages follow the times.
    tool.expect("saved 45\n", "chat", "save", "partner", stdin=("\n".join(reversed(lines)) + "\n").encode())
    for offset, first, count in ((0, 25, 20), (20, 5, 20), (40, 0, 5), (45, 0, 0)):
        got = tool.out("chat", "page", "partner", str(offset)).splitlines()
        want = [f"m{i:02d} partner {BASE_MS + i * 1000} false MSG_TEXT text {i}" for i in range(first, first + count)]
        if got != want:
            fail(f"page at {offset}: got {got}, expected {want}")
    tool.expect(f"bounds {BASE_MS} {BASE_MS + 44000}\n", "chat", "bounds", "partner")
    tool.expect("bounds min min\n", "chat", "bounds", "nobody")
    tool.expect("true\n", "chat", "hasdata", "partner")
    tool.expect("false\n", "chat", "hasdata", "nobody")

    # A page saved again with a read message marks the earlier ones of its sender; the one without
    # content is not stored.
    page = [message(3, read=True), message(2), message(44, "me", read=True, content=False)]
    tool.expect("saved 2\n", "chat", "save", "partner", stdin=("\n".join(page)).encode())
    got = tool.out("chat", "page", "partner", "40").splitlines()
    reads = [line.split(" ")[3] for line in got]
    if reads != ["true", "true", "true", "true", "false"]:
        fail(f"read marks after the second save: {got}")
    tool.expect(f"m04 partner {BASE_MS + 4000} true MSG_TEXT text 4\n", "chat", "setread", "partner", "M04")
    tool.expect("", "chat", "setread", "partner", "unknown")
    tool.expect("", "chat", "updateread", "partner", "partner", str(BASE_MS - 1))
    got = tool.out("chat", "updateread", "partner", "partner", str(BASE_MS + 6000)).splitlines()
    if [line.split(" ")[0] for line in got] != ["m05", "m06"]:
        fail(f"updateread: {got}")

    # A mid with quotes is only a name; contents keep to one line.
    odd = "a'b\"c; DROP TABLE x"
    tricky = json.dumps({"messageId": "q1", "fromMid": odd, "time": str(BASE_MS), "read": False,
                         "content": {"type": "MSG_GIPHY", "content": "line\nfake 0 0 true MSG_TEXT x\\"}})
    tool.expect("saved 1\n", "chat", "save", odd, stdin=tricky.encode())
    tool.expect(f"q1 {odd} {BASE_MS} false MSG_GIPHY line\\nfake 0 0 true MSG_TEXT x\\\\\n", "chat", "page", odd, "0")
    if "ChatMessage_" + odd not in tool.out("collections").splitlines():
        fail("the quoted mid's collection is missing")

    # A bad line stores nothing of its input.
    tool.expect_usage("chat", "save", "fresh", stdin=(message(1) + "\n{not json}\n").encode())
    tool.expect_usage("chat", "save", "fresh", stdin=b'{"messageId": "x", "bogus": 1}\n')
    tool.expect_usage("chat", "save", "fresh", stdin=b'{"messageId":"' + b"x" * (1 << 20) + b'"}\n')
    tool.expect("false\n", "chat", "hasdata", "fresh")
    for args in (("chat", "page", "partner", "-1"), ("chat", "page", "partner", "x"), ("chat", "page", "partner"),
                 ("chat", "updateread", "p", "p", "99999999999999999"), ("chat", "bogus", "p")):
        tool.expect_usage(*args)


def check_histories_and_sets(tool):
    result = tool.run("sticker", "save", "no-slash")
    if result.returncode != 0 or result.stdout or b"Illegal Giphy URL: no-slash" not in result.stderr:
        fail(f"a sticker without an id: exit {result.returncode}, {result.stdout!r}, {result.stderr!r}")
    for i in range(10):
        tool.out("--now-ms", str(BASE_MS + i * 1000), "gif", "save", f"https://media.example/media/id{i}/200w.gif")
    tool.out("--now-ms", str(BASE_MS + 20000), "gif", "save", "https://other.example/ID3/giphy.gif")
    want = ["https://media.example/media/id3/200w.gif"] + [
        f"https://media.example/media/id{i}/200w.gif" for i in (9, 8, 7, 6, 5, 4, 2)]
    tool.expect("\n".join(want) + "\n", "gif", "list")
    tool.out("gif", "clear")
    tool.expect("", "gif", "list")
    tool.expect("no-slash\n", "sticker", "list")

    tool.out("--now-ms", str(BASE_MS), "search-sticker", "save", "Cat")
    tool.out("--now-ms", str(BASE_MS + 1), "search-sticker", "save", "dog")
    tool.out("--now-ms", str(BASE_MS + 2), "search-sticker", "save", "cat")
    tool.expect("Cat\ndog\n", "search-sticker", "list")
    tool.expect("", "search-gif", "list")

    tool.out("viewed", "save", "p1")
    tool.out("viewed", "save", "p1")
    tool.expect("p1\n", "viewed", "list")
    tool.out("newitem", "update", "a", "b", "a")
    tool.expect("a\nb\n", "newitem", "list")
    tool.out("newitem", "update")
    tool.expect("", "newitem", "list")
    tool.out("campaign", "save", "c")
    tool.out("campaign", "clear")
    tool.expect("", "campaign", "list")


def check_counters_pushes_likes(tool):
    tool.expect("0\n", "count", "get", "ShopList1st")
    tool.expect("1\n", "count", "inc", "ShopList1st")
    tool.expect("2\n", "count", "inc", "ShopList1st")
    tool.expect("2\n", "count", "get", "ShopList1st")
    tool.expect_usage("count", "inc", "NoSuchEvent")

    now = BASE_MS + 3600_000
    tool.out("push", "add", "TicketExpire", "past", "soon gone", str(now - 1), "NewLikeChallenge", "future",
             "a|b", str(now + 60000), "TicketExpire", "later", "x", str(now + 120000))
    tool.expect(f"NewLikeChallenge future|a|b {now + 60000}\nTicketExpire later|x {now + 120000}\n",
                "--now-ms", str(now), "push", "active")
    tool.out("push", "delete", "TicketExpire")
    tool.expect(f"NewLikeChallenge future|a|b {now + 60000}\n", "--now-ms", str(now), "push", "active")
    tool.expect("", "--now-ms", str(now + 60001), "push", "active")
    tool.expect_usage("push", "add", "TicketExpire", "t", "m")
    tool.expect_usage("push", "add", "Nope", "t", "m", "1")

    tool.expect("0\n", "likes", "get", "post")
    tool.out("likes", "save", "post", "12")
    tool.out("likes", "save", "POST", "13")
    tool.expect("13\n", "likes", "get", "post")
    tool.out("likes", "clear")
    tool.expect("0\n", "likes", "get", "post")
    tool.expect_usage("likes", "save", "post", "many")

    tool.expect("true\n", "activity", "hasupdate", "Activity", "10")
    tool.out("activity", "save", "Activity", "10")
    tool.expect("false\n", "activity", "hasupdate", "Activity", "10")
    tool.expect("true\n", "activity", "hasupdate", "activity", "11")


def check_notify(tool):
    default = tool.out("notify", "get")
    if not default.startswith('{"Id":0,"SleepTimeMode":false,"SleepTimeStartHour":23,'):
        fail(f"default settings: {default!r}")
    setting = json.dumps({"pushTimePeriodSetting": {"isOn": True, "timePeriod": {"startTime": {"hours": 22}}},
                          "pushSettings": [{"type": "FOLLOWER", "isOn": False}]})
    tool.out("notify", "save", setting, "false", "true")
    stored = json.loads(tool.out("notify", "get"))
    want = {"SleepTimeMode": True, "SleepTimeStartHour": 22, "SleepTimeStartMinutes": 0, "SleepTimeEndHour": 7,
            "Followed": False, "PostLike": True, "GlobalNotify": True, "GachaTicketTerm": False,
            "LocalChallengePush": True}
    if list(stored)[0] != "Id" or stored["Id"] == 0 or any(stored[k] != v for k, v in want.items()):
        fail(f"stored settings: {stored}")
    tool.expect_usage("notify", "save", "{not json", "true", "true")
    tool.expect_usage("notify", "save", "{}", "yes", "true")


def check_records(tool):
    tool.expect('{"IsWishOnce":false}\n', "tutorial", "get", "item")
    tool.out("tutorial", "set", "shop", "SpinCount", "3")
    tool.out("tutorial", "set", "post", "IsLikeOnce", "true")
    tool.expect('{"IsOpenShopConfirmViewFirst":false,"IsOpenSpinBonusPopOnce":false,"SpinCount":3,'
                '"HasOpenRentalPostCreateOnce":false}\n', "tutorial", "get", "shop")
    tool.out("prompt", "set", "review", "BaseTimeStampMillis", str(BASE_MS))
    tool.expect(f'{{"BaseTimeStampMillis":{BASE_MS},"AlreadyFirstShow":false,"PostCount":0,"NoShow":false}}\n',
                "prompt", "get", "review")
    for args in (("tutorial", "set", "shop", "SpinCount", '"x"'), ("tutorial", "set", "shop", "Nope", "1"),
                 ("tutorial", "set", "shop", "SpinCount", "null"), ("tutorial", "set", "shop", "SpinCount", "1e99"),
                 ("tutorial", "get", "nothing"), ("prompt", "set", "linkage", "IsComplete", "1"),
                 ("delete-tutorial", "now")):
        tool.expect_usage(*args)
    tool.out("delete-tutorial")
    tool.expect('{"IsOpenShopConfirmViewFirst":false,"IsOpenSpinBonusPopOnce":false,"SpinCount":0,'
                '"HasOpenRentalPostCreateOnce":false}\n', "tutorial", "get", "shop")
    tool.expect(f'{{"BaseTimeStampMillis":{BASE_MS},"AlreadyFirstShow":false,"PostCount":0,"NoShow":false}}\n',
                "prompt", "get", "review")


def main():
    tool_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as data:
        tool = Tool(tool_dir, data)
        help_text = subprocess.run([str(tool.tool), "--help"], capture_output=True, env=tool.env).stdout.decode()
        if "chat page MID OFFSET" not in help_text or "--now-ms" not in help_text:
            fail("--help does not show the stores")
        tool.expect_usage("--now-ms", "soon", "chat", "hasdata", "x")
        check_chat_pages(tool)
        check_histories_and_sets(tool)
        check_counters_pushes_likes(tool)
        check_notify(tool)
        check_records(tool)
    if failures:
        print(f"{len(failures)} failure(s)", file=sys.stderr)
        sys.exit(1)
    print("localdb stores: all checks passed")


if __name__ == "__main__":
    main()
