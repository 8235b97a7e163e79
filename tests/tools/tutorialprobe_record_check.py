"""tutorialprobe's record scene: the tutorial models over a user's record in a fresh data folder,
each check run as one ctest part.

  tutorialprobe_record_check.py BIN_DIR PART

BIN_DIR holds tutorialprobe and localdb (which reads and writes the same database file)."""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

from socialprobe_lines import fail, expect
from tutorialprobe_lines import TutorialProbe

USER = "u1"
PARTS = ["PostData", "PostCreationData", "ShopData", "ItemData", "ChallengeData", "AchievementData", "InventoryData"]
# localdb's names of the parts, for the stored field order it prints.
STORE_PARTS = dict(zip(PARTS, ["post", "creation", "shop", "item", "challenge", "achievement", "inventory"]))


class Probe(TutorialProbe):
    def __init__(self, bin_dir, data):
        super().__init__(bin_dir, data, "record", user=USER, PLUMETTA_DATA=str(data))

    def localdb(self, *args):
        result = subprocess.run([str(self.bin / "localdb"), "--user", USER, *args], capture_output=True,
                                env=self.env, timeout=120)
        if result.returncode != 0:
            fail(f"localdb {args}: exit {result.returncode}: {result.stderr.decode().strip()}")
        return result.stdout.decode()


def record(lines):
    """The PART.FIELD VALUE lines as a dict, in the order printed."""
    return {line.split(" ")[0]: line.split(" ")[1] for line in lines if " " in line and "." in line.split(" ")[0]
            and line.split(" ")[0].split(".")[0] in PARTS}


def calls(*pairs):
    """Script lines calling each MODEL.OP N times."""
    return "".join(f"call {op}\n" * n for op, n in pairs)


def check_fresh(probe):
    lines = probe.lines("record\n")
    # Every field of every part, in the stored order, each at its zero value.
    want = []
    for part in PARTS:
        stored = json.loads(probe.localdb("tutorial", "get", STORE_PARTS[part]), object_pairs_hook=list)
        want += [f"{part}.{name} {'false' if isinstance(value, bool) else 0}" for name, value in stored]
    expect(lines == want, f"a fresh record: expected\n" + "\n".join(want), lines)
    expect(len(want) == 11 + 16 + 4 + 4, "the seven parts' fields", want)


def check_likes(probe):
    lines = probe.lines(calls(("Post.LikePost", 10)) + "reopen\nrecord\ncall Post.GetLikeCount\n")
    expect(lines[:10] == ["Post.LikePost ok"] * 10, "each like answers ok", lines)
    stored = record(lines)
    expect(stored.get("PostData.LikeCount") == "5", "likes stop at 5 and survive a reopen", lines)
    expect(lines[-1] == "Post.GetLikeCount 5", "the reopened model reads the stored count", lines)
    # And a new run of the probe reads what the last one saved.
    again = probe.lines("call Post2.GetLikeCount\n")
    expect(again == ["Post2.GetLikeCount 5"], "a second run reads the saved likes", again)


