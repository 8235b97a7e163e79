#!/usr/bin/env python3
"""Runs shopprobe --ui scripts: the item shop presenter in its headless home harness over the shop
model and the local server, and checks the lines it prints in their order: the shop tab's list
with its tracking and the first-visit hint for five seconds; the archive newest first, its rows,
its other order and its closing with the list; a detail that asks for its three thumbnails and
moves the worn marks with the chosen one; the failure dialog whose answer reloads the list; the
detail's buttons reaching the scene's streams and the draw entry; the reward selection entry; the
list reload on closing a detail over the list, and none for a detail opened by a link; a second
opening of the shown shop that loads nothing; --help.

    shopprobe_ui_check.py BIN_DIR MASTER_DIR
"""
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from seededprobe_lines import check_help, in_order, probe_and_base, run
from socialprobe_lines import fail

HERE = Path(__file__).resolve().parent
SEED = HERE / "shopprobe_seed.json"
SHOPS = HERE / "shopprobe_ui_shops.json"
HINT = "hint ショップではコーデに使用するアイテムを\\nガチャで入手します"
LIST_CALL = "rpc GetShopList {}"
S1_CALL = 'rpc GetShopDetail {"shopId":"S1"}'
OPEN_LIST = "home shop\nframes 20\n"

CASES = [
    ("the shop tab: the list, its tracking and the first-visit hint for five seconds",
     OPEN_LIST + "state\nframes 240\nstate\nframes 90\nstate\nhome shop\nframes 10\n",
     [LIST_CALL, "track ShopList1st", "track ShopList", "open ShopThumbListView", "open TutorialOverlayPopup", HINT,
      "screens TutorialOverlayPopup,ShopThumbListView", "list open",
      "screens TutorialOverlayPopup,ShopThumbListView", "close TutorialOverlayPopup", "screens ShopThumbListView",
      "list open"],
     # The tab again while the list is open opens nothing and tracks nothing.
     ["track ShopList1st", "track ShopList", "open ShopThumbListView"]),
    ("the archive: newest first, its rows, the other order, and gone with the list",
     OPEN_LIST + "closedshops\nframes 30\nclosedrow 0\nclosedrow 9\nsort ASC\nframes 30\nclosedrow 0\nclear\nframes 40\n"
     "state\n",
     ['rpc GetClosedShopList {"sortType":"DESC"}', 'rpc GetClosedShopList {"offsetId":"E2","sortType":"DESC"}', "closedrow 0 E1", "closedrow 9 none",
      'rpc GetClosedShopList {"sortType":"ASC"}', "closedrow 0 E3", "close ClosedShopThumbListView", "list closed"],
     []),
    ("a detail: its three thumbnails and the worn marks moving with the chosen one",
     "detail S1\nframes 30\nthumb 1\nframes 2\nthumb 2\nframes 2\nstate\n",
     [S1_CALL, "stream openShopDetailView S1", "count 2", "open GachaDetailView", "equipped item-001",
      "thumb Aurora_S1_avatar0", "thumb Aurora_S1_avatar1", "thumb Aurora_S1_avatar2", "equipped item-004",
      "equipped item-001,item-005", "screens GachaDetailView", "list closed"],
     [LIST_CALL]),
    ("a shop that cannot be shown: the failure dialog, and its answer reloads the list",
     "detail gone\nframes 20\ndialog 0\nframes 20\n",
     ['rpc GetShopDetail {"shopId":"gone"}', "open Dialog", "dialog ショップ情報の取得に失敗しました | OK", LIST_CALL],
     ["open GachaDetailView"]),
    ("the detail's buttons reach the scene's streams and the draw confirmation",
     "detail S1\nframes 30\npress spin\nframes 30\npress comment\nframes 30\npress item item-004\nframes 30\npress back\n"
     "frames 30\nstate\n",
     ["open GachaDetailView", "entry OpenSpinConfirmAsync S1", "open CurrencyHeader", "open ShopSpinConfirmView",
      "stream openComment post-S1-0 3", "stream openItemDetail item-004", "close GachaDetailView",
      "screens CurrencyHeader,ShopSpinConfirmView"],
     [LIST_CALL]),
    ("a waiting spin-gauge reward opens its selection right after the screen",
     "detail S2\nframes 30\n",
     ['rpc GetShopDetail {"shopId":"S2"}', "stream openShopDetailView S2", "entry OpenPurchaseBonusSelectView S2",
      "open GachaDetailView"],
     []),
    ("a detail over the list reloads the list on closing; the shown shop again loads nothing",
     OPEN_LIST + "select 0\nframes 30\ndetail S1\nframes 10\npress back\nframes 30\n",
     [LIST_CALL, "open ShopThumbListView", S1_CALL, "open GachaDetailView", LIST_CALL, "close GachaDetailView"],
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
    if name.startswith("the shop tab"):
        # Exactly one opening: the second tab press adds nothing.
        for line in absent:
            if lines.count(line) != 1:
                return f"{name}: {line!r} {lines.count(line)} times in {lines}"
    elif name.startswith("a detail over the list"):
        if lines.count(S1_CALL) != 1:
            return f"{name}: the shown shop was loaded {lines.count(S1_CALL)} times: {lines}"
        if lines.count(LIST_CALL) != 2:
            return f"{name}: the list was loaded {lines.count(LIST_CALL)} times: {lines}"
    elif name.startswith("a shop that cannot") and "close Dialog" not in lines:
        return f"{name}: the dialog did not close: {lines}"
    elif name.startswith("the archive") and lines.count("open ClosedShopThumbListView") != 1:
        return f"{name}: the archive did not open once: {lines}"
    if not name.startswith(("the shop tab", "a detail over the list")):
        for line in absent:
            if line in lines:
                return f"{name}: {line!r} in {lines}"
    return None


def main():
    probe, base = probe_and_base(__doc__, "shopprobe", SEED, "--shops", SHOPS, ["--ui"])
    with ThreadPoolExecutor(3) as pool:
        problems = [p for p in pool.map(lambda case: check_case(probe, base, case), CASES) if p]
    if problems:
        fail("\n".join(problems))
    check_help(probe, ["--ui", "home shop", "closedrow INDEX", "itemconfirm ok|cancel", "equipped ID,..."])
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, base, "press spin\n", folder)
        if result.returncode != 2 or "no shop detail is open" not in result.stderr:
            fail(f"press without a detail: exit {result.returncode}, stderr {result.stderr!r}")
    print("shopprobe --ui checks passed")


if __name__ == "__main__":
    main()
