#!/usr/bin/env python3
"""Runs socialprobe over the own profile's edit screens and checks what it prints: a typed user id
checked once per second of game time with the newest text, a late answer dropped, a check
cancelled by closing the dialog, the confirmation's back sending nothing, the id changed after the
confirmation; a picked 1000 x 1500 picture moved and zoomed in the crop frame and uploaded as
exactly the 256 x 256 square the frame showed; a scripted run over the name, self-introduction,
link list (filled to its limit), link and avatar name dialogs with the fields hidden under a
message and as each closes; the gallery's cancel and refusal; the pictures of every edit dialog
and the id confirmation read back with OCR; the bad lines.

    socialprobe_edit_check.py BIN_DIR SEED [PART]  (all without one)
    PART: idcheck crop dialogs gallery pictures lines
"""
import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

from screentext import missing_texts, png_size
from socialprobe_lines import fail, field

EVENT = re.compile(r"^(\d+) (.*)$")
# The avatars the edit menu lists: the seed's account gets them.
AVATARS = [{"avatarId": 41, "name": "Rin"}, {"avatarId": 42, "name": "Ren"}]


def run(probe, script, folder, arguments):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    return subprocess.run([probe, *arguments], input=script, cwd=folder, env=environment, timeout=600,
                          capture_output=True, text=True)


def ran(probe, seed, script, folder, what, out=None, store=None):
    arguments = ["--seed", str(seed)] + (["--out", str(out)] if out else []) + (["--store", str(store)] if store else [])
    result = run(probe, script, folder, arguments)
    if result.returncode != 0:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()}\n{result.stdout}")
    return result.stdout.splitlines()


def steps_run(probe, seed, steps, folder, what, out=None, store=None):
    """Runs the labelled steps [(label, lines)] as one script; answers {label: output of its lines}."""
    script = [line for _, text in steps for line in text.strip("\n").split("\n") if line.strip()]
    lines = ran(probe, seed, "\n".join(script) + "\n", folder, what, out, store)
    echoes = [at for at, line in enumerate(lines) if line.startswith("> ")]
    if len(echoes) != len(script):
        fail(f"{what}: {len(echoes)} echoes for {len(script)} lines:\n" + "\n".join(lines))
    found = {}
    first = 0
    for label, text in steps:
        count = len([line for line in text.strip("\n").split("\n") if line.strip()])
        begin = echoes[first]
        end = echoes[first + count] if first + count < len(echoes) else len(lines)
        found[label] = lines[begin:end]
        first += count
    return found


def events(lines, prefix):
    """The events (frame numbers dropped) that start with `prefix`."""
    found = []
    for line in lines:
        match = EVENT.match(line)
        if match and match.group(2).startswith(prefix):
            found.append(match.group(2))
    return found


def printed(lines, start, what):
    """The one answer line of `lines` starting with `start`."""
    found = [line for line in lines if line.startswith(start)]
    if len(found) != 1:
        fail(f"{what}: not one {start!r} line in:\n" + "\n".join(lines))
    return found[0]


def expect_fields(line, what, **wanted):
    for name, value in wanted.items():
        if field(line, name) != value:
            fail(f"{what}: {name}={field(line, name)}, not {value}, in: {line}")


def expect_events(lines, prefix, wanted, what):
    got = events(lines, prefix)
    if got != wanted:
        fail(f"{what}: {got}, not {wanted}, in:\n" + "\n".join(lines))


def seed_with_avatars(seed, folder):
    data = json.loads(Path(seed).read_text())
    data["accounts"][0]["signin"]["profile"]["avatars"] = AVATARS
    path = Path(folder) / "edit_seed.json"
    path.write_text(json.dumps(data, ensure_ascii=False))
    return path


OPEN_MENU = "profile me\neditmenu open\nframes 30\n"

# --- the user id: one check per window with the newest text, the confirmation

