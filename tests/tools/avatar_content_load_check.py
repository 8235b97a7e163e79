"""Every catalogue id through build/bin/avatar-content load against a local server serving the
generated content and masters: a template's item prints the nodes and sprite renderers its .tpl
file holds (counted here from the file), a skin prints none; bad arguments and an unreachable
server are refused. Usage: avatar_content_load_check.py TOOL_DIR CONTENT_DIR"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

TOOLS = pathlib.Path(sys.argv[1])
CONTENT = pathlib.Path(sys.argv[2])
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def counts(node):
    nodes, renderers = 1, sum(1 for c in node.get("components", []) if c["type"] == "SpriteRenderer")
    for child in node.get("children", []):
        n, r = counts(child)
        nodes += n
        renderers += r
    return nodes, renderers


expected = {}
for tpl in (CONTENT / "src").rglob("*.tpl"):
    document = json.loads(tpl.read_text())
    expected[document["name"]] = counts(document["root"])
ids = []
for table in sorted((CONTENT / "master").glob("*.json")):
    data = json.loads(table.read_text())
    ids += [row["item_id"] for row in data.get("item", {}).get("data_list", [])]
check("every template has a master row", set(expected) <= set(ids), sorted(set(expected) - set(ids)))

with tempfile.TemporaryDirectory() as work:
    env = dict(os.environ, PLUMETTA_DATA=f"{work}/data", PLUMETTA_CACHE=f"{work}/cache")
    server = subprocess.Popen([str(TOOLS / "localserver"), "--static", str(CONTENT / "tree"), "--master",
                               str(CONTENT / "master")], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True, env=env)
    try:
        ready = server.stdout.readline()
        base = "http://" + ready.strip().split("http=")[1]
        result = subprocess.run([str(TOOLS / "avatar-content"), "load", "--serve", base, "--master",
                                 str(CONTENT / "master"), *ids], capture_output=True, text=True, env=env, timeout=600)
        check("load runs", result.returncode == 0, result.stderr[-500:])
        lines = result.stdout.splitlines()
        check("one line an id", len(lines) == len(ids), (len(lines), len(ids)))
        for item, line in zip(ids, lines):
            if item in expected:
                nodes, renderers = expected[item]
                check(f"{item} loads", line == f"item {item} nodes={nodes} renderers={renderers}", line)
            else:
                check(f"{item} has no template", line == f"item {item} none", line)
        hair = "C00001-A-001-hair01"
        # Root, "bone", "b_hair", the three back-hair spring bones, the two drawn parts, "mesh", "left_down".
        check("hair01 is among them", f"item {hair} nodes=10 renderers=2" in lines, [l for l in lines if hair in l])

        for args in (["load"], ["load", "--serve", base, hair], ["load", "--master", str(CONTENT / "master"), hair],
                     ["load", "--serve", base, "--master", str(CONTENT / "master")],
                     ["load", "--serve", "ftp://x", "--master", str(CONTENT / "master"), hair],
                     ["load", "--serve", base, "--master", str(CONTENT / "master"), "--fast", hair]):
            result = subprocess.run([str(TOOLS / "avatar-content"), *args], capture_output=True, text=True, env=env)
            check(f"bad arguments {args[1:3]}", result.returncode == 2 and len(result.stderr.splitlines()) == 1,
                  (result.returncode, result.stderr))
    finally:
        server.terminate()
        server.wait()
    # Nothing listens there any more.
    result = subprocess.run([str(TOOLS / "avatar-content"), "load", "--serve", base, "--master",
                             str(CONTENT / "master"), "C00001-A-001-hair01"], capture_output=True, text=True, env=env,
                            timeout=120)
    check("an unreachable server", result.returncode == 1 and result.stdout == "", (result.returncode, result.stdout))

if failures:
    print("\n".join(failures[:20]))
    sys.exit(1)
print("avatar-content load: all checks passed")
