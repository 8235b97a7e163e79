"""What the checks of coordprobe scene share: the failure list, running the probe with a script on
its standard input, reading its frame-numbered lines, the seeded account and the OCR read-back."""
import json
import re
import shutil
import subprocess
import sys

failures = []

# The catalogue's hair accessories, and their item category.
HAIR_ACCESSORIES = ["C00001-A-001-hat01", "C00001-A-001-mask01", "C00001-A-001-ribbon01", "C00001-A-002-ribbon02",
                    "C00001-A-003-ribbon03", "C00001-A-004-ribbon04", "C00001-A-005-ribbon05",
                    "C00001-A-006-ribbon06"]
HAIR_ACC = 11


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, file=sys.stderr)


def run(tool, args, lines, timeout=600):
    return subprocess.run([str(tool), *args], input="\n".join(lines) + "\n", capture_output=True, text=True,
                          timeout=timeout)


def parsed(stdout):
    """(frame, line) per output line; every line starts with its frame number."""
    out = []
    for line in stdout.splitlines():
        match = re.match(r"^(\d+) (.*)$", line)
        check(match is not None, "a line without its frame number: " + line)
        if match:
            out.append((int(match.group(1)), match.group(2)))
    return out


def texts(stdout):
    return [text for _, text in parsed(stdout)]


def owned(ids):
    """Owned rows of these items, one of each, acquired in list order."""
    return [{"id": item, "count": 1, "acquisition_time": str(1000 + n)} for n, item in enumerate(ids)]


def write_seed(path, name, avatars, items=None):
    """A seed of one account, NAME-guest, called Ann, with these avatars (and owned items, when given)."""
    account = {"uid": name + "-guest", "signin": {"profile": {"name": "Ann", "mid": "mid-" + name, "avatars": avatars}}}
    if items is not None:
        account["items"] = items
    path.write_text(json.dumps({"accounts": [account]}))
    return path


def read_back(tool_dir, shot, words, what):
    """Checks that OCR finds every word in the shot; passed over where the reader or tesseract is missing."""
    reader = tool_dir / "screen-text"
    if not (shot.exists() and reader.exists() and shutil.which("tesseract")):
        return
    ocr = subprocess.run([str(reader), str(shot), *words], capture_output=True, text=True, timeout=300)
    check(ocr.returncode == 0, "OCR reads %s: %s%s" % (what, ocr.stdout, ocr.stderr))


def finish(name):
    if failures:
        print("%d failure(s)" % len(failures), file=sys.stderr)
        return 1
    print(name + ": all checks passed")
    return 0
