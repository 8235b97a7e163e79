#!/usr/bin/env python3
"""localize on the project's resources and on a copy with a broken sheet, with remote sheets from
the local server: texts, cultures, fonts, the reload rules, an unreadable sheet that is read again
on the next load, and bad lines.

Usage: localize_check.py TOOL_DIR RESOURCES_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def expect(lines, wanted, what):
    if lines != wanted:
        fail(f"{what}: got {lines}, expected {wanted}")


class Server:
    def __init__(self, tools, root):
        self.process = subprocess.Popen([str(tools / "localserver"), "--static", str(root)],
                                        stdout=subprocess.PIPE, text=True)
        ready = self.process.stdout.readline().strip()
        self.base = "http://" + ready.split("http=")[1].split()[0]

    def stop(self):
        self.process.terminate()
        self.process.communicate(timeout=30)


def run(tool, script, env, args=()):
    done = subprocess.run([str(tool)] + list(args), input=script, capture_output=True, text=True, timeout=300,
                          env=env)
    return done.returncode, done.stdout.splitlines(), done.stderr.splitlines()


def main():
    tools = Path(sys.argv[1])
    tool = tools / "localize"
    resources = Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        env = dict(os.environ, PLUMETTA_RESOURCES=str(resources), PLUMETTA_DATA=str(work / "data"))

        # The built-in sheets of the project.
        status, out, err = run(tool, "locales\nload ja local\nload ja local\nget common_ok\nget error_network\n"
                                     "get no such key\nculture\nfont\nload en local\nget common_cancel\nculture\n"
                                     "font\nload xx local\nculture\n", env)
        if status != 0:
            fail(f"exit {status}: {err}")
        expect(out[:3], ["locales ja,en,fr,id,pt,es,th,vi,zh-Hans,zh-Hant", "load true event", "load true quiet"],
               "the first loads")
        expect(out[3:7], ["text common_ok=OK", "text error_network=通信に失敗しました。電波の良い場所で再度お試しください。",
                          "text no such key=", "culture ja-JP"], "the Japanese texts")
        if len(out) < 9 or out[7] != "font Noto Sans" or not out[8].startswith("fallback ") or \
                not out[8].endswith("/NotoSansCJK-Regular.ttc"):
            fail(f"ja's fonts: {out[7:9]}")
        expect(out[9:], ["load true event", "text common_cancel=Cancel", "culture en-US", "font Noto Sans",
                         "load false quiet", "culture en-US"], "English, then a code not offered")

        # Remote sheets.
        site = work / "site"
        site.mkdir()
        (site / "remote.csv").write_text("# remote\nkey;ja;en\ncommon_ok;\"了解 \"\"OK\"\"\";Okay\n", encoding="utf-8")
        server = Server(tools, site)
        try:
            status, out, err = run(tool, "load ja local\nload ja remote\nget common_ok\nload ja remote\n"
                                         f"url {server.base}/gone.csv\nload en remote\nget common_ok\nculture\n"
                                         "load ja local\nget common_ok\n", env,
                                   ["--sheet-url", server.base + "/remote.csv"])
        finally:
            server.stop()
        if status != 0:
            fail(f"remote: exit {status}: {err}")
        expect(out, ["load true event", "load true event", 'text common_ok=了解 "OK"', "load true quiet",
                     "load false event", 'text common_ok=了解 "OK"', "culture en-US", "load true event",
                     "text common_ok=OK"], "remote sheets")
        if not any("remote sheet" in line for line in err):
            fail(f"no warning for the missing remote sheet: {err}")

        # A built-in sheet that cannot be read keeps the texts and is read again next time.
        broken = work / "resources"
        shutil.copytree(resources / "Config", broken / "Config")
        shutil.copytree(resources / "Localize", broken / "Localize")
        (broken / "Localize" / "en.bytes").write_bytes(b"not deflated at all")
        status, out, err = run(tool, "load ja local\nload en local\nget common_ok\nculture\nload en local\n",
                               dict(env, PLUMETTA_RESOURCES=str(broken)))
        if status != 0:
            fail(f"broken sheet: exit {status}: {err}")
        expect(out, ["load true event", "load false event", "text common_ok=OK", "culture en-US", "load false event"],
               "an unreadable sheet")
        if not any("Warning" in line and "en" in line for line in err):
            fail(f"no warning for the unreadable sheet: {err}")

        # Bad lines and arguments.
        for script in ["load ja\n", "load ja sideways\n", "culture now\n", "frobnicate\n", "url\n"]:
            status, out, err = run(tool, "locales\n" + script + "locales\n", env)
            if status != 2 or len(err) != 1 or len(out) != 1:
                fail(f"{script!r}: exit {status}, stdout {out}, stderr {err}")
        status, out, err = run(tool, "", env, ["--sheet-url"])
        if status != 2 or len(err) != 1:
            fail(f"--sheet-url without an address: exit {status}, {err}")

    if failures:
        sys.exit(1)
    print("localize: ok")


if __name__ == "__main__":
    main()
