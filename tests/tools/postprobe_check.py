#!/usr/bin/env python3
"""Runs postprobe scripts against its in-process seeded local server and checks what it prints:
the conversion of wire posts with banned GIF stickers, the list without duplicates and its view
count under scopes, the four post events, likes refused over the daily limit back at their former
count with their message, a quick undo without one, pins, deletes and more pictures, the
permission rule, edge colours of a picture file, the feeds with the requests they send, the viewer's
option menu with its delete and pin dialogs, the mix and mash-up flow with its confirmation,
information dialog, chooser and scene loads, the thumbnail grids and the collab grid, their pictures
read back by OCR, and the bad lines and arguments.

    postprobe_check.py BIN_DIR [base|menus|collab|grids|shots]   (all parts without one)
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
    expected += ["render 0 0", "index 0 0", "message コーデをすべて閲覧しました", "toast コーデをすべて閲覧しました",
                 "live 0 0"]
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
      "render 0 0", "send PostService.GetNewPostList {}", "message フォローしました", "toast フォローしました",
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


# The option menu and the delete and pin dialogs over the user's own mix of Bob's post.
def profile(mid, name, relation=None):
    summary = {"mid": mid, "name": name}
    if relation:
        summary["followRelation"] = relation
    return summary


ME = profile("mid-me", "Me")
BOB = profile("mid-bob", "Bob")
ORIGIN = {"postId": "orig", "postImageCount": 1, "mixPublishOption": "ALL", "mashUpPublishOption": "ALL",
          "imageList": [{"imageId": "orig-0", "soloV2": {"profile": BOB, "mixCount": 2, "mashUpCount": 1}}]}


def mix_of(post_id, owner, origin_id, origin_owner, **extra):
    picture = {"postProfile": owner, "originalPostId": origin_id}
    if origin_owner:
        picture["originalPostProfile"] = origin_owner
    picture.update(extra.pop("picture", {}))
    return {"postId": post_id, "postImageCount": 1, "imageList": [{"imageId": f"{post_id}-0", "mixV2": picture}],
            **extra}


def account(pins=0):
    return [{"uid": "probe-user", "signin": {"postPinCount": pins, "profile": {
        **ME, "avatars": [{"avatarId": "41", "name": "Aoi"}, {"avatarId": "42", "name": "Rin"}]}}}]


def menu_seed(pins):
    return {"accounts": account(pins), "users": ["mid-bob"],
            "wire_posts": [ORIGIN, mix_of("mymix", ME, "orig", BOB),
                           {**solo("pinned", "mid-me"), "isPinned": True}],
            "new_posts": ["orig", "mymix", "pinned"]}


# The app's own dialog for a call the server failed.
NETWORK_ERROR = "dialog エラー | ネットワークエラー | OK"
DELETE_DIALOG = ("dialog コーデを削除 | この操作は取り消せません。\\nプロフィール、あなたをフォローしているアカウントの"
                 "タイムライン、検索結果からコーデが削除されます。 | 削除,キャンセル")
PIN_DIALOG = ("dialog 固定上限に達しました | このコーデを固定しますか？\\nプロフィールに固定できるコーデは\\n3件までです\\n"
              "このコーデを固定すると最も古いコーデ\\nと置き換えられます | 置き換える,キャンセル")

# The lines these cases compare: the screens, streams, scene loads and counts, and the calls that change or fetch.
SHOWN = ("menu", "dialog", "toast", "confirm", "info", "emit", "scene", "arg", "collabs", "track", "chooser",
         "message", "index", "open", "mode", "gridcount", "mixheader")
CALLS = ("PostService.DeletePost", "PostService.AddPinPost", "PostService.RemovePinPost", "PostService.GetPost",
         "SocialService.Follow")


def shown_lines(stdout):
    lines = []
    for line in stdout.splitlines():
        words = line.split(" ")
        if words[0] in SHOWN or (words[0] == "send" and len(words) > 1 and words[1] in CALLS):
            lines.append(line)
    return lines


MENU_CASES = [
    ("another's post offers the report, an own listed one delete with pin or unpin",
     0, "new init\nviewer open new\nui Option\nmenu press Report\nswipe down\nui Option\nmenu press AddPin\n"
        "swipe down\nui Option\nmenu press RemovePin\n",
     ["open viewer", "menu Report", "emit OpenOptionReportPost orig mid-bob Bob", "index 1 0", "menu Delete,AddPin",
      "message コーデが固定されました", 'send PostService.AddPinPost post_id: "mymix"', "index 2 0",
      "menu Delete,RemovePin", "message コーデの固定が解除されました",
      'send PostService.RemovePinPost post_id: "pinned"']),
    ("a failed delete of an own mix leaves its origin's mix count; a cancelled one keeps the menu",
     0, "new init\nviewer open new\nswipe down\ncollabs orig\nui Option\nmenu press Delete\npress 1\n"
        "menu press Delete\nserver fail DeletePost\npress 0\ncollabs orig\n",
     ["open viewer", "index 1 0", "collabs orig mix 2 mashup 1", "menu Delete,AddPin", DELETE_DIALOG, DELETE_DIALOG,
      "index 0 0", "message 削除に失敗しました", "toast 削除に失敗しました", NETWORK_ERROR,
      'send PostService.DeletePost post_id: "mymix"', "collabs orig mix 2 mashup 1"]),
    ("a delete of an own mix lowers its origin's mix count and moves the viewer back one post",
     0, "new init\nviewer open new\nswipe down\nui Option\nmenu press Delete\npress 0\ncollabs orig\n",
     ["open viewer", "index 1 0", "menu Delete,AddPin", DELETE_DIALOG, "index 0 0", "message コーデを削除しました",
      "toast コーデを削除しました", 'send PostService.DeletePost post_id: "mymix"', "collabs orig mix 1 mashup 1"]),
    ("at the pin limit the replace question comes first; キャンセル sends nothing",
     3, "new init\nviewer open new\nswipe down\nui Option\nmenu press AddPin\npress 1\nui Option\n"
        "menu press AddPin\npress 0\n",
     ["open viewer", "index 1 0", "menu Delete,AddPin", PIN_DIALOG, "menu Delete,AddPin", PIN_DIALOG,
      "message コーデが固定されました", 'send PostService.AddPinPost post_id: "mymix"']),
]


# The master's pin limit: its own number, and the default of 3 for 0.
PIN_LIMIT_CASES = [
    ("a pin limit of 2 from the master asks at 2 pins and names 2", "2", 2,
     ["open viewer", "index 1 0", "menu Delete,AddPin", PIN_DIALOG.replace("\\n3件", "\\n2件")]),
    ("a pin limit of 0 reads as 3: pins are offered and 2 pins pin at once", "0", 2,
     ["open viewer", "index 1 0", "menu Delete,AddPin", "message コーデが固定されました",
      'send PostService.AddPinPost post_id: "mymix"']),
    ("a pin limit of 0 reads as 3: at 3 pins the question names 3", "0", 3,
     ["open viewer", "index 1 0", "menu Delete,AddPin", PIN_DIALOG]),
]
PIN_SCRIPT = "new init\nviewer open new\nswipe down\nui Option\nmenu press AddPin\n"


# Bob's posts under each publish option (mix and mash-up alike), Carol's who follows the user, and
# mixes whose origin is gone.
OPTIONS = ["FOLLOWER", "FRIEND", "FRIEND_WITH_FANCLUB", "FANCLUB", "ALL", "NONE"]
CAROL = profile("mid-carol", "Carol", "FOLLOWER")


def option_post(post_id, owner, option):
    return {"postId": post_id, "postImageCount": 1, "mixPublishOption": option, "mashUpPublishOption": option,
            "imageList": [{"imageId": f"{post_id}-0", "soloV2": {"profile": owner}}]}


COLLAB_SEED = {
    "accounts": account(), "users": ["mid-bob", "mid-carol"],
    "wire_posts": [option_post(f"o-{option.lower()}", BOB, option) for option in OPTIONS]
    + [option_post("carol1", CAROL, "FRIEND"),
       mix_of("lost", BOB, "lost-origin", BOB, mixPublishOption="ALL"),
       mix_of("gone", BOB, "gone-origin", BOB, picture={"noOriginalPostReason": "DELETED"})],
    "new_posts": [f"o-{option.lower()}" for option in OPTIONS] + ["carol1", "lost", "gone"],
}

# The confirmation's own texts, from its screen.
CONFIRM_WORDS = ["mix", "コーデを作る", "作品一覧を見る"]
MIX_TEXT = "あなたのGLIMMを組み合わせた\\n2ショットを作成"
MASHUP_TEXT = "あなたのGLIMMと入れ替えたコーデを作成"
# The condition line, the follow button and the fan-club part of each option for a user who follows no one.
CONDITIONS = {
    "FOLLOWER": ("以下の条件で利用できます\\n・フォロー", True, False),
    "FRIEND": ("以下の条件で利用できます\\n・相互フォロー", True, False),
    "FRIEND_WITH_FANCLUB": ("以下のいずれかの条件で利用できます\\n・相互フォロー\\n・ファンクラブのメンバー", True, True),
    "FANCLUB": ("以下の条件で利用できます\\n・ファンクラブのメンバー", False, True),
    "ALL": ("", True, False),
    "NONE": ("", True, False),
}


def info_table():
    script, expected = "new init\nviewer open new\n", ["open viewer"]
    for i, option in enumerate(OPTIONS):
        sub, follow, fan = CONDITIONS[option]
        post_id = f"o-{option.lower()}"
        if i:
            script += "swipe down\n"
            expected.append(f"index {i} 0")
        script += "ui MixLimit\ninfobutton profile\nui MashupLimit\ninfobutton host\n"
        for title, text in (("mix", MIX_TEXT), ("switch", MASHUP_TEXT)):
            expected.append(f"info {title} | {text} | {sub} | フォローする | follow {str(follow).lower()} | "
                            f"fan {str(fan).lower()}")
            expected.append("emit OpenProfile mid-bob" if title == "mix" else f"emit OpenOnePost {post_id}")
    return script, expected


def collab_case(index, script, expected):
    """The script run on post `index` of the new arrivals, after the viewer moved there."""
    start = "new init\nviewer open new\n" + "swipe down\n" * index
    return start + script, ["open viewer"] + [f"index {i} 0" for i in range(1, index + 1)] + expected



COLLAB_CASES = [
    ("the information dialog gives each option's condition line, follow button and fan-club part", *info_table()),
    ("following a host who does not follow back keeps the dialog open with the following look",
     *collab_case(1, "ui MixLimit\ninfobutton follow\n",
                  [f"info mix | {MIX_TEXT} | {CONDITIONS['FRIEND'][0]} | フォローする | follow true | fan false",
                   "message フォローしました", "toast フォローしました",
                   f"info mix | {MIX_TEXT} | {CONDITIONS['FRIEND'][0]} | フォローする | follow false | fan false",
                   'send SocialService.Follow mid: "mid-bob"'])),
    ("following back a host who follows turns into the confirmation, then the outfit scene from an avatar",
     *collab_case(6, "ui MixLimit\ninfobutton follow\nchoose Avatar 41\n",
                  [f"info mix | {MIX_TEXT} | {CONDITIONS['FRIEND'][0]} | フォローバック | follow true | fan false",
                   "track PairBtnCreate", "message フォローバックして相互フォローになりました",
                   "toast フォローバックして相互フォローになりました", "confirm Mix host carol1",
                   'send SocialService.Follow mid: "mid-carol"', "chooser reset true", "track PairBtnAvatar",
                   "scene Coord mixParam,ReturnFromCoordParam",
                   "arg mixParam post carol1 type Avatar mode AvatarOrRoom avatar 41 fromdraft false mix 3 mashup 3",
                   "arg ReturnFromCoordParam carol1", 'send PostService.GetPost post_id: "carol1"'])),
    ("the confirmation's list, host and profile buttons, a second confirmation ignored, the chooser closed",
     *collab_case(4, "ui Mix\nui Mix\nconfirm list\nui Mashup\nconfirm host\nui Mashup\nconfirm profile\n"
                     "ui Mashup\nchoose History 0\nchoose Choice 42\n",
                  ["track PairBtnCreate", "confirm Mix host o-all", "emit OpenMixList o-all Mix",
                   "track SwitchBtnCreate", "confirm Mashup host o-all", "emit OpenOnePost o-all",
                   "track SwitchBtnCreate", "confirm Mashup host o-all", "emit OpenProfile mid-bob",
                   "track SwitchBtnCreate", "confirm Mashup host o-all", "chooser reset false",
                   'send PostService.GetPost post_id: "o-all"', "chooser reset false", "track SwitchBtnChoice",
                   "scene Coord mashupParam,ReturnFromCoordParam",
                   "arg mashupParam post o-all type Choice mode AvatarOrRoom avatar 42 fromdraft false mix 1 mashup 1",
                   "arg ReturnFromCoordParam o-all", 'send PostService.GetPost post_id: "o-all"'])),
    ("the fan-club button of a fan-club-only post hands over with the follow, as the user follows no one",
     *collab_case(3, "ui MixLimit\ninfobutton fan\n",
                  [f"info mix | {MIX_TEXT} | {CONDITIONS['FANCLUB'][0]} | フォローする | follow false | fan true",
                   "emit OpenFanJoinDialog mid-bob true"])),
    ("a fetch that fails ends the start with its toast, beside the app's network error",
     *collab_case(4, "ui Mix\nserver fail GetPost\nchoose History 41\n",
                  ["track PairBtnCreate", "confirm Mix host o-all", "message コーデ情報が取得できませんでした",
                   "toast コーデ情報が取得できませんでした", NETWORK_ERROR,
                   'send PostService.GetPost post_id: "o-all"'])),
    ("an origin the server no longer has ends the start with the deleted toast; a second start asks again",
     *collab_case(7, "ui Mix\nchoose Avatar 41\nchoose Avatar 41\n",
                  ["track PairBtnCreate", "confirm Mix host lost-origin", "message オリジナルコーデが削除されています",
                   "toast オリジナルコーデが削除されています", 'send PostService.GetPost post_id: "lost-origin"',
                   'send PostService.GetPost post_id: "lost-origin"'])),
    ("a deleted origin opens nothing; a draft the user resumes is handed over instead of the confirmation",
     *collab_case(8, "ui Mix\ndraft yes\nswipe up\nui Mix\n",
                  ["message オリジナルコーデが削除されています", "toast オリジナルコーデが削除されています",
                   "index 7 0", "emit DraftNewPost Avatar AvatarOrRoom"])),
]


# Five of Bob's new posts and an own one, two favourites, and three mixes of Bob's post "orig".
GRID_SEED = {
    "accounts": [{**account()[0], "favorites": ["n1", "n2"]}], "users": ["mid-bob"],
    "wire_posts": [solo(f"n{i}", "mid-bob") for i in range(5)] + [solo("own0", "mid-me"), ORIGIN]
    + [mix_of(f"m{i}", BOB, "orig", BOB) for i in range(1, 4)],
    "new_posts": [f"n{i}" for i in range(5)] + ["own0"],
    "collabs": {"orig": {"mix": ["m1", "m2", "m3"], "mash_up": []}},
}

GRID_CASES = [
    ("a grid's modes: a tap shows the viewer at the post, back the grid, two backs in a frame close both once",
     "new init\ngrid open new emph\nmode\ngridcount\ngrid tap 3\nmode\nback\nmode\nback2\nmode\nback\nmode\n",
     ["open viewer", "mode List", "gridcount 6 empty false", "index 3 0", "mode Post", "mode List", "mode Full",
      "mode List"]),
    ("the favourites grid loads its own first page, and shows its empty mark once the server has none",
     "grid open fav\ngridcount\nserver unfav n1\nserver unfav n2\ngrid open fav\ngridcount\n",
     ["open viewer", "gridcount 2 empty false", "open viewer", "gridcount 0 empty true"]),
    ("the collab grid shows the origin in its header and the mixes after it, a tap one post further",
     "grid open collab orig 1\nmixheader\ngridcount\ngrid tap 2\nmode\nback\nmode\n",
     ["open viewer", "mixheader owner mid-bob follow true mix true mashup false count 3件", "gridcount 3 empty false",
      "index 3 0", "mode Post", "mode List"]),
    ("the collab count follows a removed mix, and the last cell shows the last listed post",
     "grid open collab orig 1\nevent delete m1\nmixheader\ngridcount\ngrid tap 1\n",
     ["open viewer", "mixheader owner mid-bob follow true mix true mashup false count 2件", "gridcount 2 empty false",
      "index 2 0"]),
    ("a mash-up list with only its origin shows the mash-up button and the empty mark",
     "grid open collab orig 2\nmixheader\ngridcount\n",
     ["open viewer", "mixheader owner mid-bob follow true mix false mashup true count 0件", "gridcount 0 empty true"]),
]


def run_shown_cases(probe, folder, seed_of, cases, flags_of=lambda case: []):
    for case in cases:
        name, seed, script, expected = case[:4]
        with tempfile.TemporaryDirectory() as own:
            seed_file = Path(own) / "seed.json"
            seed_file.write_text(json.dumps(seed_of(seed)))
            result = run(probe, ["--seed", str(seed_file), *flags_of(case)], script, own)
        lines = shown_lines(result.stdout)
        if result.returncode != 0 or lines != expected:
            fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")


# Shots of the menus and dialogs, the collab screens and the grids, each with the texts OCR must find there.
SCREEN_SHOTS = [
    (lambda: menu_seed(3), "new init\nviewer open new\nswipe down\nui Option\nshot {menu}\nmenu press Delete\n"
                           "shot {delete}\npress 1\nmenu press AddPin\nshot {pin}\n",
     {"menu": ["削除する", "ピン留めする"], "delete": ["コーデを削除", "キャンセル"],
      "pin": ["固定上限に達しました", "置き換える"]}),
    (lambda: COLLAB_SEED, "new init\nviewer open new\nui MixLimit\nshot {info}\ninfobutton profile\n"
                          "swipe down\nswipe down\nswipe down\nswipe down\nui Mix\nshot {confirm}\n",
     {"info": ["フォローする", "以下の条件で利用できます"], "confirm": CONFIRM_WORDS}),
    (lambda: GRID_SEED, "grid open collab orig 1\nshot {collab}\nserver unfav n1\nserver unfav n2\ngrid open fav\n"
                        "shot {grid}\n",
     {"collab": ["3件", "mix", "Bob"], "grid": ["コレクション保存したコーデが", "表示されます"]}),
]


def check_screen_shots(bin_dir, folder):
    if not shutil.which("tesseract"):
        print("screen shots skipped: tesseract is not installed")
        return
    bin_dir = Path(bin_dir).resolve()
    for seed_of, script, shots in SCREEN_SHOTS:
        files = {name: Path(folder) / f"screen_{name}.png" for name in shots}
        seed = Path(folder) / "screens.json"
        seed.write_text(json.dumps(seed_of()))
        with tempfile.TemporaryDirectory() as own:
            result = run(str(bin_dir / "postprobe"), ["--seed", str(seed)], script.format(**files), own)
        if result.returncode != 0:
            fail(f"screen shots {list(shots)}: exit {result.returncode}; {result.stderr.strip()}")
        for name, words in shots.items():
            read = subprocess.run([str(bin_dir / "screen-text"), str(files[name]), *words], capture_output=True,
                                  text=True, timeout=120)
            if read.returncode != 0:
                fail(f"the {name} shot: {read.stdout.strip()} ({read.stderr.strip()})")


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


BAD = ["grid tap 0", "back", "mode", "mixheader", "grid open nowhere", "grid open collab x 3", "menu press Delete", "press 0", "confirm list", "choose Avatar 1", "infobutton follow", "draft maybe",
       "collabs x", "server fail NoSuchMethod", "server fail", "swipe down", "viewer open nowhere", "viewer shut", "pull top x", "ui Nothing", "sheet 0", "bogus", "print nothing", "home recommend twice", "trend later", "print extra", "add {nope", "scope close never", "state missing", "morepics x",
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
    # Generous: under a fully loaded sanitizer build a picture script has taken over five minutes.
    return subprocess.run([probe, *arguments], input=script, cwd=folder, env=environment, timeout=900,
                          capture_output=True, text=True)


PARTS = ["base", "menus", "collab", "grids", "shots"]


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] not in PARTS):
        print(__doc__)
        sys.exit(2)
    probe = str(Path(sys.argv[1]).resolve() / "postprobe")
    # One part at a time lets ctest run the parts side by side.
    parts = PARTS if len(sys.argv) == 2 else [sys.argv[2]]
    with tempfile.TemporaryDirectory() as folder:
        seed = Path(folder) / "seed.json"
        seed.write_text(json.dumps(SEED))
        if "menus" in parts:
            run_shown_cases(probe, folder, menu_seed, [(name, pins, script, expected)
                                                       for name, pins, script, expected in MENU_CASES])
            run_shown_cases(probe, folder, menu_seed,
                            [(name, pins, PIN_SCRIPT, expected, limit)
                             for name, limit, pins, expected in PIN_LIMIT_CASES],
                            lambda case: ["--pin-limit", case[4]])
        if "collab" in parts:
            run_shown_cases(probe, folder, lambda seed: seed,
                            [(name, COLLAB_SEED, script, expected) for name, script, expected in COLLAB_CASES])
        if "grids" in parts:
            run_shown_cases(probe, folder, lambda seed: seed,
                            [(name, GRID_SEED, script, expected) for name, script, expected in GRID_CASES])
        if "shots" in parts:
            check_screen_shots(sys.argv[1], folder)
        if "base" not in parts:
            print("OK")
            return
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
                          ["--seed", str(seed), "--pin-limit", "x"], ["--seed", str(seed), "--pin-limit", "2147483648"],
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
