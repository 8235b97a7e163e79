#!/usr/bin/env python3
"""Checks the start-up road of a stored guest account: with a guest seeded on the local server and
its uid in the preference store, `plumetta --headless --until-scene Home` signs in by itself from
the title, uploads and registers the head thumbnails the guest's avatars lack, and enters the
home scene without a dialog.

    title_signin_check.py BIN_DIR MASTER_DIR
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

GUEST = "guest-title-check"
PASSWORD = "title-check-store-key"


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    bin_dir = Path(sys.argv[1]).resolve()
    master = Path(sys.argv[2]).resolve()
    with tempfile.TemporaryDirectory() as folder:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["PLUMETTA_DATA"] = str(Path(folder) / "data")
        env["PLUMETTA_CACHE"] = str(Path(folder) / "cache")
        server_env = dict(env, PLUMETTA_DATA=str(Path(folder) / "server-data"),
                          PLUMETTA_CACHE=str(Path(folder) / "server-cache"))
        server = subprocess.Popen([str(bin_dir / "localserver"), "--master", str(master), "--seed-guest", GUEST, "--log"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=server_env, text=True)
        try:
            ready = server.stdout.readline().strip()
            if not ready.startswith("grpc="):
                fail(f"the local server said {ready!r}")
            grpc = ready.split()[0].split("=", 1)[1]
            http = "http://" + ready.split()[1].split("=", 1)[1]

            store = subprocess.run([str(bin_dir / "prefsctl"), "--dir", env["PLUMETTA_DATA"], "--user", "default", "set",
                                    "Uid", GUEST], env=dict(env, PLUMETTA_PASSWORD=PASSWORD), capture_output=True,
                                   text=True, timeout=60)
            if store.returncode != 0:
                fail(f"prefsctl: {store.stderr.strip()}")

            app_env = dict(env, PLUMETTA_SECUREKEY=PASSWORD, PLUMETTA_LOCALSERVERAPI="http://" + grpc,
                           PLUMETTA_LOCALSERVERASSET=http + "/", PLUMETTA_GIFBASEURL=http)
            run = subprocess.run([str(bin_dir / "plumetta"), "--headless", "--until-scene", "Home", "--timeout", "120",
                                  "--api", grpc, "--asset", http + "/", "--image-host", http, "--trace"],
                                 env=app_env, cwd=folder, capture_output=True, text=True, timeout=300)
            trace = run.stdout.splitlines()
            if run.returncode != 0:
                fail(f"plumetta exit {run.returncode}: {run.stderr.strip()[-2000:]}\ntrace: {trace}")
            scenes = [line for line in trace if line.startswith("scene ")]
            if scenes[-1:] != ["scene Home"] or "scene Title" not in scenes:
                fail(f"the scenes were {scenes}")
            dialogs = [line for line in trace if line.startswith("dialog ")]
            if dialogs:
                fail(f"dialogs opened: {dialogs}")
        finally:
            server.terminate()
            log, _ = server.communicate(timeout=30)
        calls = [line for line in log.splitlines() if line.startswith("rpc ")]
        signins = [line for line in calls if line.startswith("rpc /pb.AuthService/SignIn ")]
        thumbs = [line for line in calls if line.startswith("rpc /pb.AvatarService/UpdateAvatarThumb ")]
        if signins != ["rpc /pb.AuthService/SignIn OK"]:
            fail(f"the sign-in calls were {signins}")
        # Two of the guest's three avatars have no thumbnail.
        if thumbs != ["rpc /pb.AvatarService/UpdateAvatarThumb OK"] * 2:
            fail(f"the thumbnail registrations were {thumbs}")
        if calls.index(signins[0]) > calls.index(thumbs[0]):
            fail(f"the calls came in the order {calls}")
    print("OK")


if __name__ == "__main__":
    main()
