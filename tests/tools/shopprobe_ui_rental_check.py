#!/usr/bin/env python3
"""Runs shopprobe --ui reward and rental scripts: the item shop presenter's item pickers, rental
menu and avatar chooser in the headless home harness over the shop model and the local server,
and checks the lines they print in order: choosing an avatar in the rental menu prints one scene
switch with "rentalShopParam" alone (each known item once in list order, flagged false while still
to rent, the end in the --tz local time) and marks the rental tutorial; the resume question with
the draft's first avatar or the current one; the discard deleting only that shop's draft; the
chooser's back button and curtain; the spin-bonus and choice-ticket pickers through the item
confirmation; the bad lines and arguments; --help.

    shopprobe_ui_rental_check.py BIN_DIR MASTER_DIR
"""
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from seededprobe_lines import check_help, in_order, probe_and_base, run
from socialprobe_lines import fail

HERE = Path(__file__).resolve().parent
SEED = HERE / "shopprobe_ui_rental_seed.json"
SHOPS = HERE / "shopprobe_ui_rental_shops.json"

# The account's avatars are 7 (current) and 9. R1 lists item-001 twice, item-005 (still to rent),
# item-004, room item-002 and item-zzz, which the item master lacks; its rental ends
# 2026-01-04T00:00:00Z.
OPEN_R1 = "detail R1\nframes 30\npress rental\nframes 30\n"
CHOOSE = "menu avatar\nframes 30\n"
QUESTION = "dialog 作成が中断されたコーデがあります\\n再開しますか？ | 再開,破棄"
R1_ITEMS = '[["item-001",true],["item-005",false],["item-004",true],["item-002",true]]'


def scene(avatar, end="2026-01-04T00:00:00", shop="R1", items=R1_ITEMS):
    return ('scene Coord rentalShopParam={"postType":"Avatar","startEditMode":"AvatarOrRoom","avatarId":%d,'
            '"rentalShopId":"%s","rentalShopItem":%s,"rentalEndTime":"%s"}' % (avatar, shop, items, end))


# (name, arguments, script, wanted in order, absent, scene lines)
CASES = [
    ("an avatar chosen in the rental menu: one scene switch, and the rental tutorial marked",
     ["--tz", "+09:00"], "tutorial\n" + OPEN_R1 + CHOOSE + "avatar 9\nframes 30\ntutorial\n",
     ["tutorial 0 false", 'rpc GetShopDetail {"shopId":"R1"}', "entry OpenRentalPostDraftConfirm R1",
      "open RentalPostView", "open AvatarSelectView", scene(9, "2026-01-04T09:00:00"), "close AvatarSelectView",
      "tutorial 0 true"],
     ["open Dialog"], 1),
    ("the rental's end in UTC without --tz", [], OPEN_R1 + CHOOSE + "avatar 7\nframes 30\n",
     [scene(7)], [], 1),
    ("the rental's end west of UTC", ["--tz", "-05:30"], OPEN_R1 + CHOOSE + "avatar 7\nframes 30\n",
     [scene(7, "2026-01-03T18:30:00")], [], 1),
    # R3's rental ends at the largest server time: the local end stops at the last date there is.
    ("a rental ending at the largest server time", ["--tz", "+09:00"],
     "detail R3\nframes 30\npress rental\nframes 30\n" + CHOOSE + "avatar 7\nframes 30\n",
     [scene(7, "9999-12-31T23:59:59", "R3", '[["item-001",true],["item-005",true],["item-004",false],["item-002",true]]')],
     [], 1),
    ("resuming a draft starts the outfit with its first avatar",
     [], "draft R1 9,7\n" + OPEN_R1 + "dialog 0\nframes 30\ndrafts\n",
     ["open Dialog", QUESTION, scene(9), "close Dialog", "draft R1 9,7"], ["open RentalPostView"], 1),
    ("resuming a draft without avatars starts it with the current avatar",
     [], "draft R1 -\n" + OPEN_R1 + "dialog 0\nframes 30\n",
     [QUESTION, scene(7)], ["open RentalPostView"], 1),
    ("discarding deletes only that shop's draft and opens the menu",
     [], "draft R1 9\ndraft R2 7\n" + OPEN_R1 + "dialog 1\nframes 30\ndrafts\n",
     [QUESTION, "open RentalPostView", "draft R2 7"], ["draft R1 9"], 0),
    ("the chooser's back button leaves the menu; its curtain closes the menu",
     [], OPEN_R1 + CHOOSE + "avatar none\nframes 30\nstate\n" + CHOOSE + "avatar curtain\nframes 30\nstate\n",
     ["open RentalPostView", "open AvatarSelectView", "close AvatarSelectView", "screens RentalPostView,GachaDetailView",
      "open AvatarSelectView", "close AvatarSelectView", "close RentalPostView", "screens GachaDetailView"],
     [], 0),
    ("the spin-bonus picker: a cancelled confirmation sends nothing, a confirmed one receives and returns",
     [], "detail B1\nframes 60\npick item-005\nframes 30\nitemconfirm cancel\nframes 30\nstate\npick item-005\nframes 30\n"
         "itemconfirm ok\nframes 400\nresult return\nframes 60\nstate\npossess item-005\n",
     ["open ShopBonusItemSelectView", "open ItemDetail", "close ItemDetail",
      "screens ShopBonusItemSelectView,GachaDetailView", "open ItemDetail",
      'rpc ReceiveSpinGaugeReward {"shopId":"B1","itemId":"item-005","shopSchId":"sch-B1"}', "open GachaResult",
      "close ShopBonusItemSelectView", "close GachaResult", "screens GachaDetailView", "possess item-005 1"],
     [], 0),
    ("the choice-ticket picker: one ticket at price 1 for the chosen item; return closes the selections",
     [], "detail C1\nframes 60\npress spin\nframes 30\nconfirm ticket\nframes 30\nticket CHOICE_N\nframes 30\n"
         "pick item-004\nframes 30\nitemconfirm ok\nframes 400\nresult return\nframes 60\nstate\ntickets CHOICE_N\n",
     ["open ShopTicketConfirmView", "entry OpenChoiceTicketSelectView C1", "open ShopChoiceTicketItemSelectView",
      "open ItemDetail",
      'rpc Purchase {"shopId":"C1","saleId":"C1-choice","price":1,"ticketId":"cn1","itemId":"item-004"}',
      "open GachaResult", "close ShopTicketConfirmView", "close ShopChoiceTicketItemSelectView", "close GachaResult",
      "screens GachaDetailView", "tickets CHOICE_N 0"],
     [], 0),
]

