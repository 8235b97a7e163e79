#!/usr/bin/env python3
"""Runs chatprobe scripts against its in-process seeded local server and checks what it prints: a
room opened from an empty cache with the newest server page, then reopened by a second run from its
cache with the latest messages at the newest cached time and no row twice; a client refused every
stream call making three quick attempts, then pausing 10 s; restarts after a dropped stream and a
new access token, each caught up by a refresh; the clock mend (the wall clock set forward keeps a
live stream, set back it still drops a silent one); the partner's messages, GIFs (one off the GIF
host shown deleted), typing and read marks; own sends, the banned word's send error, typing, read
marks and receipts; approving and rejecting a request; 15,000 idle frames under 1 ms each; and the
bad lines and arguments. The voice recorder sheet: a 440 Hz tone recorded, stopped and sent as a
44,100 Hz mono WAV file at that pitch, silent after the recording; a send while recording from a
WAV source, and a 5 s preview of the 180 s clip; the sheet closed while recording or previewing
ending the microphone or the playback, and a microphone gone while recording; silence stopped at once refused back to First with
the error, recording again, and a silent send refused; a recording left running ending by itself
at 03:00, through the silence test (refused when silent); the microphone permission granted,
denied, denied for good and without a device, with the log lines and the permission journal; and
the sheet's pictures in each state, their texts read back by OCR; and the bad microphone and
recorder lines and arguments. The chat screen: date cells "M/d(ddd)" with Japanese day names and
times in the device's zone; a typed text shown only once the stream echoes it, a refused send and
a banned word with their dialogs; the message menus by sender with the copy's clipboard and toast
and the report; a message request approved and one deleted; a shared stream client's reference and
an own client's stream; the voice tip once per 3 s; focus taking the bar down and back, and an
empty partner; the keyboard, the scrolling rules, the menu's pivots, the picker and the header; a recorded voice uploaded as an archive that only the room's password opens; a held
upload that ends after the chat closed sending nothing; a partner's voice played through the null
sink at its pitch; the screen's pictures read back by OCR; and the bad screen lines and
arguments. The talk list: a seeded list newest first below a request entry reading "99+" for 100
unread requests, the texts of voice, sticker and empty talks and their dates; a partner's message
moving their row just below the entry with "scrolled top" while the list stands at its top, and
not when it is drawn away; my own words moving nothing; 23 requests paged in three calls after the
server's time cursors, their row ids growing; a request tapped, approved and removed, the last
removal closing the request list; a tapped talk opening the chat on the list's stream and its
closing reloading the list; the back key and clear releasing the stream and resetting the chat
badge; the pictures of the lists read back by OCR; and the bad talk lines.

    chatprobe_check.py BIN_DIR [cache|retry|restarts|clock|live|answers|idle|lines|miclines|recorderlines|
                                tone|leaving|silence|limit|silentlimit|permission|pictures|screendates|screentext|
                                screenmenus|screenrequest|screenrefs|screentip|screenfocus|screenmoves|screenvoice|screenlate|
                                screenpeer|screenpictures|screenlines|screenmorelines|talklist|talkrequests|talktap|
                                talkpictures|talklines|talkmorelines]  (all parts without one)
"""
import array
import datetime
import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import wave
from pathlib import Path

from screentext import missing_texts, png_size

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

    # The server refuses the next message with the error it is told; the one after goes through.
    script = "open mid-ann\nserver senderror FAILED\nsay refused now\nframes 20\nsay fine now\nframes 20\n"
    lines = ran(probe, script, folder, seed, "a refusal on demand")
    refused, fine = with_frames(lines, "say refused now"), with_frames(lines, "say fine now")
    if not events(refused, "senderror FAILED") or events(refused, r"message \S+ mid-me") or \
            not events(fine, r"message \S+ mid-me") or events(fine, "senderror .*"):
        fail(f"a refusal on demand: {refused} {fine}")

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
    "server senderror SOMETIMES",
    'say "unterminated',
]

# The microphone's settings and the recorder: its own table, run beside the others.
MIC_BAD_LINES = [
    "mic",
    "mic fly",
    "mic devices",
    "mic devices Desk Mic,,Spare",
    "mic devices ,",
    "mic permission",
    "mic permission maybe",
    "mic permission granted now",
    "mic source",
    "mic source noise",
    "mic source silence now",
    "mic source tone 440",
    "mic source tone 0 0.5",
    "mic source tone 440 1.5",
    "mic source tone 440 -0.1",
    "mic source tone x 0.5",
    "mic source wav",
    "mic source wav no-such.wav",
    "mic source wav .",
]

RECORDER_BAD_LINES = [
    "recorder",
    "recorder shut",
    "recorder check now",
    "rec",
    "rec mic",
    "rec jump",
    "rec mic now",
]


def check_bad_lines(probe, seed, folder, table):
    for line in table:
        result = run(probe, f"{line}\nprint\n", folder, seed=seed)
        if result.returncode != 2 or "line 1" not in result.stderr or len(result.stderr.strip().splitlines()) != 1:
            fail(f"bad line {line!r}: exit {result.returncode}, stderr {result.stderr!r}")
        if any(line.startswith("model ") for line in result.stdout.splitlines()):
            fail(f"bad line {line!r}: the script went on")


def check_bad_arguments(probe, folder, table):
    for arguments in table:
        result = run(probe, "", folder, arguments=arguments)
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1:
            fail(f"bad arguments {arguments}: exit {result.returncode}, stderr {result.stderr!r}")


def check_recorder_lines(probe, seed, folder):
    check_bad_lines(probe, seed, folder, RECORDER_BAD_LINES)
    # --out and --clips want a value; --clips a folder it can make.
    check_bad_arguments(probe, folder, [["--seed", str(seed), "--out"], ["--seed", str(seed), "--clips"],
                                        ["--seed", str(seed), "--clips", str(seed)],
                                        ["--seed", str(seed), "--clips", str(seed / "under-a-file")]])


def check_lines(probe, seed, folder):
    check_bad_lines(probe, seed, folder, BAD_LINES)
    check_bad_arguments(probe, folder, [[], ["--seed"], ["--seed", str(seed), "--tz", "+25:00"],
                                        ["--seed", str(seed), "--what"], ["--seed", str(Path(folder) / "missing.json")]])
    result = run(probe, "", folder, arguments=["--help"])
    if result.returncode != 0 or not result.stdout.startswith("usage: chatprobe --seed FILE"):
        fail(f"--help: exit {result.returncode}, {result.stdout[:80]!r}")
    # A day line is local to --tz: m25 at 23:00 UTC is already the next day in Tokyo.
    result = run(probe, "open mid-ann\nprint\n", folder, arguments=["--seed", str(seed), "--tz", "+09:00"])
    days = [line.split(" ")[3] for line in result.stdout.splitlines() if line.startswith("row ") and " date " in line]
    if result.returncode != 0 or not days or days[-1] != "2026-01-01":
        fail(f"--tz +09:00: day rows {days}; {result.stderr.strip()}")


# --- the voice recorder sheet and its microphone

RATE = 44100
CLIP_FRAMES = 180 * RATE


def recorder_run(probe, seed, folder, lines, what, extra=()):
    """Runs a recorder script with --clips and --out in the folder; its output lines."""
    clips = Path(folder) / "clips"
    result = run(probe, "\n".join(lines) + "\n", folder,
                 arguments=["--seed", str(seed), "--clips", str(clips), "--out", str(Path(folder) / "shots"), *extra])
    if result.returncode != 0:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()}\n{result.stdout}")
    return result.stdout.splitlines()


def recorder_events(lines):
    """(frame, text) of the recorder's own event lines, in order."""
    kinds = ("rec ", "recorder ", "clip ", "mic ", "preview ", "permission ", "log ")
    return [(int(m.group(1)), m.group(2)) for m in map(EVENT.match, lines) if m and m.group(2).startswith(kinds)]


def in_order(found, wanted, what):
    """Each wanted text appears among the found texts, in this order."""
    texts = [text for _, text in found]
    at = 0
    for text in wanted:
        try:
            at = texts.index(text, at) + 1
        except ValueError:
            fail(f"{what}: no {text!r} after {texts[:at]} in\n" + "\n".join(texts))


def frame_of(found, text, what):
    frames = [frame for frame, said in found if said == text]
    if not frames:
        fail(f"{what}: no {text!r} in " + "\n".join(said for _, said in found))
    return frames


