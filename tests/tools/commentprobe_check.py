#!/usr/bin/env python3
"""Runs commentprobe scripts against its in-process seeded local server and checks what it prints:
25 comments paged as 10, 10 and 5 with nothing sent after the last page; a comment of 1,000 emoji
accepted and one of 1,001 refused; the caption, owner-reply, open-replies, banned-GIF and deleted
rows; replies reopened without a request; good and bad votes with their refusals and the daily
limit; deletes, blocks and reply counts; a banned word and the daily comment caps; the dispatch
table; the date texts across midnight in three time zones; the thread and reply screens shot and
read back by OCR; the presenter with its input bar (the limit warning, send results, the count,
the option menus, delete confirmations, hiding and focus); the like list's title, rows and paging;
the thread with the bar and its limit message, the option menu and the like list shot and read
back; and the bad lines and arguments.

    commentprobe_check.py BIN_DIR MASTER_DIR [lists|screens|lines|bar|presenter|likes]
    (all parts without one)
"""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path
from screentext import missing_texts, png_size

START_MS = 1767225600000  # 2026-01-01T00:00:00Z, where the probe's clock starts
MINUTE_MS = 60 * 1000
HOUR_MS = 60 * MINUTE_MS

BANNED_GIF = "https://media.giphy.com/media/bannedGif1/giphy.gif"  # listed by the master fixtures
# A GIF nobody serves: its row is a GIF row all the same.
PLAIN_GIF = "http://127.0.0.1:9/media/plainGif/giphy.gif"


def profile(mid, name):
    return {"mid": mid, "name": name}


def comment(comment_id, target, writer, text="", at=START_MS - HOUR_MS, **extra):
    record = {"commentId": comment_id, "targetId": target, "writerProfile": profile(*writer), "comment": text,
              "createTime": str(at)}
    record.update(extra)
    return record


ME = ("mid-me", "Me")
BOB = ("mid-bob", "Bob")
ANN = ("mid-ann", "Ann")
ON_P1 = {"postId": "p1"}
ON_P25 = {"postId": "p25"}
ON_N1 = {"newsId": "n1"}


def post(post_id, owner, **extra):
    return {"postId": post_id, "postImageCount": 1, "createTime": str(START_MS - 2 * HOUR_MS),
            "imageList": [{"imageId": f"{post_id}-0", "soloV2": {"profile": profile(*owner)}}], **extra}


SEED = {
    "accounts": [{"uid": "probe-user", "signin": {"profile": {"name": "Me", "mid": "mid-me"}}}],
    "users": ["mid-bob", "mid-ann"],
    "wire_posts": [post("p1", ME, captionBody="今日のコーデ", captionTags=["natsu"]), post("p2", ANN),
                   post("p25", ANN)],
    "comments": [
        comment("c1", ON_P1, BOB, "こんにちは", START_MS - 50 * MINUTE_MS, likeCount="3"),
        comment("r1", ON_P1, ANN, "返信です", START_MS - 40 * MINUTE_MS, targetCommentId="c1"),
        comment("r2", ON_P1, ME, "ありがとう", START_MS - 30 * MINUTE_MS, targetCommentId="c1"),
        comment("c2", ON_P1, ANN, "", START_MS - 20 * MINUTE_MS, giphyUrl=BANNED_GIF),
        comment("c3", ON_P1, BOB, "消えた", START_MS - 15 * MINUTE_MS, deleted=True),
        comment("c4", ON_P1, ANN, "", START_MS - 10 * MINUTE_MS, giphyUrl=PLAIN_GIF),
        *[comment("k%02d" % i, ON_P25, BOB if i % 2 else ANN, f"comment {i}", START_MS - (30 - i) * MINUTE_MS)
          for i in range(1, 26)],
        # Around midnight in UTC, Tokyo and New York.
        comment("d1", ON_N1, BOB, "a", START_MS - 1 * MINUTE_MS),
        comment("d2", ON_N1, BOB, "b", START_MS - 8 * HOUR_MS - 30 * MINUTE_MS),
        comment("d3", ON_N1, BOB, "c", START_MS - 9 * HOUR_MS - 30 * MINUTE_MS),
        comment("d4", ON_N1, BOB, "d", START_MS - 20 * HOUR_MS),
        comment("d5", ON_N1, BOB, "e", START_MS + 10 * MINUTE_MS),
        # Two pages of replies.
        comment("m1", {"postId": "p2"}, BOB, "長いスレッド", START_MS - 3 * HOUR_MS),
        *[comment("m1r%02d" % i, {"postId": "p2"}, ANN, f"reply {i}", START_MS - 3 * HOUR_MS + i * MINUTE_MS,
                  targetCommentId="m1") for i in range(1, 13)],
    ],
    "limits": {"comment_like_daily": 2},
}

SEEDED = len(SEED["comments"])  # the server's own ids go on from there


def fresh(n):
    return f"comment-{SEEDED + n}"


