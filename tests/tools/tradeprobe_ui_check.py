#!/usr/bin/env python3
"""The trade presenter through tradeprobe --ui: the top screen and its tabs, a listing taken from the
search and its history entry, a receipt, a new listing, a withdrawal, the confirmations and bad lines.

Usage: tradeprobe_ui_check.py BIN_DIR MASTER_DIR
"""

import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from seededprobe_lines import check_help, in_order, probe_and_base, run

HERE = Path(__file__).resolve().parent
# The signed-in user holds exactly one fee (30 paid, 20 free) of 50 and wishes for item-006; listing
# 1 (item-010 for item-003) is another user's, 5 and 7 the user's own open ones, 6 the user's own
# past its end (its item and fee to receive), 20 a trade the user took earlier.
SEED = HERE / "data" / "tradeprobe_deal_seed.json"
DEALS = HERE / "data" / "tradeprobe_deals.json"

TOP_END = "dialog - | トレードを終了します | OK,キャンセル"
HISTORY_ALL = 'rpc GetTradeHistoryList {"filter_type":"ALL","offset_id":""}'
SEARCH = ('rpc GetTradeList {"only_can_trade":true,"only_wish_list_item":false,"item_id_list":[],'
          '"sort_type":"DESC","offset_id":""}')
INFO = "rpc GetTradeInfo {}"
MY_LIST = "rpc GetMyTradeList {}"

# Search -> trade -> the new history entry -> back -> the expired listing's entry -> its receipt.
TAKE_AND_RECEIVE = (
    "open Search\nwait\nprint\nrow 0\nwait\nprint\nwanted item-003\ndetailfooter\nwanted item-003\npress next\n"
    "print\npress next\nwait\ndialog 0\nwait\nprint\npress back\nwait\nhrow 1\nwait\npress receive\nwait\n"
    "print\nwallet\npossess item-010\npossess item-011\n")

# The listing tab -> the listing screen -> an item and a want chosen through the choosers -> listed.
LIST_ONE = (
    "open Listing\nwait\nprint\npress startlisting\nwait\npress additem\npick item-003\npress next\npress addwish\n"
    "pick item-004\npress addwish\npress next\npress next\nprint\npress next\nwait\nprint\n")

DESCRIPTION = ("・出品するアイテムとダイヤはトレード成立まで\\n\u3000plumettaがお預かりします\\n・出品期限は最大{0}です\\n"
               "・期限を過ぎた場合、アイテムとダイヤは返却されます")
TOP_AT_LISTING = "top open tab=Listing historycount=1 listingbadge=true startlisting=enabled"
LISTING_REQUEST = ('rpc Listing {"listing_item_id":"item-003","trade_item_id_list":["item-004"],"open_type":"PUBLIC",'
                   '"target_mid":"","fee":50}')

