#!/usr/bin/env python3
"""The trade search tab, its filter screen, the trade information and labels, and the listing, trading,
history and receipt flows through tradeprobe.

Usage: tradeprobe_check.py BIN_DIR MASTER_DIR
"""

import json
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from seededprobe_lines import check_help, in_order, probe_and_base, run

HERE = Path(__file__).resolve().parent
SEED = HERE / "data" / "tradeprobe_seed.json"
TRADES = HERE / "data" / "tradeprobe_trades.json"
# The deals: the signed-in user holds exactly one fee (30 paid, 20 free) of 50; listing 1 is another
# user's, 5, 7 and 6 the user's own (6 already past its end), 20 a trade the user took earlier.
DEAL_SEED = HERE / "data" / "tradeprobe_deal_seed.json"
DEALS = HERE / "data" / "tradeprobe_deals.json"
# The same listings with the server charging 60 where the information says 50.
RAISED_FEES = HERE / "data" / "tradeprobe_fees.json"


def request(can_trade=True, wish=False, items=(), sort="DESC", offset=""):
    listed = ",".join(f'"{item}"' for item in items)
    return (f'rpc GetTradeList {{"only_can_trade":{str(can_trade).lower()},"only_wish_list_item":{str(wish).lower()},'
            f'"item_id_list":[{listed}],"sort_type":"{sort}","offset_id":"{offset}"}}')


# The rows of the only-can-trade search, newest first: the range cap of 6 leaves listing 1 out, and
# the listings of other audiences than the caller's, the expired, own and untradeable ones never come.
CAN_TRADE_ROWS = [
    "row 1 13 item-020 owned=0 wish=false self=false colour=E0303C wanted=item-003:new target=全員 expire=あと20時間",
    "row 2 11 - hidden",
    "row 3 10 item-006 owned=0 wish=true self=false colour=4A7BD0 wanted=item-005:disable+inuse,item-003:new "
    "target=全員 expire=あと10日",
    "row 4 5 item-014 owned=0 wish=false self=true colour=E0303C wanted=item-003:new target=ユーザー指定 expire=あと45分",
    "row 5 4 item-013 owned=0 wish=false self=false colour=E0303C wanted=item-003:new,item-004:disable "
    "target=フォロワー expire=あと20時間",
    "row 6 3 item-012 owned=0 wish=false self=false colour=4A7BD0 wanted=item-003:new target=相互フォロー "
    "expire=あと3日",
]
SWITCHED_FIRST_PAGE = [
    "row 1 13 item-020 owned=0 wish=false self=false colour=E0303C wanted=item-003:new target=全員 expire=あと20時間",
    "row 2 12 item-007 owned=0 wish=false self=false colour=E0303C wanted=item-009:disable,?:- target=全員 "
    "expire=あと20時間",
    "row 3 11 - hidden",
]

