"""Checks of build/bin/post-render on the generated catalogue: a post picture with a text stamp, a
hashtag stamp and a balloon whose texts are read back by OCR, the colour filter mapping every pixel but
the decorations' through its matrix, the listing of blur, filter, decorations and cameras, the rig
indices past the hundredth rig, the cameras' size animation, and the refusals.
Usage: post_render_check.py TOOL_DIR CONTENT_DIR"""
import json
import pathlib
import subprocess
import sys
import tempfile

from pngread import read_png

TOOLS = pathlib.Path(sys.argv[1])
CONTENT = pathlib.Path(sys.argv[2])
TOOL = TOOLS / "post-render"
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def run(*args):
    return subprocess.run([str(TOOL), "--content", str(CONTENT), *map(str, args)], capture_output=True, text=True,
                          timeout=300)


def item(category, id_, text="", x=0, y=0):
    return {"category": category, "id": id_, "text": text, "scale": 100, "coordinateX": x, "coordinateY": y}


PICTURE = {"imageId": "p1", "soloV2": {
    "avatarList": [{"avatarId": "1", "fashionList": [item("SKIN", "C00001-A-005-skinc"), item("DRESS", "C00001-A-001-dress01"),
                                                     item("HAIR", "C00001-A-001-hair01")],
                    "avatarPosition": {"scale": 100, "coordinateX": -200}},
                   {"avatarId": "2", "fashionList": [item("SKIN", "C00001-A-003-skinc"), item("DRESS", "C00001-A-001-dress02")],
                    "avatarPosition": {"scale": 100, "coordinateX": 200}}],
    "roomList": [item("SPACE", "R00001-S-001-space01"), item("TOP", "R00001-S-001-top01")],
    "decoList": [item("TEXT", "2", "SUMMER PARTY", 0, 380), item("HASH_TAG", "3", "beach", 0, -380),
                 item("BALLOON", "simple_01", "HELLO", 0, -230)],
    "blurOption": {"blurType": "BACK_BLUR"}}}
# Red becomes its complement; green and blue stay: white turns cyan, so a filtered white shows.
MATRIX = {"_M00": -1, "_M03": 1}


def filtered(pixel):
    r, g, b, a = pixel
    return (255 - r, g, b, a)


