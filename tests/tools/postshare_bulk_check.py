#!/usr/bin/env python3
"""Checks of build/bin/postshare bulk on the generated catalogue against its seeded local server:
three selected posts saved as separate album files with the progress, the screen-sleep setting and
the toast, the selection refused past 100 pictures with its dialog and exactly 100 allowed, a post
with more pictures than a page carries fetched whole, the filters with the requests they send, the
sort arrow, a run cancelled after its first picture, a denied album, failed calls, back with and
without a selection, the bad arguments and lines, and the screens read back by OCR.
Usage: postshare_bulk_check.py TOOL_DIR CONTENT_DIR"""
import concurrent.futures
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

TOOLS = pathlib.Path(sys.argv[1]).resolve()
CONTENT = pathlib.Path(sys.argv[2]).resolve()
TOOL = TOOLS / "postshare"
failures = []

SELF = {"mid": "mid-me", "name": "Mika", "playerCode": "mika01"}
BOB = {"mid": "mid-bob", "name": "Bob", "playerCode": "bob01"}
LIMIT_TEXT = "選択できるのは最大100枚までです。\\n"
BACK_TEXT = "選択したコーデ画像の保存は\\n完了していません\\nコーデ画像の保存を終了しますか？"
DENIED_TEXT = "アルバムへのアクセスができないため\\n保存できません\\n\\n端末設定からアクセスを許可すると\\n利用できるようになります"


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def item(category, id_, text="", x=0, y=0):
    return {"category": category, "id": id_, "text": text, "scale": 100, "coordinateX": x, "coordinateY": y}


def body(**extra):
    return {"avatarList": [{"avatarId": "1", "fashionList": [item("SKIN", "C00001-A-005-skinc"),
                                                             item("DRESS", "C00001-A-001-dress01")],
                            "avatarPosition": {"scale": 100}}],
            "roomList": [item("SPACE", "R00001-S-001-space01")], **extra}


def post(post_id, kind, pictures=1, **extra):
    images = [{"imageId": f"{post_id}-{i}", kind: body(**extra)} for i in range(pictures)]
    return {"postId": post_id, "postImageCount": pictures, "imageList": images}


# Oldest first: the server lists the newest first.
POSTS = [
    post("big", "soloV2", 97, profile=SELF),
    post("solo", "soloV2", profile=SELF),
    post("rental", "soloV2", profile=SELF, isUseRentalItem=True),
    post("mix", "mixV2", postProfile=SELF, originalPostProfile=BOB, originalPostId="bobs"),
    post("mashup", "mashUpV2", postProfile=SELF, originalPostProfile=BOB, originalPostId="bobs",
         noOriginalPostReason="DELETED"),
]
SEED = {"accounts": [{"uid": "bulk-user", "signin": {"profile": SELF}}], "users": ["mid-bob"], "wire_posts": POSTS}
NEWEST_FIRST = ["mashup", "mix", "rental", "solo", "big"]
# More own posts than a page holds.
MANY = [post(f"p{i:02d}", "soloV2", profile=SELF) for i in range(34)]
PAGING_SEED = {"accounts": SEED["accounts"], "wire_posts": MANY}


def run(folder, script, *extra, seed_text=None):
    folder.mkdir(parents=True, exist_ok=True)
    environment = dict(os.environ, PLUMETTA_DATA=str(folder / "data"), PLUMETTA_CACHE=str(folder / "cache"))
    seed = folder / "seed.json"
    seed.write_text(seed_text or json.dumps(SEED))
    arguments = ["bulk", "--seed", seed, "--content", CONTENT, *extra]
    return subprocess.run([str(TOOL), *map(str, arguments)], input=script, cwd=folder, env=environment,
                          capture_output=True, text=True, timeout=1200)


def ocr(png, *words):
    read = subprocess.run([str(TOOLS / "screen-text"), str(png), *words], capture_output=True, text=True, timeout=180)
    return read.returncode == 0, read.stdout + read.stderr


def answer(lines, prefix):
    return [line[len(prefix):] for line in lines if line.startswith(prefix)]


def rows(line):
    """{id: (pictures, selected)} of a rows line, in order."""
    if line == "-":
        return []
    return [(entry.split(":")[0], int(entry.split(":")[1]), entry.split(":")[2] == "1") for entry in line.split(",")]


def last_rows(lines):
    printed = answer(lines, "rows ")
    return rows(printed[-1]) if printed else []


def selected(lines):
    return [post_id for post_id, _, chosen in last_rows(lines) if chosen]


def album(folder):
    return sorted(path.name for path in (folder / "data" / "platform" / "album" / "Plumetta").glob("*.png"))


def index_of(post_id):
    return NEWEST_FIRST.index(post_id)


def select(*ids):
    return "".join(f"select {index_of(post_id)}\n" for post_id in ids)


# ---- the runs

