#!/usr/bin/env python3
"""Runs socialprobe scripts against its in-process seeded local server and checks what it prints:
the signed-in user's 23 followers paged in three requests with the server's cursors, newest first
and oldest first; a follow-back that turns the row into a mutual follow with its toast; the
unfollow and fan-club menus; a failed page that is asked once and not again; a page held across a
tab switch and one dropped after a sort change; a block; the user list layer's options, input
value, paging trigger, select mode, description copies and warning; the pictures of the layer and
of both follow lists, each shot as the first layer of its process, read back with OCR; --help and
the bad lines and arguments.

    socialprobe_check.py BIN_DIR SEED [paging|follow|pages|layer|pictures|lines]  (all without one)
"""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from screentext import missing_texts, png_size

EVENT = re.compile(r"^(\d+) (.*)$")
ME = "me"
# The seed's follows happen in file order: p01 follows me first, p23 last.
FOLLOWERS = ["p%02d" % n for n in range(1, 24)]
# Whom I follow, in the order I followed them.
FOLLOWING = ["p02", "p05", "p09", "p14", "q01", "q02", "q03"]


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(probe, script, folder, arguments):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    return subprocess.run([probe, *arguments], input=script, cwd=folder, env=environment, timeout=600,
                          capture_output=True, text=True)


def ran(probe, seed, script, folder, what, out=None):
    arguments = ["--seed", str(seed)] + (["--out", str(out)] if out else [])
    result = run(probe, script, folder, arguments)
    if result.returncode != 0:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()}\n{result.stdout}")
    return result.stdout.splitlines()


def block(lines, echo):
    """The lines after the echo of `echo` up to the next echo."""
    marker = "> " + echo
    if marker not in lines:
        fail(f"no echo of {echo!r} in:\n" + "\n".join(lines))
    start = lines.index(marker) + 1
    end = start
    while end < len(lines) and not lines[end].startswith("> "):
        end += 1
    return lines[start:end]


def printed_blocks(lines):
    """The lines after each echo of print, up to the next echo."""
    found = []
    for at, line in enumerate(lines):
        if line != "> print":
            continue
        end = at + 1
        while end < len(lines) and not lines[end].startswith("> "):
            end += 1
        found.append(lines[at + 1:end])
    return found


def between(lines, first, last):
    """The lines from the echo of `first` to the echo of `last` (the first one after it)."""
    start = lines.index("> " + first)
    return lines[start:lines.index("> " + last, start + 1)]


def events(lines, prefix):
    """The events (frame numbers dropped) that start with `prefix`."""
    found = []
    for line in lines:
        match = EVENT.match(line)
        if match and match.group(2).startswith(prefix):
            found.append(match.group(2))
    return found


def rows(printed):
    return [line.split(" ") for line in printed if line.startswith("row ")]


def mids(printed):
    return [row[2] for row in rows(printed) if len(row) > 2 and row[2] != "loading"]


def row_of(printed, mid, what):
    for line in printed:
        parts = line.split(" ")
        if line.startswith("row ") and len(parts) > 2 and parts[2] == mid:
            return line
    fail(f"{what}: no row of {mid} in:\n" + "\n".join(printed))


def layer_line(printed, what):
    for line in printed:
        if line.startswith("layer "):
            return line
    fail(f"{what}: no layer line in:\n" + "\n".join(printed))


def field(line, name):
    match = re.search(r"(?:^| )" + re.escape(name) + r"=(\"(?:[^\"\\]|\\.)*\"|\S+)", line)
    return match.group(1) if match else None


def page_request(mid, list_type=None, offset=None, order=None):
    line = f'rpc GetFollowList mid="{mid}"'
    if list_type:
        line += f" list_type={list_type}"
    if offset:
        line += f' offset_id="{offset}"'
    if order:
        line += f" order_type={order}"
    return line


# --- paging: 23 followers in three requests with the server's cursors, in both orders

PAGING = """follows me "Mika" follower
print
scroll end
scroll end
print
scroll end
frames 30
sort asc
print
scroll end
scroll end
print
"""


