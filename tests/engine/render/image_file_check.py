#!/usr/bin/env python3
"""Checks the files render_fixture writes with decoders independent of the engine's codecs.

    image_file_check.py RENDER_FIXTURE png    PNG chunks, CRCs, zlib inflate and row unfiltering here
    image_file_check.py RENDER_FIXTURE jpeg   the JPEG decoded by djpeg (libjpeg-turbo-progs)

The expected pixels are the fixture's formulas in texture coordinates, y from the bottom, so the
file's first row must be the texture's top row.
"""
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

PATTERN_W, PATTERN_H = 37, 23
GRADIENT_W, GRADIENT_H = 64, 48


def pattern_pixel(x, y):
    return ((x * 7 + y * 3) % 256, (y * 11) % 256, (x * y) % 256, (x * 5 + y * 13) % 256)


def gradient_pixel(x, y):
    return (x * 4, y * 5, 128)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read_png(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path.name}: no PNG signature")
    pos, chunks = 8, []
    while pos < len(data):
        if pos + 8 > len(data):
            fail(f"{path.name}: truncated chunk header")
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(kind + body) != crc:
            fail(f"{path.name}: bad CRC in {kind!r}")
        chunks.append((kind, body))
        pos += 12 + length
    if chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        fail(f"{path.name}: IHDR must come first and IEND last")
    width, height, depth, color, compression, filtering, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if depth != 8 or interlace != 0 or compression != 0 or filtering != 0:
        fail(f"{path.name}: unexpected header {depth=} {interlace=}")
    channels = {2: 3, 6: 4}.get(color)
    if channels is None:
        fail(f"{path.name}: unexpected colour type {color}")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = width * channels
    if len(raw) != height * (stride + 1):
        fail(f"{path.name}: {len(raw)} bytes of image data for {width} x {height}")
    rows, previous = [], bytearray(stride)
    for r in range(height):
        kind = raw[r * (stride + 1)]
        line = bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 0:
                predictor = 0
            elif kind == 1:
                predictor = left
            elif kind == 2:
                predictor = up
            elif kind == 3:
                predictor = (left + up) // 2
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else upper_left)
            else:
                fail(f"{path.name}: unknown filter {kind}")
            line[i] = (line[i] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def check_png(folder):
    for name, channels_wanted in (("rgba.png", 4), ("rgb.png", 3)):
        width, height, channels, rows = read_png(folder / name)
        if (width, height, channels) != (PATTERN_W, PATTERN_H, channels_wanted):
            fail(f"{name}: {width} x {height} x {channels}")
        for r, row in enumerate(rows):
            y = height - 1 - r
            for x in range(width):
                got = tuple(row[x * channels:(x + 1) * channels])
                want = pattern_pixel(x, y)[:channels]
                if got != want:
                    fail(f"{name}: file row {r}, x {x}: {got} != {want}")


def read_ppm(path):
    data = path.read_bytes()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        fail(f"djpeg wrote {fields[0]!r} with max {fields[3]!r}")
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def check_jpeg(folder):
    out = folder / "gradient.ppm"
    subprocess.run(["djpeg", "-pnm", "-outfile", str(out), str(folder / "gradient.jpg")], check=True)
    width, height, pixels = read_ppm(out)
    if (width, height) != (GRADIENT_W, GRADIENT_H):
        fail(f"gradient.jpg: {width} x {height}")
    total, worst = 0, 0
    for r in range(height):
        y = height - 1 - r
        for x in range(width):
            got = pixels[(r * width + x) * 3:(r * width + x) * 3 + 3]
            for a, b in zip(got, gradient_pixel(x, y)):
                total += abs(a - b)
                worst = max(worst, abs(a - b))
    mean = total / (width * height * 3)
    if worst > 16 or mean > 3:
        fail(f"gradient.jpg differs: mean {mean:.2f}, worst {worst}")


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("png", "jpeg"):
        print(__doc__)
        sys.exit(2)
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.argv[1], folder], check=True)
        (check_png if sys.argv[2] == "png" else check_jpeg)(Path(folder))
    print("OK")


if __name__ == "__main__":
    main()
