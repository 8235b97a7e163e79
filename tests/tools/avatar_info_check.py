"""Checks of build/bin/avatar-info on the generated catalogue: the records of a dressed avatar and of avatars that
wear nothing and their files, renaming through the in-process local server (accepted, banned word, too long, not the user's), the
choose-avatar list's cells, pointer and screenshot (a name too long for its card ends in an ellipsis), the
rename dialog's done button, and the refusals.
Usage: avatar_info_check.py TOOL_DIR CONTENT_DIR"""
import pathlib
import re
import subprocess
import sys
import tempfile

from pngread import read_png

TOOL = pathlib.Path(sys.argv[1]) / "avatar-info"
CONTENT = pathlib.Path(sys.argv[2])
AVATARS = "1:Aiko:;2:Ben:;3:Chika:"
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def run(*args, content=True):
    base = [str(TOOL)] + (["--content", str(CONTENT)] if content else [])
    return subprocess.run(base + list(args), capture_output=True, text=True, timeout=120)


def lines(result):
    return result.stdout.splitlines()


with tempfile.TemporaryDirectory() as scratch:
    out = pathlib.Path(scratch) / "out"
    records = run("--avatars", "1:Aiko:;2:Ben:", "--out", str(out))
    check("records exit", records.returncode == 0, records.stderr)
    check("records", lines(records) == [
        "record 0 id=1 empty=true avatar=1024x1024 head=1024x1024 name=Aiko",
        "record 1 id=2 empty=true avatar=1024x1024 head=1024x1024 name=Ben"], records.stdout)
    for name in ("avatar_1.png", "head_1.png", "avatar_2.png", "head_2.png"):
        path = out / name
        check(f"{name} written", path.is_file())
        if path.is_file():
            width, height, rows = read_png(path, with_alpha=True)
            check(f"{name} size", (width, height) == (1024, 1024), (width, height))
            check(f"{name} transparent", rows[0][0][3] == 0 and rows[512][512][3] == 0, rows[0][0])
    dressed_out = pathlib.Path(scratch) / "dressed"
    dressed = run("--avatars", "1:Aiko:C00001-A-001-dress01;2:Ben:", "--out", str(dressed_out))
    check("dressed exit", dressed.returncode == 0, dressed.stderr)
    check("dressed", lines(dressed) == [
        "record 0 id=1 empty=false avatar=1024x1024 head=256x256 name=Aiko",
        "record 1 id=2 empty=true avatar=1024x1024 head=1024x1024 name=Ben"], dressed.stdout)
    for name, size in (("avatar_1.png", 1024), ("head_1.png", 256)):
        path = dressed_out / name
        check(f"dressed {name} written", path.is_file())
        if path.is_file():
            width, height, rows = read_png(path, with_alpha=True)
            check(f"dressed {name} size", (width, height) == (size, size), (width, height))
            # Drawn on a transparent background.
            check(f"dressed {name} corner", rows[0][0][3] == 0, rows[0][0])
            # The avatar itself shows: an empty shot is transparent all over.
            opaque = sum(1 for row in rows for pixel in row if pixel[3] == 255)
            check(f"dressed {name} drawn", opaque > size * size // 50, opaque)
    # The files are named by id, whatever the names say.
    # The name climbs out of the scratch folder by a name nothing else uses.
    escape = pathlib.Path(scratch).name + "-escaped"
    hostile = run("--avatars", f"5:../../{escape}:", "--out", str(out))
    check("hostile name", hostile.returncode == 0 and (out / "avatar_5.png").is_file()
          and not (pathlib.Path(scratch).parent / escape).exists(), hostile.stderr)

    rename_cases = [
        ("accepted", ["--rename", "2", "Benny"], ["rename 2 SUCCESS", "edited 2", "name 2 Benny", "calls 1"]),
        ("banned", ["--rename", "2", "my ngword", "--banned", "ngword"], ["rename 2 NG_WORD", "name 2 Ben", "calls 1"]),
        ("too long", ["--rename", "3", "a" * 31], ["rename 3 INVALID_LENGTH", "name 3 Chika", "calls 1"]),
        ("not the user's", ["--rename", "9", "X"], ["rename 9 NONE", "name 9 ", "calls 0"]),
        # A name that looks like the help option is still a name.
        ("help-like name", ["--rename", "2", "-h"], ["rename 2 SUCCESS", "edited 2", "name 2 -h", "calls 1"]),
    ]
    for name, args, expected in rename_cases:
        result = run("--avatars", AVATARS, *args)
        check(f"rename {name}", result.returncode == 0 and lines(result) == expected, result.stdout + result.stderr)

    shot = pathlib.Path(scratch) / "list.png"
    listed = run("--avatars", AVATARS, "--list", str(shot), "--displayed", "1")
    check("list exit", listed.returncode == 0, listed.stderr)
    # Cells are 220 wide with 10 between them: the first free one, the second, is centred at 340.
    check("list", lines(listed) == [
        "cell 0 id=1 badge=true interactable=false",
        "cell 1 id=2 badge=false interactable=true",
        "cell 2 id=3 badge=false interactable=true",
        "pointer 340"], listed.stdout)
    if shot.is_file():
        width, height, rows = read_png(shot)
        check("list screenshot", (width, height) == (750, 1334), (width, height))
        # Its heading and the avatars' names are drawn, read back by OCR.
        texts = subprocess.run([str(TOOL.parent / "screen-text"), str(shot), "GLIMMを選択", "Aiko", "Ben", "Chika"],
                               capture_output=True, text=True, timeout=120)
        check("list screenshot texts", texts.returncode == 0, texts.stdout + texts.stderr)
    else:
        check("list screenshot", False, "not written")
    # A name too long for its card ends in an ellipsis where the card cuts it.
    long_shot = pathlib.Path(scratch) / "long.png"
    long_list = run("--avatars", "1:Cara with a very long name:;2:Ben:", "--list", str(long_shot))
    check("long name list exit", long_list.returncode == 0, long_list.stderr)
    if long_shot.is_file():
        # Read as it stands: the tolerant match would forgive a missing ellipsis as a slip.
        texts = subprocess.run([str(TOOL.parent / "screen-text"), str(long_shot)], capture_output=True, text=True,
                               timeout=120)
        check("a long name ends in an ellipsis",
              texts.returncode == 0 and re.search(r"Cara\s*with.*very\s*(\u2026|\.\.\.|\u22ef)", texts.stdout),
              texts.stdout + texts.stderr)
    else:
        check("long name list screenshot", False, "not written")
    none_free = run("--avatars", AVATARS, "--list", str(shot), "--displayed", "1,2,3")
    check("no free avatar", lines(none_free)[-1:] == ["pointer 0"], none_free.stdout)

    long30, long31 = "あ" * 30, "a" * 31
    emoji15, emoji16 = "😀" * 15, "😀" * 16
    dialog = run("--avatars", AVATARS, "--name-dialog", "Aiko", "Aiko", "", long30, long31, emoji15, emoji16, "Aiko2")
    check("dialog", lines(dialog) == [
        "done Aiko false", "done  false", f"done {long30} true", f"done {long31} false",
        f"done {emoji15} true", f"done {emoji16} false", "done Aiko2 true"], dialog.stdout + dialog.stderr)

help_text = subprocess.run([str(TOOL), "--help"], capture_output=True, text=True)
check("help", help_text.returncode == 0 and help_text.stdout.startswith("usage: avatar-info"), help_text.stdout)
for name, args in [("unknown option", ["--avatars", AVATARS, "--bogus"]),
                   ("no avatars", []),
                   ("bad id", ["--avatars", "x:Aiko:"]),
                   ("twice", ["--avatars", "1:A:;1:B:"]),
                   ("two forms", ["--avatars", AVATARS, "--list", "a.png", "--rename", "1", "B"]),
                   ("banned without rename", ["--avatars", AVATARS, "--banned", "x"])]:
    result = run(*args)
    check(name, result.returncode == 2 and result.stdout == "" and len(result.stderr.splitlines()) == 1,
          f"{result.returncode} {result.stderr!r}")
no_source = run("--avatars", AVATARS, content=False)
check("no content", no_source.returncode == 2, no_source.stderr)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("avatar-info checks passed")
