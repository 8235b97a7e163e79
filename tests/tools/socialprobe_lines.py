"""What the socialprobe checks share: failing with a message, the lines a script command printed,
the words of a printed line."""
import json
import re
import sys


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def after(lines, echo, nth=1):
    """The lines after the nth echo of `echo` up to the next echo."""
    marker = "> " + echo
    at = -1
    for _ in range(nth):
        if marker not in lines[at + 1:]:
            fail(f"no echo {nth} of {echo!r} in:\n" + "\n".join(lines))
        at = lines.index(marker, at + 1)
    end = at + 1
    while end < len(lines) and not lines[end].startswith("> "):
        end += 1
    return lines[at + 1:end]


def field(line, name):
    match = re.search(r"(?:^| )" + re.escape(name) + r"=(\"(?:[^\"\\]|\\.)*\"|\S+)", line)
    return match.group(1) if match else None


def text(value):
    return json.dumps(value, ensure_ascii=False)


def expect(condition, what, lines):
    if not condition:
        fail(f"{what}:\n" + "\n".join(lines))
