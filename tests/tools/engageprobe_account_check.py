#!/usr/bin/env python3
"""Runs engageprobe's account scripts against its in-process local server and checks what it
prints: the new-user road with --signed-out (the day's last account with its "(3/3)" notice and
one switch home, the other limits), the sign-up answers with their dialogs, the sign-in dialogs
for each refusal the server answers, Google- and Apple-linked accounts and the provider codes of
their renewal, the menu's taps with their tracked events and web pages, the provider choice's
status flags, the provider road (its toast, and home for a linked user), the health check, no
secret on any line, --help and the bad lines.

    engageprobe_account_check.py BIN_DIR
"""
import json
import re
import subprocess
import sys
from pathlib import Path

from engageprobe_lines import SEEDS, expect, fail, finish, requests_of, run

LINKED_SEED = SEEDS / "linked_seed.json"
LINKED_APPLE_SEED = SEEDS / "linked_apple_seed.json"
LIMIT_BODY = "アカウントが作成されました\n1日のアカウント作成数には制限があります\n({0}/{1})"



def dialogs_of(lines):
    """[LAYER, TITLE, BODY, BUTTONS] of each dialog line."""
    found = []
    decoder = json.JSONDecoder()
    for line in lines:
        if not line.startswith("dialog "):
            continue
        layer, rest = line[len("dialog "):].split(" ", 1)
        parts, at = [layer], 0
        while at < len(rest):
            value, end = decoder.raw_decode(rest, at)
            parts.append(value)
            at = end + 1
        found.append(parts)
    return found


def check_new_account_roads(probe):
    # The day's count before this account, the limit, the notice (None: none) and the scene the road ends on.
    cases = [
        ("the day's last account", 3, 2, LIMIT_BODY.format(3, 3), "Home"),
        ("an account below the limit", 3, 0, None, "Home"),
        ("no limit at all", 0, 0, "本日のアカウント作成数上限に\n到達しています", "Title"),
    ]
    for name, limit, count, body, scene in cases:
        script = (f"server signup-limit {limit}\nserver signup-count {count}\naccount menu\naccount tap create\n"
                  "account tap start\n")
        if body is not None:
            # The back key right after the press is the dialog's second event.
            script += "press 0\nbackkey\n"
        script += "advance 2\nbackkey\nadvance 2\n"
        code, lines, errors = run(probe, script, ["--signed-out"])
        expect(code == 0, f"{name}: exits 0 (got {code}: {errors})")
        expect(lines[:1] == ["open AccountMenu Back"], f"{name}: the menu opens on the Back layer", lines)
        expect("track NewBtnStart \"\"" in lines and "changeui false" in lines,
               f"{name}: create tracks NewBtnStart and turns to the sign-up group", lines)
        finished = lines.index("track NewBtnFinish \"\"") if "track NewBtnFinish \"\"" in lines else len(lines)
        signups = requests_of(lines, "AuthService.SignUp")
        expect(len(signups) == 1 and lines.index("rpc AuthService.SignUp") > finished,
               f"{name}: start tracks NewBtnFinish, then signs up once", lines)
        expect("open AssetDownload System" in lines, f"{name}: the download screen opens on the System layer", lines)
        bodies = [dialog[2] for dialog in dialogs_of(lines)]
        expect(bodies == ([] if body is None else [body]), f"{name}: the dialogs are {[body]} (got {bodies})", lines)
        scenes = [line for line in lines if line.startswith("scene ")]
        expect(scenes == ["scene " + scene], f"{name}: one switch, to {scene}, the back key after it none ({scenes})",
               lines)
        created = scene == "Home"
        expect(("pref IsSignedUp true" in lines) == created, f"{name}: IsSignedUp is stored only for a new account",
               lines)
        expect(("temp FromCreateAccount true" in lines and "temp TitleToHome true" in lines) == created,
               f"{name}: the switch home notes FromCreateAccount and TitleToHome", lines)
        signins = requests_of(lines, "AuthService.SignIn")
        expect(len(signins) == (1 if created else 0) and all(r["uid"] == "***" for r in signins),
               f"{name}: the new account signs in once, its uid as ***", lines)
        ups = [line for line in lines if line.startswith("loading ")]
        expect(ups[:1] == ["loading true"] and ups[-1:] == ["loading false"],
               f"{name}: the loading indicator goes up and comes down again ({ups})", lines)