def row(row_id, kind, comment_id="-", good="-", mark="-", date=None):
    shown = json.dumps(date, ensure_ascii=False) if date is not None else "-"
    return f"row {row_id} {kind} {comment_id} {good} {mark} {shown}"


def top(row_id, comment_id, date, good=0, mark="-"):
    return row(row_id, "CommentThreadTopItem", comment_id, str(good), mark, date)


def reply(row_id, comment_id, date, good=0, mark="-"):
    return row(row_id, "CommentThreadReplyItem", comment_id, str(good), mark, date)


def opener(row_id, comment_id):
    return row(row_id, "CommentThreadOpenReplyItem", comment_id)


def fetch(post, last_id=None, sort="NEW", kind="post_id"):
    cursor = f' last_id: "{last_id}"' if last_id else ""
    return f'send CommentService.FetchPostComment limit: 10{cursor} sort_type: {sort} target_id {{ {kind}: "{post}" }}'


def fetch_replies(comment_id, post, last_id=None):
    cursor = f' last_id: "{last_id}"' if last_id else ""
    return (f'send CommentService.FetchThreadComment target_comment_id: "{comment_id}" limit: 10{cursor} '
            f'target_id {{ post_id: "{post}" }}')


def get_post(post):
    return f'send PostService.GetPost post_id: "{post}"'


def call(method, comment_id):
    return f'send CommentService.{method} comment_id: "{comment_id}"'


def octal(text):
    return "".join("".join("\\%03o" % b for b in ch.encode()) if ord(ch) > 127 else ch for ch in text)


def said(text, post, reply_to=None):
    to = f'target_comment_id: "{reply_to}" ' if reply_to else ""
    return f'send CommentService.PostComment {to}comment: "{octal(text)}" target_id {{ post_id: "{post}" }}'


def gif_said(url, post):
    return f'send CommentService.PostComment giphy_url: "{url}" target_id {{ post_id: "{post}" }}'


# Under UTC the probe starts at midnight: everything before it is yesterday, shown as a date.
# p2 is Ann's, so her newest reply shows under the comment.
M1_ROWS = [top(1, "m1", "2025/12/31 21:00"), reply(2, "m1r12", "2025/12/31 21:12"), opener(3, "m1")]
# p1 is the signed-in user's, with a caption: the caption row first, the owner's reply under c1.
P1_NEW = [row(1, "CommentCaptionItem", date="2025/12/31 22:00"), top(2, "c4", "2025/12/31 23:50"),
          row(3, "CommentDeletedItem"), row(4, "CommentDeletedStampItem"), top(5, "c1", "2025/12/31 23:10", 3),
          reply(6, "r2", "2025/12/31 23:30"), opener(7, "c1")]
C1_REPLIES = [reply(2, "r1", "2025/12/31 23:20"), reply(3, "r2", "2025/12/31 23:30")]
EMOJI = "\U0001F600"