RUNS = {
    # Three posts saved, then the screen reopened with nothing selected.
    "save": ("open\n" + select("solo", "mix", "rental") + "download\nshot download.png\npress 0\nopen\n", []),
    # 97 + 1 + 1 + 1 = 100 is allowed; the mix post's one picture more is refused; deselecting is free.
    "limit": ("open\nshot list.png\n" + select("big", "solo", "rental", "mashup") + "shot full.png\n" +
              select("mix") + "shot limit.png\npress 0\n" + select("solo", "mix"), []),
    "filters": ("open\nfilter solo\nfilter mix\nfilter mashup\nfilter all\nsort\nsort\n", []),
    # A run of three posts cancelled once the first picture is in the album.
    "cancel": ("open\n" + select("solo", "mix", "rental") + "cancel-after 1\ndownload\npress 0\n", []),
    "denied": ("open\n" + select("solo") + "download\npress 0\n", ["--permission", "Denied"]),
    # A failed first page, and a failed picture list of its post with many pictures.
    "failing": ("server fail GetPostList\nopen\n", []),
    "failing_pictures": ("server fail GetPostImageList\nopen\n", []),
    # Back with a selection asks; cancel keeps the screen and the selection, OK closes it.
    "back": ("open\n" + select("solo") + "back\nshot back.png\npress 1\nback\npress 0\nopen\n" + select("solo") +
             "back\n", []),
    "paging": ("open\nmore\n", []),
}
SEEDS = {"paging": json.dumps(PAGING_SEED)}


def check_save(folder, lines):
    saved = answer(lines, "album ")
    check("three selected posts are saved as three album files",
          len(saved) == 3 and len(set(saved)) == 3 and album(folder) == sorted(saved), f"{saved} / {album(folder)}")
    check("the names are the local time to the second", all(re.fullmatch(r"\d{14}( \(\d+\))?\.png", n) for n in saved),
          saved)
    check("the run asks to save three pictures",
          f"dialog 3枚を保存します\\n時間がかかる場合があります | OK,キャンセル" in lines, lines)
    check("the progress moves a third at a time", answer(lines, "progress ")[-3:] == ["0.333", "0.667", "1.000"],
          answer(lines, "progress "))
    check("the screen never sleeps during the run, then follows the system",
          answer(lines, "sleep ") == ["never", "system"], answer(lines, "sleep "))
    check("a complete run says so", "toast 保存しました" in lines, lines)
    check("the saved posts are deselected and the counter is back to 0",
          selected(lines) == [] and answer(lines, "count ")[-1:] == ["0"], f"{last_rows(lines)} {answer(lines, 'count ')}")
    # The post with 97 pictures came in whole, through further picture lists.
    big = [entry for entry in last_rows(lines) if entry[0] == "big"]
    check("a post with more pictures than a page is listed with all of them", big == [("big", 97, False)], big)
    check("its pictures are fetched page by page",
          sum(1 for line in lines if line.startswith("send PostService.GetPostImageList ")) >= 9, lines)
    page = [line for line in lines if line.startswith("send PostService.GetPostList ")]
    check("the first page asks for the user's own posts, 30 at a time",
          page and 'mid: "mid-me"' in page[0] and "limit: 30" in page[0], page)
    found, text = ocr(folder / "download.png", "保存します", "キャンセル")
    check("the download dialog is drawn", found, text)


def check_limit(folder, lines):
    counts = answer(lines, "count ")
    check("the counter follows the selection up to exactly 100", counts[:5] == ["0", "97", "98", "99", "100"], counts)
    check("a selection past 100 pictures is refused with its dialog", f"dialog {LIMIT_TEXT} | OK" in lines, lines)
    # Deselecting one picture makes room for the refused post's.
    check("deselecting is free and makes room again",
          sorted(selected(lines)) == ["big", "mashup", "mix", "rental"] and counts[-2:] == ["99", "100"],
          f"{last_rows(lines)} {counts}")
    found, text = ocr(folder / "list.png", "コーデ選択", "0/100")
    check("the list shows its counter", found, text)
    found, text = ocr(folder / "full.png", "100/100")
    check("the counter shows 100 of 100", found, text)
    found, text = ocr(folder / "limit.png", "最大100枚", "OK")
    check("the limit dialog is drawn", found, text)


def check_filters(lines):
    sent = [line for line in lines if line.startswith("send PostService.GetPostList ")]
    filters = [re.search(r"filter_type: (\w+)", line) for line in sent]
    named = [match.group(1) if match else "ALL" for match in filters]
    check("each filter reloads the first page with its filter", named == ["ALL", "SOLO", "MIX", "MASH_UP", "ALL"], sent)
    listed = [[entry[0] for entry in rows(line)] for line in answer(lines, "rows ")]
    check("the rows follow the filter",
          listed[:5] == [NEWEST_FIRST, ["rental", "solo", "big"], ["mix"], ["mashup"], NEWEST_FIRST], listed)
    check("sorting reverses the rows and back", listed[5:] == [NEWEST_FIRST[::-1], NEWEST_FIRST], listed)
    check("the arrow starts up and turns with each sort", answer(lines, "arrow ") == ["up", "down", "up"],
          answer(lines, "arrow "))