# (arguments, script, exit code, text of stderr)
BAD = [
    ([], "pick item-005\n", 2, "no item picker is open"),
    ([], "menu avatar\n", 2, "no rental menu is open"),
    ([], "menu room\n", 2, "menu takes avatar"),
    ([], "avatar 7\n", 2, "no avatar chooser is open"),
    ([], OPEN_R1 + CHOOSE + "avatar 8\n", 2, "the chooser shows no avatar 8"),
    ([], OPEN_R1 + CHOOSE + "avatar -1\n", 2, "avatar takes avatar ids from 1"),
    ([], "draft R1 7,,9\n", 2, "draft takes avatar ids from 1"),
    ([], "draft R1\n", 2, "draft takes 2 arguments"),
    (["--tz", "+14:30"], "", 2, "--tz takes"),
    (["--tz", "0900"], "", 2, "--tz takes"),
]


def check_case(probe, base, case):
    name, arguments, script, wanted, absent, scenes = case
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, base + arguments, script, folder)
    lines = result.stdout.splitlines()
    if result.returncode != 0:
        return f"{name}: exit {result.returncode}, stderr {result.stderr!r}"
    if in_order(lines, wanted) is None:
        return f"{name}: wanted {wanted} in order, got {lines}"
    for line in absent:
        if line in lines:
            return f"{name}: {line!r} in {lines}"
    switches = [line for line in lines if line.startswith("scene ")]
    if len(switches) != scenes:
        return f"{name}: {len(switches)} scene switches, not {scenes}: {switches}"
    calls = [line for line in lines if line.startswith(("rpc Purchase", "rpc ReceiveSpinGaugeReward"))]
    if len(calls) > 1:
        return f"{name}: more than one reward call: {calls}"
    return None


def check_bad(probe, base, bad):
    arguments, script, code, text = bad
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, base + arguments, script, folder)
    if result.returncode != code or text not in result.stderr:
        return f"{arguments} {script!r}: exit {result.returncode}, stderr {result.stderr!r}, wanted {code} {text!r}"
    return None


def main():
    probe, base = probe_and_base(__doc__, "shopprobe", SEED, "--shops", SHOPS, ["--ui"])
    with ThreadPoolExecutor(3) as pool:
        problems = [p for p in pool.map(lambda case: check_case(probe, base, case), CASES) if p]
        problems += [p for p in pool.map(lambda bad: check_bad(probe, base, bad), BAD) if p]
    if problems:
        fail("\n".join(problems))
    check_help(probe, ["--tz", "pick ID", "menu avatar", "avatar ID|none|curtain", "draft SHOP", "drafts",
                       "scene TYPE KEY=JSON"])
    print("shopprobe --ui reward and rental checks passed")


if __name__ == "__main__":
    main()