# Typed texts, the text checked (every window's newest goes to the server as typed, the own id
# aside), and what the dialog shows once the check answered. The field holds 30 characters at
# most: the 31st is not taken. A refused check also shows "taken".
ID_TABLE = [
    ("ab", "ab", "length,taken", "disabled"),
    ("a" * 31, "a" * 30, "none", "enabled"),
    ("Mika.two", "Mika.two", "format,taken", "disabled"),
    ("mika-two", "mika-two", "format,taken", "disabled"),
    ("mika01", None, "none", "disabled"),
    ("yuzuki.r", "yuzuki.r", "taken", "disabled"),
    ("mika.free", "mika.free", "none", "enabled"),
]


def check_ids(probe, seed, folder):
    out = steps_run(probe, seed, [
        ("menu", OPEN_MENU),
        ("open", "editmenu press id\nframes 30\nprint"),
        # Three texts within a tenth of a second of game time, then the window's end.
        ("typed", 'field type "mika.a"\nframes 3\nfield type "mika.b"\nframes 3\nfield type "mika.new"\nprint'),
        ("window", "frames 70\nprint"),
        ("confirm", "dialog done\nframes 30"),
        ("back", "confirm back\nframes 30\nprint"),
        ("again", "dialog done\nframes 30"),
        ("ok", "confirm ok\nframes 60\nprint"),
    ], folder, "id")
    expect_events(out["open"], "opened", ["opened ProfileIdEditView"], "the id button")
    expect_fields(printed(out["open"], "edit ProfileIdEditView", "the id dialog as opened"), "the id dialog as opened",
                  done="disabled", fields="shown", counter="none", header="none")
    expect_events(out["typed"], "rpc CheckPlayerCode", [], "the checks inside the window")
    expect_fields(printed(out["typed"], "edit ProfileIdEditView", "typing"), "the id dialog while typing",
                  done="disabled")
    expect_events(out["window"], "rpc CheckPlayerCode", ['rpc CheckPlayerCode player_code="mika.new"'], "the window")
    expect_fields(printed(out["window"], "edit ProfileIdEditView", "checked"), "the id dialog after the check",
                  status="Available", done="enabled", caution="none")
    # The confirmation over the hidden field; its back shows the field again and sends nothing.
    expect_events(out["confirm"], "opened", ["opened ProfileIdDialog"], "the id's done")
    expect_events(out["confirm"], "field", ["field hidden ProfileIdEditView"], "the field under the confirmation")
    expect_events(out["back"], "rpc", [], "the confirmation's back")
    expect_events(out["back"], "result", [], "the confirmation's back")
    expect_events(out["back"], "field", ["field shown ProfileIdEditView"], "the field after the confirmation's back")
    expect_fields(printed(out["back"], "edit ProfileIdEditView", "back"), "the id dialog after back", fields="shown")
    expect_events(out["ok"], "rpc UpdatePlayerCode", ['rpc UpdatePlayerCode player_code="mika.new"'], "the confirmation")
    expect_events(out["ok"], "result", ["result SUCCESS"], "the change")
    if "closed ProfileIdEditView" not in events(out["ok"], "closed"):
        fail("the changed id's dialog did not close:\n" + "\n".join(out["ok"]))
    profile = printed(out["ok"], "profile ", "the profile after the change")
    if field(profile, "id") != '"@mika.new"':
        fail(f"the profile does not show the new id: {profile}")

    # The table, one text per window.
    steps = [("menu", OPEN_MENU + "editmenu press id\nframes 30")]
    steps += [(text, f'field type "{text}"\nframes 70\nprint') for text, _, _, _ in ID_TABLE]
    out = steps_run(probe, seed, steps, folder, "id table")
    for text, checked, caution, done in ID_TABLE:
        line = printed(out[text], "edit ProfileIdEditView", text)
        expect_fields(line, f"the id {text!r}", caution=caution, done=done)
        sent = [f'rpc CheckPlayerCode player_code="{checked}"'] if checked else []
        expect_events(out[text], "rpc CheckPlayerCode", sent, f"the checks of {text!r}")

    # A late answer: the text changed while its check was held, so it is dropped and the status
    # stays Checking until the newer text's check answers.
    out = steps_run(probe, seed, [
        ("menu", OPEN_MENU + "editmenu press id\nframes 30"),
        ("held", 'server hold CheckPlayerCode\nfield type "yuzuki.r"\nframes 70\nprint'),
        ("retyped", 'field type "mika.free"\nframes 5\nserver release CheckPlayerCode\nframes 5\nprint'),
        ("next", "frames 70\nprint"),
    ], folder, "a late id check")
    expect_events(out["held"], "rpc CheckPlayerCode", ['rpc CheckPlayerCode player_code="yuzuki.r"'], "the held check")
    expect_fields(printed(out["held"], "edit ProfileIdEditView", "held"), "a held check", status="Checking",
                  done="disabled")
    expect_fields(printed(out["retyped"], "edit ProfileIdEditView", "retyped"), "the late answer", status="Checking",
                  caution="none", done="disabled")
    expect_events(out["next"], "rpc CheckPlayerCode", ['rpc CheckPlayerCode player_code="mika.free"'], "the next window")
    expect_fields(printed(out["next"], "edit ProfileIdEditView", "next"), "the newer text's answer", status="Available",
                  done="enabled")

    # Closing the dialog inside a window: no check after it.
    out = steps_run(probe, seed, [
        ("menu", OPEN_MENU + "editmenu press id\nframes 30"),
        ("typed", 'field type "mika.late"\nframes 20'),
        ("closed", "dialog back\nframes 120"),
    ], folder, "id closed in a window")
    expect_events(out["closed"], "rpc CheckPlayerCode", [], "the check after the dialog closed")
    expect_events(out["closed"], "closed", ["closed ProfileIdEditView"], "the back")


