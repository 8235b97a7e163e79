"""What the checks of the seeded probes (shopprobe --ui, tradeprobe) share: running the probe on a
script, finding lines in order, the probe's arguments and its --help."""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from socialprobe_lines import fail


def run(probe, arguments, script, folder, data=None, env=None):
    """The probe's run on `script`, its local data under `data` (else `folder`)."""
    environment = dict(os.environ, PLUMETTA_DATA=str(data or folder), SDL_VIDEODRIVER="dummy", **(env or {}))
    return subprocess.run([probe] + arguments, input=script, capture_output=True, text=True, env=environment,
                          timeout=300)


def in_order(lines, wanted):
    """The index past the last wanted line found in order, or None."""
    at = 0
    for line in wanted:
        try:
            at = lines.index(line, at) + 1
        except ValueError:
            return None
    return at


def probe_and_base(doc, tool, seed, data_option, data, extra=()):
    """The probe's path and its arguments over `seed` and `data`, from BIN_DIR MASTER_DIR."""
    if len(sys.argv) != 3:
        print(doc)
        sys.exit(2)
    probe = str(Path(sys.argv[1]).resolve() / tool)
    base = ["--seed", str(seed), data_option, str(data), "--master", str(Path(sys.argv[2]).resolve()), *extra]
    return probe, base


def check_help(probe, words):
    """--help answers 0 and names every word."""
    with tempfile.TemporaryDirectory() as folder:
        result = run(probe, ["--help"], "", folder)
    for word in words:
        if result.returncode != 0 or word not in result.stdout:
            fail(f"--help: exit {result.returncode}, no {word!r} in {result.stdout!r}")
