#!/usr/bin/env python3
"""Runs shopprobe --ui trial scripts: the first-use trial's list and shop detail and the
second-avatar introduction in the headless home harness over the local server, and checks the
lines they print in order: a new user from the trial list (only the file's trial shops, a shop not
yet started hidden in place) through a shop's detail (its three pictures drawn in order, one tile
per item, owned marks, frames following the chosen post, no room heading without room items) to
one scene switch with "newPostParam" and "initShopDetailData"; the list's tracking the first time
and every later time; a shop without model posts opening nothing; an ended shop's dialog on every
tap, each answer reloading the list; a parked added avatar through its introduction (the previous
post from the scene arguments, solo over collab, or the user's latest post from the server, and
only ids the item master knows in the preview) to one scene switch with its avatar id and
"addSecondAvatarTutorial"; the record staying parked when nothing is shown; the bad lines; --help.

    shopprobe_ui_trial_check.py BIN_DIR MASTER_DIR
"""
import json
import re
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from seededprobe_lines import check_help, in_order, probe_and_base, run
from socialprobe_lines import fail

HERE = Path(__file__).resolve().parent
SEED = HERE / "shopprobe_ui_trial_seed.json"
SHOPS = HERE / "shopprobe_ui_trial_shops.json"
GUID = re.compile(r"\b[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\b")

# The trial shops in file order: Spring T1, Summer T2 (starts tomorrow), Autumn T3 (no room item),
# Dusk T4 (no model post), Ember T5 (ends a second after the probe's start); Winter N1 is a normal
# shop. The user owns item-004.
OPEN_LIST = "trial load\ntrial open\nframes 30\n"
LIST_CELLS = ["trialshop 0 T1 shown", "trialshop 1 T2 hidden", "trialshop 2 T3 shown", "trialshop 3 T4 shown",
              "trialshop 4 T5 shown"]
SPRING_TILES = "tiles avatar=item-001:notowned,item-004:owned,item-008:notowned room=item-002:notowned"
ENDED = 'rpc GetShopDetail {"shopId":"T5"}'
CLOSED_DIALOG = "dialog 既に終了したショップです | OK"
SPRING_SCENE = ('scene Coord newPostParam={"postType":"Avatar","startEditMode":"AvatarOrRoom","avatarId":0},'
                'initShopDetailData={"shopId":"T1","shopName":"Spring"}')

# The user's avatar 7 wears item-004 and item-001; its latest post post-latest wears them with room
# item-002, post-solo item-012 with room item-010, the mix post-mix item-016 with room item-014.
ADDED = {"addAvatarNumber": "2",
         "userAvatar": {"avatarId": "21", "fashionList": [{"id": "item-008", "offset": 40, "scale": 3,
                                                            "isEyebrowOnHair": True},
                                                           {"id": "item-005"}],
                        "avatarPosition": {"coordinateX": 5}},
         "roomList": [{"id": "item-006"}, {"id": "item-010"}]}
PARK = "park " + json.dumps(ADDED) + "\n"
PREVIEW = "render GUID item-004,item-001,item-008,item-005,item-006,item-010"
SECOND_SCENE = ('scene Coord newPostParam={"postType":"Avatar","startEditMode":"AvatarOrRoom","avatarId":21},'
                'addSecondAvatarTutorial={"addAvatarNumber":2,"roomItemIds":["item-006","item-010"],'
                '"hiddenLayers":["RoomFront"]}')
# Unknown item-zzz, room item-002 among the clothes and avatar item-004 among the rooms.
MIXED = dict(ADDED, userAvatar=dict(ADDED["userAvatar"], fashionList=[{"id": "item-008"}, {"id": "item-zzz"},
                                                                     {"id": "item-002"}]),
             roomList=[{"id": "item-006"}, {"id": "item-zzz"}, {"id": "item-004"}])
# The same avatar id as the user's only one: there is no other avatar to stand beside it.
SAME = dict(ADDED, userAvatar=dict(ADDED["userAvatar"], avatarId="7"))

