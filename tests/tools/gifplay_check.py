"""End-to-end checks of build/bin/gifplay on GIFs written by giflib's gifbuild, an encoder
independent of ours: the frame shown at times the delays give, the widget's size, the frames
written as PNG, and refusals. Usage: gifplay_check.py TOOL_DIR"""
import pathlib
import subprocess
import sys
import tempfile

from pngread import read_png

TOOL = pathlib.Path(sys.argv[1]) / "gifplay"
failures = []

# 5 x 3 pixels (textures round up to 8 x 4), three frames shown 0.1, 0.2 and 0.4 s: they end at
# 0.1, 0.3 and 0.7 s. Red, green, then blue over the top two rows, the green one left beneath.
GIF_TEXT = """screen width 5
screen height 3
screen colors 4
screen background 0
pixel aspect byte 0

screen map
\trgb 000 000 000 is K
\trgb 255 000 000 is R
\trgb 000 255 000 is G
\trgb 000 000 255 is B
end

graphics control
\tdisposal mode 1
\tuser input flag off
\tdelay 10
\ttransparent index -1
end

image # 1
image left 0
image top 0
image bits 5 by 3
RRRRR
RRRRR
RRRRR

graphics control
\tdisposal mode 1
\tuser input flag off
\tdelay 20
\ttransparent index -1
end

image # 2
image left 0
image top 0
image bits 5 by 3
GGGGG
GGGGG
GGGGG

graphics control
\tdisposal mode 1
\tuser input flag off
\tdelay 40
\ttransparent index -1
end

image # 3
image left 0
image top 0
image bits 5 by 2
BBBBB
BBBBB
"""


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def run(*args):
    return subprocess.run([str(TOOL), *map(str, args)], capture_output=True, text=True)


with tempfile.TemporaryDirectory() as folder:
    folder = pathlib.Path(folder)
    gif = folder / "three frames.gif"
    with open(gif, "wb") as out:
        subprocess.run(["gifbuild"], input=GIF_TEXT.encode(), stdout=out, check=True)

    times = ["0", "0.05", "0.1", "0.11", "0.3", "0.31", "0.69", "0.72", "0.75", "1.45"]
    frames = ["0", "0", "0", "1", "1", "2", "2", "0", "0", "0"]
    result = run(gif, "--max-size", 100, *times)
    if result.returncode != 0:
        fail(f"exit {result.returncode}: {result.stderr}")
    expected = [f"{t} {f} 100 50" for t, f in zip(times, frames)]
    if result.stdout.splitlines() != expected:
        fail(f"frames: got {result.stdout.splitlines()}, expected {expected}")

    result = run(gif, "--native", 0.2)
    if result.stdout.strip() != "0.2 1 8 4":
        fail(f"native size: {result.stdout.strip()}")

    pictures = folder / "png"
    result = run(gif, "--png", pictures, 0, 0.2, 0.5)
    if result.returncode != 0:
        fail(f"--png exit {result.returncode}: {result.stderr}")
    else:
        # The image sits in rows 0..2 of the 8 x 4 frame, starting at column 1.
        for k, colour in ((1, (255, 0, 0)), (2, (0, 255, 0)), (3, (0, 0, 255))):
            width, height, rows = read_png(pictures / f"frame-{k}.png")
            if (width, height) != (8, 4):
                fail(f"frame-{k}.png is {width} x {height}")
                continue
            if rows[0][1][:3] != colour or rows[0][5][:3] != colour:
                fail(f"frame-{k}.png top row: {rows[0]}")
            if rows[0][0][3:] != (0,) and len(rows[0][0]) == 4:
                fail(f"frame-{k}.png padding is not transparent: {rows[0][0]}")
        width, height, rows = read_png(pictures / "frame-3.png")
        if rows[2][1][:3] != (0, 255, 0):
            fail(f"frame-3.png does not keep the green row beneath: {rows[2]}")

    not_gif = folder / "not.gif"
    not_gif.write_text("GIF? no")
    for args, code in (([not_gif, 0], 1), ([folder / "missing.gif", 0], 1), ([gif], 2), ([], 2),
                       ([gif, "--bogus", 0], 2), ([gif, "--native", "--max-size", 5, 0], 2), ([gif, "x"], 2)):
        result = run(*args)
        if result.returncode != code:
            fail(f"{args}: exit {result.returncode}, expected {code}")
        if len(result.stderr.splitlines()) != 1 or result.stdout:
            fail(f"{args}: not one line on stderr: {result.stderr!r} {result.stdout!r}")
    if "usage: gifplay" not in run("--help").stdout:
        fail("--help")

if failures:
    print(f"{len(failures)} gifplay check(s) failed", file=sys.stderr)
    sys.exit(1)
print("gifplay: all checks passed")
