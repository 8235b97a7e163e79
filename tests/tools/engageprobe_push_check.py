#!/usr/bin/env python3
"""Runs engageprobe's push and local notification scripts and checks what it prints: a cached
like-challenge notice scheduled again at the same fire time by the sign-in of a later run over the
same data folder and dropped by a run after that time; the permission and SDK settings, the answers
of the permission request, the push registration with its token sent once, push messages, the
local notices' channels, delays and clearing, and the bad lines.

    engageprobe_push_check.py BIN_DIR
"""
import sys
import tempfile
from pathlib import Path

from engageprobe_lines import expect, finish, notices_of, requests_of, run

LIKE_CHANNEL = 'channel NewLikeChallenge "いいねチャレンジ" "新しいいいねチャレンジ発生を通知" 4 true'
PLUMETTA_CHANNEL = 'channel Plumetta "Plumetta" "Plumettaの通知" 4 true'
NOTIFY_PERMISSION = "android.permission.POST_NOTIFICATIONS"


def check_cached_notice_survives_restart(probe):
    # In +09:00 the fire times print as the phone's local time; the delay's fraction is dropped.
    zone = ["--tz", "+09:00"]
    with tempfile.TemporaryDirectory() as folder:
        data = Path(folder) / "data"
        code, lines, errors = run(probe, 'local addcache NewLikeChallenge true [["新着", "チャレンジ開始", 7200.9]]\n'
                                  "local cache\n", zone, data=data)
        expect(code == 0, f"first run exits 0 (got {code}: {errors})", lines)
        expect(LIKE_CHANNEL in lines, "the first notice of the type registers its channel", lines)
        notices = notices_of(lines)
        expect([n[1:] for n in notices] == [["NewLikeChallenge", "新着", "チャレンジ開始", "2026-01-01T11:00:00", 1]],
               "one notice two hours on, local time, badge 1", lines)
        expect(lines[-2:] == ['cache NewLikeChallenge "新着" "チャレンジ開始" 2026-01-01T11:00:00', "cache end"],
               "the cache holds the notice with its local time", lines)

        code, lines, errors = run(probe, "now\nlocal cache\n", zone + ["--start", "2026-01-01T01:00:00"], data=data)
        expect(code == 0, f"an hour later: exits 0 (got {code}: {errors})", lines)
        again = notices_of(lines)
        expect([n[1:] for n in again] == [["NewLikeChallenge", "新着", "チャレンジ開始", "2026-01-01T11:00:00", 1]],
               "an hour later the sign-in schedules the notice again at the same fire time", lines)
        expect("now 2026-01-01T10:00:00" in lines and lines.index("now 2026-01-01T10:00:00") >
               lines.index(LIKE_CHANNEL) if LIKE_CHANNEL in lines else False,
               "the re-registration comes before the script, with its channel", lines)
        expect(lines[-2:] == ['cache NewLikeChallenge "新着" "チャレンジ開始" 2026-01-01T11:00:00', "cache end"],
               "the cache still holds it", lines)

        code, lines, errors = run(probe, "local cache\n", zone + ["--start", "2026-01-01T02:00:01"], data=data)
        expect(code == 0, f"after the fire time: exits 0 (got {code}: {errors})", lines)
        expect(not notices_of(lines) and lines == ["cache end"],
               "after the fire time nothing is scheduled and the cache is empty", lines)


def check_permission_settings(probe):
    # SdkLevel, NotificationPermission, NotificationsEnabled -> ask, authorized.
    cases = [
        ("32", "missing", "true", "true", "true"),
        ("32", "missing", "false", "true", "false"),
        ("33", "missing", "true", "false", "false"),
        ("33", "granted", "false", "true", "true"),
        ("34", "missing", "true", "false", "false"),
    ]
    for sdk, permission, enabled, ask, authorized in cases:
        settings = {"PLUMETTA_SDKLEVEL": sdk, "PLUMETTA_NOTIFICATIONPERMISSION": permission,
                    "PLUMETTA_NOTIFICATIONSENABLED": enabled}
        code, lines, errors = run(probe, "push ask\npush authorized\n", settings=settings)
        expect(code == 0 and lines == [f"ask {ask}", f"authorized {authorized}"],
               f"SDK {sdk}, {permission}, enabled {enabled}: ask {ask}, authorized {authorized} (got {code}: {errors})",
               lines)

    # The answer set -> the request's value and whether the permission is granted after it.
    for answer, requested, authorized in (("granted", "true", "true"), ("denied", "true", "false"),
                                          ("never", "false", "false")):
        code, lines, errors = run(probe, f"push answer {answer}\npush request\npush authorized\n")
        expect(code == 0 and lines == [f"permission-asked {NOTIFY_PERMISSION}", f"requested {requested}",
                                       f"authorized {authorized}"],
               f"answer {answer}: the prompt is asked, requested {requested} (got {code}: {errors})", lines)
    code, lines, errors = run(probe, "push request\n", settings={"PLUMETTA_SDKLEVEL": "32"})
    expect(code == 0 and lines == ["requested true"], "below Android 13 the request asks nothing", lines)


