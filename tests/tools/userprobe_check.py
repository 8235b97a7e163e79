#!/usr/bin/env python3
"""Runs userprobe scripts against its in-process seeded local server and checks what it prints:
a seeded guest's sign-in with its wallet, tickets (one reminder per distinct expiry) and forced
news in order; the inventory over the master fixtures; follows, fan clubs, favourites, wishes and
reports against the seeded limits; the activity summary and badges; the push token, clear and
the user's deletion, whose wired answer deletes the local database as the usage says; and the bad
lines and arguments.

    userprobe_check.py BIN_DIR MASTER_DIR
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
                # Within the reminder's six hours: counted, but no reminder.
                {"ticket_id": "t4", "ticket_type": "R", "expiry_time": str(START_MS + 60 * 1000)},
            ]},
            "wish_list": ["item-001"],
            "force_pop_news_list": [{"id": "n1"}, {"id": "n2"}],
            "post_pin_count": 2,
            "initial_trial": True,
            "profile": {"name": "Ann", "player_code": "P-ann", "mid": "mid-ann",
                        "avatars": [{"avatar_id": 7}, {"avatar_id": 3}]},
        },
        "items": [{"id": "item-003", "count": 3}],
        "following": ["mid-bob"],
        "fanclubs": {"mid-cat": "JOINED"},
    }],
    "users": ["mid-bob", "mid-cat", "mid-dan"],
    "posts": ["post-1", "post-2"],
    "limits": {"favorite": 1, "wish": 2, "follow_daily": 1, "report_daily": 1},
}

REMINDER = "reminder TicketExpire 🎟本日23:59まで|有効期限が本日23:59までのチケットがあります"
# The sign-in's answer reaches the app about 33 ms after the start; delays are whole seconds.
SIGNED_IN = ["rpc AuthService.SignIn", f"{REMINDER} {20 * 3600 - 6 * 3600 - 1}",
             f"{REMINDER} {10 * 3600 - 6 * 3600 - 1}", "signin SUCCESS 0"]

CASES = [
    ("a seeded guest signs in: state, wallet, tickets with one reminder per expiry, forced news in order",
     "signin\nstate\nwallet\ntickets\nticket-ids SSR 5\nticket-ids SSR 1\nticket-ids R 1\nnews\nnews\nnews\n"
     "exist-wish\n",
     SIGNED_IN + ["state mid=mid-ann lang=ja userid=P-ann pins=2 trial=true avatars=7,3", "wallet 12.5 3 15.5",
                  "tickets 4", "type N 1 1767297600000", "type R 1 1767225660000", "type SR 0 0",
                  "type SSR 2 1767261600000", "type MS_10 0 0", "type CHOICE_N 0 0", "type CHOICE_R 0 0",
                  "type CHOICE_SR 0 0", "type CHOICE_SSR 0 0", "ids t1,t2", "ids t1", "ids t4", "news n1",
                  "rpc NewsService.ReadNews", "news n2", "rpc NewsService.ReadNews", "news none", "true"]),
    ("validity on the server clock: the R ticket ends after a minute",
     "signin\nadvance 59\nticket-ids R 1\nadvance 1\nticket-ids R 1\ntickets\n",
     SIGNED_IN + ["ids t4", "ids ", "tickets 3", "type N 1 1767297600000", "type R 0 0", "type SR 0 0",
                  "type SSR 2 1767261600000", "type MS_10 0 0", "type CHOICE_N 0 0", "type CHOICE_R 0 0",
                  "type CHOICE_SR 0 0", "type CHOICE_SSR 0 0"]),
    ("the inventory over the master: loaded entries, grants, new ids, removals, unknown ids, clear",
     "signin\nmaster\ninventory\nitems\nupsert item-003 2\nupsert item-004 1\nupsert item-005 0\n"
     "upsert unknown 1\nupsert item-004 -5\npossess item-003\npossess item-006\nitems\nclear\nitems\n",
     SIGNED_IN + ["rpc MasterService.GetMaster", "master true", "rpc UserItemService.OwnedItems", "inventory ok",
                  "item item-003 3", "upsert item-003 2 false", "upsert item-004 1 true", "upsert item-005 0 false",
                  "upsert unknown 0 false", "upsert item-004 -5 false", "5", "-1", "item item-003 5",
                  "item item-004 0", "item item-005 0"]),
    ("a load without an access token fails towards the caller",
     "inventory\n",
     ["rpc UserItemService.OwnedItems", "inventory error Unauthenticated"]),
    ("follows switch after the server agreed; the daily limit and a joined fan club refuse",
     "signin\nrelation mid-bob FOLLOWING\nrelation mid-dan NO_RELATION\nrelation mid-cat FRIEND\n"
     "follow mid-dan on\nadvance 3\nfollow mid-bob off\nadvance 3\nfollow mid-bob on\nadvance 3\n"
     "follow mid-cat off\nadvance 3\n",
     SIGNED_IN + ["rpc SocialService.Follow", "toast フォローしました 1.5", "rpc SocialService.Unfollow",
                  "toast フォローを解除しました 1.5", "rpc SocialService.Follow",
                  "toast 1日のフォロー回数上限に達したためフォローできませんでした 1.5", "rpc SocialService.Unfollow",
                  "toast ファンクラブ加入中は解除できません 1.5"]),
    ("fan clubs: a request is pending, a member cannot request again, leaving, an unknown user",
     "signin\nfan status mid-dan\nfan join mid-dan follow\nfan status mid-dan\nfan join mid-cat\nfan leave mid-cat\n"
     "fan status mid-cat\nfan join nobody\n",
     SIGNED_IN + ["fan mid-dan NONE", "rpc FanclubService.RequestJoin", "fan SUCCESS", "fan mid-dan PENDING",
                  "rpc FanclubService.RequestJoin", "fan ALREADY_JOINED", "rpc FanclubService.Leave", "fan SUCCESS",
                  "fan mid-cat NONE", "rpc FanclubService.RequestJoin", "fan NOT_FOUND"]),
    ("favourites: the limit is told before its dialog, an unfavourite, an unknown post",
     "signin\nfavorite-register post-1 false\nfavorite-register post-2 false\nfavorite-register post-9 false\n"
     "favorite post-1 on\nfavorite post-2 on\nfavorite post-1 off\nfavorite post-9 on\nadvance 3\nadvance 3\n",
     # Toasts queue: each opens when the one before has closed.
     SIGNED_IN + ["rpc PostService.FavoritePost", "favorite post-1 true", "toast コレクションに保存しました 1.5",
                  "rpc PostService.FavoritePost", "favorite-limit",
                  "dialog Front |お気に入り登録数上限に達したため、\\nお気に入り登録できませんでした|OK",
                  "rpc PostService.UnfavoritePost", "favorite post-1 false", "rpc PostService.FavoritePost",
                  "toast お気に入り登録上限に達しています 1.5", "toast コーデが見つかりませんでした 1.5"]),
    ("wishes: a new one, the list's limit, an unwish; the any-wish flag follows",
     "signin\nwish item-002 on\nadvance 3\nwish item-007 on\nwish item-001 off\nwish item-002 off\nexist-wish\n",
     SIGNED_IN + ["rpc UserItemService.Wish", "toast ウィッシュリストに登録しました 1.5", "rpc UserItemService.Wish",
                  "wish-failed item-007",
                  "dialog Front |ウィッシュリストが登録上限に達しています\\nウィッシュリストを整理してください|OK",
                  "rpc UserItemService.Unwish", "rpc UserItemService.Unwish", "false"]),
    ("reports against the daily limit and an unknown user",
     "signin\nreport user mid-bob SPAM\nreport user mid-dan ABUSE\nreport user nobody SPAM\n",
     SIGNED_IN + ["rpc ReportService.report", "report SUCCESS", "rpc ReportService.report",
                  "report OVER_DAILY_LIMIT", "rpc ReportService.report", "report NOT_FOUND"]),
    ("the activity summary and badges on the stream, also after a second sign-in",
     "signin\nsummary {\"activityDetails\": {\"comment\": 2, \"follow\": 1, \"giftbox\": 4},"
     " \"badgeList\": [{\"badgeType\": \"ACTIVITY\", \"timestamp\": \"1767225700000\"},"
     " {\"badgeType\": \"CHAT\", \"timestamp\": \"1767225700000\"}]}\n"
     "badge-reset Activity\nsignin\nsummary {\"activityDetails\": {\"comment\": 2, \"follow\": 1, \"giftbox\": 4}}\n"
     "summary {\"badgeList\": [{\"badgeType\": \"ACTIVITY\", \"timestamp\": \"1767225600000\"}]}\n",
     SIGNED_IN + ["summary 2,0,0,0,0,0,0,1,4", "badge Activity true", "badge Chat true", "badge Activity false",
                  "rpc AuthService.SignIn", "signin SUCCESS 0", "summary 0,0,0,0,0,0,0,0,0"]),
    ("the push token: sent at the change and at each sign-in, never twice for the same one",
     "fcm tok-secret-1\nsignin\nfcm tok-secret-1\nfcm tok-secret-2\n",
     ["rpc AuthService.UpdateFCMToken", "rpc AuthService.SignIn", "rpc AuthService.UpdateFCMToken",
      f"{REMINDER} {20 * 3600 - 6 * 3600 - 1}", f"{REMINDER} {10 * 3600 - 6 * 3600 - 1}", "signin SUCCESS 0",
      "rpc AuthService.UpdateFCMToken"]),
    ("clear and the user's deletion",
     "signin\nclear\nwallet\ntickets\nnews\nexist-wish\nuserdelete\nstate\n",
     SIGNED_IN + ["wallet 0 0 0", "tickets 0", "type N 0 0", "type R 0 0", "type SR 0 0", "type SSR 0 0",
                  "type MS_10 0 0", "type CHOICE_N 0 0", "type CHOICE_R 0 0", "type CHOICE_SR 0 0",
                  "type CHOICE_SSR 0 0", "news none", "false", "event DeleteUserEvent",
                  "event ChangeUserEvent default", "state mid= lang=ja userid= pins=0 trial=false avatars="]),
]

BAD = ["bogus", "signin now", "ticket-ids XX 1", "ticket-ids NONE 1", "ticket-ids SSR x", "upsert a b", "upsert a",
       "advance -1", "advance x", "wish item-1 maybe", "follow mid-bob on", "favorite post-1 on",
       "favorite-register post-1 yes", "relation mid-bob BEST", "fan", "fan join", "fan join m now", "fan status",
       "report post p SPAM", "report user m NICE", "badge-reset Gift", "summary", "summary {\"activityDetails\": 3}",
       "summary not json", "possess", "items now"]


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(probe, arguments, script, folder):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    return subprocess.run([probe, *arguments], input=script, cwd=folder, env=environment, timeout=300,
                          capture_output=True, text=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    probe = str(Path(sys.argv[1]).resolve() / "userprobe")
    master = str(Path(sys.argv[2]).resolve())
    with tempfile.TemporaryDirectory() as folder:
        seed = Path(folder) / "seed.json"
        seed.write_text(json.dumps(SEED))
        for name, script, expected in CASES:
            with tempfile.TemporaryDirectory() as own:
                result = run(probe, ["--seed", str(seed), "--master", master], script, own)
            lines = [line for line in result.stdout.splitlines() if line]
            if result.returncode != 0 or lines != expected:
                fail(f"{name}: exit {result.returncode}, printed {lines}, expected {expected}; {result.stderr.strip()}")
            if "secret" in result.stdout + result.stderr:
                fail(f"{name}: the push token was printed")

        # A summary needs the stream of a signed-in user; without one the run fails.
        result = run(probe, ["--seed", str(seed)], "summary {}\n", folder)
        if result.returncode != 1 or len(result.stderr.strip().splitlines()) != 1:
            fail(f"a summary without a stream gave exit {result.returncode} and stderr {result.stderr!r}")
        for line in BAD:
            result = run(probe, ["--seed", str(seed)], "# a comment\n\n" + line + "\n", folder)
            errors = result.stderr.strip().splitlines()
            if result.returncode != 2 or len(errors) != 1 or not errors[0].startswith("userprobe: line 3: "):
                fail(f"{line!r} gave exit {result.returncode} and stderr {result.stderr!r}")
        for arguments in ([], ["--seed"], ["--bogus", "x"], ["--seed", str(seed), "--master"]):
            result = run(probe, arguments, "", folder)
            if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1:
                fail(f"{arguments} gave exit {result.returncode} and stderr {result.stderr!r}")
        for flag in ("--help", "-h"):
            result = run(probe, [flag], "", folder)
            if result.returncode != 0 or not result.stdout.startswith("usage: userprobe"):
                fail(f"{flag} gave exit {result.returncode}")
        # The app's answers to the user model's messages are wired, and the usage says which: the
        # user's deletion deletes the local database of PLUMETTA_DATA, which a plain run keeps.
        usage = " ".join(run(probe, ["--help"], "", folder).stdout.split())
        for answer in ("DeleteUserEvent (userdelete) deletes the per-user local database",
                       "ChangeUserEvent switches the local database"):
            if answer not in usage:
                fail(f"the usage does not say that {answer}")
        localdb = str(Path(probe).parent / "localdb")
        sticker = "https://example.test/kept.gif"
        with tempfile.TemporaryDirectory() as own:
            saved = run(localdb, ["sticker", "save", sticker], "", own)
            if saved.returncode != 0:
                fail(f"localdb could not save a sticker: {saved.stderr.strip()}")
            for script, kept in (("signin\nstate\n", True), ("signin\nuserdelete\n", False)):
                result = run(probe, ["--seed", str(seed)], script, own)
                listed = run(localdb, ["sticker", "list"], "", own)
                if result.returncode != 0 or (sticker in listed.stdout) != kept:
                    fail(f"after {script!r} the local database {'lost' if kept else 'kept'} its sticker: "
                         f"{listed.stdout!r} {result.stderr.strip()}")
        result = run(probe, ["--seed", str(Path(folder) / "missing.json")], "", folder)
        if result.returncode != 1:
            fail(f"a missing seed file gave exit {result.returncode}")
    print("OK")


if __name__ == "__main__":
    main()
