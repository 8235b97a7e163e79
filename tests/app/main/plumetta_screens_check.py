#!/usr/bin/env python3
"""Checks what the plumetta program puts on screen, by reading its pictures back with screen-text:
the network-error dialog of a stored account whose server is down, the title written by
--screenshot together with --until-scene, and a walk through the real app driven by --input against
the local server: START, the account menu, a new guest's sign-up and the home scene. Also the
script's refusals (exit 2, one line on stderr) and its steps after the run's end.

    plumetta_screens_check.py BIN_DIR MASTER_DIR
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

PASSWORD = "screens-check-store-key"


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def shows(bin_dir, picture, *words):
    if not Path(picture).exists():
        fail(f"{picture} was not written")
    run = subprocess.run([str(bin_dir / "screen-text"), str(picture), *words], capture_output=True, text=True,
                         timeout=120)
    if run.returncode != 0:
        fail(f"{Path(picture).name}: {run.stdout.strip()} {run.stderr.strip()}")


def plumetta(bin_dir, env, folder, *args, timeout=300):
    return subprocess.run([str(bin_dir / "plumetta"), "--headless", *args], env=env, cwd=folder, capture_output=True,
                          text=True, timeout=timeout)


def check_network_error(bin_dir, env, folder):
    """A stored guest whose server is down: the dialog and its buttons are drawn legibly."""
    store = subprocess.run([str(bin_dir / "prefsctl"), "--dir", env["PLUMETTA_DATA"], "--user", "default", "set",
                            "Uid", "guest-down"], env=dict(env, PLUMETTA_PASSWORD=PASSWORD), capture_output=True,
                           text=True, timeout=60)
    if store.returncode != 0:
        fail(f"prefsctl: {store.stderr.strip()}")
    picture = Path(folder) / "network_error.png"
    run = plumetta(bin_dir, env, folder, "--api", "127.0.0.1:1", "--frames", "600", "--screenshot", str(picture),
                   "--trace")
    if run.returncode != 0:
        fail(f"the network error run: exit {run.returncode}: {run.stderr.strip()[-1000:]}")
    if "dialog System エラー|ネットワークエラー|公式Xへ,OK" not in run.stdout:
        fail(f"no network error dialog: {run.stdout}")
    shows(bin_dir, picture, "エラー", "ネットワークエラー", "公式Xへ", "OK")


def check_until_scene_picture(bin_dir, env, folder):
    """--screenshot with --until-scene writes the frame the run ended on: the title."""
    picture = Path(folder) / "until_title.png"
    run = plumetta(bin_dir, env, folder, "--api", "127.0.0.1:1", "--until-scene", "Title", "--timeout", "120",
                   "--screenshot", str(picture))
    if run.returncode != 0:
        fail(f"--until-scene Title: exit {run.returncode}: {run.stderr.strip()[-1000:]}")
    shows(bin_dir, picture, "START")


def check_guest_walk(bin_dir, master, env, folder):
    """START, 新しくはじめる, スタート: a new guest signs up on the local server and the home scene opens."""
    server_env = dict(env, PLUMETTA_DATA=str(Path(folder) / "server-data"),
                      PLUMETTA_CACHE=str(Path(folder) / "server-cache"))
    server = subprocess.Popen([str(bin_dir / "localserver"), "--master", str(master), "--log"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=server_env, text=True)
    menu, signup = Path(folder) / "menu.png", Path(folder) / "signup.png"
    script = Path(folder) / "walk.txt"
    # Reference pixels: the title's start button, then the menu's first button, which is the
    # sign-up group's start button once the menu has turned to it.
    script.write_text(f"at 400 tap 375 1119\n"
                      f"at 600 shot {menu}\n"
                      f"at 700 tap 375 867\n"
                      f"at 900 shot {signup}\n"
                      f"at 1000 tap 375 867\n")
    try:
        ready = server.stdout.readline().strip()
        if not ready.startswith("grpc="):
            fail(f"the local server said {ready!r}")
        grpc = ready.split()[0].split("=", 1)[1]
        http = "http://" + ready.split()[1].split("=", 1)[1]
        app_env = dict(env, PLUMETTA_LOCALSERVERAPI="http://" + grpc, PLUMETTA_LOCALSERVERASSET=http + "/",
                       PLUMETTA_GIFBASEURL=http, PLUMETTA_DATA=str(Path(folder) / "walk-data"),
                       PLUMETTA_CACHE=str(Path(folder) / "walk-cache"))
        run = plumetta(bin_dir, app_env, folder, "--api", grpc, "--asset", http + "/", "--image-host", http,
                       "--input", str(script), "--until-scene", "Home", "--timeout", "180", "--trace")
        trace = run.stdout.splitlines()
        if run.returncode != 0:
            fail(f"the walk: exit {run.returncode}: {run.stderr.strip()[-2000:]}\ntrace: {trace}")
        scenes = [line for line in trace if line.startswith("scene ")]
        if scenes != ["scene Title", "scene Home"]:
            fail(f"the scenes were {scenes}")
        dialogs = [line for line in trace if line.startswith("dialog ")]
        if dialogs:
            fail(f"dialogs opened: {dialogs}")
    finally:
        server.terminate()
        log, _ = server.communicate(timeout=30)
    calls = [line for line in log.splitlines() if line.startswith("rpc /pb.AuthService/")]
    if calls[:2] != ["rpc /pb.AuthService/SignUp OK", "rpc /pb.AuthService/SignIn OK"]:
        fail(f"the account calls were {calls}")
    shows(bin_dir, menu, "新しくはじめる", "ログイン")
    shows(bin_dir, signup, "スタート", "もどる", "利用規約", "プライバシーポリシー")


def check_refusals(bin_dir, env, folder):
    cases = [("a bad step", "at 3 jump 1 2\n", "line 1: unknown step"),
             ("a bad frame", "# fine\nat -1 tap 1 2\n", "line 2: FRAME"),
             ("a long line", "at 1 type " + "a" * 5000 + "\n", "line 1: longer than 4096 bytes")]
    for what, text, says in cases:
        script = Path(folder) / "bad.txt"
        script.write_text(text)
        run = plumetta(bin_dir, env, folder, "--frames", "1", "--input", str(script))
        lines = run.stderr.strip().splitlines()
        if run.returncode != 2 or len(lines) != 1 or says not in lines[0]:
            fail(f"{what}: exit {run.returncode}, stderr {run.stderr!r}")
    run = plumetta(bin_dir, env, folder, "--frames", "1", "--input", str(Path(folder) / "missing.txt"))
    if run.returncode != 2 or "cannot read" not in run.stderr:
        fail(f"a missing script: exit {run.returncode}, stderr {run.stderr!r}")
    script = Path(folder) / "late.txt"
    script.write_text("at 2 key back\nat 50 tap 1 1\nat 10 tap 1 1\n")
    run = plumetta(bin_dir, env, folder, "--frames", "10", "--input", str(script))
    if run.returncode != 0 or "2 step(s) after the run's end (frame 10) were left out" not in run.stderr:
        fail(f"steps after the end: exit {run.returncode}, stderr {run.stderr!r}")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    bin_dir = Path(sys.argv[1]).resolve()
    master = Path(sys.argv[2]).resolve()
    with tempfile.TemporaryDirectory() as folder:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"),
                   PLUMETTA_SECUREKEY=PASSWORD)
        check_refusals(bin_dir, env, folder)
        check_until_scene_picture(bin_dir, env, folder)
        check_network_error(bin_dir, env, folder)
        check_guest_walk(bin_dir, master, env, folder)
    print("OK")


if __name__ == "__main__":
    main()
