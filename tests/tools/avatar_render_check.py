"""Checks of build/bin/avatar-render on the generated catalogue: the dressed picture's colours read back by the
independent PNG reader, the listing of --print, the pose, face, direction and shader options, the same picture
through a running local server, JPEG output, and the refusals. Usage: avatar_render_check.py TOOL_DIR CONTENT_DIR"""
import os
import pathlib
import subprocess
import sys
import tempfile

from pngread import read_png

TOOLS = pathlib.Path(sys.argv[1])
CONTENT = pathlib.Path(sys.argv[2])
TOOL = TOOLS / "avatar-render"
SKIN = "C00001-A-005-skinc"
DRESS = "C00001-A-001-dress01"
HAIR = "C00001-A-001-hair01"
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def at(picture, x, y):
    """The pixel over rig point (x, y): orthographic size 5 centred on (0, 4.5)."""
    width, height, rows = picture
    unit = 10.0 / height
    column = int((x + unit * width / 2) / unit)
    row = int((y - (4.5 - 5)) / unit)
    return rows[height - 1 - row][column]


def listing(stdout):
    """The --print lines by kind."""
    kinds = {}
    for line in stdout.splitlines():
        words = line.split()
        kinds.setdefault(words[0], []).append(words[1:])
    return kinds


with tempfile.TemporaryDirectory() as work:
    work = pathlib.Path(work)
    env = dict(os.environ, PLUMETTA_DATA=f"{work}/data", PLUMETTA_CACHE=f"{work}/cache")

    def run(*args, out="a.png"):
        return subprocess.run([str(TOOL), "--content", str(CONTENT), "--out", str(work / out), *map(str, args)],
                              capture_output=True, text=True, env=env, timeout=300)

    for flag in ("--help", "-h"):
        result = subprocess.run([str(TOOL), flag], capture_output=True, text=True)
        check(f"{flag}", result.returncode == 0 and result.stdout.startswith("usage: avatar-render")
              and "--pose" in result.stdout and result.stderr == "", (result.returncode, result.stderr))

    # The dressed avatar: skin 5's first colour where the skin shows, the dress's red, the hair's brown.
    result = run("--items", f"{SKIN},{DRESS},{HAIR}", "--print")
    check("dressed runs", result.returncode == 0, result.stderr)
    picture = read_png(work / "a.png", with_alpha=True)
    check("400 x 400", picture[:2] == (400, 400), picture[:2])
    for name, point, colour in [("neckline", (0, 5.45), (166, 130, 126, 255)),
                                ("hand", (1.35, 3.45), (166, 130, 126, 255)),
                                ("face", (0.5, 6.5), (166, 130, 126, 255)),
                                ("torso", (0, 4.2), (200, 40, 40, 255)),
                                ("fringe", (0, 8.5), (150, 90, 50, 255)),
                                ("beside the head", (1.8, 7.0), (255, 255, 255, 0))]:
        check(f"dressed {name}", at(picture, *point) == colour, at(picture, *point))
    lines = listing(result.stdout)
    check("skin line", lines.get("skin") == [["5"]], lines.get("skin"))
    check("attached in id order", lines.get("attached") == [[f"{DRESS},{HAIR}"]], lines.get("attached"))
    renderers = {(words[0], words[1]): (int(words[2]), words[3]) for words in lines.get("renderer", [])}
    owners = {owner for owner, _ in renderers}
    check("owners are the body and the worn ids", owners == {"body", DRESS, HAIR}, owners)
    check("the body's head at its order, shown", renderers.get(("body", "mesh/left_down/head")) == (500, "1"),
          renderers.get(("body", "mesh/left_down/head")))
    check("the body's torso hidden once dressed", renderers.get(("body", "mesh/left_down/body"), (0, ""))[1] == "0",
          renderers.get(("body", "mesh/left_down/body")))
    dress = {path: value for (owner, path), value in renderers.items() if owner == DRESS}
    check("the dress's renderers moved onto the body's bones", dress and all(p.startswith("bone/") for p in dress),
          list(dress)[:3])
    check("the dress's colour mesh in front of its plain one",
          dress.get("bone/b_root/b_body/b_body/dressF1@color", (0,))[0] ==
          dress.get("bone/b_root/b_body/b_body/dressF1", (0,))[0] + 1, dress)
    check("the default mask's range", lines.get("mask") == [["501", "739"]], lines.get("mask"))
    check("picture line last", result.stdout.splitlines()[-1] == "picture 400 400", result.stdout[-40:])

    # Pose and face: an offset of 2000 moves every order; the steps land on the bones named.
    result = run("--items", "C00001-A-001-eye01,C00001-A-001-nose01", "--pose", "0.5,0,0,0,1.5,200,2000",
                 "--face", "2,0,3,0,-4,0,0,0,-2,0", "--print", "--nodes", "Leye,Reye,head,missing")
    check("posed runs", result.returncode == 0, result.stderr)
    check("a missing node is told on stderr", result.stderr.strip() == "avatar-render: no node named missing",
          result.stderr)
    lines = listing(result.stdout)
    renderers = {(words[0], words[1]): int(words[2]) for words in lines.get("renderer", [])}
    check("offset 2000 on the body", renderers.get(("body", "mesh/left_down/head")) == 2500, renderers)
    check("offset 2000 on the masks", lines.get("mask") == [["2501", "2739"]], lines.get("mask"))
    nodes = {words[0]: tuple(map(float, words[1:])) for words in lines.get("node", [])}

    def node_near(path, expected):
        got = nodes.get(path)
        return got is not None and all(abs(a - b) < 1e-4 for a, b in zip(got, expected))

    eyes = "bone/b_root/b_body/head/b_head/b_eye/b_eye/"
    check("left eye: distance and scale", node_near(eyes + "Leye", (0.63, 0, 0, 1.1, 1.1, 1)), nodes)
    check("right eye: distance and scale", node_near(eyes + "Reye", (-0.63, 0, 0, 1.1, 1.1, 1)), nodes)
    check("head scale -2 shifts the head", node_near("bone/b_root/b_body/head", (-0.02, 2.4, 0, 0.84, 0.84, 1)),
          nodes)
    # Placed as a post places it: moved right by 0.5 and scaled 1.2 about the feet.
    result = run("--items", "C00001-A-001-nose01", "--pose", "0.5,0,0,0,1.2,0,0")
    check("placed runs", result.returncode == 0, result.stderr)
    placed = read_png(work / "a.png", with_alpha=True)
    check("the nose where the placement puts it", at(placed, 0.5, 6.7 * 1.2) == (230, 150, 140, 255),
          at(placed, 0.5, 6.7 * 1.2))
    check("not where it stood", at(placed, 0, 6.7) != (230, 150, 140, 255), at(placed, 0, 6.7))

    # A post's numbers at the int32 extremes: the offset, scale, angles and face steps are clamped to the
    # editor's range with one warning each, and the picture is the one of the bounds.
    outfit = f"{SKIN},{DRESS},{HAIR},C00001-A-001-eye01,C00001-A-001-nose01"
    for name, wild, bounds, warned in [
            ("offset", ["--pose", "0,0,0,0,1,0,2147483647"], ["--pose", "0,0,0,0,1,0,6000"], "Offset 2147483647 -> 6000"),
            ("low offset", ["--pose", "0,0,0,0,1,0,-2147483648"], ["--pose", "0,0,0,0,1,0,0"], "Offset -2147483648 -> 0"),
            ("scale and angles", ["--pose", "0,0,1e9,-1e9,1e9,1e9,0"], ["--pose", "0,0,360,-360,10,360,0"],
             "Scale 1e+09 -> 10"),
            ("face", ["--face", "2147483647,-2147483648,2147483647,2147483647,-2147483648,0,0,2147483647,2147483647,0"],
             ["--face", "10,-10,10,10,-10,0,0,10,5,0"], "EyeScale 2147483647 -> 10")]:
        result = run("--items", outfit, *wild, "--print", out="wild.png")
        check(f"{name}: runs", result.returncode == 0, result.stderr)
        warnings = [line for line in result.stderr.splitlines() if line.startswith("[Warning]")]
        check(f"{name}: one warning naming the change", len(warnings) == 1 and warned in warnings[0], result.stderr)
        result = run("--items", outfit, *bounds, "--print", out="bounds.png")
        check(f"{name}: the bounds run quietly", result.returncode == 0 and result.stderr == "", result.stderr)
        check(f"{name}: the picture of the bounds", (work / "wild.png").read_bytes() == (work / "bounds.png").read_bytes())
    # Offset 6000 keeps every order inside the renderer's range and the dress in front of the body.
    result = run("--items", outfit, "--pose", "0,0,0,0,1,0,2147483647", "--print")
    orders = {words[1]: int(words[2]) for words in listing(result.stdout).get("renderer", [])}
    check("the wild offset's orders", orders.get("mesh/left_down/head") == 6500
          and all(-32768 <= order <= 32767 for order in orders.values()), orders)
    dressed = read_png(work / "a.png", with_alpha=True)
    check("the dress drawn at the wild offset", at(dressed, 0, 4.2) == (200, 40, 40, 255), at(dressed, 0, 4.2))

    # Turned: the bag's right variant, drawn mirrored.
    result = run("--items", "C00001-A-001-bag01", "--direction", "right_down", "--print")
    check("turned runs", result.returncode == 0, result.stderr)
    turned = read_png(work / "a.png", with_alpha=True)
    check("turned bag on the other side", at(turned, -1.0, 3.3) == (40, 170, 170, 255), at(turned, -1.0, 3.3))
    check("nothing where the left variant was", at(turned, 1.0, 3.3) == (255, 255, 255, 0), at(turned, 1.0, 3.3))
    shown = {words[1].rsplit("/", 1)[-1]: words[3] for words in listing(result.stdout).get("renderer", [])}
    check("variants shown", shown.get("acc_bodyF1@rd") == "1" and shown.get("acc_bodyF1@ld") == "0", shown)

    # The default shader blends alpha as its block says: the body loses its coverage on a transparent
    # background, the items keep the PNG-output shader their attach gave them.
    result = run("--items", HAIR, "--shader", "default")
    check("default shader runs", result.returncode == 0, result.stderr)
    plain = read_png(work / "a.png", with_alpha=True)
    check("default shader: the face's alpha is gone", at(plain, 0.5, 6.5)[3] == 0, at(plain, 0.5, 6.5))
    check("default shader: the hair keeps its alpha", at(plain, 0, 8.5) == (150, 90, 50, 255), at(plain, 0, 8.5))
    result = run("--items", HAIR, "--shader", "thumbnail", "--bg", "0,0,1,1", "--size", "200", "100",
                 "--print")
    check("thumbnail shader runs", result.returncode == 0, result.stderr)
    small = read_png(work / "a.png", with_alpha=True)
    check("200 x 100", small[:2] == (200, 100), small[:2])
    check("picture line", result.stdout.splitlines()[-1] == "picture 200 100", result.stdout[-40:])
    check("background", at(small, -4.5, 4.5) == (0, 0, 255, 255), at(small, -4.5, 4.5))
    check("thumbnail shader: the face is covered", at(small, 0.5, 6.5)[3] == 255, at(small, 0.5, 6.5))

    # A bare body: nothing attached, the limbs still shown.
    result = run("--items", "", "--print")
    lines = listing(result.stdout)
    check("bare body", result.returncode == 0 and lines.get("skin") == [["1"]] and lines.get("attached") == [["-"]],
          (result.returncode, result.stderr, lines.get("attached")))
    check("bare body's limbs", ["body", "mesh/left_down/armL", "840", "1"] in [w for w in lines.get("renderer", [])],
          lines.get("renderer", [])[:3])

    # JPEG by the extension.
    result = run("--items", f"{SKIN},{DRESS}", out="a.jpg")
    check("jpeg runs", result.returncode == 0, result.stderr)
    jpeg = (work / "a.jpg").read_bytes()
    check("a JPEG file", jpeg[:2] == b"\xff\xd8", jpeg[:4])
    decoded = subprocess.run(["djpeg", "-pnm", str(work / "a.jpg")], capture_output=True)
    check("djpeg reads it", decoded.returncode == 0 and decoded.stdout.split(b"\n")[1] == b"400 400",
          decoded.stdout[:20])

    # The same avatar through a running server: the same picture.
    server = subprocess.Popen([str(TOOLS / "localserver"), "--static", str(CONTENT / "tree"), "--master",
                               str(CONTENT / "master")], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True, env=env)
    try:
        base = "http://" + server.stdout.readline().strip().split("http=")[1]
        served = subprocess.run([str(TOOL), "--serve", base, "--master", str(CONTENT / "master"), "--items",
                                 f"{SKIN},{DRESS},{HAIR}", "--out", str(work / "served.png")],
                                capture_output=True, text=True, env=env, timeout=300)
        check("served runs", served.returncode == 0, served.stderr)
        result = run("--items", f"{SKIN},{DRESS},{HAIR}", out="local.png")
        check("served and local pictures alike", (work / "served.png").read_bytes() == (work / "local.png").read_bytes())
    finally:
        server.terminate()
        server.wait()
    result = subprocess.run([str(TOOL), "--serve", base, "--master", str(CONTENT / "master"), "--items", DRESS,
                             "--out", str(work / "gone.png")], capture_output=True, text=True, env=env, timeout=300)
    check("an unreachable server", result.returncode == 1 and len(result.stderr.splitlines()) == 1
          and not (work / "gone.png").exists(), (result.returncode, result.stderr))
    result = run("--items", DRESS, out="missing/a.png")
    check("an unwritable picture", result.returncode == 1 and len(result.stderr.splitlines()) == 1,
          (result.returncode, result.stderr))
    result = subprocess.run([str(TOOL), "--content", str(work / "nothing"), "--items", DRESS, "--out",
                             str(work / "a.png")], capture_output=True, text=True, env=env)
    check("a folder that is no content", result.returncode == 1 and len(result.stderr.splitlines()) == 1,
          (result.returncode, result.stderr))

    # Body animation: ACTION1 raises the left arm and sends its events at 0.5 s (frame 31: a frame's
    # update sees the time the frames before it reached).
    result = run("--items", DRESS, "--play", "ACTION1", "--frames", "45", "--events")
    check("play runs", result.returncode == 0, result.stderr)
    events = [line for line in result.stdout.splitlines() if " event " in line]
    check("ACTION1's events at 0.5 s", events[:2] == ["f=31 event AddObject 1@b_handL@Avatar/Attach/Star",
                                                      "f=31 event smileEye -"], events)
    check("nothing from 1.4 s yet", not any("DelObject" in line for line in events), events)
    raised = read_png(work / "a.png", with_alpha=True)
    check("the raised arm", at(raised, 2.16, 4.98)[3] == 255, at(raised, 2.16, 4.98))
    check("the hand no longer hangs", at(raised, 1.35, 3.45)[3] == 0, at(raised, 1.35, 3.45))
    check("the star the event attached, by the raised hand", at(raised, 2.6, 4.84) == (250, 220, 40, 255),
          at(raised, 2.6, 4.84))
    result = run("--items", DRESS, "--play", "ACTION1", "--frames", "90", "--events")
    check("DelObject at 1.4 s", "f=85 event DelObject 1" in result.stdout.splitlines(), result.stdout)
    # The looping idle: the body root rises by 0.1 (1 - cos pi t); no events without --events.
    result = run("--items", "", "--play", "IDLE", "--loop", "--frames", "30", "--print", "--nodes", "b_root")
    lines = listing(result.stdout)
    root = [float(v) for v in (lines.get("node") or [["", "0", "0"]])[0][1:3]]
    check("idle at 0.5 s", result.returncode == 0 and abs(root[1] - 3.3) < 0.003, (result.stderr, lines.get("node")))
    check("no motion lines unasked", not any(line.startswith("f=") for line in result.stdout.splitlines()))
    # The idle routine: IDLE looping with a whole 5..14 s timer, then draws and what each leads to.
    result = run("--items", DRESS, "--idle", "40", "--seed", "3")
    check("idle runs", result.returncode == 0, result.stderr)
    motion = [line.split() for line in result.stdout.splitlines() if line.startswith("f=")]
    check("the routine starts idling", motion[:1] == [["f=0", "play", "IDLE"]] and motion[1][1] == "timer"
          and float(motion[1][2]).is_integer() and 5 <= float(motion[1][2]) <= 14, motion[:2])
    draws = [i for i, words in enumerate(motion) if words[1] == "draw"]
    check("some draws in 40 s", len(draws) >= 2, motion)
    for i in draws:
        draw, after = int(motion[i][2]), motion[i + 1] if i + 1 < len(motion) else ["", "", ""]
        wanted = "play" if draw >= 8 else "face"
        check(f"draw {draw} leads to a {wanted}", after[1] == wanted and after[0] == motion[i][0]
              and (draw < 8 or after[2] in ("ACTION1", "ACTION2", "ACTION3", "ACTION4")), (motion[i], after))
    again = run("--items", DRESS, "--idle", "40", "--seed", "3")
    check("a seed repeats the routine", again.stdout == result.stdout)
    for args in (["--play", "JUMP"], ["--play"], ["--frames", "0"], ["--frames", "x"], ["--frames", "36001"],
                 ["--idle", "0"], ["--idle", "-1"], ["--idle", "601"], ["--seed", "1"],
                 ["--idle", "5", "--seed", "x"], ["--events", "--events"], ["--frames", "2", "--frames", "3"]):
        result = subprocess.run([str(TOOL), "--content", str(CONTENT), "--items", DRESS, "--out",
                                 str(work / "bad.png"), *args], capture_output=True, text=True, env=env)
        check(f"bad motion arguments {args}", result.returncode == 2 and len(result.stderr.splitlines()) == 1
              and result.stdout == "", (result.returncode, result.stderr))
    # A face started after posing: the head's clip runs from its start, the eyes still open after one frame.
    eye = "bone/b_root/b_body/head/b_head/b_eye"
    for args in (["--facial", "WAIT", "--loop"], ["--facial", "SMILE"], ["--facial", "SUCK_BLOOD_FACE1"]):
        result = run("--items", "C00001-A-001-eye01", *args, "--print", "--nodes", "b_eye")
        check(f"facial {args[1:]} runs", result.returncode == 0 and result.stderr == "", (result.returncode, result.stderr))
        nodes = {words[0]: tuple(map(float, words[1:])) for words in listing(result.stdout).get("node", [])}
        check(f"facial {args[1:]}: eyes open", nodes.get(eye, (0,) * 6)[4] == 1, nodes)
    # Taps through the avatar's tap area: 2.5 to each side of the origin, from 0.34 below it to 9.06
    # above it; pixels count from the top-left corner, 40 a unit, the origin at (200, 380).
    taps = [(200, 200), (104, 200), (96, 200), (296, 200), (303, 200), (200, 393), (200, 395), (200, 18), (200, 16)]
    result = run("--items", DRESS, "--events", *[arg for x, y in taps for arg in ("--tap", f"{x},{y}")])
    check("taps run", result.returncode == 0, result.stderr)
    lines = result.stdout.splitlines()
    check("a click line per tap", [line for line in lines if line.startswith("click ")]
          == [f"click {x},{y}" for x, y in taps], lines)
    expected = []
    for number, (x, y) in enumerate(taps):
        expected.append(f"click {x},{y}")
        if (x, y) in {(200, 200), (104, 200), (296, 200), (200, 393), (200, 18)}:
            expected.append(f"f={number + 2} tap 7")
    check("taps inside the area reach index 7 in the frame after each click",
          [line for line in lines if line.startswith(("click ", "f="))] == expected, lines)
    check("the facing after the frames", lines[-1] == "direction left_down", lines[-1:])
    result = run("--items", DRESS, "--direction", "right_down", "--events")
    check("events print the facing", result.returncode == 0 and result.stdout == "direction right_down\n",
          (result.returncode, result.stdout, result.stderr))

    content = ["--content", str(CONTENT)]
    out = ["--out", str(work / "bad.png")]
    items = ["--items", DRESS]
    for args in ([], content + out, content + items, [*items, *out],
                 content + ["--serve", "http://x", *items, *out], ["--serve", "http://x", *items, *out],
                 content + ["--master", str(CONTENT / "master"), *items, *out],
                 ["--serve", "ftp://x", "--master", str(CONTENT / "master"), *items, *out],
                 content + items + ["--out", str(work / "a.gif")],
                 content + ["--items", f"{DRESS},,{HAIR}", *out],
                 content + items + out + ["--direction", "up"],
                 content + items + out + ["--pose", "0,0,0,0,1,0"],
                 content + items + out + ["--pose", "0,0,0,0,1,0,1.5"],
                 content + items + out + ["--pose", "0,0,0,0,x,0,0"],
                 content + items + out + ["--face", "0,0,0,0,0,0,0,0,0"],
                 content + items + out + ["--face", "0,0,0,0,0,0,2,0,0,0"],
                 content + items + out + ["--shader", "fancy"],
                 content + items + out + ["--size", "0", "400"],
                 content + items + out + ["--size", "400"],
                 content + items + out + ["--size", "100000", "100"],
                 content + items + out + ["--bg", "1,1,1"],
                 content + items + out + ["--bg", "2,0,0,1"],
                 content + items + out + ["--print", "--print"],
                 content + items + out + ["--items", HAIR],
                 content + items + out + ["--fast"],
                 content + items + out + ["--nodes"],
                 content + items + out + ["--facial", "SMILEY"],
                 content + items + out + ["--facial", "9"],
                 content + items + out + ["--facial"],
                 content + items + out + ["--loop"],
                 content + items + out + ["--facial", "WAIT", "--loop", "--loop"],
                 content + items + out + ["--facial", "WAIT", "--facial", "NONE"],
                 content + items + out + ["--tap", "10"],
                 content + items + out + ["--tap", "10,x"],
                 content + items + out + ["--tap", "-1,10"],
                 content + items + out + ["--tap", "400,10"],
                 content + items + out + ["--tap"],
                 content + items + out + ["--events", "--events"]):
        result = subprocess.run([str(TOOL), *args], capture_output=True, text=True, env=env)
        check(f"bad arguments {args[-2:]}", result.returncode == 2 and len(result.stderr.splitlines()) == 1
              and result.stdout == "", (result.returncode, result.stderr))
    check("nothing written on refusal", not (work / "bad.png").exists())

if failures:
    print("\n".join(failures[:30]))
    sys.exit(1)
print("avatar-render: all checks passed")
