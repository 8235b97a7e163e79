#!/usr/bin/env python3
"""urlfetch against the local server: a picture downloaded once and revalidated with a 304 on the
second run, its pixels and a text checked against hashes computed here, a download-only load, a
refused address, clearing the disk cache, and bad input.

Usage: urlfetch_check.py TOOL_DIR
"""
import hashlib
import os
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def png(width, height, pixel):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = [bytes(b for x in range(width) for b in pixel(x, y)) for y in range(height)]
    raw = b"".join(b"\x00" + row for row in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    return data, hashlib.md5(b"".join(rows)).hexdigest()


class Server:
    def __init__(self, tools, root, log):
        self.process = subprocess.Popen([str(tools / "localserver"), "--static", str(root), "--log"],
                                        stdout=subprocess.PIPE, text=True)
        ready = self.process.stdout.readline().strip()
        self.base = "http://" + ready.split("http=")[1]
        self.lines = []

    def requests(self):
        # Log lines arrive as requests are answered; the runs have ended by the time this is read.
        return [line for line in self.lines if line.startswith("http ")]

    def stop(self):
        self.process.terminate()
        rest, _ = self.process.communicate(timeout=30)
        self.lines += rest.splitlines()


def run(tool, script, env):
    return subprocess.run([str(tool)], input=script, capture_output=True, text=True, timeout=120, env=env)


def main():
    tools = Path(sys.argv[1])
    tool = tools / "urlfetch"
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        site = work / "site"
        (site / "img").mkdir(parents=True)
        picture, pixels_md5 = png(3, 2, lambda x, y: (40 * x, 100 * y, 7, 200 + y))
        (site / "img" / "p.png").write_bytes(picture)
        other, other_md5 = png(1, 1, lambda x, y: (1, 2, 3, 255))
        (site / "img" / "other.png").write_bytes(other)
        text = "key,\u5024\n".encode()
        (site / "sheet.csv").write_bytes(text)
        env = dict(os.environ, PLUMETTA_DATA=str(work / "data"), PLUMETTA_CACHE=str(work / "cache"))
        server = Server(tools, site, work / "log")
        try:
            url = server.base + "/img/p.png"
            name = hashlib.md5(b"img/p.png").hexdigest()
            first = run(tool, f"image {url}\ntext {server.base}/sheet.csv\nwait\nmemory\ndisk\n", env)
            expected_image = f"image {url} 3 2 {pixels_md5}"
            lines = first.stdout.splitlines()
            if first.returncode != 0 or expected_image not in lines or \
                    f"text {server.base}/sheet.csv {len(text)} {hashlib.md5(text).hexdigest()}" not in lines or \
                    f"memory {name} refs=1" not in lines:
                fail(f"first run: exit {first.returncode} {first.stdout!r} {first.stderr!r}")
            stored = [line for line in lines if line.startswith("disk ")]
            if len(stored) != 1 or not stored[0].startswith(f"disk raw/{name[0]}/{name}."):
                fail(f"stored files: {stored}")
            else:
                tag = bytes.fromhex(stored[0].split(".", 1)[1]).decode()
                if not (tag.startswith('"') and tag.endswith('"')):
                    fail(f"the stored tag is the ETag as sent: {tag!r}")

            second = run(tool, f"image {url}\nwait\n", env)
            if second.returncode != 0 or second.stdout.splitlines() != [expected_image]:
                fail(f"second run: exit {second.returncode} {second.stdout!r} {second.stderr!r}")

            other_url = server.base + "/img/other.png"
            # The stored copy answers first; the frames let its revalidation finish before the
            # cache is cleared.
            third = run(tool, f"image {other_url} downloadonly\nwait\nimage {other_url}\nwait\nframes 3\n"
                              f"image http://example.com/img/p.png\nclearcache true 30\ndisk\n", env)
            if third.returncode != 0 or third.stdout.splitlines() != [
                    f"image {other_url} none", f"image {other_url} 1 1 {other_md5}", "image http://example.com/img/p.png none"]:
                fail(f"download-only, refused and clearcache run: exit {third.returncode} {third.stdout!r} {third.stderr!r}")

            helped = subprocess.run([str(tool), "--help"], capture_output=True, text=True)
            if helped.returncode != 0 or not helped.stdout.startswith("usage: urlfetch"):
                fail(f"--help: {helped.returncode} {helped.stdout!r}")
            for args, script, what in (([], "image\n", "image without an address"),
                                       ([], "frames many\n", "frames without a number"),
                                       ([], "clearcache maybe 3\n", "clearcache with a bad flag"),
                                       ([], "fetch x\n", "an unknown command"),
                                       (["--bogus"], "", "an unknown option")):
                bad = subprocess.run([str(tool), *args], input=script, capture_output=True, text=True, timeout=60, env=env)
                if bad.returncode != 2 or len(bad.stderr.splitlines()) != 1:
                    fail(f"{what}: exit {bad.returncode} {bad.stderr!r}")
        finally:
            server.stop()
        requests = server.requests()
        picture_requests = [line for line in requests if line.startswith("http GET /img/p.png ")]
        if picture_requests != ["http GET /img/p.png 200", "http GET /img/p.png 304"]:
            fail(f"the picture is downloaded once and revalidated once: {picture_requests}")
        if [line for line in requests if "example.com" in line]:
            fail("a refused address reached the server")
        other_requests = [line for line in requests if line.startswith("http GET /img/other.png ")]
        if other_requests != ["http GET /img/other.png 200", "http GET /img/other.png 304"]:
            fail(f"download-only, then shown from the stored copy: {other_requests}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
