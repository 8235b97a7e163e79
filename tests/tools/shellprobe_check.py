#!/usr/bin/env python3
"""Runs shellprobe scripts against its in-process local server and checks the events it prints:
the focus table with the wake-up call, the token-refresh and identity-provider dialogs with their
buttons, the favourite toast and limit dialog, and the bad lines.

    shellprobe_check.py BIN_DIR
"""
import subprocess
import sys
import tempfile
from pathlib import Path

CASES = [
    ("focus: 7.0 s is immediate, 7.001 s wakes the server, whose SUCCESS reloads the master data",
     "goto Home\nsession\nfocus lose\nadvance 7\nfocus gain\nwait\nfocus lose\nadvance 7.001\nfocus gain\nwait\n",
     ["scene Home", "master-load", "focus Unfocus", "badge-clear", "focus FocusImmediately", "focus Unfocus",
      "badge-clear", "focus Focus", "rpc AuthService.Wakeup", "master-load", "rpc MasterService.GetMaster"]),
    ("focus: the first gain is never immediate and without a session sends nothing",
     "goto Coord\nfocus gain\nwait\n",
     ["scene Coord", "master-load", "badge-clear", "focus Focus"]),
    ("focus: nothing at all on the title", "goto Title\nsession\nfocus lose\nadvance 30\nfocus gain\nwait\n",
     ["scene Title"]),
    ("focus: a NONE answer does nothing more",
     "goto Coord\nsession\nwakeup-answer 0\nfocus lose\nadvance 8\nfocus gain\nwait\n",
     ["scene Coord", "master-load", "focus Unfocus", "badge-clear", "focus Focus", "rpc AuthService.Wakeup"]),
    ("focus: an update-required answer opens the forced update, whose button returns to the title",
     "goto Home\nsession\nwakeup-answer 5\nfocus lose\nadvance 8\nfocus gain\nwait\npress 0\nwait\n",
     ["scene Home", "master-load", "focus Unfocus", "badge-clear", "focus Focus", "rpc AuthService.Wakeup",
      "dialog Front |最新バージョンへ\\nアップデートが必要です|ストアへ", "scene Title"]),
    ("refresh results: each dialog's button returns to the title",
     "goto Home\nrefresh-result 7\nrefresh-result 2\nwait\npress 0\nwait\n",
     ["scene Home", "master-load", "dialog Front エラー|タイトルに戻ります|OK", "dialog Front エラー|タイトルに戻ります|OK",
      "scene Title"]),
    ("refresh results: the back key also returns to the title; SUCCESS shows nothing",
     "goto Home\nrefresh-result 1\nrefresh-result 5\nwait\npress -1\nwait\n",
     ["scene Home", "master-load", "dialog Front エラー|アカウントがBANされています|OK", "scene Title"]),
    ("provider errors: 14 deletes the local user on the back key, 17 shows nothing, 18 on the button",
     "goto Home\nprovider-error 14\nwait\npress -1\nwait\nprovider-error 17\nwait\n"
     "goto Home\nprovider-error 18\nwait\npress 0\nwait\n",
     ["scene Home", "master-load", "dialog Front エラー|アカウントが存在しません|OK", "user-delete", "scene Title",
      "scene Home", "master-load", "dialog Front エラー|再ログインが必要です|OK", "user-delete", "scene Title"]),
    ("favourites: a toast when added, nothing when removed, a dialog at the limit",
     "goto Home\nfavorite 5 true\nwait\nfavorite 5 false\nwait\nfavorite-limit\nwait\n",
     ["scene Home", "master-load", "toast コレクションに保存しました 1.5",
      "dialog Front |お気に入り登録数上限に達したため、\\nお気に入り登録できませんでした|OK"]),
]

BAD = ["bogus", "goto Nowhere", "goto", "focus maybe", "advance -1", "advance x", "favorite 5 maybe",
       "press two", "wakeup-answer -3"]


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(probe, script, folder):
    return subprocess.run([probe], input=script, cwd=folder, timeout=300, capture_output=True, text=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    probe = str(Path(sys.argv[1]).resolve() / "shellprobe")
    with tempfile.TemporaryDirectory() as folder:
        for name, script, expected in CASES:
            result = run(probe, script, folder)
            lines = [line for line in result.stdout.splitlines() if line]
            if result.returncode != 0 or lines != expected:
                fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")
        for line in BAD:
            result = run(probe, line + "\n", folder)
            errors = result.stderr.strip().splitlines()
            if result.returncode != 2 or len(errors) != 1:
                fail(f"{line!r} gave exit {result.returncode} and stderr {result.stderr!r}")
        result = run(probe, "press 0\n", folder)
        if result.returncode != 1:
            fail(f"a press without a dialog gave exit {result.returncode}")
    print("OK")


if __name__ == "__main__":
    main()