# (name, extra arguments, script, lines wanted in order, lines that must not show, the rpc lines
# exactly). A call's line may come before or after a line printed while it is on its way, so the
# rpc lines are checked on their own.
CASES = [
    # The list is taller than its rows: once a page is in with the list's end in view, the tab asks
    # for the next one, up to the last.
    ("the only-can-trade search pages newest first to its end; a more-load after it sends nothing",
     [], "print\nsearch init\nprint\nwait\nprint\nsearch more\nwait\nprint\n",
     ["search rows=0 loading=false switch=true filterlabel=絞り込み noitem=true",
      # The empty block stays hidden while the first page loads.
      "search rows=0 loading=true switch=true filterlabel=絞り込み noitem=false",
      "search rows=6 loading=false switch=true filterlabel=絞り込み noitem=false"] + CAN_TRADE_ROWS +
     ["search rows=6 loading=false switch=true filterlabel=絞り込み noitem=false"],
     [], [request(), request(offset="10")]),
    ("a switch flipped while the first page loads reloads once that page ends, with the new setting's rows",
     [], "search init\nswitch\nwait\nprint\nsearch init\nwait\nprint\n",
     ["search rows=9 loading=false switch=false filterlabel=絞り込み noitem=false"] + SWITCHED_FIRST_PAGE +
     ["row 9 1 item-010 owned=1 wish=false self=false colour=4A7BD0 wanted=item-003:new target=全員 "
      "expire=あと10日",
      # A reload's row ids count on from the last one given, and its short first page pages on.
      "search rows=9 loading=false switch=false filterlabel=絞り込み noitem=false",
      "row 10 13 item-020 owned=0 wish=false self=false colour=E0303C wanted=item-003:new target=全員 expire=あと20時間",
      "row 12 11 - hidden"],
     ["row 4 10 item-006 owned=0 wish=true self=true"],
     [request(), request(can_trade=False), request(can_trade=False, offset="11"), request(can_trade=False, offset="4"),
      request(can_trade=False), request(can_trade=False, offset="11"), request(can_trade=False, offset="4")]),
    ("a switch flipped twice during a page reloads with the setting it had, not refused as the same call",
     [], "search init\nswitch\nswitch\nwait\nprint\n",
     ["search rows=6 loading=false switch=true filterlabel=絞り込み noitem=false", CAN_TRADE_ROWS[0]],
     [], [request(), request(), request(offset="10")]),
    # The switch's reload hands the cell of listing 10 the row of listing 11, which has no master row.
    ("a cell recycled for a row without a master row shows nothing of the listing it had",
     [], "search init\nwait\nswitch\nwait\nprint\n",
     ["search rows=9 loading=false switch=false filterlabel=絞り込み noitem=false", "row 9 11 - hidden"],
     ["row 9 11 - shown"],
     [request(), request(offset="10"), request(can_trade=False), request(can_trade=False, offset="11"),
      request(can_trade=False, offset="4")]),
    ("an owned listed item shows its count, one not owned 0; the time left in days past a day",
     [], "switch\nwait\nprint\n",
     ["search rows=9 loading=false switch=false filterlabel=絞り込み noitem=false",
      "row 8 2 item-011 owned=0 wish=false self=false colour=4A7BD0 wanted=item-004:disable target=全員 "
      "expire=あと10日",
      "row 9 1 item-010 owned=1 wish=false self=false colour=4A7BD0 wanted=item-003:new target=全員 "
      "expire=あと10日"],
     [], [request(can_trade=False), request(can_trade=False, offset="11"), request(can_trade=False, offset="4")]),
    ("a filter search during a page load reloads with the applied filter once the page ends",
     [], "filter open\nsearch init\nfilter type OnlyExistWishList\nfilter search\nwait\nprint\n",
     ["search rows=1 loading=false switch=true filterlabel=絞り込み-ON noitem=false",
      CAN_TRADE_ROWS[2].replace("row 3", "row 1")],
     [], [request(), request(wish=True)]),
    ("chosen items: search disabled without one, an unknown id not added, the first shown, every id sent",
     [], "filter open\nfilter type SelectedItem\nprint\nfilter search\nfilter add ghost-item\nprint\n"
     "filter add item-012\nprint\nfilter add item-013\nfilter add item-012\nprint\nfilter remove item-012\nprint\n"
     "filter asc\nfilter search\nwait\nprint\n",
     ["filterscreen search=disabled tile=- add=shown", "filterscreen search=disabled tile=- add=shown",
      "filterscreen search=enabled tile=item-012 add=hidden", "filterscreen search=enabled tile=item-012 add=hidden",
      "filterscreen search=enabled tile=item-013 add=hidden",
      "search rows=1 loading=false switch=true filterlabel=絞り込み-ON noitem=false",
      "row 1 4 item-013 owned=0 wish=false self=false colour=E0303C wanted=item-003:new,item-004:disable "
      "target=フォロワー expire=あと20時間"],
     [], [request(items=["item-013"], sort="ASC")]),
    ("clear and close leave the applied filter; the next opening starts from it",
     [], "filter open\nfilter asc\nfilter type OnlyExistWishList\nfilter search\nwait\nfilter open\nfilter clear\n"
     "print\nfilter close\nprint\nsearch init\nwait\nfilter open\nfilter type SelectedItem\nprint\n",
     ["search rows=1 loading=false switch=true filterlabel=絞り込み-ON noitem=false",
      "filterscreen search=enabled tile=- add=hidden",
      "search rows=1 loading=false switch=true filterlabel=絞り込み-ON noitem=false",
      "filterscreen search=disabled tile=- add=shown"],
     [], [request(wish=True, sort="ASC"), request(wish=True, sort="ASC")]),
    ("the trade information and labels of every kind, SUCCESS and NONE reading empty",
     [], "info\nlabel open PUBLIC\nlabel open 4\nlabel open NONE\nlabel listing 2\nlabel trade SUCCESS\n"
     "label cancel 99\nlabel filter 0\nlabel receive 7777\n",
     ["info listingfee=100 tradefee=50 range=6 restricted=false history=30 limit=10 term=7 privateterm=3 "
      "notreceived=2 listing=1",
      "label 全員", "label ユーザー指定", "label -",
      "label 出品に失敗しました\\n出品できる回数を超過しました", "label -",
      "label 出品したトレードのキャンセルに失敗しました\\nしばらく経ってから再度お試しください\\n"
      "改善しない場合「お問い合わせ」よりご連絡ください"],
     [], ["rpc GetTradeInfo {}"]),
]

