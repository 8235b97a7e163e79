#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe's outfit scene on a seeded local server: leaving
through the edit-end dialog hands the post the opener showed back to home; an empty post of
several pictures opens its new-post menu 400 ms after the scene loaded and asks before its edit
is dropped; the pictures of both dialogs show their texts to OCR (build/bin/screen-text); the
back key reaches the open item list first; bad arguments and lines exit 2.

Usage: coordprobe_scene_check.py TOOL_DIR
"""
import json
import sys
import tempfile
from pathlib import Path

from sceneprobe import check, finish, parsed, read_back, run, write_seed


def first(lines, prefix):
    return next(((frame, text) for frame, text in lines if text.startswith(prefix)), None)


def main():
    tool_dir = Path(sys.argv[1])
    tool = tool_dir / "coordprobe"
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        seed = write_seed(work / "seed.json", "scene", [{"avatar_id": 7, "name": "Rin"}])
        shot = work / "edit_end.png"

        # A new post from the home feed that showed post p-41: leave, see the dialog, discard.
        result = run(tool, ["scene", "--seed", str(seed), "--db", str(work / "db"),
                            "--arg", "ReturnFromCoordParam=p-41",
                            "--arg", 'newPostParam={"postType": 1, "startEditMode": 0, "avatarId": 0}'],
                     ["print mode", "event 900", "wait 1", "shot " + str(shot), "dialog 0", "wait 2"])
        check(result.returncode == 0, "the leave script ran: " + result.stderr)
        lines = parsed(result.stdout)
        texts = [text for _, text in lines]
        check(first(lines, "loaded 1") is not None, "the scene reports its load: " + result.stdout)
        check("mode post=1 edit=0 multi=0 rental=-" in texts, "the new post's mode: " + result.stdout)
        dialog = first(lines, "dialog ")
        check(dialog is not None and dialog[1] == 'dialog "コーデ作成を終了します" "このまま戻ると編集内容が失われますが\\nよろしいですか？"'
              ' "破棄" "下書きに保存" "編集を続ける"', "the edit-end dialog: " + str(dialog))
        home = first(lines, "scene Home ")
        check(home is not None and json.loads(home[1][len("scene Home "):]) ==
              [["ReturnFromCoordParam", {"returnPostId": "p-41", "rentalShopId": ""}]],
              "home gets the post back: " + str(home))
        check(shot.exists() and shot.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n", "the shot is a PNG")
        if shot.exists():
            width, height = int.from_bytes(shot.read_bytes()[16:20], "big"), int.from_bytes(shot.read_bytes()[20:24], "big")
            check((width, height) == (750, 1334), "the shot is 750 x 1334: " + str((width, height)))
            read_back(tool_dir, shot, ["コーデ作成を終了します", "このまま戻ると", "破棄", "下書きに保存", "編集を続ける"],
                      "the edit-end dialog")

        # Several pictures and no page yet: the new-post menu 400 ms (24 frames) after the load.
        result = run(tool, ["scene", "--seed", str(seed), "--arg", 'newPostParam={"postType": 6}'],
                     ["print mode", "wait 1"])
        check(result.returncode == 0, "the several-pictures script ran: " + result.stderr)
        lines = parsed(result.stdout)
        loaded = first(lines, "loaded 1")
        menu = first(lines, "screen open NewPostView")
        check(loaded is not None and menu is not None, "the new-post menu opens: " + result.stdout)
        if loaded and menu:
            check(23 <= menu[0] - loaded[0] <= 27, "400 ms after the load: frames %d -> %d" % (loaded[0], menu[0]))
        check("mode post=6 edit=0 multi=1 rental=-" in [t for _, t in lines], "the several-pictures mode")

        # Closing a post of several pictures asks whether to drop the edit; keeping on stays.
        multi_shot = work / "multi_cancel.png"
        result = run(tool, ["scene", "--seed", str(seed), "--arg", 'newPostParam={"postType": 6}'],
                     ["wait 1", "event 900", "wait 1", "shot " + str(multi_shot), "dialog 1", "wait 1"])
        check(result.returncode == 0, "the several-pictures close ran: " + result.stderr)
        lines = parsed(result.stdout)
        dialog = first(lines, "dialog ")
        check(dialog is not None and dialog[1] == 'dialog "コーデ作成をキャンセルしますか？" "編集内容を破棄し\\nスライドコーデ画面に戻ります"'
              ' "破棄" "編集を続ける"', "the several-pictures cancel dialog: " + str(dialog))
        check(first(lines, "scene ") is None, "keeping on editing stays: " + result.stdout)
        read_back(tool_dir, multi_shot, ["コーデ作成をキャンセルしますか", "編集内容を破棄し", "スライドコーデ画面に戻ります",
                                         "破棄", "編集を続ける"], "the several-pictures cancel dialog")

        # A wrong type is passed over; the back key goes to the open item list first, which asks
        # to leave, and keeping on editing stays.
        result = run(tool, ["scene", "--seed", str(seed), "--arg", "newPostParam=5"],
                     ["print mode", "wait 1", "back", "wait 1", "dialog 2", "wait 2"])
        check(result.returncode == 0, "the back script ran: " + result.stderr)
        lines = parsed(result.stdout)
        check("mode post=0 edit=0 multi=0 rental=-" in [t for _, t in lines], "a value of another type is ignored")
        check(first(lines, "event 900 0") is not None and first(lines, "dialog ") is not None,
              "the back key reaches the item list, which asks to leave: " + result.stdout)
        check(first(lines, "scene ") is None, "editing goes on: " + result.stdout)

        for args, script, why in [
            (["scene"], [], "no seed"),
            (["scene", "--seed", str(seed), "--arg", "noequals"], [], "an argument without a value"),
            (["scene", "--seed", str(seed), "--arg", "newPostParam={"], [], "bad JSON"),
            (["scene", "--seed", str(seed)], ["dance"], "an unknown command"),
            (["scene", "--seed", str(seed)], ["dialog 0"], "a dialog button without a dialog"),
        ]:
            result = run(tool, args, script)
            check(result.returncode == 2, "%s exits 2: %d %s" % (why, result.returncode, result.stderr))

    return finish("coordprobe scene")


if __name__ == "__main__":
    sys.exit(main())
