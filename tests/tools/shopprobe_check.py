#!/usr/bin/env python3
"""Runs shopprobe scripts against its in-process local server seeded with the account and shops
fixtures and checks what it prints: ten ticket draws that send the ticket expiring first, and nine
valid tickets refused with no call; choice tickets that are only expired or missing; the shop
details with their rows, slots, gauge, end and model posts, the cases that give no detail, the
cache with and without force and the replaced detail let go; the model post's like toggle with
the daily limit's text; the shop tutorial record; --now; --help and the bad lines and arguments.

    shopprobe_check.py BIN_DIR MASTER_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from socialprobe_lines import fail

HERE = Path(__file__).resolve().parent
SEED = HERE / "shopprobe_seed.json"
SHOPS = HERE / "shopprobe_shops.json"
START_MS = 1767225600000  # 2026-01-01T00:00:00Z, where the probe's clock starts

SSR_DRAW = "draw ticket open-1 open-1-ssr10 SSR 10"
SSR_PURCHASE = 'rpc Purchase {"shopId":"open-1","saleId":"open-1-ssr10","price":10,"ticketId":"s-first"}'
OPEN_1 = ['rpc GetShopDetail {"shopId":"open-1"}', "detail SUCCESS",
          # The room item (SCENE) sits in the room row although the file lists it beside avatar rows.
          "rows 2 1 all=5 owned=2",
          # 25 and 100 tenths, a rate of 15 tenths.
          "gauge enable=true cur=2.5 prev=2.5 max=10.0 reward=false bonus=false rate=1.5",
          "closed false", "models 2", "like off 4"]

LIKE_LINES = OPEN_1 + ['rpc GetShopDetail {"shopId":"ended-1"}', "detail SUCCESS", "rows 1 0 all=1 owned=0",
                       "gauge enable=false cur=0.0 prev=0.0 max=0.0 reward=false bonus=false rate=0.0",
                       "closed true", "models 1", "like off 0",
                       'rpc LikeToPost {"postId":"post-model-1"}', "like on 5",
                       'rpc LikeToPost {"postId":"post-model-2"}', "message いいね回数の上限に達しました", "like off 0",
                       'rpc UnlikeToPost {"postId":"post-model-1"}', "like off 4"]

CASES = [
    ("ten valid tickets send the one that expires first; nine give NOT_ENOUGH_CURRENCY with no call",
     # s-first ends a minute in and sorts last by id; three more SSR tickets have expired.
     f"tickets SSR\n{SSR_DRAW}\nadvance 61\ntickets SSR\n{SSR_DRAW}\n",
     ["tickets SSR 10", SSR_PURCHASE], ["tickets SSR 9", "draw NOT_ENOUGH_CURRENCY"]),
    ("choice tickets: only expired ones, none of the type, neither asks the server",
     "draw choice open-1 c1 CHOICE_SR item-001 1\ndraw choice open-1 c1 CHOICE_R item-001 1\n"
     "draw ticket open-1 s1 N 1\ntickets CHOICE_SR\n",
     [], ["draw EXPIRED_TICKET", "draw INVALID_TICKET", "draw NOT_ENOUGH_CURRENCY", "tickets CHOICE_SR 0"]),
    ("a detail: its rows, slots with a twin owned in part, gauge, model posts and like count",
     "detail open-1\nslots open-1\nslots ended-1\n",
     [], OPEN_1 + ["slot R 0 ids=item-001 counts=2", "slot R 1 ids=item-005,item-009 counts=1,-1",
                   "slot N 0 ids=item-004 counts=-1", "slot SR 0 ids=item-002 counts=-1", "slots none"]),
    ("details that cannot be shown, and an ended shop that can",
     "detail nopost\ndetail gone\ndetail unknown\ndetail ended-1\nlive\n",
     [], ['rpc GetShopDetail {"shopId":"nopost"}', "detail NONE", 'rpc GetShopDetail {"shopId":"gone"}',
          "detail NONE", 'rpc GetShopDetail {"shopId":"unknown"}', "detail NONE",
          'rpc GetShopDetail {"shopId":"ended-1"}', "detail SUCCESS", "rows 1 0 all=1 owned=0",
          # A gauge of max 0 reads as disabled; a first post without a like state is not liked.
          "gauge enable=false cur=0.0 prev=0.0 max=0.0 reward=false bonus=false rate=0.0", "closed true",
          "models 1", "like off 0", "live 1"]),
    ("the cache: no call without force, a new detail with it; the replaced one goes once let go",
     "detail open-1\ndetail open-1\nlive\ndetail open-1 force\nlive\ndispose\nlive\ndetail open-1\n",
     [], OPEN_1 + ["detail SUCCESS", "rows 2 1 all=5 owned=2",
                   "gauge enable=true cur=2.5 prev=2.5 max=10.0 reward=false bonus=false rate=1.5",
                   "closed false", "models 2", "like off 4", "live 1"] + OPEN_1 +
     ["live 1", "live 0", "detail NONE"]),
    ("the like toggle: a like, the daily limit's text and the toggle back, an unlike",
     "detail open-1\ndetail ended-1\nlike open-1 on\nlike ended-1 on\nlike open-1 off\n",
     [], LIKE_LINES),
    ("the shop tutorial record: no draw yet, then the rental outfit opened",
     "tutorial\nrental-opened\ntutorial\nwallet\npossess item-001\npossess item-004\n",
     [], ["tutorial 0 false", "tutorial 0 true", "wallet 100.5 30", "possess item-001 2", "possess item-004 -1"]),
]

BAD = ["bogus", "list now", "detail", "detail open-1 now", "slots", "draw", "draw coin open-1 s", "draw coin open-1 s -1",
       "draw coin open-1 s 2147483648", "draw coin open-1 s x", "draw ticket open-1 s XX 1",
       "draw ticket open-1 s NONE 1", "draw choice open-1 s CHOICE_R 1", "draw gift open-1 s 1", "reward open-1",
       "closed", "closed SIDEWAYS", "more now", "like open-1", "like open-1 maybe", "like unopened on", "wallet now",
       "tickets", "tickets XX", "possess", "tutorial now", "rental-opened now", "live now", "advance",
       "advance -1", "advance x", "dispose now"]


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


def check_cases(probe, base):
    for name, script, head, tail in CASES:
        lines = lines_of(probe, base, script, name)
        if head and lines[:len(head)] != head:
            fail(f"{name}: printed {lines}, expected it to start {head}")
        if lines[len(lines) - len(tail):] != tail or len(lines) < len(head) + len(tail):
            fail(f"{name}: printed {lines}, expected it to end {tail}")
        # What the refused draws print comes with no purchase sent.
        if name.startswith("ten valid") and sum(line.startswith("rpc Purchase") for line in lines) != 1:
            fail(f"{name}: nine valid tickets still sent a purchase: {lines}")


def check_now(probe, base):
    # Two minutes in, the ticket that ends first has ended: the next one goes.
    lines = lines_of(probe, base + ["--now", str(START_MS + 120000)], f"tickets SSR\n{SSR_DRAW}\n", "--now")
    if lines[0] != "tickets SSR 9" or lines[1:] != ["draw NOT_ENOUGH_CURRENCY"]:
        fail(f"--now two minutes in printed {lines}")


def check_bad(probe, base, folder):
    for line in BAD:
        result = run(probe, base, "# a comment\n\nwallet\n" + line + "\nwallet\n", folder)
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