def read_clip(path):
    """(rate, channels, samples as ints) of a 16-bit PCM WAV file, read by Python's own reader."""
    with wave.open(str(path), "rb") as clip:
        if clip.getsampwidth() != 2:
            fail(f"{path}: {8 * clip.getsampwidth()}-bit samples")
        data = clip.readframes(clip.getnframes())
        rate, channels = clip.getframerate(), clip.getnchannels()
    samples = array.array("h", data)
    if sys.byteorder == "big":
        samples.byteswap()
    return rate, channels, samples


def pitch(samples, first, last, rate=RATE):
    """The frequency of a tone between two frames, from its rising zero crossings."""
    rising = sum(1 for i in range(first + 1, last) if samples[i - 1] < 0 <= samples[i])
    return rising * rate / (last - first)


def check_tone(probe, seed, folder):
    # A 440 Hz tone recorded for 2 s on the first of two microphones, stopped and sent.
    lines = recorder_run(probe, seed, folder, [
        "mic devices Desk Mic, Spare", "mic source tone 440 0.5", "recorder open", "rec mic", "wait 2", "rec stop",
        "frames 5", "rec send", "frames 30"], "a tone")
    found = recorder_events(lines)
    in_order(found, ["recorder open", "rec state First", "rec buttons dispose=off send=off centre=mic", "rec state Recording",
                     "rec buttons dispose=on send=on centre=stop", "mic start Desk Mic", 'rec time "00:01"',
                     'rec time "00:02"', "rec state Recorded", "rec buttons dispose=on send=on centre=play",
                     "rec loading shown", "mic end", "rec loading hidden", "clip 1 180.000", "recorder closed"], "a tone")
    if any(text in ("rec error shown", "rec state First") for _, text in found[2:]):
        fail("a tone was refused as silence")
    rate, channels, samples = read_clip(Path(folder) / "clips" / "1.wav")
    if (rate, channels, len(samples)) != (RATE, 1, CLIP_FRAMES):
        fail(f"the sent clip: {rate} Hz, {channels} channels, {len(samples)} frames")
    heard = pitch(samples, RATE // 10, RATE * 19 // 10)
    if abs(heard - 440) > 4:
        fail(f"the sent clip's tone is {heard:.1f} Hz")
    if max(abs(v) for v in samples[RATE // 10:RATE]) < 0.45 * 32767:
        fail("the sent clip's tone lost its loudness")
    # Past what was recorded the whole clip is there, silent.
    if any(samples[RATE * 5 // 2:]):
        fail("the sent clip is not silent after the recording")

    # A clip that cannot be written ends the run with one line that names it, after the send.
    clip_path = Path(folder) / "clips" / "1.wav"
    clip_path.unlink()
    clip_path.mkdir()
    script = "mic devices Desk Mic\nmic source tone 440 0.5\nrecorder open\nrec mic\nwait 1\nrec stop\nframes 5\nrec send\nframes 5\n"
    result = run(probe, script, folder, arguments=["--seed", str(seed), "--clips", str(Path(folder) / "clips")])
    if result.returncode != 1 or len(result.stderr.strip().splitlines()) != 1 or "1.wav" not in result.stderr or \
            not events(result.stdout.splitlines(), r"clip 1 180\.000"):
        fail(f"an unwritable clip: exit {result.returncode}, stderr {result.stderr!r}")
    clip_path.rmdir()

    # Sent while recording: the clip made so far, without Recorded on the way; a WAV file heard at
    # 22,050 Hz comes out at the clip's 44,100 Hz with its pitch.
    source = Path(folder) / "tone.wav"
    with wave.open(str(source), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(22050)
        out.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 660 * i / 22050)))
                                 for i in range(22050 * 3)))
    lines = recorder_run(probe, seed, folder, [
        "mic devices Desk Mic", f"mic source wav {source}", "recorder open", "rec mic", "wait 1.5", "rec send",
        "frames 30"], "a send while recording")
    found = recorder_events(lines)
    in_order(found, ["rec state Recording", "rec loading shown", "mic end", "clip 1 180.000", "recorder closed"],
             "a send while recording")
    if "rec state Recorded" in [text for _, text in found]:
        fail("a send while recording went through Recorded")
    _, _, samples = read_clip(Path(folder) / "clips" / "1.wav")
    heard = pitch(samples, RATE // 10, RATE * 13 // 10)
    if abs(heard - 660) > 6:
        fail(f"the WAV source's tone came out at {heard:.1f} Hz")

    # A 5 s recording previews for 5 s of its 180 s clip, then is Recorded again.
    lines = recorder_run(probe, seed, folder, [
        "mic devices Desk Mic", "mic source tone 440 0.5", "recorder open", "rec mic", "wait 5", "rec stop",
        "frames 20", "rec play", "wait 7"], "a preview")
    found = recorder_events(lines)
    started = frame_of(found, "preview start", "a preview")[0]
    stopped = frame_of(found, "preview stop", "a preview")[0]
    if not 5 * FRAMES_PER_SECOND - 3 <= stopped - started <= 5 * FRAMES_PER_SECOND + 3:
        fail(f"a 5 s preview played from frame {started} to {stopped}")
    in_order(found, ["rec state Preview", "rec buttons dispose=on send=on centre=stop", "preview start",
                     "rec state Recorded", "rec buttons dispose=on send=on centre=play"], "a preview")
    if frame_of(found, "rec state Recorded", "a preview")[-1] != stopped:
        fail("the preview's end and Recorded came in different frames")


def check_leaving(probe, seed, folder):
    # The sheet closed by the back key while recording or previewing takes the microphone and the
    # playback with it, and sends nothing.
    for what, script, ending in [
            ("closed while recording", ["rec mic", "wait 1", "back", "frames 30"], ["mic end", "recorder closed"]),
            ("closed while previewing", ["rec mic", "wait 2", "rec stop", "frames 20", "rec play", "frames 10", "back",
                                         "frames 30"], ["preview stop", "recorder closed"])]:
        lines = recorder_run(probe, seed, folder, ["mic devices Desk Mic", "mic source tone 440 0.5", "recorder open",
                                                   *script], what)
        closing = recorder_events(after(lines, "back"))
        in_order(closing, ending, what)
        if any(text.startswith(("clip ", "mic start", "preview start")) for _, text in closing):
            fail(f"{what}: {closing}")
    # The microphone leaves the list while recording: the recording ends as a stop does.
    lines = recorder_run(probe, seed, folder, [
        "mic devices Desk Mic, Spare", "mic source tone 440 0.5", "recorder open", "rec mic", "wait 1",
        "mic devices Spare", "frames 5"], "a microphone gone")
    gone = recorder_events(after(lines, "mic devices Spare"))
    in_order(gone, ["rec state Recorded", "rec loading shown", "mic end", "rec loading hidden"], "a microphone gone")
    if any(text in ("rec state First", "rec error shown") or text.startswith("mic start") for _, text in gone):
        fail(f"a microphone gone: {gone}")


def check_silence(probe, seed, folder):
    # Stopped at once on silence: refused back to First with the error, and recording again works.
    lines = recorder_run(probe, seed, folder, [
        "mic devices Desk Mic", "mic source silence", "recorder open", "rec mic", "rec stop", "frames 2",
        "rec mic", "frames 30", "rec send", "frames 30"], "silence")
    stop = recorder_events(with_frames(lines, "rec stop"))
    in_order(stop, ["rec state Recorded", "rec loading shown", "mic end", "rec state First", "rec error shown",
                    "rec buttons dispose=off send=off centre=mic", "rec loading hidden"], "a silent stop")
    if len({frame for frame, _ in stop}) != 1:
        fail(f"a silent stop took several frames: {stop}")
    again = recorder_events(blocks(lines, "rec mic")[1])
    in_order(again, ["rec state Recording", "mic start Desk Mic"], "recording after a refusal")
    # A silent send is refused the same way, and the sheet stays.
    sent = recorder_events(after(lines, "rec send"))
    in_order(sent, ["rec loading shown", "mic end", "rec state First", "rec loading hidden"], "a silent send")
    if any(text.startswith(("clip ", "recorder closed")) for _, text in sent):
        fail(f"a silent send went out: {sent}")
    if (Path(folder) / "clips" / "1.wav").exists():
        fail("a refused clip was written")

    # The source turns to a tone while recording: that recording is kept.
    lines = recorder_run(probe, seed, folder, [
        "mic devices Desk Mic", "mic source silence", "recorder open", "rec mic", "wait 1",
        "mic source tone 440 0.5", "wait 1", "rec stop", "frames 5"], "silence, then a tone")
    stop = recorder_events(with_frames(lines, "rec stop"))
    if "rec state First" in [text for _, text in stop] or "rec error shown" in [text for _, text in stop]:
        fail(f"a recording that turned loud was refused: {stop}")
    in_order(stop, ["rec state Recorded", "rec loading shown", "rec loading hidden"], "silence, then a tone")


def check_limit(probe, seed, folder, source, silent):
    what = "a silent recording left running" if silent else "a recording left running"
    began = time.monotonic()
    lines = recorder_run(probe, seed, folder, [
        "mic devices Desk Mic", f"mic source {source}", "recorder open", "rec mic", "frames 11000"], what)
    print(f"{what}: {(time.monotonic() - began) * 1000 / 11000:.3f} ms a frame with start-up")
    found = recorder_events(lines)
    started = frame_of(found, "rec state Recording", what)[0]
    ended = frame_of(found, "mic end", what)[0]
    if not 180 * FRAMES_PER_SECOND - 3 <= ended - started <= 180 * FRAMES_PER_SECOND + 3:
        fail(f"{what}: the recording from frame {started} ended at {ended}")
    # Every second shows once, in order, up to 03:00.
    shown = [text[len("rec time "):] for _, text in found if text.startswith("rec time ")]
    wanted = ['"%02d:%02d"' % divmod(second, 60) for second in range(0, 181)]
    if shown != wanted:
        fail(f"{what}: time texts {shown[:3]}...{shown[-3:]} ({len(shown)})")
    at_end = [text for frame, text in found if frame == ended]
    ending = ["rec state Recorded", "rec loading shown", "mic end", "rec loading hidden"]
    in_order([(ended, text) for text in at_end],
             ending[:3] + ["rec state First", "rec error shown", ending[3]] if silent else ending, what)
    if not silent and "rec state First" in at_end:
        fail(f"{what}: a loud recording was refused")
    if any(text.startswith(("clip ", "recorder closed")) for _, text in found):
        fail(f"{what}: something was sent")


KEPT_SETTINGS = '{"Other": "kept"}'
PERMISSION_CASES = [
    # (what, script lines, answers, prompts shown, log lines, settings.json before and after the run)
    ("granted, then remembered", ["mic devices Desk Mic, Spare", "mic permission granted", "recorder check", "recorder check"],
     ["canuse true", "canuse true"], 1, ["TargetMicrophone:Desk Mic", "TargetMicrophone:Desk Mic"], KEPT_SETTINGS),
    ("granted when unset", ["mic devices Desk Mic", "recorder check"], ["canuse true"], 1, ["TargetMicrophone:Desk Mic"],
     None),
    ("denied, asked again", ["mic devices Desk Mic", "mic permission denied", "recorder check", "recorder check",
                             "mic permission granted", "recorder check"],
     ["canuse false", "canuse false", "canuse true"], 3, ["TargetMicrophone:Desk Mic"], None),
    ("denied for good", ["mic devices Desk Mic", "mic permission denied-forever", "recorder check",
                         "mic permission granted", "recorder check"], ["canuse false", "canuse false"], 1, [], None),
    # No device needs an empty setting, which only settings.json can hold: the file comes back as it was.
    ("no device", ["mic devices none", "mic permission granted", "recorder check"], ["canuse false"], 1,
     ["Microphone is not found"], KEPT_SETTINGS),
    ("no device, no settings file", ["mic devices none", "recorder check"], ["canuse false"], 1,
     ["Microphone is not found"], None),
    ("devices again after none", ["mic devices none", "mic devices Spare", "recorder check"], ["canuse true"], 1,
     ["TargetMicrophone:Spare"], None),
]


def check_permission(probe, seed, folder):
    data = Path(folder) / "data"
    settings = data / "settings.json"
    journal = data / "platform" / "permissions.jsonl"
    for what, script, answers, prompts, logs, before in PERMISSION_CASES:
        data.mkdir(exist_ok=True)
        journal.unlink(missing_ok=True)
        settings.unlink(missing_ok=True)
        if before is not None:
            settings.write_text(before)
        lines = recorder_run(probe, seed, folder, script, what)
        found = recorder_events(lines)
        said = [line for line in lines if line.startswith("canuse ")]
        asked = [text for _, text in found if text == "permission asked"]
        logged = [json.loads(text[len("log "):]) for _, text in found if text.startswith("log ")]
        if said != answers or len(asked) != prompts or logged != logs:
            fail(f"{what}: {said}, {len(asked)} prompts, logs {logged}")
        # Each prompt comes before what the app logged after its answer.
        texts = [text for _, text in found]
        if logged and texts.index("permission asked") > next(i for i, t in enumerate(texts) if t.startswith("log ")):
            fail(f"{what}: a log line came before its prompt: {texts}")
        noted = [json.loads(line) for line in journal.read_text().splitlines()] if journal.exists() else []
        if sum(1 for entry in noted if entry["prompted"]) != prompts:
            fail(f"{what}: the permission journal holds {noted}")
        after_run = settings.read_text() if settings.exists() else None
        if after_run != before:
            fail(f"{what}: settings.json was {before!r} and is {after_run!r}")


def expect_pictures(bin_dir, folder, pictures):
    """Each (name, words): shots/NAME.png is a whole screen and its texts are read back."""
    for name, words in pictures:
        picture = Path(folder) / "shots" / f"{name}.png"
        if png_size(picture) != (750, 1334):
            fail(f"the {name} picture: {png_size(picture) if picture.exists() else 'missing'}")
        missing = missing_texts(bin_dir, picture, words)
        if missing:
            fail(f"the {name} picture: {missing}")


def check_pictures(probe, seed, folder):
    bin_dir = Path(probe).parent
    lines = recorder_run(probe, seed, folder, [
        "mic devices Desk Mic", "mic source tone 440 0.5", "recorder open", "frames 10", "shot first", "rec mic", "wait 2",
        "shot recording", "rec stop", "frames 5", "shot recorded", "rec play", "frames 30", "shot preview",
        "rec discard", "frames 5", "mic source silence", "rec mic", "wait 1", "rec stop", "frames 5", "shot refused"],
        "pictures")

    def time_before(shot):
        shown = [text for _, text in recorder_events(lines[:lines.index("> shot " + shot)]) if text.startswith("rec time ")]
        return json.loads(shown[-1][len("rec time "):])

    description = ["ボタンを押して録音を始めます", "最大3分まで録音できます"]
    # Discard and send are greyed in First: too faint to read back.
    pictures = [
        ("first", description + ["録音"]),
        ("recording", [time_before("recording"), "停止", "取り消す", "送信"]),
        ("recorded", [time_before("recorded"), "再生", "取り消す", "送信"]),
        ("preview", [time_before("preview"), "停止"]),
        ("refused", description + ["音声が録音されていません", "もう一度録音してください", "録音"]),
    ]
    expect_pictures(bin_dir, folder, pictures)


# --- the chat screen

# The screen's rooms: Ann's as above; Bob and Cat ask to talk; Dan may talk but takes no voice.
DAN = "mid-dan"
SCREEN_SEED = json.loads(json.dumps(SEED))
# Ann has a picture, so the header shows her row (a header without one hides it).
next(person for person in SCREEN_SEED["people"] if person["mid"] == ANN)["thumb"] = "https://thumb.invalid/ann.png"
SCREEN_SEED["people"].append({"mid": DAN, "name": "Dan", "thumb": "", "online": "OTHER"})
SCREEN_SEED["chats"]["rooms"].append(
    {"id": "room-dan", "members": [ME, DAN], "permission": {ME: "APPROVED", DAN: "APPROVED"}, "voice": False,
     "last_read": {}, "messages": [message(92, DAN, START_MS - HOUR_MS, "no voice here")]})
OPEN_ANN = ["screen open mid-ann room-ann", "wait 1"]
DATE_CELL = re.compile(r'"(\d{1,2})/(\d{1,2})\(([日月火水木金土])\)"')
JA_DAYS = "月火水木金土日"  # Python's weekday() order, Monday first


def screen_seed(folder):
    path = Path(folder) / "screen-seed.json"
    path.write_text(json.dumps(SCREEN_SEED, ensure_ascii=False))
    return path


def screen_run(probe, folder, lines, what, extra=(), code=0):
    """Runs a chat screen script with --store, --sink and --out in the folder; its output lines."""
    arguments = ["--seed", str(screen_seed(folder)), "--store", str(Path(folder) / "store"),
                 "--sink", str(Path(folder) / "sink.wav"), "--out", str(Path(folder) / "shots"), *extra]
    result = run(probe, "\n".join(lines) + "\n", folder, arguments=arguments)
    if result.returncode != code:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()}\n{result.stdout}")
    if VOICE_PASSWORD in result.stdout or VOICE_PASSWORD in result.stderr:
        fail(f"{what}: the room's voice password was shown")
    return result.stdout.splitlines()


def texts_of(lines, head):
    """The event texts after `head` (e.g. "dialog "), in order."""
    return [m.group(2)[len(head):] for m in map(EVENT.match, lines) if m and m.group(2).startswith(head)]


def cells(printed):
    """The cell lines of one print, split: (row id, kind, the rest)."""
    found = []
    for line in printed:
        parts = line.split(" ", 3)
        if parts[0] == "cell" and len(parts) >= 3:
            found.append((parts[1], parts[2], parts[3] if len(parts) > 3 else ""))
    return found


def screen_line(printed, what):
    line = next((line for line in printed if line.startswith("screen ")), None)
    if line is None:
        fail(f"{what}: print gave no screen line:\n" + "\n".join(printed))
    return line


def text_cells(printed):
    """{text: (side, the rest)} of the laid-out text cells."""
    found = {}
    for _, kind, rest in cells(printed):
        if kind == "text":
            side, fields = rest.split(" ", 1)
            found[json.loads(fields[fields.index(' "') + 1:])] = (side, fields)
    return found


def check_screen_dates(probe, seed, folder):
    # Ann's last message, 23:00 UTC on 2025-12-31, is on 1/1 in Tokyo: its day cell and time follow --tz.
    for zone, day, hour in (("+09:00", "1/1(木)", '"08:00"'), ("+00:00", "12/31(水)", '"23:00"'),
                            ("-05:00", "12/31(水)", '"18:00"')):
        lines = screen_run(probe, folder, OPEN_ANN + ["scroll bottom", "frames 5", "print", "scroll up 700", "frames 5",
                                                      "print", "scroll up 700", "frames 5", "print"],
                           f"dates at {zone}", extra=["--tz", zone])
        printed = blocks(lines, "print")
        dates = []
        for shown in printed[::-1]:
            dates += [rest for _, kind, rest in cells(shown) if kind == "date" and rest not in dates]
        if not dates or json.loads(dates[-1]) != day:
            fail(f"--tz {zone}: date cells {dates}, the last not {day}")
        for shown in dates:
            matched = DATE_CELL.fullmatch(shown)
            if not matched:
                fail(f"--tz {zone}: the date cell {shown} is not M/d(ddd)")
            month, date, name = int(matched.group(1)), int(matched.group(2)), matched.group(3)
            year = 2026 if month == 1 else 2025
            if JA_DAYS[datetime.date(year, month, date).weekday()] != name:
                fail(f"--tz {zone}: {shown} names the wrong day")
        texts = text_cells(printed[0])
        if "message 25" not in texts or f"time={hour}" not in texts["message 25"][1]:
            fail(f"--tz {zone}: the last message's cell {texts.get('message 25')}, not at {hour}")


def check_screen_text(probe, seed, folder):
    # A typed text becomes a cell only when the stream brings it back: a refused send leaves none.
    lines = screen_run(probe, folder, OPEN_ANN + [
        'bar type "first try"', "frames 2", "print", "server senderror FAILED", "bar send", "frames 10", "print"],
        "a refused send")
    typed = blocks(lines, "print")[0]
    if ' text="first try" ' not in screen_line(typed, "typed"):
        fail(f"the typed text is not in the bar: {screen_line(typed, 'typed')}")
    if not events(lines, r'server got \d+ message mid-ann 0 "first try"'):
        fail("the typed text did not reach the server")
    if "first try" in text_cells(after(lines, "bar send")):
        fail("a refused text became a cell")
    if "メッセージの送信に失敗しました" not in "".join(texts_of(lines, "dialog ")):
        fail(f"the refused send's dialog: {texts_of(lines, 'dialog ')}")
    if "closed" not in texts_of(lines, "view "):
        fail("the chat did not close after a refused send")

    lines = screen_run(probe, folder, OPEN_ANN + [
        'bar type "hello there"', "frames 2", "bar send", "frames 10", "print",
        'bar type "a forbiddenword here"', "frames 2", "bar send", "frames 10", "print"], "a sent text")
    echoed = events(lines, r'message (\S+) mid-me')
    if not echoed:
        fail("the sent text was not echoed")
    printed = blocks(lines, "print")[0]
    texts = text_cells(printed)
    if "hello there" not in texts or texts["hello there"][0] != "own":
        fail(f"the echoed text's cell: {texts.get('hello there')}")
    if screen_line(printed, "sent").split(" ")[1:3] != ["bar=shown", 'text=""']:
        fail(f"the bar after a send: {screen_line(printed, 'sent')}")
    if not any("NGワードが含まれています" in text for text in texts_of(lines, "dialog ")):
        fail(f"the banned word's dialog: {texts_of(lines, 'dialog ')}")
    if "a forbiddenword here" in text_cells(after(lines, "print")):
        fail("a banned text became a cell")
    if "closed" in texts_of(lines, "view "):
        fail("the chat closed after a banned word")


def check_screen_menus(probe, seed, folder):
    # m25 is Ann's, m24 mine: hers offers copy and report, mine copy only.
    lines = screen_run(probe, folder, OPEN_ANN + [
        "hold m25", "frames 20", "menu copy", "wait 2", "hold m24", "frames 20", "menu close", "frames 20",
        "hold m25", "frames 20", "menu report", "frames 20"], "the message menus")
    if texts_of(lines, "menu ") != ["Copy,Report", "Copy", "Copy,Report"]:
        fail(f"the menus: {texts_of(lines, 'menu ')}")
    if texts_of(lines, "clipboard ") != ['"message 25"']:
        fail(f"the copies: {texts_of(lines, 'clipboard ')}")
    if texts_of(lines, "toast bottom ") != ['"メッセージをコピーしました" 1.5']:
        fail(f"the copy's toast: {texts_of(lines, 'toast bottom ')}")
    if texts_of(lines, "openreport ") != ['m25 mid-ann "Ann"']:
        fail(f"the report: {texts_of(lines, 'openreport ')}")


def check_screen_request(probe, seed, folder):
    # Bob's request is approved, Cat's deleted: the dialog names the partner, the bar waits for the answer.
    lines = screen_run(probe, folder, ["screen open mid-bob room-bob", "wait 1", "print", "request approve", "wait 1",
                                       "print"], "approving a request")
    if texts_of(lines, "requestdialog ") != ['"Bobさんからのリクエスト"']:
        fail(f"the request dialog: {texts_of(lines, 'requestdialog ')}")
    before = screen_line(blocks(lines, "print")[0], "a request")
    if "frontlayer=true" not in before.split(" ") or "bar=shown" in before.split(" "):
        fail(f"the bar under the request dialog: {before}")
    if texts_of(lines, "approve ") != ["mid-bob"] or not events(lines, r'rpc ApproveMessagePermission target_mid="mid-bob"'):
        fail(f"the approval: {texts_of(lines, 'approve ')}")
    approved = screen_line(after(lines, "print"), "approved")
    if "bar=shown" not in approved.split(" ") or "frontlayer=false" not in approved.split(" "):
        fail(f"the bar after approving: {approved}")

    lines = screen_run(probe, folder, ["screen open mid-cat room-cat", "wait 1", "request delete", "wait 1"],
                       "deleting a request")
    if texts_of(lines, "delete ") != ["mid-cat"] or "closed" not in texts_of(lines, "view "):
        fail(f"the deletion: {texts_of(lines, 'delete ')}, view {texts_of(lines, 'view ')}")


def check_screen_refs(probe, seed, folder):
    # A shared client gains a reference for the opening and keeps its stream after the close.
    lines = screen_run(probe, folder, ["client new", "frames 2", "screen open mid-ann room-ann shared", "wait 1",
                                       "screen close", "wait 1"], "a shared client")
    if texts_of(lines, "refs ") != ["2", "1"]:
        fail(f"a shared client's references: {texts_of(lines, 'refs ')}")
    if len(events(lines, r"server open \d+")) != 1 or events(lines, r"server close \d+"):
        fail("a shared client's stream did not stay the one open stream")
    # Without one the screen makes its own, and shuts it down with the chat.
    lines = screen_run(probe, folder, ["client new", "frames 2", "screen open mid-ann room-ann", "wait 1",
                                       "screen close", "wait 1"], "an own client")
    if texts_of(lines, "refs ") != ["1"]:
        fail(f"the probe's client with an own one: {texts_of(lines, 'refs ')}")
    opened = [m.group(1) for _, m in events(lines, r"server open (\d+)")]
    closed = [m.group(1) for _, m in events(lines, r"server close (\d+)")]
    if len(opened) != 2 or closed != [opened[1]]:
        fail(f"an own client's stream: opened {opened}, closed {closed}")


def check_screen_tip(probe, seed, folder):
    # Dan's room takes no voice: taps on the greyed microphone show the tip once per 3 s.
    lines = screen_run(probe, folder, ["screen open mid-dan room-dan", "wait 1", "bar voice", "frames 30", "bar voice",
                                       "frames 30", "bar voice", "wait 3.5", "bar voice", "frames 30"], "the voice tip")
    tips = [frame for frame, _ in events(lines, r"tip voice")]
    if len(tips) != 2 or tips[1] - tips[0] < 3 * FRAMES_PER_SECOND:
        fail(f"the voice tip at frames {tips}")
    if events(lines, r"recorder open"):
        fail("a room without voice opened the recorder")


def check_screen_focus(probe, seed, folder):
    # Losing focus takes the bar down; regaining it brings it back with its text.
    lines = screen_run(probe, folder, OPEN_ANN + ['bar type "kept"', "frames 2", "focus lost", "frames 2", "print",
                                                  "focus gained", "frames 5", "print"], "focus")
    bar = texts_of(block(lines, "focus lost"), "bar ") + ["|"] + texts_of(block(lines, "focus gained"), "bar ")
    if bar != ["destroyed", "|", "created", "shown"]:
        fail(f"the bar across focus: {bar}")
    if "bar=none" not in screen_line(blocks(lines, "print")[0], "focus lost").split(" "):
        fail("the bar outlived the focus")
    regained = screen_line(after(lines, "print"), "focus gained").split(" ")
    if "bar=shown" not in regained or 'text="kept"' not in regained:
        fail(f"the bar after focus came back: {regained}")
    # An empty mid opens the view and the header, but no room and no bar.
    lines = screen_run(probe, folder, ['screen open ""', "wait 1", "print"], "no partner")
    if texts_of(lines, "view ") != ["open"] or texts_of(lines, "header ") != ["open"] or texts_of(lines, "bar "):
        fail(f"an empty mid: view {texts_of(lines, 'view ')}, header {texts_of(lines, 'header ')}, bar {texts_of(lines, 'bar ')}")
    if events(lines, r"rpc (GetPreviousMessageList|GetLatestMessageList) .*"):
        fail("an empty mid loaded a room")


def check_screen_moves(probe, seed, folder):
    gif = "https://gif.invalid/media/two/giphy.gif"
    lines = screen_run(probe, folder, OPEN_ANN + [
        "keyboard 400", "frames 5", "print", "keyboard 400", "frames 5", "keyboard 0", "frames 5", "print",
        "scroll up 600", "frames 5", "peer mid-ann say while you read", "frames 10",
        'bar type "mine"', "frames 2", "bar send", "frames 10",
        "anchor 10 10", "anchor -10 10", "anchor -10 -10", "anchor 10 -10", "anchor 0 0",
        "bar sticker", "wait 1", "print", f"picker pick {gif}", "wait 1", "print", "header profile", "wait 1"],
        "the screen's moves")
    printed = blocks(lines, "print")
    # The keyboard lifts the list's bottom edge; the same height twice moves nothing.
    if " offsetmin=400 " not in screen_line(printed[0], "keyboard up") or \
            " offsetmin=0 " not in screen_line(printed[1], "keyboard down"):
        fail(f"the keyboard: {screen_line(printed[0], 'up')} / {screen_line(printed[1], 'down')}")
    # Scrolled up, the partner's message leaves the list where it is; the user's own brings it down.
    if not texts_of(block(lines, "scroll up 600"), "scrolled index "):
        fail("scrolling up moved nothing")
    if "bottom" in texts_of(with_frames(lines, "peer mid-ann say while you read"), "scrolled "):
        fail("the partner's message scrolled the list")
    if "bottom" not in texts_of(with_frames(lines, "bar send"), "scrolled "):
        fail("the user's own message did not scroll the list down")
    pivots = [line for line in lines if line.startswith("pivot ")]
    if pivots != ["pivot 1 1", "pivot 0 1", "pivot 0 0", "pivot 1 0", "pivot 1 0"]:
        fail(f"the menu's pivots: {pivots}")
    # The picker covers the bar; its pick goes up as a GIF message and the bar comes back.
    picking = screen_line(printed[2], "the picker").split(" ")
    if "bar=hidden" not in picking or "frontlayer=true" not in picking:
        fail(f"the bar under the picker: {picking}")
    if not events(lines, r'server got \d+ message mid-ann 2 "' + re.escape(gif) + '"'):
        fail("the picked GIF was not sent")
    if "bar=shown" not in screen_line(printed[3], "picked").split(" "):
        fail(f"the bar after the pick: {screen_line(printed[3], 'picked')}")
    if texts_of(lines, "openprofile ") != ["mid-ann"] or texts_of(lines, "view ")[-1] != "closed":
        fail(f"the header's profile: {texts_of(lines, 'openprofile ')}, view {texts_of(lines, 'view ')}")
    # At the top the next older page comes in above the rows shown, which stay in place.
    lines = screen_run(probe, folder, OPEN_ANN + ["scroll top", "wait 1", "print", "header back", "wait 1"],
                       "the header's back")
    shown = list(text_cells(block(lines, "print")))
    if not events(with_frames(lines, "scroll top"), r"rpc GetPreviousMessageList .*") or "message 5" not in shown or \
            "message 6" not in shown or "message 25" in shown:
        fail(f"the list's top: the older page and {shown}")
    if texts_of(lines, "openprofile ") or texts_of(lines, "view ") != ["open", "closed"] or \
            texts_of(lines, "header ") != ["open", "closed"]:
        fail(f"the header's back: view {texts_of(lines, 'view ')}, header {texts_of(lines, 'header ')}")


def tone_wav(path, hz, seconds, rate=RATE):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * hz * i / rate)))
                                 for i in range(int(rate * seconds))))