# (script, {stored field: value}, answers the script's last lines end with)
CAPS = [
    ("post-creation count stops one above its maximum", calls(("PostCreate.IncrementPostCreateCount", 7)),
     {"PostCreationData.PostCreateCount": "5"}, []),
    ("the draw count stops at one; the shop list's pair follows it and the rental flag",
     calls(("Shop.IncrementPostCreateCount", 2), ("Shop.GetShopListViewTutorialInfo", 1),
           ("Shop.SetOpenRentalPostCreateOnce", 1), ("Shop.GetShopListViewTutorialInfo", 1)),
     {"ShopData.SpinCount": "1", "ShopData.HasOpenRentalPostCreateOnce": "true"},
     ["Shop.GetShopListViewTutorialInfo 1,false", "Shop.SetOpenRentalPostCreateOnce ok",
      "Shop.GetShopListViewTutorialInfo 1,true"]),
    ("the sharing flag is refused below 10 swipes",
     calls(("Post.IncrementPostSwipeCount", 9), ("Post.SetOpenSharingView", 1), ("Post.IsOpenSharingViewOnce", 1)),
     {"PostData.PostSwipeCountUntilOpenSharingView": "9", "PostData.IsOpenSharingView": "false"},
     ["Post.IsOpenSharingViewOnce false"]),
    ("the sharing flag is taken at 10 swipes",
     calls(("Post.IncrementPostSwipeCount", 10), ("Post.SetOpenSharingView", 1), ("Post.IsOpenSharingViewOnce", 1)),
     {"PostData.PostSwipeCountUntilOpenSharingView": "10", "PostData.IsOpenSharingView": "true"},
     ["Post.IsOpenSharingViewOnce true"]),
    ("feed swipes have no cap and make the first swipe",
     calls(("Post.IsSwipePostFirst", 1), ("Post.IncrementPostSwipeCount", 40), ("Post.IsSwipePostFirst", 1),
           ("Post.GetPostSwipeCount", 1)),
     {"PostData.PostSwipeCountUntilOpenSharingView": "40"},
     ["Post.IsSwipePostFirst true", "Post.GetPostSwipeCount 40"]),
    ("the create button freezes the swipe count until a post is created",
     calls(("PostCreate.IncrementPostSwipeCountUntilCreatePost", 2), ("PostCreate.SetClickCreateButtonPost", 1),
           ("PostCreate.IncrementPostSwipeCountUntilCreatePost", 3), ("PostCreate2.IncrementPostSwipeCountUntilCreatePost", 1),
           ("PostCreate.GetPostSwipeCountUntilCreatePost", 1)),
     {"PostCreationData.PostSwipeCountUntilCreatePost": "2", "PostCreationData.IsClickCreateButtonPostOnce": "true"},
     ["PostCreate.GetPostSwipeCountUntilCreatePost 2"]),
    ("the confirm-view and spin-bonus flags are set once and read back",
     calls(("Shop.IsOpenShopConfirmViewFirst", 1), ("Shop.SetOpenShopConfirmView", 2), ("Shop.IsOpenShopConfirmViewFirst", 1),
           ("Shop.SetOpenSpinBonusPopOnce", 1), ("Shop.IsOpenSpinBonusPopOnce", 1)),
     {"ShopData.IsOpenShopConfirmViewFirst": "true", "ShopData.IsOpenSpinBonusPopOnce": "true"},
     ["Shop.IsOpenShopConfirmViewFirst true", "Shop.SetOpenSpinBonusPopOnce ok", "Shop.IsOpenSpinBonusPopOnce true"]),
]


def check_caps(probe_for):
    for what, script, fields, tail in CAPS:
        probe = probe_for(what)
        lines = probe.lines(script + "record\n")
        stored = record(lines)
        answers = [line for line in lines if line.split(" ")[0] not in stored]
        for name, value in fields.items():
            expect(stored.get(name) == value, f"{what}: stored {name} {value}", lines)
        # Nothing else moved from zero.
        moved = {name: value for name, value in stored.items() if value not in ("false", "0") and name not in fields}
        expect(not moved, f"{what}: only the expected fields changed, not {moved}", lines)
        expect(answers[len(answers) - len(tail):] == tail, f"{what}: answers end with {tail}", lines)


