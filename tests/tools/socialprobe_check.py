#!/usr/bin/env python3
"""Runs socialprobe scripts against its in-process seeded local server and checks what it prints:
the signed-in user's 23 followers paged in three requests with the server's cursors, newest first
and oldest first; a follow-back that turns the row into a mutual follow with its toast; the
unfollow and fan-club menus; a failed page that is asked once and not again; a page held across a
tab switch and one dropped after a sort change; a block; the user list layer's options, input
value, paging trigger, select mode, description copies and warning; the pictures of the layer and
of both follow lists, each shot as the first layer of its process, read back with OCR; a profile of
40 posts in rows of three filled to twelve rows without a scroll, its filters, a follow with the fan
row under the buttons, the presenter's streams, the follow-state menu and the option dialog; links
opened, refused and listed on the link sheet; the own profile's edits with their results, a forced
refusal and the uploaded picture; the profile pictures read back; --help and the bad lines and
arguments.

    socialprobe_check.py BIN_DIR SEED [PART]  (all without one)
    PART: paging follow pages layer pictures lines profile streams card links edits profilepictures
          profilelines presslines
"""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from screentext import missing_texts, png_size
from socialprobe_lines import fail, field

EVENT = re.compile(r"^(\d+) (.*)$")
ME = "me"
# The seed's follows happen in file order: p01 follows me first, p23 last.
FOLLOWERS = ["p%02d" % n for n in range(1, 24)]
# Whom I follow, in the order I followed them.
FOLLOWING = ["p02", "p05", "p09", "p14", "q01", "q02", "q03"]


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


# --- the profile: its rows, filters and follow

YUZUKI = "r01"
TOMO = "r02"
FILTERS = ["SOLO", "MIX", "MASH_UP"]
# Yuzuki's 40 posts y01..y40, one a minute, their filters in turn; y05 is pinned.
POSTS = [("y%02d" % n, FILTERS[(n - 1) % 3]) for n in range(1, 41)]
PINNED = "y05"


def newest_first(filter_name="ALL"):
    """Yuzuki's posts of that filter as the server lists them: the pinned one first under ALL."""
    ids = [post for post, kind in reversed(POSTS) if filter_name in ("ALL", kind)]
    if filter_name == "ALL":
        ids.remove(PINNED)
        ids.insert(0, PINNED)
    return ids


def threes(ids):
    return [",".join(ids[i:i + 3]) for i in range(0, len(ids), 3)]


def profile_line(printed, what):
    for line in printed:
        if line.startswith("profile "):
            return line
    fail(f"{what}: no profile line in:\n" + "\n".join(printed))


def prows(printed):
    """Each row of the profile as (kind, rest): ("group", "y05,y40,y39"), ("buttons", '"フォローする"')."""
    found = []
    for line in printed:
        if line.startswith("prow "):
            parts = line.split(" ", 3)
            found.append((parts[2], parts[3] if len(parts) > 3 else ""))
    return found


def kinds(printed):
    return [kind for kind, _ in prows(printed)]


def groups(printed):
    return [rest for kind, rest in prows(printed) if kind == "group"]


PROFILE = f"""profile {YUZUKI}
print
profile press follow
frames 10
print
profile filter SOLO
print
profile filter ALL
print
profile scroll end
print
"""


