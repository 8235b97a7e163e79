#!/usr/bin/env python3
"""End-to-end check of build/bin/upload against build/bin/localserver: one file of each kind and
several in one call, read back from their display addresses; a refused token and an unreachable
server fail with one line and exit 1; bad arguments give one line and exit 2.

Usage: upload_check.py TOOL_DIR
"""
import shutil
import subprocess
import sys
import tempfile
import urllib.request
from pathlib import Path

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(tool, *args):
    return subprocess.run([str(tool), *args], capture_output=True, timeout=60)


def fetch(address):
    # Straight to the loopback server, never through a proxy of the environment.
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    with opener.open(address, timeout=10) as answer:
        return answer.read(), answer.headers.get("Content-Type")


def main():
    tools = Path(sys.argv[1])
    tool = tools / "upload"
    server = subprocess.Popen([str(tools / "localserver"), "--test-token", "check-token", "--log"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    work = Path(tempfile.mkdtemp())
    try:
        ready = server.stdout.readline().decode().strip()
        grpc = ready.split()[0].split("=")[1]
        files = {"a.png": b"\x89PNG\r\n\x1a\n\x00picture", "b.JPG": b"\xff\xd8\xff jpeg", "c.wav": b"RIFF\x00wave"}
        for name, data in files.items():
            (work / name).write_bytes(data)
        base = ["--grpc", grpc, "--token", "check-token"]

        kinds = {"a.png": "image/png", "b.JPG": "image/jpeg", "c.wav": "audio/wav"}
        for name, kind in kinds.items():
            result = run(tool, *base, "--cache", "--type", "USER_THUMB", str(work / name))
            out = result.stdout.decode().splitlines()
            if result.returncode != 0 or len(out) != 1:
                fail(f"{name}: exit {result.returncode}, {out}, {result.stderr.decode()}")
                continue
            body, content_type = fetch(out[0])
            if body != files[name] or content_type != kind:
                fail(f"{name}: stored {body!r} as {content_type}")

        result = run(tool, *base, "--files", "POST_THUMB=" + str(work / "b.JPG"), "AVATAR_THUMB=" + str(work / "a.png"),
                     "AVATAR_THUMB=" + str(work / "b.JPG"))
        lines = [line.split() for line in result.stdout.decode().splitlines()]
        if result.returncode != 0 or [line[0] for line in lines] != ["POST_THUMB", "AVATAR_THUMB"] or \
                [len(line) for line in lines] != [2, 3]:
            fail(f"--files: exit {result.returncode}, {lines}, {result.stderr.decode()}")
        else:
            stored = [fetch(lines[0][1])[0], fetch(lines[1][1])[0], fetch(lines[1][2])[0]]
            if stored != [files["b.JPG"], files["a.png"], files["b.JPG"]]:
                fail(f"--files stored {stored}")

        for name, args in [("a refused token", ["--grpc", grpc, "--token", "wrong", str(work / "a.png")]),
                           ("no server", ["--grpc", "127.0.0.1:1", "--token", "t", str(work / "a.png")]),
                           ("a missing file", [*base, str(work / "none.png")])]:
            result = run(tool, *args)
            if result.returncode != 1 or result.stdout or len(result.stderr.decode().splitlines()) != 1:
                fail(f"{name}: exit {result.returncode}, out {result.stdout!r}, err {result.stderr.decode()!r}")

        for args in [[], ["--grpc", grpc, str(work / "a.png")], [*base], [*base, str(work / "x.gif")],
                     [*base, "--type", "BANNER", str(work / "a.png")], [*base, "--files"],
                     [*base, "--files", "POST_THUMB"], [*base, "--files", "POST_THUMB=" + str(work / "a.png"),
                                                        str(work / "a.png")],
                     ["--grpc", "nohost", "--token", "t", str(work / "a.png")], [*base, "a.png", "b.jpg"],
                     [*base, "--unknown", "a.png"]]:
            result = run(tool, *args)
            if result.returncode != 2 or result.stdout or len(result.stderr.decode().splitlines()) != 1:
                fail(f"{args}: exit {result.returncode}, out {result.stdout!r}, err {result.stderr.decode()!r}")
    finally:
        server.terminate()
        log = server.communicate(timeout=30)[0].decode().splitlines()
        shutil.rmtree(work, ignore_errors=True)
    if log.count("rpc /pb.UploadService/GetPresignedURL OK") != 3:
        fail(f"the server's log: {log}")
    if "rpc /pb.UploadService/GetMultipleUploadTypePresignedURLList OK" not in log:
        fail(f"the server's log lacks the list call: {log}")
    if failures:
        sys.exit(1)
    print("upload: all checks passed")


main()