DESCRIPTION = ("・出品するアイテムとダイヤはトレード成立まで\\n　plumettaがお預かりします\\n・出品期限は最大{0}です\\n"
               "・期限を過ぎた場合、アイテムとダイヤは返却されます")


def listing(step, item="-", wants="-", target="PUBLIC", user="-", next_="enabled", term="7日間"):
    return (f"listing step={step} item={item} wants={wants} target={target} user={user} next={next_} "
            f"desc={DESCRIPTION.format(term)}")


def listing_request(wants, open_type="PUBLIC", target="", fee=50):
    listed = ",".join(f'"{item}"' for item in wants)
    return (f'rpc Listing {{"listing_item_id":"item-003","trade_item_id_list":[{listed}],"open_type":"{open_type}",'
            f'"target_mid":"{target}","fee":{fee}}}')


TRADE_ONE = 'rpc Trade {"trade_id":"1","fee":50,"trade_item_id":"item-003"}'
TAKE_ONE = "search init\nwait\ntrading start 1\ntrading select item-003\ntrading next\ntrading next\nwait\n"
LIST_TO_CONFIRM = "listing start\nlisting item item-003\nlisting next\nlisting wish item-004\nlisting next\nlisting next\n"


def history_request(filter_type):
    return f'rpc GetTradeHistoryList {{"filter_type":"{filter_type}","offset_id":""}}'