CASES = [
    ("25 comments paged as 10, 10 and 5, nothing sent after the last page",
     [], "thread post p25 NEW\nmore\nmore\nmore\nrows thread\n",
     [get_post("p25"), fetch("p25"), fetch("p25", "k16"), fetch("p25", "k06")]
     # The loading row of each next page took an id: 11 and 22.
     + [top(j + 1 + (j >= 10) + (j >= 20), "k%02d" % (25 - j), "2025/12/31 23:%02d" % (55 - j)) for j in range(25)]),
    ("a comment of 1,000 emoji is accepted, one of 1,001 refused; a comment with no thread has no target",
     [], f'say "x"\nthread post p2 NEW\nsay "{EMOJI * 1000}"\nsay "{EMOJI * 1001}"\nrows thread\n',
     ["result NOT_FOUND", 'send CommentService.PostComment comment: "x" target_id { }', get_post("p2"), fetch("p2"),
      "result SUCCESS", said(EMOJI * 1000, "p2"),
      # The server refuses the call; the calls' error dialog shows it.
      "dialog エラー 予期せぬエラーが発生しました | OK", "result NONE", said(EMOJI * 1001, "p2"),
      top(4, fresh(1), "1分前")] + M1_ROWS),
    ("a post's rows: its caption, an owner reply with the open-replies row, banned-GIF and deleted rows; "
     "by score the liked comment first",
     [], "thread post p1 NEW\nrows thread\nthread post p1 SCORE\nrows thread\n",
     [get_post("p1"), fetch("p1")] + P1_NEW
     + [get_post("p1"), fetch("p1", sort="SCORE"), row(1, "CommentCaptionItem", date="2025/12/31 22:00"),
        top(2, "c1", "2025/12/31 23:10", 3), reply(3, "r2", "2025/12/31 23:30"), opener(4, "c1"),
        top(5, "c4", "2025/12/31 23:50"), row(6, "CommentDeletedItem"), row(7, "CommentDeletedStampItem")]),
    ("replies reopened without a request; a reply appended to a last page; one like shown in both lists",
     [], "thread post p1 NEW\nreply c1\nrows reply c1\nreply c1\nrows reply c1\nsay \"どうも\" c1\n"
         "good c1 on\nrows reply c1\nrows thread\n",
     [get_post("p1"), fetch("p1"), fetch_replies("c1", "p1"), top(1, "c1", "2025/12/31 23:10", 3)] + C1_REPLIES
     + [top(4, "c1", "2025/12/31 23:10", 3)] + C1_REPLIES
     + ["result SUCCESS", said("どうも", "p1", "c1"), call("LikeToComment", "c1"),
        top(4, "c1", "2025/12/31 23:10", 4, "good")] + C1_REPLIES + [reply(5, fresh(1), "1分前")]
     + P1_NEW[:4] + [top(5, "c1", "2025/12/31 23:10", 4, "good")] + P1_NEW[5:]),
    ("bad after good and good after bad, the daily like limit, withdrawals without a vote refused, an "
     "unknown comment sends nothing",
     [], "thread post p1 NEW\ngood c1 on\nbad c1 on\nrows thread\ngood c1 on\ngood c4 on\nrows thread\n"
         "bad c1 off\ngood c1 off\ngood c1 off\ngood zzz on\nbad zzz on\nrows thread\n",
     [get_post("p1"), fetch("p1"), call("LikeToComment", "c1"), call("DislikeToComment", "c1")]
     + P1_NEW[:4] + [top(5, "c1", "2025/12/31 23:10", 3, "bad")] + P1_NEW[5:]
     + [call("LikeToComment", "c1"), "goodfail 3", call("LikeToComment", "c4")]
     + P1_NEW[:4] + [top(5, "c1", "2025/12/31 23:10", 4, "good")] + P1_NEW[5:]
     + ["badfail 3", call("UnDislikeToComment", "c1"), call("UnlikeToComment", "c1"), "goodfail 3",
        call("UnlikeToComment", "c1")]
     + P1_NEW[:4] + [top(5, "c1", "2025/12/31 23:10", 3)] + P1_NEW[5:]),
    ("deletes: the owner's reply under a comment, another's comment on the own post, not on another's post",
     [], "thread post p1 NEW\ndelete r2\ndelete c1\ndelete zzz\nrows thread\nthread post p25 NEW\n"
         "delete k25\n",
     [get_post("p1"), fetch("p1"), "deleted true", call("DeleteComment", "r2"), "deleted true",
      call("DeleteComment", "c1"), "deleted false"]
     + P1_NEW[:4] + [row(9, "CommentDeletedItem"), row(8, "CommentReplyDeletedItem"), opener(7, "c1")]
     + [get_post("p25"), fetch("p25"), "deleted false", call("DeleteComment", "k25")]),
    ("blocking a writer takes their comments with the rows under them, deleted rows stay; blocking the "
     "owner keeps their replies in the thread list",
     [], "thread post p1 NEW\nreply c1\nblock mid-me\nrows thread\nrows reply c1\nblock mid-bob\n"
         "rows thread\nrows reply c1\n",
     [get_post("p1"), fetch("p1"), fetch_replies("c1", "p1")] + P1_NEW
     + [top(1, "c1", "2025/12/31 23:10", 3), C1_REPLIES[0]] + P1_NEW[:4] + [C1_REPLIES[0]]),
    ("reply counts: none before the first reply, the open-replies row after it; a reply before the last "
     "page arrives with it; GIF comments, a banned one as a banned-GIF row",
     [], "thread post p2 NEW\nsay \"top\"\nreply comment-50\ncount comment-50\nrows thread\n"
         "say \"re\" comment-50\ncount comment-50\nrows thread\nreply m1\nsay \"late\" m1\nrows reply m1\n"
         "morereply m1\nmorereply m1\nrows reply m1\n"
         f"gif {BANNED_GIF.replace('bannedGif1', 'bannedGif2')}\ngif {PLAIN_GIF}\nrows thread\n",
     [get_post("p2"), fetch("p2"), "result SUCCESS", said("top", "p2"), fetch_replies(fresh(1), "p2"),
      top(4, fresh(1), "1分前")] + M1_ROWS
     + ["result SUCCESS", said("re", "p2", fresh(1)), top(4, fresh(1), "1分前"), opener(5, fresh(1))] + M1_ROWS
     + [fetch_replies("m1", "p2"), "result SUCCESS",
      said("late", "p2", "m1"), top(1, "m1", "2025/12/31 21:00")]
     + [reply(i + 1, "m1r%02d" % i, "2025/12/31 21:%02d" % i) for i in range(1, 11)]
     + [fetch_replies("m1", "p2", "m1r10"), top(1, "m1", "2025/12/31 21:00")]
     # The next page's loading row took id 12.
     + [reply(i + 1 + (i > 10), "m1r%02d" % i, "2025/12/31 21:%02d" % i) for i in range(1, 13)]
     + [reply(15, fresh(3), "1分前"),
        "result SUCCESS", gif_said(BANNED_GIF.replace("bannedGif1", "bannedGif2"), "p2"),
        "result SUCCESS", gif_said(PLAIN_GIF, "p2"),
        top(7, fresh(5), "1分前"), row(6, "CommentDeletedStampItem"), top(4, fresh(1), "1分前"), opener(5, fresh(1))]
     + M1_ROWS),
    ("clear empties the lists: nothing to page, a reply list fetched again; an unknown comment has none",
     [], "thread post p1 NEW\nclear\nrows thread\nmore\nreply c1\nrows reply c1\nreply zzz\nrows reply zzz\n",
     [get_post("p1"), fetch("p1"), fetch_replies("c1", "p1"), top(1, "c1", "2025/12/31 23:10", 3)] + C1_REPLIES
     + ["reply none", fetch_replies("zzz", "p1")]),
    ("a schedule target: no caption, no comments, nothing to page",
     [], "thread schedule s1 SCORE\nrows thread\nmore\n", [fetch("s1", sort="SCORE", kind="schedule_id")]),
    ("the dispatch table",
     [], "dispatch 0\ndispatch 5\ndispatch 6\ndispatch 7\ndispatch 1\ndispatch 4\ndispatch 8\ndispatch -1\n"
         "dispatch 2147483647\n",
     ["dispatch post", "dispatch news", "dispatch schedule"]
     + [f"error ArgumentOutOfRange targetType {n}" for n in (1, 4, 8, -1, 2147483647)]),
]