def check_signup_answers(probe):
    # The forced result (None: the server's own), the answer line and the dialog (None: none).
    cases = [
        (None, "signup true SUCCESS 1 3 false", None),
        ("ALREADY_REGISTERED", "signup true ALREADY_REGISTERED 0 3 false", None),
        ("SERVICE_CLOSED", "signup false SERVICE_CLOSED 0 3 true", "アカウント作成に失敗しました"),
        ("DEVICE_SUSPENDED", "signup false DEVICE_SUSPENDED 0 3 false", "デバイスが凍結されています"),
    ]
    for result, answer, body in cases:
        script = ("" if result is None else f"server answer AuthService.SignUp {result}\n") + "account signup\n"
        code, lines, errors = run(probe, script, ["--signed-out"])
        expect(code == 0, f"{result}: sign-up run exits 0 (got {code}: {errors})")
        expect([line for line in lines if line.startswith("signup ")] == [answer], f"{result}: answers {answer!r}", lines)
        expect([dialog[2] for dialog in dialogs_of(lines)] == ([] if body is None else [body]),
               f"{result}: the dialog is {body!r}", lines)
        expect(("pref IsSignedUp true" in lines) == answer.startswith("signup true"),
               f"{result}: IsSignedUp is stored only for an account made or found", lines)


def check_signin_refusals(probe):
    cases = [
        ("NOT_FOUND", "アカウントが存在しません", True),
        ("DEVICE_SUSPENDED", "デバイスが凍結されています", False),
        ("ACCOUNT_BANNED", "アカウントがBANされています", False),
        ("NONE", "ログインに失敗しました", False),
        ("CLIENT_UPDATE_REQUIRED", "最新バージョンへ\nアップデートが必要です", False),
    ]
    for result, body, deletes in cases:
        code, lines, errors = run(probe, f"server answer AuthService.SignIn {result}\naccount signin\npress 0\n"
                                         "advance 2\n")
        expect(code == 0, f"{result}: exits 0 (got {code}: {errors})")
        bodies = [dialog[2] for dialog in dialogs_of(lines)]
        expect(bodies == [body], f"{result}: the dialog says {body!r} (got {bodies})", lines)
        expect("signin false" in lines, f"{result}: the sign-in answers false", lines)
        expect(("userdelete" in lines) == deletes and ("scene Title" in lines) == deletes,
               f"{result}: the press {'deletes the local user and goes to the title' if deletes else 'only closes'}",
               lines)
    code, lines, errors = run(probe, "account signin\n")
    expect(code == 0 and "signin true" in lines and not dialogs_of(lines),
           f"an accepted sign-in answers true with no dialog (got {code}: {errors})", lines)
    expect([r["sign_in_type"] for r in requests_of(lines, "AuthService.SignIn")] == ["GUEST"],
           "the seeded guest signs in as a guest", lines)


def check_linked_account(probe):
    for seed in (LINKED_SEED, LINKED_APPLE_SEED):
        code, lines, errors = run(probe, "account signin\n", seed=seed)
        expect(code == 0 and "signin true" in lines, f"{seed.name}: the linked account signs in (got {code}: {errors})",
               lines)
        signins = requests_of(lines, "AuthService.SignIn")
        expect([(r["sign_in_type"], r["idaas_token"], r["uid"]) for r in signins] == [("SOCIAL", "***", "")],
               f"{seed.name}: with a renewed provider token, printed as ***", lines)
    cases = [
        ("14", "アカウントが存在しません", True),
        ("18", "再ログインが必要です", True),
        ("7", "ログインに失敗しました\nエラーコード：7", False),
    ]
    for provider_code, body, deletes in cases:
        code, lines, errors = run(probe, f"idp fail-next {provider_code}\naccount signin\npress 0\nadvance 2\n",
                                  seed=LINKED_SEED)
        expect(code == 0, f"code {provider_code}: exits 0 (got {code}: {errors})")
        expect(not requests_of(lines, "AuthService.SignIn"), f"code {provider_code}: nothing reaches the server", lines)
        bodies = [dialog[2] for dialog in dialogs_of(lines)]
        expect(bodies == [body] and "signin false" in lines, f"code {provider_code}: the dialog {body!r} ({bodies})",
               lines)
        expect(("userdelete" in lines) == deletes and ("scene Title" in lines) == deletes,
               f"code {provider_code}: the press {'deletes the user' if deletes else 'only closes'}", lines)
    code, lines, errors = run(probe, "account signin\n", ["--signed-out"], seed=LINKED_SEED)
    expect(code == 2 and len(errors.strip().splitlines()) == 1,
           f"a link with nothing signed in is refused (got {code}: {errors!r})")


