#!/usr/bin/env python3
"""Runs shopprobe --ui draw scripts: the item shop presenter's draw confirmation, ticket choice and
result screen in the headless home harness over the shop model and the local server, and checks
the lines they print in order: a balance equal to the price draws through the input block to the
result screen and its timeline, a blocked confirmation takes no second tap; one diamond short
opens the short pop-up and sends nothing; retry opens a confirmation over the results, which fade
at the next draw on the same screen; a ticket draw with its first-ticket event and a filled gauge
handing over to the reward selection; the legal page opened only for an https address of the web
page table; the bad lines; --help.

    shopprobe_ui_draw_check.py BIN_DIR MASTER_DIR
"""
import json
import shutil
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from seededprobe_lines import check_help, probe_and_base, run as run_probe
from socialprobe_lines import fail

HERE = Path(__file__).resolve().parent
SEED = HERE / "shopprobe_ui_draw_seed.json"
SHOPS = HERE / "shopprobe_ui_draw_shops.json"
RESOURCES = HERE.parent.parent / "resources"

# The wallet holds 200 diamonds: D1-coin costs 100 (one item), D1-coin10 201 (one short).
OPEN_CONFIRM = "detail D1\nframes 30\npress spin\nframes 30\n"
COIN_CALL = 'rpc Purchase {"shopId":"D1","saleId":"D1-coin","price":100}'
TICKET_CALL = 'rpc Purchase {"shopId":"D1","saleId":"D1-ssr10","price":10,"ticketId":"t01"}'
SHORT = "dialog ダイヤが足りません | OK"
SINGLE_RESULT = ["t=0.000 result variant normal single", "t=0.000 result back block", "t=0.400 result header",
                 "t=1.550 result footer", "t=1.550 result end", "t=2.050 result back none"]


def showing(kind):
    """A state line with the screen open, whatever the order of the others."""
    def test(line):
        return line.startswith("screens ") and kind in line[len("screens "):].split(",")
    test.__name__ = f"screens with {kind}"
    return test


def purchases(lines):
    return [line for line in lines if line.startswith("rpc Purchase")]


def one_coin_draw(lines):
    if purchases(lines) != [COIN_CALL]:
        return f"one draw request wanted, got {purchases(lines)}"
    return None


def no_request(lines):
    return f"a draw request went out: {purchases(lines)}" if purchases(lines) else None


def retried(lines):
    if purchases(lines) != [COIN_CALL, COIN_CALL]:
        return f"two draws of 100 wanted, got {purchases(lines)}"
    # One result screen for both results.
    if lines.count("open GachaResult") != 1 or lines.count("t=0.000 result variant normal single") != 2:
        return "the result screen was not reused for the second result"
    return None


def ticket_draw(lines):
    if purchases(lines) != [TICKET_CALL] or lines.count("track ShopTicket1st") != 1:
        return f"one ticket draw and one first-ticket event wanted: {purchases(lines)}"
    return None


def no_page(lines):
    return "a web page opened" if any(line.startswith("web ") or line == "open PopUpWebView" for line in lines) else None


# (name, script, lines wanted in order, check of the whole output or None, web page table or None)
CASES = [
    ("a balance equal to the price draws through the block to the result; a blocked confirmation takes no tap",
     # The block lasts the header's count-up (0.5 s) and 0.25 s: the confirmation is still there
     # 40 frames after the reply and gone 10 frames later.
     OPEN_CONFIRM + "confirm sale D1-coin\nconfirm sale D1-coin\nframes 40\nstate\nframes 10\nstate\nframes 200\n"
     "result close\nframes 60\nstate\n",
     ["open ShopSpinConfirmView", COIN_CALL, "track ShopGacha01", "block on",
      showing("ShopSpinConfirmView"), "close CurrencyHeader", "close ShopSpinConfirmView",
      "block off", "open GachaResult"] + SINGLE_RESULT[:2] + ["screens GachaResult,GachaDetailView"] +
     SINGLE_RESULT[2:] + ["close GachaResult", "screens GachaDetailView"],
     one_coin_draw, None),
    ("one diamond short: the short pop-up and no request",
     OPEN_CONFIRM + "confirm sale D1-coin10\nframes 60\ndialog 0\nframes 30\nstate\nwallet\n",
     ["open ShopSpinConfirmView", "open Dialog", SHORT, "close Dialog", showing("ShopSpinConfirmView"),
      "wallet 120 80"],
     no_request, None),
    ("retry: a confirmation over the results, which fade at the next draw on the same screen",
     OPEN_CONFIRM + "confirm sale D1-coin\nframes 200\nresult tap 0\nframes 30\nresult retry\nframes 60\nstate\n"
     "confirm sale D1-coin\nframes 200\nresult retry\nframes 60\nconfirm sale D1-coin\nframes 60\nwallet\n",
     [COIN_CALL, "t=0.000 result variant normal single", "t=1.550 result end", "stream openItemDetail item-004",
      "entry OpenSpinConfirmAsync D1", "open ShopSpinConfirmView",
      "screens CurrencyHeader,ShopSpinConfirmView,GachaResult,GachaDetailView",
      # The old result blocks the back key while it fades.
      "t=4.200 result back block", COIN_CALL, "block on", "close ShopSpinConfirmView", "block off"] + SINGLE_RESULT +
     # Nothing is left for a third draw.
     ["entry OpenSpinConfirmAsync D1", "open Dialog", SHORT, "wallet 0 0"],
     retried, None),
    ("a ticket draw: ten items, the first-ticket event, and a filled gauge hands over to the reward",
     OPEN_CONFIRM + "confirm ticket\nframes 30\nticket SSR\nframes 600\nstate\n",
     ["open ShopTicketConfirmView", TICKET_CALL, "track ShopTicket1st", "close ShopTicketConfirmView", "block on",
      "close ShopSpinConfirmView", "block off", "open GachaResult", "t=0.000 result variant normal multi",
      "t=0.500 result view 0 consecutiveGachas_NsingleAnim_1View", "t=4.900 result open 9 consecutiveGachas_SRsingleAnim_2Open",
      "t=6.583 result footer", "t=6.583 result end", "close GachaResult", "open ShopBonusItemSelectView",
      "screens ShopBonusItemSelectView,GachaDetailView"],
     ticket_draw, None),
    ("the legal page of the table opens in the web pop-up",
     OPEN_CONFIRM + "confirm legal\nframes 30\nstate\n",
     ["open ShopSpinConfirmView", "open PopUpWebView", "web https://legal.example/sct",
      showing("PopUpWebView")],
     None, "https://legal.example/sct"),
    ("a legal page that is not https opens nothing",
     OPEN_CONFIRM + "confirm legal\nframes 30\nstate\n",
     ["open ShopSpinConfirmView", "screens CurrencyHeader,ShopSpinConfirmView,GachaDetailView"],
     no_page, "http://legal.example/sct"),
    ("without a legal page in the table nothing opens",
     OPEN_CONFIRM + "confirm legal\nframes 30\nstate\n",
     ["open ShopSpinConfirmView", "screens CurrencyHeader,ShopSpinConfirmView,GachaDetailView"],
     no_page, None),
]