# --- the picture: the crop frame's square uploaded

WIDTH, HEIGHT = 1000, 1500
PERIOD = 200.0


def source_colour(x, y):
    """The picked picture's colour at (x, y) from its top left, in pixels; smooth for the JPEG."""
    red = 128 + 127 * math.sin(2 * math.pi * x / PERIOD)
    green = 128 + 127 * math.sin(2 * math.pi * y / PERIOD)
    blue = 255 * (x + y) / (WIDTH + HEIGHT)
    return red, green, blue


def write_source_png(path):
    reds = [int(round(128 + 127 * math.sin(2 * math.pi * (x + 0.5) / PERIOD))) for x in range(WIDTH)]
    rows = []
    for y in range(HEIGHT):
        green = int(round(128 + 127 * math.sin(2 * math.pi * (y + 0.5) / PERIOD)))
        row = bytearray(b"\x00")
        for x in range(WIDTH):
            row += bytes((reds[x], green, int(255 * (x + y + 1) / (WIDTH + HEIGHT)), 255))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) +
                           chunk(b"IEND", b""))


def decode_jpeg(body):
    decoded = subprocess.run(["djpeg", "-pnm"], input=body, capture_output=True, timeout=60)
    if decoded.returncode != 0:
        fail("djpeg cannot read the upload")
    magic, size, depth, pixels = decoded.stdout.split(b"\n", 3)
    width, height = (int(n) for n in size.split())
    if magic != b"P6" or depth != b"255":
        fail(f"the upload decodes to {magic} {depth}")
    return width, height, pixels


def crop_error(pixels, side, left, top, scale):
    """The mean difference per channel between the upload and the picture's square at (left, top)."""
    total = 0.0
    samples = 0
    for j in range(2, side, 4):
        for i in range(2, side, 4):
            at = (j * side + i) * 3
            want = source_colour(left + (i + 0.5) * scale, top + (j + 0.5) * scale)
            total += sum(abs(pixels[at + k] - want[k]) for k in range(3))
            samples += 3
    return total / samples


