#!/usr/bin/env python3
"""contentfetch against the local server serving a build of tests/fixtures/content-src: the item
through the item waiters and a package with its dependency come from the server, a second run takes
them from the disk cache without a package request; failures print as errors, bad lines exit 2.

Usage: contentfetch_check.py TOOL_DIR FIXTURE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []

SCRIPT = """waiter items avatar/items texture cache 20 ck
waiter plain avatar/items texture ck items
waiter mat - material
manifest
load items T01-top-0001-a prio
bundle mat avatar/material/t01 colortranslate
wait
print
"""


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


class Server:
    def __init__(self, tools, root):
        self.process = subprocess.Popen([str(tools / "localserver"), "--static", str(root), "--log"],
                                        stdout=subprocess.PIPE, text=True)
        ready = self.process.stdout.readline().strip()
        self.base = "http://" + ready.split("http=")[1]

    def stop(self):
        self.process.terminate()
        out, _ = self.process.communicate(timeout=30)
        return out.splitlines()


def fetch(tool, base, script, env):
    return subprocess.run([str(tool), "--base", base], input=script, capture_output=True, text=True, timeout=300, env=env)


def package_requests(log):
    return sorted(line.split(" ")[2] for line in log
                  if line.startswith("http GET ") and not re.search(r"/(unknown|AssetSize|AssetCrc|manifest_routes) \d+$", line))


def main():
    tools = Path(sys.argv[1])
    tool = tools / "contentfetch"
    fixture = Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        env = dict(os.environ, PLUMETTA_DATA=str(work / "data"), PLUMETTA_CACHE=str(work / "cache"))
        built = subprocess.run([str(tools / "contentpack"), "build", str(fixture), str(work / "out")], capture_output=True,
                               text=True, env=env).stdout.split()
        hashes = {built[i + 1]: built[i + 2] for i in range(0, len(built), 4)}

        server = Server(tools, work / "out")
        try:
            first = fetch(tool, server.base, SCRIPT, env)
        finally:
            first_log = server.stop()
        lines = first.stdout.splitlines()
        answers = [re.sub(r"^t=\d+\.\d{3} ", "", line) for line in lines if " answer " in line]
        if first.returncode != 0 or lines[0] != "manifest valid=true" or \
                answers != ["answer items T01-top-0001-a t01-top-0001-a", "answer mat avatar/material/t01 colortranslate"]:
            fail(f"first run: exit {first.returncode} {first.stdout!r} {first.stderr!r}")
        cached = [line for line in lines if line.startswith("cached ")]
        for name in ["avatar/items/t01/t01-top-0001-a/", "avatar/material/t01/", "avatar/shared/palette/"]:
            if not any(line.startswith("cached " + name) and re.fullmatch(r"[0-9a-f]{32}", line.split("/")[-1]) for line in cached):
                fail(f"{name} is not cached: {cached}")
        expected = sorted([f"/{hashes['fixed']}/unknown/avatar/items/t01/t01-top-0001-a",
                           f"/{hashes['main']}/unknown/avatar/material/t01",
                           f"/{hashes['main']}/unknown/avatar/shared/palette"])
        if package_requests(first_log) != expected:
            fail(f"first run's package requests: {package_requests(first_log)}")
        if "requests 0 0" not in lines:
            fail(f"requests left pending: {lines}")

        server = Server(tools, work / "out")
        try:
            second = fetch(tool, server.base, SCRIPT, env)
            broken = fetch(tool, server.base, "waiter x - text\nmanifest\nbundle x no/such data\nbundle x ../up data\nwait\n", env)
            bad = fetch(tool, server.base, "waiter x - nosuchtype\n", env)
        finally:
            second_log = server.stop()
        if second.returncode != 0 or [l for l in second.stdout.splitlines() if " answer " in l] != \
                [l for l in lines if " answer " in l]:
            fail(f"second run: {second.stdout!r} {second.stderr!r}")
        if package_requests(second_log):
            fail(f"the second run requested packages: {package_requests(second_log)}")

        out = broken.stdout.splitlines()
        if not any(re.fullmatch(r"t=\d+\.\d{3} error ClientError no/such 404 doesn't exist in the AssetBundleManifest\.", l)
                   for l in out) or not any(l.endswith(" answer x ../up none") for l in out) or \
                any(" error " in l and "../up" in l for l in out):
            fail(f"failures: {broken.stdout!r}")
        if bad.returncode != 2 or len(bad.stderr.strip().splitlines()) != 1:
            fail(f"a bad line: exit {bad.returncode} {bad.stderr!r}")
    return 1 if failures else 0


if __name__ == "__main__":
    code = main()
    print("contentfetch: all checks passed" if code == 0 else f"{len(failures)} check(s) failed", file=sys.stderr)
    sys.exit(code)