def check_profile(probe, seed, folder):
    lines = ran(probe, seed, PROFILE, folder, "profile")
    opened, followed, solo, back, scrolled = printed_blocks(lines)
    head = profile_line(opened, "open")
    for name, value in (("mid", YUZUKI), ("self", "false"), ("followers", "0"), ("filter", "ALL"), ("link", '"https://example.com/yu..."')):
        if field(head, name) != value:
            fail(f"the opened profile has {name}={field(head, name)}, not {value}: {head}")
    # The link row cuts an address at 25 characters.
    # Twelve rows of three without a scroll: three pages of twelve, the pinned post first.
    if groups(opened) != threes(newest_first()[:36]):
        fail("the profile's post rows are\n  " + "\n  ".join(groups(opened)) + "\nnot twelve rows of three from the pinned post")
    if kinds(opened)[:4] != ["content", "link", "buttons", "tab"] or kinds(opened)[4:] != ["group"] * 12:
        fail(f"the profile's rows are {kinds(opened)}")
    if prows(opened)[2][1] != '"フォローする"':
        fail(f"a user I do not follow shows {prows(opened)[2][1]} on the follow button")
    pages = events(between(lines, f"profile {YUZUKI}", "print"), "rpc GetPostList")
    if len(pages) != 3 or events(lines[lines.index("> print"):lines.index("> profile filter SOLO")], "rpc GetPostList"):
        fail("twelve rows were not three pages, asked before the first print only:\n  " + "\n  ".join(pages))

    follow = between(lines, "profile press follow", "print")
    if events(follow, "rpc Follow") != [f'rpc Follow mid="{YUZUKI}"']:
        fail("the follow button sent no one Follow:\n" + "\n".join(follow))
    after = profile_line(followed, "followed")
    if field(after, "followers") != "1":
        fail(f"after the follow the profile counts {field(after, 'followers')} followers: {after}")
    if kinds(followed)[:5] != ["content", "link", "buttons", "fan", "tab"] or prows(followed)[2][1] != '"フォロー中"':
        fail(f"after the follow the rows are {prows(followed)[:5]}, not the fan row under the following buttons")

    if groups(solo) != threes(newest_first("SOLO")):
        fail("the SOLO filter shows\n  " + "\n  ".join(groups(solo)))
    if field(profile_line(solo, "solo"), "filter") != "SOLO":
        fail("the SOLO filter is not the profile's filter")
    # The ALL pages are kept: going back asks nothing.
    if groups(back) != groups(opened) or events(between(lines, "profile filter ALL", "print"), "rpc GetPostList"):
        fail("going back to ALL did not show its kept pages without a request")
    # Scrolled to the end: every post, the last row short.
    if groups(scrolled) != threes(newest_first()):
        fail("scrolled to the end the profile shows\n  " + "\n  ".join(groups(scrolled)))


# --- the streams, the follow-state menu and the option dialog

STREAMS = f"""profile {YUZUKI} select
profile press message
profile press followers
profile press following
profile press follow
frames 10
profile press present
profile press fanjoin
profile press option
frames 20
option report
frames 20
profile press option
frames 20
option block
frames 20
profile press unfollow
frames 20
menu press
frames 20
print
profile press select
frames 20
print
profile p02
profile press present
profile p05
profile press present
profile me
profile press download
profile press edit
frames 30
"""


def blocks_of(lines, echo):
    """The lines after each echo of `echo`, up to the next echo."""
    found = []
    for at, line in enumerate(lines):
        if line == "> " + echo:
            end = at + 1
            while end < len(lines) and not lines[end].startswith("> "):
                end += 1
            found.append(lines[at + 1:end])
    return found


def check_streams(probe, seed, folder):
    lines = ran(probe, seed, STREAMS, folder, "streams")
    name = '"Yuzuki"'
    table = [
        ("profile press message", [f"stream OpenMessage {YUZUKI}"]),
        ("profile press followers", [f"stream OpenFollow {YUZUKI} {name} follower"]),
        ("profile press following", [f"stream OpenFollow {YUZUKI} {name} following"]),
        ("profile press fanjoin", [f"stream OpenFanJoinDialog {YUZUKI} {name}"]),
        ("option report", [f"stream OpenReport {YUZUKI} {name}"]),
        ("option block", [f"stream OpenBlock {YUZUKI} {name}"]),
        ("profile press download", ["stream OpenDlThumb"]),
    ]
    for echo, expected in table:
        got = events(block(lines, echo), "stream")
        if got != expected:
            fail(f"{echo} sent {got}, not {expected}")
    # A present may be sent to a mutual follower or a club one belongs to.
    presents = [events(found, "stream") for found in blocks_of(lines, "profile press present")]
    expected = [[f"stream OpenPresent {YUZUKI} {name} maySend=false joinedFan=false"],
                ['stream OpenPresent p02 "Haru" maySend=true joinedFan=false'],
                ['stream OpenPresent p05 "Sora" maySend=true joinedFan=true']]
    if presents != expected:
        fail(f"the present button sent {presents}, not {expected}")
    options = events(between(lines, "profile press option", "option report"), "options")
    if options != ["options Report,Block"]:
        fail(f"another user's option dialog shows {options}")
    # The follow-state button opens its menu, whose button unfollows.
    unfollow = between(lines, "profile press unfollow", "print")
    if events(unfollow, "menu") != ["menu UnFollow"] or events(unfollow, "rpc Unfollow") != [f'rpc Unfollow mid="{YUZUKI}"']:
        fail("the follow-state menu did not unfollow:\n" + "\n".join(unfollow))
    after = printed_blocks(lines)[0]
    if field(profile_line(after, "unfollowed"), "followers") != "0" or "fan" in kinds(after):
        fail("after the unfollow the count or the fan row stayed:\n" + "\n".join(after[:6]))
    if prows(after)[2][1] != '"フォローする"':
        fail(f"after the unfollow the follow button reads {prows(after)[2][1]}")
    if events(lines[:lines.index("> profile press select")], "selected"):
        fail("the select action ran without its button")
    if events(block(lines, "profile press select"), "selected") != ["selected"]:
        fail("the select button did not run the select action")
    if printed_blocks(lines)[1] != ["layer none"]:
        fail(f"the select button left the profile open: {printed_blocks(lines)[1]}")


