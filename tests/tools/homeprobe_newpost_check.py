#!/usr/bin/env python3
"""Runs homeprobe's commands on the way into the outfit scene, the feed visits and the main viewer's
requests, and checks what it prints: an interrupted mix of a one-picture post resumes into the
outfit scene under "mixParam" with the post's options and the draft flag, one of a two-picture post
fails with the rebuild dialog and deletes the draft, a solo draft resumes without the avatar picker,
discarding or dismissing the question deletes the draft and goes on to the picker, a link's type
name or decimal value picks the kind (an unknown one or a value outside the kinds gives Avatar); the
footer's create button opens the new-post menu with the saved drafts counted and tracks the kinds
that have an event; two hashtag visits then "古い順" reload only the second tag; every viewer request
runs its one action; the menu, the question and the hashtag list shot and read back by OCR; and the
bad lines.

    homeprobe_newpost_check.py BIN_DIR MASTER_DIR CONTENT_DIR
"""
import json
import sys
import tempfile
from pathlib import Path

from homeprobe_bars_check import expect, only
from homeprobe_check import SIGNED_IN, fail, ocr, run

MARK = "temp FromCreateAccount"
QUESTION = "dialog 作成が中断されたコーデがあります。\\n再開しますか? | 再開,破棄"
REBUILD_FAILED = "dialog 再現に失敗しました\\n下書きは破棄されます | OK"
TRACED = ("scene ", "arg ", "dialog ", "draft ", "picker ", "menu ", "track ", "title ", "subtitle ", "action ",
          "send PostService.SearchPost", "send HashTagService.")
# The feed's posts: p1 of one picture and p3 of two, both mixable.
SEED = json.loads(json.dumps(SIGNED_IN))
SEED["wire_posts"][0].update({"mixPublishOption": "ALL", "mashUpPublishOption": "FOLLOWER"})
SEED["wire_posts"].append(dict(json.loads(json.dumps(SEED["wire_posts"][1])), postId="p3", postImageCount=2))
SEED["wire_posts"][2]["imageList"].append(dict(SEED["wire_posts"][2]["imageList"][0], imageId="p3-1"))
SEED["hashtags"] = [{"id": 1, "tag": "summer", "count": 2, "posts": ["p1", "p2"]},
                   {"id": 2, "tag": "winter", "count": 1, "posts": ["p2"]}]
# A hashtag list's post count comes from the tag picker's top page: summer in the history, winter recommended.
SEED["accounts"][0].update({"tag_history": [1], "tag_recommend": [2]})


def probe(bin_dir, master, content, folder, script, extra=(), what="homeprobe"):
    """One run in a fresh data folder; gives the exit code, the traced lines and stderr."""
    run_folder = Path(tempfile.mkdtemp(dir=folder))
    seed_file = run_folder / "seed.json"
    seed_file.write_text(json.dumps(SEED))
    result = run(str(bin_dir / "homeprobe"),
                 ["--seed", str(seed_file), "--master", str(master), "--content", str(content), *extra], script,
                 run_folder)
    return result.returncode, [line for line in result.stdout.splitlines() if line.startswith(TRACED + (MARK,))], \
        result.stderr


def traced(bin_dir, master, content, folder, script, extra=(), what="homeprobe"):
    code, lines, errors = probe(bin_dir, master, content, folder, script, extra, what)
    if code != 0:
        fail(f"{what}: exit {code}; {errors.strip()[-2000:]}")
    return lines


def steps(bin_dir, master, content, folder, commands, extra=(), what="homeprobe"):
    """The traced lines of each command, split at marks."""
    script = "".join(f"{MARK}\n{command}\n" for command in commands) + f"{MARK}\n"
    found = [[]]
    for line in traced(bin_dir, master, content, folder, script, extra, what):
        if line.startswith(MARK):
            found.append([])
        else:
            found[-1].append(line)
    if len(found) != len(commands) + 2:
        fail(f"{what}: {len(found) - 2} marks for {len(commands)} commands")
    return found[1:-1]


