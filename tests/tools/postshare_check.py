#!/usr/bin/env python3
"""Checks of build/bin/postshare on the generated catalogue: the sharing screen's watermark size, a
video export of 123 frames of 41 ms read back from its MP4 boxes, a saved still whose top is the post
picture and whose strip below carries the owner, the cancelled export, the album's refusal and
failure, the share sheet's answers, name clashes in the album, the local time zone of the file
names, the refusals of bad arguments and lines, and the screens read back by OCR.
Usage: postshare_check.py TOOL_DIR CONTENT_DIR"""
import concurrent.futures
import datetime
import json
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

from pngread import read_png, write_png

TOOLS = pathlib.Path(sys.argv[1])
CONTENT = pathlib.Path(sys.argv[2])
TOOL = TOOLS / "postshare"
failures = []

POST_WIDTH, POST_HEIGHT = 750, 1084
FRAMES, FRAME_MS = 123, 41


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def item(category, id_, text="", x=0, y=0):
    return {"category": category, "id": id_, "text": text, "scale": 100, "coordinateX": x, "coordinateY": y}


PICTURE = {"imageId": "p1", "soloV2": {
    "avatarList": [{"avatarId": "1", "fashionList": [item("SKIN", "C00001-A-005-skinc"), item("DRESS", "C00001-A-001-dress01"),
                                                     item("HAIR", "C00001-A-001-hair01")],
                    "avatarPosition": {"scale": 100, "coordinateX": -200}},
                   {"avatarId": "2", "fashionList": [item("SKIN", "C00001-A-003-skinc"), item("DRESS", "C00001-A-001-dress02")],
                    "avatarPosition": {"scale": 100, "coordinateX": 200}}],
    "roomList": [item("SPACE", "R00001-S-001-space01"), item("TOP", "R00001-S-001-top01")],
    "decoList": [item("TEXT", "2", "SUMMER PARTY", 0, 380)]}}


def run(folder, arguments, script):
    folder.mkdir(parents=True, exist_ok=True)
    environment = dict(os.environ, PLUMETTA_DATA=str(folder / "data"), PLUMETTA_CACHE=str(folder / "cache"))
    return subprocess.run([str(TOOL), *map(str, arguments)], input=script, cwd=folder, env=environment,
                          capture_output=True, text=True, timeout=600)


def ocr(png, *words):
    read = subprocess.run([str(TOOLS / "screen-text"), str(png), *words], capture_output=True, text=True, timeout=180)
    return read.returncode == 0, read.stdout + read.stderr


# ---- MP4 boxes

def boxes(data, start=0, end=None):
    """(kind, body start, body end) of each box between start and end."""
    end = len(data) if end is None else end
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[at + 8:at + 16])[0]
            header = 16
        elif size == 0:
            size = end - at
        if size < header or at + size > end:
            raise ValueError(f"box {kind!r} at {at} runs past its parent")
        yield kind.decode("latin-1"), at + header, at + size
        at += size


def child(data, parent, kind):
    for found, start, end in boxes(data, parent[0], parent[1]):
        if found == kind:
            return start, end
    raise ValueError(f"no {kind} box")


def timescale_and_duration(data, box):
    """Of an mvhd or mdhd box (versions 0 and 1)."""
    start = box[0]
    if data[start] == 1:
        return struct.unpack(">IQ", data[start + 20:start + 32])
    return struct.unpack(">II", data[start + 12:start + 20])