# --- the header card's fold, the mixes tab, the achievement button and a profile that cannot open

NOZOMI = "r03"
CARD = f"""profile {NOZOMI}
print
profile fold
print
profile fold
print
profile {YUZUKI}
profile tab mixed
print
profile tab mypost
print
profile press achievement
server hold GetProfile
profile {NOZOMI}
profile {TOMO}
server release GetProfile
frames 30
print
server answer GetProfile {{"resultType":"NOT_FOUND"}}
profile {YUZUKI}
frames 30
print
server fail GetProfile 1
profile {NOZOMI}
frames 30
"""


def check_card(probe, seed, folder):
    lines = ran(probe, seed, CARD, folder, "card")
    folded, unfolded, refolded, mixed, mine, superseded, missing = printed_blocks(lines)
    long_intro = "\\n".join(f"Line {n} of a long introduction." for n in range(1, 11))
    first, second = profile_line(folded, "folded"), profile_line(unfolded, "unfolded")
    if field(first, "fold") != "folded" or not field(first, "comment").endswith('...."'):
        fail(f"a long introduction is not folded with an ellipsis: {first}")
    if field(second, "fold") != "unfolded" or field(second, "comment") != f'"{long_intro}"':
        fail(f"the fold button did not show the whole introduction: {second}")
    if profile_line(refolded, "refolded") != first:
        fail("folding again does not give the folded card back")
    if field(first, "link") != "hidden":
        fail("a profile without links shows a link row")
    short = profile_line(mixed, "short")
    if field(short, "fold") != "none":
        fail(f"a short introduction shows a fold button: {short}")
    # The mixes others made of the user's posts: none in the seed.
    if events(block(lines, "profile tab mixed"), "rpc GetPostList") != [f'rpc GetPostList mid="{YUZUKI}" limit=12 filter_type=MIX_OTHER is_pin_to_top=true']:
        fail("the mixes tab did not ask for the mixes of the user's posts:\n" + "\n".join(block(lines, "profile tab mixed")))
    if field(short, "filter") != "MIX_OTHER" or kinds(mixed)[4:] != ["none"]:
        fail(f"the mixes tab shows {kinds(mixed)}")
    if groups(mine) != threes(newest_first()[:36]) or events(block(lines, "profile tab mypost"), "rpc"):
        fail("back on the own posts tab the kept pages are not shown without a request")
    if events(block(lines, "profile press achievement"), "stream") != [f"stream OpenAchievement {YUZUKI}"]:
        fail("the achievement button sent no stream")
    not_found = between(lines, 'server answer GetProfile {"resultType":"NOT_FOUND"}', "print")
    if events(not_found, "dialog") != ['dialog "プロフィールを開けませんでした"'] or missing != ["layer none"]:
        fail("a profile the server does not find left no failure dialog, or a screen:\n" + "\n".join(not_found))
    # A profile asked for while the last one still loads replaces it; the late answer shows nothing.
    # (The open one again would ask nothing: the server's answers below go to other users.)
    if field(profile_line(superseded, "superseded"), "mid") != TOMO or groups(superseded) != ["t01"]:
        fail("a profile opened while the last one loaded:\n" + "\n".join(superseded))
    failed = lines[lines.index("> server fail GetProfile 1"):]
    if 'dialog "プロフィールを開けませんでした"' not in events(failed, "dialog"):
        fail("a failed profile load left no failure dialog:\n" + "\n".join(failed))


