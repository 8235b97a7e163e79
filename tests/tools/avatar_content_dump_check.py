#!/usr/bin/env python3
"""Checks `avatar-content dump`: a template file read through the checked reader with its folder as
its package, listed depth first; refusals as one "error" line with exit 1, bad arguments exit 2.
Usage: avatar_content_dump_check.py BIN_DIR"""
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

failures = 0


def fail(message):
    global failures
    failures += 1
    print("FAIL: " + message, file=sys.stderr)


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"\xff\x00\x00\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


ITEM = ('{"template":1,"name":"C00001-A-001-hair01","root":{"name":"C00001-A-001-hair01",'
        '"components":[{"type":"AvatarItemConfiguration","itemCategory":1}],"children":['
        '{"name":"bone","children":[{"name":"b_hair","position":[0,7.4,-0.5],"children":['
        '{"name":"hairF1","components":[{"type":"SpriteRenderer","sprite":{"texture":"hairf1"}}]}]}]},'
        '{"name":"mesh","children":[{"name":"left_down","active":false}]}]}}')

EXPECTED = """node . 1 0 0 0
comp . AvatarItemConfiguration
node bone 1 0 0 0
node bone/b_hair 1 0 7.4 -0.5
node bone/b_hair/hairF1 1 0 0 0
comp bone/b_hair/hairF1 SpriteRenderer
node mesh 1 0 0 0
node mesh/left_down 0 0 0 0
"""


def main():
    tool = Path(sys.argv[1]) / "avatar-content"

    def dump(*args):
        return subprocess.run([str(tool), "dump", *map(str, args)], capture_output=True, text=True, timeout=60)

    with tempfile.TemporaryDirectory() as tmp:
        folder = Path(tmp)
        (folder / "HairF1.png").write_bytes(png(4, 4))
        (folder / "huge.png").write_bytes(png(2049, 1))
        (folder / "bell.wav").write_bytes(b"RIFF")
        item = folder / "C00001-A-001-hair01.tpl"
        item.write_text(ITEM)

        for args in ([item], [item, "--id", "c00001-a-001-HAIR01"]):
            run = dump(*args)
            if run.returncode != 0 or run.stdout != EXPECTED or run.stderr:
                fail(f"dump {args[1:]}: exit {run.returncode} {run.stdout!r} {run.stderr!r}")

        def refused(what, path, *extra, text=None, contains=""):
            if text is not None:
                path.write_text(text)
            run = dump(path, *extra)
            lines = run.stderr.splitlines()
            if run.returncode != 1 or run.stdout or len(lines) != 1 or not lines[0].startswith("error ") or \
                    contains not in lines[0]:
                fail(f"{what}: exit {run.returncode} {run.stdout!r} {run.stderr!r}")

        refused("another id", item, "--id", "C00001-A-001-hair02", contains="C00001-A-001-hair02")
        refused("a name not the file's", folder / "c00001-a-001-hair02.tpl", text=ITEM, contains="not after its entry")
        other = folder / "c00001-a-001-hair01x.tpl"
        base = ITEM.replace("C00001-A-001-hair01", "C00001-A-001-hair01x")
        refused("a missing texture", other, text=base.replace('"hairf1"', '"hairf2"'), contains="no such entry")
        refused("a sound as texture", other, text=base.replace('"hairf1"', '"bell"'), contains="not a texture")
        refused("a texture too large", other, text=base.replace('"hairf1"', '"huge"'), contains="2048")
        refused("a template as texture", other, text=base.replace('"hairf1"', '"c00001-a-001-hair01"'),
                contains="not a texture")
        refused("an unknown kind", other, text=base.replace('"SpriteRenderer"', '"Script"'), contains="unknown kind")
        refused("too large", other, text=" " * (1 << 20) + base, contains="1 MiB")
        refused("a missing file", folder / "absent.tpl")

        for args in ([], [item, "--id"], [item, item], [item, "--bogus"], [folder / "x.json"]):
            run = dump(*args)
            if run.returncode != 2 or len(run.stderr.splitlines()) != 1 or run.stdout:
                fail(f"bad arguments {args}: exit {run.returncode} {run.stderr!r}")
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