def check_paging(probe, seed, folder):
    lines = ran(probe, seed, PAGING, folder, "paging")
    newest = list(reversed(FOLLOWERS))
    requests = events(lines, "rpc GetFollowList")
    expected = [page_request(ME), page_request(ME, "FOLLOWER_LIST", newest[9]),
                page_request(ME, "FOLLOWER_LIST", newest[19]), page_request(ME, order="ASC"),
                page_request(ME, "FOLLOWER_LIST", FOLLOWERS[9], "ASC"),
                page_request(ME, "FOLLOWER_LIST", FOLLOWERS[19], "ASC")]
    if requests != expected:
        fail("the follower pages asked\n  " + "\n  ".join(requests) + "\nnot\n  " + "\n  ".join(expected))
    first, whole, asc_first, asc_whole = printed_blocks(lines)
    if mids(first) != newest[:10]:
        fail(f"the first page shows {mids(first)}, not the newest 10 followers")
    if mids(whole) != newest:
        fail(f"after two pages the list shows {mids(whole)}, not all 23 newest first")
    if any(row[2] == "loading" for row in rows(whole)):
        fail("a loading row stayed after the last page")
    ids = [int(row[1]) for row in rows(whole)]
    if ids != sorted(set(ids)) or ids[0] != 1:
        fail(f"the rows are numbered {ids}, not from 1 upward without a repeat")
    if mids(asc_first) != FOLLOWERS[:10] or mids(asc_whole) != FOLLOWERS:
        fail(f"oldest first the lists show {mids(asc_first)} and then {mids(asc_whole)}")
    tab = layer_line(first, "paging")
    for name, value in (("tab", "shown"), ("sort", "shown"), ("back", "shown"), ("title", '"Mika"'),
                        ("sub", "hidden"), ("field", "none"), ("none", "hidden")):
        if field(tab, name) != value:
            fail(f"the follow lists' layer has {name}={field(tab, name)}, not {value}: {tab}")


# --- follow: a follow-back, the unfollow menu, the fan club menu, a first page that fits, the own row

FOLLOW = """follows me "Mika" follower
print
press p23 follow
frames 10
print
tab following
print
press q02 status
menu press
wait 2
press p05 status
menu press
frames 10
print
press q03 row
follows p02 "Haru" following
print
wait 2
close
frames 40
print
"""


def check_follow(probe, seed, folder):
    lines = ran(probe, seed, FOLLOW, folder, "follow")
    printed = printed_blocks(lines)
    before = printed[0]
    if field(row_of(before, "p23", "follow"), "follow") != '"フォローバック"':
        fail("a follower I do not follow offers no follow-back: " + row_of(before, "p23", "follow"))
    if field(row_of(before, "p14", "follow"), "status") != '"相互フォロー"':
        fail("a mutual follower shows no mutual status: " + row_of(before, "p14", "follow"))
    back = between(lines, "press p23 follow", "print")
    if events(back, "rpc Follow") != ['rpc Follow mid="p23"']:
        fail("the follow-back sent no one Follow of p23:\n" + "\n".join(back))
    toasts = events(back, "toast top")
    if toasts != ['toast top "フォローバックして相互フォローになりました" 1.5']:
        fail(f"the follow-back toasts {toasts}")
    if field(row_of(printed[1], "p23", "follow"), "status") != '"相互フォロー"':
        fail("after the follow-back the row is not mutual: " + row_of(printed[1], "p23", "follow"))
    # The following tab's first page fits and has no further page: nothing more is asked.
    if mids(printed[2]) != FOLLOWING[::-1] or events(between(lines, "tab following", "print"), "rpc GetFollowList"):
        fail("the following tab is not its one page:\n" + "\n".join(printed[2]))
    # A toast waits for the one before it to end.
    unfollow = between(lines, "press q02 status", "press p05 status")
    if events(unfollow, "menu") != ["menu UnFollow"] or events(unfollow, "rpc Unfollow") != ['rpc Unfollow mid="q02"']:
        fail("the unfollow menu did not unfollow q02:\n" + "\n".join(unfollow))
    if events(unfollow, "toast top") != ['toast top "フォローを解除しました" 1.5']:
        fail(f"the unfollow toasts {events(unfollow, 'toast top')}")
    fan = between(lines, "press p05 status", "print")
    if events(fan, "menu") != ["menu JoiningFanClub"] or events(fan, "openfanlist") != ["openfanlist"]:
        fail("a club I joined does not lead to the joined fan clubs:\n" + "\n".join(fan))
    if events(fan, "rpc"):
        fail("the fan club menu called the server:\n" + "\n".join(fan))
    if field(row_of(printed[3], "q02", "unfollow"), "follow") != '"フォローする"':
        fail("after the unfollow the row offers no follow: " + row_of(printed[3], "q02", "unfollow"))
    if field(row_of(printed[3], "p05", "fan club"), "status") != '"相互フォロー"':
        fail("the fan club menu changed the row: " + row_of(printed[3], "p05", "fan club"))
    if events(block(lines, "press q03 row"), "select") != ["select q03"]:
        fail("a row tap selected nothing")
    own = printed[4]
    if not row_of(own, ME, "own row").endswith(" mine"):
        fail("my own row has follow buttons: " + row_of(own, ME, "own row"))
    if field(layer_line(own, "reopen"), "title") != '"Haru"':
        fail("the reopened lists do not carry their user's name")
    if printed[5] != ["layer none"]:
        fail(f"the back key left the lists open: {printed[5]}")