def read_mp4(path):
    data = path.read_bytes()
    top = {kind: (start, end) for kind, start, end in boxes(data)}
    moov = top["moov"]
    movie = timescale_and_duration(data, child(data, moov, "mvhd"))
    tracks = [(start, end) for kind, start, end in boxes(data, *moov) if kind == "trak"]
    if len(tracks) != 1:
        raise ValueError(f"{len(tracks)} tracks")
    trak = tracks[0]
    tkhd = child(data, trak, "tkhd")
    # Width and height end the box, 16.16 fixed point.
    tk_width, tk_height = (value >> 16 for value in struct.unpack(">II", data[tkhd[1] - 8:tkhd[1]]))
    mdia = child(data, trak, "mdia")
    media = timescale_and_duration(data, child(data, mdia, "mdhd"))
    stbl = child(data, child(data, mdia, "minf"), "stbl")
    stsd = child(data, stbl, "stsd")
    # Full box header and entry count, then the sample entries.
    entries = list(boxes(data, stsd[0] + 8, stsd[1]))
    kind, entry, _ = entries[0]
    # A visual sample entry: 6 reserved, 2 index, 16 pre-defined and reserved, then width, height.
    avc_width, avc_height = struct.unpack(">HH", data[entry + 24:entry + 28])
    stts = child(data, stbl, "stts")
    count = struct.unpack(">I", data[stts[0] + 4:stts[0] + 8])[0]
    runs = [struct.unpack(">II", data[stts[0] + 8 + 8 * i:stts[0] + 16 + 8 * i]) for i in range(count)]
    return {"movie": movie, "media": media, "tkhd": (tk_width, tk_height), "entry": kind,
            "avc": (avc_width, avc_height), "stts": runs}


def lines_of(result):
    return result.stdout.splitlines()


def answer(lines, prefix):
    return [line[len(prefix):] for line in lines if line.startswith(prefix)]


def main():
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        picture_json = tmp / "picture.json"
        picture_json.write_text(json.dumps(PICTURE))
        base = ["--content", CONTENT, "--image", picture_json]
        still_start = "open\npicture picture.png\nstill\n"
        # The clash run starts as the main run, so that its first save falls in the same second.
        first_save = still_start + "zoom\nshot still.png\nsave\n"

        runs = {
            "main": (base, first_save + "zoom\nstill\nshare\nclosepreview\nshot sharing.png\n"
                     "video shot-after 20 progress.png\nshare\nsave\n"),
            # The signed-in user's own post, in Tokyo.
            "east": (base + ["--tz", "+09:00", "--share-result", "not", "--owner", "Mika:m-self"],
                     still_start + "share\nsave\nshot self.png\n"),
            "denied": (base + ["--permission", "Denied"], "open\nvideo cancel-after 10\nzoom\nstill\nsave\n"),
            "failing": (base + ["--save-failure", "--share-result", "undetermined"], still_start + "save\nshare\n"),
            "clash": (base, first_save),
            # The user's own solo post while a campaign runs.
            "campaign": (["--content", campaign_content(tmp), "--image", picture_json, "--owner", "Mika:m-self"],
                         "open\nshot campaign.png\nstill\nshot campaign_preview.png\nsharecampaign\nshare\n"),
        }
        # The clash run's album already holds the names its save may take, and their first copies.
        album = tmp / "clash" / "data" / "platform" / "album" / "Plumetta"
        album.mkdir(parents=True)
        results = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
            futures = {}
            for name, (arguments, script) in runs.items():
                if name == "clash":
                    continue
                futures[name] = pool.submit(run, tmp / name, arguments, script)
            for name, future in futures.items():
                results[name] = future.result()
        # The main run's first save names the second the clash run saves in (give or take two, as
        # loading may take other frames); that name and its first copy are taken already.
        main_run = results["main"]
        saved = answer(lines_of(main_run), "album ")
        taken = set()
        if saved and re.fullmatch(r"\d{14}\.png", saved[0]):
            second = datetime.datetime.strptime(saved[0][:14], "%Y%m%d%H%M%S")
            for shift in range(-2, 3):
                stem = (second + datetime.timedelta(seconds=shift)).strftime("%Y%m%d%H%M%S")
                taken.add(stem)
                (album / f"{stem}.png").write_bytes(b"taken")
                (album / f"{stem} (1).png").write_bytes(b"taken")
            results["clash"] = run(tmp / "clash", *runs["clash"])

        for name, result in results.items():
            check(f"{name} run", result.returncode == 0, f"exit {result.returncode}: {result.stderr}")

        check_main(tmp / "main", lines_of(main_run))
        check_east(tmp / "east", lines_of(results["east"]))
        check_denied(lines_of(results["denied"]))
        check_failing(lines_of(results["failing"]))
        check_campaign(tmp / "campaign", lines_of(results["campaign"]))
        clash = answer(lines_of(results["clash"]), "album ") if "clash" in results else []
        check("a clashing name takes the next free copy number",
              len(clash) == 1 and clash[0][:14] in taken and clash[0][14:] == " (2).png", f"{saved} then {clash}")
        check_refusals(tmp)

    if failures:
        for failure in failures:
            print("FAIL:", failure)
        return 1
    print("postshare: all checks passed")
    return 0


