#!/usr/bin/env python3
"""cachetool against the local server: a voice archive made with `zip -P` plays and a second run
takes it from the cache without a request; an archive added by voice-add plays without one; a GIF
with its frames, a missing one, download-only; the local cache round trip, a missing key, a refused
key, a clear; bad arguments.

Usage: cachetool_check.py TOOL_DIR
"""
import os
import struct
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


# A 1x1 GIF of one frame shown for 5 hundredths of a second.
GIF = bytes.fromhex("47494638396101000100800000ff0000000000"
                    "21f90400050000002c00000000010001000002024401003b")


class Server:
    def __init__(self, tools, root):
        self.process = subprocess.Popen([str(tools / "localserver"), "--static", str(root), "--log"],
                                        stdout=subprocess.PIPE, text=True)
        ready = self.process.stdout.readline().strip()
        self.base = "http://" + ready.split("http=")[1]
        self.lines = []

    def stop(self):
        self.process.terminate()
        rest, _ = self.process.communicate(timeout=30)
        self.lines += rest.splitlines()
        return [line for line in self.lines if line.startswith("http ")]


def run(tool, args, env):
    return subprocess.run([str(tool)] + args, capture_output=True, text=True, timeout=120, env=env)


def expect(result, code, stdout, what):
    if result.returncode != code or result.stdout != stdout:
        fail(f"{what}: exit {result.returncode}, stdout {result.stdout!r}, stderr {result.stderr!r}")


def main():
    tools = Path(sys.argv[1])
    tool = tools / "cachetool"
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        site = tmp / "site"
        site.mkdir()
        with wave.open(str(tmp / "recording.wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(16000)
            w.writeframes(struct.pack("<320h", *range(320)))
        subprocess.run(["zip", "-q", "-j", "-P", "room secret", str(site / "v.zip"), str(tmp / "recording.wav")], check=True)
        (site / "a.gif").write_bytes(GIF)
        env = dict(os.environ, PLUMETTA_DATA=str(tmp / "data"), PLUMETTA_CACHE=str(tmp / "cache"),
                   PLUMETTA_SECUREKEY="check key", VP="room secret")

        server = Server(tools, site)
        voice = server.base + "/v.zip"
        for attempt in range(2):
            expect(run(tool, ["voice", "--password-env", "VP", voice], env), 0,
                   f"voice {voice} channels=1 rate=16000 frames=320\n", f"voice run {attempt}")
        wrong = run(tool, ["voice", voice, server.base + "/none.zip"], dict(env, VP="wrong"))
        if wrong.returncode != 1 or not wrong.stdout.startswith(f"voice {voice} error ") or \
                f"voice {server.base}/none.zip error " not in wrong.stdout:
            fail(f"voice errors: {wrong.returncode} {wrong.stdout!r}")
        sent = server.base + "/sent.zip"
        expect(run(tool, ["voice-add", sent, str(site / "v.zip")], env), 0, "", "voice-add")
        expect(run(tool, ["voice", "--password-env", "VP", sent], env), 0,
               f"voice {sent} channels=1 rate=16000 frames=320\n", "voice after voice-add")

        gif = server.base + "/a.gif"
        expect(run(tool, ["gif", gif, server.base + "/none.gif"], env), 0,
               f"gif {gif} frames=1 size=4x4 delays=0.05\ngif {server.base}/none.gif none\n", "gif")
        expect(run(tool, ["gif", "--downloadonly", server.base + "/a.gif?x=1"], env), 0,
               f"gif {server.base}/a.gif?x=1 none\n", "gif --downloadonly")
        requests = server.stop()
        if [line for line in requests if line.startswith("http GET /v.zip ")] != ["http GET /v.zip 200"]:
            fail(f"voice requests: {requests}")
        if [line for line in requests if line.startswith("http GET /sent.zip ")]:
            fail("voice-add did not spare the download")

        (tmp / "in.bin").write_bytes(bytes(range(256)) * 40)
        expect(run(tool, ["lc", "put", "master/ItemMaster", str(tmp / "in.bin")], env), 0, "", "lc put")
        expect(run(tool, ["lc", "exists", "master/ItemMaster"], env), 0, "true\n", "lc exists")
        expect(run(tool, ["lc", "get", "master/ItemMaster", str(tmp / "out.bin")], env), 0, "bytes 10240\n", "lc get")
        if (tmp / "out.bin").read_bytes() != (tmp / "in.bin").read_bytes():
            fail("lc get gave other bytes")
        stored = (tmp / "data" / "lc" / "master" / "ItemMaster").read_bytes()
        if stored == (tmp / "in.bin").read_bytes():
            fail("lc stored the data in the clear")
        expect(run(tool, ["lc", "get", "master/none", str(tmp / "none.bin")], env), 0, "null\n", "lc get missing")
        other = run(tool, ["lc", "get", "master/ItemMaster", str(tmp / "x.bin")], dict(env, PLUMETTA_SECUREKEY="other"))
        if other.returncode != 1 or len(other.stderr.splitlines()) != 1:
            fail(f"lc get with another key: {other.returncode} {other.stderr!r}")
        expect(run(tool, ["lc", "clear"], env), 0, "", "lc clear")
        expect(run(tool, ["lc", "exists", "master/ItemMaster"], env), 0, "false\n", "lc exists after clear")
        for bad in (["lc", "get", "../escape", "x"], ["lc", "put", "master"], ["gif"], ["bogus"], ["voice", "--nope", "x"]):
            result = run(tool, bad, env)
            if result.returncode != 2 or len(result.stderr.splitlines()) != 1:
                fail(f"{bad}: exit {result.returncode}, stderr {result.stderr!r}")

    if failures:
        sys.exit(1)
    print("cachetool: all checks passed")


if __name__ == "__main__":
    main()