def draft(**picture):
    return ["--draft", json.dumps({"0": picture})]


def check_resume(bin_dir, master, content, folder):
    # The interrupted mix of a one-picture post: straight into the outfit scene under mixParam.
    found = steps(bin_dir, master, content, folder, ["newpost", "press 0"],
                  draft(type="Avatar", kind="mix", collab_post_id="p1", avatar_id=11), "a one-picture mix")
    expect(found[0], [QUESTION], "the question before a resume")
    expect(found[1], ["scene Coord ReturnFromCoordParam,mixParam", "arg ReturnFromCoordParam p1",
                      "arg mixParam post p1 type Avatar mode AvatarOrRoom avatar 11 fromdraft true mix 1 mashup 2"],
           "the resumed one-picture mix")
    # A mash-up of the same post goes under mashupParam.
    found = steps(bin_dir, master, content, folder, ["newpost", "press 0"],
                  draft(type="Avatar", kind="mashup", collab_post_id="p1", avatar_id=11), "a one-picture mash-up")
    expect(only(found[1], "scene ", "arg mashupParam"),
           ["scene Coord ReturnFromCoordParam,mashupParam",
            "arg mashupParam post p1 type Avatar mode AvatarOrRoom avatar 11 fromdraft true mix 1 mashup 2"],
           "the resumed mash-up")
    # Two pictures cannot be rebuilt: the dialog, then the draft goes and no scene loads.
    found = steps(bin_dir, master, content, folder, ["newpost", "press 0", "press 0"],
                  draft(type="Avatar", kind="mix", collab_post_id="p3", avatar_id=11), "a two-picture mix")
    expect(found[1], [REBUILD_FAILED], "the two-picture mix")
    expect(found[2], ["draft deleted"], "the rebuild dialog's OK")
    # A solo draft resumes with the current avatar and its own kind and mode, without the picker.
    found = steps(bin_dir, master, content, folder, ["newpost Avatar", "press 0"], draft(type="Room", mode="Deco"),
                  "a solo draft")
    expect(found[1], ["scene Coord ReturnFromCoordParam,newPostParam", "arg ReturnFromCoordParam p1",
                      "arg newPostParam type Room mode Deco avatar 11"], "the resumed solo draft")
    # Discard and dismiss delete the draft and go on with the link's kind: the picker for Avatar.
    for answer in ("press 1", "dismiss"):
        found = steps(bin_dir, master, content, folder, ["newpost", answer, "picker 0"], draft(type="Room"), answer)
        expect(found[1], ["draft deleted", "picker open reset true"], f"{answer} on the question")
        expect(found[2], [], f"the picker closed after {answer}")


def check_names(bin_dir, master, content, folder):
    cases = [("newpost Room", "Room", False), ("newpost 2", "Room", False), ("newpost 99", "Avatar", True),
             ("newpost -2", "Avatar", True), ("newpost Bogus", "Avatar", True), ("newpost History", "History", True),
             ("newpost Choice", "Choice", True)]
    for command, kind, picks in cases:
        script = [command, "picker 11"] if picks else [command]
        found = steps(bin_dir, master, content, folder, script, what=command)
        loaded = found[-1]
        expect(only(found[0], "picker "), [f"picker open reset {'true' if kind == 'Avatar' else 'false'}"] if picks else [],
               f"the picker of {command}")
        expect(loaded, ["scene Coord ReturnFromCoordParam,newPostParam", "arg ReturnFromCoordParam p1",
                        f"arg newPostParam type {kind} mode AvatarOrRoom avatar 11"], command)


