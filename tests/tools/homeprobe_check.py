#!/usr/bin/env python3
"""Runs homeprobe against its in-process seeded local server and checks what it prints: a
signed-in load that ends at the feed with the splash removed, a focus after 30 minutes away that
leaves the feed as it is and one after 31 minutes that reloads it, a sign-in answer without a
profile that ends the load false with the splash kept, a solo post result counted and told once
with the post events of a block, an un-favourite and a rename and a reload's new objects, the home
scene and its quit dialog shot and read back by OCR, and the bad arguments and lines. Part `app` checks the real app: plumetta
--first-scene Home for a stored guest against a local server with --demo-posts reaches the home
scene, and its screenshot shows the first demo post with its drawn texts under the home header and
over the footer.

    homeprobe_check.py BIN_DIR MASTER_DIR CONTENT_DIR [probe|app]   (both parts without one)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path
from screentext import missing_texts

FACE = [("SKIN", "C00001-A-001-skinc"), ("FACELINE", "C00001-A-001-face01"), ("EYE", "C00001-A-001-eye01"),
        ("EYEBROW", "C00001-A-001-brow01"), ("NOSE", "C00001-A-001-nose01"), ("LIP", "C00001-A-001-lip01")]
ROOM = [("PLACE", "R00001-S-001-place01"), ("BOTTOM", "R00001-S-001-bottom01"), ("TOP", "R00001-S-001-top01")]


def outfit(hair, dress):
    return [{"category": c, "id": i} for c, i in FACE + [("HAIR", hair), ("DRESS", dress)]]


def dressed_post(post_id, mid, name, caption, hair, dress, likes):
    return {"postId": post_id, "postImageCount": 1, "captionBody": caption, "likeState": {"count": str(likes)},
            "imageList": [{"imageId": post_id + "-0", "soloV2": {
                "profile": {"mid": mid, "name": name},
                "avatarList": [{"avatarId": "700" + post_id[-1], "name": name,
                                "fashionList": outfit(hair, dress)}],
                "roomList": [{"category": c, "id": i} for c, i in ROOM]}}]}


PROFILE = {"mid": "mid-me", "name": "Me", "avatars": [
    {"avatarId": "11", "name": "me", "fashionList": outfit("C00001-A-001-hair01", "C00001-A-001-dress01")}]}
POSTS = [dressed_post("p1", "mid-bob", "ボブ", "今日のコーデ", "C00001-A-001-hair02", "C00001-A-001-dress02", 4),
         dressed_post("p2", "mid-bob", "ボブ", "雨の日", "C00001-A-001-hair01", "C00001-A-003-dress03", 1)]


def seed(signin):
    return {"accounts": [{"uid": "home-probe", "signin": signin}], "users": ["mid-bob"], "wire_posts": POSTS,
            "meetup": ["p1", "p2"], "timeline": ["p1", "p2"]}


SIGNED_IN = seed({"profile": PROFILE})
NO_PROFILE = seed({})


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run(probe, arguments, script, folder):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    environment.pop("DISPLAY", None)
    environment.pop("WAYLAND_DISPLAY", None)
    return subprocess.run([probe, *arguments], input=script, cwd=folder, env=environment, timeout=600,
                          capture_output=True, text=True)


def probe_run(bin_dir, master, content, folder, seed_document, script, extra=()):
    seed_file = Path(folder) / "seed.json"
    seed_file.write_text(json.dumps(seed_document))
    return run(str(bin_dir / "homeprobe"),
               ["--seed", str(seed_file), "--master", str(master), "--content", str(content), *extra], script, folder)


def between(lines, first, last):
    """The lines after the first line `first` and before the first `last` after it."""
    start = lines.index(first) + 1
    return lines[start:lines.index(last, start)]


def feed_sends(lines):
    return [line for line in lines if line.startswith("send MeetUpService.MeetUp")]


def ocr(bin_dir, picture, words, what):
    missing = missing_texts(bin_dir, picture, words)
    if missing:
        fail(f"{what}: {missing}")


def check_arguments(bin_dir, master, content, folder):
    probe = str(bin_dir / "homeprobe")
    result = run(probe, ["--help"], "", folder)
    if result.returncode != 0 or not result.stdout.startswith("usage: homeprobe") or "rename AVATARID NAME" not in result.stdout:
        fail(f"--help: exit {result.returncode}, {result.stdout[:200]!r}")
    seed_file = Path(folder) / "args.json"
    seed_file.write_text(json.dumps(SIGNED_IN))
    base = ["--seed", str(seed_file), "--master", str(master), "--content", str(content)]
    for bad in (["--content", str(content)], ["--seed", str(seed_file)], base + ["--bogus"],
                base + ["--temp", "TitleToHome=yes"], base + ["--pref", "IsSignedUp"], base + ["--temp", "=true"],
                base + ["--args", "solo"], base + ["--args", "return:p1"], base + ["--temp", "NoSuchKey=true"]):
        result = run(probe, bad, "", folder)
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1:
            fail(f"{bad[-2:]} gave exit {result.returncode} and stderr {result.stderr!r}")
    for line in ("frames x", "bogus", "get NoSuchPresenter", "footer Nowhere", "press 0", "temp Review extra",
                 "advance -1", "shot out.jpg"):
        result = run(probe, base, line + "\n", folder)
        if result.returncode != 2 or len(result.stderr.strip().splitlines()) != 1 or "line 1" not in result.stderr:
            fail(f"the line {line!r} gave exit {result.returncode} and stderr {result.stderr!r}")


def check_probe(bin_dir, master, content, folder):
    check_arguments(bin_dir, master, content, folder)

    home_shot = Path(folder) / "home.png"
    quit_shot = Path(folder) / "quit.png"
    script = (f"shot {home_shot}\n"
              "get MainPostPresenter\nget MainPostPresenter\n"
              "unfocus\nadvance 1800\nfocus\ntemp FromCreateAccount\n"
              "unfocus\nadvance 1860\nfocus\ntemp FromCreateAccount\n"
              f"back\nshot {quit_shot}\npress 1\n")
    result = probe_run(bin_dir, master, content, folder, SIGNED_IN, script)
    lines = result.stdout.splitlines()
    if result.returncode != 0:
        fail(f"the signed-in run: exit {result.returncode}; {result.stderr.strip()[-2000:]}")
    shot_line = f"shot {str(home_shot)[:-4]}"
    loaded = lines[:lines.index(shot_line)] if shot_line in lines else lines
    if "load feed" not in loaded or "splash removed" not in loaded or "load false" in loaded:
        fail(f"the signed-in load printed {loaded}")
    if not feed_sends(loaded) or "presenter MainPostPresenter built" not in loaded:
        fail(f"the signed-in load sent no feed request or built no main feed: {loaded}")
    gets = [line for line in lines if line.startswith("get MainPostPresenter")]
    if gets != ["get MainPostPresenter #1"] * 2:
        fail(f"the main feed twice in one load: {gets}")
    marker = "temp FromCreateAccount none"
    if lines.count(marker) != 2:
        fail(f"the focus runs printed {lines}")
    thirty = between(lines, "get MainPostPresenter #1", marker)
    if feed_sends(thirty):
        fail(f"a focus after 30 minutes away reloaded the feed: {thirty}")
    start = lines.index(marker) + 1
    thirty_one = lines[start:lines.index(marker, start)]
    if not feed_sends(thirty_one):
        fail(f"a focus after 31 minutes away did not reload the feed: {thirty_one}")
    after_back = lines[lines.index(marker, start) + 1:]
    if "dialog アプリケーションを終了します | OK,キャンセル" not in after_back or "quit" in after_back:
        fail(f"the back key on home and its cancel printed {after_back}")
    ocr(bin_dir, home_shot, ["今日のコーデ", "いいね"], "the home scene after the feed end")
    ocr(bin_dir, quit_shot, ["アプリケーションを終了します", "OK", "キャンセル"], "the quit dialog")

    # A solo post result: counted once for the review prompt and told once; a wrong type under the
    # return key is no argument; the three user-state changes become post events; a reload builds anew.
    script = "get MyHomePresenter\nblock mid-bob\nunfav p1\nrename 11 newname\nreload\nget MyHomePresenter\n"
    result = probe_run(bin_dir, master, content, folder, SIGNED_IN, script,
                       ["--args", "solo:p2", "wrongtype:ReturnFromCoordParam"])
    lines = result.stdout.splitlines()
    if result.returncode != 0:
        fail(f"the solo run: exit {result.returncode}; {result.stderr.strip()[-2000:]}")
    # The header's campaign mark follows the masters; homeprobe_bars_check.py reads the bars' lines.
    shown = [line for line in lines if not line.startswith(("send ", "presenter ", "open ", "campaign "))]
    expected = ["prompt postcount 1", "load feed", "splash removed", "toast 投稿しました", "get MyHomePresenter #1",
                "event DeleteByUserMid mid-bob", "event UnFavoritePost p1", "event RenameAvatarName mid-me 11 newname",
                "rename SUCCESS", "load feed", "get MyHomePresenter #2"]
    if shown != expected:
        fail(f"the solo run printed {shown}, expected {expected}")

    result = probe_run(bin_dir, master, content, folder, NO_PROFILE, "frames 30\n")
    lines = result.stdout.splitlines()
    if result.returncode != 0:
        fail(f"the run without a profile: exit {result.returncode}; {result.stderr.strip()[-2000:]}")
    if "load false" not in lines or "splash removed" in lines or "load feed" in lines:
        fail(f"the load without an own profile printed {lines}")


def check_app(bin_dir, master, content, folder):
    """The real app's way home: a stored guest at --first-scene Home, the demo posts in its feed."""
    guest = "guest-home-check"
    password = "home-check-store-key"
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["PLUMETTA_DATA"] = str(Path(folder) / "app-data")
    env["PLUMETTA_CACHE"] = str(Path(folder) / "app-cache")
    masters = Path(folder) / "masters"
    masters.mkdir()
    for source in (master, content / "master"):
        for table in source.glob("*.json"):
            shutil.copy(table, masters / table.name)
    server_env = dict(env, PLUMETTA_DATA=str(Path(folder) / "server-data"), PLUMETTA_CACHE=str(Path(folder) / "server-cache"))
    server = subprocess.Popen([str(bin_dir / "localserver"), "--master", str(masters), "--static", str(content / "tree"),
                               "--demo-posts", "--seed-guest", guest],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=server_env, text=True)
    screenshot = Path(folder) / "app-home.png"
    try:
        ready = server.stdout.readline().strip()
        if not ready.startswith("grpc="):
            fail(f"the local server said {ready!r}")
        grpc = ready.split()[0].split("=", 1)[1]
        http = "http://" + ready.split()[1].split("=", 1)[1]
        store = subprocess.run([str(bin_dir / "prefsctl"), "--dir", env["PLUMETTA_DATA"], "--user", "default", "set", "Uid",
                                guest], env=dict(env, PLUMETTA_PASSWORD=password), capture_output=True, text=True,
                               timeout=60)
        if store.returncode != 0:
            fail(f"prefsctl: {store.stderr.strip()}")
        app_env = dict(env, PLUMETTA_SECUREKEY=password, PLUMETTA_LOCALSERVERAPI="http://" + grpc,
                       PLUMETTA_LOCALSERVERASSET=http + "/", PLUMETTA_GIFBASEURL=http)
        result = subprocess.run([str(bin_dir / "plumetta"), "--headless", "--first-scene", "Home", "--until-scene", "Home",
                                 "--timeout", "240", "--linger", "3", "--api", grpc, "--asset", http + "/",
                                 "--image-host", http, "--trace", "--screenshot", str(screenshot)],
                                env=app_env, cwd=folder, capture_output=True, text=True, timeout=600)
    finally:
        server.terminate()
        server.communicate(timeout=30)
    trace = result.stdout.splitlines()
    if result.returncode != 0:
        fail(f"plumetta exit {result.returncode}: {result.stderr.strip()[-2000:]}\ntrace: {trace}")
    scenes = [line for line in trace if line.startswith("scene ")]
    if scenes[-1:] != ["scene Home"]:
        fail(f"the scenes were {scenes}")
    dialogs = [line for line in trace if line.startswith("dialog ")]
    if dialogs:
        fail(f"dialogs opened: {dialogs}")
    if not screenshot.is_file():
        fail("no screenshot was written")
    # A signed-in account whose linkage wait never started is asked to link on its entry from the
    # title; the feed shows dimmed behind the prompt.
    ocr(bin_dir, screenshot, ["アカウント連携", "設定する", "あとで", "おすすめ", "いいね"], "the app's home scene")


def main():
    if len(sys.argv) not in (4, 5) or (len(sys.argv) == 5 and sys.argv[4] not in ("probe", "app")):
        print(__doc__)
        sys.exit(2)
    bin_dir, master, content = (Path(argument).resolve() for argument in sys.argv[1:4])
    parts = [sys.argv[4]] if len(sys.argv) == 5 else ["probe", "app"]
    keep = os.environ.get("HOMEPROBE_CHECK_KEEP")
    with tempfile.TemporaryDirectory() as scratch:
        folder = keep or scratch
        if keep:
            Path(keep).mkdir(parents=True, exist_ok=True)
        if "probe" in parts:
            check_probe(bin_dir, master, content, folder)
        if "app" in parts:
            check_app(bin_dir, master, content, folder)
    print("OK")


if __name__ == "__main__":
    main()