# (script, a text its error names): each line after the opening fails with exit 2.
BAD_LINES = [
    ("confirm legal\n", "no draw confirmation is open"),
    (OPEN_CONFIRM + "confirm sale nosuch\n", "no draw button of nosuch"),
    (OPEN_CONFIRM + "confirm sale\n", "confirm takes sale SALE_ID, ticket or legal"),
    (OPEN_CONFIRM + "ticket SSR\n", "no ticket-use confirmation is open"),
    (OPEN_CONFIRM + "confirm ticket\nframes 30\nticket BOGUS\n", "unknown ticket type: BOGUS"),
    (OPEN_CONFIRM + "result retry\n", "no draw result is open"),
    (OPEN_CONFIRM + "confirm sale D1-coin\nframes 200\nresult tap 10\n", "slot from 0 to 9"),
    (OPEN_CONFIRM + "confirm sale D1-coin\nframes 200\nresult return\n", "no return button to press"),
]


def run(probe, arguments, script, folder, page=None):
    env = {}
    if page is not None:
        # The app's resources with a web page table that names the legal page.
        resources = Path(folder) / "resources"
        shutil.copytree(RESOURCES, resources)
        table = {"items": [{"pageType": "SpecifiedCommercialTransactions", "url": page}]}
        (resources / "Config" / "WebUrlConfiguration.json").write_text(json.dumps(table))
        env["PLUMETTA_RESOURCES"] = str(resources)
    return run_probe(probe, arguments, script, folder, data=Path(folder) / "data", env=env)


def in_order(lines, wanted):
    """The first wanted line (a text or a test of a line) missing in order, or None."""
    at = 0
    for line in wanted:
        test = line if callable(line) else (lambda text, line=line: text == line)
        found = next((i for i in range(at, len(lines)) if test(lines[i])), None)
        if found is None:
            return getattr(line, "__name__", line)
        at = found + 1
    return None


def check_case(probe, base, case):
    name, script, wanted, check, page = case
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, base, script, folder, page)
    lines = result.stdout.splitlines()
    if result.returncode != 0:
        return f"{name}: exit {result.returncode}, stderr {result.stderr!r}"
    missing = in_order(lines, wanted)
    if missing is not None:
        return f"{name}: {missing!r} missing in order, got {lines}"
    problem = check(lines) if check else None
    return f"{name}: {problem}: {lines}" if problem else None


def check_bad_line(probe, base, bad):
    script, text = bad
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, base, script, folder)
    if result.returncode != 2 or text not in result.stderr:
        return f"{script!r}: wanted exit 2 naming {text!r}, got {result.returncode} {result.stderr!r}"
    return None


def main():
    probe, base = probe_and_base(__doc__, "shopprobe", SEED, "--shops", SHOPS, ["--ui"])
    with ThreadPoolExecutor(3) as pool:
        problems = [p for p in pool.map(lambda case: check_case(probe, base, case), CASES) if p]
        problems += [p for p in pool.map(lambda bad: check_bad_line(probe, base, bad), BAD_LINES) if p]
    if problems:
        fail("\n".join(problems))
    check_help(probe, ["confirm sale SALE_ID|ticket|legal", "ticket TYPE", "result retry|close|return|tap SLOT",
                       "block on|off", "web URL", "t=T result variant"])
    print("shopprobe --ui draw checks passed")


if __name__ == "__main__":
    main()