# --- pages: a failed page, a page across a tab switch, a page after a sort change, a block

FAILED = """follows me "Mika" follower
server fail GetFollowList 1
scroll end
frames 60
scroll end
frames 30
print
"""

HELD = """follows me "Mika" follower
server hold GetFollowList
scroll end
tab following
server release GetFollowList
frames 10
print
tab follower
print
block p23
block q01
print
tab following
print
"""

STALE = """follows me "Mika" follower
server hold GetFollowList
scroll end
sort asc
server release GetFollowList
frames 10
print
"""


def check_pages(probe, seed, folder):
    lines = ran(probe, seed, FAILED, folder, "failed page")
    pages = events(lines[lines.index("> server fail GetFollowList 1"):], "rpc GetFollowList")
    if pages != [page_request(ME, "FOLLOWER_LIST", "p14")]:
        fail(f"a failed page was asked {pages}, not once")
    after = printed_blocks(lines)[0]
    if mids(after) != list(reversed(FOLLOWERS))[:10] or any(row[2] == "loading" for row in rows(after)):
        fail("after the failed page the list is not its first page without a loading row:\n" + "\n".join(after))

    lines = ran(probe, seed, HELD, folder, "held page")
    printed = printed_blocks(lines)
    if mids(printed[0]) != FOLLOWING[::-1]:
        fail(f"the following tab shows {mids(printed[0])} after a follower page landed")
    follower = printed[1]
    if mids(follower) != list(reversed(FOLLOWERS))[:20] or any(row[2] == "loading" for row in rows(follower)):
        fail("the page held across the tab switch did not land in the follower list:\n" + "\n".join(follower))
    if "p23" in mids(printed[2]) or len(mids(printed[2])) != 19:
        fail(f"the block left {mids(printed[2])}")
    if "q01" in mids(printed[3]) or len(mids(printed[3])) != 6:
        fail(f"the block did not reach the list not shown: {mids(printed[3])}")

    # A page that was on its way when a sort change reloaded the lists is dropped with its loading row.
    lines = ran(probe, seed, STALE, folder, "stale page")
    requests = events(lines, "rpc GetFollowList")
    if requests[1:] != [page_request(ME, "FOLLOWER_LIST", "p14"), page_request(ME, order="ASC")]:
        fail(f"the stale page script asked {requests}")
    stale = printed_blocks(lines)[0]
    if mids(stale) != FOLLOWERS[:10] or any(row[2] == "loading" for row in rows(stale)):
        fail("a page of the old order reached the reloaded list:\n" + "\n".join(stale))


