"""What the engageprobe checks share: the seeds, running the probe on a script, the request and
notice lines, and the failure tally."""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

SEEDS = Path(__file__).resolve().parent / "engageprobe"
SEED = SEEDS / "seed.json"

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def expect(condition, what, lines=None):
    if not condition:
        fail(what + ("" if lines is None else "\n  output:\n    " + "\n    ".join(lines[:80])))


def run(probe, script, arguments=(), seed=SEED, data=None, settings=None):
    """(exit code, stdout lines, stderr) of a run on `script`; `data` keeps the app's store there,
    `settings` are more environment variables."""
    with tempfile.TemporaryDirectory() as folder:
        environment = dict(os.environ, PLUMETTA_DATA=str(data or Path(folder) / "data"),
                           PLUMETTA_CACHE=str(Path(folder) / "cache"), **(settings or {}))
        done = subprocess.run([probe, "--seed", str(seed), *arguments], input=script, cwd=folder, env=environment,
                              timeout=300, capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines(), done.stderr


def requests_of(lines, method):
    """The messages of each call of `method`, in order."""
    found = []
    for i, line in enumerate(lines):
        if line == "rpc " + method and i + 1 < len(lines) and lines[i + 1].startswith("request "):
            found.append(json.loads(lines[i + 1][len("request "):]))
    return found


def notices_of(lines):
    """[ID, CHANNEL, TITLE, MESSAGE, AT, NUMBER] of each notice line."""
    found = []
    for line in lines:
        if not line.startswith("notice "):
            continue
        number_id, channel, rest = line[len("notice "):].split(" ", 2)
        decoder = json.JSONDecoder()
        title, at = decoder.raw_decode(rest, 0)
        message, at = decoder.raw_decode(rest, at + 1)
        fire, number = rest[at + 1:].split(" ")
        found.append([int(number_id), channel, title, message, fire, int(number)])
    return found


def finish(name):
    """The exit code after every check ran."""
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print(name + " passed")
    return 0