# The refusals a post gets back as its result: a banned word, and the daily caps per user and per thread.
LIMITS_SEED = {**{key: SEED[key] for key in ("accounts", "users", "wire_posts", "comments")},
               "ngwords": ["ダメ"], "limits": {"comment_daily": 3, "comment_thread_daily": 2}}
LIMITS_CASE = ("a banned word and the daily caps, per user and for the replies of one comment, come back as the "
               "post's result",
               'thread post p1 NEW\nsay "ダメです"\nsay "one" c1\nsay "two" c1\nsay "three" c1\nsay "four"\n'
               'say "five"\n',
               [get_post("p1"), fetch("p1"), "result NG_WORD", said("ダメです", "p1"), "result SUCCESS",
                said("one", "p1", "c1"), "result SUCCESS", said("two", "p1", "c1"),
                "result OVER_DAILY_PER_THREAD_COMMENT_LIMIT", said("three", "p1", "c1"), "result SUCCESS",
                said("four", "p1"), "result OVER_DAILY_POST_COMMENT_LIMIT", said("five", "p1")])

# The dates of the news comments: a minute before the start, 8.5, 9.5 and 20 hours before, and ten
# minutes after it, in three zones.
DATE_CASES = [
    ("+00:00", ["1分前", "2025/12/31 23:59", "2025/12/31 15:30", "2025/12/31 14:30", "2025/12/31 04:00"]),
    ("+09:00", ["1分前", "1分前", "8時間前", "2025/12/31 23:30", "2025/12/31 13:00"]),
    ("-05:00", ["1分前", "1分前", "8時間前", "9時間前", "2025/12/30 23:00"]),
]
for zone, dates in DATE_CASES:
    CASES.append((f"date texts around midnight at {zone}", ["--tz", zone], "thread news n1 NEW\nrows thread\n",
                  [fetch("n1", kind="news_id")]
                  + [top(i + 1, name, date) for i, (name, date) in enumerate(zip(["d5", "d1", "d2", "d3", "d4"], dates))]))


# Lines the probe refuses: exit 2 with one line on stderr naming the line.
BAD = ["bogus", "thread", "thread post p1", "thread blog p1 NEW", "thread post p1 OLD", "thread post p1 NONE",
       "more now", "reply", "reply c1", "morereply", "say", "say hi", 'say "open', 'say "a" c1 extra',
       'say "a"b', 'say "\\ud800"', "gif", "gif a b c", "good c1", "good c1 maybe", "bad c1 yes", "delete",
       "block", "count", "clear now", "dispatch", "dispatch x", "dispatch 2147483648", "dispatch -2147483649",
       "rows", "rows reply", "rows replies c1", "rows thread extra", "shot", "shot out.jpg",
       "open", "open post p1", "open blog p1 0", "open post p1 -1", "open post p1 x", "open post p1 9007199254740993",
       "type", "type hi", 'type "a" b', "send", "send now", "sort", "sort OLD", "sort NEW", "press", "press x",
       "press 0", "dismiss", "dismiss now", "height", "height 2147483648", "height x", "focus", "focus sideways",
       "advance", "advance -1", "advance 3601", "advance x", "likes", "likes p1", "likes p1 -1", "likeend", "follow",
       "follow mid-bob", "pick", "pick a/b", "pick g1", "stamp", "openreply", "openreply c1", "option", "option c1",
       "closereply", "back", "back now"]