def check_main(folder, lines):
    watermark = answer(lines, "watermark ")
    check("open prints the watermark size", len(watermark) == 1 and re.fullmatch(r"\d+ \d+", watermark[0]), lines)
    strip_height = int(watermark[0].split()[1]) if watermark and re.fullmatch(r"\d+ \d+", watermark[0]) else 0
    stills = answer(lines, "still ")
    check("the still is the picture with the strip beneath", stills[:1] == [f"{POST_WIDTH} {POST_HEIGHT + strip_height}"],
          stills)

    saved = answer(lines, "album ")
    check("the still and the video are saved into the album",
          len(saved) == 2 and re.fullmatch(r"20260101000\d{3}\.png", saved[0]) and saved[1].endswith(".mp4"), saved)
    check("a save says so and is tracked",
          "toast 保存しました" in lines and "track ViewImgSave" in lines and "track ViewMovSave" in lines, lines)
    check("zoom is off while the preview is open, on once it closed", answer(lines, "zoom ") == ["off", "on"], lines)

    shares = answer(lines, "share ")
    check("the still is shared as a PNG with the hashtag",
          len(shares) >= 1 and re.fullmatch(r"\d{14}\.png image/png #plumetta_pic", shares[0]), shares)
    check("the video is shared as MP4 with the hashtag",
          len(shares) == 2 and re.fullmatch(r"\d{14}\.mp4 video/mp4 #plumetta_pic", shares[1]), shares)
    check("a share answered shared is tracked and shown",
          "track ViewImgShare" in lines and "track ViewMovShare" in lines and lines.count("toast シェアしました") == 2, lines)

    progress = answer(lines, "progress ")
    expected = [f"{min(1.0, FRAME_MS * (i + 1) / 5000):.3f}" for i in range(FRAMES)]
    check("the export's progress: one update per frame, clamped at 1", progress == expected,
          f"{len(progress)} updates: {progress[:3]} .. {progress[-3:]}")
    videos = answer(lines, "video ")
    check("the export ends with its file", len(videos) == 1 and videos[0].endswith(".mp4"), lines)
    if len(videos) == 1 and pathlib.Path(videos[0]).is_file():
        check_video(pathlib.Path(videos[0]))
    else:
        check("the exported file exists", False, videos)

    album_files = sorted((folder / "data" / "platform" / "album" / "Plumetta").glob("*"))
    check_still(folder, [path for path in album_files if path.suffix == ".png"], strip_height)
    check_screens(folder)


def check_video(path):
    try:
        mp4 = read_mp4(path)
    except (ValueError, KeyError, struct.error) as error:
        check("the MP4's boxes", False, f"{path}: {error}")
        return
    check("the movie's time scale and length", mp4["movie"] == (1000, FRAMES * FRAME_MS), mp4["movie"])
    check("the track's time scale and length", mp4["media"] == (1000, FRAMES * FRAME_MS), mp4["media"])
    check("123 samples of 41 ms", mp4["stts"] == [(FRAMES, FRAME_MS)], mp4["stts"])
    check("an H.264 track", mp4["entry"] == "avc1", mp4["entry"])
    width, height = mp4["avc"]
    check("even frame sizes", width % 2 == 0 and height % 2 == 0 and width == POST_WIDTH and height > POST_HEIGHT,
          mp4["avc"])
    check("the track header's size is the frame's", mp4["tkhd"] == mp4["avc"], (mp4["tkhd"], mp4["avc"]))


