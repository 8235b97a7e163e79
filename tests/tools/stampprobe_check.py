#!/usr/bin/env python3
"""Runs stampprobe scripts against its in-process seeded local server and its GIF side, and checks
what it prints: a search word the banned-word master bans ("ﾊﾞｶ" when "ばか" is) is neither sent
nor saved while its exception word is searched; a GIF search paged at offsets 0, 40 and 80 and no
further; the eight most recent GIFs kept; each tab loaded on its first show only; the outfit
picker restored with its scroll, word and results; the post-trend stickers paged by their cursor;
the rows with their labels, the more row and the past words; the picker shot on both tabs and with
its past search words, read back by OCR; and the bad lines and arguments.

    stampprobe_check.py BIN_DIR MASTER_DIR [picker|screens|lines]   (all parts without one)
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path
from screentext import missing_texts, png_size

# The local GIF service's catalogue: GIFs gif000..gif099 and stickers stk000..stk029, entry i tagged
# with its colour (red, green, blue, yellow, purple by i % 5), "plumetta" and "gif" or "sticker";
# entries with i % 8 == 7 have no fixed-width picture, so the app leaves them out; trending lists
# the newest (highest) first.
GIFS, STICKERS = 100, 30
COLOURS = ["red", "green", "blue", "yellow", "purple"]
BANNED_GIFS = ["gif098", "stk028"]

SEED = {
    "accounts": [{"uid": "stamp-user", "signin": {"profile": {"name": "Me", "mid": "mid-me"}}}],
    # The stickers most used in posts: all stickers, then GIFs, then an id the service does not know.
    "giphy_trend": [f"stk{i:03d}" for i in range(STICKERS)] + [f"gif{i:03d}" for i in range(30)] + ["nosuch1"],
    "limits": {"feed_page": 40},
}


def shown(ids):
    return [i for i in ids if int(i[3:]) % 8 != 7 and i not in BANNED_GIFS]


def trending(kind, count):
    return shown([f"{kind}{i:03d}" for i in reversed(range(count))][:40])


def rows_of(ids, size, kind):
    return [f"row {kind} " + ",".join(ids[i:i + size]) for i in range(0, len(ids), size)]


def gif_rows(ids):
    return rows_of(ids, 2, "gifs")


def sticker_rows(ids):
    return rows_of(ids, 4, "stickers")


def search(kind, word, offset=0):
    return f"gifsend /v1/{kind}/search lang=en&limit=40&offset={offset}&q={word}&rating=g"


def trend_request(kind):
    return f"gifsend /v1/{kind}/trending limit=40&rating=g"


def lookup(ids):
    return f"gifsend /v1/gifs ids={','.join(ids)}&rating=g"


def chosen(kind, gif_id):
    # The fixed-width picture of the GIF service, tagged with its maker's verified mark.
    number = int(gif_id[3:])
    verified = number % 7 != 6 and number % 3 == 0
    return re.compile(rf"chosen {kind} {gif_id} http://127\.0\.0\.1:\d+/media/{gif_id}/200w\.gif\?\S*"
                      rf"is_verified={verified}$")


class Any:
    """Lines expected together in any order."""

    def __init__(self, *lines):
        self.lines = list(lines)


STICKER_TREND = trending("stk", STICKERS)
GIF_TREND = trending("gif", GIFS)
TREND_PAGE = SEED["giphy_trend"][:40]
TREND_REST = SEED["giphy_trend"][40:]
# The post-trend pages as the app shows them: looked up 28 ids a request, banned and unknown ones left out.
POST_TREND = shown(TREND_PAGE) + shown([i for i in TREND_REST if i != "nosuch1"])
OPEN_CHAT = ["loaded sticker", trend_request("stickers")]
OPEN_DECO = ["loaded sticker", Any(lookup(TREND_PAGE[:28]), lookup(TREND_PAGE[28:])),
             "send PostService.GetGiphyTrendList {}"]
UNUSED = "row label 使用中 使用しているデコはありません"
PICKS = ["gif099", "gif097", "gif096", "gif094", "gif093", "gif092", "gif091", "gif090", "gif089"]

CASES = [
    ("a banned word is neither sent nor saved, on either tab; its exception word is searched",
     'open chat\nsearch "ﾊﾞｶ"\nrows sticker\ntab gif\nsearch "ﾊﾞｶ"\nsearch "ﾊﾞカ"\nrows gif\nsearch "ばかり"\n'
     'history stickerwords\nhistory gifwords\n',
     OPEN_CHAT + ["loaded gif", trend_request("gifs"), "loaded gif", search("gifs", "ばかり"), "history stickerwords -",
                  "history gifwords ばかり"]),
    ("each tab loads on its first show only, a second opening while one is open does nothing; a new opening "
     "loads both again on the last tab",
     "open chat\nopen comment\ntab gif\ntab sticker\ntab gif\nrows gif\nclose\nopen chat\nrows gif\n",
     OPEN_CHAT + ["loaded gif", trend_request("gifs"), "row label トレンド"] + gif_rows(GIF_TREND)
     + [Any("loaded sticker", "loaded gif", trend_request("stickers"), trend_request("gifs")), "row label トレンド"]
     + gif_rows(GIF_TREND)),
    ("a GIF search paged at offsets 0, 40 and 80, then no further; trending GIFs have one page",
     "open chat\ntab gif\nmore\nsearch \"gif\"\nmore\nmore\nmore\nrows gif\n",
     OPEN_CHAT + ["loaded gif", trend_request("gifs"), "loaded gif", search("gifs", "gif"), search("gifs", "gif", 40),
                  search("gifs", "gif", 80), "row label 検索"] + gif_rows(shown([f"gif{i:03d}" for i in range(GIFS)]))
     + ["row history gif"]),
    ("the eight most recent GIFs are kept; the GIF tab shows the two newest with a more row",
     "open chat\ntab gif\n" + "".join(f"choose {gif}\nopen chat\n" for gif in PICKS) + "history gifs\nrows gif\n",
     None),
    ("a sticker confirmed in the comment picker is recent in the outfit one too",
     "open comment\nchoose stk029\nhistory stickers\nhistory gifs\nsource post\nopen deco\nrows sticker\n",
     OPEN_CHAT + [chosen("sticker", "stk029"), "history stickers stk029", "history gifs -", "loaded sticker",
                  Any(lookup(["stk029"]), lookup(TREND_PAGE[:28]), lookup(TREND_PAGE[28:])),
                  "send PostService.GetGiphyTrendList {}", UNUSED, "row label 最近", "row stickers stk029",
                  "row label トレンド"] + sticker_rows(shown(TREND_PAGE))),
    # Scrolled to row 4, the picker reopens scrolled (the list's display range counts the cells it
    # keeps above its view, so the row it comes back at may be one of those).
    ("the outfit picker reopens scrolled, then with its search word and results; its search words are its own",
     'source post\nopen deco\nscroll 4\nclose\nopen deco\nsearch "red"\nclose\nopen deco\nrows sticker\n'
     'history stickerwords\nsource gif\nhistory stickerwords\n',
     OPEN_DECO + [re.compile(r"restored sticker [1-4]$"), "loaded sticker", search("stickers", "red"), search("stickers", "red", 40),
                  re.compile(r"restored sticker \d+$"), "row label 検索"]
     + sticker_rows(shown([f"stk{i:03d}" for i in range(0, STICKERS, 5)])) + ["row history red",
                                                                              "history stickerwords red",
                                                                              "history stickerwords -"]),
    ("the post-trend stickers page by the entries received, unknown ids included",
     "source post\nopen deco\nmore\nmore\nrows sticker\n",
     OPEN_DECO + [Any(lookup(TREND_REST)), "send PostService.GetGiphyTrendList offset: 40", UNUSED, "row label トレンド"]
     + sticker_rows(POST_TREND)),
]

# Lines the probe refuses: exit 2 with one line on stderr naming the line.
BAD = ["bogus", "open", "open home", "open chat now", "source", "source web", "source gif post", "close",
       "close now", "tab", "tab stamp", "tab gif", "search", "search red", 'search "open', 'search "a" b',
       'search "\\ud800"', "more", "more now", "scroll", "scroll 0", "choose", "choose gif001", "keyboard",
       "keyboard open", "keyboard closed", "keyboard shut", "keyboard open -1", "rows", "rows all", "rows gif now",
       "history", "history words", "shot", "shot out.jpg"]
# And with the chat picker open: a line naming what it does not show.
BAD_OPEN = ["tab all", "choose zzz", "scroll -1", "scroll 2147483648", "scroll 9999", "keyboard open 1335",
            "keyboard open x", "search \"a\"\"b\""]
# The outfit picker shows no GIF tab to press.
BAD_DECO = ["tab gif"]

SHOT_SCRIPT = ('open chat\nchoose stk029\nopen chat\nsearch "purple"\nsearch "yellow"\nsearch ""\nshot {sticker}\n'
               'keyboard open 500\nshot {history}\nkeyboard closed\ntab gif\nshot {gif}\n')
STICKER_WORDS = ["スタンプ", "GIF", "最近", "トレンド", "クリア"]
HISTORY_WORDS = ["スタンプ", "GIF", "yellow", "purple"]
GIF_WORDS = ["スタンプ", "GIF", "トレンド", "クリア"]


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def matches(expected, line):
    return expected.match(line) is not None if isinstance(expected, re.Pattern) else expected == line


def compare(lines, expected):
    """Whether the printed lines are the expected ones, each Any block in any order."""
    at = 0
    for item in expected:
        wanted = item.lines if isinstance(item, Any) else [item]
        got = lines[at:at + len(wanted)]
        if isinstance(item, Any):
            if sorted(got) != sorted(wanted):
                return False
        elif len(got) != 1 or not matches(item, got[0]):
            return False
        at += len(wanted)
    return at == len(lines)


def run(probe, arguments, script, folder):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    return subprocess.run([probe, *arguments], input=script, cwd=folder, env=environment, timeout=600,
                          capture_output=True, text=True)


def write_master(fixtures, folder):
    """The fixture master tables with the probe's banned GIFs and banned search word."""
    tables = Path(folder) / "master"
    shutil.copytree(fixtures, tables)
    for name, member, payload in [
        ("BannedGiphyMaster", "banned_giphy", {"data_list": [{"giphy_id": g} for g in BANNED_GIFS]}),
        ("BannedWordGiphySearchMaster", "banned_word_giphy_search",
         {"data_list": [{"banned_word_giphy_search_id": "ban-1", "ban_word_list": ["ばか"],
                         "exclude_word_list": ["ばかり"]},
                        # Only the first entry counts.
                        {"banned_word_giphy_search_id": "ban-2", "ban_word_list": ["red"]}]})]:
        table = {"name": name, "checksum": f"stampprobe-{member}", member: payload}
        (tables / f"{name}.json").write_text(json.dumps(table, ensure_ascii=False))
    return tables


