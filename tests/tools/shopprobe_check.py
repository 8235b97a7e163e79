#!/usr/bin/env python3
"""Runs shopprobe scripts against its in-process local server seeded with the account and shops
fixtures and checks what it prints: ten ticket draws whose request carries the ticket that expires
first, nine valid tickets refused with no call, choice tickets expired, missing and valid; diamond
draws with an old price, the spending order and a twin prize refreshing both places; the rental
mark before and after the first draw and once the rental outfit opened; the gauge filled, its
reward taken once and its bonus ending on the frame clock; the closed shops paged both ways; the
shop details that can and cannot be shown, the cache with and without force and the replaced
detail let go; the model post's like toggle with the daily limit's text; --now; --help and the bad
lines and arguments.

    shopprobe_check.py BIN_DIR MASTER_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from socialprobe_lines import fail

HERE = Path(__file__).resolve().parent
SEED = HERE / "shopprobe_seed.json"
SHOPS = HERE / "shopprobe_shops.json"
START_MS = 1767225600000  # 2026-01-01T00:00:00Z, where the probe's clock starts

SSR_DRAW = "draw ticket open-1 open-1-ssr10 SSR 10"
SSR_PURCHASE = 'rpc Purchase {"shopId":"open-1","saleId":"open-1-ssr10","price":10,"ticketId":"s-first"}'
COIN_DRAW = "draw coin open-1 open-1-coin 10"
COIN_PURCHASE = 'rpc Purchase {"shopId":"open-1","saleId":"open-1-coin","price":10}'
LIST_CALL = "rpc GetShopList {}"
MODELS_AND_LIKE = ["closed false", "models 2", "like off 4"]


def gauge(current, previous, reward=False, maximum="10.0", bonus=False, rate="1.5"):
    return (f"gauge enable=true cur={current} prev={previous} max={maximum} reward={str(reward).lower()} "
            f"bonus={str(bonus).lower()} rate={rate}")


def open_1(owned=2, current="2.5", previous="2.5", reward=False, call=True):
    """The lines of `detail open-1`: asked of the server, or from the cache."""
    return ((['rpc GetShopDetail {"shopId":"open-1"}'] if call else []) +
            ["detail SUCCESS", f"rows 2 1 all=5 owned={owned}", gauge(current, previous, reward)] + MODELS_AND_LIKE)


def listed(rental_first, bonus_shop=True):
    return [LIST_CALL, f"list {3 if bonus_shop else 2} closed=true", f"shop open-1 rental={str(rental_first).lower()} wish=true",
            "shop nopost rental=false wish=false", "shop bonus-1 rental=false wish=false"]


# The prizes of open-1 come in turn: item-004, the twin item-005 and item-009, item-002.
PRIZES = ["group item-004", "group item-005,item-009", "group item-002"]
# The room item (SCENE) sits in the room row; the twin slot is owned in part.
SLOTS = ["slot R 0 ids=item-001 counts=2", "slot R 1 ids=item-005,item-009 counts=1,-1",
         "slot N 0 ids=item-004 counts=-1", "slot SR 0 ids=item-002 counts=-1"]
ENDED_1 = ['rpc GetShopDetail {"shopId":"ended-1"}', "detail SUCCESS", "rows 1 0 all=1 owned=0",
           # A gauge of max 0 reads as disabled; a first post without a like state is not liked.
           "gauge enable=false cur=0.0 prev=0.0 max=0.0 reward=false bonus=false rate=0.0", "closed true",
           "models 1", "like off 0"]


def bonus_1(owned, current, previous, bonus):
    return ["detail SUCCESS", f"rows 1 0 all=1 owned={owned}", gauge(current, previous, False, "5.0", bonus, "2.0"),
            "closed false", "models 1", "like off 0"]


CASES = [
    ("ten valid tickets: the request carries the one that expires first, and all ten are spent",
     # s-first ends a minute in and sorts last by id; three more SSR tickets have expired.
     f"tickets SSR\n{SSR_DRAW}\ntickets SSR\n",
     ["tickets SSR 10", SSR_PURCHASE, "draw SUCCESS"] + (PRIZES * 4)[:10] + ["tickets SSR 0"]),
    ("nine valid tickets and three expired: NOT_ENOUGH_CURRENCY with no call",
     f"advance 61\ntickets SSR\n{SSR_DRAW}\n",
     ["tickets SSR 9", "draw NOT_ENOUGH_CURRENCY"]),
    ("choice tickets: only expired ones, none of the type, then a valid one for a chosen item",
     "draw choice open-1 open-1-choice CHOICE_SR item-001 1\ndraw choice open-1 open-1-choice CHOICE_R item-001 1\n"
     "draw choice open-1 open-1-choice CHOICE_N item-002 1\ntickets CHOICE_N\npossess item-002\n",
     ["draw EXPIRED_TICKET", "draw INVALID_TICKET",
      'rpc Purchase {"shopId":"open-1","saleId":"open-1-choice","price":1,"ticketId":"cn1","itemId":"item-002"}',
      "draw SUCCESS", "group item-002", "tickets CHOICE_N 0", "possess item-002 1"]),
    ("diamond draws: an old price changes nothing; free diamonds go first; a twin prize refreshes both places",
     f"detail open-1\ndraw coin open-1 open-1-coin 9\nwallet\ndetail open-1\n{COIN_DRAW}\nwallet\nslots open-1\n"
     f"detail open-1\n{COIN_DRAW}\nslots open-1\n",
     open_1() + ['rpc Purchase {"shopId":"open-1","saleId":"open-1-coin","price":9}', "draw UPDATED_PRICE",
                 "wallet 100.5 30"] + open_1(call=False) +
     [COIN_PURCHASE, "draw SUCCESS", PRIZES[0], "wallet 100.5 20"] + SLOTS[:2] + ["slot N 0 ids=item-004 counts=1"] +
     SLOTS[3:] + open_1(3, "3.5", "2.5", call=False) + [COIN_PURCHASE, "draw SUCCESS", PRIZES[1]] +
     [SLOTS[0], "slot R 1 ids=item-005,item-009 counts=2,1", "slot N 0 ids=item-004 counts=1", SLOTS[3]]),
    ("the rental mark: none before a draw, the first rental shop after it, none once the rental outfit opened",
     f"tutorial\nlist\n{COIN_DRAW}\n{COIN_DRAW}\ntutorial\nlist\nrental-opened\ntutorial\nlist\n",
     ["tutorial 0 false"] + listed(False) + [COIN_PURCHASE, "draw SUCCESS", PRIZES[0], COIN_PURCHASE, "draw SUCCESS",
                                             PRIZES[1], "tutorial 1 false"] + listed(True) +
     ["tutorial 1 true"] + listed(False)),
    ("the gauge's reward: none without a cached detail, filled by ten draws, taken once",
     f"reward open-1 item-001\ndetail open-1\n{SSR_DRAW}\ndetail open-1\nreward open-1 item-001\ndetail open-1\n"
     "reward open-1 item-001\n",
     ["reward FAILED none 0"] + open_1() + [SSR_PURCHASE, "draw SUCCESS"] + (PRIZES * 4)[:10] +
     open_1(5, "10.0", "2.5", True, call=False) +
     ['rpc ReceiveSpinGaugeReward {"shopId":"open-1","itemId":"item-001","shopSchId":"sch-open-1"}',
      "reward SUCCESS item-001 3"] + open_1(5, "0.0", "10.0", call=False) +
     ['rpc ReceiveSpinGaugeReward {"shopId":"open-1","itemId":"item-001","shopSchId":"sch-open-1"}',
      "reward FAILED none 0"]),
    ("the gauge's bonus doubles a draw's share until it ends on the frame clock",
     "detail bonus-1\ndraw coin bonus-1 bonus-1-coin 5\ndetail bonus-1\nadvance 3\ndetail bonus-1\n"
     "draw coin bonus-1 bonus-1-coin 5\ndetail bonus-1\n",
     ['rpc GetShopDetail {"shopId":"bonus-1"}'] + bonus_1(0, "0.0", "0.0", True) +
     ['rpc Purchase {"shopId":"bonus-1","saleId":"bonus-1-coin","price":5}', "draw SUCCESS", "group item-016"] +
     bonus_1(1, "2.0", "0.0", True) + bonus_1(1, "2.0", "0.0", False) +
     ['rpc Purchase {"shopId":"bonus-1","saleId":"bonus-1-coin","price":5}', "draw SUCCESS", "group item-016"] +
     bonus_1(1, "3.0", "2.0", False)),
    ("the closed shops: newest end first in pages of two, no call past the last, then oldest first",
     "closed DESC\nmore\nmore\nclosed ASC\n",
     ['rpc GetClosedShopList {"sortType":"DESC"}', "closed 2 hasnext=true ids=ended-1,ended-3",
      'rpc GetClosedShopList {"offsetId":"ended-3","sortType":"DESC"}',
      "closed 3 hasnext=false ids=ended-1,ended-3,ended-2", "closed 3 hasnext=false ids=ended-1,ended-3,ended-2",
      'rpc GetClosedShopList {"sortType":"ASC"}', "closed 2 hasnext=true ids=ended-2,ended-3"]),
    ("a detail's slots, and details that cannot be shown beside an ended shop that can",
     "detail open-1\nslots open-1\nslots ended-1\ndetail nopost\ndetail gone\ndetail unknown\ndetail ended-1\nlive\n",
     open_1() + SLOTS + ["slots none", 'rpc GetShopDetail {"shopId":"nopost"}', "detail NONE",
                         'rpc GetShopDetail {"shopId":"gone"}', "detail NONE", 'rpc GetShopDetail {"shopId":"unknown"}',
                         "detail NONE"] + ENDED_1 + ["live 2"]),
    ("the cache: no call without force, a new detail with it; the replaced one goes once let go",
     "detail open-1\ndetail open-1\nlive\ndetail open-1 force\nlive\ndispose\nlive\ndetail open-1\nlist\n",
     open_1() + open_1(call=False) + ["live 1"] + open_1() + ["live 1", "live 0", "detail NONE", "list 0 closed=false"]),
    ("the like toggle: a like, the daily limit's text and the toggle back, an unlike",
     "detail open-1\ndetail ended-1\nlike open-1 on\nlike ended-1 on\nlike open-1 off\n",
     open_1() + ENDED_1 + ['rpc LikeToPost {"postId":"post-model-1"}', "like on 5",
                           'rpc LikeToPost {"postId":"post-model-2"}', "message いいね回数の上限に達しました", "like off 0",
                           'rpc UnlikeToPost {"postId":"post-model-1"}', "like off 4"]),
    ("the wallet and owned counts as signed in",
     "wallet\npossess item-001\npossess item-004\n",
     ["wallet 100.5 30", "possess item-001 2", "possess item-004 -1"]),
]

BAD = ["bogus", "list now", "detail", "detail open-1 now", "slots", "draw", "draw coin open-1 s", "draw coin open-1 s -1",
       "draw coin open-1 s 2147483648", "draw coin open-1 s x", "draw ticket open-1 s XX 1",
       "draw ticket open-1 s NONE 1", "draw choice open-1 s CHOICE_R 1", "draw gift open-1 s 1", "reward open-1",
       "closed", "closed SIDEWAYS", "more now", "like open-1", "like open-1 maybe", "like unopened on", "wallet now",
       "tickets", "tickets XX", "possess", "tutorial now", "rental-opened now", "live now", "advance",
       "advance -1", "advance x", "advance 601", "dispose now"]


def run(probe, arguments, script, folder):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    return subprocess.run([probe, *arguments], input=script, cwd=folder, env=environment, timeout=300,
                          capture_output=True, text=True)


def lines_of(probe, arguments, script, what):
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, arguments, script, folder)
    if result.returncode != 0:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()}\n{result.stdout}")
    return [line for line in result.stdout.splitlines() if line]


# Each run is a process of its own with its own data folder; a few at a time.
WORKERS = 3


def check_cases(probe, base):
    with ThreadPoolExecutor(WORKERS) as pool:
        printed = list(pool.map(lambda case: lines_of(probe, base, case[1], case[0]), CASES))
    for (name, _, expected), lines in zip(CASES, printed):
        if lines != expected:
            fail(f"{name}: printed\n" + "\n".join(lines) + "\nexpected\n" + "\n".join(expected))


def check_now(probe, base):
    # Two minutes in, the ticket that ends first has ended: the next one goes.
    lines = lines_of(probe, base + ["--now", str(START_MS + 120000)], f"tickets SSR\n{SSR_DRAW}\n", "--now")
    if lines != ["tickets SSR 9", "draw NOT_ENOUGH_CURRENCY"]:
        fail(f"--now two minutes in printed {lines}")


def check_bad(probe, base, folder):
    def run_bad(line):
        with tempfile.TemporaryDirectory() as own:
            return run(probe, base, "# a comment\n\nwallet\n" + line + "\nwallet\n", own)

    with ThreadPoolExecutor(WORKERS) as pool:
        results = list(pool.map(run_bad, BAD))
    for line, result in zip(BAD, results):
        errors = result.stderr.strip().splitlines()
        printed = [text for text in result.stdout.splitlines() if text]
        if result.returncode != 2 or len(errors) != 1 or "line 4" not in errors[0] or printed != ["wallet 100.5 30"]:
            fail(f"bad line {line!r}: exit {result.returncode}, stderr {result.stderr!r}, stdout {printed}")
    not_json = Path(folder) / "not.json"
    not_json.write_text("{shops")
    no_list = Path(folder) / "nolist.json"
    no_list.write_text(json.dumps({"shops": {}}))
    twice = Path(folder) / "twice.json"
    entry = json.loads(SHOPS.read_text())["shops"][1]
    twice.write_text(json.dumps({"shops": [entry, entry]}))
    arguments = [[], ["--seed", str(SEED)], ["--seed", str(SEED), "--shops", str(SHOPS)],
                 base + ["--now"], base + ["--now", "x"], base + ["--now", "-1"], base + ["--now", "1e3"],
                 base + ["--seeds", str(SEED)], base + ["extra"],
                 ["--seed", str(SEED), "--shops", str(not_json), "--master", base[-1]],
                 ["--seed", str(SEED), "--shops", str(no_list), "--master", base[-1]],
                 ["--seed", str(SEED), "--shops", str(twice), "--master", base[-1]],
                 ["--seed", str(SEED), "--shops", str(Path(folder) / "missing.json"), "--master", base[-1]]]
    for argument in arguments:
        result = run(probe, argument, "wallet\n", folder)
        errors = result.stderr.strip().splitlines()
        if result.returncode != 2 or len(errors) != 1 or result.stdout.strip():
            fail(f"arguments {argument}: exit {result.returncode}, stderr {result.stderr!r}, stdout {result.stdout!r}")
    result = run(probe, ["--help"], "", folder)
    for word in ["--shops FILE", "--now MS", "draw choice SHOP SALE TYPE ITEM PRICE", "closed ASC|DESC", "rpc METHOD JSON",
                 "message TEXT", "live"]:
        if result.returncode != 0 or word not in result.stdout:
            fail(f"--help: exit {result.returncode}, no {word!r} in {result.stdout!r}")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    probe = str(Path(sys.argv[1]).resolve() / "shopprobe")
    base = ["--seed", str(SEED), "--shops", str(SHOPS), "--master", str(Path(sys.argv[2]).resolve())]
    check_cases(probe, base)
    check_now(probe, base)
    with tempfile.TemporaryDirectory() as folder:
        check_bad(probe, base, folder)
    print("shopprobe checks passed")


if __name__ == "__main__":
    main()
