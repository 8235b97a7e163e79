#!/usr/bin/env python3
"""End-to-end checks of build/bin/drafts: thirteen posts saved a minute apart leave twelve saved
drafts, newest first, the first evicted; a saved draft opened again; the working drafts and stores
kept between runs; stored dates the same instants whatever TZ says, also across a clock change; the
id of a deleted newest draft never reaching the draft saved after it;
bad lines (exit 2, one stderr line, nothing after them run) and store failures (exit 1); --help.

Usage: drafts_check.py TOOL_DIR
"""
import base64
import json
import os
import subprocess
import sys
import tempfile
from datetime import datetime, timezone
from pathlib import Path

failures = []
START_MS = int(datetime(2026, 1, 1, tzinfo=timezone.utc).timestamp() * 1000)


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def check(condition, message):
    if not condition:
        fail(message)


class Tool:
    def __init__(self, tool_dir, data):
        self.tool = Path(tool_dir) / "drafts"
        self.env = dict(os.environ, PLUMETTA_DATA=str(data), PLUMETTA_LOCALDBPASSWORD="check-password")

    def run(self, lines, *args, tz="UTC"):
        env = dict(self.env, TZ=tz)
        return subprocess.run([str(self.tool), "--user", "checker", *args], input="\n".join(lines) + "\n",
                              capture_output=True, text=True, env=env, timeout=120)

    def results(self, lines, tz="UTC"):
        done = self.run(lines, tz=tz)
        if done.returncode != 0:
            fail(f"exit {done.returncode} for {lines!r}: {done.stderr}")
            return []
        return [json.loads(line[2:]) for line in done.stdout.splitlines() if line.startswith("= ")]


def post_info(item, index=0):
    items = [{"AvatarId": 1, "IsShow": True, "AvatarItemIdList": [item, "skin"]}]
    return "temp.SavePostInfo " + json.dumps([items, {"RoomItemIdList": ["room"]}, "Avatar", False, False, None,
                                              "AvatarOrRoom", index])


def thumb(n):
    return base64.b64encode(b"\x89PNG" + bytes([n])).decode()