def check_registration(probe):
    settings = {"PLUMETTA_PUSHTOKEN": "token-from-settings"}
    script = ("push message-data\npush init\npush init\npush message Sale|Half price today\npush message-data\n"
              "push tokenevent token-from-settings\npush tokenevent token-two\npush tokenevent token-two\n")
    code, lines, errors = run(probe, script, settings=settings)
    expect(code == 0, f"registration exits 0 (got {code}: {errors})", lines)
    expect([l for l in lines if l in ("client-permission-asked", "gettoken")] ==
           ["client-permission-asked", "gettoken"] * 2,
           "each init asks the client's permission (still missing) and gets the token", lines)
    sent = requests_of(lines, "AuthService.UpdateFCMToken")
    expect(len(sent) == 2, f"the token goes to the server once per change ({len(sent)} calls)", lines)
    expect("token-from-settings" not in "\n".join(lines) and "token-two" not in "\n".join(lines),
           "no token is printed in the clear", lines)
    notices = notices_of(lines)
    expect([n[1:4] for n in notices] == [["Plumetta", "Sale", "Half price today"]],
           "one message with a notification part makes one Plumetta notice; data only none", lines)
    expect(PLUMETTA_CHANNEL in lines and lines.index(PLUMETTA_CHANNEL) < lines.index(next(
        l for l in lines if l.startswith("notice "))) if notices else False, "its channel comes first", lines)

    for name, off in (("push unavailable", {"PLUMETTA_PUSHAVAILABLE": "false"}),
                      ("a failing core", {"PLUMETTA_PUSHCOREVALID": "false"})):
        code, lines, errors = run(probe, "push init\npush message a|b\n", settings=dict(settings, **off))
        expect(code == 0 and lines == [], f"{name}: init and messages do nothing (got {code}: {errors})", lines)

    code, lines, errors = run(probe, "push answer granted\npush request\npush init\n", settings=settings)
    expect("gettoken" in lines and "client-permission-asked" not in lines,
           "with the permission granted the client is not asked again", lines)


def check_local_notices(probe):
    script = ('local add Unknown true [["x", "y", 5]]\n'
              'local add Plumetta false [["first", "one", 90.9]]\n'
              'local add Plumetta true [["second", "two", 0.5], ["third", "three", -30]]\n'
              "local cache\nlocal clearall\n")
    code, lines, errors = run(probe, script)
    expect(code == 0, f"local notices exit 0 (got {code}: {errors})", lines)
    notices = notices_of(lines)
    expect([n[2:] for n in notices] == [["first", "one", "2026-01-01T00:01:30", 1],
                                        ["second", "two", "2026-01-01T00:00:00", 1],
                                        ["third", "three", "2026-01-01T00:00:00", 1]],
           "Unknown schedules nothing; 90.9 s is 90 s; a fraction and a negative delay fire at once", lines)
    if len(notices) == 3:
        first = notices[0][0]
        expect(notices[1][0] > first and notices[2][0] > notices[1][0], "ids increase", lines)
        expect(lines.index(f"cancel {first}") < lines.index(next(l for l in lines if '"second"' in l)),
               "the second add with clear cancels the first before it schedules", lines)
    expect([l for l in lines if l.startswith("channel ")] == [PLUMETTA_CHANNEL], "one channel, registered once", lines)
    expect("cache end" in lines and not any(l.startswith("cache ") and l != "cache end" for l in lines),
           "add caches nothing", lines)
    expect(lines[-1] == "cancelall", "clearall cancels everything", lines)

    code, lines, errors = run(probe, "push focus\nlocal rereg\n")
    expect(code == 0 and lines[:1] == ["cancelshown"], f"the focus clears the tray first (got {code}: {errors})", lines)
    expect("cancelall" in lines and not notices_of(lines), "rereg with an empty cache cancels and schedules nothing",
           lines)


def check_bad_lines(probe):
    cases = [
        "push", "push nothing", "push ask now", "push answer", "push answer maybe", "push request 1",
        "push message no-bar", "push message", "push tokenevent", "push authorized yes",
        "local", "local add", "local add Bogus true []", "local add Plumetta maybe []", "local add Plumetta true {",
        'local add Plumetta true {"a": 1}', "local add Plumetta true [[1, 2, 3]]", 'local add Plumetta true [["a", "b"]]',
        'local addcache Plumetta true [["a", "b", 1e300]]', "local cache all", "local rereg now",
    ]
    for line in cases:
        code, lines, errors = run(probe, line + "\nnow\n")
        expect(code == 2 and errors.startswith("engageprobe: line 1:") and len(errors.strip().splitlines()) == 1 and
               not any(l.startswith("now ") for l in lines),
               f"{line!r}: exit 2 with one stderr line before the next line runs (got {code}: {errors!r})")


def check_help(probe):
    code, lines, errors = run(probe, "", ["--help"])
    text = "\n".join(lines)
    expect(code == 0 and all(word in text for word in ("push ask", "local addcache", "notice ID CHANNEL",
                                                         "PushCoreValid")),
           "--help names the push and local commands and the settings", lines)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    probe = str(Path(sys.argv[1]).resolve() / "engageprobe")
    for check in (check_cached_notice_survives_restart, check_permission_settings, check_registration,
                  check_local_notices, check_bad_lines, check_help):
        check(probe)
    return finish("engageprobe push checks")


if __name__ == "__main__":
    sys.exit(main())