def ocr(bin_dir, picture, words, what):
    missing = missing_texts(bin_dir, picture, words)
    if missing:
        fail(f"{what}: {missing}")


def check_recent_gifs(lines):
    picks = [line for line in lines if line.startswith("chosen ")]
    if len(picks) != len(PICKS) or not all(matches(chosen("gif", gif), line) for gif, line in zip(PICKS, picks)):
        fail(f"the GIF picks printed {picks}")
    kept = list(reversed(PICKS))[:8]
    if f"history gifs {','.join(kept)}" not in lines:
        fail(f"the GIF history is not the eight most recent {kept}: {lines}")
    rows = [line for line in lines if line.startswith("row ")]
    expected = ["row label 最近", f"row gifs {kept[0]},{kept[1]}", "row more", "row label トレンド"] + gif_rows(GIF_TREND)
    if rows != expected:
        fail(f"the GIF rows after the picks are {rows}, expected {expected}")
    # Each opening looks the recent GIFs up: the newest first, at most eight.
    if lookup(kept) not in lines:
        fail(f"no lookup of the recent GIFs {kept}: {lines}")


PARTS = ["picker", "screens", "lines"]


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] not in PARTS):
        print(__doc__)
        sys.exit(2)
    bin_dir = Path(sys.argv[1]).resolve()
    probe = str(bin_dir / "stampprobe")
    # One part at a time lets ctest run the parts side by side.
    parts = PARTS if len(sys.argv) == 3 else [sys.argv[3]]
    with tempfile.TemporaryDirectory() as folder:
        master = str(write_master(Path(sys.argv[2]).resolve(), folder))
        seed = Path(folder) / "seed.json"
        seed.write_text(json.dumps(SEED))
        arguments = ["--seed", str(seed), "--master", master]
        for name, script, expected in CASES if "picker" in parts else []:
            with tempfile.TemporaryDirectory() as own:
                result = run(probe, arguments, script, own)
            lines = [line for line in result.stdout.splitlines() if line]
            if result.returncode != 0:
                fail(f"{name}: exit {result.returncode}, printed {lines}; {result.stderr.strip()}")
            if expected is None:
                check_recent_gifs(lines)
            elif not compare(lines, expected):
                shown_expected = [e.lines if isinstance(e, Any) else getattr(e, "pattern", e) for e in expected]
                fail(f"{name}: printed {lines}, expected {shown_expected}; {result.stderr.strip()}")
        if "screens" in parts:
            check_screens(bin_dir, probe, arguments, folder)
        if "lines" in parts:
            check_lines(probe, arguments, seed, master, folder)
    print("OK")


