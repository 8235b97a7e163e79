#!/usr/bin/env python3
"""contentpack resolve against the local server serving a build of tests/fixtures/content-src: the
fixed item comes from the fixed build, other packages from the default build; --no-fixed, the local
CRC copy without --base, an enciphered server, and an unreachable one.

Usage: contentpack_resolve_check.py TOOL_DIR FIXTURE_DIR
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []
ITEM = "avatar/items/t01/t01-top-0001-a"
OTHER = "avatar/items/t01/t01-top-0002-a"


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(tool, *args, env=None):
    return subprocess.run([str(tool), *map(str, args)], capture_output=True, timeout=120, env=env)


class Server:
    def __init__(self, tools, root):
        self.process = subprocess.Popen([str(tools / "localserver"), "--static", str(root), "--log"], stdout=subprocess.PIPE,
                                        text=True)
        ready = self.process.stdout.readline().strip()
        self.base = "http://" + ready.split("http=")[1]

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def lines_of(result):
    return dict(line.split(" ", 1) for line in result.stdout.decode().splitlines() if not line.startswith("package "))


def package_lines(result):
    return {line.split(" ")[1]: line for line in result.stdout.decode().splitlines() if line.startswith("package ")}


def main():
    tools = Path(sys.argv[1])
    tool = tools / "contentpack"
    fixture = Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        env = dict(os.environ, PLUMETTA_DATA=str(work / "data"), PLUMETTA_CACHE=str(work / "cache"),
                   PACK_PASSWORD="content-pw")
        built = run(tool, "build", fixture, work / "out", env=env).stdout.decode().split()
        hashes = {built[i + 1]: built[i + 2] for i in range(0, len(built), 4)}
        run(tool, "build", fixture, work / "secure", "--password-env", "PACK_PASSWORD", env=env)
        server = Server(tools, work / "out")
        try:
            result = run(tool, "resolve", "--base", server.base, ITEM, OTHER, "scene/room/r01", "no/such", env=env)
            header = lines_of(result)
            packages = package_lines(result)
            if result.returncode != 0 or header.get("valid") != "true" or header.get("default") != hashes["main"] or \
                    header.get("fixed") != hashes["fixed"] or header.get("cache") != hashes["main"] or "error" in header:
                fail(f"resolve: exit {result.returncode} {result.stdout!r} {result.stderr!r}")
            item = packages.get(ITEM, "")
            if f" build=fixed folder={hashes['fixed']}/unknown " not in item or not item.endswith(" deps=-"):
                fail(f"the fixed item: {item!r}")
            other = packages.get(OTHER, "")
            if f" build=default folder={hashes['main']}/unknown " not in other:
                fail(f"a target the fixed build lacks: {other!r}")
            if packages.get("no/such", "") != f"package no/such build=default folder={hashes['main']}/unknown " \
                                               f"hash={'0' * 32} crc=0 size=0 deps=-":
                fail(f"a name the build lacks: {packages.get('no/such')!r}")

            no_fixed = package_lines(run(tool, "resolve", "--base", server.base, "--no-fixed", ITEM, env=env))[ITEM]
            if " build=default " not in no_fixed or not no_fixed.endswith(" deps=avatar/material/t01,avatar/shared/palette"):
                fail(f"--no-fixed: {no_fixed!r}")

            # The default build's CRC list was copied: without --base the copy answers.
            copy = run(tool, "resolve", ITEM, "no/such", env=env).stdout.decode().splitlines()
            default_crc = next(l for l in no_fixed.split(" ") if l.startswith("crc=")).split("=")[1]
            if copy != [f"crc {ITEM} {default_crc}", "crc no/such 0"]:
                fail(f"the local copy: {copy}")
            other_cache = run(tool, "resolve", "--cache", work / "elsewhere", ITEM, env=env).stdout.decode().splitlines()
            if other_cache != [f"crc {ITEM} 0"]:
                fail(f"another cache folder: {other_cache}")
        finally:
            server.stop()

        server = Server(tools, work / "secure")
        try:
            secure = run(tool, "resolve", "--base", server.base, "--password-env", "PACK_PASSWORD", ITEM, env=env)
            if lines_of(secure).get("valid") != "true" or " build=fixed " not in package_lines(secure).get(ITEM, ""):
                fail(f"an enciphered server: {secure.stdout!r}")
            plain = run(tool, "resolve", "--base", server.base, ITEM, env=env)
            if plain.returncode != 1 or lines_of(plain).get("valid") != "false" or \
                    not lines_of(plain).get("error", "").startswith("download AssetBundleManifest in Error.\\n"):
                fail(f"an enciphered server read plain: {plain.stdout!r}")
        finally:
            server.stop()

        gone = run(tool, "resolve", "--base", "http://127.0.0.1:1", ITEM, env=env)
        header = lines_of(gone)
        if gone.returncode != 1 or header.get("valid") != "false" or \
                not header.get("error", "").startswith("download manifest hash in Error.\\nhttp://127.0.0.1:1/manifest/manifest_routes\\n") \
                or header.get("default") != "-" or "\n" in header.get("error", ""):
            fail(f"no server: exit {gone.returncode} {gone.stdout!r}")
    return 1 if failures else 0


if __name__ == "__main__":
    code = main()
    print("contentpack resolve: all checks passed" if code == 0 else f"{len(failures)} check(s) failed", file=sys.stderr)
    sys.exit(code)