# As CASES, with the seed and trades file first.
DEAL_CASES = [
    ("an item listed with exactly the fee: the steps' Next, a want chosen twice removed once for both, "
     "the private term, the user dropped from the request once the audience is public again",
     DEAL_SEED, DEALS,
     "listing start\nlisting print\nlisting next\nlisting item item-003\nlisting print\nlisting next\n"
     "listing wish item-004\nlisting wish item-005\nlisting wish item-004\nlisting print\nlisting unwish item-004\n"
     "listing print\nlisting wish item-004\nlisting next\nlisting target PRIVATE\nlisting print\n"
     "listing user friend\nlisting print\nlisting target PUBLIC\nlisting next\nlisting print\nlisting next\nwait\n"
     "listing print\nwallet\npossess item-003\n",
     [listing("SelectListingItem", next_="disabled"),
      listing("SelectListingItem", item="item-003"),
      listing("SelectWishItems", item="item-003", wants="item-004,item-005,item-004"),
      listing("SelectWishItems", item="item-003", wants="item-005"),
      # A named audience without its user cannot go on; its term is the private one.
      listing("SelectTargetUser", item="item-003", wants="item-005,item-004", target="PRIVATE", next_="disabled",
              term="3日間"),
      listing("SelectTargetUser", item="item-003", wants="item-005,item-004", target="PRIVATE", user="friend",
              term="3日間"),
      listing("Confirm", item="item-003", wants="item-005,item-004", user="friend"),
      "listing done",
      listing("Complete", item="item-003", wants="item-005,item-004", user="friend", next_="disabled"),
      "wallet 0 0", "possess item-003 1"],
     ["listing error NONE"], [listing_request(["item-005", "item-004"])]),
    ("a refused listing stays at Confirm with the wallet and items as they were; backing out leaves the flow",
     DEAL_SEED, DEALS,
     "listing start\nlisting item item-003\nlisting next\nlisting wish item-004\nlisting next\n"
     "listing target PRIVATE\nlisting user ghost\nlisting next\nlisting next\nwait\nlisting print\nwallet\n"
     "possess item-003\nlisting back\nlisting back\nlisting back\nlisting back\nlisting print\n",
     ["listing error NOT_FOUND_USER",
      listing("Confirm", item="item-003", wants="item-004", target="PRIVATE", user="ghost", term="3日間"),
      "wallet 30 20", "possess item-003 2",
      "listing step=None item=item-003 wants=item-004 target=PRIVATE user=ghost next=disabled desc=-"],
     ["listing done"], [listing_request(["item-004"], "PRIVATE", "ghost")]),
    ("a fee the server has raised refuses the listing and the trade, and nothing is spent or moved",
     DEAL_SEED, RAISED_FEES,
     TAKE_ONE + "trading print\n" + LIST_TO_CONFIRM + "listing next\nwait\nwallet\npossess item-003\npossess item-010\n",
     ["trading error UPDATED_FEE_PRICE", "trading step=Confirm selected=item-003 next=enabled",
      "listing error UPDATED_FEE_PRICE", "wallet 30 20", "possess item-003 2", "possess item-010 1"],
     ["listing done", "trading got item-010:1"], [request(), TRADE_ONE, listing_request(["item-004"])]),
    ("too few diamonds for the fee sends neither the listing nor the trade",
     SEED, DEALS, TAKE_ONE + LIST_TO_CONFIRM + "listing next\nwait\nwallet\n",
     ["trading lackcoin", "listing lackcoin", "wallet 0 0"], [], [request()]),
    ("another user's listing taken with exactly the fee: the choice toggles, a second row is ignored while "
     "the screen is open, back steps to None; the item given goes, the one listed comes, the entry opens",
     DEAL_SEED, DEALS,
     "search init\nwait\ntrading start 1\ntrading print\ntrading select item-003\ntrading select item-003\n"
     "trading print\ntrading select item-003\ntrading start 1\ntrading print\ntrading next\ntrading print\n"
     "trading back\ntrading back\ntrading print\ntrading start 1\ntrading select item-003\ntrading next\n"
     "trading next\nwait\ntrading print\nwallet\npossess item-003\npossess item-010\ndetail 1\ndetail print\n",
     ["trading step=SelectItem selected=- next=disabled", "trading step=SelectItem selected=- next=disabled",
      "trading step=SelectItem selected=item-003 next=enabled",
      "trading step=Confirm selected=item-003 next=enabled",
      "trading step=None selected=item-003 next=disabled",
      "trading history 1", "trading got item-010:1",
      "trading step=Complete selected=item-003 next=disabled",
      "wallet 0 0", "possess item-003 1", "possess item-010 2",
      # A completed trade has no sub-title and names the user it was made with.
      "detail title=トレード成立 subtitle=- receive=hidden user=stranger end=2026/1/1 00:00"],
     [], [request(), TRADE_ONE]),
    ("an expired listing's item and fee received from its history entry: the notice and button go after",
     DEAL_SEED, DEALS,
     "history init\nwait\nhistory print\ndetail 6\ndetail print\nreceive\nwait\ndetail print\nwallet\n"
     "possess item-011\n",
     ["notreceived 1", "listingcount 2",
      "hrow 1 6 status=EXPIRED receive=true item=item-011 user=-",
      "hrow 2 20 status=COMPLETED receive=false item=item-012 user=stranger",
      "detail title=出品期限切れ subtitle=アイテムとダイヤを返却します receive=shown user=- end=2025/12/31 23:59",
      "notreceived 0", "received item-011:1",
      "detail title=出品期限切れ subtitle=- receive=hidden user=- end=2025/12/31 23:59",
      "wallet 30 70", "possess item-011 1"],
     ["receive error NONE"], [history_request("ALL"), 'rpc ReceiveTradeItem {"trade_id":"6"}']),
    ("an own listing withdrawn by its trade id: that card goes and the other stays, the add slot follows "
     "the cards, the item and the fee it held come back; a second tap while the first runs sends nothing; "
     "the last withdrawn leaves the empty block",
     DEAL_SEED, DEALS,
     "mylist print\nmylist load\nwait\nmylist print\nmylist cancel 7\nmylist cancel 7\nwait\nmylist print\n"
     "possess item-014\nwallet\nmylist cancel 5\nwait\nmylist print\n",
     # No cards before the first load answers, and no empty block either.
     ["mylist cards=- limittext=hidden note=hidden start=disabled addslot=hidden empty=false restricted=false",
      "listingcount 2",
      "mylist cards=5,7 limittext=出品可能数：3 note=hidden start=enabled addslot=3 empty=false restricted=false",
      "listingcount 1", "mylist returned item-014",
      "mylist cards=5 limittext=出品可能数：3 note=hidden start=enabled addslot=2 empty=false restricted=false",
      "possess item-014 1", "wallet 30 70", "listingcount 0", "mylist returned item-017",
      "mylist cards=- limittext=出品可能数：3 note=hidden start=enabled addslot=hidden empty=true restricted=false"],
     [], ["rpc GetMyTradeList {}", 'rpc CancelTrade {"trade_id":"7"}', 'rpc CancelTrade {"trade_id":"5"}']),
    ("a new listing takes the next trade id and, at the limit, the start button and the add slot go",
     DEAL_SEED, DEALS, LIST_TO_CONFIRM + "listing next\nwait\nmylist load\nwait\nmylist print\n",
     ["listing done", "listingcount 3",
      "mylist cards=5,7,21 limittext=出品可能数：3 note=hidden start=disabled addslot=hidden empty=false "
      "restricted=false"],
     [], [listing_request(["item-004"]), "rpc GetMyTradeList {}"]),
    # (the listing limit, the restriction) -> the tab after a load with two own listings open.
    *[(f"the listings tab with limit {limit}{' restricted' if restricted else ''}",
       DEAL_SEED, {"listingLimit": limit, "isTradeRestricted": restricted}, "mylist load\nwait\nmylist print\n",
       [f"mylist {shown}"], [], ["rpc GetMyTradeList {}"])
      for limit, restricted, shown in [
          # One listing at a time: the note instead of the count, no second start button.
          (1, False, "cards=5,7 limittext=hidden note=shown start=disabled addslot=hidden empty=false "
                     "restricted=false"),
          (2, False, "cards=5,7 limittext=出品可能数：2 note=hidden start=disabled addslot=hidden empty=false "
                     "restricted=false"),
      ]],
    ("history filters: the user's listings, the trades taken, and a filter chosen during a page reloading "
     "once that page ends",
     DEAL_SEED, DEALS,
     "history filter LISTING\nwait\nhistory print\nhistory filter TRADE\nwait\nhistory print\nhistory init\n"
     "history filter NOT_RECEIVED\nwait\nhistory print\n",
     ["hrow 1 6 status=EXPIRED receive=true item=item-011 user=-",
      "hrow 2 20 status=COMPLETED receive=false item=item-012 user=stranger",
      "hrow 3 6 status=EXPIRED receive=true item=item-011 user=-"],
     ["hrow 4 20 status=COMPLETED receive=false item=item-012 user=stranger"],
     [history_request("LISTING"), history_request("TRADE"), history_request("TRADE"),
      history_request("NOT_RECEIVED")]),
]