def main(tool_dir):
    with tempfile.TemporaryDirectory() as data:
        tool = Tool(tool_dir, data)

        # Thirteen new posts, a minute apart.
        lines = []
        for n in range(1, 14):
            lines += ["temp.ClearAll []", post_info(f"dress{n}"), f"model.Save {thumb(n)}", "advance 60"]
        lines.append("saved.GetAll []")
        results = tool.results(lines)
        check(results[:13] == list(range(1, 14)), f"model.Save printed {results[:13]}")
        drafts = results[13] if len(results) > 13 else []
        check(len(drafts) == 12, f"{len(drafts)} saved drafts listed")
        updated = [d["UpdatedAt"] for d in drafts]
        check(updated == sorted(updated, reverse=True) and len(set(updated)) == len(updated),
              f"not newest first: {updated}")
        check(updated and updated[0] == START_MS + 12 * 60_000, f"newest saved at {updated[:1]}")
        items = [d["AtelierDraftDataList"][0]["CoordItemDraftDataList"][0]["AvatarItemIdList"][0] for d in drafts]
        check(items == [f"dress{n}" for n in range(13, 1, -1)], f"drafts listed: {items}")
        check(drafts and drafts[0]["ThumbnailBin"] == thumb(13), "the newest draft's thumbnail")
        check(all(list(d)[0] == "Id" for d in drafts), "records print Id first")

        # A later run finds the working drafts of post 13 and opens post 5 in their place.
        post5 = next(d for d in drafts if d["AtelierDraftDataList"][0]["CoordItemDraftDataList"][0]
                     ["AvatarItemIdList"][0] == "dress5")
        results = tool.results(["temp.GetAll []", f"model.Apply {post5['Id']}", "temp.GetAll []", "model.Apply 999",
                                "saved.GetCollectionCount []"])
        check(results[0][0]["DraftId"] == drafts[0]["Id"], f"working drafts kept between runs: {results[0]}")
        check(results[1] == post5["Id"], f"model.Apply printed {results[1]}")
        check(results[2][0]["DraftId"] == post5["Id"] and results[2][0]["CoordItemDraftDataList"][0]
              ["AvatarItemIdList"][0] == "dress5", f"opened draft: {results[2]}")
        check(results[3] is None and results[4] == 12, f"a missing draft: {results[3:]}")

        # Dates are instants: the same script in Berlin stores the same milliseconds.
        for tz in ("UTC", "Europe/Berlin", "America/New_York"):
            with tempfile.TemporaryDirectory() as zoned:
                got = Tool(tool_dir, zoned).results([post_info("a"), "model.Save AA==", "saved.GetAll []"], tz=tz)
                check(got and got[1][0]["CreatedAt"] == START_MS, f"CreatedAt under TZ={tz}: {got}")

        # Berlin falls back at 2026-10-25 01:00Z: a save at 02:10 CET is newer than one at 02:40 CEST,
        # and rented items that ended at 02:30 CEST have expired at 02:15 CET.
        with tempfile.TemporaryDirectory() as zoned:
            to_0040 = int(datetime(2026, 10, 25, 0, 40, tzinfo=timezone.utc).timestamp() * 1000) - START_MS
            expire = int(datetime(2026, 10, 25, 0, 30, tzinfo=timezone.utc).timestamp() * 1000)
            script = [f"advance {to_0040 // 1000}", post_info("first"), "model.Save AA==", "advance 1800",
                      "temp.ClearAll []", post_info("second"), "model.Save AA==",
                      'rental.SavePostInfo [[], null, "shop", {"rent-1": 1}]', "advance 60", f"model.SaveRental shop AA== {expire}",
                      "saved.HasAnyRentalExpiredDraft []", "advance 300", "saved.HasAnyRentalExpiredDraft []",
                      "saved.GetAll []"]
            got = Tool(tool_dir, zoned).results(script, tz="Europe/Berlin")
            check(got[:3] == [1, 2, 3], f"saves across the change: {got[:3]}")
            check(got[3] is True and got[4] is True, f"expiry across the change: {got[3:5]}")
            check([d["Id"] for d in got[5]] == [3, 2, 1], f"order across the change: {[d['Id'] for d in got[5]]}")

        # The newest saved draft deleted while its working drafts keep its id: the rental draft saved
        # next gets a key of its own, so the post saved again makes a new draft instead of taking
        # the rental draft's place. Also with the file closed between the deletion and the rest.
        stale_script = [post_info("post"), "model.Save AA==", "saved.DeleteDrafts [[1]]",
                        'rental.SavePostInfo [[{"AvatarId": 1, "IsShow": true, "AvatarItemIdList": ["rented"]}], '
                        'null, "shop", {"rent-1": 1}]',
                        f"model.SaveRental shop AQ== {START_MS + 86_400_000}", post_info("post-edited"),
                        "model.Save Ag==", "saved.GetAll []"]
        for split in (len(stale_script), 3):
            with tempfile.TemporaryDirectory() as stale:
                stale_tool = Tool(tool_dir, stale)
                got = stale_tool.results(stale_script[:split])
                if split < len(stale_script):
                    got += stale_tool.results(stale_script[split:])
                check(got[:3] == [1, 2, 3], f"stale draft id, split at {split}: saves printed {got[:3]}")
                drafts = got[3] if len(got) > 3 else []
                pictures = {d["Id"]: (d.get("RentalShopId"), d.get("ThumbnailBin"),
                                      d["AtelierDraftDataList"][0]["CoordItemDraftDataList"][0]["AvatarItemIdList"][0])
                            for d in drafts}
                check(pictures == {2: ("shop", "AQ==", "rented"), 3: (None, "Ag==", "post-edited")},
                      f"stale draft id, split at {split}: saved drafts {pictures}")

        # Bad lines stop the script before anything is written; store failures exit 1.
        for bad, needle in [("temp.Count [1]", "argument"), ("temp.Nope []", "unknown operation"),
                            ("temp.GetOrDefault [\"zero\"]", "argument 1"), ("temp.Clear 0", "JSON array"), ("temp.Clear [0", "not JSON"),
                            ("model.Save ***", "Base64"), ("model.SaveRental shop AA== soon", "EXPIRE_MS"),
                            ("advance -5", "SECONDS"), ('temp.SaveDecoItems [[{"IsLocked": 3}], 0]', "decoration"),
                            ('sort.SetData [["Release"]]', "sort pair")]:
            done = tool.run([bad, "temp.ClearAll []"])
            check(done.returncode == 2, f"{bad!r} exited {done.returncode}")
            check(len(done.stderr.splitlines()) == 1 and needle in done.stderr, f"{bad!r}: {done.stderr!r}")
        check(tool.results(["temp.Count []"]) == [1], "a bad line ran the lines after it")
        endless = tool.run(["temp.Count " + "[" * (65 << 20)])
        check(endless.returncode == 2 and "longer than" in endless.stderr, f"an endless line: {endless.stderr!r}")
        deep = tool.run(["temp.GetOrDefault " + "[" * 100000 + "]" * 100000])
        check(deep.returncode == 2 and len(deep.stderr.splitlines()) == 1, f"deep nesting: {deep.stderr[:200]!r}")
        done = tool.run(["saved.UpdateRentalPostDraft [null, null, 0]"])
        check(done.returncode == 1 and len(done.stderr.splitlines()) == 1,
              f"a store failure: {done.returncode} {done.stderr!r}")

        help_run = subprocess.run([str(tool.tool), "--help"], capture_output=True, text=True, timeout=30)
        check(help_run.returncode == 0 and help_run.stdout.startswith("usage: drafts"), "--help")
        unknown = subprocess.run([str(tool.tool), "--frobnicate"], capture_output=True, text=True, timeout=30)
        check(unknown.returncode == 2 and len(unknown.stderr.splitlines()) == 1, "an unknown option")

    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print("drafts checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
