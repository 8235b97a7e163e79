#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe scene's publishing, from the finish screen of one
seeded avatar to the in-process local server:
- a solo post: the caption editor's counter at 319, 320 and 321 UTF-16 units of non-BMP text, a
  caption, a tag kept and a tag taken off, both permissions changed, and the post button pressed
  twice before the loading view would take the second tap: one URL request, one 375 x 542 JPEG put
  to a POST_THUMB slot, one NewPost carrying that slot's display address, the caption, the tag and
  the permissions, the post analytics, and the way home with SoloPostFinishedParam naming the post;
- a refused post (the server answers NG_WORD): the result's text in a dialog, no post analytics,
  no way home, and an avatar drag afterwards reaches the stored placements again;
- bad lines exit 2; post close without a dialog does nothing.

Usage: coordprobe_post_check.py TOOL_DIR
"""
import json
import re
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from sceneprobe import check, finish, owned, run, texts

DRESS, HAIR = "C00001-A-001-dress01", "C00001-A-001-hair01"
# The catalogue's default face line, which the editor puts on every avatar.
FACELINE = "C00003-A-001-faceline"
RIN = 7
MENU_CONFIRM = 340
NG_WORD_TEXT = "NGワードが含まれています"
URL_CALL = "UploadService.GetMultipleUploadTypePresignedURLList"
SMILE = "\\ud83d\\ude00"  # one non-BMP character: two UTF-16 units
CAPTION = "Sunny day in the park"


def write_seed(path):
    """One account with an avatar wearing owned items, its thumbnail of that outfit kept (so a publish
    uploads the picture alone); hashtags to pick; one banned word."""
    worn = [{"id": DRESS, "category": "DRESS"}, {"id": HAIR, "category": "HAIR"},
            {"id": FACELINE, "category": "FACELINE"}, {"category": "SKIN"}]
    account = {"uid": "post-guest",
               "signin": {"profile": {"name": "Ann", "mid": "mid-post", "avatars": [
                   {"avatar_id": RIN, "name": "Rin", "thumb_url": "http://127.0.0.1/file/seed-7", "fashion_list": worn}]}},
               "items": owned([DRESS, HAIR, FACELINE])}
    seed = {"accounts": [account],
            "hashtags": [{"id": 1, "tag": "summer", "count": 120}, {"id": 2, "tag": "sunny", "count": 40}],
            "ngwords": ["badword"]}
    path.write_text(json.dumps(seed, ensure_ascii=False))
    return path


def probe(tool, seed, work, name, script, opened=True):
    args = ["scene", "--seed", str(seed), "--db", str(work / ("db-" + name)),
            "--arg", 'newPostParam={"postType": 1, "startEditMode": 0, "avatarId": %d}' % RIN]
    start = ["wait 1", "event %d" % MENU_CONFIRM, "wait 1.5"] if opened else ["wait 1"]
    return run(tool, args, [*start, *script])


def requests(lines, method):
    out = []
    for line in lines:
        if line.startswith("request %s " % method):
            out.append(json.loads(line[len("request %s " % method):]))
    return out


def placements(lines, kind):
    """Each block of consecutive KIND lines (placement or stored): {avatar: (scale, x, y, ...)}."""
    blocks, block = [], None
    for line in lines:
        if line.startswith(kind + " "):
            parts = line.split()
            block = {} if block is None else block
            block[int(parts[1])] = tuple(float(v) for v in parts[2:])
        elif block is not None:
            blocks.append(block)
            block = None
    if block is not None:
        blocks.append(block)
    return blocks


def solo_script():
    return ["post caption " + SMILE * 159 + "a", "print caption",
            "post caption " + SMILE * 160, "print caption",
            "post caption " + SMILE * 160 + "a", "print caption",
            "post caption " + CAPTION, "print caption",
            "post tag summer", "post tag sunny", "post untag sunny",
            "post option mix 4", "post option switch 0",
            # The second tap slips in before the loading view would take it.
            "post ok", "post ok", "wait 8"]


def check_solo(result):
    check(result.returncode == 0, "the solo post ran: " + result.stderr[-3000:])
    lines = texts(result.stdout)
    captions = [line.split()[1:] for line in lines if line.startswith("caption ")]
    check(captions == [["1", "normal"], ["0", "limit"], ["-1", "limit"], [str(320 - len(CAPTION)), "normal"]],
          "the counter at 319, 320 and 321 units and for the caption: %s" % captions)

    calls = [line[len("rpc "):] for line in lines if line.startswith("rpc ")]
    check(calls.count(URL_CALL) == 1, "one URL request: %s" % [c for c in calls if "Upload" in c])
    check(calls.count("PostService.NewPost") == 1, "one NewPost call for two taps: %s" % calls)
    uploads = [line.split()[1:] for line in lines if line.startswith("upload ")]
    check(uploads == [["POST_THUMB", "image/jpeg", "375", "542"]], "one 375 x 542 JPEG put to a post slot: %s" % uploads)
    # Lines as they happen: the address is asked for, the picture put, then the post made.
    order = [line.split()[0] + " " + line.split()[1] for line in lines
             if line.startswith("upload ") or line in ("rpc " + URL_CALL, "rpc PostService.NewPost")]
    check(order == ["rpc " + URL_CALL, "upload POST_THUMB", "rpc PostService.NewPost"],
          "the URL request, the put and the post in the order the server saw them: %s" % order)

    sent = requests(lines, "NewPost")
    check(len(sent) == 1, "one NewPost request: %d" % len(sent))
    if sent:
        request = sent[0]
        images = request.get("post_image_list", [])
        check(len(images) == 1, "one picture: %s" % images)
        thumb = images[0].get("fashion_thumb", "") if images else ""
        # The one URL request on a fresh server handed out slot 0, and the one PUT went to a slot it
        # handed out for a post picture: slot 0.
        check(re.match(r"^http://127\.0\.0\.1:\d+/file/0$", thumb) is not None,
              "the picture's address is the display address of the slot put to: %s" % thumb)
        avatars = images[0].get("avatar_list", []) if images else []
        check([int(a.get("avatar_id", 0)) for a in avatars] == [RIN], "the avatar of the picture: %s" % avatars)
        check(request.get("caption_body") == CAPTION, "the caption: %s" % request.get("caption_body"))
        tags = [t.lstrip("#") for t in request.get("caption_tags", [])]
        check(tags == ["summer"], "the tag kept, not the one taken off: %s" % request.get("caption_tags"))
        check(request.get("mix_publish_option") == "DISABLE" and request.get("mash_up_publish_option") == "ALL",
              "the permissions chosen: %s %s" % (request.get("mix_publish_option"), request.get("mash_up_publish_option")))

    tracked = [line[len("track "):] for line in lines if line.startswith("track ")]
    check("PostFinish" in tracked and tracked.count("PostFinish") == 1, "one PostFinish: %s" % tracked)
    check(tracked.index("PostFinish1st") < tracked.index("PostFinish") if "PostFinish1st" in tracked else False,
          "the first post's event comes first: %s" % tracked)
    homes = [line for line in lines if line.startswith("scene Home ")]
    check(len(homes) == 1, "the way home: %s" % homes)
    if homes:
        pairs = json.loads(homes[0][len("scene Home "):])
        keys = [pair[0] for pair in pairs]
        check(keys == ["SoloPostFinishedParam"], "home gets the solo post: %s" % pairs)
        if keys == ["SoloPostFinishedParam"]:
            check(pairs[0][1].get("newPostId"), "with the new post's id: %s" % pairs)
    check(not any(line.startswith("dialog ") for line in lines), "no result dialog on success: %s" %
          [line for line in lines if line.startswith("dialog ")])


def refused_script():
    # Rin is no longer the current avatar after the publish: a tap selects her again.
    return ["post close", "print stored", "server result 4", "post caption " + CAPTION, "post ok", "wait 4",
            "dialog 0", "wait 0.5", "avatar tap %d" % RIN, "avatar drag %d 150 -120" % RIN, "print placements",
            "print stored"]


def check_refused(result):
    check(result.returncode == 0, "the refused post ran: " + result.stderr[-3000:])
    lines = texts(result.stdout)
    check(len(requests(lines, "NewPost")) == 1, "the refused post was sent")
    dialogs = [line for line in lines if line.startswith("dialog ")]
    check(any(json.dumps(NG_WORD_TEXT, ensure_ascii=False) in d for d in dialogs),
          "the NG_WORD text shows: %s" % dialogs)
    tracked = [line[len("track "):] for line in lines if line.startswith("track ")]
    check(not any(t.startswith("PostFinish") for t in tracked), "a refusal sends no post analytics: %s" % tracked)
    check(not any(line.startswith("scene Home ") for line in lines), "a refusal stays in the editor")
    kept = placements(lines, "stored")
    live = placements(lines, "placement")
    check(len(kept) == 2 and len(live) == 1, "stored blocks before and after, a live one after: %s %s" % (kept, live))
    if len(kept) == 2 and len(live) == 1:
        before, after, shown = kept[0].get(RIN), kept[1].get(RIN), live[0].get(RIN)
        check(shown is not None and before is not None and shown[1:3] != before[1:3],
              "the drag after the refusal moves the avatar: %s (from %s)" % (shown, before))
        check(after is not None and shown is not None and all(abs(a - b) < 1e-3 for a, b in zip(after, shown)),
              "the drag after the refusal reaches the stored placements: %s / %s" % (after, shown))


def bad_cases():
    """(script, whether the finish screen is opened first, what the message names, why); most fail
    before any screen is needed."""
    return [(["post ok"], False, "finish screen is not open", "post ok in the editor, without the finish screen"),
            (["post option pair 1"], False, "mix or switch", "a permission row that is not mix or switch"),
            (["post option mix 5"], False, "from 0 to 4", "a permission out of range"),
            (["server result x"], False, "whole number", "a result that is not a number"),
            (["server result 2147483648"], False, "to 2147483647", "a result beyond 32 bits"),
            (["server result"], False, "server takes result N", "a result line without its number"),
            (["post frob"], False, "unknown post command", "an unknown post command"),
            (["post caption a\\ud83d"], False, "surrogate", "a lone surrogate in the caption"),
            (["post untag nosuch"], True, "no tag #nosuch", "a tag the dialog does not show")]


def main():
    tool_dir = Path(sys.argv[1])
    tool = tool_dir / "coordprobe"
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        seed = write_seed(work / "seed.json")
        cases = bad_cases()
        # Side by side: each run opens the scene afresh.
        with ThreadPoolExecutor(max_workers=5) as pool:
            solo = pool.submit(probe, tool, seed, work, "solo", solo_script())
            refused = pool.submit(probe, tool, seed, work, "refused", refused_script())
            bad = [pool.submit(probe, tool, seed, work, "bad%d" % n, script, opened)
                   for n, (script, opened, _, _) in enumerate(cases)]
            check_solo(solo.result())
            check_refused(refused.result())
            for (_, _, named, why), future in zip(cases, bad):
                result = future.result()
                check(result.returncode == 2 and named in result.stderr,
                      "%s exits 2 saying %r: %d %s" % (why, named, result.returncode, result.stderr[-500:]))
    return finish("coordprobe scene publishing")


if __name__ == "__main__":
    sys.exit(main())