def check_crop(probe, seed, folder):
    folder = Path(folder) / "crop"
    folder.mkdir()
    picture = folder / "tall.png"
    write_source_png(picture)
    store = folder / "store"
    # (step, what its print shows): the picture's shorter side fills the frame; drags stop at the
    # edges; pinches stop at 1 and 5.
    moves = [
        ("opened", "", {"x": "0", "y": "0", "w": "700", "h": "1050", "scale": "1"}),
        ("pushed", "crop drag 1000 1000", {"x": "0", "y": "175", "scale": "1"}),
        ("zoomed", "crop pinch 50\ncrop drag 90 -140", {"w": "700", "h": "1050", "scale": "1.5"}),
        ("largest", "crop pinch 1000", {"scale": "5"}),
        ("smallest", "crop pinch -2000", {"x": "0", "scale": "1"}),
        ("shown", "crop pinch 60\ncrop drag -30 200", {"scale": "1.6"}),
    ]
    steps = [("menu", f"gallery next {picture}\n" + OPEN_MENU), ("thumb", "editmenu press thumb\nframes 30")]
    steps += [(label, (command + "\n" if command else "") + "print") for label, command, _ in moves]
    steps += [("done", "crop done\nframes 60")]
    out = steps_run(probe, seed, steps, folder, "crop", store=store)
    expect_events(out["thumb"], "opened", ["opened ProfileIconEditView"], "the picture button")
    for label, _, want in moves:
        expect_fields(printed(out[label], "crop ", label), f"the crop {label}", **want)
    last = printed(out["shown"], "crop ", "shown")
    x, y, scale = float(field(last, "x")), float(field(last, "y")), float(field(last, "scale"))
    # Still covering the frame.
    if abs(x) > (700 * scale - 700) / 2 + 0.01 or abs(y) > (1050 * scale - 700) / 2 + 0.01:
        fail(f"the picture leaves the frame: {last}")
    done = out["done"]
    data = events(done, "editdata ")
    if len(data) != 1:
        fail("crop done printed no edit data:\n" + "\n".join(done))
    cx, cy, tw, th, sw, sh = (float(n) for n in data[0].split()[1:])
    ratio = 256 / 700
    if (sw, sh) != (256, 256) or abs(cx - x * ratio) > 0.01 or abs(cy - y * ratio) > 0.01 or \
            abs(tw - 700 * scale * ratio) > 0.01 or abs(th - 1050 * scale * ratio) > 0.01:
        fail(f"the edit data {data[0]} is not where the frame sat: {last}")
    if len(events(done, "rpc UpdateThumb")) != 1 or events(done, "result") != ["result SUCCESS"]:
        fail("the crop was not uploaded once with SUCCESS:\n" + "\n".join(done))
    if "closed ProfileIconEditView" not in events(done, "closed"):
        fail("the crop frame did not close:\n" + "\n".join(done))
    stored = sorted(path.name for path in store.iterdir())
    if stored != ["1.bin", "1.type"] or (store / "1.type").read_text() != "image/jpeg":
        fail(f"the store holds {stored}, not one JPEG")
    width, height, pixels = decode_jpeg((store / "1.bin").read_bytes())
    if (width, height) != (256, 256):
        fail(f"the upload is {width} x {height}, not 256 x 256")
    # The square the frame showed, in the picked picture's pixels: the frame's centre lies at
    # -centre from the picture's centre (y up), the picture scaled to the total size.
    factor = WIDTH / tw
    left = (tw / 2 - cx - sw / 2) * factor
    top = (th / 2 + cy - sh / 2) * factor
    error = crop_error(pixels, 256, left, top, sw * factor / 256)
    # About 2 for the JPEG alone; a square three pixels off is about 7.
    if error > 4:
        fail(f"the upload differs from the square shown by {error:.1f} per channel")
    # The same comparison tells a square a few pixels off.
    off = crop_error(pixels, 256, left + 12 * factor, top, sw * factor / 256)
    if off < error + 8:
        fail(f"the comparison cannot tell a square moved by 12 pixels ({off:.1f} against {error:.1f})")


# --- gallery cancel and refusal