def check_still(folder, stills, strip_height):
    if not stills:
        check("a saved still", False, "no PNG in the album")
        return
    width, height, rows = read_png(stills[0])
    p_width, p_height, picture = read_png(folder / "picture.png")
    check("the picture's size", (p_width, p_height) == (POST_WIDTH, POST_HEIGHT), (p_width, p_height))
    check("the saved still's size", (width, height) == (POST_WIDTH, POST_HEIGHT + strip_height), (width, height))
    if (width, p_width, p_height) != (POST_WIDTH, POST_WIDTH, POST_HEIGHT) or height <= POST_HEIGHT:
        return
    worst = 0
    for y in range(POST_HEIGHT):
        for a, b in zip(rows[y], picture[y]):
            worst = max(worst, abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2]))
    check("the still's top is the post picture", worst <= 1, f"differs by up to {worst}")
    strip = rows[POST_HEIGHT:]
    check("the strip below is drawn", any(pixel != (0, 0, 0) for row in strip for pixel in row), "all black")
    found, text = strip_shows(folder, strip, "Owner", "ID:@owner01")
    check("the strip names the owner", found, text)


def strip_shows(folder, strip, *words):
    """OCR of the strip alone, doubled in height: it reads better than inside the picture."""
    strip_png = folder / "strip.png"
    write_png(strip_png, [[pixel + (255,) for pixel in row] for row in strip for _ in range(2)])
    return ocr(strip_png, *words)


def check_screens(folder):
    for name, words in (("sharing.png", ["アイテム一覧", "動画", "写真"]), ("still.png", ["閉じる", "保存", "シェア"]),
                        ("progress.png", ["動画を書き出しています", "キャンセル"])):
        path = folder / name
        if not path.is_file():
            check(f"shot {name}", False, "not written")
            continue
        found, text = ocr(path, *words)
        check(f"{name} shows {words}", found, text)


def check_east(folder, lines):
    saved = sorted((folder / "data" / "platform" / "album" / "Plumetta").glob("*.png"))
    if saved:
        _, _, rows = read_png(saved[0])
        found, text = strip_shows(folder, rows[POST_HEIGHT:], "Mika", "ID:@m-self")
        check("the own post's still names its owner", found, text)
    found, text = ocr(folder / "self.png", "投稿設定")
    check("the own post's sharing screen offers its post settings", found, text)
    shares = answer(lines, "share ")
    check("file names take the local time zone", len(shares) == 1 and shares[0][8:10] == "09", shares)
    check("a share answered not shows nothing and is not tracked",
          "toast シェアしました" not in lines and "track ViewImgShare" not in lines, lines)
    saved = answer(lines, "album ")
    check("the album name takes the local time zone", len(saved) == 1 and saved[0][8:10] == "09", saved)


def check_denied(lines):
    check("a cancelled export says so and makes no video",
          "toast 書き出しをキャンセルしました" in lines and not answer(lines, "video "), lines)
    progress = answer(lines, "progress ")
    check("a cancelled export stops its progress early", 0 < len(progress) < FRAMES, progress)
    check("zoom is back on after the cancel", answer(lines, "zoom ") == ["on"], lines)
    text = "アルバムへのアクセスができないため\\n保存できません\\n\\n端末設定からアクセスを許可すると\\n利用できるようになります"
    check("a denied album explains itself and saves nothing",
          answer(lines, "dialog ") == [text] and not answer(lines, "album "), lines)