BAD_ARGUMENTS = [[], ["--seed"], ["--bogus", "x"], ["--tz", "+09:00"], ["--tz", "+9"], ["--tz", "+15:00"],
                 ["--tz", "09:00"], ["--tz", "+09:60"]]

# The thread and reply screens of the post as drawn: its texts read back.
SHOT_SCRIPT = "thread post p1 SCORE\nshot {score}\nthread post p1 NEW\nshot {thread}\nreply c1\nshot {reply}\n"
THREAD_WORDS = ["コメント", "人気順", "新着順", "Me", "2時間前", "今日のコーデ", "#natsu", "Ann", "10分前",
                "このコメントは削除されました", "このコメントは表示できません", "Bob", "50分前", "こんにちは", "返信する"]
# By score the liked comment comes first, with the owner's reply and the open-replies row under it.
SCORE_WORDS = ["人気順", "Me", "今日のコーデ", "Bob", "こんにちは", "30分前", "ありがとう", "2件の返信を表示", "Ann"]
REPLY_WORDS = ["返信", "戻る", "閉じる", "Bob", "50分前", "こんにちは", "Ann", "40分前", "返信です", "Me", "30分前",
               "ありがとう"]

# The presenter, its input bar and the like list: what a user sees printed, with the calls named.
# Pages of 8 likers, more than a screen holds: 18 in all on p1, the user second.
LIKE_PAGE = 8
LIKERS = ["mid-u%02d" % i for i in range(1, 17)]
SESSION_SEED = {
    "accounts": SEED["accounts"],
    "users": ["mid-bob", "mid-ann", *LIKERS],
    "wire_posts": [post("p1", ME, likers=["mid-bob", "mid-me", *LIKERS]), post("p2", ANN),
                   post("p25", ANN, likers=["mid-ann"])],
    "comments": [
        comment("c1", ON_P1, BOB, "こんにちは", START_MS - 50 * MINUTE_MS),
        comment("r2", ON_P1, ME, "ありがとう", START_MS - 30 * MINUTE_MS, targetCommentId="c1"),
        *[comment("k%02d" % i, ON_P25, BOB, f"comment {i}", START_MS - (40 - i) * MINUTE_MS) for i in range(1, 26)],
        comment("mine", ON_P25, ME, "私のコメント", START_MS - 5 * MINUTE_MS),
        comment("mine-n", ON_N1, ME, "お知らせへ", START_MS - 5 * MINUTE_MS),
        comment("mine-s", {"scheduleId": "s1"}, ME, "予定へ", START_MS - 5 * MINUTE_MS),
        comment("bob-n", ON_N1, BOB, "ニュース", START_MS - 6 * MINUTE_MS),
    ],
    "ngwords": ["ダメ"],
    "limits": {"like_page": LIKE_PAGE},
}
LIMIT_TOAST = "toast 使用できる文字数は1000文字までです"
BAR_OPEN = ["bar max 1000", "bar shown"]
POSTED = "bottomtoast コメントを投稿しました"
REPLIED = "bottomtoast コメントに返信しました"
SHOWN = {"toast", "bottomtoast", "dialog", "menu", "bar", "keyboard", "count", "scrolltop", "open", "likelist",
         "liker", "result"}


def ok_dialog(text):
    return f"dialog {text} | OK"


