#!/usr/bin/env python3
"""Runs postprobe scripts against its in-process seeded local server and checks what it prints:
the conversion of wire posts with banned GIF stickers, the list without duplicates and its view
count under scopes, the four post events, likes refused over the daily limit back at their former
count with their message, a quick undo without one, pins, deletes and more pictures, the
permission rule, edge colours of a picture file, the feeds with the requests they send, and the bad
lines and arguments.

    postprobe_check.py BIN_DIR
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

GIF_BAD = "https://media.giphy.com/media/badgif/giphy.gif"
GIF_OK = "https://media.giphy.com/media/okgif/giphy.gif"


def solo(post_id, owner, pictures=1, **extra):
    images = [{"imageId": f"{post_id}-{i}", "soloV2": {"profile": {"mid": owner}}} for i in range(pictures)]
    return {"postId": post_id, "postImageCount": pictures, "imageList": images, **extra}


OWN = solo("own1", "mid-me", 12)
BOB = solo("bob1", "mid-bob", likeState={"count": "5"})
BLOCKED = [solo(f"b{i}", "mid-blocked") for i in (1, 2, 3)]
MIX = {"postId": "mix1", "postImageCount": 2, "mixPublishOption": "FRIEND", "mashUpPublishOption": "DISABLE",
       "likeState": {"count": "3", "isLiked": True}, "isPinned": True,
       "imageList": [
           {"imageId": "m0", "mixV2": {
               "postProfile": {"mid": "mid-bob"}, "originalPostProfile": {"mid": "mid-me"}, "originalPostId": "own1",
               "isOriginalPostUseRental": True,
               "avatarList": [{"avatarId": "7", "name": "mine", "postAvatarType": "ORIGINAL_POST_AVATAR"},
                              {"avatarId": "8", "name": "bobs"}, {"avatarId": "9", "postAvatarType": "PAIR_AVATAR"}],
               "decoList": [{"category": "GIPHY", "id": GIF_BAD}, {"category": "GIPHY", "id": GIF_OK},
                            {"category": "TEXT", "id": GIF_BAD}],
               "blurOption": {"blurType": "BACK_BLUR"}, "filterOption": {"filterId": "sepia"}}},
           {"imageId": "m1"}]}

SEED = {
    "accounts": [{"uid": "probe-user", "signin": {"profile": {"name": "Me", "mid": "mid-me"}}}],
    "users": ["mid-bob", "mid-blocked"],
    "wire_posts": [OWN, BOB, *BLOCKED, MIX],
    "limits": {"like_daily": 0},
}


def line_of(post):
    return json.dumps(post)


def own_first_page():
    page = solo("own1", "mid-me", 10)
    page.update({"postImageCount": 12, "hasNext": True, "nextImageOffsetId": "own1-9"})
    return page


CASES = [
    ("a mix converts with its banned sticker left out and its picture without content dropped",
     [], f"convert {line_of(MIX)}\n",
     ["count 0",
      "post mix1 type Mix origin own1 thumbs 1 count 2 pinned true likes 3 liked true options 6 3 rental true "
      "self false shop false",
      f"thumb m0 banned true avatars 8,9 origin 7 deco GIPHY:{GIF_OK},TEXT:{GIF_BAD} blur 1 filter sepia rental true"]),
    ("without the master's ban the sticker stays",
     ["--no-ban"], f"convert {line_of(MIX)}\n",
     ["count 0",
      "post mix1 type Mix origin own1 thumbs 1 count 2 pinned true likes 3 liked true options 6 3 rental true "
      "self false shop false",
      f"thumb m0 banned false avatars 8,9 origin 7 deco GIPHY:{GIF_BAD},GIPHY:{GIF_OK},TEXT:{GIF_BAD} blur 1 "
      "filter sepia rental true"]),
    ("a post is listed once, on top when asked, and moves to the end with shift",
     [], f"add {line_of(BOB)}\nadd {line_of(OWN)} top\nadd {line_of(BOB)}\nprint\nadd {line_of(OWN)} shift\nprint\n",
     ["count 0", "count 1", "added bob1", "count 2", "added own1", "added none", "list own1,bob1", "added own1",
      "list bob1,own1"]),
    ("a blocked user's three posts leave in reverse order with one count",
     [], "".join(f"add {line_of(p)}\n" for p in [BLOCKED[0], BOB, BLOCKED[1], BLOCKED[2]])
     + "event block mid-blocked\nprint\n",
     ["count 0", "count 1", "added b1", "count 2", "added bob1", "count 3", "added b2", "count 4", "added b3",
      "removed b3", "removed b2", "removed b1", "count 1", "list bob1"]),
    ("scopes hold the count back until the last closes; delete, unfavourite and rename events",
     [], f"scope open a\nscope open b\nadd {line_of(BOB)}\nadd {line_of(MIX)}\nscope close b\nscope close a\n"
     "event unfav bob1\nevent rename mid-me 7 renamed\nnames mix1\nevent delete bob1\nprint\n",
     ["count 0", "added bob1", "added mix1", "count 2", "names mix1 8:bobs,9:,7:renamed", "count 1", "removed bob1",
      "list mix1"]),
    ("a like over the daily limit is back at its former count with its message",
     [], f"add {line_of(BOB)}\nlike bob1\nstate bob1\ncounter\n",
     ["count 0", "count 1", "added bob1", "track ViewLike1st", "message いいね回数の上限に達しました",
      "state bob1 likes 5 liked false pinned false thumbs 1 more false", "counter 1"]),
    ("a quick undo is no failure",
     [], f"add {line_of(BOB)}\nquickundo bob1\nstate bob1\n",
     ["count 0", "count 1", "added bob1", "track ViewLike1st",
      "state bob1 likes 5 liked false pinned false thumbs 1 more false"]),
    ("without a session a like fails at once and is not tracked",
     ["--no-session"], f"add {line_of(BOB)}\nlike bob1\ncounter\nunlike bob1\n",
     ["count 0", "count 1", "added bob1", "message いいねに失敗しました", "counter 0"]),
    ("pins and deletes on the own post; another's post is refused",
     [], f"add {line_of(own_first_page())}\nadd {line_of(BOB)}\npin own1\npin own1\npin bob1\npincount\n"
     "state own1\nunpin own1\nunpin own1\ndelete bob1\ndelete nope\ndelete own1\npincount\nprint\n",
     ["count 0", "count 1", "added own1", "count 2", "added bob1", "message コーデが固定されました",
      "message すでにピン留めされています", "message コーデが見つかりませんでした", "pincount 1",
      "state own1 likes 0 liked false pinned true thumbs 10 more true", "message コーデの固定が解除されました",
      "message ピン留めされていません", "delete FAILED", "delete NOT_FOUND", "count 1", "removed own1",
      "delete SUCCESS", "pincount 0", "list bob1"]),
    ("more pictures load after the first page",
     [], f"add {line_of(own_first_page())}\nmorepics 0\nstate own1\nmorepics 0\nmorepics 9\n",
     ["count 0", "count 1", "added own1", "state own1 likes 0 liked false pinned false thumbs 12 more false"]),
    ("the mix and mash-up permission over the owner's state",
     [], "canrelation 1 none\ncanrelation 2 none\ncanrelation 2 1 0 0\ncanrelation 3 1 0 0\ncanrelation 3 1 1 0\n"
     "canrelation 4 0 0 2\ncanrelation 4 0 0 1\ncanrelation 5 1 1 0\ncanrelation 6 1 1 2\n"
     "canrelation -2147483648 1 1 2\ncanrelation 0 1 1 2\n",
     ["count 0", "canrelation true", "canrelation false", "canrelation true", "canrelation false", "canrelation true",
      "canrelation true", "canrelation false", "canrelation false", "canrelation false", "canrelation false",
      "canrelation false"]),
]

FEED_SEED = {
    "accounts": [{"uid": "probe-user", "signin": {"profile": {"name": "Me", "mid": "mid-me"}}, "favorites": ["t1", "t2"]}],
    "wire_posts": [solo("t1", "mid-bob"), solo("t2", "mid-bob"), solo("t3", "mid-bob"),
                   solo("own", "mid-me", likeState={"count": "4"})],
    "trend": [{"id": "t1", "rank": 5}, {"id": "t2", "rank": 9}, {"id": "t3", "rank": 12}],
    "meetup": ["t1", "own", "t2", "t3"],
    "limits": {"feed_page": 2, "meetup_page": 2},
}

# Compared whole, with the requests sent.
FEED_CASES = [
    ("the trend feed sends each tail rank back unchanged",
     "trend init\nprint trend\ntrend more\nprint trend\n",
     ["count 0", "send PostService.GetTrendList {}", "trend t1,t2", "trend more true cursor 9 total 0",
      "send PostService.GetTrendList offset_rank: 9", "trend t1,t2,t3", "trend more false cursor 12 total 0"]),
    ("a favourites reload after the server dropped every favourite empties the list",
     "fav init\nprint fav\nserver unfav t1\nserver unfav t2\nfav reload\nprint fav\n",
     ["count 0", "send PostService.GetFavoritePostList {}", "fav t2,t1", "fav more false cursor t1 total 0",
      "send PostService.GetFavoritePostList {}", "fav -", "fav more false cursor - total 0"]),
    ("the home feed reports the viewed posts, own like counts and another kind",
     "viewed t1\nhome recommend init\nhistory\nprint home\nprevlike own\nprevlike own\nprevlike t2\n"
     "home other init\nfromcoord return - shop-1\n",
     ["count 0", 'send MeetUpService.MeetUp watch_post_infos { post_id: "t1" } is_self_post_first: true',
      "history -", "home own,t2", "home more true cursor t2 total 0", "prevlike own true 0", "prevlike own true 4",
      "prevlike t2 false 0", "error ArgumentOutOfRange visitType",
      "fromcoord toast false shop shop-1", "send MeetUpService.MeetUp is_self_post_first: true"]),
]

# Twelve new arrivals of another user, two pictures each, in pages of eight.
VIEWER_POSTS = [solo(f"n{i}", "mid-bob", 2) for i in range(12)]
VIEWER_SEED = {
    "accounts": [{"uid": "probe-user", "signin": {"profile": {"name": "Me", "mid": "mid-me"}}}],
    "users": ["mid-bob"],
    "wire_posts": VIEWER_POSTS,
    "new_posts": [post["postId"] for post in VIEWER_POSTS],
    "limits": {"feed_page": 8},
}


def through_the_list():
    script = "new init\nviewer open new\nlive\n" + "swipe down\nlive\n" * 11 + "overscroll bottom\nlive\n"
    expected = ["count 0", "send PostService.GetNewPostList {}", "open viewer", "render 0 0", "live 0 0"]
    for i in range(1, 12):
        expected += [f"render {i} 0", f"index {i} 0"]
        # The next page is asked for once, as the viewer reaches the second-to-last post of the first page.
        if i == 4:
            expected.append('send PostService.GetNewPostList offset_id: "n7"')
        expected.append(f"live {i} 0")
    expected += ["render 0 0", "index 0 0", "message コーデをすべて閲覧しました", "live 0 0"]
    return script, expected


# Compared whole but for the thumbnail requests, which are checked against the window.
VIEWER_CASES = [
    ("swiping through the list pages once, keeps only the shown picture live and returns to the top",
     *through_the_list()),
    ("pictures, the pinch rules, post events and opening again without binding again",
     "new init\nviewer open new\nhswipe left\nhswipe left\nswipe down\nswipe up\ntouch on\npinch begin\n"
     "pinch spread\npinch spread\npinch end\npinch begin\npinch close\npinch end\ntouch off\npinch begin\n"
     "pinch spread\npinch end\nui OpenGuestProfile\nui Comment\nui OpenFanList\nui Share\nui OpenPresent\n"
     "ui Like\nui Like\nviewer open new\nlive\n",
     ["count 0", "send PostService.GetNewPostList {}", "open viewer", "render 0 0", "render 0 1", "index 0 1",
      "render 1 0", "index 1 0", "render 0 0", "index 0 0", "emit OpenPostSharing n0 0", "emit OpenComment n0",
      "emit MyHomeEvent OpenFanList", "emit MyHomeEvent Share", "emit OpenPresent mid-bob false false",
      "emit LikePost n0", "vibrate", 'send PostService.LikeToPost post_id: "n0"', "emit LikePost n0", "vibrate",
      'send PostService.UnlikeToPost post_id: "n0"', "open viewer", "live 0 0"]),
    ("a pull past the first post reloads, one below the threshold does not, and the top reload",
     "new init\nviewer open new\npull top 0.3\noverscroll top\nswipe down\nreloadtop\nreloadtop force\n"
     "follow\nviewer clear\nlive\n",
     ["count 0", "send PostService.GetNewPostList {}", "open viewer", "render 0 0", "render 0 0", "vibrate",
      "send PostService.GetNewPostList {}", "render 1 0", "index 1 0", "render 0 0", "index 0 0",
      "render 0 0", "send PostService.GetNewPostList {}", "message フォローしました",
      'send SocialService.Follow mid: "mid-bob"', "live none"]),
]


# A post with its caption, then a mix whose origin post was deleted.
PICTURE_SEED = {
    "accounts": VIEWER_SEED["accounts"],
    "users": ["mid-bob"],
    "wire_posts": [solo("p0", "mid-bob", 2, captionBody="今日のコーデ"),
                   {"postId": "mx", "postImageCount": 1, "imageList": [{"imageId": "mx-0", "mixV2": {
                       "postProfile": {"mid": "mid-bob"}, "originalPostId": "gone", "noOriginalPostReason": "DELETED"}}]}],
    "new_posts": ["p0", "mx"],
}

# The pictures the viewer's shots must show, read back by OCR.
PICTURES = [("empty", ["投稿がありません"]), ("post", ["いいね", "コメント", "今日のコーデ"]),
            ("deleted", ["投稿は削除されました", "ポストは削除されました"])]


def check_pictures(bin_dir, folder):
    if not shutil.which("tesseract"):
        print("pictures skipped: tesseract is not installed")
        return
    seed = Path(folder) / "pictures.json"
    seed.write_text(json.dumps(PICTURE_SEED))
    shots = {name: Path(folder) / f"viewer_{name}.png" for name, _ in PICTURES}
    script = (f"viewer open new\nshot {shots['empty']}\nnew init\nviewer open new\nshot {shots['post']}\n"
              f"swipe down\nshot {shots['deleted']}\n")
    bin_dir = Path(bin_dir).resolve()
    result = run(str(bin_dir / "postprobe"), ["--seed", str(seed)], script, folder)
    if result.returncode != 0 or f"shot {str(shots['deleted'])[:-4]}" not in result.stdout.splitlines():
        fail(f"viewer shots: exit {result.returncode}; {result.stderr.strip()}")
    for name, words in PICTURES:
        read = subprocess.run([str(Path(bin_dir) / "screen-text"), str(shots[name]), *words], capture_output=True,
                              text=True, timeout=120)
        if read.returncode != 0:
            fail(f"the {name} viewer shot: {read.stdout.strip()} ({read.stderr.strip()})")


def check_thumbnail_window(name, lines):
    """Every render follows the thumbnail requests of its window: at most 25, none beyond two either way."""
    pending = []
    for line in lines:
        words = line.split()
        if words[0] == "thumbreq":
            pending.append((int(words[1]), int(words[2])))
        elif words[0] == "render":
            v, h = int(words[1]), int(words[2])
            if len(pending) > 25 or any(abs(pv - v) > 2 or abs(ph - h) > 2 for pv, ph in pending):
                fail(f"{name}: thumbnails {pending} around {v} {h}")
            pending = []


BAD = ["swipe down", "viewer open nowhere", "viewer shut", "pull top x", "ui Nothing", "sheet 0", "bogus", "print nothing", "home recommend twice", "trend later", "print extra", "add {nope", "scope close never", "state missing", "morepics x",
       "canrelation 1", "canrelation 1 2 0 0", "event rename m x n", "event nothing"]


def png(width, rows):
    """An RGBA PNG whose rows (top first) are the given colours."""
    raw = b"".join(b"\x00" + bytes(colour) * width for colour in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, len(rows), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(probe, arguments, script, folder):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    return subprocess.run([probe, *arguments], input=script, cwd=folder, env=environment, timeout=300,
                          capture_output=True, text=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    probe = str(Path(sys.argv[1]).resolve() / "postprobe")
    with tempfile.TemporaryDirectory() as folder:
        seed = Path(folder) / "seed.json"
        seed.write_text(json.dumps(SEED))
        for name, flags, script, expected in CASES:
            arguments = ["--seed", str(seed)]
            if "--no-ban" not in flags:
                arguments += ["--banned-gif", "badgif,other"]
            arguments += [flag for flag in flags if flag != "--no-ban"]
            with tempfile.TemporaryDirectory() as own:
                result = run(probe, arguments, script, own)
            lines = [line for line in result.stdout.splitlines() if line and not line.startswith("send ")]
            if result.returncode != 0 or lines != expected:
                fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")
        feed_seed = Path(folder) / "feeds.json"
        feed_seed.write_text(json.dumps(FEED_SEED))
        for name, script, expected in FEED_CASES:
            with tempfile.TemporaryDirectory() as own:
                result = run(probe, ["--seed", str(feed_seed)], script, own)
            lines = [line for line in result.stdout.splitlines() if line]
            if result.returncode != 0 or lines != expected:
                fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")

        viewer_seed = Path(folder) / "viewer.json"
        viewer_seed.write_text(json.dumps(VIEWER_SEED))
        # The build's avatar content dresses the rig in one more run of the swipe through the list.
        content = Path(sys.argv[1]).resolve().parent / "content"
        viewer_runs = [(name, [], script, expected) for name, script, expected in VIEWER_CASES]
        if (content / "tree").is_dir():
            viewer_runs.append((VIEWER_CASES[0][0] + " (with avatar content)", ["--content", str(content)],
                                VIEWER_CASES[0][1], VIEWER_CASES[0][2]))
        for name, flags, script, expected in viewer_runs:
            with tempfile.TemporaryDirectory() as own:
                result = run(probe, ["--seed", str(viewer_seed), *flags], script, own)
            printed = [line for line in result.stdout.splitlines() if line]
            check_thumbnail_window(name, printed)
            lines = [line for line in printed if not line.startswith("thumbreq ")]
            if result.returncode != 0 or lines != expected:
                fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")

        check_pictures(sys.argv[1], folder)

        # Row 0 of a texture is the bottom row as shown: the header reads the picture's bottom edge.
        picture = Path(folder) / "edges.png"
        picture.write_bytes(png(10, [(255, 0, 0, 255), (0, 0, 0, 255), (0, 0, 255, 255)]))
        clear = Path(folder) / "clear.png"
        clear.write_bytes(png(750, [(0, 0, 0, 0), (0, 0, 0, 0)]))
        result = run(probe, ["--seed", str(seed)], f"edgecolor {picture}\nedgecolor {clear}\n", folder)
        expected = ["count 0", "header 0.0000 0.0000 1.0000 1.0000", "footer 1.0000 0.0000 0.0000 1.0000",
                    "header 1.0000 1.0000 1.0000 1.0000", "footer 1.0000 1.0000 1.0000 1.0000"]
        if result.returncode != 0 or result.stdout.splitlines() != expected:
            fail(f"edge colours: exit {result.returncode}, printed {result.stdout.splitlines()}; {result.stderr}")

        for line in BAD:
            result = run(probe, ["--seed", str(seed)], "# a comment\n\n" + line + "\n", folder)
            errors = result.stderr.strip().splitlines()
            if result.returncode != 2 or len(errors) != 1 or not errors[0].startswith("postprobe: line 3: "):
                fail(f"{line!r} gave exit {result.returncode} and stderr {result.stderr!r}")
        for arguments in ([], ["--seed"], ["--bogus", "x"], ["--seed", str(seed), "--banned-gif", "a,,b"],
                          ["--seed", str(Path(folder) / "missing.json")]):
            result = run(probe, arguments, "", folder)
            if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1:
                fail(f"{arguments} gave exit {result.returncode} and stderr {result.stderr!r}")
        for flag in ("--help", "-h"):
            result = run(probe, [flag], "", folder)
            if result.returncode != 0 or not result.stdout.startswith("usage: postprobe"):
                fail(f"{flag} gave exit {result.returncode}")
    print("OK")


if __name__ == "__main__":
    main()
