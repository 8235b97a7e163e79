"""End-to-end checks of build/bin/texutil on PNGs written here with zlib alone (an encoder
independent of ours) and read back by our own PNG reader: resizing keeps a stretched edge's
colour, the crop and its clamping, the edge colour (Top is the file's bottom row), flattening,
inverted alpha, and refusals. Usage: texutil_check.py TOOL_DIR"""
import pathlib
import subprocess
import sys
import tempfile

from pngread import read_png, write_png

TOOL = pathlib.Path(sys.argv[1]) / "texutil"
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def run(*args):
    return subprocess.run([str(TOOL), *map(str, args)], capture_output=True, text=True)


def near(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


with tempfile.TemporaryDirectory() as folder:
    folder = pathlib.Path(folder)
    out = folder / "out.png"

    # Opaque red beside transparent: stretched, the colour stays red while alpha falls.
    pair = folder / "pair.png"
    write_png(pair, [[(255, 0, 0, 255), (0, 0, 0, 0)]])
    result = run("resize", pair, 8, 1, out)
    check("resize", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        _, _, rows = read_png(out, with_alpha=True)
        expected = [(255, 0, 0, 255), (255, 0, 0, 255), (255, 0, 0, 223), (255, 0, 0, 159), (255, 0, 0, 96),
                    (255, 0, 0, 32), (0, 0, 0, 0), (0, 0, 0, 0)]
        check("resized row", rows[0] == expected, rows[0])

    # 100 x 100, red the column and green the row counted from the bottom (the texture's y).
    grid = folder / "grid.png"
    write_png(grid, [[(x, 99 - y, 0, 255) for x in range(100)] for y in range(100)])
    for center, (x0, y0) in (("0,0", (25, 25)), ("40,0", (0, 25)), ("-40,0", (50, 25)), ("0,40", (25, 0)),
                             ("0,-40", (25, 50))):
        result = run("trim", grid, "--total", "100,100", "--trim", "50,50", "--center", center, out)
        check(f"trim {center}", result.returncode == 0, result.stderr)
        if result.returncode != 0:
            continue
        width, height, rows = read_png(out, with_alpha=True)
        check(f"trim {center} size", (width, height) == (100, 100), f"{width} x {height}")
        # Texture row y is file row 99 - y; output pixel i shows source x0 + i / 2.
        for i in (1, 50, 97):
            got = rows[99 - i][i]
            want = (x0 + i // 2, y0 + i // 2, 0, 255)
            check(f"trim {center} at {i}", near(got, want, 1), f"{got} vs {want}")

    # Top is the texture's row 0: the file's bottom row.
    edges = folder / "edges.png"
    write_png(edges, [[(255, 0, 0, 255)] * 4, [(0, 0, 0, 0)] * 4])
    for args, expected in ((["--edge", "Top", "--samples", "3"], "1 1 1 1"),
                           (["--edge", "Bottom", "--samples", "3"], "1 0 0 1"),
                           (["--edge", "Left", "--samples", "1"], "1 0.5 0.5 1"),
                           (["--edge", "Top", "--samples", "0"], "0.5 0.5 0.5 1"),
                           (["--edge", "Top", "--samples", "-2", "--default", "0,1,0,1"], "0 1 0 1")):
        result = run("edgecolor", edges, *args)
        check(f"edgecolor {args}", result.returncode == 0 and result.stdout.strip() == expected,
              f"{result.stdout!r} {result.stderr!r}")

    mixed = folder / "mixed.png"
    write_png(mixed, [[(10, 20, 30, 255), (200, 100, 50, 0), (255, 0, 0, 128), (1, 2, 3, 64)]])
    result = run("flatten", mixed, "0,0,1,0.5", out)
    check("flatten", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        _, _, rows = read_png(out, with_alpha=True)
        for got, want in zip(rows[0], [(10, 20, 30, 255), (0, 0, 255, 255), (128, 0, 127, 255), (1, 1, 192, 255)]):
            check("flattened pixel", near(got, want, 1), f"{got} vs {want}")

    result = run("inverse-alpha", mixed, out)
    check("inverse-alpha", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        _, _, rows = read_png(out, with_alpha=True)
        check("inverted alpha", rows[0] == [(10, 20, 30, 0), (200, 100, 50, 255), (255, 0, 0, 127), (1, 2, 3, 191)],
              rows[0])

    # An unreadable input: one line, exit 1. Bad arguments: one line, exit 2.
    junk = folder / "junk.png"
    junk.write_bytes(b"\x89PNG\r\n\x1a\nnot really")
    for args in (["resize", junk, 4, 4, out], ["edgecolor", folder / "missing.png", "--edge", "Top", "--samples", "3"],
                 ["flatten", folder, "1,1,1,1", out]):
        result = run(*args)
        check(f"unreadable {args[0]}", result.returncode == 1 and len(result.stderr.strip().splitlines()) == 1,
              f"exit {result.returncode}, {result.stderr!r}")
    check("the decoder's warning", "Failed to load texture from byte array." in run("resize", junk, 4, 4, out).stderr)
    for args in (["resize", pair, 0, 4, out], ["resize", pair, 4, out], ["edgecolor", pair, "--edge", "Up", "--samples", "3"],
                 ["edgecolor", pair, "--edge", "Top"], ["flatten", pair, "1,1,1", out], ["flatten", pair, "1,1,2,1", out],
                 ["trim", pair, "--total", "0,4", "--trim", "1,1", "--center", "0,0", out],
                 ["trim", pair, "--total", "4,4", "--trim", "1,1", "--middle", "0,0", out], ["bogus"], ["--bogus"], []):
        result = run(*args)
        check(f"bad arguments {args}", result.returncode == 2 and len(result.stderr.strip().splitlines()) == 1,
              f"exit {result.returncode}, {result.stderr!r}")
    result = run("resize", pair, 4, 4, folder / "no-such-folder" / "out.png")
    check("unwritable output", result.returncode == 1 and result.stderr.strip(), result.stderr)
    for flag in ("--help", "-h"):
        result = run(flag)
        check(flag, result.returncode == 0 and result.stdout.startswith("usage: texutil"), result.stdout)

for failure in failures:
    print("FAIL", failure)
sys.exit(1 if failures else 0)