# Each simple flag: (setter, getter, stored field). The setter stores its own field and no other.
FLAGS = [
    ("Post.SetLookUsingItemListOnce", "Post.IsLookUsingItemListOnce", "PostData.IsLookUsingItemListOnce"),
    ("Post.SetClickShareButton", "Post.IsClickShareButtonOnce", "PostData.IsClickShareButtonOnce"),
    ("Post.SetOpenProfileView", "Post.IsOpenProfileView", "PostData.IsOpenProfileView"),
    ("Post.SetLikeOnce", "Post.IsLikeOnce", "PostData.IsLikeOnce"),
    ("Post.SetTutorialPopShowOnce", "Post.IsTutorialPopShownOnce", "PostData.IsTutorialPopShownOnce"),
    ("Post.SetOpenNoticeView", "Post.IsOpenNoticeView", "PostData.IsOpenNoticeView"),
    ("Post.SetRewardActivitySelected", "Post.IsRewardActivitySelected", "PostData.IsRewardActivitySelected"),
    ("Post.SetOpenSubMenu", "Post.IsOpenSubMenu", "PostData.IsOpenSubMenu"),
    ("PostCreate.SetCustomAvatarFromChoiceView", "PostCreate.IsCustomAvatarFromChoiceViewOnce",
     "PostCreationData.IsCustomAvatarFromChoiceViewOnce"),
    ("PostCreate.SetOpenPostCreateMenu", "PostCreate.IsOpenPostCreateMenuOnce", "PostCreationData.IsOpenPostCreateMenuOnce"),
    ("PostCreate.SetShowIntroPopup", "PostCreate.IsShowIntroPopupOnce", "PostCreationData.IsShowItemIntroPopupOnce"),
    ("PostCreate.SetShowSecondAvatarIntroPopup", "PostCreate.IsShowSecondAvatarIntroPopupOnce",
     "PostCreationData.IsShowSecondAvatarIntroPopupOnce"),
    ("PostCreate.SetShowChangeAvatarPopup", "PostCreate.IsShowChangeAvatarPopupOnce",
     "PostCreationData.IsShowChangeAvatarPopupOnce"),
    ("PostCreate.SetShowItemSelectPopup", "PostCreate.IsShowItemSelectPopupOnce", "PostCreationData.IsShowItemSelectPopupOnce"),
    ("PostCreate.SetCategoryTabDescriptionDisplayed", "PostCreate.WasCategoryTabDescriptionDisplayed",
     "PostCreationData.WasCategoryTabDescriptionDisplayed"),
    ("PostCreate.SetSelectAvatarAccessoryTabOnce", "PostCreate.IsSelectAvatarAccessoryTabOnce",
     "PostCreationData.IsSelectAvatarAccessoryTabOnce"),
    ("PostCreate.SetSelectFacePartsCategoryOnce", "PostCreate.IsSelectFacePartsCategoryOnce",
     "PostCreationData.IsSelectFacePartsCategoryOnce"),
    ("PostCreate.SetShowFinishCoordTutorial", "PostCreate.IsShowFinishCoordTutorial", "PostCreationData.IsShowFinishCoordTutorial"),
    ("PostCreate.SetHasCreatedMultiPostOnce", "PostCreate.HasCreatedMultiPostOnce", "PostCreationData.HasCreatedMultiPostOnce"),
    ("PostCreate.SetShowDecoListTutorial", "PostCreate.IsShowDecoListTutorial", "PostCreationData.IsShowDecoListTutorial"),
    ("PostCreate.SetShowSelectAddAvatarTutorial", "PostCreate.HasShowedSelectAddAvatarTutorial",
     "PostCreationData.HasShowedSelectAddAvatarOnce"),
    ("Item.SetWishOnce", "Item.IsWishOnce", "ItemData.IsWishOnce"),
    ("Achievement.SetOpenAchievementView", "Achievement.IsOpenAchievementView", "AchievementData.IsOpenAchievementView"),
    ("Challenge.SetOpenChallengeView", "Challenge.IsOpenChallengeView", "ChallengeData.IsOpenChallengeView"),
    ("Inventory.SetOpenInventoryView", "Inventory.IsOpenInventoryView", "InventoryData.IsOpenInventoryView"),
]


def check_flags(probe_for):
    for setter, getter, name in FLAGS:
        probe = probe_for(setter)
        # The events of the two setters that have them are checked with the streams.
        lines = [line for line in probe.lines(f"call {getter}\ncall {setter}\ncall {getter}\nrecord\n")
                 if not line.startswith("event ")]
        expect(lines[0] == f"{getter} false" and lines[2] == f"{getter} true", f"{setter} turns {getter} true", lines)
        stored = record(lines)
        moved = sorted(field for field, value in stored.items() if value != "false" and value != "0")
        expect(moved == [name], f"{setter} stores {name} and nothing else (moved: {moved})", lines)


def check_streams(probe):
    lines = probe.lines("call PostCreate.SetClickCreateButtonPost\ncall PostCreate.SetClickCreateButtonPost\n"
                        "call PostCreate2.IsClickCreateButtonPostOnce\ncall PostCreate2.SetShowItemSelectPopup\n"
                        "call PostCreate.IsShowItemSelectPopupOnce\n")
    want = ["event PostCreate OpenPostCreateMenu", "PostCreate.SetClickCreateButtonPost ok",
            "event PostCreate OpenPostCreateMenu", "PostCreate.SetClickCreateButtonPost ok",
            "PostCreate2.IsClickCreateButtonPostOnce true",
            "event PostCreate2 ShowItemSelect", "PostCreate2.SetShowItemSelectPopup ok",
            "PostCreate.IsShowItemSelectPopupOnce true"]
    expect(lines == want, "each instance tells its own listeners, every time, and both see the flags", lines)
    # After a reopen the new instances' streams are the ones listened to; nothing of the old fires.
    again = probe.lines("reopen\ncall PostCreate2.SetClickCreateButtonPost\n")
    expect(again == ["event PostCreate2 OpenPostCreateMenu", "PostCreate2.SetClickCreateButtonPost ok"],
           "a reopened instance fires once", again)


def put_record(probe, document):
    """Stores the document as the user's tutorial record, as an older build may have left it."""
    probe.localdb("tutorial", "get", "post")  # makes the collection
    probe.localdb("put", "Tutorial", "--id", "1", json.dumps(document))