# (script or arguments, what stderr names): each exits 2 with one line on stderr.
BAD = [
    ("bogus\n", "not a command"),
    ("filter asc\n", "filter screen is not open"),
    ("filter open\nfilter type Some\n", "filter type takes"),
    ("search\n", "search takes 1 argument"),
    ("search all\n", "search takes init or more"),
    ("label open MAYBE\n", "not a code"),
    ("label colour 1\n", "label takes open"),
    ("info extra\n", "info takes 0 arguments"),
    ("trading start 1\n", "no search row of trade 1"),
    ("trading select item-003\n", "trading screen is not open"),
    ("trading start 0\n", "not a trade id"),
    ("listing item item-003\n", "listing screen is not open"),
    ("listing start\nlisting target NONE\n", "listing target takes"),
    ("history filter SOME\n", "history filter takes"),
    ("detail 6\n", "no history entry of trade 6"),
    ("detail print\n", "history detail is not open"),
    ("receive\n", "history detail is not open"),
    ("possess\n", "possess takes 1 argument"),
    ("mylist cancel first\n", "not a trade id"),
    ("mylist load\nwait\nmylist cancel 6\n", "no listing card of trade 6"),
    (["--tz", "+15:00"], "--tz takes"),
    (["--now", "-5"], "--now takes"),
]