# (name, script, wanted in order, absent, scene lines)
CASES = [
    ("a new user from the trial list through a shop to the outfit scene",
     OPEN_LIST + "trial print\ntrial select 0\nframes 30\ntrial print\ntrial thumb 1\nframes 30\ntrial print\n"
                 "trial next\nframes 10\n",
     ['rpc GetShopList {"shopMode":"INITIAL_TRIAL"}', "track StartList", "open IntroThumbListView", *LIST_CELLS,
      'rpc GetShopDetail {"shopId":"T1"}', "open IntroDetailView", "render Spring_T1_avatar0 item-001,item-004,item-002",
      "render Spring_T1_avatar1 item-008", "render Spring_T1_avatar2 item-004",
      "detail T1 select=0 " + SPRING_TILES + " framed=item-001,item-004,item-002",
      "detail T1 select=1 " + SPRING_TILES + " framed=item-008", SPRING_SCENE, "track StartTheme"],
     ["trialshop 5", "track StartReset"], 1),
    ("the list opened again: StartReset, and the shop from the cache without a request or a render",
     OPEN_LIST + "trial select 0\nframes 30\ntrial close\nframes 30\ntrial close\nframes 30\ntrial open\nframes 30\n"
                 "trial select 0\nframes 30\ntrial print\ntrial next\nframes 30\n",
     ["track StartList", 'rpc GetShopDetail {"shopId":"T1"}', "close IntroDetailView", "close IntroThumbListView",
      "track StartReset", "open IntroThumbListView", "open IntroDetailView",
      "detail T1 select=0 " + SPRING_TILES + " framed=item-001,item-004,item-002", SPRING_SCENE, "track StartTheme"],
     [], 1),
    ("a shop without room items hides the heading; one without model posts opens nothing",
     OPEN_LIST + "trial select 2\nframes 30\ntrial print\ntrial close\nframes 30\ntrial select 3\nframes 30\n"
                 "trial print\n",
     ['rpc GetShopDetail {"shopId":"T3"}', "open IntroDetailView", "render Autumn_T3_avatar0 item-012",
      "detail T3 select=0 tiles avatar=item-012:notowned room=hidden framed=item-012", "close IntroDetailView",
      'rpc GetShopDetail {"shopId":"T4"}', *LIST_CELLS],
     ["render Dusk_T4_avatar0", "detail T4"], 0),
    # Ember has ended by the time it is tapped: no record is kept, so each tap asks again and shows
    # the dialog again, and each answer reloads the list, which no longer has it.
    ("an ended shop: the dialog on every tap, and the list reloaded when it is answered",
     OPEN_LIST + "frames 120\ntrial select 4\nframes 30\ntrial select 4\nframes 30\ndialog 0\nframes 30\n"
                 "trial print\n",
     [ENDED, "open Dialog", CLOSED_DIALOG, ENDED, "open Dialog", CLOSED_DIALOG,
      'rpc GetShopList {"shopMode":"INITIAL_TRIAL"}', "close Dialog", *LIST_CELLS[:4]],
     ["open IntroDetailView", "render Ember_T5_avatar0", "trialshop 4 T5"], 0),
    ("a parked avatar without scene arguments: the latest post, its introduction and the outfit scene",
     "parked\n" + PARK + "parked\nsecond start\nframes 10\nparked\nsecond confirm\nframes 10\n",
     ["parked no", "parked yes", 'rpc GetPostList {"mid":"mid-tri","limit":1}', "open IntroNewGLIMM", "second true",
      "render GUID item-004,item-001,item-002", PREVIEW, "parked no", SECOND_SCENE],
     [], 1),
    ("the solo post wins over the collab post, without a request",
     PARK + "second start collab post-mix solo post-solo\nframes 10\n",
     ["open IntroNewGLIMM", "second true", "render GUID item-012,item-010", PREVIEW],
     ["rpc GetPostList"], 0),
    ("a collab post alone is used without a request",
     PARK + "second start collab post-mix\nframes 10\n",
     ["second true", "render GUID item-016,item-014", PREVIEW], ["rpc GetPostList"], 0),
    ("an added avatar with no other avatar beside it shows alone and still leaves for the outfit scene",
     "park " + json.dumps(SAME) + "\nsecond start\nframes 10\nsecond confirm\nframes 10\n",
     ["second true", "render GUID item-004,item-001,item-002", "render GUID item-008,item-005,item-006,item-010",
      SECOND_SCENE.replace('"avatarId":21', '"avatarId":7')],
     [], 1),
    ("opening twice renders the pictures twice under new ids",
     PARK + "second start solo post-solo\nframes 10\ntrial close\nframes 30\n" + PARK +
     "second start solo post-solo\nframes 10\n",
     ["second true", "render GUID item-012,item-010", PREVIEW, "close IntroNewGLIMM", "second true",
      "render GUID item-012,item-010", PREVIEW],
     [], 0),
    ("ids the item master lacks, or of another kind, never reach the preview nor the outfit scene",
     "park " + json.dumps(MIXED) + "\nsecond start\nframes 10\nsecond confirm\nframes 10\n",
     ["second true", "render GUID item-004,item-001,item-008,item-006",
      SECOND_SCENE.replace('["item-006","item-010"]', '["item-006"]')],
     ["render GUID item-004,item-001,item-008,item-zzz"], 1),
    # post-bare's one picture is of no kind the app knows.
    ("a previous post without a usable picture: no introduction, and the record stays parked",
     PARK + "second start solo post-bare\nparked\n", ["second false", "parked yes"], ["open IntroNewGLIMM", "render "],
     0),
    ("nothing parked: no introduction and no request",
     "second start\nparked\n", ["second false", "parked no"], ["rpc GetPostList", "open IntroNewGLIMM"], 0),
]