# --- links: one opened, one refused, the sheet of several

LINKS = f"""profile {YUZUKI}
profile press link
frames 10
profile {TOMO}
print
profile press link
frames 30
linksheet press 2
frames 30
linksheet press 1
frames 30
linksheet press 3
frames 30
"""


def check_links(probe, seed, folder):
    lines = ran(probe, seed, LINKS, folder, "links")
    if events(block(lines, "profile press link"), "browser") != ["browser https://example.com/yuzuki"]:
        fail("a profile of one link did not open it:\n" + "\n".join(block(lines, "profile press link")))
    several = printed_blocks(lines)[0]
    link = field(profile_line(several, "several links"), "link")
    if link is None or not link.endswith(' 他2件"'):
        fail(f"a profile of three links reads {link} on its link row")
    refused = block(lines, "linksheet press 2")
    if events(refused, "browser") != ['browser refused "javascript:alert(1)"']:
        fail("the javascript: link was not refused, or was opened:\n" + "\n".join(refused))
    if events(block(lines, "linksheet press 1"), "browser") != ["browser https://example.com/tomo"]:
        fail("the sheet's first link did not open")
    if events(block(lines, "linksheet press 3"), "browser") != ["browser http://shop.example.com/tomo"]:
        fail("the sheet's http link did not open")


# --- edits of the own profile: results, a forced refusal, the uploaded picture

def write_png(path, width, height, rgba):
    """A PNG of one colour, written without a library."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(rgba) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def results(lines, echo):
    return [line for line in block(lines, echo) if line.startswith("result ")]


def check_edits(probe, seed, folder):
    # A data folder of its own: the first-time events are counted there.
    folder = Path(folder) / "edits"
    folder.mkdir()
    picture = folder / "thumb.png"
    # Half-transparent red: the upload is it laid over white.
    write_png(picture, 64, 48, (200, 30, 60, 128))
    store = folder / "store"
    script = [
        ("edit name \"Mika Two\"", "SUCCESS"),
        ("edit name \"forbiddenword\"", "NG_WORD"),
        ("server answer UpdateName {\"resultType\":\"INVALID_FORMAT\"}", None),
        ("edit name \"Fine\"", "INVALID_FORMAT"),
        ("edit comment \"Dress-up notes\"", "SUCCESS"),
        ("edit checkid \"yuzuki.r\"", "DUPLICATE"),
        ("edit checkid \"mika.new\"", "AVAILABLE"),
        ("edit changeid \"mika.new\"", "SUCCESS"),
        ("edit changeid \"mika.newer\"", "IN_INTERVAL"),
        ("edit addlink \"Two\" \"https://example.com/two\"", "SUCCESS"),
        ("edit addlink \"Bad\" \"ftp://example.com/x\"", "INVALID_FORMAT"),
        ("edit changelink 1 \"One\" \"https://example.com/one\"", "SUCCESS"),
        ("edit changelink 9 \"Nine\" \"https://example.com/nine\"", "NONE"),
        ("edit deletelink 2", "SUCCESS"),
        (f"edit thumb {picture}", "SUCCESS"),
    ]
    text = "\n".join(line for line, _ in script) + "\nprofile me\nprint\n"
    lines = ran(probe, seed, text, folder, "edits", store=store)
    for line, expected in script:
        if expected and results(lines, line) != ["result " + expected]:
            fail(f"{line} answered {results(lines, line)}, not {expected}")
    forced = block(lines, "edit name \"Fine\"")
    if events(forced, "track"):
        fail("a refused name change was counted:\n" + "\n".join(forced))
    if events(block(lines, "edit name \"Mika Two\""), "track") != ["track ProfileName1st", "track ProfileName"]:
        fail("the first name change did not send its events")
    links = events(block(lines, "edit addlink \"Bad\" \"ftp://example.com/x\""), "rpc UpdateLinks")
    if len(links) != 1:
        fail("the refused link was not sent once")
    thumb = block(lines, f"edit thumb {picture}")
    if events(thumb, "track") != ["track ProfileIcon1st", "track ProfileIcon"]:
        fail(f"the accepted picture sent {events(thumb, 'track')}")
    own = printed_blocks(lines)[0]
    head = profile_line(own, "own")
    if field(head, "self") != "true" or field(head, "link") != '"https://example.com/one"':
        fail(f"the own profile after the edits: {head}")
    if field(head, "comment") != '"Dress-up notes"':
        fail(f"the own profile's introduction reads {field(head, 'comment')}")
    if kinds(own)[:3] != ["content", "link", "edit"] or "buttons" in kinds(own) or kinds(own)[-1] != "none":
        fail(f"the own profile's rows are {kinds(own)}")
    stored = sorted(path.name for path in store.iterdir())
    if stored != ["1.bin", "1.type"]:
        fail(f"the store holds {stored}, not the one upload")
    body = (store / "1.bin").read_bytes()
    if (store / "1.type").read_text() != "image/jpeg" or body[:2] != b"\xff\xd8":
        fail("the upload is not a JPEG")
    decoded = subprocess.run(["djpeg", "-pnm"], input=body, capture_output=True, timeout=60)
    if decoded.returncode != 0:
        fail("djpeg cannot read the upload")
    header = decoded.stdout.split(b"\n", 3)
    if header[0] != b"P6" or header[1] != b"64 48":
        fail(f"the upload is {header[:2]}, not an opaque 64 x 48 picture")
    # Red at half alpha over white: (227, 142, 157), give or take the JPEG.
    pixel = header[3][:3]
    if any(abs(got - want) > 12 for got, want in zip(pixel, (227, 142, 157))):
        fail(f"the upload's pixel is {tuple(pixel)}, not the picture over white")

    # Edits while the own profile is shown: the card follows them, a refused picture is put back.
    shown = f"""profile me
