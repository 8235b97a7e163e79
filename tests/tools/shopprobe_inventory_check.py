#!/usr/bin/env python3
"""The inventory and wish-list screens in shopprobe's home harness.

Usage: shopprobe_inventory_check.py BIN_DIR MASTER_DIR
"""

import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from seededprobe_lines import check_help, in_order, probe_and_base, run

HERE = Path(__file__).resolve().parent
SEED = HERE / "shopprobe_inventory_seed.json"
SHOPS = HERE / "shopprobe_ui_shops.json"
HINT = "hint リリース順や所持数順、\\nレアリティやプレゼント可能か等\\n条件に合わせて並び替え・絞り込みができます"
SEVEN = ["row 0 item-001 count=- wish=on mark=toggle inuse=false",
         "row 6 item-013 count=- wish=on mark=toggle inuse=false"]

# (name, script, lines wanted in order, lines that must not show)
CASES = [
    ("another user's wish list of seven over the cap, then a failed load shows none of its rows",
     "wishlist mid-wisher\nframes 30\ngrid\nfailnext GetWishList\nwishlist mid-wisher\nframes 30\ngrid\n",
     ["open InventoryList", "title ウィッシュリスト", "subtitle 7/100", "empty hidden"] + SEVEN +
     ["acquired item-009", "title ウィッシュリスト", "subtitle 0/0", "empty ウィッシュリストを取得できませんでした",
      "acquired -"],
     []),
    ("the acquired items left out of the list and an excluded id",
     "wishlist mid-wisher noacquired exclude item-004\nframes 30\ngrid\n",
     ["subtitle 5/100", "row 0 item-001 count=- wish=on mark=toggle inuse=false",
      "row 1 item-005 count=- wish=on mark=toggle inuse=false", "acquired item-009"],
     ["row 1 item-004 count=- wish=on mark=toggle inuse=false"]),
    ("the first inventory shows the hint for ten seconds, the second none; a wish list never",
     "wishlist mid-wisher\nframes 30\ninventory\nframes 30\ngrid\nframes 620\ninventory\nframes 30\n",
     ["open InventoryList", "open TutorialOverlayPopup", HINT, "title インベントリー", "subtitle -",
      "row 0 item-001 count=- wish=on mark=icon inuse=false", "row 1 item-005 count=1 wish=on mark=icon inuse=false",
      "giftable off fixed=false", "close TutorialOverlayPopup"],
     []),
    ("in-use marks follow the avatars, a category and the all button",
     "avatarwear 7 item-005\ninventory inuse\nframes 30\ngrid\ncategory LIP\nframes 5\ngrid\ncategory HAIR\ngrid\n"
     "category None\ngrid\n",
     ["bar hidden -", "row 1 item-005 count=1 wish=on mark=icon inuse=true", "bar shown LIP",
      "row 0 item-005 count=1 wish=on mark=icon inuse=true", "empty 見つかりませんでした", "bar shown HAIR",
      "bar hidden -"],
     []),
    ("a giftable opening fixes the condition against the clear button",
     "inventory giftable\nframes 30\nclearcond\ngrid\ninventory\nframes 30\ngrid\n",
     ["giftable on fixed=true", "giftable off fixed=false"],
     []),
    ("the rarity result narrows the rows and the clear button brings them back",
     "inventory\nframes 30\nrarity N\ngrid\nclearcond\ngrid\n",
     ["empty 見つかりませんでした", "row 1 item-005 count=1 wish=on mark=icon inuse=false"],
     []),
]


def check_case(probe, base, case):
    name, script, wanted, absent = case
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, base, script, folder)
    lines = result.stdout.splitlines()
    if result.returncode != 0:
        return f"{name}: exit {result.returncode}, stderr {result.stderr!r}"
    if in_order(lines, wanted) is None:
        return f"{name}: wanted {wanted} in order, got {lines}"
    for line in absent:
        if line in lines:
            return f"{name}: {line!r} in {lines}"
    if name.startswith("the first inventory") and lines.count("open TutorialOverlayPopup") != 1:
        return f"{name}: the hint opened {lines.count('open TutorialOverlayPopup')} times: {lines}"
    return None


def main():
    probe, base = probe_and_base(__doc__, "shopprobe", SEED, "--shops", SHOPS, ["--ui"])
    with ThreadPoolExecutor(3) as pool:
        problems = [p for p in pool.map(lambda case: check_case(probe, base, case), CASES) if p]
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    check_help(probe, ["inventory [giftable] [temp] [inuse]", "wishlist MID [noacquired] [exclude ID,...]",
                       "failnext GetWishList", "avatarwear AVATAR ID,...", "grid"])
    print(f"{len(CASES)} cases passed")


if __name__ == "__main__":
    main()