# (name, script, the calls to list besides what is shown, expected)
BAR_CASES = [
    ("the limit warns once at 1,000 characters, not at 999 nor for an empty text, again after 5 seconds",
     "open post p25 0\n" + f'type "{"a" * 999}"\ntype ""\ntype "{"a" * 1000}"\ntype "{"b" * 1000}"\nadvance 4.9\n'
     f'type "{"c" * 1000}"\nadvance 0.2\ntype "{"d" * 1000}"\n',
     [], BAR_OPEN + [LIMIT_TOAST, LIMIT_TOAST]),
    ("1,000 emoji warn and go out whole, 500 do not warn",
     f'open post p25 0\ntype "{EMOJI * 500}"\nadvance 6\ntype "{EMOJI * 1000}"\nsend\n',
     ["PostComment"], BAR_OPEN + [LIMIT_TOAST, "count 1", POSTED, "scrolltop", said(EMOJI * 1000, "p25")]),
    ("a top-level comment: the count goes up by one, the list back to its top; a reply: no count, no scroll",
     'open post p25 7\ntype "hello"\nsend\nopenreply k25\ntype "re"\nsend\n',
     ["PostComment"], BAR_OPEN + ["count 8", POSTED, "scrolltop", said("hello", "p25"), REPLIED,
                                  said("re", "p25", "k25")]),
    ("an NG word: the dialog hides the bar, the text comes back, the count stays; OK shows the bar again",
     'open post p25 3\ntype "ダメです"\nsend\npress 0\n',
     ["PostComment"], BAR_OPEN + [ok_dialog("コメントにNGワードが含まれています"), "bar hidden", 'bar text "ダメです"',
                                  said("ダメです", "p25"), "bar shown"]),
    ("an unknown post: its comment is not found",
     'open post p404 0\ntype "lost"\nsend\n',
     ["PostComment"], BAR_OPEN + [ok_dialog("コーデが見つかりませんでした"), "bar hidden", 'bar text "lost"',
                                  said("lost", "p404")]),
    *[(f"a reply to a {kind} comment deleted meanwhile is not found",
       f'open {kind} {target} 0\nopenreply {comment_id}\ndelete {comment_id}\ntype "late"\nsend\n',
       ["PostComment"], BAR_OPEN + [ok_dialog("コーデが見つかりませんでした"), "bar hidden", 'bar text "late"',
                                    f'send CommentService.PostComment target_comment_id: "{comment_id}" comment: "late" '
                                    f'target_id {{ {kind}_id: "{target}" }}'])
      for kind, target, comment_id in (("news", "n1", "mine-n"), ("schedule", "s1", "mine-s"))],
    ("the picker hides the bar, a GIF picked there is posted at once and the pick closes it, showing the bar",
     "open post p25 2\nstamp\npick abc123\n",
     ["PostComment"], BAR_OPEN + ["bar hidden", "count 3", POSTED, "bar shown", gif_said(
         "https://media.giphy.com/media/abc123/200w.gif?is_verified", "p25")]),
    ("the picker dismissed without a pick posts nothing and shows the bar again",
     "open post p25 2\nstamp\ndismiss\n",
     ["PostComment"], BAR_OPEN + ["bar hidden", "bar shown"]),
    ("a sticker chosen once the screens closed under the picker is dropped",
     "open post p25 0\nopenreply k25\nstamp\nclosereply\npick abc123\n",
     ["PostComment"], BAR_OPEN + ["bar hidden"]),
    ("the first height is the base: above three times it the keyboard counts as open",
     "open post p25 0\nheight 0\nheight 120\nheight 360\nheight 361\nheight 120\n",
     [], BAR_OPEN + ["keyboard open", "keyboard closed"]),
    ("focus lost and regained re-creates the bar with the typed text; with a menu open it stays hidden",
     'open post p25 0\ntype "kept"\nfocus out\nfocus in\nsend\noption k25\nfocus out\nfocus in\ndismiss\n',
     ["PostComment"], BAR_OPEN + ["bar max 1000", "count 1", POSTED, "scrolltop", said("kept", "p25"),
                                  "menu Report", "bar hidden", "bar max 1000", "bar shown"]),
]

PRESENTER_CASES = [
    ("a second open while the thread is open gives nothing and closes the bar",
     "open post p25 0\nopen post p1 0\n", [], BAR_OPEN + ["open none", "bar hidden"]),
    ("the menus on another's post: the own comment Delete, another's Report",
     "open post p25 0\noption mine\ndismiss\noption k25\ndismiss\n", [],
     BAR_OPEN + ["menu Delete", "bar hidden", "bar shown", "menu Report", "bar hidden", "bar shown"]),
    ("the menus on a news item, which has no owner: the own comment Delete, another's Report",
     "open news n1 0\noption mine-n\ndismiss\noption bob-n\ndismiss\n", [],
     BAR_OPEN + ["menu Delete", "bar hidden", "bar shown", "menu Report", "bar hidden", "bar shown"]),
    ("deleting on the own post: cancel and the back key keep the comment and the menu, 削除 deletes it",
     "open post p1 0\noption c1\npress 0\npress 1\npress 0\ndismiss\npress 0\npress 0\n", ["DeleteComment"],
     BAR_OPEN + ["menu Delete,Report", "bar hidden", "dialog コメントを削除しますか？ | 削除,キャンセル",
                 "dialog コメントを削除しますか？ | 削除,キャンセル", "dialog コメントを削除しますか？ | 削除,キャンセル",
                 "bottomtoast コメントを削除しました", "bar shown", call("DeleteComment", "c1")]),
    ("a reply deleted on the reply screen: its own menu, the confirmation, the toast",
     "open post p1 0\nopenreply c1\noption r2\npress 0\npress 0\n", ["DeleteComment"],
     BAR_OPEN + ["menu Delete", "bar hidden", "dialog コメントを削除しますか？ | 削除,キャンセル",
                 "bottomtoast コメントを削除しました", "bar shown", call("DeleteComment", "r2")]),
    ("a delete the server refuses shows its dialog and leaves the menu open",
     "open post p25 0\noption mine\npress 0\ndelete mine\npress 0\npress 0\n", ["DeleteComment"],
     BAR_OPEN + ["menu Delete", "bar hidden", "dialog コメントを削除しますか？ | 削除,キャンセル",
                 call("DeleteComment", "mine"), ok_dialog("コメントの削除に失敗しました"), call("DeleteComment", "mine")]),
    ("a reply screen: back returns to the thread and clears the text, close closes both and the bar",
     'open post p1 0\nopenreply c1\ntype "draft"\nback\nsend\nopenreply c1\ntype "re"\nsend\nclosereply\n',
     ["PostComment", "FetchThreadComment"],
     BAR_OPEN + [fetch_replies("c1", "p1"), REPLIED, said("re", "p1", "c1"), "bar hidden"]),
    ("the same sort reloads; a sort reloads from the first page",
     "open post p25 0\nsort SCORE\nsort NEW\n", ["FetchPostComment"],
     BAR_OPEN + [fetch("p25", sort="SCORE"), fetch("p25", sort="SCORE"), fetch("p25")]),
]