def check_menu(bin_dir, master, content, folder):
    shot = Path(folder) / "newpost-menu.png"
    found = steps(bin_dir, master, content, folder,
                  ["post", f"shot {shot}", "menu Avatar", "menu Choice", "menu History", "menuclose"],
                  ["--saved-drafts", "3"], "the new-post menu")
    expect(only(found[0], "menu "), ["menu open drafts 3 campaign true"], "the menu's opening")
    # A new user's first tap also brings the feed tutorial's notification hint, tracked once.
    expect(only(found[0], "track "), ["track PostBtnCreate1st", "track PostBtnCreate", "track ViewTutorialNotification"],
           "the create button's events")
    for index, event in ((2, "PostBtnAvatar"), (3, "PostBtnChoice"), (4, "PostBtnHistory")):
        expect(only(found[index], "track "), [f"track {event}"], f"the menu's {event}")
    expect(found[5], [], "close tracks nothing")
    # Multi and Draft track nothing either: they leave for the outfit scene.
    for item in ("Multi", "Draft"):
        found = steps(bin_dir, master, content, folder, ["post", f"menu {item}"], ["--saved-drafts", "3"],
                      f"the menu's {item}")
        expect(only(found[1], "track "), [], f"{item} tracks nothing")
        expect(only(found[1], "scene "), ["scene Coord ReturnFromCoordParam,newPostParam"], f"{item} leaves for the outfits")
    ocr(bin_dir, shot, ["下書き(3)"], "the new-post menu")
    # Without saved drafts the button still shows, with 0; the second create tracks only the event.
    found = steps(bin_dir, master, content, folder, ["post", "menuclose", "post"], what="the menu without drafts")
    expect(only(found[0], "menu "), ["menu open drafts 0 campaign true"], "the menu without drafts")
    expect(only(found[2], "track "), ["track PostBtnCreate"], "the second create")
    # With an interrupted outfit the create button asks first; resuming keeps the menu shut.
    question = Path(folder) / "resume-question.png"
    found = steps(bin_dir, master, content, folder, ["post", f"shot {question}", "press 0"],
                  draft(type="Room", mode="Deco"), "the create button with a draft")
    expect(only(found[0], "dialog ", "menu "), [QUESTION], "the create button's question")
    expect(only(found[2], "menu ", "scene ", "arg newPostParam"),
           ["scene Coord ReturnFromCoordParam,newPostParam", "arg newPostParam type Room mode Deco avatar 11"],
           "the create button's resume")
    ocr(bin_dir, question, ["作成が中断されたコーデがあります", "再開しますか", "再開", "破棄"], "the resume question")


def check_visits(bin_dir, master, content, folder):
    shot = Path(folder) / "hashtag-list.png"
    found = steps(bin_dir, master, content, folder,
                  ["visit HashTag summer", "visit HashTag winter", "sort 古い順", f"shot {shot}", "sort 新着"],
                  what="the hashtag visits")
    expect(found[0], ['send PostService.SearchPost tag: "summer" sort_type: TREND',
                      "send HashTagService.GetHashTagInfo {}", "title #summer", "subtitle 2 件"],
           "the first hashtag visit")
    # The first top page taught the count of winter too.
    expect(found[1], ['send PostService.SearchPost tag: "winter" sort_type: TREND', "title #winter", "subtitle 1 件"],
           "the second visit")
    expect(found[2], ['send PostService.SearchPost tag: "winter" sort_type: REG_ASC'], "古い順 after two visits")
    expect(found[4], ['send PostService.SearchPost tag: "winter" sort_type: REG_DESC'], "新着")
    ocr(bin_dir, shot, ["#winter", "1 件"], "the hashtag list")
    # From the viewer a tag loses its one leading "#".
    found = steps(bin_dir, master, content, folder, ["viewer HashTag ##night", "sort 古い順"], what="a viewer tag")
    # The viewer's request does not wait for the list: its title may come with the next command.
    expect(only(found[0] + found[1], "action ", "title "), ["action InvokeVisit HashTag #night", "title #night"],
           "a tag with two #")
    expect(only(found[1], 'send PostService.SearchPost tag: "#night" sort_type: REG'),
           ['send PostService.SearchPost tag: "#night" sort_type: REG_ASC'], "the viewer tag's sort")