def unzip(archive, password, folder):
    return subprocess.run(["unzip", "-o", "-P", password, "-d", str(folder), str(archive)], capture_output=True,
                          text=True, timeout=60)


def check_screen_voice(probe, seed, folder):
    # A recorded tone goes up as a ZipCrypto archive that the room's password alone opens.
    lines = screen_run(probe, folder, ["mic devices Desk Mic", "mic source tone 440 0.5"] + OPEN_ANN + [
        "bar voice", "wait 1", "rec mic", "wait 2", "rec stop", "frames 5", "rec send", "wait 2", "print"],
        "a recorded voice")
    puts = [m.groups() for _, m in events(lines, r"put (\d+) (\S+) (\d+)")]
    if len(puts) != 1 or puts[0][1] != "audio/wav":
        fail(f"the voice's uploads: {puts}")
    store = Path(folder) / "store"
    archive = store / "1.bin"
    if (store / "1.type").read_text() != "audio/wav" or archive.stat().st_size != int(puts[0][2]):
        fail("the stored upload is not what the server took")
    sent = texts_of(lines, "voice sent ")
    if len(sent) != 1 or not re.search(r"/file/\d+$", sent[0]):
        fail(f"the voice's send: {sent} {texts_of(lines, 'voice dropped ')}")
    if not events(lines, r'server got \d+ message mid-ann 1 "' + re.escape(sent[0]) + '"'):
        fail("the voice's address did not go up the stream")
    opened = Path(folder) / "opened"
    result = unzip(archive, VOICE_PASSWORD, opened)
    if result.returncode != 0 or sorted(p.name for p in opened.iterdir()) != ["voice.wav"]:
        fail(f"unzip with the room's password: {result.returncode} {result.stdout} {result.stderr}")
    rate, channels, samples = read_clip(opened / "voice.wav")
    if rate != RATE or channels != 1 or not 1.8 * RATE <= len(samples) <= 2.3 * RATE:
        fail(f"the archived voice: {rate} Hz, {channels} channels, {len(samples)} frames (silence trimmed)")
    heard = pitch(samples, RATE // 10, RATE * 17 // 10)
    if abs(heard - 440) > 4:
        fail(f"the archived voice's tone is {heard:.1f} Hz")
    for wrong in ("", "vz-room-secreT", "other"):
        result = unzip(archive, wrong, Path(folder) / "wrong")
        if result.returncode == 0:
            fail(f"the voice archive opened with the password {wrong!r}")
    own = [rest for _, kind, rest in cells(block(lines, "print")) if kind == "voice"]
    if not own or not own[-1].startswith("own playing=false pos=0"):
        fail(f"the sent voice's cell: {own}")


def check_screen_late(probe, seed, folder):
    # An upload held until the chat closed sends nothing.
    lines = screen_run(probe, folder, ["mic devices Desk Mic", "mic source tone 440 0.5"] + OPEN_ANN + [
        "upload hold", "bar voice", "wait 1", "rec mic", "wait 1", "rec stop", "frames 5", "rec send", "wait 1",
        "screen close", "wait 1", "upload release", "wait 2"], "a late upload")
    if texts_of(lines, "voice dropped ") != ["closed"] or texts_of(lines, "voice sent "):
        fail(f"a late upload: sent {texts_of(lines, 'voice sent ')}, dropped {texts_of(lines, 'voice dropped ')}")
    if events(lines, r"server got \d+ message mid-ann 1 .*"):
        fail("a late upload was sent")
    if len(events(lines, r"put \d+ audio/wav \d+")) != 1:
        fail("the held upload was not taken after its release")


def check_screen_peer(probe, seed, folder):
    # Ann's voice, packed with the room's password, plays through the null sink at its pitch.
    source = Path(folder) / "ann.wav"
    tone_wav(source, 660, 2)
    lines = screen_run(probe, folder, OPEN_ANN + [f"peer mid-ann voice {source}", "frames 10", "scroll bottom",
                                                  "frames 10", "print", "voice play last", "wait 3", "print"],
                       "a partner's voice")
    got = texts_of(lines, "get ")
    if len(got) != 1 or not got[0].endswith("/file/peer-1"):
        fail(f"the partner's voice download: {got}")
    playing = texts_of(lines, "voice playing ")
    arrived = [m.group(1) for _, m in events(lines, r"message (\S+) mid-ann")]
    if len(playing) != 1 or playing != arrived:
        fail(f"the voice played: {playing}, arrived {arrived}")
    voice = [rest for _, kind, rest in cells(blocks(lines, "print")[0]) if kind == "voice"]
    if not voice or not voice[-1].startswith("other playing=false pos=0 "):
        fail(f"the partner's voice cell: {voice}")
    played = [rest for _, kind, rest in cells(after(lines, "print")) if kind == "voice"]
    if not played or "playing=false" not in played[-1]:
        fail(f"the voice cell after playing: {played}")
    rate, channels, samples = read_clip(Path(folder) / "sink.wav")
    if (rate, channels) != (RATE, 2):
        fail(f"the sink: {rate} Hz, {channels} channels")
    left = samples[0::2]
    loud = [i for i, v in enumerate(left) if abs(v) > 3000]
    if not loud or not 1.9 * RATE <= loud[-1] - loud[0] <= 2.1 * RATE:
        fail(f"the sink played {((loud[-1] - loud[0]) / RATE) if loud else 0:.2f} s of the partner's voice")
    heard = pitch(left, loud[0] + RATE // 10, loud[0] + RATE * 18 // 10)
    if abs(heard - 660) > 6:
        fail(f"the partner's voice played at {heard:.1f} Hz")


def check_screen_pictures(probe, seed, folder):
    bin_dir = Path(probe).parent
    gif = "https://gif.invalid/media/one/giphy.gif"
    source = Path(folder) / "ann.wav"
    tone_wav(source, 660, 2)
    screen_run(probe, folder, [
        "peer mid-ann gif " + gif, "peer mid-ann gif https://elsewhere.invalid/x.gif",
        f"peer mid-ann voice {source}", "frames 10", "mic devices Desk Mic", "mic source tone 440 0.5"] + OPEN_ANN + [
        "bar voice", "wait 1", "rec mic", "wait 2", "rec stop", "frames 5", "rec send", "wait 2",
        "peer mid-ann typing", "frames 30", "scroll bottom", "frames 20", "shot chat", "hold m25", "frames 30",
        "shot menu", "menu close", "wait 1", "screen open mid-bob room-bob", "wait 1", "shot request"], "pictures")
    pictures = [
        ("chat", ["Ann", "1/1(木)", "message 25", "入力中..."]),
        ("menu", ["コピー", "通報"]),
        ("request", ["Bobさんからのリクエスト"]),
    ]
    expect_pictures(bin_dir, folder, pictures)


SCREEN_BAD_LINES = [
    "screen", "screen fly", "screen open", "screen open a b c d", "screen close",
    "bar", "bar type", 'bar type "x" y', "bar send", "bar jump",
    "picker pick", "picker pick https://gif.invalid/x.gif", "picker take x",
    "hold", "hold m25", "menu", "menu copy", "menu eat", "request approve", "request maybe",
]
SCREEN_MORE_BAD_LINES = [
    "header back", "header front", "focus", "focus maybe", "keyboard", "keyboard -1", "keyboard x",
    "scroll", "scroll up", "scroll sideways", "scroll top", "anchor 1", "anchor x y", "anchor 1 2",
    "voice play m25", "voice pause last", "upload", "upload now", "peer mid-ann voice", "peer mid-ann voice no-such.wav",
]


def check_screen_lines(probe, seed, folder):
    check_bad_lines(probe, screen_seed(folder), folder, SCREEN_BAD_LINES)


def check_screen_more_lines(probe, seed, folder):
    check_bad_lines(probe, screen_seed(folder), folder, SCREEN_MORE_BAD_LINES)
    check_bad_arguments(probe, folder, [["--seed", str(seed), "--store"], ["--seed", str(seed), "--sink"],
                                        ["--seed", str(seed), "--store", str(seed)],
                                        ["--seed", str(seed), "--sink", str(Path(folder) / "no" / "such" / "x.wav")],
                                        ["--seed", str(seed), "--screen", "750"], ["--seed", str(seed), "--screen", "0", "10"],
                                        ["--seed", str(seed), "--safe-area", "0", "0", "800", "100"]])
    # The screen takes the probe's --screen and --safe-area.
    lines = screen_run(probe, folder, OPEN_ANN + ["shot small"], "a small screen",
                       extra=["--screen", "375", "667", "--safe-area", "0", "20", "375", "627"])
    if png_size(Path(folder) / "shots" / "small.png") != (375, 667):
        fail("--screen did not size the picture")


# The talk list: tests/tools/chatprobe_talk_seed.json holds Ann (two unread, the newest talk), Bob
# (my sticker yesterday in Tokyo), Cat (a voice three days ago), eight older pals, Dan (no message)
# and 23 requests a minute apart, the first with 77 unread more: 100 unread requests in all.
TALK_SEED = Path(__file__).resolve().parent / "chatprobe_talk_seed.json"
TALK_ORDER = ["mid-ann", "mid-bob", "mid-cat"] + ["mid-p%02d" % i for i in range(1, 9)] + ["mid-dan"]
TALK_ROW = re.compile(r'trow (\d+) (\S+) room=(\S+) name=("(?:[^"\\]|\\.)*") msg=("(?:[^"\\]|\\.)*") '
                      r'date=("(?:[^"\\]|\\.)*"|hidden) badge=("(?:[^"\\]|\\.)*"|hidden) login=(\S+)')
REQUEST_ROW = re.compile(r'rrow (\d+) (\S+) msg=("(?:[^"\\]|\\.)*") badge=("(?:[^"\\]|\\.)*"|hidden)')
REQUEST_MS = [START_MS - HOUR_MS - i * MINUTE_MS for i in range(1, 24)]
EMPTY_TEXT = "メッセージが表示されます\n気になる人にメッセージを送ってみましょう"


def talk_run(probe, folder, lines, what, seed=TALK_SEED, code=0):
    arguments = ["--seed", str(seed), "--tz", "+09:00", "--out", str(Path(folder) / "shots")]
    result = run(probe, "\n".join(lines) + "\n", folder, arguments=arguments)
    if result.returncode != code:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()}\n{result.stdout}")
    # The app's errors reach stderr: a run that ends well has none.
    if code == 0 and result.stderr.strip():
        fail(f"{what}: the app reported {result.stderr.strip()!r}")
    return result.stdout.splitlines()


def talk_print(printed, what):
    """The talk line, its rows ({mid or "request": fields} and the mids in order), and the requests
    line with its rows, of one print."""
    head = next((line for line in printed if line.startswith("talk ")), None)
    if head is None:
        fail(f"{what}: no talk line in\n" + "\n".join(printed))
    talks, order = {}, []
    for line in printed:
        if re.fullmatch(r'trow \d+ request badge=("[^"]*"|hidden)', line):
            talks["request"] = {"id": int(line.split()[1]), "badge": line.split("badge=")[1]}
            order.append("request")
            continue
        matched = TALK_ROW.fullmatch(line)
        if matched:
            row_id, mid, room, name, msg, date, badge, login = matched.groups()
            talks[mid] = {"id": int(row_id), "room": room, "name": json.loads(name), "msg": json.loads(msg),
                          "date": date, "badge": badge, "login": login}
            order.append(mid)
        elif line.startswith("trow "):
            fail(f"{what}: a talk row out of form: {line!r}")
    requests = next((line for line in printed if line.startswith("requests ")), None)
    request_rows = []
    for line in printed:
        matched = REQUEST_ROW.fullmatch(line)
        if matched:
            request_rows.append((int(matched.group(1)), matched.group(2), json.loads(matched.group(3)), matched.group(4)))
        elif re.fullmatch(r"rrow \d+ loading", line):
            request_rows.append((int(line.split()[1]), "loading", "", ""))
        elif line.startswith("rrow "):
            fail(f"{what}: a request row out of form: {line!r}")
    return head, talks, order, requests, request_rows


def check_talk_list(probe, seed, folder):
    lines = talk_run(probe, folder, [
        "talk open", "wait 1", "print",
        # The partner of the third talk writes while the list stands at its top.
        "peer mid-cat say hello there", "frames 5", "print",
        # My own words come back on the list's stream too, and move nothing.
        "open mid-bob room-bob", "say my own words", "frames 10", "print",
        # Drawn down the list, then a pal far below writes: the row moves, the list stays.
        "drag 375 1100 375 300 20", "wait 2", "print", "peer mid-p08 say from below", "frames 5", "print",
        "scroll up 3000", "frames 5", "print",
        "talk back", "wait 1", "print"], "the talk list")
    opened = with_frames(lines, "talk open")
    for event in ("rpc GetTalkList", "badge CHAT", "talk open", "refs 1", "server open 1"):
        if not events(opened, re.escape(event)):
            fail(f"talk open: no {event!r} in\n" + "\n".join(opened))
    head, talks, order, requests, _ = talk_print(blocks(lines, "print")[0], "the seeded list")
    if head != 'talk rows=13 none=hidden text="" first=0' or requests is not None:
        fail(f"the seeded list: {head!r}, {requests!r}")
    # Newest first below the entry, the talk without a message last; 100 unread requests read "99+".
    if order != ["request"] + TALK_ORDER or talks["request"] != {"id": 1, "badge": '"99+"'}:
        fail(f"the seeded list's order: {order}, entry {talks.get('request')}")
    if [talks[mid]["id"] for mid in TALK_ORDER] != list(range(2, 14)):
        fail(f"the talk rows' ids: {[talks[mid]['id'] for mid in TALK_ORDER]}")
    expected = {
        "mid-ann": ("Ann", "see you at nine", '"08:50"', '"2"'),
        "mid-bob": ("Bob", "スタンプを送りました", '"昨日"', "hidden"),
        "mid-cat": ("Cat", "ボイスを受け取りました", '"2025/12/29"', '"1"'),
        "mid-p08": ("Pal 08", "old news 08", '"2025/12/21"', "hidden"),
        "mid-dan": ("Dan", "", "hidden", "hidden"),
    }
    for mid, (name, msg, date, badge) in expected.items():
        row = talks[mid]
        if (row["name"], row["msg"], row["date"], row["badge"], row["room"]) != (name, msg, date, badge, "room-" + mid[4:]):
            fail(f"the row of {mid}: {row}")

    # The writer's row comes just below the entry, online, with its message of now and one unread more.
    moved = with_frames(lines, "peer mid-cat say hello there")
    if len(events(moved, "scrolled top")) != 1:
        fail("a partner writing at the top: no scrolled top in\n" + "\n".join(moved))
    _, talks, order, _, _ = talk_print(blocks(lines, "print")[1], "after Cat wrote")
    cat = talks["mid-cat"]
    if order[:3] != ["request", "mid-cat", "mid-ann"] or (cat["msg"], cat["date"], cat["badge"], cat["login"], cat["id"]) != \
            ("hello there", '"09:00"', '"2"', "OLINE", 4):
        fail(f"after Cat wrote: {order}, {cat}")
    if events(with_frames(lines, "say my own words"), "scrolled top"):
        fail("my own words scrolled the list")
    _, own, own_order, _, _ = talk_print(blocks(lines, "print")[2], "after my own words")
    if own_order != order or own["mid-bob"]["msg"] != "スタンプを送りました":
        fail(f"my own words moved the list: {own_order}, {own['mid-bob']}")

    # Drawn away from the top, a message moves the row but leaves the list where it stands.
    drawn = talk_print(blocks(lines, "print")[3], "drawn down")[0]
    first = int(drawn.split("first=")[1])
    if first < 2:
        fail(f"the drag left the list at {drawn!r}")
    if events(with_frames(lines, "peer mid-p08 say from below"), "scrolled top"):
        fail("a message scrolled a list drawn away from its top")
    head, talks, order, _, _ = talk_print(blocks(lines, "print")[4], "after a pal wrote")
    if order[:2] != ["request", "mid-p08"] or talks["mid-p08"]["badge"] != '"1"' or int(head.split("first=")[1]) < 2:
        fail(f"after a pal wrote below: {head!r}, {order}")
    head = talk_print(blocks(lines, "print")[5], "drawn back up")[0]
    if not head.endswith(" first=0"):
        fail(f"scroll up did not bring the list back to its top: {head!r}")

    # The back key closes the list: the chat badge is reset and the list's stream goes.
    closed = with_frames(lines, "talk back")
    for event in ("badge CHAT", "talk closed", "refs 0", "server close 1"):
        if not events(closed, re.escape(event)):
            fail(f"talk back: no {event!r} in\n" + "\n".join(closed))
    if any(line.startswith("talk ") for line in blocks(lines, "print")[6]):
        fail("print showed a closed talk list")


def check_talk_requests(probe, seed, folder):
    lines = talk_run(probe, folder, [
        "talk open", "wait 1", "talk requests", "wait 1", "print", "requests scroll end", "print",
        # A request answered in the chat a tap opens, then taken off the list as the home scene does.
        "requests tap mid-r21", "wait 1", "request approve", "wait 1", "requests remove mid-r21", "frames 2", "print",
        "screen close", "wait 1", "print"] +
        [f"requests remove mid-r{i:02d}" for i in range(1, 24) if i != 21] + ["wait 1", "print"], "the requests")
    opened = with_frames(lines, "talk requests")
    calls = [m.group(1) for _, m in events(lines, r"rpc GetMessageRequestList ?(.*)")]
    # Three pages, each after the top message time of the last one's last request.
    if calls != ["", f"offset_time={REQUEST_MS[9]}", f"offset_time={REQUEST_MS[19]}"]:
        fail(f"the request pages: {calls}")
    if not events(opened, "requestlist open") or len(events(opened, r"rpc GetMessageRequestList")) != 1:
        fail("talk requests: the request list did not open with its first page:\n" + "\n".join(opened))
    _, _, _, requests, request_rows = talk_print(blocks(lines, "print")[0], "the first page")
    if requests != "requests rows=10 hasnext=true loading=false none=hidden" or \
            [r[1] for r in request_rows] != [f"mid-r{i:02d}" for i in range(1, 11)]:
        fail(f"the first page: {requests!r}, {request_rows}")
    if request_rows[0][2:] != ("request 01", '"78"') or request_rows[1][3] != '"1"':
        fail(f"the first requests: {request_rows[:2]}")
    _, _, _, requests, request_rows = talk_print(blocks(lines, "print")[1], "all pages")
    # The loading rows took their ids: ids keep growing across pages.
    ids = list(range(1, 11)) + list(range(12, 22)) + list(range(23, 26))
    if requests != "requests rows=23 hasnext=false loading=false none=hidden" or \
            [r[0] for r in request_rows] != ids or [r[1] for r in request_rows] != [f"mid-r{i:02d}" for i in range(1, 24)]:
        fail(f"all pages: {requests!r}, {request_rows}")

    tapped = with_frames(lines, "requests tap mid-r21")
    if [m.group(0) for _, m in events(tapped, r"select .*")] != ["select mid-r21 room-r21"] or \
            not events(tapped, r"refs 2") or events(tapped, r"server open \d+"):
        fail("requests tap: not the chat on the list's stream:\n" + "\n".join(tapped))
    if not events(with_frames(lines, "request approve"), "approve mid-r21"):
        fail("the request was not approved")
    _, _, _, requests, request_rows = talk_print(blocks(lines, "print")[2], "after the removal")
    if requests is None or "mid-r21" in [r[1] for r in request_rows] or len(request_rows) != 22:
        fail(f"requests remove: {requests!r}, {request_rows}")
    # The chat's closing loads the talks again: the approved partner is a talk, 99 requests unread.
    reloaded = with_frames(lines, "screen close")
    if not events(reloaded, "rpc GetTalkList") or not events(reloaded, "refs 1"):
        fail("screen close: the list was not reloaded:\n" + "\n".join(reloaded))
    _, talks, order, _, _ = talk_print(blocks(lines, "print")[3], "after the approval")
    if talks["request"]["badge"] != '"99"' or "mid-r21" not in talks or talks["mid-r21"]["room"] != "room-r21":
        fail(f"after the approval: {order}, {talks.get('request')}")
    # The last request removed closes the request list and reloads the talks.
    last = after(lines, "requests remove mid-r23")
    if not events(last, "requestlist closed") or not events(last, "rpc GetTalkList"):
        fail("the last request removed: the request list stayed:\n" + "\n".join(until_next_echo(last)))
    _, _, _, requests, _ = talk_print(blocks(lines, "print")[4], "without requests")
    if requests is not None:
        fail(f"the request list printed after it closed: {requests!r}")


def check_talk_tap(probe, seed, folder):
    lines = talk_run(probe, folder, [
        "talk open", "wait 1", "talk tap mid-ann", "wait 1", "peer mid-ann say while the chat is open", "frames 5",
        "print", "screen close", "wait 1", "print", "talk clear", "wait 1"], "a tapped talk")
    tapped = with_frames(lines, "talk tap mid-ann")
    if [m.group(0) for _, m in events(tapped, r"select .*")] != ["select mid-ann room-ann"]:
        fail("talk tap: no select line:\n" + "\n".join(tapped))
    # The chat shares the list's stream: a second reference, no second stream.
    if not events(tapped, "view open") or not events(tapped, "refs 2") or events(lines, r"server open 2"):
        fail("talk tap: the chat did not open on the list's stream:\n" + "\n".join(tapped))
    _, talks, order, _, _ = talk_print(blocks(lines, "print")[0], "with the chat open")
    if talks["mid-ann"]["msg"] != "while the chat is open" or talks["mid-ann"]["badge"] != '"3"':
        fail(f"a message while the chat is open: {talks['mid-ann']}")
    closed = with_frames(lines, "screen close")
    if not events(closed, "rpc GetTalkList") or not events(closed, "refs 1") or not events(closed, "badge CHAT"):
        fail("screen close: no reload:\n" + "\n".join(closed))
    # The server's count: the chat read the partner's messages.
    _, talks, _, _, _ = talk_print(blocks(lines, "print")[1], "after the chat")
    if talks["mid-ann"]["badge"] != "hidden":
        fail(f"after the chat: {talks['mid-ann']}")
    cleared = with_frames(lines, "talk clear")
    for event in ("talk closed", "refs 0", "server close 1", "badge CHAT"):
        if not events(cleared, re.escape(event)):
            fail(f"talk clear: no {event!r} in\n" + "\n".join(cleared))


def check_talk_pictures(probe, seed, folder):
    bin_dir = Path(probe).parent
    lines = talk_run(probe, folder, ["talk open", "wait 1", "shot talk", "talk requests", "wait 1", "shot requests",
                                     "requests back", "wait 1"], "pictures")
    # The back key closes the request list, and the talks are loaded again.
    closed = with_frames(lines, "requests back")
    for event in ("requestlist closed", "rpc GetTalkList", "badge CHAT"):
        if not events(closed, re.escape(event)):
            fail(f"requests back: no {event!r} in\n" + "\n".join(closed))
    if events(closed, "talk closed"):
        fail("requests back closed the talk list too")
    empty = Path(folder) / "empty-seed.json"
    empty.write_text(json.dumps({"accounts": SEED["accounts"]}))
    lines = talk_run(probe, folder, ["talk open", "wait 1", "print", "shot empty"], "the empty list", seed=empty)
    head = talk_print(blocks(lines, "print")[0], "the empty list")[0]
    if head != "talk rows=0 none=shown text=" + json.dumps(EMPTY_TEXT, ensure_ascii=False) + " first=-1":
        fail(f"the empty list: {head!r}")
    pictures = [
        ("talk", ["メッセージ", "メッセージリクエスト", "99+", "Ann", "see you at nine", "昨日"]),
        ("requests", ["メッセージリクエスト", "Requester 01", "request 01", "78"]),
        ("empty", ["メッセージ"] + EMPTY_TEXT.split("\n")),
    ]
    expect_pictures(bin_dir, folder, pictures)


TALK_BAD_LINES = [
    "talk", "talk fly", "talk open now", "talk tap", "talk tap a b", "talk tap mid-ann", "talk back", "talk requests",
]
TALK_MORE_BAD_LINES = [
    "requests", "requests scroll", "requests scroll up", "requests tap mid-r01", "requests back", "requests remove",
    "requests jump", "scroll up 10",
]
TALK_BAD_LATER_LINES = [
    # With the list open: a partner without a row, and lines for a request list that is not open.
    ("talk tap mid-nobody", "talk tap mid-nobody"), ("requests back", "requests back"),
    ("requests scroll end", "requests scroll end"),
]


def check_talk_lines(probe, seed, folder):
    check_bad_lines(probe, TALK_SEED, folder, TALK_BAD_LINES)


def check_talk_more_lines(probe, seed, folder):
    check_bad_lines(probe, TALK_SEED, folder, TALK_MORE_BAD_LINES)
    for line, what in TALK_BAD_LATER_LINES:
        result = run(probe, f"talk open\nwait 1\n{line}\nprint\n", folder, seed=TALK_SEED)
        if result.returncode != 2 or "line 3" not in result.stderr or "talk rows=" in result.stdout:
            fail(f"bad line {what!r} on an open list: exit {result.returncode}, stderr {result.stderr!r}")
    # The chat screen in front takes the list's taps and back key from it.
    result = run(probe, "talk open\nwait 1\ntalk tap mid-ann\nwait 1\ntalk back\n", folder, seed=TALK_SEED)
    if result.returncode != 2 or "line 5" not in result.stderr:
        fail(f"talk back under the chat: exit {result.returncode}, stderr {result.stderr!r}")


PARTS = {"cache": check_cache, "retry": check_retry, "restarts": check_restarts, "clock": check_clock,
         "live": check_live, "answers": check_answers, "idle": check_idle, "lines": check_lines,
         "miclines": lambda probe, seed, folder: check_bad_lines(probe, seed, folder, MIC_BAD_LINES),
         "recorderlines": check_recorder_lines, "tone": check_tone, "leaving": check_leaving, "silence": check_silence, "permission": check_permission, "pictures": check_pictures,
         "limit": lambda probe, seed, folder: check_limit(probe, seed, folder, "tone 440 0.5", False),
         "silentlimit": lambda probe, seed, folder: check_limit(probe, seed, folder, "silence", True),
         "screendates": check_screen_dates, "screentext": check_screen_text, "screenmenus": check_screen_menus,
         "screenrequest": check_screen_request, "screenrefs": check_screen_refs, "screentip": check_screen_tip,
         "screenfocus": check_screen_focus, "screenmoves": check_screen_moves, "screenvoice": check_screen_voice, "screenlate": check_screen_late,
         "screenpeer": check_screen_peer, "screenpictures": check_screen_pictures, "screenlines": check_screen_lines,
         "screenmorelines": check_screen_more_lines, "talklist": check_talk_list, "talkrequests": check_talk_requests,
         "talktap": check_talk_tap, "talkpictures": check_talk_pictures, "talklines": check_talk_lines,
         "talkmorelines": check_talk_more_lines}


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