def likelist(count, empty=False):
    return f"likelist title いいね count {count} いいね empty {'true' if empty else 'false'}"


def p1_likers(pages, following=()):
    """The rows of p1's first pages: each next page's loading row took an id before it."""
    mids = ["mid-bob", "mid-me", *LIKERS][:pages * LIKE_PAGE]
    return [f"liker {i + 1 + i // LIKE_PAGE} {mid} follow "
            + ("-" if mid == ME[0] else "true" if mid in following else "false") for i, mid in enumerate(mids)]


def get_likes(post, offset=None):
    cursor = f' offset_id: "{offset}"' if offset else ""
    return f'send PostService.GetLikeList post_id: "{post}"{cursor}'


LIKE_CASES = [
    ("pages of likers go on while the end is in view, then on the last row's coming into view, up to the "
     "last; the own row has no follow button, the count is the caller's; a follow and an unfollow",
     "likes p1 18\nlikeend\nlikeend\nfollow mid-bob\nfollow mid-bob\n", ["GetLikeList", "Follow", "Unfollow"],
     [likelist(18), *p1_likers(2), get_likes("p1"), get_likes("p1", "mid-u06"),
      likelist(18), *p1_likers(3), get_likes("p1", "mid-u14"),
      likelist(18), *p1_likers(3),
      "toast フォローしました", likelist(18), *p1_likers(3, {"mid-bob"}), 'send SocialService.Follow mid: "mid-bob"',
      likelist(18), *p1_likers(3), 'send SocialService.Unfollow mid: "mid-bob"']),
    ("a post without likes shows the empty list; reopened for another post the rows start again at 1; a "
     "follow made there is kept when the list opens again",
     "likes p2 0\nlikes p25 1\nfollow mid-ann\nlikes p25 2\n", ["GetLikeList", "Follow"],
     [likelist(0, True), get_likes("p2"), likelist(1), "liker 1 mid-ann follow false", get_likes("p25"),
      "toast フォローしました", likelist(1), "liker 1 mid-ann follow true", 'send SocialService.Follow mid: "mid-ann"',
      likelist(2), "liker 1 mid-ann follow true", get_likes("p25")]),
    ("a first page that fails for another post leaves no likers of the last one; the failure shows as the "
     "calls show theirs",
     "likes p25 1\nlikes p404 3\n", ["GetLikeList"],
     [likelist(1), "liker 1 mid-ann follow false", get_likes("p25"), "dialog エラー ネットワークエラー | OK",
      likelist(3, True), get_likes("p404")]),
]


def session_lines(stdout, methods):
    kept = []
    for line in stdout.splitlines():
        word = line.split(" ", 1)[0]
        if word in SHOWN:
            kept.append(line)
        elif word == "send" and line.split(" ", 2)[1].split(".")[-1] in methods:
            kept.append(line)
    return kept


def check_sessions(probe, master, folder, cases):
    seed = Path(folder) / "session.json"
    seed.write_text(json.dumps(SESSION_SEED))
    for name, script, methods, expected in cases:
        with tempfile.TemporaryDirectory() as own:
            result = run(probe, ["--seed", str(seed), "--master", master], script, own)
        lines = session_lines(result.stdout, methods)
        if result.returncode != 0 or lines != expected:
            fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")


# The thread with the bar and its limit message, the option menu and the like list as drawn.
# The thread closes (with its bar, through a reply screen) before the like list, which lies below it.
SESSION_SHOTS = "open post p25 0\ntype \"" + "a" * 1000 + "\"\nshot {limit}\noption k25\nshot {menu}\ndismiss\n" \
                "openreply k25\nclosereply\nlikes p1 5\nshot {likes}\n"
SESSION_WORDS = {"limit": ["コメント", "使用できる文字数は1000文字までです", "Bob", "comment 25"],
                 "menu": ["通報する"],
                 "likes": ["いいね", "5 いいね", "フォローする"]}