def check_failing(lines):
    check("a failed save says so", "toast 保存に失敗しました" in lines and not answer(lines, "album "), lines)
    check("a failed save is not tracked", "track ViewImgSave" not in lines, lines)
    check("an undetermined share shows nothing", len(answer(lines, "share ")) == 1 and "toast シェアしました" not in lines,
          lines)


CAMPAIGN_SHARE_TEXT = "#plumetta_summer"


def campaign_content(tmp):
    """The catalogue with a post campaign table beside its own tables: from 2025/12/1 to 2026/12/31 (UTC)."""
    folder = tmp / "campaign-content"
    master = folder / "master"
    master.mkdir(parents=True)
    (folder / "tree").symlink_to(CONTENT / "tree")
    for table in (CONTENT / "master").glob("*.json"):
        (master / table.name).symlink_to(table)
    (master / "PostCampaignMaster.json").write_text(json.dumps({"name": "PostCampaignMaster", "postCampaign": {
        "dataList": [{"campaignId": "c1", "startTime": "1764547200000", "endTime": "1798675199000",
                      "buttonText": "キャンペーンに参加", "shareText": CAMPAIGN_SHARE_TEXT}]}}))
    return folder


def check_campaign(folder, lines):
    shares = answer(lines, "share ")
    check("the campaign button shares with the campaign's text, the share button with the hashtag",
          len(shares) == 2 and shares[0].endswith(" image/png " + CAMPAIGN_SHARE_TEXT)
          and shares[1].endswith(" image/png #plumetta_pic"), shares)
    found, text = ocr(folder / "campaign.png", "キャンペーン開催中")
    check("the own solo post's sharing screen shows the campaign label", found, text)
    found, text = ocr(folder / "campaign_preview.png", "キャンペーンに参加", "2025/12/1", "2026/12/31")
    check("the preview shows the campaign block with its period", found, text)


def check_refusals(tmp):
    picture = tmp / "picture.json"
    bad_json = tmp / "bad.json"
    bad_json.write_text("{\"imageId\": 5, \"soloV2\": [}")
    cases = [
        ("no content", ["--image", picture]),
        ("no picture", ["--content", CONTENT]),
        ("a picture that is not JSON", ["--content", CONTENT, "--image", bad_json]),
        ("a missing picture file", ["--content", CONTENT, "--image", tmp / "none.json"]),
        ("an owner without an id", ["--content", CONTENT, "--image", picture, "--owner", "Owner"]),
        ("a zone past 14 hours", ["--content", CONTENT, "--image", picture, "--tz", "+15:00"]),
        ("a zone without minutes", ["--content", CONTENT, "--image", picture, "--tz", "9"]),
        ("another permission", ["--content", CONTENT, "--image", picture, "--permission", "Maybe"]),
        ("another share result", ["--content", CONTENT, "--image", picture, "--share-result", "yes"]),
        ("an unknown option", ["--content", CONTENT, "--image", picture, "--fast"]),
    ]
    for name, arguments in cases:
        result = run(tmp / "refused", arguments, "")
        check(f"refused: {name}", result.returncode == 2 and len(result.stderr.splitlines()) == 1 and not result.stdout,
              f"exit {result.returncode}: {result.stdout!r} {result.stderr!r}")
    base = ["--content", CONTENT, "--image", picture]
    lines = [
        ("an unknown command", "fly\n"),
        ("save without a preview", "open\nsave\n"),
        ("still before open", "still\n"),
        ("a cancel count that is no number", "open\nvideo cancel-after soon\n"),
        ("a command with too many words", "open now\n"),
    ]
    for name, script in lines:
        result = run(tmp / "refused", base, script)
        check(f"refused line: {name}", result.returncode == 2 and len(result.stderr.splitlines()) == 1,
              f"exit {result.returncode}: {result.stderr!r}")
    helped = subprocess.run([str(TOOL), "--help"], capture_output=True, text=True, timeout=60)
    check("--help", helped.returncode == 0 and helped.stdout.startswith("usage: postshare"), helped.stdout)


if __name__ == "__main__":
    sys.exit(main())