def check_missing_part(probe_for):
    # An older record without the shop part: the pair reads (0, false); the first save writes the
    # part back whole; the other parts keep what was stored.
    probe = probe_for("no shop part")
    put_record(probe, {"Id": 1, "PostData": {"LikeCount": 3, "IsLikeOnce": True}, "ItemData": {"IsWishOnce": True}})
    lines = probe.lines("call Shop.GetShopListViewTutorialInfo\ncall Post.GetLikeCount\ncall Shop.IncrementPostCreateCount\n")
    expect(lines == ["Shop.GetShopListViewTutorialInfo 0,false", "Post.GetLikeCount 3", "Shop.IncrementPostCreateCount ok"],
           "a record lacking the shop part", lines)
    stored = json.loads(probe.localdb("get", "Tutorial", "1"))
    expect(stored.get("ShopData") == {"IsOpenShopConfirmViewFirst": False, "IsOpenSpinBonusPopOnce": False,
                                      "SpinCount": 1, "HasOpenRentalPostCreateOnce": False},
           f"the shop part is written back whole: {stored}", lines)
    expect(stored.get("PostData", {}).get("LikeCount") == 3 and stored.get("ItemData") == {"IsWishOnce": True},
           f"the other parts keep their values: {stored}", lines)
    expect(all(part in stored for part in PARTS), f"the save writes every part: {sorted(stored)}", lines)

    # A record without the feed part reads it fresh and counts from zero.
    probe = probe_for("no feed part")
    put_record(probe, {"Id": 1, "ShopData": {"SpinCount": 1}})
    lines = probe.lines("call Post.GetLikeCount\ncall Post.LikePost\ncall Shop.GetShopListViewTutorialInfo\nrecord\n")
    stored = record(lines)
    expect(lines[:3] == ["Post.GetLikeCount 0", "Post.LikePost ok", "Shop.GetShopListViewTutorialInfo 1,false"]
           and stored.get("PostData.LikeCount") == "1" and stored.get("ShopData.SpinCount") == "1",
           "a record lacking the feed part", lines)


def check_lines(probe):
    bad = [
        ("call Post.Nothing\n", "record"),
        ("call Shop\n", "record"),
        ("call Post.LikePost extra\n", "record"),
        ("call Nobody.LikePost\n", "record"),
        ("jump\n", "record"),
        ("record now\n", "record"),
    ]
    for script, scene in bad:
        result = probe.run("call Post.LikePost\n" + script, scene=scene)
        err = result.stderr.decode().splitlines()
        expect(result.returncode == 2 and len(err) == 1 and "line 2" in err[0],
               f"{script.strip()!r}: exit {result.returncode}, stderr {err}", err)
        expect(result.stdout.decode() == "Post.LikePost ok\n", f"{script.strip()!r}: the lines before it ran",
               [result.stdout.decode()])
    # The like of each bad run above was saved before the bad line stopped the run.
    lines = probe.lines("# a comment\n\ncall Post.GetLikeCount\n")
    expect(lines == ["Post.GetLikeCount 5"], "comments and blank lines are skipped; likes capped", lines)
    for args in (["record", "--screen", "1", "2"], ["nowhere"], []):
        result = probe.run("", *args[1:], scene=args[0]) if args else subprocess.run(
            [str(probe.bin / "tutorialprobe"), "--data", str(probe.data), "--user", USER], capture_output=True,
            env=probe.env, timeout=60)
        err = result.stderr.decode().splitlines()
        expect(result.returncode == 2 and len(err) == 1, f"{args}: exit {result.returncode}, stderr {err}", err)
    for command in ([], ["--data", str(probe.data)], ["--user", USER]):
        result = subprocess.run([str(probe.bin / "tutorialprobe"), *command, "record"], capture_output=True,
                                env=probe.env, timeout=60)
        err = result.stderr.decode().splitlines()
        expect(result.returncode == 2 and len(err) == 1, f"{command}: exit {result.returncode}, stderr {err}", err)
    result = subprocess.run([str(probe.bin / "tutorialprobe"), "--help"], capture_output=True, timeout=60)
    usage = result.stdout.decode()
    expect(result.returncode == 0 and "usage: tutorialprobe --data DIR --user MID SCENE" in usage
           and "Scene record" in usage and "Scene overlay" in usage, "--help prints the usage", usage.splitlines())


def main():
    bin_dir, part = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as root:
        count = [0]

        def probe_for(_what):
            count[0] += 1
            return Probe(bin_dir, Path(root) / f"data{count[0]}")

        checks = {
            "fresh": lambda: check_fresh(probe_for("fresh")),
            "likes": lambda: check_likes(probe_for("likes")),
            "caps": lambda: check_caps(probe_for),
            "flags": lambda: check_flags(probe_for),
            "streams": lambda: check_streams(probe_for("streams")),
            "missing": lambda: check_missing_part(probe_for),
            "lines": lambda: check_lines(probe_for("lines")),
        }
        if part not in checks:
            fail(f"no part {part}")
        checks[part]()
    print("ok")


if __name__ == "__main__":
    main()