def check_session_screens(bin_dir, probe, master, folder):
    seed = Path(folder) / "session.json"
    seed.write_text(json.dumps(SESSION_SEED))
    shots = {kind: str(Path(folder) / f"session-{kind}.png") for kind in SESSION_WORDS}
    result = run(probe, ["--seed", str(seed), "--master", master], SESSION_SHOTS.format(**shots), folder)
    printed = [line for line in result.stdout.splitlines() if line.startswith("shot ")]
    if result.returncode != 0 or printed != [f"shot {shots[kind][:-4]}" for kind in SESSION_WORDS]:
        fail(f"session shots: exit {result.returncode}, printed {printed}; {result.stderr.strip()}")
    for kind, words in SESSION_WORDS.items():
        if png_size(shots[kind]) != (750, 1334):
            fail(f"the {kind} picture is {png_size(shots[kind])}, not 750x1334")
        ocr(bin_dir, shots[kind], words, f"the {kind} picture")


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(probe, arguments, script, folder):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    return subprocess.run([probe, *arguments], input=script, cwd=folder, env=environment, timeout=300,
                          capture_output=True, text=True)


def ocr(bin_dir, picture, words, what):
    missing = missing_texts(bin_dir, picture, words)
    if missing:
        fail(f"{what}: {missing}")


PARTS = ["lists", "screens", "lines", "bar", "presenter", "likes"]


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] not in PARTS):
        print(__doc__)
        sys.exit(2)
    bin_dir = Path(sys.argv[1]).resolve()
    probe = str(bin_dir / "commentprobe")
    master = str(Path(sys.argv[2]).resolve())
    # One part at a time lets ctest run the parts side by side.
    parts = PARTS if len(sys.argv) == 3 else [sys.argv[3]]
    with tempfile.TemporaryDirectory() as folder:
        seed = Path(folder) / "seed.json"
        seed.write_text(json.dumps(SEED))
        for name, flags, script, expected in CASES if "lists" in parts else []:
            with tempfile.TemporaryDirectory() as own:
                result = run(probe, ["--seed", str(seed), "--master", master, *flags], script, own)
            lines = [line for line in result.stdout.splitlines() if line]
            if result.returncode != 0 or lines != expected:
                fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")
        if "lists" in parts:
            limits = Path(folder) / "limits.json"
            limits.write_text(json.dumps(LIMITS_SEED))
            name, script, expected = LIMITS_CASE
            result = run(probe, ["--seed", str(limits)], script, folder)
            lines = [line for line in result.stdout.splitlines() if line]
            if result.returncode != 0 or lines != expected:
                fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")
        if "screens" in parts:
            check_screens(bin_dir, probe, master, seed, folder)
        if "lines" in parts:
            check_lines(probe, seed, folder)
        for part, cases in (("bar", BAR_CASES), ("presenter", PRESENTER_CASES), ("likes", LIKE_CASES)):
            if part in parts:
                check_sessions(probe, master, folder, cases)
        if "screens" in parts:
            check_session_screens(bin_dir, probe, master, folder)
    print("OK")


def check_screens(bin_dir, probe, master, seed, folder):
    shots = {kind: str(Path(folder) / f"{kind}.png") for kind in ("score", "thread", "reply")}
    result = run(probe, ["--seed", str(seed), "--master", master, "--tz", "+09:00"], SHOT_SCRIPT.format(**shots),
                 folder)
    printed = [line for line in result.stdout.splitlines() if line.startswith("shot ")]
    if result.returncode != 0 or printed != [f"shot {shots[kind][:-4]}" for kind in ("score", "thread", "reply")]:
        fail(f"shots: exit {result.returncode}, printed {printed}; {result.stderr.strip()}")
    for kind, words in (("score", SCORE_WORDS), ("thread", THREAD_WORDS), ("reply", REPLY_WORDS)):
        if png_size(shots[kind]) != (750, 1334):
            fail(f"the {kind} screen's picture is {png_size(shots[kind])}, not 750x1334")
        ocr(bin_dir, shots[kind], words, f"the {kind} screen")


def check_lines(probe, seed, folder):
    for line in BAD:
        result = run(probe, ["--seed", str(seed)], "# a comment\n\n" + line + "\n", folder)
        errors = result.stderr.strip().splitlines()
        if result.returncode != 2 or len(errors) != 1 or not errors[0].startswith("commentprobe: line 3: "):
            fail(f"{line!r} gave exit {result.returncode} and stderr {result.stderr!r}")
    bad_seed = Path(folder) / "bad.json"
    bad_seed.write_text(json.dumps({"comments": [{"commentId": "x"}]}))
    for arguments in BAD_ARGUMENTS + [["--seed", str(Path(folder) / "missing.json")], ["--seed", str(bad_seed)],
                                      ["--seed", str(seed), "--tz", "+09:00", "--bogus"]]:
        result = run(probe, arguments, "", folder)
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1:
            fail(f"{arguments} gave exit {result.returncode} and stderr {result.stderr!r}")
    for flag in ("--help", "-h"):
        result = run(probe, [flag], "", folder)
        if result.returncode != 0 or not result.stdout.startswith("usage: commentprobe") or result.stderr:
            fail(f"{flag} gave exit {result.returncode}")


if __name__ == "__main__":
    main()
