"""Checks of build/bin/avatar-content's body listing, bare-body picture and catalogue generation, the picture read back by
the independent PNG reader. Usage: avatar_content_body_check.py TOOL_DIR"""
import pathlib
import subprocess
import sys
import tempfile

from pngread import read_png

TOOL = pathlib.Path(sys.argv[1]) / "avatar-content"
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def run(*args):
    return subprocess.run([str(TOOL), *map(str, args)], capture_output=True, text=True)


listing = run("body")
check("body runs", listing.returncode == 0, listing.stderr)
lines = listing.stdout.splitlines()
nodes = {}
comps = {}
for line in lines:
    words = line.split()
    if words[0] == "node":
        nodes[words[1]] = (int(words[2]), *map(float, words[3:6]))
    elif words[0] == "comp":
        comps.setdefault(words[1], []).append(words[2])
check("the avatar node first", lines[:1] == ["node . 1 0 0 0"], lines[:1])
check("three roots", [p for p in nodes if "/" not in p and p != "."] == ["bone", "mesh", "items"], list(nodes)[:5])
head = "bone/b_root/b_body/head/b_head"
for path, local in [("bone/b_root", (0, 3.2)), (head, (0, 0)), (head + "/b_hair", (0, 1.8)),
                    ("bone/b_root/b_legR/b_footR", (-0.05, -2.5)), ("mesh/left_down/handL", (1.35, 3.6))]:
    got = nodes.get(path)
    check(f"node {path}", got is not None and got[0] == 1 and abs(got[1] - local[0]) < 1e-4
          and abs(got[2] - local[1]) < 1e-4, got)
check("the mask's component", comps.get(head + "/head_outline_mask") == ["SpriteMask"], comps.get(head))
check("a mesh's components", comps.get("mesh/left_down/armR") == ["SpriteRenderer", "BoneFollower"],
      comps.get("mesh/left_down/armR"))
check("the shadow stays", comps.get("mesh/left_down/shadow") == ["SpriteRenderer"], comps.get("mesh/left_down/shadow"))
# Depth first: every node's parent was listed before it.
order = [p for p in nodes]
check("depth first", all(p.rpartition("/")[0] in order[:i] or "/" not in p for i, p in enumerate(order)), order)

with tempfile.TemporaryDirectory() as folder:
    out = pathlib.Path(folder) / "body.png"
    result = run("render-body", "--out", out)
    check("render-body runs", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        width, height, rows = read_png(out, with_alpha=True)
        check("400 x 400", (width, height) == (400, 400), (width, height))
        # Rig (0, 7.2) at 40 pixels a unit from (-5, -0.5): column 200, row 308 from the bottom.
        for dx, dy in [(0, 0), (-2, 0), (2, 0), (0, -2), (0, 2)]:
            check(f"head centre {dx} {dy}", rows[399 - 308 + dy][200 + dx] == (0xED, 0xED, 0xED, 255),
                  rows[399 - 308 + dy][200 + dx])
        check("transparent corners", rows[0][0][3] == 0 and rows[399][399][3] == 0,
              (rows[0][0], rows[399][399]))
    for args in (["render-body"], ["render-body", "--out"], ["render-body", "--wide", out], ["body", "x"],
                 ["bodies"]):
        result = run(*args)
        check(f"bad arguments {args}", result.returncode == 2 and len(result.stderr.splitlines()) == 1,
              (result.returncode, result.stderr))
    generated = pathlib.Path(folder) / "content"
    result = run("generate", generated)
    check("generate", result.returncode == 0 and result.stdout == "items 24 skins 36 rooms 12 packages 43\n",
          (result.returncode, result.stdout, result.stderr))
    check("generate's three folders", all((generated / name).is_dir() for name in ("src", "master", "tree")))
    result = run("generate", generated)
    check("generate into a full folder", result.returncode == 1 and len(result.stderr.splitlines()) == 1,
          (result.returncode, result.stderr))
    for args in (["generate"], ["generate", "a", "b"], ["generate", "--out"]):
        result = run(*args)
        check(f"bad arguments {args}", result.returncode == 2 and len(result.stderr.splitlines()) == 1,
              (result.returncode, result.stderr))
    result = run("render-body", "--out", pathlib.Path(folder) / "missing" / "body.png")
    check("unwritable output", result.returncode == 1 and len(result.stderr.splitlines()) == 1,
          (result.returncode, result.stderr))

if failures:
    print("\n".join(failures[:20]))
    sys.exit(1)
print("avatar-content body: all checks passed")
