#!/usr/bin/env python3
"""contentdemo against the local server serving a build of tests/fixtures/content-src: the manifest
loads, every package of the build is missing, then downloaded with the gauge going from 0 to 1 in
steps, then nothing is missing; the fixture's BGM plays with its loop point; bad lines exit 2.

Usage: contentdemo_check.py TOOL_DIR FIXTURE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []

PACKAGES = ["audio/bgm/title", "avatar/items/t01/t01-top-0001-a", "avatar/items/t01/t01-top-0002-a",
            "avatar/material/t01", "avatar/shared/palette", "scene/room/r01", "thumb/items/t01-top-0001-a"]


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


class Server:
    def __init__(self, tools, root):
        self.process = subprocess.Popen([str(tools / "localserver"), "--static", str(root)],
                                        stdout=subprocess.PIPE, text=True)
        ready = self.process.stdout.readline().strip()
        self.base = "http://" + ready.split("http=")[1]

    def stop(self):
        self.process.terminate()
        self.process.communicate(timeout=30)


def run(tool, args, script, env):
    return subprocess.run([str(tool)] + args, input=script, capture_output=True, text=True, timeout=300, env=env)


def check_download(lines):
    if "download true" not in lines:
        fail(f"the download did not succeed: {lines}")
        return
    gauge = [float(line.split()[1]) for line in lines if line.startswith("progress ")]
    if len(gauge) < 3 or gauge[0] != 0 or gauge[-1] != 1:
        fail(f"the gauge does not go from 0 to 1: {gauge}")
    if any(b < a for a, b in zip(gauge, gauge[1:])):
        fail(f"the gauge goes back: {gauge}")
    if len([value for value in gauge if 0 < value < 1]) == 0:
        fail(f"the gauge jumps to 1 at once: {gauge}")


def main():
    tools = Path(sys.argv[1])
    tool = tools / "contentdemo"
    fixture = Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        env = dict(os.environ, PLUMETTA_DATA=str(work / "data"), PLUMETTA_CACHE=str(work / "cache"))
        subprocess.run([str(tools / "contentpack"), "build", str(fixture), str(work / "out")], check=True,
                       capture_output=True, env=env)

        help_run = run(tool, ["--help"], "", env)
        if help_run.returncode != 0 or not help_run.stdout.startswith("usage: contentdemo"):
            fail(f"--help: exit {help_run.returncode} {help_run.stdout!r}")
        unknown = run(tool, ["--bogus"], "", env)
        if unknown.returncode != 2 or len(unknown.stderr.splitlines()) != 1:
            fail(f"unknown option: exit {unknown.returncode} {unknown.stderr!r}")

        server = Server(tools, work / "out")
        try:
            names = " ".join(PACKAGES)
            script = (f"manifest\nnotcached {names}\nsize audio/bgm/title\ndownload {names}\nwait\n"
                      f"notcached {names}\nbgm title\nbgm absent\nwait\n"
                      f"item avatar T01-top-0002-a\nitem avatar T01-top-0001-a\nwait\n")
            first = run(tool, ["--base", server.base], script, env)
            lines = first.stdout.splitlines()
            if first.returncode != 0 or not lines or lines[0] != "manifest true":
                fail(f"first run: exit {first.returncode} {first.stdout!r} {first.stderr!r}")
            notcached = [line for line in lines if line.startswith("notcached")]
            if notcached != ["notcached " + names, "notcached"]:
                fail(f"not-cached answers: {notcached}")
            if not any(re.fullmatch(r"size \d+(\.\d)?", line) for line in lines):
                fail(f"no size answer: {lines}")
            check_download(lines)
            # Answers print as they come: the missing tune fails first.
            bgm = sorted(line for line in lines if line.startswith("bgm "))
            if bgm != ["bgm absent none", "bgm title clip=title loop=0.025,0.1 valid=true"]:
                fail(f"bgm answers: {bgm}")
            # A template entry loads as the item; a package without one (only its picture) gives none.
            items = sorted(line for line in lines if line.startswith("item "))
            if items != ["item avatar T01-top-0001-a none", "item avatar T01-top-0002-a t01-top-0002-a"]:
                fail(f"item answers: {items}")
            errors = [line for line in lines if line.startswith("error ")]
            if len(errors) != 2 or "audio/bgm/absent" not in errors[0] or \
                    errors[1] != "error NotFoundAsset avatar/items/t01/t01-top-0001-a.t01-top-0001-a -1":
                fail(f"errors: {errors}")

            bad = run(tool, ["--base", server.base], "manifest\nbogus line\n", env)
            if bad.returncode != 2 or len(bad.stderr.splitlines()) != 1 or "line 2" not in bad.stderr:
                fail(f"bad line: exit {bad.returncode} {bad.stderr!r}")
        finally:
            server.stop()
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