def check_cancel(folder, lines):
    check("a cancelled run keeps the picture it saved", len(album(folder)) == 1, album(folder))
    check("a cancelled run says it failed", "toast 保存に失敗しました" in lines, lines)
    # Saved in the order the posts were first listed: mix, then rental, then solo.
    check("the finished post is deselected, the others stay selected", sorted(selected(lines)) == ["rental", "solo"],
          last_rows(lines))
    check("the sleep setting comes back after a cancel", answer(lines, "sleep ") == ["never", "system"],
          answer(lines, "sleep "))


def check_denied(folder, lines):
    check("a denied album explains itself", f"dialog {DENIED_TEXT} | OK" in lines, lines)
    check("then the run fails and writes nothing", "toast 保存に失敗しました" in lines and not album(folder), lines)
    check("a refused run never touches the sleep setting", answer(lines, "sleep ") == [], lines)
    check("the post stays selected", selected(lines) == ["solo"], last_rows(lines))


def check_failing(lines, method):
    check(f"a failed {method} lists nothing and shows the network error",
          not answer(lines, "rows ") and "dialog ネットワークエラー | OK" in lines, lines)


def check_back(lines):
    check("back with a selection asks first", f"dialog {BACK_TEXT} | OK,キャンセル" in lines, lines)
    printed = answer(lines, "rows ")
    pages = [line for line in lines if line.startswith("send PostService.GetPostList ")]
    # Reopened with the selection kept, then deselected: the rows change only with that tap.
    check("the selection survives closing and reopening",
          len(pages) == 2 and len(printed) == 3 and [p for p, _, chosen in rows(printed[1]) if chosen] == ["solo"],
          f"{printed} {pages}")
    dialogs = [line for line in lines if line.startswith("dialog ")]
    check("cancel keeps the screen, the second back asks again and back with nothing selected closes at once",
          len(dialogs) == 2 and selected(lines) == [] and "toast" not in "\n".join(lines), dialogs)


def check_paging(lines):
    pages = [line for line in lines if line.startswith("send PostService.GetPostList ")]
    check("the next page continues after the last id received",
          len(pages) == 2 and "last_id" not in pages[0] and 'last_id: "p04"' in pages[1], pages)
    listed = [entry[0] for entry in last_rows(lines)]
    check("the next page is appended after the first",
          listed == [f"p{i:02d}" for i in range(33, -1, -1)], listed)


def check_back_shot(folder):
    found, text = ocr(folder / "back.png", "完了していません", "キャンセル")
    check("the back dialog is drawn", found, text)


def check_refusals(tmp):
    cases = [
        (["--content", CONTENT], "", "--seed"),
        (["--seed", tmp / "none.json", "--content", CONTENT, "--permission", "Maybe"], "", "--permission"),
        (["--seed", tmp / "none.json", "--content", CONTENT, "--tz", "+15:00"], "", "--tz"),
    ]
    for arguments, script, word in cases:
        result = subprocess.run([str(TOOL), "bulk", *map(str, arguments)], input=script, capture_output=True,
                                text=True, timeout=120)
        check(f"refuses {arguments}", result.returncode == 2 and word in result.stderr,
              f"exit {result.returncode}: {result.stderr}")
    folder = tmp / "lines"
    for script, word in [("select 0\n", "open first"), ("cancel-after x\n", "cancel-after"),
                         ("server fail Nothing\n", "server fail")]:
        result = run(folder, script)
        check(f"refuses the line {script!r}", result.returncode == 2 and word in result.stderr,
              f"exit {result.returncode}: {result.stderr}")
    usage = subprocess.run([str(TOOL), "--help"], capture_output=True, text=True, timeout=60)
    check("postshare --help names the bulk mode", "postshare bulk" in usage.stdout, usage.stdout)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            futures = {name: pool.submit(run, tmp / name, script, *extra, seed_text=SEEDS.get(name))
                       for name, (script, extra) in RUNS.items()}
            results = {name: future.result() for name, future in futures.items()}
        for name, result in results.items():
            check(f"{name} run", result.returncode == 0, f"exit {result.returncode}: {result.stderr[-2000:]}")
        lines = {name: result.stdout.splitlines() for name, result in results.items()}
        check_save(tmp / "save", lines["save"])
        check_limit(tmp / "limit", lines["limit"])
        check_filters(lines["filters"])
        check_cancel(tmp / "cancel", lines["cancel"])
        check_denied(tmp / "denied", lines["denied"])
        check_failing(lines["failing"], "GetPostList")
        check_failing(lines["failing_pictures"], "GetPostImageList")
        check_back(lines["back"])
        check_back_shot(tmp / "back")
        check_paging(lines["paging"])
        check_refusals(tmp)
    if failures:
        for failure in failures:
            print("FAIL:", failure)
        return 1
    print("postshare bulk: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
