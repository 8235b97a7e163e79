#!/usr/bin/env python3
"""End-to-end check of build/bin/trackevent: each build key's environment and log level, the
event token from the built-in configuration, the mid and value parameters, the events that are
never sent or only to analytics, a second run printing only what it recorded, owner-only record
files, and the usage and error exits.

Usage: trackevent_check.py TOOL_DIR RESOURCES_DIR
"""
import json
import os
import stat
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(tool, data, *args):
    env = dict(os.environ, PLUMETTA_DATA=str(data))
    return subprocess.run([str(tool), *args], capture_output=True, timeout=120, env=env)


def expect(tool, data, args, expected):
    result = run(tool, data, *args)
    lines = result.stdout.decode("utf-8").splitlines()
    if result.returncode != 0:
        fail(f"{args}: exit {result.returncode}: {result.stderr.decode('utf-8', 'replace')}")
    elif lines != expected:
        fail(f"{args}: got\n  " + "\n  ".join(lines) + "\nexpected\n  " + "\n  ".join(expected))


def main():
    tool = Path(sys.argv[1]) / "trackevent"
    tokens = json.loads((Path(sys.argv[2]) / "Config" / "AttributionConfiguration.json").read_text())["eventTokens"]
    with tempfile.TemporaryDirectory() as data:
        post = tokens["PostFinish"]
        expect(tool, data, ["PostFinish"], [f"attribution token={post} env=sandbox log=info", "analytics post_finish"])
        expect(tool, data, ["--build", "Production", "--mid", "m-1", "PostFinish", "a value"],
               [f"attribution token={post} env=production log=suppress mid=m-1 value=a value",
                "analytics post_finish post_finish=a value"])
        expect(tool, data, ["--build", "Beta", "ShopGacha011st"],
               [f"attribution token={tokens['ShopGacha011st']} env=production log=info", "analytics shop_gacha011st"])
        expect(tool, data, ["--mid", "m-2", "--build", "Daily", "ViewTutorialNotification", "v"],
               [f"attribution token={tokens['ViewTutorialNotification']} env=sandbox log=info mid=m-2 value=v",
                "analytics view_tutorial_notification view_tutorial_notification=v"])
        expect(tool, data, ["ViewSwipe", "v"], ["analytics view_swipe view_swipe=v"])
        expect(tool, data, ["ViewSwipe100"], [f"attribution token={tokens['ViewSwipe100']} env=sandbox log=info",
                                              "analytics view_swipe100"])
        expect(tool, data, ["Unknown"], [])

        for name in ("attribution.jsonl", "analytics.jsonl"):
            mode = stat.S_IMODE((Path(data) / "platform" / name).stat().st_mode)
            if mode != 0o600:
                fail(f"{name} has mode {oct(mode)}")
        starts = [json.loads(line) for line in (Path(data) / "platform" / "attribution.jsonl").read_text().splitlines()]
        if sum(1 for record in starts if record["call"] == "start") != 7:
            fail("each run starts the attribution client once")

        for args in (["--help"], ["-h"]):
            result = run(tool, data, *args)
            if result.returncode != 0 or b"usage" not in result.stdout:
                fail(f"{args}: exit {result.returncode}")
        for args in ([], ["--build", "Purchase", "NewTitle"], ["--build"], ["--mid"], ["NoSuchEvent"], ["newTitle"],
                     ["NewTitle", "v", "extra"], ["--verbose", "NewTitle"]):
            result = run(tool, data, *args)
            lines = result.stderr.decode().splitlines()
            if result.returncode != 2 or len(lines) != 1 or result.stdout:
                fail(f"{args}: exit {result.returncode}, stderr {lines}")

    if failures:
        sys.exit(1)
    print("trackevent: all checks passed")


if __name__ == "__main__":
    main()
