#!/usr/bin/env python3
"""Runs chatprobe scripts against its in-process seeded local server and checks what it prints: a
room opened from an empty cache with the newest server page, then reopened by a second run from its
cache with the latest messages at the newest cached time and no row twice; a client refused every
stream call making three quick attempts, then pausing 10 s; restarts after a dropped stream and a
new access token, each caught up by a refresh; the clock mend (the wall clock set forward keeps a
live stream, set back it still drops a silent one); the partner's messages, GIFs (one off the GIF
host shown deleted), typing and read marks; own sends, the banned word's send error, typing, read
marks and receipts; approving and rejecting a request; 15,000 idle frames under 1 ms each; and the
bad lines and arguments.

    chatprobe_check.py BIN_DIR [cache|retry|live|answers|clock|idle|lines]  (all parts without one)
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

START_MS = 1767225600000  # 2026-01-01T00:00:00Z, where the probe's clock starts
MINUTE_MS = 60 * 1000
HOUR_MS = 60 * MINUTE_MS
FRAMES_PER_SECOND = 60

ME, ANN, BOB, CAT = "mid-me", "mid-ann", "mid-bob", "mid-cat"
VOICE_PASSWORD = "vz-room-secret"
NG_WORD = "forbiddenword"


def message(number, sender, at, text=None):
    return {"id": "m%02d" % number, "from": sender, "time": at, "type": "MSG_TEXT",
            "content": text if text is not None else f"message {number}"}


# 25 messages 3 hours apart, the last at 23:00 UTC the evening before the clock starts: the newest
# 20 make the first page (three days in UTC, four in Tokyo) and leave 5 older ones.
ANN_MESSAGES = [message(n, ANN if n % 2 else ME, START_MS - HOUR_MS - (25 - n) * 3 * HOUR_MS) for n in range(1, 26)]
NEWEST_MS = ANN_MESSAGES[-1]["time"]

SEED = {
    "accounts": [{"uid": "probe-user", "signin": {"profile": {"name": "Me", "mid": ME}}}],
    "people": [{"mid": ANN, "name": "Ann", "thumb": "", "online": "OLINE"},
               {"mid": BOB, "name": "Bob", "thumb": "", "online": "OTHER"},
               {"mid": CAT, "name": "Cat", "thumb": "", "online": "OTHER"}],
    "ngwords": [NG_WORD],
    "chats": {"rooms": [
        {"id": "room-ann", "members": [ME, ANN], "permission": {ME: "APPROVED", ANN: "APPROVED"}, "voice": True,
         "voice_encrypt": VOICE_PASSWORD, "last_read": {ME: ANN_MESSAGES[-6]["time"], ANN: NEWEST_MS},
         "messages": ANN_MESSAGES},
        # Bob asked to talk: his side waits for my answer.
        {"id": "room-bob", "members": [ME, BOB], "permission": {ME: "APPROVE_PENDING", BOB: "REQUEST_PENDING"},
         "voice": False, "last_read": {}, "messages": [message(90, BOB, START_MS - HOUR_MS, "hello?")]},
        {"id": "room-cat", "members": [ME, CAT], "permission": {ME: "APPROVE_PENDING", CAT: "REQUEST_PENDING"},
         "voice": False, "last_read": {}, "messages": [message(91, CAT, START_MS - HOUR_MS, "hi there")]},
    ]},
}

EVENT = re.compile(r"^(\d+) (.*)$")


def fail(message_text):
    print(f"FAIL: {message_text}")
    sys.exit(1)


def run(probe, script, folder, arguments=None, seed=None):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    flags = arguments if arguments is not None else ["--seed", str(seed)]
    return subprocess.run([probe, *flags], input=script, cwd=folder, env=environment, timeout=600,
                          capture_output=True, text=True)


def ran(probe, script, folder, seed, what):
    result = run(probe, script, folder, seed=seed)
    if result.returncode != 0:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()}\n{result.stdout}")
    if VOICE_PASSWORD in result.stdout or VOICE_PASSWORD in result.stderr:
        fail(f"{what}: the room's voice password was shown")
    return result.stdout.splitlines()


def events(lines, pattern):
    """(frame, match) of each event line whose text matches."""
    found = []
    for line in lines:
        event = EVENT.match(line)
        if event:
            matched = re.fullmatch(pattern, event.group(2))
            if matched:
                found.append((int(event.group(1)), matched))
    return found


def expect(lines, line, what):
    if line not in lines:
        fail(f"{what}: no line {line!r} in\n" + "\n".join(lines))


def after(lines, echo):
    """The lines after the echo of a script line (its last occurrence)."""
    marks = [i for i, line in enumerate(lines) if line == "> " + echo]
    if not marks:
        fail(f"no echo of {echo!r}")
    return lines[marks[-1] + 1:]


def until_next_echo(lines):
    for i, line in enumerate(lines):
        if line.startswith("> "):
            return lines[:i]
    return lines


def block(lines, echo):
    return until_next_echo(after(lines, echo))


def with_frames(lines, echo):
    """What a script line and the one after it printed."""
    rest = after(lines, echo)
    marks = [i for i, line in enumerate(rest) if line.startswith("> ")]
    return rest[:marks[1]] if len(marks) > 1 else rest


def blocks(lines, echo):
    """What each run of a script line printed, in order."""
    return [until_next_echo(lines[i + 1:]) for i, line in enumerate(lines) if line == "> " + echo]


def rows(printed):
    """The model line and the message rows of one print: (model, [(row id, kind, msgid, rest)])."""
    model = next((line for line in printed if line.startswith("model ")), None)
    if model is None:
        fail("print gave no model line:\n" + "\n".join(printed))
    found = []
    for line in printed:
        parts = line.split(" ", 4)
        if parts[0] == "row" and len(parts) >= 3:
            found.append((parts[1], parts[2], parts[3] if len(parts) > 3 else "", parts[4] if len(parts) > 4 else ""))
    return model, found


def message_ids(found):
    return [msgid for _, kind, msgid, _ in found if kind in ("text", "gif", "deleted", "voice")]


def check_cache(probe, seed, folder):
    first = ran(probe, "open mid-ann\nprint\n", folder, seed, "first opening")
    calls = [m.group(0) for _, m in events(first, r"rpc (GetPreviousMessageList|GetLatestMessageList) .*")]
    if not calls or not calls[0].startswith("rpc GetPreviousMessageList") or "offset_time=-62135596800000" not in calls[0]:
        fail(f"the empty cache's opening asked {calls} instead of the newest previous page")
    expect(first, "open true", "first opening")
    model, found = rows(block(first, "print"))
    for part in ("mid=mid-ann", "hasnext=true", "voice=true", "permission=APPROVED", 'name="Ann"',
                 "items=20"):
        if part not in model.split(" "):
            fail(f"first opening: {part} missing from {model}")
    ids = message_ids(found)
    if ids != ["m%02d" % n for n in range(6, 26)]:
        fail(f"first opening: message rows {ids}")
    if not any(kind == "date" for _, kind, _, _ in found) or not any(kind == "unread" for _, kind, _, _ in found):
        fail(f"first opening: no date or unread row in {found}")
    # My last read is m20: the unread line stands right before the first of Ann's later messages.
    kinds = [(kind, msgid) for _, kind, msgid, _ in found]
    unread_at = kinds.index(("unread", ""))
    if kinds[unread_at + 1] != ("text", "m21"):
        fail(f"first opening: the unread line stands before {kinds[unread_at + 1]}")

    second = ran(probe, "open mid-ann\nprint\nmore\nprint\n", folder, seed, "reopening from the cache")
    calls = [m.group(0) for _, m in events(block(second, "open mid-ann"), r"rpc (GetPreviousMessageList|GetLatestMessageList) .*")]
    if len(calls) != 1 or not calls[0].startswith("rpc GetLatestMessageList") or f"offset_time={NEWEST_MS}" not in calls[0]:
        fail(f"the reopening asked {calls} instead of the latest messages from {NEWEST_MS}")
    expect(second, "open true", "reopening")
    _, found = rows(block(second, "print"))
    ids = message_ids(found)
    if len(ids) != len(set(ids)) or ids[-1] != "m25" or "m06" not in ids:
        fail(f"reopening: message rows {ids} (each once, to m25)")
    # The five older messages are not cached: the next page comes from the server.
    older = block(second, "more")
    if not events(older, r"rpc GetPreviousMessageList .*") or "more true" not in older:
        fail(f"the older page: {older}")
    model, found = rows(after(second, "print"))
    ids = message_ids(found)
    if ids != ["m%02d" % n for n in range(1, 26)] or "hasnext=false" not in model.split(" "):
        fail(f"after the older page: {model} {ids}")


def check_retry(probe, seed, folder):
    lines = ran(probe, "server refuse 1000\nclient new\nframes 1500\n", folder, seed, "refused streams")
    opens = [frame for frame, _ in events(lines, r"server open \d+")]
    if len(opens) < 4:
        fail(f"refused streams: opens at {opens}")
    if opens[2] - opens[0] >= 5 * FRAMES_PER_SECOND:
        fail(f"refused streams: the first three attempts at {opens[:3]} are not quick")
    if opens[3] - opens[2] < 10 * FRAMES_PER_SECOND - 2:
        fail(f"refused streams: the fourth attempt at {opens[3]} came before a 10 s pause after {opens[2]}")

    lines = ran(probe, "server refuse 2\nopen mid-ann\nframes 900\nprint\n", folder, seed, "refused, then open")
    opens = [frame for frame, _ in events(lines, r"server open \d+")]
    closes = [frame for frame, _ in events(lines, r"server close \d+")]
    if len(opens) != 3 or len(closes) != 2:
        fail(f"refused twice, then open: opens {opens}, closes {closes}")
    # The start that comes after the opening catches the room up.
    if "open true" not in lines or "refresh true" not in lines[lines.index("open true"):]:
        fail("refused twice, then open: the start after the opening did not catch up:\n" + "\n".join(lines))


def check_restarts(probe, seed, folder):
    script = "open mid-ann\nframes 30\nserver drop\nframes 120\ntoken\nframes 120\n"
    lines = ran(probe, script, folder, seed, "restarts")
    dropped = block(lines, "server drop") + block(lines, "frames 120")
    if not events(dropped, "server close 1") or not events(after(lines, "server drop"), "server open 2"):
        fail("a dropped stream was not restarted:\n" + "\n".join(dropped))
    refreshed = after(lines, "server drop")
    if refreshed.count("refresh true") < 1:
        fail("the restart after the drop was not caught up")
    token = after(lines, "token")
    refresh_calls = events(token, r"rpc RefreshAccessToken .*")
    if not refresh_calls or "<redacted>" not in refresh_calls[0][1].group(0):
        fail(f"the token refresh's call shows its secret or is missing: {refresh_calls}")
    if not events(token, "server open 3"):
        fail("a new access token did not restart the stream:\n" + "\n".join(token))


def check_clock(probe, seed, folder):
    # Set forward by 5 minutes: the live stream (the server's keep-alive every 30 s) stays.
    lines = ran(probe, "open mid-ann\nwallclock +300\nframes 900\n", folder, seed, "clock set forward")
    if events(lines, r"server (close|open [2-9]).*"):
        fail("the wall clock set forward dropped a live stream")
    # Set back by an hour with the server silent: two minutes later the stream still restarts.
    lines = ran(probe, "open mid-ann\nserver keepalive off\nwallclock -3600\nframes 8100\n", folder, seed, "clock set back")
    closes = [frame for frame, _ in events(lines, "server close 1")]
    if not closes or not events(lines, "server open 2"):
        fail("the wall clock set back kept a silent stream")
    if not 120 * FRAMES_PER_SECOND <= closes[0] <= 132 * FRAMES_PER_SECOND:
        fail(f"the silent stream ended at frame {closes[0]}, not two minutes after it fell silent")


def check_live(probe, seed, folder):
    script = "\n".join([
        "open mid-ann",
        "peer mid-ann say こんにちは  世界",
        "peer mid-ann typing",
        "print",
        "say hello there", "frames 20",
        "say this has a forbiddenword in it", "frames 20",
        "typing", "frames 20",
        "read m25", "frames 20",
        "gif https://gif.invalid/media/ok/giphy.gif", "frames 20",
        "peer mid-ann gif https://elsewhere.example/media/x/giphy.gif",
        "peer mid-ann gif https://gif.invalid/media/fine/giphy.gif",
        "client send mid-ann raw words", "frames 20",
        "voice https://voice.invalid/v/1.zip", "frames 20",
        "print",
        "peer mid-bob say not in this room",
        "print",
    ]) + "\n"
    lines = ran(probe, script, folder, seed, "live events")
    said = block(lines, "peer mid-ann say こんにちは  世界")
    peer_messages = events(said, r"message (\S+) mid-ann")
    if len(peer_messages) != 1:
        fail(f"the partner's message: {said}")
    peer_id = peer_messages[0][1].group(1)
    if not events(block(lines, "peer mid-ann typing"), "typing"):
        fail("no typing event for the partner's notice")
    first_print, later_print, other_room_print = blocks(lines, "print")
    _, found = rows(first_print)
    if not any(kind == "text" and msgid == peer_id and rest.endswith('stream "こんにちは  世界"')
               for _, kind, msgid, rest in found):
        fail(f"the partner's message row (its text as written): {found}")
    if found[-1][1] != "typing":
        fail(f"the typing row is not last: {found}")

    # Each send is followed by frames: the client writes one request every 0.1 s.
    sent = with_frames(lines, "say hello there")
    if "sent true" not in sent or not events(sent, r'server got 1 message mid-ann 0 "hello there"') or \
            not events(sent, r"message \S+ mid-me"):
        fail(f"an own message: {sent}")
    banned = with_frames(lines, "say this has a forbiddenword in it")
    if not events(banned, "senderror NGWORD") or events(banned, r"message \S+ mid-me"):
        fail(f"a banned word: {banned}")
    if not events(with_frames(lines, "typing"), "server got 1 typing mid-ann"):
        fail("own typing notice not read by the server")
    if not events(with_frames(lines, "read m25"), "server got 1 read mid-ann m25"):
        fail("own read mark not read by the server")
    if not events(with_frames(lines, "client send mid-ann raw words"), 'server got 1 message mid-ann 0 "raw words"'):
        fail("a raw send was not read by the server")
    voiced = with_frames(lines, "voice https://voice.invalid/v/1.zip")
    if "sent true" not in voiced or not events(voiced, 'server got 1 message mid-ann 1 "https://voice.invalid/v/1.zip"'):
        fail(f"a voice message: {voiced}")
    _, found = rows(later_print)
    gifs = [(kind, rest) for _, kind, _, rest in found if kind in ("gif", "deleted")]
    if not any(kind == "deleted" for kind, _ in gifs) or \
            not any(kind == "gif" and rest.endswith('"https://gif.invalid/media/fine/giphy.gif"') for kind, rest in gifs):
        fail(f"GIF rows (the off-host one deleted): {gifs}")
    if any("elsewhere.example" in rest for _, rest in gifs):
        fail("the off-host GIF's address reached its row")
    if events(block(lines, "peer mid-bob say not in this room"), r"message .*") or rows(other_room_print)[1] != found:
        fail("another room's message reached the open room")

    # A message handed to a stream that died is not lost unsaid: 30 s later it has failed, and the
    # stream that comes back does not send it.
    script = "open mid-ann\nserver refuse 1000\nserver drop\nsay into the void\nframes 1900\nserver refuse 0\nframes 900\n"
    lines = ran(probe, script, folder, seed, "a send into a dead stream")
    said = [frame for frame, _ in events(lines, "senderror FAILED")]
    sent_at = int(EVENT.match(block(lines, "server drop")[-1]).group(1)) if block(lines, "server drop") else 0
    if len(said) != 1 or not 29 * FRAMES_PER_SECOND <= said[0] - sent_at <= 31 * FRAMES_PER_SECOND:
        fail(f"a send into a dead stream: send errors at {said}, the stream dropped at {sent_at}")
    if events(lines, r'server got \d+ message .*"into the void"'):
        fail("a failed send was written after all")
    if not events(after(lines, "server refuse 0"), r"server got \d+ keepalive"):
        fail("the stream did not come back after the refusals ended")

    # Receipts: the partner reads my second message, and my rows up to it turn read. A first run
    # learns the ids the server gives my messages; a second one sends the same and goes on.
    sends = "open mid-ann\nsay first of mine\nframes 20\nsay second of mine\nframes 20\n"
    lines = ran(probe, sends, folder, seed, "receipts, sending")
    own = [m.group(1) for _, m in events(lines, r"message (\S+) mid-me")]
    if len(own) != 2:
        fail(f"receipts: own messages {own}")
    # The catch-up puts the sent messages into the cache, where a receipt finds them.
    script = sends + f"refresh\npeer mid-ann read {own[1]}\nreceipt {own[1]}\nprint\n"
    lines = ran(probe, script, folder, seed, "receipts")
    if [m.group(1) for _, m in events(lines, r"message (\S+) mid-me")] != own:
        fail("receipts: the server gave the same sends other ids")
    if not events(block(lines, f"peer mid-ann read {own[1]}"), f"receipt {own[1]} mid-ann"):
        fail("the partner's read mark gave no receipt")
    reread = [line for line in block(lines, f"receipt {own[1]}") if line.startswith("reread")]
    if not reread or own[1] not in reread[0]:
        fail(f"receipt: {reread}")
    _, found = rows(block(lines, "print"))
    states = {msgid: rest.split(" ")[1] for _, kind, msgid, rest in found if kind == "text"}
    if states.get(own[0]) != "read" or states.get(own[1]) != "read":
        fail(f"receipt: own rows {states}")


def check_answers(probe, seed, folder):
    # A rejection leaves the open room as it is; the room opened again shows it.
    script = "open mid-bob room-bob\nprint\napprove\nprint\nclose\nopen mid-cat\nreject\nclose\nopen mid-cat\nprint\n"
    lines = ran(probe, script, folder, seed, "answers")
    if not events(block(lines, "open mid-bob room-bob"), r'rpc JoinRoom room_id="room-bob"'):
        fail("a room opened by its id did not join by it")
    model, _ = rows(blocks(lines, "print")[0])
    if "permission=APPROVE_PENDING" not in model.split(" "):
        fail(f"a request waiting for my answer: {model}")
    approved = block(lines, "approve")
    if not events(approved, r'rpc ApproveMessagePermission target_mid="mid-bob"') or "answer SUCCESS" not in approved:
        fail(f"approve: {approved}")
    printed = [line for line in after(lines, "approve") if line.startswith("model ")]
    if "permission=APPROVED" not in printed[0].split(" "):
        fail(f"after approving: {printed[0]}")
    rejected = block(lines, "reject")
    if not events(rejected, r'rpc RejectMessagePermission target_mid="mid-cat"') or "answer SUCCESS" not in rejected:
        fail(f"reject: {rejected}")
    if "permission=REQUIRE_REQUEST" not in printed[-1].split(" "):
        fail(f"after rejecting: {printed[-1]}")
    lines = ran(probe, "open mid-bob room-none\n", folder, seed, "an unknown room")
    if "open false" not in lines:
        fail(f"an unknown room: {lines}")


IDLE_FRAMES = 15000


def check_idle(probe, seed, folder):
    # The same opening with and without the idle frames: the difference is what they cost.
    def timed(script):
        began = time.monotonic()
        ran(probe, script, folder, seed, "idle frames")
        return time.monotonic() - began

    base = min(timed("open mid-ann\nframes 1\n") for _ in range(2))
    idle = timed(f"open mid-ann\nframes {IDLE_FRAMES}\n")
    per_frame_ms = (idle - base) * 1000 / IDLE_FRAMES
    print(f"idle frame: {per_frame_ms:.3f} ms")
    if per_frame_ms >= 1:
        fail(f"an idle frame costs {per_frame_ms:.3f} ms")


BAD_LINES = [
    "bogus",
    "open",
    "open a b c",
    "server",
    "server refuse x",
    "server refuse -1",
    "server keepalive maybe",
    "server nap",
    "wallclock 5",
    "wallclock +x",
    "peer mid-ann dance",
    "peer mid-ann say",
    "peer mid-ann gif",
    "client",
    "client ref",
    "client send mid-ann",
    "client fly",
    "say",
    "gif",
    "more now",
    "frames -1",
    'say "unterminated',
]


def check_lines(probe, seed, folder):
    for line in BAD_LINES:
        result = run(probe, f"{line}\nprint\n", folder, seed=seed)
        if result.returncode != 2 or "line 1" not in result.stderr or len(result.stderr.strip().splitlines()) != 1:
            fail(f"bad line {line!r}: exit {result.returncode}, stderr {result.stderr!r}")
        if any(line.startswith("model ") for line in result.stdout.splitlines()):
            fail(f"bad line {line!r}: the script went on")
    for arguments in ([], ["--seed"], ["--seed", str(seed), "--tz", "+25:00"], ["--seed", str(seed), "--what"],
                      ["--seed", str(Path(folder) / "missing.json")]):
        result = run(probe, "", folder, arguments=arguments)
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1:
            fail(f"bad arguments {arguments}: exit {result.returncode}, stderr {result.stderr!r}")
    result = run(probe, "", folder, arguments=["--help"])
    if result.returncode != 0 or not result.stdout.startswith("usage: chatprobe --seed FILE"):
        fail(f"--help: exit {result.returncode}, {result.stdout[:80]!r}")
    # A day line is local to --tz: m25 at 23:00 UTC is already the next day in Tokyo.
    result = run(probe, "open mid-ann\nprint\n", folder, arguments=["--seed", str(seed), "--tz", "+09:00"])
    days = [line.split(" ")[3] for line in result.stdout.splitlines() if line.startswith("row ") and " date " in line]
    if result.returncode != 0 or not days or days[-1] != "2026-01-01":
        fail(f"--tz +09:00: day rows {days}; {result.stderr.strip()}")


PARTS = {"cache": check_cache, "retry": check_retry, "restarts": check_restarts, "clock": check_clock,
         "live": check_live, "answers": check_answers, "idle": check_idle, "lines": check_lines}


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] not in PARTS):
        print(__doc__)
        sys.exit(2)
    probe = str(Path(sys.argv[1]).resolve() / "chatprobe")
    parts = list(PARTS) if len(sys.argv) == 2 else [sys.argv[2]]
    for part in parts:
        # Each part starts from an empty cache; the cache part's second run reuses the first's.
        with tempfile.TemporaryDirectory() as folder:
            seed = Path(folder) / "seed.json"
            seed.write_text(json.dumps(SEED, ensure_ascii=False))
            PARTS[part](probe, seed, folder)
    print("OK")


if __name__ == "__main__":
    main()
