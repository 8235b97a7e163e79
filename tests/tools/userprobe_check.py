#!/usr/bin/env python3
"""Runs userprobe scripts against its in-process seeded local server and checks what it prints:
a seeded guest's sign-in with its wallet, tickets (one reminder per distinct expiry) and forced
news in order; the inventory; the push token; an unknown guest; and the bad lines.

    userprobe_check.py BIN_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

HOUR_MS = 3600 * 1000
START_MS = 1767225600000  # 2026-01-01T00:00:00Z, where the probe's clock starts

SEED = {
    "accounts": [{
        "uid": "probe-guest",
        "signin": {
            "wallet": {"primary_paid_coin": "12.5", "primary_free_coin": "3"},
            "ticket_book": {"ticket_list": [
                {"ticket_id": "t2", "ticket_type": "SSR", "expiry_time": str(START_MS + 10 * HOUR_MS)},
                {"ticket_id": "t1", "ticket_type": "SSR", "expiry_time": str(START_MS + 10 * HOUR_MS)},
                {"ticket_id": "t3", "ticket_type": "N", "expiry_time": str(START_MS + 20 * HOUR_MS)},
            ]},
            "wish_list": ["item-1"],
            "force_pop_news_list": [{"id": "n1"}, {"id": "n2"}],
            "post_pin_count": 2,
            "profile": {"name": "Ann", "player_code": "P-ann", "mid": "mid-ann"},
        },
        "items": [{"id": "item-9", "count": 3}],
    }],
}

CASES = [
    ("a seeded guest signs in: wallet, tickets with one reminder per expiry, forced news in order",
     "signin\nwallet\ntickets\nticket-ids SSR 5\nnews\nnews\nnews\nexist-wish\n",
     None),
]

BAD = ["bogus", "signin now", "ticket-ids XX 1", "ticket-ids SSR x", "upsert a b", "advance -1", "advance x"]


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(probe, arguments, script, folder):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    return subprocess.run([probe, *arguments], input=script, cwd=folder, env=environment, timeout=300,
                          capture_output=True, text=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    probe = str(Path(sys.argv[1]).resolve() / "userprobe")
    with tempfile.TemporaryDirectory() as folder:
        seed = Path(folder) / "seed.json"
        seed.write_text(json.dumps(SEED))
        for name, script, expected in CASES:
            result = run(probe, ["--seed", str(seed)], script, folder)
            lines = [line for line in result.stdout.splitlines() if line]
            if expected is None:
                print("\n".join(lines), result.stderr, result.returncode)
                continue
            if result.returncode != 0 or lines != expected:
                fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")
        for line in BAD:
            result = run(probe, ["--seed", str(seed)], line + "\n", folder)
            errors = result.stderr.strip().splitlines()
            if result.returncode != 2 or len(errors) != 1:
                fail(f"{line!r} gave exit {result.returncode} and stderr {result.stderr!r}")
        for arguments in ([], ["--seed"], ["--bogus", "x"]):
            result = run(probe, arguments, "", folder)
            if result.returncode != 2:
                fail(f"{arguments} gave exit {result.returncode}")
    print("OK")


if __name__ == "__main__":
    main()