# --- layer: options, input value, paging trigger, select mode, descriptions, the warning

LAYER = """layer open
layer rows p01 p02
layer option TabSort "Mika" "" ""
print
layer option Minimum "Mika" "3人" ""
print
layer option HeaderSearch "" "" "ユーザーを検索"
print
layer option NormalInput|BackButton "検索" "" ""
print
layer type body "hina"
layer type body "hina "
layer type body "hina\u3000"
layer type body ""
layer option HeaderInput|BackButton "" "" "検索"
layer type header "  sora "
layer desc add FanRequestDesc
layer desc add FanRequestDesc
print
layer desc show
frames 2
print
layer close
frames 40
print
"""

LONG_ROWS = "p02 p05 p07 q02 p01 p09 p14 p03 p04 p06 p08 p10 p11 p12 p13 p15 p16 p17 p18 p19 p20"
SELECT = f"""layer open
layer option BackButton "Users" "" ""
layer rows {LONG_ROWS}
print
layer select on
print
scroll end
print
"""


def check_layer(probe, seed, folder):
    lines = ran(probe, seed, LAYER, folder, "layer")
    rows_echo = block(lines, "layer rows p01 p02")
    if events(rows_echo, "warn") != ['warn "[注意] SetupOption()が呼ばれる前にUpdateList()が呼ばれています。'
                                     'スクロール領域の縦幅が正しくない可能性があるため確認してください。"']:
        fail("rows shown before SetupOption gave no warning:\n" + "\n".join(rows_echo))
    if events(rows_echo, "moreload") != ["moreload"]:
        fail("a list that fits sent no paging trigger:\n" + "\n".join(rows_echo))
    blocks = printed_blocks(lines)

    def printed(n):
        return blocks[n]

    table = [
        (0, {"tab": "shown", "sort": "shown", "back": "shown", "title": '"Mika"', "sub": "hidden", "field": "none"}),
        (1, {"tab": "hidden", "sort": "hidden", "back": "shown", "title": '"Mika"', "sub": '"3人"', "field": "none"}),
        (2, {"tab": "shown", "sort": "hidden", "back": "shown", "title": "hidden", "field": "header",
             "placeholder": '"ユーザーを検索"'}),
        (3, {"tab": "hidden", "sort": "hidden", "field": "body", "title": '"検索"'}),
        (4, {"desc": "2:hidden"}),
        (5, {"desc": "2:shown"}),
    ]
    for n, expected in table:
        line = layer_line(printed(n), f"print {n}")
        for name, value in expected.items():
            if field(line, name) != value:
                fail(f"print {n}: {name}={field(line, name)}, not {value}: {line}")
    inputs = events(lines, "inputvalue")
    if inputs != ['inputvalue "hina"', 'inputvalue ""', 'inputvalue "sora"']:
        fail(f"the input value went {inputs}")
    if printed(6) != ["layer none"]:
        fail(f"the closed layer still prints: {printed(6)}")

    lines = ran(probe, seed, SELECT, folder, "select")
    select_blocks = printed_blocks(lines)

    def printed_select(n):
        return select_blocks[n]

    plain = printed_select(0)
    relations = {"p02": '"相互フォロー"', "p05": '"ファンクラブ参加中"', "p07": '"フォロワー"', "q02": '"フォロー中"'}
    for mid, label in relations.items():
        if field(row_of(plain, mid, "relations"), "relation") != label:
            fail(f"{mid} reads {field(row_of(plain, mid, 'relations'), 'relation')}, not {label}")
    widths = {mid: float(field(row_of(plain, mid, "widths"), "namewidth")) for mid in ("p01", "p02", "p07", "q02")}
    # Every seeded user has a relation label; p07 is a fan of mine as well.
    if widths["p01"] != widths["p02"] or widths["q02"] != widths["p02"] or widths["p01"] - widths["p07"] != 40:
        fail(f"the name widths {widths} do not leave 40 for the fan mark alone")
    selected = printed_select(1)
    if field(row_of(selected, "p01", "select"), "namewidth") != field(row_of(plain, "p01", "select"), "namewidth"):
        fail("select mode changed the name width of a row on screen before its next binding")
    later = printed_select(2)
    late_width = field(row_of(later, "p20", "late row"), "namewidth")
    if late_width is None or float(late_width) != widths["p01"] - 158:
        fail(f"a row created in select mode has name width {late_width}, not {widths['p01'] - 158}")
    if events(block(lines, "layer rows " + LONG_ROWS), "moreload"):
        fail("a list longer than the screen sent the paging trigger before its last row was laid out")
    scrolled = lines[lines.index("> scroll end"):]
    if not events(scrolled, "moreload"):
        fail("the paging trigger did not come once the last row was laid out:\n" + "\n".join(scrolled))