edit comment "Changed while shown"
edit addlink "Two" "https://example.com/two"
edit thumb {picture}
frames 10
print
server answer UpdateThumb {{"resultType":"INVALID_FORMAT"}}
edit thumb {picture}
frames 5
print
"""
    lines = ran(probe, seed, shown, folder, "edits while shown")
    before, after = (profile_line(printed, "shown") for printed in printed_blocks(lines))
    if field(before, "comment") != '"Changed while shown"' or field(before, "link") != '"https://example.com/mika 他1件"':
        fail(f"the shown card did not follow the edits: {before}")
    if not re.fullmatch(r"http://127\.0\.0\.1:\d+/file/\S+", field(before, "thumb") or ""):
        fail(f"the shown card does not show the uploaded picture: {before}")
    if results(lines, f"edit thumb {picture}") != ["result SUCCESS"]:
        fail("the first picture change failed")
    second = lines[lines.index('> server answer UpdateThumb {"resultType":"INVALID_FORMAT"}'):]
    if "result INVALID_FORMAT" not in second or events(second, "track"):
        fail("the refused picture change was not refused, or was counted:\n" + "\n".join(second))
    if field(after, "thumb") != field(before, "thumb"):
        fail(f"the refused picture was not put back: {after}")


# --- profile pictures, read back

PROFILE_PICTURES = f"""profile me
frames 40
shot own
profile press edit
frames 40
shot edit
profile {TOMO}
frames 40
shot other
profile press link
frames 40
shot linksheet
back
frames 30
profile {YUZUKI}
frames 20
profile press option
frames 40
shot options
back
frames 30
profile press post y38
frames 40
shot viewer
"""


def check_profile_pictures(bin_dir, probe, seed, folder):
    out = Path(folder) / "shots"
    ran(probe, seed, PROFILE_PICTURES, folder, "profile pictures", out)
    for name, words in (("own", ["Mika", "@mika01", "プロフィールを編集", "画像を保存", "フォロワー", "投稿",
                                 "https://example.com/mika", "まだ投稿がありません"]),
                        ("edit", ["プロフィール編集", "画像を変更", "名前", "ユーザーID", "mika01",
                                  "ユーザーIDは、一度変更すると60日間変更ができません。", "リンク", "自己紹介",
                                  "Mika's closet: spring coords every week."]),
                        # White on the follow button's pink is beyond the OCR.
                        ("other", ["Tomo", "@tomo.links", "メッセージ", "Links below.", "他2件", "マイ投稿",
                                   "ミックスされた投稿", "すべて", "ソロ", "実績"]),
                        ("linksheet", ["リンク", "Site", "Trap", "Shop", "https://example.com/tomo",
                                       "http://shop.example.com/tomo"]),
                        ("options", ["通報する", "ブロックする", "Yuzuki"]),
                        # A post's thumbnail opens the viewer at that post: y38 is a mix of Yuzuki's.
                        ("viewer", ["オリジナル投稿者：Yuzuki", "MIX", "いいね", "コメント"])):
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
                    "F warn", "print", "shot NAME", "--store DIR", "profile MID [select]", "profile scroll end",
                    "profile fold", "profile tab mypost|mixed", "profile filter ALL|SOLO|MIX|MASH_UP", "profile press",
                    "linksheet press N", "option report|block", "profile back", "edit name|comment|checkid|changeid",
                    "edit addlink", "edit changelink N", "edit deletelink N", "edit thumb FILE.png", "result NAME",
                    "server answer METHOD JSON", "F browser URL", "F browser refused JSON", "F track EVENT",
                    "F stream NAME", "F dialog JSON", "F options Report,Block", "prow ID group"):
        if command not in shown.stdout:
            fail(f"--help does not list {command!r}")
    not_folder = Path(folder) / "a-file"
    not_folder.write_text("")
    for arguments, why in (([], "no seed"), (["--seed", str(seed), "--store", str(not_folder)], "store on a file"),
                           (["--seed", str(seed), "--store"], "store without a folder"), (["--seed"], "no seed file"), (["--seed", str(seed), "--tz", "+25:00"], "bad zone"),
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


# The profile's bad lines, in two parts that run side by side.
PROFILE_BAD_LINES = {
    "profilelines": ("server answer Nothing {}", "server answer GetFollowList {}", "server answer UpdateName {\"bogus\":1}",
                     "server answer UpdateName {\"resultType\":", "server answer UpdateName", "edit frobnicate \"x\"",
                     "edit name", "edit thumb missing.png", "edit changelink x \"a\" \"b\"", "edit deletelink 99999999999",
                     "server hold UpdateName\nedit name \"Held\"", "linksheet press 1", "option report"),
    "presslines": ("profile press follow", "profile r01\nprofile press nothing", "profile r01\nprofile press edit",
                   "profile r01 later", "profile r01\nprofile filter MIX_OTHER", "profile r01\nprofile tab sideways",
                   "profile r03\nprofile press link", "profile r02\nprofile press link\nframes 30\nlinksheet press 4",
                   "profile r01\nprofile press post nope", "profile r01\nprofile press post", "profile back",
                   # The link sheet closes with the profile another one replaced.
                   "profile r02\nprofile press link\nframes 30\nprofile r01\nframes 30\nlinksheet press 1"),
}


def check_profile_lines(probe, seed, folder, part):
    for line in PROFILE_BAD_LINES[part]:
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
            "profile": lambda: check_profile(probe, seed, folder),
            "streams": lambda: check_streams(probe, seed, folder),
            "card": lambda: check_card(probe, seed, folder),
            "links": lambda: check_links(probe, seed, folder),
            "edits": lambda: check_edits(probe, seed, folder),
            "profilepictures": lambda: check_profile_pictures(bin_dir, probe, seed, folder),
            "profilelines": lambda: check_profile_lines(probe, seed, folder, "profilelines"),
            "presslines": lambda: check_profile_lines(probe, seed, folder, "presslines"),
        }
        if part and part not in parts:
            fail(f"no part {part}")
        for name, check in parts.items():
            if part in (None, name):
                check()
    print("OK")


if __name__ == "__main__":
    main()
