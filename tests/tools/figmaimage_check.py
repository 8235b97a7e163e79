"""End-to-end checks of build/bin/figmaimage: what --print hands the shader for the layer kinds
the screens use, a rounded rectangle with a stroke drawn with --png and probed pixel by pixel
(read back by our own PNG reader), and refused arguments. Usage: figmaimage_check.py TOOL_DIR"""
import pathlib
import subprocess
import sys
import tempfile

from pngread import read_png

TOOL = pathlib.Path(sys.argv[1]) / "figmaimage"
failures = []


def run(*args):
    return subprocess.run([str(TOOL), *args], capture_output=True, text=True)


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def printed(*args):
    result = run(*args, "--print")
    check(" ".join(args), result.returncode == 0, result.stderr)
    return {line.split(" ", 1)[0]: line.split(" ", 1)[1] if " " in line else "" for line in result.stdout.splitlines()}


# The whole output of a plain image, line by line.
result = run("--size", "120", "80", "--print")
check("plain output", result.stdout == (
    "uv0 0 0 0 1 1 1 1 0\n"
    "uv1size 120 80\n"
    "_StrokeColor 1 1 1 1\n"
    "_FillColor 1 1 1 1\n"
    "_StrokeWidth 0\n"
    "_CornerRadius 0 0 0 0\n"
    "_ArcAngleRangeInnerRadius 0 6.2831855 1 0\n"
    "keywords SHAPE_RECTANGLE\n"), repr(result.stdout))

cases = [
    (["--size", "100", "100", "--shape", "ellipse"], "uv1size", "100.001 100"),
    (["--size", "100", "80", "--shape", "ellipse"], "uv1size", "100 80"),
    (["--size", "100", "100", "--sprite", "200", "100"], "uv0", "0.25 0 0.25 1 0.75 1 0.75 0"),
    (["--size", "100", "100", "--sprite", "200", "100", "--scale-mode", "fit"], "uv0", "0 -0.5 0 1.5 1 1.5 1 -0.5"),
    (["--size", "200", "100", "--sprite", "50", "50", "--scale-mode", "tile"], "uv0", "0 -1 0 1 4 1 4 -1"),
    (["--size", "100", "60", "--sprite", "40", "20", "--scale-mode", "tile", "--scale-factor", "2"], "uv0",
     "0 -0.5 0 1 1.25 1 1.25 -0.5"),
    (["--size", "80", "40", "--sprite", "64", "64", "--scale-mode", "stretch", "--image-transform",
      "0.5,0,0.25,0,0.5,0.125"], "uv0", "0.25 0.375 0.25 0.875 0.75 0.875 0.75 0.375"),
    (["--size", "100", "100", "--corner-radius", "10,20,30,40"], "_CornerRadius", "20 30 10 40"),
    (["--size", "100", "100", "--stroke", "0.1,0.2,0.3,0.4", "--stroke-width", "2.5"], "_StrokeColor",
     "0.1 0.2 0.3 0.4"),
    (["--size", "100", "100", "--stroke-width", "2.5"], "_StrokeWidth", "2.5"),
    (["--size", "100", "100", "--fill", "0.5,0.25,1,0.75"], "_FillColor", "0.5 0.25 1 0.75"),
    (["--size", "100", "100", "--shape", "ellipse", "--inner-radius", "0.4", "--arc", "0.5,3"],
     "_ArcAngleRangeInnerRadius", "0.5 3 0.4 0"),
    (["--size", "100", "100", "--shape", "ellipse", "--arc", "1,6.2831855"], "keywords", "SHAPE_ELLIPSE"),
    (["--size", "100", "100", "--shape", "ellipse", "--arc", "1,6.28", "--stroke-width", "1", "--scale-mode", "fit",
      "--gradient", "radial", "0:1,0,0,1/1:0,0,1,1"], "keywords",
     "STROKE RADIAL_GRADIENT SHAPE_ELLIPSE ARC_ANGLE_RANGE CLAMP_TEXTURE"),
    (["--size", "100", "100", "--gradient", "linear", "0:1,0,0,1/0.5:0,1,0,1/1:0,0,1,1"], "_GradientNumStops", "3"),
]
for args, key, expected in cases:
    got = printed(*args).get(key)
    check(" ".join(args), got == expected, f"{key} is {got!r}, not {expected!r}")
check("no stop count for a solid fill", "_GradientNumStops" not in printed("--size", "10", "10"))

# A 120 x 80 rounded rectangle, red with a blue stroke 6 units wide and corners of 20: the
# corners are cut, the band runs inside the outline and round the corners, the middle is red.
with tempfile.TemporaryDirectory() as folder:
    picture = pathlib.Path(folder) / "card.png"
    result = run("--size", "120", "80", "--fill", "1,0,0,1", "--stroke", "0,0,1,1", "--stroke-width", "6",
                 "--corner-radius", "20,20,20,20", "--png", str(picture))
    check("--png", result.returncode == 0 and picture.exists(), result.stderr)
    if picture.exists():
        width, height, rows = read_png(picture, with_alpha=True)
        check("picture size", (width, height) == (120, 80), f"{width} x {height}")

        def pixel(x, y):  # y from the top, as the file is
            return rows[y][x]

        clear, red, blue = (0, 0, 0, 0), (255, 0, 0, 255), (0, 0, 255, 255)
        probes = [
            ((0, 0), clear, "top-left corner cut"), ((119, 79), clear, "bottom-right corner cut"),
            ((3, 3), clear, "inside the corner square, outside the curve"),
            ((60, 1), blue, "top band"), ((60, 5), blue, "top band's inner edge"), ((60, 6), red, "under the band"),
            ((1, 40), blue, "left band"), ((118, 40), blue, "right band"), ((60, 78), blue, "bottom band"),
            ((60, 40), red, "middle"), ((8, 8), blue, "band round the corner"), ((14, 14), red, "inside the corner"),
        ]
        for (x, y), want, name in probes:
            check(name, pixel(x, y) == want, f"({x}, {y}) is {pixel(x, y)}, not {want}")

# Refusals: one line on stderr, exit 2.
for args in (["--print"], ["--size", "0", "10", "--print"], ["--size", "10", "10"],
             ["--size", "10", "10", "--print", "--png", "x.png"], ["--size", "10", "10", "--fill", "2,0,0,1", "--print"],
             ["--size", "10", "10", "--gradient", "linear", "0:1,0,0", "--print"],
             ["--size", "10", "10", "--shape", "star", "--print"], ["--size", "10", "10", "--bogus", "--print"],
             ["--size", "10", "10", "--corner-radius", "1,2,3", "--print"]):
    result = run(*args)
    check(" ".join(args), result.returncode == 2 and len(result.stderr.strip().splitlines()) == 1 and not result.stdout,
          f"exit {result.returncode}, stderr {result.stderr!r}")
for flag in ("--help", "-h"):
    result = run(flag)
    check(flag, result.returncode == 0 and result.stdout.startswith("usage: figmaimage"), result.stdout)
result = run("--size", "10", "10", "--png", "/nonexistent-folder/x.png")
check("unwritable picture", result.returncode == 1 and result.stderr.strip(), result.stderr)

for failure in failures:
    print("FAIL", failure)
sys.exit(1 if failures else 0)
