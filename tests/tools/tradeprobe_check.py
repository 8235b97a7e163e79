#!/usr/bin/env python3
"""The trade search tab, its filter screen, the trade information and labels through tradeprobe.

Usage: tradeprobe_check.py BIN_DIR MASTER_DIR
"""

import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from seededprobe_lines import check_help, in_order, probe_and_base, run

HERE = Path(__file__).resolve().parent
SEED = HERE / "data" / "tradeprobe_seed.json"
TRADES = HERE / "data" / "tradeprobe_trades.json"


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
    (["--tz", "+15:00"], "--tz takes"),
    (["--now", "-5"], "--now takes"),
]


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
              "switch", "filter open", "filter add ID", "filter search", "filter close", "print", "rpc METHOD JSON"]


def main():
    probe, base = probe_and_base(__doc__, "tradeprobe", SEED, "--trades", TRADES)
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