# (script, text of stderr)
BAD = [
    ("trial open\n", "no trial is loaded"),
    ("trial select 0\n", "no trial shop list is open"),
    (OPEN_LIST + "trial select 1\n", "no shown trial shop cell 1"),
    (OPEN_LIST + "trial select -1\n", "trial select takes an index from 0"),
    ("trial next\n", "no trial shop detail is open"),
    (OPEN_LIST + "trial select 0\nframes 30\ntrial thumb 3\n", "the trial shop detail has no picture 3"),
    ("trial close\n", "no trial screen is open"),
    ("trial jump\n", "trial takes load, open"),
    ("park {\"addAvatarNumber\": \"x\"}\n", "park takes a pb.AddAvatarInfo"),
    ("parked now\n", "parked takes 0 arguments"),
    ("second start solo\n", "second start takes [solo POST_ID] [collab POST_ID]"),
    ("second start solo post-none\n", "the server has no post post-none"),
    ("second confirm\n", "no second-avatar introduction is open"),
]


def normalised(lines):
    return [GUID.sub("GUID", line) for line in lines]


def check_case(probe, base, case):
    name, script, wanted, absent, scenes = case
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, base, script, folder)
    # Each introduction picture is asked for under an id of its own, so none comes from the cache.
    ids = [GUID.search(line).group(0) for line in result.stdout.splitlines()
           if line.startswith("render ") and GUID.search(line)]
    if len(ids) != len(set(ids)):
        return f"{name}: a picture id used twice: {ids}"
    lines = normalised(result.stdout.splitlines())
    if result.returncode != 0:
        return f"{name}: exit {result.returncode}, stderr {result.stderr!r}"
    if in_order(lines, wanted) is None:
        return f"{name}: wanted {wanted} in order, got {lines}"
    for line in absent:
        if any(got.startswith(line) for got in lines):
            return f"{name}: {line!r} in {lines}"
    switches = [line for line in lines if line.startswith("scene ")]
    if len(switches) != scenes:
        return f"{name}: {len(switches)} scene switches, not {scenes}: {switches}"
    # A shop's detail is asked for and its pictures drawn once: later openings come from the caches.
    for kind in ("rpc GetShopDetail ", "render "):
        seen = [line for line in lines if line.startswith(kind) and "GUID" not in line and line != ENDED]
        if len(seen) != len(set(seen)):
            return f"{name}: asked twice: {seen}"
    return None


def check_bad(probe, base, bad):
    script, text = bad
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, base, script, folder)
    if result.returncode != 2 or text not in result.stderr:
        return f"{script!r}: exit {result.returncode}, stderr {result.stderr!r}, wanted 2 {text!r}"
    return None


def main():
    probe, base = probe_and_base(__doc__, "shopprobe", SEED, "--shops", SHOPS, ["--ui"])
    with ThreadPoolExecutor(3) as pool:
        problems = [p for p in pool.map(lambda case: check_case(probe, base, case), CASES) if p]
        problems += [p for p in pool.map(lambda bad: check_bad(probe, base, bad), BAD) if p]
    if problems:
        fail("\n".join(problems))
    check_help(probe, ["trial load", "trial select INDEX", "trial thumb I", "trial print", "park JSON", "parked",
                       "second start [solo POST_ID] [collab POST_ID]", "second confirm", "render ID ITEMS",
                       "addSecondAvatarTutorial"])
    print("shopprobe --ui trial checks passed")


if __name__ == "__main__":
    main()