def check_screens(bin_dir, probe, arguments, folder):
    shots = {kind: str(Path(folder) / f"{kind}.png") for kind in ("sticker", "history", "gif")}
    result = run(probe, arguments, SHOT_SCRIPT.format(**shots), folder)
    printed = [line for line in result.stdout.splitlines() if line.startswith("shot ")]
    if result.returncode != 0 or printed != [f"shot {shots[kind][:-4]}" for kind in ("sticker", "history", "gif")]:
        fail(f"shots: exit {result.returncode}, printed {printed}; {result.stderr.strip()}")
    for kind, words in (("sticker", STICKER_WORDS), ("history", HISTORY_WORDS), ("gif", GIF_WORDS)):
        if png_size(shots[kind]) != (750, 1334):
            fail(f"the {kind} picture is {png_size(shots[kind])}, not 750x1334")
        ocr(bin_dir, shots[kind], words, f"the {kind} picture")


def check_lines(probe, arguments, seed, master, folder):
    for prefix, lines, at in (("", BAD, 3), ("open chat\n", BAD_OPEN, 4), ("source post\nopen deco\n", BAD_DECO, 5)):
        for line in lines:
            result = run(probe, arguments, "# a comment\n\n" + prefix + line + "\n", folder)
            errors = result.stderr.strip().splitlines()
            if result.returncode != 2 or len(errors) != 1 or not errors[0].startswith(f"stampprobe: line {at}: "):
                fail(f"{line!r} gave exit {result.returncode} and stderr {result.stderr!r}")
    bad_seed = Path(folder) / "bad.json"
    bad_seed.write_text(json.dumps({"giphy_trend": "stk000"}))
    for bad in [[], ["--seed"], ["--seed", str(seed)], ["--master", master], ["--bogus", "x"],
                ["--seed", str(seed), "--master", master, "--tz", "+09:00"],
                ["--seed", str(Path(folder) / "missing.json"), "--master", master], ["--seed", str(bad_seed), "--master", master],
                ["--seed", str(seed), "--master", str(Path(folder) / "missing")]]:
        result = run(probe, bad, "", folder)
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1:
            fail(f"{bad} gave exit {result.returncode} and stderr {result.stderr!r}")
    for flag in ("--help", "-h"):
        result = run(probe, [flag], "", folder)
        if result.returncode != 0 or not result.stdout.startswith("usage: stampprobe") or result.stderr:
            fail(f"{flag} gave exit {result.returncode}")


if __name__ == "__main__":
    main()