def check_gallery(probe, seed, folder):
    folder = Path(folder) / "gallery"
    folder.mkdir()
    picture = folder / "wide.png"
    write_small_png(picture, 300, 200)
    out = steps_run(probe, seed, [
        ("menu", OPEN_MENU),
        ("cancelled", "gallery next cancel\neditmenu press thumb\nframes 30\nprint"),
        ("refused", "gallery next denied\neditmenu press thumb\nframes 30"),
        ("settings", "back\nframes 30"),
        ("picked", f"gallery next {picture}\neditmenu press thumb\nframes 30\nprint"),
    ], folder, "gallery")
    for label in ("cancelled", "refused"):
        expect_events(out[label], "opened", [], f"the {label} pick")
        expect_events(out[label], "rpc", [], f"the {label} pick")
    expect_events(out["cancelled"], "dialog", [], "the cancelled pick")
    if any(line.startswith("crop ") for line in out["cancelled"]):
        fail("a cancelled pick shows a crop frame")
    if len(events(out["refused"], "dialog ")) != 1:
        fail("a refused permission did not ask for the settings:\n" + "\n".join(out["refused"]))
    expect_events(out["settings"], "rpc", [], "the settings question's back")
    expect_fields(printed(out["picked"], "crop ", "picked"), "a wide picture", w="1050", h="700", scale="1", x="0", y="0")