with tempfile.TemporaryDirectory() as tmp:
    tmp = pathlib.Path(tmp)
    (tmp / "filters").mkdir()
    # A filter id in mixed case, as picture ids are: its package is named in lower case.
    (tmp / "filters" / "RedFlip.json").write_text(json.dumps({"shader": "PostEffect/ColorMatrix", "floats": MATRIX}))
    (tmp / "pic.json").write_text(json.dumps(PICTURE))

    plain = run("--filters", tmp / "filters", "--image", tmp / "pic.json", "--out", tmp / "plain.png")
    check("plain picture", plain.returncode == 0, plain.stderr)
    lines = plain.stdout.splitlines()
    check("listing", lines[:3] == ["picture 750 1084", "blur BackBlur", "filter -"], lines)
    check("decorations in drawing order",
          [l for l in lines if l.startswith("deco ")] == ["deco text BlackWithBg", "deco hashtag #beach", "deco balloon simple_01"],
          lines)
    check("cameras", "cameras BackRoomCam:1:RoomBack,MainCam:1:Default+RoomFront,FrontRoomCam:0:" in plain.stdout, lines)

    shown = subprocess.run([str(TOOLS / "screen-text"), str(tmp / "plain.png"), "SUMMER PARTY", "#beach", "HELLO"],
                           capture_output=True, text=True, timeout=120)
    check("stamp texts read back", shown.returncode == 0, shown.stdout + shown.stderr)

    flipped = run("--filters", tmp / "filters", "--image", tmp / "pic.json", "--filter", "RedFlip", "--out",
                  tmp / "flipped.png")
    check("filtered picture", flipped.returncode == 0, flipped.stderr)
    check("filter listed", "filter RedFlip" in flipped.stdout, flipped.stdout)
    shown = subprocess.run([str(TOOLS / "screen-text"), str(tmp / "flipped.png"), "SUMMER PARTY", "#beach", "HELLO"],
                           capture_output=True, text=True, timeout=120)
    check("filtered stamp texts read back", shown.returncode == 0, shown.stdout + shown.stderr)

    bare = run("--filters", tmp / "filters", "--image", tmp / "pic.json", "--no-deco", "--out", tmp / "bare.png")
    check("bare picture", bare.returncode == 0, bare.stderr)
    width, height, a = read_png(tmp / "plain.png", with_alpha=True)
    _, _, b = read_png(tmp / "flipped.png", with_alpha=True)
    _, _, c = read_png(tmp / "bare.png", with_alpha=True)
    mapped = unmapped = deco_same = deco_other = 0
    for y in range(height):
        for x in range(width):
            p, q = a[y][x], b[y][x]
            if p == c[y][x]:
                # No decoration here: the filter's matrix maps the pixel.
                if max(abs(u - v) for u, v in zip(filtered(p), q)) <= 1:
                    mapped += 1
                else:
                    unmapped += 1
            elif p == q:
                deco_same += 1
            else:
                # A decoration's soft edge over the filtered picture.
                deco_other += 1
    check("every pixel without a decoration is mapped", unmapped == 0, f"{unmapped} pixels not mapped")
    check("most of the picture is mapped", mapped > width * height // 2, f"{mapped} mapped")
    check("decorations keep their pixels", deco_same > 20 * deco_other, f"{deco_same} kept, {deco_other} edges")
    # The text stamp's white plate (top-left of the picture's stamp) is a decoration: never filtered.
    plate = (120, 1084 // 2 - 380 - 40)
    check("a decoration keeps its pixels", a[plate[1]][plate[0]] == b[plate[1]][plate[0]] == (255, 255, 255, 255),
          f"{a[plate[1]][plate[0]]} {b[plate[1]][plate[0]]}")

    nodeco = run("--image", tmp / "pic.json", "--no-deco", "--blur", "FrontBlur", "--size", "375", "542", "--out",
                 tmp / "nodeco.png")
    check("no decorations", nodeco.returncode == 0 and "deco " not in nodeco.stdout, nodeco.stdout + nodeco.stderr)
    check("front blur and size", "picture 375 542" in nodeco.stdout and "blur FrontBlur" in nodeco.stdout and
          "FrontRoomCam:1:RoomFront" in nodeco.stdout, nodeco.stdout)

    rigs = run("rigs", "--keep", "1", "--build", "101")
    check("rigs", rigs.returncode == 0, rigs.stderr)
    indices = [l.split()[1] for l in rigs.stdout.splitlines() if l.startswith("rig ")]
    check("101 rigs", len(indices) == 101, rigs.stdout[-200:])
    check("no later rig takes index 0", indices[0] == "0" and "0" not in indices[1:], indices)
    check("rigs lie apart", "rig 1 1000 3000" in rigs.stdout, rigs.stdout[:200])

    ortho = run("ortho", "4", "1", "--frames", "70")
    sizes = ortho.stdout.splitlines()
    check("ortho frames", ortho.returncode == 0 and len(sizes) == 70 and "mismatch" not in ortho.stdout, ortho.stdout)
    check("ortho ends at the size", sizes[-1:] == ["f=70 size 4.0000"], sizes[-3:])
    check("ortho moves", sizes[0] != "f=1 size 8.0000" and sizes[0] != "f=1 size 4.0000", sizes[:2])

    (tmp / "bad.json").write_text("{not json")
    (tmp / "empty.json").write_text("{}")
    for name, args in [("no command", []), ("unknown", ["--frob"]), ("bad blur", ["--image", tmp / "pic.json", "--blur", "Soft", "--out", tmp / "x.png"]),
                       ("no out", ["--image", tmp / "pic.json"]), ("malformed", ["--image", tmp / "bad.json", "--out", tmp / "x.png"]),
                       ("no content case", ["--image", tmp / "empty.json", "--out", tmp / "x.png"]),
                       ("missing file", ["--image", tmp / "none.json", "--out", tmp / "x.png"]),
                       ("filters without content", None)]:
        if args is None:
            result = subprocess.run([str(TOOL), "--serve", "http://127.0.0.1:1", "--master", str(CONTENT / "master"),
                                     "--filters", str(tmp), "rigs", "--build", "1"], capture_output=True, text=True)
        else:
            result = run(*args)
        check(f"{name} refused", result.returncode == 2 and len(result.stderr.strip().splitlines()) == 1 and
              result.stderr.startswith("post-render: "), f"{result.returncode} {result.stderr!r}")
    helped = subprocess.run([str(TOOL), "--help"], capture_output=True, text=True)
    check("help", helped.returncode == 0 and "ortho SIZE SECS" in helped.stdout, helped.stdout)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
