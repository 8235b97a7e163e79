"""Checks of build/bin/avatar-thumb on the generated catalogue: a head JPEG read back by djpeg (white corners,
the skin avatar-render draws for the same outfit), PNG and JPEG backgrounds, the camera and frame lines, full
pictures with their sticker waits and order and their room listing, the factory's script, and the refusals.
Usage: avatar_thumb_check.py TOOL_DIR CONTENT_DIR"""
import os
import pathlib
import subprocess
import sys
import tempfile

from pngread import read_png

TOOLS = pathlib.Path(sys.argv[1])
CONTENT = pathlib.Path(sys.argv[2])
TOOL = TOOLS / "avatar-thumb"
DRESS = "C00001-A-001-dress01"
HAIR = "C00001-A-001-hair01"
SPACE = "R00001-S-001-space01"
TOP = "R00001-S-001-top01"
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def read_ppm(data):
    """Width, height and rows of (r, g, b) of djpeg's binary PPM."""
    parts = data.split(b"\n", 3)
    width, height = map(int, parts[1].split())
    pixels = parts[3]
    rows = [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]
    return width, height, rows


def near(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def lines_of(stdout):
    kinds = {}
    for line in stdout.splitlines():
        words = line.split()
        kinds.setdefault(words[0], []).append(words[1:])
    return kinds


with tempfile.TemporaryDirectory() as work:
    work = pathlib.Path(work)
    env = dict(os.environ, PLUMETTA_DATA=f"{work}/data", PLUMETTA_CACHE=f"{work}/cache")

    def run(*args, stdin=None):
        return subprocess.run([str(TOOL), "--content", str(CONTENT), *map(str, args)], capture_output=True,
                              text=True, env=env, timeout=600, input=stdin)

    for flag in ("--help", "-h"):
        result = subprocess.run([str(TOOL), flag], capture_output=True, text=True)
        check(flag, result.returncode == 0 and result.stdout.startswith("usage: avatar-thumb")
              and "factory" in result.stdout and result.stderr == "", (result.returncode, result.stderr))

    # The head as the title scene uploads it.
    result = run("--items", DRESS, "--type", "head", "--format", "jpg", "--bg", "1,1,1,1", "--out", work / "h.jpg")
    check("head runs", result.returncode == 0, result.stderr)
    lines = lines_of(result.stdout)
    check("thumbnail line", lines.get("thumbnail") == [["head", "256", "256"]], result.stdout)
    check("one frame waited", lines.get("frames") == [["1"]], result.stdout)
    camera = [float(v) for v in lines.get("camera", [["nan", "nan", "nan"]])[0]]
    # Two units above the eye centre, which stands above the rig's root.
    check("camera above the eyes", camera[2] == 0 and camera[1] > 2, camera)
    decoded = subprocess.run(["djpeg", "-pnm", str(work / "h.jpg")], capture_output=True)
    check("djpeg reads the head", decoded.returncode == 0, decoded.stderr)
    if decoded.returncode == 0:
        width, height, rows = read_ppm(decoded.stdout)
        check("256 x 256", (width, height) == (256, 256), (width, height))
        for corner in ((0, 0), (255, 0), (0, 255), (255, 255)):
            check(f"white corner {corner}", near(rows[corner[1]][corner[0]], (255, 255, 255), 6),
                  rows[corner[1]][corner[0]])
        # Skin colour 1, as avatar-render draws the face of a body without a skin id.
        render = subprocess.run([str(TOOLS / "avatar-render"), "--content", str(CONTENT), "--items", DRESS,
                                 "--out", str(work / "r.png")], capture_output=True, text=True, env=env, timeout=300)
        check("avatar-render runs", render.returncode == 0, render.stderr)
        rw, rh, rrows = read_png(work / "r.png")
        # (0.5, 6.5) on avatar-render's picture: orthographic 5 about (0, 4.5).
        unit = 10.0 / rh
        skin = rrows[rh - 1 - int((6.5 - (4.5 - 5)) / unit)][int((0.5 + unit * rw / 2) / unit)]
        skinned = sum(1 for row in rows[64:192] for p in row[64:192] if near(p, skin, 12))
        check("the head's skin fills the picture's middle", skinned > 2000, (skin, skinned))

    # Png keeps a transparent background, Jpg turns it white.
    result = run("--items", DRESS, "--type", "body", "--format", "png", "--bg", "1,1,1,0", "--out", work / "b.png")
    check("body png runs", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        width, height, rows = read_png(work / "b.png", with_alpha=True)
        check("512 x 640", (width, height) == (512, 640), (width, height))
        check("transparent corner", rows[0][0][3] == 0, rows[0][0])
        check("the body camera at the origin", lines_of(result.stdout).get("camera") == [["0", "0", "0"]],
              result.stdout)
    result = run("--items", DRESS, "--type", "body", "--format", "jpg", "--bg", "1,1,1,0", "--out", work / "b.jpg")
    decoded = subprocess.run(["djpeg", "-pnm", str(work / "b.jpg")], capture_output=True)
    if result.returncode == 0 and decoded.returncode == 0:
        check("opaque white corner", near(read_ppm(decoded.stdout)[2][0][0], (255, 255, 255), 6),
              read_ppm(decoded.stdout)[2][0][0])
    else:
        check("body jpg runs", False, result.stderr)

    # Full pictures: five frames without stickers, one per text-like sticker from six on; balloons first, texts
    # and hashtags left out by the default categories.
    for name, stickers, frames, handed in [("no stickers", None, "5", "-"),
                                           ("seven balloons", "balloon:7", "7", ",".join(["balloon"] * 7)),
                                           ("mixed", "gif:1,text:2,hashtag:1,balloon:2", "5", "balloon,balloon,gif")]:
        args = ["full", "--avatars", f"{DRESS},{HAIR}@0,0,0,0,1,0,0", "--room", f"{SPACE},{TOP}",
                "--out", work / "f.png"]
        if stickers:
            args += ["--stickers", stickers]
        result = run(*args)
        check(f"full {name} runs", result.returncode == 0, result.stderr)
        lines = lines_of(result.stdout)
        check(f"full {name} frames", lines.get("frames") == [[frames]], result.stdout)
        check(f"full {name} stickers", lines.get("stickers") == [[handed]], result.stdout)
        check(f"full {name} picture", lines.get("picture") == [["750", "1084"]], result.stdout)
        rooms = [words[0] for words in lines.get("room", [])]
        check(f"full {name} rooms in order", rooms and rooms[0] == SPACE and set(rooms) == {SPACE, TOP}, rooms)
    if result.returncode == 0:
        width, height, _ = read_png(work / "f.png")
        check("full picture file", (width, height) == (750, 1084), (width, height))

    # Another user's placement with an offset near the int32 limit is drawn at the editor's last slot, dressed:
    # the same picture as offset 6000, the dress's red and the hair's brown in it, and one warning.
    dressed = f"C00001-A-005-skinc,{DRESS},{HAIR}"
    pictures = {}
    for offset in ("2147483600", "6000"):
        result = run("full", "--avatars", f"{dressed}@0,0,0,0,1,0,{offset}", "--out", work / f"o{offset}.png")
        check(f"offset {offset} runs", result.returncode == 0, result.stderr)
        pictures[offset] = (work / f"o{offset}.png").read_bytes() if result.returncode == 0 else b""
        warnings = [line for line in result.stderr.splitlines() if line.startswith("[Warning]")]
        check(f"offset {offset} warnings", warnings == ([] if offset == "6000" else [
            "[Warning] An avatar placement outside the editor's range is drawn within it: Offset 2147483600 -> 6000"]),
              result.stderr)
    check("the wild offset draws as the last slot", pictures["2147483600"] == pictures["6000"])
    if pictures["2147483600"]:
        _, _, rows = read_png(work / "o2147483600.png")
        colours = [p for row in rows for p in row]
        check("the dress is drawn", sum(1 for p in colours if near(p, (200, 40, 40), 8)) > 5000)
        check("the hair is drawn", sum(1 for p in colours if near(p, (150, 90, 50), 8)) > 5000)

    # The room's front layer hidden: the top's front pieces are switched off, the rest stays listed.
    result = run("full", "--avatars", DRESS, "--room", f"{SPACE},{TOP}", "--swap", f"{SPACE},{TOP}",
                 "--out", work / "s.png")
    check("full with a swap runs", result.returncode == 0, result.stderr)
    rooms = [words[0] for words in lines_of(result.stdout).get("room", [])]
    check("swapped room order", rooms and rooms[0] == TOP, rooms)

    # The factory: two subscribers of one pending id, the other decoration flag rendered apart, scopes counted.
    script = "\n".join(["request a", "request a", "request a deco", "wait", "print", "scope a", "print",
                        "unscope a", "request b", "cancel b", "wait", "print"]) + "\n"
    result = run("factory", "--workers", "1", stdin=script)
    check("factory runs", result.returncode == 0, result.stderr)
    out = result.stdout.splitlines()
    values = [line for line in out if line.endswith(" value a")]
    check("both subscribers of a get its picture, then the deco one", len(values) == 3, out)
    starts = [line.split()[1:] for line in out if " start " in line]
    check("a then a with decorations start in slot 0", [s[1:] for s in starts[:2]] == [["a", "0"], ["a", "0"]],
          starts)
    prints = [line for line in out if line.startswith(("slots", "queue", "cache"))]
    check("first print", prints[:3] == ["slots -", "queue -", "cache a:0:0,a:1:0"], prints)
    check("scope counted", prints[3:6] == ["slots -", "queue -", "cache a:0:1,a:1:0"], prints)
    check("cancelled b never renders", not any(line.endswith(" start b 0") for line in out)
          and any(line.endswith(" complete b") for line in out), out)

    # Refusals: one line on stderr, exit 2.
    for args in (["--items", DRESS, "--type", "face", "--format", "jpg", "--out", "x"],
                 ["--items", DRESS, "--type", "head", "--out", "x"],
                 ["full", "--avatars", DRESS, "--out", "x.jpg"],
                 ["full", "--avatars", DRESS, "--stickers", "confetti:1", "--out", "x.png"],
                 ["factory", "--workers", "0"],
                 ["--bogus"]):
        result = run(*args)
        check(f"refused {args}", result.returncode == 2 and result.stdout == ""
              and len(result.stderr.strip().splitlines()) == 1, (result.returncode, result.stderr))
    result = run("factory", stdin="explode\n")
    check("a bad script line", result.returncode == 2 and "line 1" in result.stderr, (result.returncode, result.stderr))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("avatar-thumb checks passed")
