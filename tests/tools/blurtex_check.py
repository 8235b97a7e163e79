"""End-to-end checks of build/bin/blurtex on PNGs written here with zlib alone and read back by the
independent reader: the shadow of an opaque square against weights worked out here, the border
fading, and the refusals. Usage: blurtex_check.py TOOL_DIR"""
import math
import pathlib
import subprocess
import sys
import tempfile

from pngread import read_png, write_png

TOOL = pathlib.Path(sys.argv[1]) / "blurtex"
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def run(*args):
    return subprocess.run([str(TOOL), *map(str, args)], capture_output=True, text=True)


def weight(d, sig):
    return math.exp(-d * d / (2 * sig * sig)) / math.sqrt(2 * sig * sig * math.pi)


def expected_alpha(alpha, width, height, sig):
    half = math.ceil(3 * sig)
    vertical = [[sum(weight(i, sig) * alpha[y + i][x] for i in range(-half, half + 1) if 0 <= y + i < height)
                 for x in range(width)] for y in range(height)]
    return [[sum(weight(i, sig) * vertical[y][x + i] for i in range(-half, half + 1) if 0 <= x + i < width)
             for x in range(width)] for y in range(height)]


with tempfile.TemporaryDirectory() as folder:
    folder = pathlib.Path(folder)
    source, out = folder / "in.png", folder / "out.png"

    # An opaque 3 x 2 block in the top left corner of a 7 x 5 picture.
    width, height = 7, 5
    alpha = [[1.0 if x < 3 and y < 2 else 0.0 for x in range(width)] for y in range(height)]
    write_png(source, [[(200, 10, 10, int(a * 255)) for a in row] for row in alpha])
    for sig in (0.5, 1, 1.7):
        result = run("--sig", sig, source, out)
        check(f"sig {sig} runs", result.returncode == 0, result.stderr)
        if result.returncode != 0:
            continue
        w, h, rows = read_png(out, with_alpha=True)
        check(f"sig {sig} size", (w, h) == (width, height), (w, h))
        want = expected_alpha(alpha, width, height, sig)
        for y in range(height):
            for x in range(width):
                r, g, b, a = rows[y][x]
                check(f"sig {sig} grey at {x},{y}", (r, g, b) == (64, 64, 64), (r, g, b))
                target = min(1.0, want[y][x]) * 255
                check(f"sig {sig} alpha at {x},{y}", abs(a - target) <= 1, (a, target))

    for sig in ("0", "-2", "-0"):
        result = run("--sig", sig, source, out)
        check(f"sig {sig} refused", result.returncode == 1 and len(result.stderr.splitlines()) == 1,
              (result.returncode, result.stderr))

    for args in ([source, out], ["--sig", source, out], ["--sig", "x", source, out], ["--sig", 1, source],
                 ["--sig", 1, "--wide", source, out]):
        result = run(*args)
        check(f"bad arguments {args}", result.returncode == 2 and len(result.stderr.splitlines()) == 1,
              (result.returncode, result.stderr))

    (folder / "not.png").write_bytes(b"no picture")
    result = run("--sig", 1, folder / "not.png", out)
    check("unreadable input", result.returncode == 1 and len(result.stderr.splitlines()) == 1,
          (result.returncode, result.stderr))

if failures:
    print("\n".join(failures[:20]))
    sys.exit(1)
print("blurtex: all checks passed")