# --- pictures: the layer and both follow lists, read back

# Each script's first layer is the first of its process: its texts are set before the native
# text service has started.
LAYER_PICTURE = """layer open
layer option TabSort "Mika" "" ""
layer rows p02 p05 p07 q02
frames 40
shot layer
"""

FOLLOW_PICTURES = """follows me "Mika" follower
frames 40
shot followers
tab following
frames 10
shot following
"""


def check_pictures(bin_dir, probe, seed, folder):
    out = Path(folder) / "shots"
    ran(probe, seed, LAYER_PICTURE, folder, "layer picture", out)
    ran(probe, seed, FOLLOW_PICTURES, folder, "follow pictures", out)
    for name, words in (("layer", ["戻る", "相互フォロー", "フォロワー", "Mika", "Haru", "Sora"]),
                        ("followers", ["フォロワー", "フォロー中", "フォローバック", "Tsumugi", "Mika"]),
                        ("following", ["フォロー中", "Shion", "相互フォロー"])):
        picture = out / f"{name}.png"
        if png_size(picture) != (750, 1334):
            fail(f"{picture} is not a 750 x 1334 picture")
        missing = missing_texts(bin_dir, picture, words)
        if missing:
            fail(f"{name}.png: {missing}")


# --- lines: --help, bad arguments and lines

def check_lines(probe, seed, folder):
    shown = run(probe, "", folder, ["--help"])
    if shown.returncode != 0:
        fail("--help failed")
    for command in ("layer open", "layer option", "layer rows", "layer select", "layer type", "layer desc",
                    "layer close", "follows MID", "tab follower", "sort asc", "scroll end", "press MID",
                    "menu press", "block MID", "close", "server fail", "server hold", "server release",
                    "F rpc", "F toast top", "F menu", "F select", "F openfanlist", "F moreload", "F inputvalue",
                    "F warn", "print", "shot NAME"):
        if command not in shown.stdout:
            fail(f"--help does not list {command!r}")
    for arguments, why in (([], "no seed"), (["--seed"], "no seed file"), (["--seed", str(seed), "--tz", "+25:00"], "bad zone"),
                           (["--seed", str(seed), "--frobnicate"], "unknown argument"),
                           (["--seed", str(Path(folder) / "missing.json")], "missing seed")):
        result = run(probe, "", folder, arguments)
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1:
            fail(f"{why}: exit {result.returncode}, stderr {result.stderr!r}")
    for line in ("frobnicate", "layer option TabSort \"x\" \"\" \"\"", "layer open\nlayer option Bogus \"x\" \"\" \"\"",
                 "tab sideways", "sort up", "server fail Nothing 1", "server fail GetFollowList 0",
                 "server release GetFollowList", "press p01 row", "follows me \"Mika\" nowhere",
                 "layer open\nlayer type middle \"x\"", "menu press", "layer open\nlayer rows nobody",
                 "layer open\nframes 60\nclose\nframes 60\nlayer select on"):
        result = run(probe, line + "\n", folder, ["--seed", str(seed)])
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1:
            fail(f"{line!r}: exit {result.returncode}, stderr {result.stderr!r}")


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
            "follow": lambda: check_follow(probe, seed, folder),
            "pages": lambda: check_pages(probe, seed, folder),
            "layer": lambda: check_layer(probe, seed, folder),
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