def check_menu_taps(probe):
    code, lines, errors = run(probe, "account menu\naccount tap create\naccount tap terms\nbackkey\n"
                                     "account tap privacy\nbackkey\naccount tap back\nbackkey\n", ["--signed-out"])
    expect(code == 0, f"menu run exits 0 (got {code}: {errors})")
    events = [line for line in lines if line.startswith(("track ", "changeui ", "onclose", "web "))]
    expect([re.sub(r"http://127\.0\.0\.1:\d+", "HOST", line) for line in events] ==
           ["track NewBtnStart \"\"", "changeui false", "track NewBtnKiyaku \"\"", "web HOST/web/terms \"利用規約\"",
            "track NewBtnPolicy \"\"", "web HOST/web/privacy \"プライバシーポリシー\"", "changeui true", "onclose"],
           "each tap tracks its event, the pages open with their titles, back returns, the back key closes", lines)
    expect(lines[-1:] == ["closed AccountMenu"], "the menu closes last", lines)
    code, lines, errors = run(probe, "account menu\naccount tap create\naccount dispose\n", ["--signed-out"])
    expect(code == 0 and "closed AccountMenu" in lines and "onclose" not in lines,
           f"disposing the presenter closes its menu without the title's close call (got {code}: {errors})", lines)


def check_login_dialog(probe):
    code, lines, errors = run(probe, "account menu\naccount tap login\naccount login print\naccount login status 12\n"
                                     "account login print\naccount login status 1\naccount login print\n"
                                     "account login status 4\naccount login print\n"
                                     "account login back\n", ["--signed-out"])
    expect(code == 0, f"login run exits 0 (got {code}: {errors})")
    expect([line for line in lines if line.startswith("login ")] ==
           ["login google=enabled apple=enabled", "login google=disabled apple=disabled",
            "login google=enabled apple=enabled", "login google=disabled apple=enabled"],
           "the status flags disable Google (4) and Apple (8) only", lines)
    expect("closed AccountLoginDialog" in lines, "back closes the provider choice", lines)
    code, lines, errors = run(probe, "idp google cancel\naccount menu\naccount tap login\naccount login google\n"
                                     "advance 2\n", ["--signed-out"])
    expect(code == 0, f"provider run exits 0 (got {code}: {errors})")
    health = lines.index("rpc SystemService.HealthCheck") if "rpc SystemService.HealthCheck" in lines else len(lines)
    toasts = [line for line in lines if line.startswith("toast ")]
    expect(toasts == ["toast \"ログイン失敗\" 1.5"] and health < lines.index(toasts[0]) if toasts else False,
           "a cancelled provider sign-in asks the server's health first, then toasts its failure", lines)
    expect(not requests_of(lines, "AuthService.SignIn") and lines.count("loading true") == lines.count("loading false"),
           "no sign-in is sent and the indicator is down again", lines)
    # The provider's user of a linked account: health, then the provider's token signs in, then home.
    code, lines, errors = run(probe, "account menu\naccount tap login\naccount login google\nadvance 2\n",
                              seed=LINKED_SEED)
    expect(code == 0, f"accepted provider run exits 0 (got {code}: {errors})")
    calls = [line for line in lines if line in ("rpc SystemService.HealthCheck", "rpc AuthService.SignIn")]
    signins = requests_of(lines, "AuthService.SignIn")
    expect(calls == ["rpc SystemService.HealthCheck", "rpc AuthService.SignIn"] and
           [r["sign_in_type"] for r in signins] == ["SOCIAL"],
           "the health check comes before the provider's sign-in", lines)
    expect([line for line in lines if line.startswith("scene ")] == ["scene Home"] and not dialogs_of(lines),
           "an accepted provider sign-in goes home once, with no dialog", lines)


