#!/usr/bin/env python3
"""Runs engageprobe's account deletion scripts against its in-process local server seeded from
tests/tools/engageprobe/seed.json: the seeded account deleted through the list, the free-text page
and the confirmation (the request with its reason code and text, the confirmation dialog, the switch
to the title, the account forgotten by the app's store), "キャンセル" on the dialog sending nothing,
a failed deletion with its toast keeping the confirmation page for another try, the screen's state
line through its pages, buttons, input and keyboard, a second open adding nothing, and the bad
lines.

    engageprobe_delete_check.py BIN_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from engageprobe_lines import expect, fail, finish, requests_of, run

DIALOG = ('dialog Front "アカウント削除" "データ削除後は復元できません\\n削除してもよろしいですか？" '
          '["完全に削除","キャンセル"]')
FAILED_TOAST = 'toast "アカウント削除に失敗しました。" 1.5'
LIST = ("delete page=list checked={} next=enabled cancel=hidden execute=hidden counter=100 root=0,0 "
        "detector=off input=hidden")
CONFIRM = "delete page=confirm checked={} next=hidden cancel=shown execute=shown counter={} root=0,0 detector=off " \
          "input=hidden"



def script(*lines):
    return "".join("account delete " + line + "\n" if not line.startswith(("press", "advance", "server", "backkey"))
                   else line + "\n" for line in lines)


def stored_keys(bin_dir, data):
    environment = dict(os.environ, PLUMETTA_DATA=str(data))
    done = subprocess.run([str(bin_dir / "prefsctl"), "--app", "dump"], env=environment, capture_output=True,
                          text=True, timeout=60)
    if done.returncode != 0:
        fail(f"prefsctl dump: {done.stderr.strip()}")
    return {line.split("\t", 1)[0] for line in done.stdout.splitlines()}


def check_deleted_through_three_pages(probe, bin_dir):
    with tempfile.TemporaryDirectory() as folder:
        data = Path(folder) / "data"
        code, lines, errors = run(probe, script("open", "row 5", "type もう遊ばない", "next", "print", "execute",
                                                "press 0", "advance 3") + "account signin\n", data=data)
        expect(code == 0, f"the deletion run exits 0 (got {code}: {errors})", lines)
        # The keyboard stays the platform's to close: the detector beside it stays.
        expect("delete page=confirm checked=OTHER next=hidden cancel=shown execute=shown counter=94 root=0,0 "
               "detector=on input=hidden" in lines, "the free text leads to the confirmation page", lines)
        expect(requests_of(lines, "UserService.DeleteUser") == [{"reason_cd": "OTHER", "reason": "もう遊ばない"}],
               "one deletion goes out with the chosen code and the text typed", lines)
        # Asked once more before anything goes out: the emit, then the dialog, then the call.
        order = [next((i for i, line in enumerate(lines) if line.startswith(prefix)), -1)
                 for prefix in ('emit ExecuteObs ["OTHER","もう遊ばない"]', DIALOG, "rpc UserService.DeleteUser",
                                "userdelete", "scene Title", "signin false")]
        expect(-1 not in order and order == sorted(order),
               f"execute emits, the dialog asks, the call goes, the local user goes, the title loads and the "
               f"account signs in no more: {order}", lines)
        expect(lines.count("userdelete") == 1 and "rpc AuthService.SignIn" not in lines,
               "the local user is deleted once and nothing signs in as the deleted account", lines)
        expect(FAILED_TOAST not in lines and lines.count("scene Title") == 1, "a deletion that worked shows no toast",
               lines)
        keys = stored_keys(bin_dir, data)
        expect(not {"default:Uid", "default:JwtToken", "default:Mid"} & keys,
               f"the deleted account is forgotten: no uid, token or mid stored ({sorted(keys)})")

    # The same store without the deletion keeps the account: the check above is the deletion's.
    with tempfile.TemporaryDirectory() as folder:
        data = Path(folder) / "data"
        code, lines, errors = run(probe, script("open", "next", "execute", "press 1") + "account signin\n", data=data)
        expect(code == 0, f"the kept account's run exits 0 (got {code}: {errors})", lines)
        expect("signin true" in lines and "rpc AuthService.SignIn" in lines and "userdelete" not in lines,
               "an account not deleted signs in again", lines)
        keys = stored_keys(bin_dir, data)
        expect({"default:Uid", "default:JwtToken"} <= keys, f"an account not deleted stays stored ({sorted(keys)})")


def check_dialog_cancel_sends_nothing(probe):
    code, lines, errors = run(probe, script("open", "row 3", "next", "execute", "press 1", "advance 2", "print"))
    expect(code == 0, f"the cancelled run exits 0 (got {code}: {errors})", lines)
    expect(DIALOG in lines and 'emit ExecuteObs ["DATA_TOO_HEAVY",""]' in lines,
           "a listed reason executes with an empty text and the dialog asks", lines)
    expect(not requests_of(lines, "UserService.DeleteUser") and "scene Title" not in lines,
           "キャンセル on the dialog sends nothing and stays", lines)
    expect(lines[-1] == CONFIRM.format("DATA_TOO_HEAVY", "100"), "the screen waits on its confirmation page", lines)


def check_failed_deletion_keeps_the_confirmation(probe):
    code, lines, errors = run(probe, "server fail UserService.DeleteUser\n" +
                              script("open", "row 1", "next", "execute", "press 0", "advance 2", "print",
                                     "execute", "press 0", "advance 3"))
    expect(code == 0, f"the failed run exits 0 (got {code}: {errors})", lines)
    expect(lines.count(FAILED_TOAST) == 1 and lines.count(DIALOG) == 2, "the failure toast once, a dialog each try",
           lines)
    first = lines.index(FAILED_TOAST) if FAILED_TOAST in lines else len(lines)
    expect(CONFIRM.format("TOO_MANY_NOTIFICATIONS", "100") in lines[first:] and "scene Title" not in lines[:first + 3],
           "a failed deletion stays on the confirmation page", lines)
    expect(requests_of(lines, "UserService.DeleteUser") == [{"reason_cd": "TOO_MANY_NOTIFICATIONS", "reason": ""}] * 2,
           "the second try sends the same reason again", lines)
    expect(lines[first:].count("scene Title") == 1, "the second try deletes", lines)


def check_pages(probe):
    steps = [
        ("open", LIST.format("TOO_MANY_ERRORS")),
        ("row 2", LIST.format("ITEMS_TOO_EXPENSIVE")),
        ("next", CONFIRM.format("ITEMS_TOO_EXPENSIVE", "100")),
        ("back", LIST.format("ITEMS_TOO_EXPENSIVE")),
        # OTHER goes to the free text at once; the focused input's keyboard is 0.4 of 1334 pixels.
        ("row 5", "delete page=reason checked=OTHER next=disabled cancel=hidden execute=hidden counter=100 "
                  "root=0,534 detector=on input=shown"),
        ("type " + "a" * 30, "delete page=reason checked=OTHER next=enabled cancel=hidden execute=hidden counter=70 "
                             "root=0,534 detector=on input=shown"),
        ("keyboard 600", "delete page=reason checked=OTHER next=enabled cancel=hidden execute=hidden counter=70 "
                         "root=0,600 detector=on input=shown"),
        ("keyboard 0", "delete page=reason checked=OTHER next=enabled cancel=hidden execute=hidden counter=70 "
                       "root=0,0 detector=off input=shown"),
        # An emoji is two units of the hundred.
        ("type 😀 と 空白", "delete page=reason checked=OTHER next=enabled cancel=hidden execute=hidden counter=93 "
                          "root=0,0 detector=off input=shown"),
        ("type", "delete page=reason checked=OTHER next=disabled cancel=hidden execute=hidden counter=100 "
                 "root=0,0 detector=off input=shown"),
        # A disabled next does nothing.
        ("next", "delete page=reason checked=OTHER next=disabled cancel=hidden execute=hidden counter=100 "
                 "root=0,0 detector=off input=shown"),
        ("type " + "b" * 120, "delete page=reason checked=OTHER next=enabled cancel=hidden execute=hidden counter=0 "
                              "root=0,0 detector=off input=shown"),
        ("keyboard 700", "delete page=reason checked=OTHER next=enabled cancel=hidden execute=hidden counter=0 "
                         "root=0,700 detector=on input=shown"),
        ("tapaway", "delete page=reason checked=OTHER next=enabled cancel=hidden execute=hidden counter=0 "
                    "root=0,0 detector=off input=shown"),
        ("next", CONFIRM.format("OTHER", "0")),
        ("back", "delete page=reason checked=OTHER next=enabled cancel=hidden execute=hidden counter=0 "
                 "root=0,0 detector=off input=shown"),
        ("next", CONFIRM.format("OTHER", "0")),
        ("cancel", LIST.format("TOO_MANY_ERRORS")),
    ]
    code, lines, errors = run(probe, script(*[part for step, _ in steps for part in (step, "print")]))
    expect(code == 0, f"the pages run exits 0 (got {code}: {errors})", lines)
    printed = [line for line in lines if line.startswith("delete ")]
    for i, (step, wanted) in enumerate(steps):
        got = printed[i] if i < len(printed) else None
        expect(got == wanted, f"after {step[:20]!r}:\n    want {wanted}\n    got  {got}")
    expect(lines.count("open AccountDelete Middle") == 1, "the screen opens on the middle layer", lines)

    # Twice the pixels of the canvas: the page rises by half the keyboard.
    code, lines, errors = run(probe, script("open", "row 5", "keyboard 600", "print"), ["--screen", "1500", "2668"])
    expect(code == 0 and lines[-1].endswith("root=0,300 detector=on input=shown"),
           f"600 pixels at twice the scale lift the page 300 (got {code}: {errors})", lines)


def check_open_once_and_again(probe):
    code, lines, errors = run(probe, script("open", "open", "row 4", "open", "print", "back", "advance 1", "open",
                                            "next", "execute"))
    expect(code == 0, f"the open run exits 0 (got {code}: {errors})", lines)
    opened = [line for line in lines if line.startswith("open AccountDelete")]
    expect(len(opened) == 2 and lines.count("closed AccountDelete") == 1,
           "a second open while it is open adds nothing; after it closed, open shows it anew", lines)
    expect(LIST.format("STOPPED_PLAYING") in lines, "an open that added nothing keeps the screen's choice", lines)
    expect('emit ExecuteObs ["TOO_MANY_ERRORS",""]' in lines and lines.count(DIALOG) == 1,
           "the screen opened anew starts on the first row and its execute is heard", lines)


def check_bad_lines(probe):
    # Each exits 2 with one stderr line before the next line runs.
    cases = [
        "account delete print",
        "account delete row 0",
        "account delete next",
        "account delete type a",
        "account delete",
        "open\naccount delete bogus",
        "open\naccount delete open now",
        "open\naccount delete print all",
        "open\naccount delete row 6",
        "open\naccount delete row -1",
        "open\naccount delete row x",
        "open\naccount delete row",
        "open\naccount delete execute",
        "open\naccount delete type words",
        "open\naccount delete keyboard 100",
        "open\naccount delete tapaway",
        "open\naccount delete row 5\naccount delete keyboard -1",
        "open\naccount delete row 5\naccount delete keyboard 16385",
        "open\naccount delete row 5\naccount delete keyboard 1.5",
        "open\naccount delete row 5\naccount delete keyboard 0\naccount delete tapaway",
        "open\naccount delete row 5\naccount delete row 0",
        "open\naccount delete next\naccount delete next",
    ]
    for case in cases:
        body = "".join((line if line.startswith("account") else "account delete " + line) + "\n"
                       for line in case.splitlines())
        code, lines, errors = run(probe, body + "now\n")
        expect(code == 2 and len(errors.strip().splitlines()) == 1 and not any(l.startswith("now ") for l in lines),
               f"{case!r}: exit 2 with one stderr line (got {code}: {errors!r})")
    code, _, errors = run(probe, "account delete row 0\n")
    expect("not open" in errors, f"a command without the screen says so: {errors!r}")


def check_help(probe):
    done = subprocess.run([probe, "--help"], capture_output=True, text=True, timeout=60)
    expect(done.returncode == 0, "--help exits 0")
    for command in ("account delete open", "account delete row I", "account delete next|cancel|execute|back",
                    "account delete type", "account delete keyboard H", "account delete tapaway",
                    "account delete print", "emit ExecuteObs [NAME, TEXT]"):
        expect(command in done.stdout, f"--help describes {command}")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    bin_dir = Path(sys.argv[1]).resolve()
    probe = str(bin_dir / "engageprobe")
    check_deleted_through_three_pages(probe, bin_dir)
    for check in (check_dialog_cancel_sends_nothing, check_failed_deletion_keeps_the_confirmation, check_pages,
                  check_open_once_and_again, check_bad_lines, check_help):
        check(probe)
    return finish("engageprobe deletion checks")


if __name__ == "__main__":
    sys.exit(main())