def check_viewer(bin_dir, master, content, folder):
    cases = [("Share", ["action OpenPostSharing p1 0"]),
             ("HomeEvent OpenFanList", ["action InvokeUiEvent OpenFanList"]),
             ("Profile", ["action OpenProfileAsync mid-bob"]),
             ("LikeList", ["action LikeList.Open p1 4"]),
             ("Comment", ["action Comment.OpenThreadTop PostId p1 mid-bob 0"]),
             ("HashTag #autumn", ["action InvokeVisit HashTag autumn"]),
             ("Present", ["action Present.Open mid-bob ボブ false"]),
             ("Present info", ["action Present.OpenInfoDialog mid-bob"]),
             ("FanJoin", ["action Fan.OpenFanJoinDialog mid-bob false"]),
             ("Trend", ["action InvokeUiEvent OpenTrend"]),
             ("NewArrival", ["action InvokeUiEvent OpenNewArrivalList"]),
             ("Relation", ["action UserSearch.OpenAsync User"]),
             ("Follow", ["action FollowList.Open mid-me Me Following"]),
             # A solo post has no collab list: nothing runs.
             ("MixList", []),
             ("Shop shop-1", ["action ItemShop.OpenDetailAsync shop-1"]),
             ("Report", ["action Report.OpenPostReportView p1 mid-bob"]),
             ("OnePost p2", ["action OpenOnePost p2"]),
             # Last: a kind without the picker leaves for the outfit scene.
             ("Draft Room", ["action InvokeNewPost Room AvatarOrRoom"])]
    found = steps(bin_dir, master, content, folder, [f"viewer {event}" for event, _ in cases], what="the viewer")
    for (event, wanted), lines in zip(cases, found):
        expect(only(lines, "action "), wanted, f"viewer {event}")


def check_bad_lines(bin_dir, master, content, folder):
    bad_options = [["--saved-drafts", "13"], ["--saved-drafts", "-1"], ["--draft", "[]"], ["--draft", "{"],
                   ["--draft", json.dumps({"0": {"type": "Bogus"}})], ["--draft", json.dumps({"x": {}})],
                   ["--draft", json.dumps({"0": {"kind": "twin"}})], ["--draft", json.dumps({"0": {"avatar": 1}})]]
    for extra in bad_options:
        code, _, errors = probe(bin_dir, master, content, folder, "", extra)
        if code != 2 or not errors.strip():
            fail(f"{extra}: exit {code}, expected 2 with a message ({errors.strip()})")
    for line in ["menu Avatar", "menuclose", "picker 11", "dismiss", "sort 古い順", "visit HashTag", "visit Bogus",
                 "viewer Bogus", "viewer HomeEvent", "viewer LikeList 3", "newpost a b", "picker x"]:
        code, _, errors = probe(bin_dir, master, content, folder, line + "\n")
        if code != 2 or "homeprobe" not in errors:
            fail(f"{line}: exit {code}, expected 2 with a message ({errors.strip()})")
    # The menu offers only its five kinds.
    code, _, errors = probe(bin_dir, master, content, folder, "post\nmenu Room\n")
    if code != 2 or "no Room button" not in errors:
        fail(f"menu Room: exit {code} ({errors.strip()})")


def main():
    if len(sys.argv) != 4:
        fail("usage: homeprobe_newpost_check.py BIN_DIR MASTER_DIR CONTENT_DIR")
    bin_dir, master, content = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    with tempfile.TemporaryDirectory() as folder:
        check_resume(bin_dir, master, content, folder)
        check_names(bin_dir, master, content, folder)
        check_menu(bin_dir, master, content, folder)
        check_visits(bin_dir, master, content, folder)
        check_viewer(bin_dir, master, content, folder)
        check_bad_lines(bin_dir, master, content, folder)
    print("ok")


if __name__ == "__main__":
    main()