def check_health(probe):
    code, lines, errors = run(probe, "account health\nserver fail SystemService.HealthCheck\naccount health\npress 0\n")
    expect(code == 0, f"health run exits 0 (got {code}: {errors})")
    answers = [line for line in lines if line.startswith("health ")]
    expect(answers == ["health true", "health false"], f"an answering server is healthy, a failed one not ({answers})",
           lines)
    expect(len(dialogs_of(lines)) == 1 and lines.index(answers[-1]) > lines.index(
        next(line for line in lines if line.startswith("dialog "))) if len(answers) == 2 else False,
           "the failure shows one error dialog before its answer", lines)


def check_no_secrets(probe):
    code, lines, errors = run(probe, "account signin\naccount health\n", seed=LINKED_SEED)
    code2, lines2, _ = run(probe, "server signup-count 0\naccount menu\naccount tap create\naccount tap start\n"
                                  "advance 2\n", ["--signed-out"])
    text = "\n".join(lines + lines2)
    # ID tokens are three dotted Base64 parts; the random uids and server tokens are long hex or Base64.
    leaks = re.findall(r"[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}|[0-9a-f]{48,}", text)
    expect(code == 0 and code2 == 0 and not leaks, f"no token or uid is printed (found {leaks[:3]})")


def check_help(probe):
    done = subprocess.run([probe, "--help"], capture_output=True, text=True, timeout=60)
    words = ["account menu", "account tap", "account login", "account signin", "account signup", "account start",
             "account health", "account dispose", "server answer", "server signup-limit", "server signup-count",
             "idp google", "idp fail-next", "changeui", "onclose", "track", "pref", "temp", "userdelete", "web",
             "loading", "server fail", "activity init"]
    missing = [word for word in words if word not in done.stdout]
    expect(done.returncode == 0 and not missing, f"--help lists the account commands and events (missing {missing})")


def check_bad_lines(probe):
    cases = [
        "account", "account fly", "account menu now", "account tap create", "account tap nowhere",
        "account login", "account login print", "account login google", "account login status 12",
        "account login status 16", "account login status -1", "account signin twice",
        "server answer AuthService.SignIn", "server answer AuthService.SignIn BOGUS",
        "server answer HomeService.GetHome SUCCESS", "server answer SystemService.HealthCheck SUCCESS",
        "server answer AuthService.Wakeup SUCCESS", "server signup-limit 1001", "server signup-limit -1",
        "server signup-count x", "server signup-count", "idp", "idp google maybe", "idp fail-next 0",
        "idp fail-next 2147483648", "idp fail-next",
    ]
    for line in cases:
        code, lines, errors = run(probe, line + "\nnow\n", ["--signed-out"])
        expect(code == 2 and errors.startswith("engageprobe: line 1:") and len(errors.strip().splitlines()) == 1 and
               not any(l.startswith("now ") for l in lines),
               f"{line!r}: exit 2 with one stderr line before the next line runs (got {code}: {errors!r})")
    code, lines, errors = run(probe, "account menu\naccount tap start\n", ["--signed-out"])
    expect(code == 2 and "not shown" in errors, f"a button of the hidden group takes no tap (got {code}: {errors!r})")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    probe = str(Path(sys.argv[1]).resolve() / "engageprobe")
    for check in (check_new_account_roads, check_signup_answers, check_signin_refusals, check_linked_account, check_menu_taps,
                  check_login_dialog, check_health, check_no_secrets, check_help, check_bad_lines):
        check(probe)
    return finish("engageprobe account checks")


if __name__ == "__main__":
    sys.exit(main())
