#!/usr/bin/env python3
"""Checks the READMEs against the tree: every program of BIN_DIR is a row of the top README's tools
table (the benchmarks of bench/README.md's table) and every row names a program that is built;
every relative link and picture of every README exists; the top README stays short and its first
screen has the two commands and how to get a guest.

    readme_check.py BIN_DIR SOURCE_DIR
"""
import os
import re
import sys
from pathlib import Path

# A newcomer reads the top README in a few minutes; past this it has grown back into a manual.
TOP_README_LIMIT = 12000
FIRST_SCREEN_LINES = 40

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
IMG = re.compile(r"<img\b[^>]*\bsrc=\"([^\"]+)\"", re.IGNORECASE)
ROW_NAME = re.compile(r"^\|\s*`([^`]+)`\s*\|")


def section(text, heading):
    """The lines under a '## heading' up to the next heading of that level or above."""
    lines, inside = [], False
    for line in text.splitlines():
        if re.match(r"^#{1,2} ", line):
            inside = line.strip() == f"## {heading}"
            continue
        if inside:
            lines.append(line)
    return lines


def table_names(lines):
    """The names in backticks that open the rows of the first table among the lines."""
    names, seen_table = [], False
    for line in lines:
        if line.startswith("|"):
            seen_table = True
            match = ROW_NAME.match(line)
            if match:
                names.append(match.group(1))
        elif seen_table:
            break
    return names


def programs(bin_dir):
    found = []
    for path in sorted(bin_dir.iterdir()):
        if path.is_file() and os.access(path, os.X_OK) and not path.name.endswith("_tests"):
            found.append(path.name)
    return found


def readmes(source):
    for folder, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not d.startswith("build"))
        if "README.md" in files:
            yield Path(folder) / "README.md"


def link_targets(text):
    # Code spans and blocks show commands, not links.
    text = re.sub(r"```.*?```", "", text, flags=re.S)
    text = re.sub(r"`[^`\n]*`", "", text)
    return LINK.findall(text) + IMG.findall(text)


def check_links(source, failures):
    count = 0
    for readme in readmes(source):
        for target in link_targets(readme.read_text(encoding="utf-8")):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.IGNORECASE) or target.startswith("#"):
                continue
            path = target.split("#", 1)[0]
            resolved = (readme.parent / path).resolve()
            count += 1
            if not resolved.exists():
                failures.append(f"{readme.relative_to(source)}: '{target}' does not exist")
            elif not resolved.is_relative_to(source):
                failures.append(f"{readme.relative_to(source)}: '{target}' leads out of the tree")
    return count


def check_tables(bin_dir, source, failures):
    top = (source / "README.md").read_text(encoding="utf-8")
    tools = table_names(section(top, "Tools"))
    benches = table_names((source / "bench" / "README.md").read_text(encoding="utf-8").splitlines())
    if not tools:
        failures.append("README.md has no tools table under '## Tools'")
    built = programs(bin_dir)
    for name in built:
        table, where = (benches, "bench/README.md") if name.startswith("bench_") else (tools, "README.md")
        if name not in table:
            failures.append(f"{name} is built but not named in the table of {where}")
    # A tree built without benchmarks leaves their table unchecked.
    if not any(name.startswith("bench_") for name in built):
        benches = []
    for name in tools + benches:
        if name not in built:
            failures.append(f"the table names {name}, which is not built in {bin_dir}")
    for name in {n for n in tools + benches if (tools + benches).count(n) > 1}:
        failures.append(f"{name} has more than one row")
    return len(built)


def check_top(source, failures):
    text = (source / "README.md").read_text(encoding="utf-8")
    if len(text) > TOP_README_LIMIT:
        failures.append(f"README.md has {len(text)} characters, more than {TOP_README_LIMIT}: move detail "
                        f"into the folders' READMEs")
    first = "\n".join(text.splitlines()[:FIRST_SCREEN_LINES])
    for word in ("scripts/run", "scripts/test", "START", "新しくはじめる", "スタート"):
        if word not in first:
            failures.append(f"README.md's first {FIRST_SCREEN_LINES} lines do not show {word}")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    bin_dir, source = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    failures = []
    built = check_tables(bin_dir, source, failures)
    links = check_links(source, failures)
    check_top(source, failures)
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        sys.exit(1)
    print(f"OK: {built} programs in their tables, {links} links")


if __name__ == "__main__":
    main()