def write_small_png(path, width, height):
    raw = b"".join(b"\x00" + bytes((40, 90, 200, 255)) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


# --- the other dialogs, scripted

def check_dialogs(probe, seed, folder):
    seed = seed_with_avatars(seed, folder)
    out = steps_run(probe, seed, [
        ("menu", OPEN_MENU),
        ("name", "editmenu press name\nframes 30\nprint"),
        ("unchanged", 'field type "Mika"\nframes 2\nprint'),
        ("ngword", 'field type "forbiddenword"\nframes 2\ndialog done\nframes 30\nprint'),
        ("message", "message ok\nframes 30\nprint"),
        ("renamed", 'field clear\nframes 2\nfield type "Mika Two"\nframes 2\ndialog done\nframes 30'),
        ("comment", "editmenu press comment\nframes 30\nprint"),
        ("short", 'field type "Short"\nframes 2\nprint'),
        ("empty", 'field type ""\nframes 2\nprint'),
        ("emptied", "dialog done\nframes 30"),
        ("links", "editmenu press link\nframes 30\nprint"),
        ("add", "linklist press add\nframes 30\nprint"),
        ("script", 'field type 2 "Trap"\nfield type 1 "javascript:x//http://a.b"\nframes 2\nprint'),
        ("whole", 'field type 1 "https://shop.example.com/mika"\nframes 2\nprint'),
        ("added", "dialog done\nframes 30\nprint"),
        ("first", "linklist press 0\nframes 30\nprint"),
        ("ask", "linkedit delete\nframes 30"),
        ("kept", "delete cancel\nframes 30\nprint"),
        ("deleted", "linkedit delete\nframes 30\ndelete confirm\nframes 30\nprint"),
        ("listed", "dialog back\nframes 30"),
        ("avatar", "editmenu press avatar 42\nframes 30\nprint"),
        ("avatarng", 'field type "forbiddenword"\nframes 2\ndialog done\nframes 30\nmessage ok\nframes 30'),
        ("avatarnew", 'field type "Ren Two"\nframes 2\ndialog done\nframes 30'),
    ], folder, "dialogs")

    def edit(label, kind):
        return printed(out[label], "edit " + kind, label)

    # The name: unchanged is not done; an NG word is the server's to refuse, the field hidden under
    # its message and shown after it.
    expect_events(out["name"], "opened", ["opened ProfileNameEditView"], "the name button")
    expect_fields(edit("name", "ProfileNameEditView"), "the name as opened", done="disabled", fields="shown")
    expect_fields(edit("unchanged", "ProfileNameEditView"), "the unchanged name", done="disabled")
    expect_events(out["ngword"], "rpc UpdateName", ['rpc UpdateName name="forbiddenword"'], "the NG word")
    expect_events(out["ngword"], "result", ["result NG_WORD"], "the NG word")
    if len(events(out["ngword"], "dialog ")) != 1:
        fail("the refusal showed no message:\n" + "\n".join(out["ngword"]))
    expect_events(out["ngword"], "field", ["field hidden ProfileNameEditView"], "the field under the message")
    expect_fields(edit("ngword", "ProfileNameEditView"), "the name under the message", fields="hidden")
    expect_events(out["message"], "field", ["field shown ProfileNameEditView"], "the field after the message")
    expect_fields(edit("message", "ProfileNameEditView"), "the name after the message", fields="shown", done="enabled")
    expect_events(out["renamed"], "rpc UpdateName", ['rpc UpdateName name="Mika Two"'], "the new name")
    expect_events(out["renamed"], "result", ["result SUCCESS"], "the new name")
    expect_events(out["renamed"], "closed", ["closed ProfileNameEditView"], "the new name")
    expect_events(out["renamed"], "field", ["field hidden ProfileNameEditView"], "the name dialog's closing")

    # The self-introduction: the counter after each change; emptying is a change.
    intro = len("Mika's closet: spring coords every week.")
    expect_fields(edit("comment", "ProfileCommentEditView"), "the introduction as opened", counter=f'"{320 - intro}"',
                  done="disabled")
    expect_fields(edit("short", "ProfileCommentEditView"), "a short introduction", counter='"315"', done="enabled")
    expect_fields(edit("empty", "ProfileCommentEditView"), "an empty introduction", counter='"320"', done="enabled")
    expect_events(out["emptied"], "rpc UpdateIntro", ["rpc UpdateIntro"], "the emptied introduction")
    expect_events(out["emptied"], "result", ["result SUCCESS"], "the emptied introduction")

    # The links: a new one refused until its address is whole; a deletion cancelled, then confirmed.
    for label, count in (("links", 1), ("added", 2), ("kept", 2), ("deleted", 1)):
        line = printed(out[label], "links ", label)
        if not line.startswith(f"links {count} ") or field(line, "add") != "enabled":
            fail(f"the link list {label}: {line}, not {count} links with add enabled")
    expect_fields(edit("add", "ProfileLinkEditView"), "a new link", header='"外部リンクを追加"', done="disabled", fields="shown")
    expect_fields(edit("script", "ProfileLinkEditView"), "a script address", done="disabled")
    expect_fields(edit("whole", "ProfileLinkEditView"), "a whole https address", done="enabled")
    if len(events(out["added"], "rpc UpdateLinks")) != 1:
        fail("the new link was not sent once:\n" + "\n".join(out["added"]))
    expect_events(out["added"], "result", ["result SUCCESS"], "the new link")
    # Its fields go as the closing starts.
    expect_events(out["added"], "field", ["field hidden ProfileLinkEditView"], "the link dialog's closing")
    expect_fields(edit("first", "ProfileLinkEditView"), "the first link", header='"リンクを編集"', done="disabled")
    expect_events(out["ask"], "dialog", ['dialog "リンクを削除しますか？"'], "the deletion")
    expect_events(out["ask"], "field", ["field hidden ProfileLinkEditView"], "the fields under the deletion's question")
    expect_events(out["kept"], "rpc", [], "the cancelled deletion")
    expect_events(out["kept"], "field", ["field shown ProfileLinkEditView"], "the fields after the cancel")
    expect_events(out["deleted"], "result", ["result SUCCESS"], "the confirmed deletion")
    if len(events(out["deleted"], "rpc UpdateLinks")) != 1:
        fail("the confirmed deletion was not sent once:\n" + "\n".join(out["deleted"]))

    # A full list: the add button's disabled colour and the toast.
    steps = [("menu", OPEN_MENU + "editmenu press link\nframes 30")]
    for n in range(2, 6):
        steps.append((f"link{n}", f'linklist press add\nframes 30\nfield type 1 "https://example.com/l{n}"\n'
                                  f'field type 2 "L{n}"\nframes 2\ndialog done\nframes 30\nprint'))
    steps.append(("full", "linklist press add\nframes 30\nprint"))
    full = steps_run(probe, seed, steps, folder, "a full link list")
    for n in range(2, 6):
        expect_fields(printed(full[f"link{n}"], "links ", f"link {n}"), f"the list of {n}",
                      add="enabled" if n < 5 else "disabled")
    expect_events(full["full"], "toast bottom", ['toast bottom "追加できるリンクは5件までです" 1.5'], "the full list's add")
    expect_events(full["full"], "opened", [], "the full list's add")
    if not printed(full["full"], "links ", "full").startswith("links 5 "):
        fail("the full list does not show five links")

    # An avatar's name: an NG word refused, then a new name.
    expect_events(out["avatar"], "opened", ["opened AvatarProfileNameEditView"], "the avatar")
    expect_fields(edit("avatar", "AvatarProfileNameEditView"), "the avatar name as opened", fields="shown")
    expect_events(out["avatarng"], "result", ["result NG_WORD"], "the avatar's NG word")
    expect_events(out["avatarnew"], "rpc UpdateAvatarName", ['rpc UpdateAvatarName avatar_id=42 name="Ren Two"'],
                  "the avatar's new name")
    expect_events(out["avatarnew"], "result", ["result SUCCESS"], "the avatar's new name")


# --- pictures of every edit dialog, read back

PICTURES = OPEN_MENU + """editmenu press id
frames 30
field type "mika.new"
frames 70
shot id
dialog done
frames 30
shot confirm
confirm back
frames 30
dialog back
frames 30
editmenu press name
frames 30
shot name
dialog back
frames 30
editmenu press comment
frames 30
shot comment
dialog back
frames 30
editmenu press link
frames 30
shot links
linklist press 0
frames 30
shot link
dialog back
frames 30
dialog back
frames 30
gallery next {picture}
editmenu press thumb
frames 30
shot crop
"""

PICTURE_TEXTS = (
    ("id", ["ユーザーIDを変更", "決定", "mika.new"]),
    ("confirm", ["このIDに変更しますか？", "変更後60日間は再度変更できません", "変更する", "mika.new"]),
    ("name", ["名前を変更", "30文字以内で入力してください", "決定", "Mika"]),
    ("comment", ["自己紹介を編集", "決定", "Mika's closet"]),
    ("links", ["リンク", "リンクを追加", "編集", "Blog", "https://example.com/mika"]),
    ("link", ["リンクを編集", "URL", "https://example.com/mika", "タイトル", "完了", "このリンクを削除", "Blog"]),
    ("crop", ["画像の切り抜き", "ドラッグで移動、ピンチで拡大", "決定"]),
)


def check_pictures(bin_dir, probe, seed, folder):
    out = Path(folder) / "shots"
    picture = Path(folder) / "pick.png"
    write_small_png(picture, 600, 900)
    ran(probe, seed, PICTURES.format(picture=picture), folder, "pictures", out)
    for name, words in PICTURE_TEXTS:
        shot = out / f"{name}.png"
        if png_size(shot) != (750, 1334):
            fail(f"{shot} is not a 750 x 1334 picture")
        missing = missing_texts(bin_dir, shot, words)
        if missing:
            fail(f"{name}.png: {missing}")


# --- bad lines

NAME = OPEN_MENU + "editmenu press name\nframes 30\n"
LINKS = OPEN_MENU + "editmenu press link\nframes 30\n"
CROP = "gallery next {picture}\n" + OPEN_MENU + "editmenu press thumb\nframes 30\n"

# (script, what its one error line says).
BAD_LINES = (
    ("editmenu open", "no profile is open"),
    ("profile me\neditmenu press name", "no edit menu"),
    ("editmenu", "editmenu takes"),
    (OPEN_MENU + "editmenu press nothing", "editmenu press takes"),
    (OPEN_MENU + "editmenu press avatar", "takes ID"),
    (OPEN_MENU + "editmenu press avatar 99", "no avatar 99"),
    (OPEN_MENU + "editmenu press name now", "takes nothing after it"),
    ('field type "x"', "no edit dialog is open"),
    ("field sideways", "field takes"),
    (NAME + 'field type 2 "x"', "no field 2"),
    (NAME + 'field type 0 "x"', "field"),
    (NAME + "field type x", "text"),
    (NAME + "field clear 1 2", "field takes"),
    (NAME + "dialog sideways", "dialog takes"),
    ("dialog done", "no edit dialog is open"),
    ("dialog back", "no edit screen is open"),
    ("confirm ok", "no id confirmation"),
    (OPEN_MENU + "editmenu press id\nframes 30\nconfirm ok", "no id confirmation"),
    ("linklist press 0", "no link list"),
    (LINKS + "linklist press 1", "no link 1"),
    (LINKS + "linklist press -1", "link"),
    (LINKS + "linklist tap 0", "linklist takes"),
    ("linkedit delete", "no link dialog"),
    ("delete confirm", "no dialog is open"),
    ("message ok", "no dialog is open"),
    (LINKS + "linklist press 0\nframes 30\nlinkedit delete\nframes 30\ndelete later", "delete takes"),
    (LINKS + "linklist press 0\nframes 30\nlinkedit delete\nframes 30\nmessage ok", "not a message"),
    ("gallery next", "gallery takes"),
    ("gallery next missing.png", "no file missing.png"),
    ("gallery later cancel", "gallery takes"),
    ("crop done", "no crop frame"),
    (CROP + "crop drag 1", "crop takes"),
    (CROP + "crop pinch nan", "pinch"),
    (CROP + "crop drag 1e9 0", "out of range"),
    (CROP + "crop spin 1", "crop takes"),
)


def check_lines(probe, seed, folder):
    shown = run(probe, "", folder, ["--help"])
    for command in ("editmenu open", "editmenu press thumb|name|id|comment|link|avatar ID", "field type [N] JSON",
                    "field clear [N]", "dialog done|back", "confirm ok|back", "linklist press INDEX|add",
                    "linkedit delete", "delete confirm|cancel", "message ok", "gallery next FILE|cancel|denied",
                    "crop drag DX DY", "crop pinch DELTA", "crop done", "F toast bottom JSON SECONDS",
                    "F opened KIND", "F closed KIND", "F field shown|hidden KIND", "F result NAME",
                    "F editdata CX CY TW TH SW SH", "edit KIND done=enabled|disabled", "caution=none|length|format|taken",
                    "status=None|Checking|", "counter=JSON|none", "header=JSON|none", "fields=shown|hidden",
                    "crop x=X y=Y w=W h=H scale=S", "links N add=enabled|disabled"):
        if command not in shown.stdout:
            fail(f"--help does not list {command!r}")
    picture = Path(folder) / "bad.png"
    write_small_png(picture, 300, 200)
    for line, why in BAD_LINES:
        line = line.format(picture=picture)
        result = run(probe, line + "\n", folder, ["--seed", str(seed)])
        said = result.stderr.strip().splitlines()
        if result.returncode != 2 or len(said) != 1 or why not in said[0]:
            fail(f"{line!r}: exit {result.returncode}, stderr {result.stderr!r}, not one line saying {why!r}")


def main():
    if len(sys.argv) < 3:
        fail(__doc__)
    bin_dir = Path(sys.argv[1]).resolve()
    seed = Path(sys.argv[2]).resolve()
    part = sys.argv[3] if len(sys.argv) > 3 else None
    probe = str(bin_dir / "socialprobe")
    with tempfile.TemporaryDirectory() as folder:
        parts = {
            "idcheck": lambda: check_ids(probe, seed, folder),
            "crop": lambda: check_crop(probe, seed, folder),
            "dialogs": lambda: check_dialogs(probe, seed, folder),
            "gallery": lambda: check_gallery(probe, seed, folder),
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
