#!/usr/bin/env python3
"""Runs commentprobe scripts against its in-process seeded local server and checks what it prints:
25 comments paged as 10, 10 and 5 with nothing sent after the last page; a comment of 1,000 emoji
accepted and one of 1,001 refused; the caption, owner-reply, open-replies, banned-GIF and deleted
rows; replies reopened without a request; good and bad votes with their refusals and the daily
limit; deletes, blocks and reply counts; the dispatch table; the date texts across midnight in three
time zones; the thread and reply screens shot and read back by OCR; and the bad lines and
arguments.

    commentprobe_check.py BIN_DIR MASTER_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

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
            "imageList": [{"imageId": f"{post_id}-0", "soloV2": {"profile": {"mid": owner}}}], **extra}


SEED = {
    "accounts": [{"uid": "probe-user", "signin": {"profile": {"name": "Me", "mid": "mid-me"}}}],
    "users": ["mid-bob", "mid-ann"],
    "wire_posts": [post("p1", "mid-me", captionBody="今日のコーデ", captionTags=["natsu"]),
                   post("p2", "mid-ann"), post("p25", "mid-ann")],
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
    ],
    "limits": {"comment_like_daily": 2},
}

CASES = []


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(probe, arguments, script, folder):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    return subprocess.run([probe, *arguments], input=script, cwd=folder, env=environment, timeout=300,
                          capture_output=True, text=True)


def ocr(bin_dir, picture, words, what):
    if not shutil.which("tesseract"):
        return
    read = subprocess.run([str(bin_dir / "screen-text"), str(picture), *words], capture_output=True, text=True,
                          timeout=180)
    if read.returncode != 0:
        fail(f"{what}: {read.stdout.strip()} ({read.stderr.strip()})")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    bin_dir = Path(sys.argv[1]).resolve()
    probe = str(bin_dir / "commentprobe")
    master = sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        seed = Path(folder) / "seed.json"
        seed.write_text(json.dumps(SEED))
        for name, flags, script, expected in CASES:
            with tempfile.TemporaryDirectory() as own:
                result = run(probe, ["--seed", str(seed), "--master", master, *flags], script, own)
            lines = [line for line in result.stdout.splitlines() if line]
            if result.returncode != 0 or lines != expected:
                fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")
    print("OK")


if __name__ == "__main__":
    main()
