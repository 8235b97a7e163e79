#!/usr/bin/env python3
"""mastersync against `localserver --master` on the fixture set: the first run loads every table
and writes the cache, a second run sends the cached checksums and receives no table, and a run
with the server stopped answers lookups from the cache; the release and campaign rules at a fixed
time; bad lines and options.

Usage: mastersync_check.py TOOL_DIR FIXTURE_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []
BASE = 1767225600000  # 2026-01-01T00:00Z
DAY = 86400000


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


class Server:
    def __init__(self, tools, fixtures):
        self.process = subprocess.Popen([str(tools / "localserver"), "--master", str(fixtures), "--log"],
                                        stdout=subprocess.PIPE, text=True)
        ready = self.process.stdout.readline().strip()
        self.target = ready.split("grpc=")[1].split()[0]

    def stop(self):
        self.process.terminate()
        rest, _ = self.process.communicate(timeout=30)
        return [line for line in rest.splitlines() if line.startswith("master ")]


def run(tool, args, script, env):
    return subprocess.run([str(tool)] + args, input=script, capture_output=True, text=True, timeout=120, env=env)


def expect(result, code, stdout, what):
    if result.returncode != code or result.stdout != stdout:
        fail(f"{what}: exit {result.returncode}\n--- stdout\n{result.stdout}--- expected\n{stdout}--- stderr\n{result.stderr}")


def main():
    tools, fixtures = Path(sys.argv[1]), Path(sys.argv[2])
    tool = tools / "mastersync"
    tables = {}
    for file in sorted(fixtures.glob("*.json")):
        table = json.loads(file.read_text(encoding="utf-8"))
        tables[table["name"]] = table
    order = ["ItemMaster", "ItemMaster_2", "ThemeMaster", "PostCampaignMaster", "TagCampaignMaster", "SettingMaster",
             "BannedGiphyMaster", "BannedWordGiphySearchMaster"]
    rows = {"ItemMaster": 20, "ItemMaster_2": 20, "ThemeMaster": 5, "PostCampaignMaster": 3, "TagCampaignMaster": 4,
            "SettingMaster": 1, "BannedGiphyMaster": 3, "BannedWordGiphySearchMaster": 1}
    listing = "".join(f"table {name} {tables[name]['checksum']} {rows[name]}\n" for name in order)
    checksums = ",".join(f"{name}:{tables[name]['checksum']}" for name in order)

    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, PLUMETTA_DATA=str(Path(tmp) / "data"), PLUMETTA_CACHE=str(Path(tmp) / "cache"),
                   PLUMETTA_SECUREKEY="check key")
        at = ["--now-ms", str(BASE)]
        lookups = ("item item-001\nitem item-019\nitem item-020\nitems type FACE\nitems category HAIR,EYE\n"
                   "post-campaign\ntag-campaigns\ntag-campaign 101\ntag-campaign 102\ntag-next\nsettings\n"
                   "banned https://media.giphy.com/media/bannedGif2/giphy.gif\nbanned nogif\nban-words\n"
                   "title Contact\ntitle Refund\n")
        answers = ("item item-001 Item 1\nitem item-019 none\nitem item-020 Item 20 (second table)\n"
                   "items item-001,item-005,item-009,item-013,item-017,item-021,item-025,item-029,item-033,item-037\n"
                   "items item-001,item-009,item-013,item-021,item-025,item-033,item-037\n"
                   "post-campaign post-2\ntag-campaigns tag-2,tag-1\ntag-campaign 101 tag-2\ntag-campaign 102 none\n"
                   f"tag-next {BASE + 7 * DAY}\nsettings 4 3 14\n"
                   "banned https://media.giphy.com/media/bannedGif2/giphy.gif true\nbanned nogif false\n"
                   "ban-words ban-1 ban=badword|worse exclude=badwordless\ntitle Contact お問い合わせ\ntitle Refund \n")

        server = Server(tools, fixtures)
        first = run(tool, ["--server", server.target] + at, "language ja\nload\ntables\n" + lookups, env)
        expect(first, 0, "load true\n" + listing + answers, "first run")
        second = run(tool, ["--server", server.target] + at, "load\nload\n", env)
        expect(second, 0, "load true\nload true\n", "second run")
        log = server.stop()
        names = ",".join(sorted(tables))
        hash_ = log[1].split("hash=")[1] if len(log) > 1 and "hash=" in log[1] else "?"
        wanted = ["master get language=ja checksums=-", f"master sent {names} hash={hash_}",
                  f"master get language= checksums={checksums}", f"master sent - hash={hash_}"]
        if log != wanted:
            fail(f"server log: {log!r}, expected {wanted!r}")

        offline = run(tool, ["--server", server.target] + at, "load\ntables\n" + lookups, env)
        expect(offline, 0, "load false\n" + listing + answers, "run with the server stopped")
        released = run(tool, ["--now-ms", "4070908800001"], "load\nitem item-019\npost-campaign\ntag-next\n", env)
        expect(released, 0, "load false\nitem item-019 Item 19\npost-campaign none\ntag-next 0\n", "run in 2099")
        cleared = run(tool, [], "cacheclear\ntables\nclear\nitem item-001\nsettings\n", env)
        expect(cleared, 0, "item item-001 none\nsettings 1 3 30\n", "cleared handler")

        bad = run(tool, [], "load\nitems colour RED\n", env)
        if bad.returncode != 2 or bad.stdout != "load false\n" or len(bad.stderr.splitlines()) != 1:
            fail(f"bad line: {bad.returncode} {bad.stdout!r} {bad.stderr!r}")
        for args in (["--server", "nohost"], ["--now-ms", "-5"], ["--now-ms"], ["--bogus"]):
            result = run(tool, args, "", env)
            if result.returncode != 2 or result.stdout or len(result.stderr.splitlines()) != 1:
                fail(f"{args}: {result.returncode} {result.stdout!r} {result.stderr!r}")

    if failures:
        return 1
    print("mastersync: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