# (name, seed and trades or None for the deals, script, lines wanted in order (rpc lines left out),
# lines that must not show, the rpc lines exactly or None). A call's line may come before or after a
# line printed while it is on its way, so the rpc lines are checked on their own.
CASES = [
    ("search, take listing 1 with item-003: the choose label, then the taken back label, the trade's "
     "confirmation, the history entry opened and the History tab chosen, the item-get and reward layers; "
     "then the expired listing's entry received with the History tab reloaded",
     None, TAKE_AND_RECEIVE,
     ["open TradeTopView", "top open tab=Search historycount=1 listingbadge=true startlisting=disabled",
      "open TradeTradingView", "trading step=SelectItem selected=- next=disabled",
      "stream OpenItemDetail item-003 label=選択 interactable=true select=true",
      "stream OpenItemDetail item-003 label=選択解除 interactable=true select=true",
      "trading step=Confirm selected=item-003 next=enabled",
      "open Dialog", "dialog - | トレードします | OK,キャンセル",
      "close TradeTradingView", "open TradeHistoryView", "open ItemGetAnimLayer", "itemget item-010", "close Dialog",
      "open RewardEarnAnimationLayer", "reward rows 1", "close RewardEarnAnimationLayer",
      "top open tab=History historycount=1 listingbadge=true startlisting=disabled",
      "close TradeHistoryView", "open TradeHistoryView", "open RewardEarnAnimationLayer", "reward rows 1",
      "close RewardEarnAnimationLayer",
      "top open tab=History historycount=0 listingbadge=true startlisting=disabled",
      # The trade's fee went; the expired listing's fee came back as it was paid.
      "wallet 0 50", "possess item-010 2", "possess item-011 1"],
     ["open ItemGetAnimLayer\nitemget item-011"],
     [INFO, SEARCH, 'rpc Trade {"trade_id":"1","fee":50,"trade_item_id":"item-003"}', HISTORY_ALL,
      'rpc ReceiveTradeItem {"trade_id":"6"}', HISTORY_ALL]),
    ("a listing through the choosers, the chosen want excluded from the next wish chooser, ending in the "
     "toast and the listings tab reloaded from the server; at the limit its start button goes",
     None, LIST_ONE,
     ["open TradeTopView", TOP_AT_LISTING, "open TradeListingView",
      "stream OpenInventory wish=false exclude=- title=出品するアイテム",
      "stream OpenInventory wish=true exclude=- title=-",
      "stream OpenInventory wish=true exclude=item-004 title=-",
      "listing step=Confirm item=item-003 wants=item-004 target=PUBLIC user=- next=enabled desc=" +
      DESCRIPTION.format("7日間"),
      "close TradeListingView", "open TopToast", "toast 出品しました",
      "top open tab=Listing historycount=1 listingbadge=true startlisting=disabled"],
     [], [INFO, MY_LIST, LISTING_REQUEST, MY_LIST]),
    ("a named audience's user chosen through the user search's stream",
     None, "open Listing\nwait\npress startlisting\nwait\npress additem\npick item-003\npress next\npress addwish\n"
     "pick item-004\npress next\ntarget PRIVATE\nprint\npress adduser\nchooseuser friend\nprint\n",
     ["listing step=SelectTargetUser item=item-003 wants=item-004 target=PRIVATE user=- next=disabled desc=" +
      DESCRIPTION.format("3日間"),
      "stream OpenUserList",
      "listing step=SelectTargetUser item=item-003 wants=item-004 target=PRIVATE user=friend next=enabled desc=" +
      DESCRIPTION.format("3日間")],
     [], [INFO, MY_LIST]),
    ("back at the first listing step asks first: キャンセル keeps the screen, OK leaves it without a toast",
     None, "open Listing\nwait\npress startlisting\nwait\npress back\nwait\ndialog 1\nwait\nprint\npress back\n"
     "wait\ndialog 0\nwait\nprint\n",
     ["open TradeListingView", "dialog - | 出品手続きを終了します | OK,キャンセル", "close Dialog", TOP_AT_LISTING,
      "listing step=SelectListingItem item=- wants=- target=PUBLIC user=- next=disabled desc=" +
      DESCRIPTION.format("7日間"),
      "dialog - | 出品手続きを終了します | OK,キャンセル", "close TradeListingView", "close Dialog", TOP_AT_LISTING],
     ["toast 出品しました", "listing step=None"], [INFO, MY_LIST]),
    ("back on the top screen asks first; キャンセル and the back key keep it open, OK closes it",
     None, "open Search\nwait\npress back\nwait\ndialog 1\nwait\nprint\npress back\nwait\ndialog back\nwait\n"
     "press back\nwait\ndialog 0\nwait\nprint\n",
     [TOP_END, "close Dialog", "top open tab=Search historycount=1 listingbadge=true startlisting=disabled",
      TOP_END, "close Dialog", TOP_END, "close TradeTopView", "close Dialog",
      "top closed tab=- historycount=0 listingbadge=false startlisting=disabled"],
     [], [INFO, SEARCH]),
    ("opening on History loads only the history; the same tab again loads nothing, forced it reloads; "
     "an opening while the top is open loads no information and reloads the asked tab",
     None, "open History\nwait\ntab History\nwait\ntab History force\nwait\nopen Search\nwait\nprint\n",
     ["open TradeTopView", "top open tab=Search historycount=1 listingbadge=true startlisting=disabled"],
     ["open TradeTopView\nopen TradeTopView"],
     [INFO, HISTORY_ALL, HISTORY_ALL, SEARCH]),
    ("an own listing withdrawn from its card after the question: the item comes back in the reward layer "
     "without the item-get animation",
     None, "open Listing\nwait\ncardcancel 7\nwait\ndialog 0\nwait\npossess item-014\nprint\n",
     ["dialog 出品をキャンセルします | 出品の復元はできません\\n出品したアイテムとダイヤは返却されます | OK,キャンセル",
      "open RewardEarnAnimationLayer", "reward rows 1", "close RewardEarnAnimationLayer", "possess item-014 1",
      TOP_AT_LISTING],
     ["open ItemGetAnimLayer"], [INFO, MY_LIST, 'rpc CancelTrade {"trade_id":"7"}']),
    ("the search filter opens over the top screen and the back key closes it",
     None, "open Search\nwait\npress filter\nwait\npress back\nwait\nprint\n",
     ["open TradeFilterView", "close TradeFilterView",
      "top open tab=Search historycount=1 listingbadge=true startlisting=disabled"], [], [INFO, SEARCH]),
    ("a wanted item worn in every owned copy cannot be chosen: its footer is disabled and takes no tap",
     (HERE / "data" / "tradeprobe_seed.json", HERE / "data" / "tradeprobe_trades.json"),
     "open Search\nwait\nrow 2\nwait\nwanted item-005\ndetailfooter\nprint\nwanted item-003\n",
     ["open TradeTradingView",
      "stream OpenItemDetail item-005 label=全て着用中のため送れません interactable=false select=true",
      "trading step=SelectItem selected=- next=disabled",
      "stream OpenItemDetail item-003 label=選択 interactable=true select=true"],
     [], None),
]