def check_deal(probe, base, case):
    name, seed, trades, script, wanted, absent, calls = case
    with tempfile.TemporaryDirectory() as folder:
        if isinstance(trades, dict):
            # The deals with these members of the information changed.
            data = json.loads(DEALS.read_text(encoding="utf-8"))
            data["info"].update(trades)
            trades = Path(folder) / "trades.json"
            trades.write_text(json.dumps(data), encoding="utf-8")
        arguments = [str(seed) if a == str(SEED) else str(trades) if a == str(TRADES) else a for a in base]
        return check_case(probe, arguments, (name, [], script, wanted, absent, calls))


def check_case(probe, base, case):
    name, extra, script, wanted, absent, calls = case
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, base + extra, script, folder)
    lines = result.stdout.splitlines()
    if result.returncode != 0:
        return f"{name}: exit {result.returncode}, stderr {result.stderr!r}"
    shown = [line for line in lines if not line.startswith("rpc ")]
    if in_order(shown, wanted) is None:
        return f"{name}: wanted {wanted} in order, got {shown}"
    for line in absent:
        if line in shown:
            return f"{name}: {line!r} in {shown}"
    sent = [line for line in lines if line.startswith("rpc ")]
    if sent != calls:
        return f"{name}: the calls {sent}, not {calls}"
    return None


def check_bad(probe, base, bad):
    what, named = bad
    arguments, script = (base, what) if isinstance(what, str) else (base + what, "")
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, arguments, script, folder)
    errors = result.stderr.splitlines()
    if result.returncode != 2 or len(errors) != 1 or named not in errors[0]:
        return f"{what!r}: exit {result.returncode}, stderr {result.stderr!r}"
    return None


HELP_WORDS = ["--seed", "--trades", "--master", "--now", "--tz", "info", "label", "search init|more", "wait",
              "switch", "filter open", "filter add ID", "filter search", "filter close", "print", "rpc METHOD JSON",
              "wallet", "possess ID", "listing start", "listing error CODE", "trading start TRADEID",
              "trading got", "history init|more", "hrow", "detail TRADEID", "detail print", "receive",
              "received", "notreceived N", "listingcount N", "mylist load", "mylist returned"]


def main():
    probe, base = probe_and_base(__doc__, "tradeprobe", SEED, "--trades", TRADES)
    with ThreadPoolExecutor(3) as pool:
        problems = [p for p in pool.map(lambda case: check_case(probe, base, case), CASES) if p]
        problems += [p for p in pool.map(lambda case: check_deal(probe, base, case), DEAL_CASES) if p]
        problems += [p for p in pool.map(lambda bad: check_bad(probe, base, bad), BAD) if p]
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    check_help(probe, HELP_WORDS)
    print(f"{len(CASES) + len(DEAL_CASES)} cases and {len(BAD)} bad inputs passed")


if __name__ == "__main__":
    main()