# (script, what stderr names): each exits 2 with one line on stderr.
BAD = [
    ("open Shop\n", "a tab is Search, Listing or History"),
    ("tab Search\n", "top screen is not open"),
    ("press next\n", "no trade screen is open"),
    ("open Search\nwait\npress next\n", "no control of the TradeTopView"),
    ("pick item-003\n", "no OpenInventory request"),
    ("chooseuser friend\n", "no OpenUserList request"),
    ("detailfooter\n", "no footer button"),
    ("dialog 0\n", "no dialog is open"),
    ("search init\n", "not a command with --ui"),
    ("frames 99999\n", "frames takes at most"),
    ("cardcancel zero\n", "not a trade id"),
]


def check_case(probe, base, case):
    name, files, script, wanted, absent, calls = case
    arguments = list(base)
    if files:
        arguments[arguments.index("--seed") + 1] = str(files[0])
        arguments[arguments.index("--trades") + 1] = str(files[1])
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, arguments, script, folder)
    lines = result.stdout.splitlines()
    if result.returncode != 0:
        return f"{name}: exit {result.returncode}, stderr {result.stderr!r}, out {lines}"
    shown = [line for line in lines if not line.startswith("rpc ")]
    if in_order(shown, wanted) is None:
        return f"{name}: wanted {wanted} in order, got {shown}"
    text = "\n".join(shown)
    for line in absent:
        if line in text:
            return f"{name}: {line!r} in {shown}"
    sent = [line for line in lines if line.startswith("rpc ")]
    if calls is not None and sent != calls:
        return f"{name}: the calls {sent}, not {calls}"
    # The listing's toast comes before the listings reload it starts.
    if "toast 出品しました" in lines and lines.index("toast 出品しました") > len(lines) - 1 - lines[::-1].index(MY_LIST):
        return f"{name}: no {MY_LIST} after the toast in {lines}"
    return None


def check_bad(probe, base, bad):
    script, named = bad
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, base, script, folder)
    errors = result.stderr.splitlines()
    if result.returncode != 2 or len(errors) != 1 or named not in errors[0]:
        return f"{script!r}: exit {result.returncode}, stderr {result.stderr!r}"
    return None


HELP_WORDS = ["--ui", "open Search|Listing|History", "tab Search|Listing|History [force]", "press back|next",
              "dialog N|back", "row INDEX", "hrow INDEX", "cardcancel TRADEID", "wanted ID", "pick ID",
              "chooseuser MID", "detailfooter", "frames N", "stream OpenInventory", "stream OpenItemDetail",
              "stream OpenUserList", "stream OpenProfile", "stream OpenDm", "reward rows N", "itemget ID",
              "toast TEXT", "top open|closed"]


def main():
    probe, base = probe_and_base(__doc__, "tradeprobe", SEED, "--trades", DEALS, ["--ui"])
    with ThreadPoolExecutor(3) as pool:
        problems = [p for p in pool.map(lambda case: check_case(probe, base, case), CASES) if p]
        problems += [p for p in pool.map(lambda bad: check_bad(probe, base, bad), BAD) if p]
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    check_help(probe, HELP_WORDS)
    print(f"{len(CASES)} cases and {len(BAD)} bad inputs passed")


if __name__ == "__main__":
    main()
