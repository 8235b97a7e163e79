"""tutorialprobe's hints scene: the shop, feed, chat and item-detail hints over stand-in screens with
the presenters wired as the app wires them, each check run as one ctest part.

  tutorialprobe_hints_check.py BIN_DIR PART

Lines: t=T open K LAYER, t=T close K, t=T pop K TEMPLATE ANCHOR TEXT, t=T hide K, t=T show K,
t=T track EVENT (T game seconds); the record's lines PART.FIELD VALUE."""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from socialprobe_lines import fail, expect

SPIN_BONUS = ("<b>プレゼントゲージ</b>\\nガチャの回数に応じて増加します\\n上限到達でガチャ内のアイテムを\\n"
              "1つプレゼント！")
VOICE = "ボイスメッセージを送ることができるユーザー\\n・相互フォロー\\n・フォローされている\\n・あなたのファン"
WISH = "ウィッシュリストに登録ができます"
SWIPE = "このサービスではみんなに\\nGLIMMのコーデをシェアできます\\n\\n上にスワイプしてみんなのコーデを\\n見てみましょう"
NOTIFICATION = "あなたへのお知らせを確認します\\n達成したチャレンジがあり\\n報酬が獲得できるようです"
REWARD = "報酬を獲得しましょう"
LIKE = "気に入ったコーデにはいいねを送りましょう"
PROFILE = "あなたのプロフィールを確認"
SHARE = "タップでコーデのダウンロードやシェア"
CAPTURE = "動画や静止画で保存・シェアができます"
ITEM_LIST = "コーデアイテム/スタンプが確認できます"
SUB_MENU = "遊び方や手持ちのアイテムなど\\nサイドメニューから確認できます"


class Probe:
    def __init__(self, bin_dir, data):
        self.bin = Path(bin_dir)
        self.data = data
        self.env = dict(os.environ, PLUMETTA_LOCALDBPASSWORD="check-password")

    def run(self, script, *arguments):
        command = [str(self.bin / "tutorialprobe"), "--data", str(self.data), "--user", "u1", "hints", *arguments]
        return subprocess.run(command, input=script.encode(), capture_output=True, env=self.env, timeout=600)

    def lines(self, script):
        result = self.run(script)
        if result.returncode != 0:
            fail(f"exit {result.returncode}: {result.stderr.decode().strip()}\nscript:\n{script}")
        return result.stdout.decode().splitlines()


class Event:
    def __init__(self, line):
        head, _, rest = line.partition(" ")
        self.line = line
        self.t = float(head[2:])
        words = rest.split(" ")
        self.kind = words[0]
        self.k = words[1] if self.kind in ("open", "close", "pop", "hide", "show") else None
        self.layer = words[2] if self.kind == "open" else None
        self.template = words[2] if self.kind == "pop" else None
        self.anchor = words[3] if self.kind == "pop" else None
        self.text = " ".join(words[4:]) if self.kind == "pop" else None
        self.event = words[1] if self.kind == "track" else None


def events(lines):
    return [Event(line) for line in lines if line.startswith("t=")]


def record(lines):
    return dict(line.split(" ", 1) for line in lines if not line.startswith("t=") and "." in line.split(" ")[0])


def first(found, kind, **fields):
    for event in found:
        if event.kind == kind and all(getattr(event, name) == value for name, value in fields.items()):
            return event
    return None


def all_of(found, kind, **fields):
    return [e for e in found if e.kind == kind and all(getattr(e, name) == value for name, value in fields.items())]


def near(a, b, within=0.035):
    return abs(a - b) <= within


# ---- the shop


def check_shop_panel(probe):
    # The first confirmation ever: the panel at the currency display, closed with the confirmation.
    lines = probe.lines("frames 60\nshop confirm\nframes 60\nshop confirmclose\nframes 60\n"
                        "shop confirm\nframes 60\nshop confirmclose\nframes 60\nrecord\n")
    found = events(lines)
    pops = all_of(found, "pop")
    expect(len(pops) == 1 and pops[0].template == "shopPopObject" and pops[0].anchor == "currency",
           "one shop panel at the currency display", lines)
    opened = first(found, "open", k=pops[0].k)
    expect(opened is not None and opened.layer == "Middle", "the panel's overlay on the Middle layer", lines)
    closed = first(found, "close", k=pops[0].k)
    # Opened at about 1 s; the confirmation closes 60 frames later.
    expect(closed is not None and near(closed.t - opened.t, 1.0, 0.1), "the panel closes as the confirmation does", lines)
    expect(len(all_of(found, "open")) == 1, "the second confirmation of the visit shows nothing", lines)
    expect(record(lines).get("ShopData.IsOpenShopConfirmViewFirst") == "true", "the flag is saved", lines)
    # A later visit over the same record shows nothing either.
    again = probe.lines("shop confirm\nframes 60\nshop confirmclose\nframes 60\n")
    expect(not events(again), "no panel at the first confirmation of a later visit", again)


def check_shop_gauge(probe):
    # A detail opened at 1 s shows the hint 0.1 s after its gauge comes on screen, for 5 s; taps
    # while it is up or closing show no second; a tap after the close shows it again for 5 s.
    script = ("frames 60\nshop detail\nframes 30\nshop gaugetap\nframes 30\nshop gaugetap\n"
              "advance 6\nshop gaugetap\nadvance 6\nrecord\n")
    lines = probe.lines(script)
    found = events(lines)
    opens = all_of(found, "open")
    expect(len(opens) == 2, "two gauge hints: the first showing and the tap after it closed", lines)
    expect(1.1 <= opens[0].t <= 1.3, "the first hint 0.1 s after the detail shows its gauge", lines)
    for opened in opens:
        pop = first(found, "pop", k=opened.k)
        expect(opened.layer == "Middle" and pop is not None and pop.template == "tailTopPopBlack" and
               pop.anchor == "gauge" and pop.text == SPIN_BONUS, "the black top-tailed bubble at the gauge", lines)
        closed = first(found, "close", k=opened.k)
        expect(closed is not None and near(closed.t - opened.t, 5.0), "each hint closes after 5 s", lines)
    expect(record(lines).get("ShopData.IsOpenSpinBonusPopOnce") == "true", "shown once is saved", lines)

    # A later visit: no hint by itself, but a tap still shows it.
    again = events(probe.lines("shop detail\nadvance 2\nshop gaugetap\nadvance 1\n"))
    expect(len(all_of(again, "open")) == 1 and again[0].t >= 2.0, "only the tap shows it once shown before",
           [e.line for e in again])


def check_shop_close(probe):
    # The detail closing while its hint is up: the overlay still ends at its 5 s, not before.
    lines = probe.lines("shop detail\nframes 30\nshop detailclose\nadvance 7\n")
    found = events(lines)
    opened, closed = first(found, "open"), first(found, "close")
    expect(opened is not None and closed is not None and near(closed.t - opened.t, 5.0),
           "the hint of a closed detail ends at its 5 s", lines)

    # Disposal mid-hint removes the overlay at once, and later taps show nothing.
    probe = Probe(probe.bin, probe.data.parent / "fresh")
    lines = probe.lines("shop detail\nframes 30\ndispose\nframes 5\nshop gaugetap\nadvance 6\n")
    found = events(lines)
    opened, closed = first(found, "open"), first(found, "close")
    # Opened 0.1 s after the gauge came on screen; disposed 0.5 s after the detail opened.
    expect(opened is not None and closed is not None and 0.3 <= closed.t - opened.t <= 0.45,
           "disposal closes the hint at once", lines)
    expect(len(all_of(found, "open")) == 1, "a disposed presenter shows no more hints", lines)


# ---- the chat and the item detail


def check_chat(probe):
    lines = probe.lines("chat open\nchat voice\nframes 60\nchat voice\nframes 60\nchat voice\nadvance 2\n"
                        "chat voice\nframes 30\nchat close\nframes 30\nchat open\nchat voice\nadvance 4\n")
    found = events(lines)
    opens = all_of(found, "open")
    expect(len(opens) == 3, "three taps within 3 s one hint; a later tap and the next chat a new one each", lines)
    for opened in opens:
        pop = first(found, "pop", k=opened.k)
        expect(opened.layer == "Middle" and pop.template == "tailCenterBlackPop" and pop.anchor == "voice" and
               pop.text == VOICE, "the black bubble at the voice button", lines)
    closes = [first(found, "close", k=o.k) for o in opens]
    expect(near(closes[0].t - opens[0].t, 3.0), "the hint closes by itself after 3 s", lines)
    expect(near(closes[1].t - opens[1].t, 0.5, 0.05), "closing the chat closes its hint", lines)
    expect(near(closes[2].t - opens[2].t, 3.0), "the next chat's hint again for 3 s", lines)


def check_item(probe):
    lines = probe.lines("item open hiddenwish\nframes 30\nitem close\nframes 30\n"
                        "item open\nframes 30\nitem close\nframes 30\n"
                        "item open\nframes 30\nitem wish\nframes 30\nitem close\nframes 30\n"
                        "item open\nframes 30\nrecord\n")
    found = events(lines)
    opens = all_of(found, "open")
    expect(len(opens) == 2, "the hint on a shown toggle only, until a toggle ends it", lines)
    for opened in opens:
        pop = first(found, "pop", k=opened.k)
        expect(opened.layer == "Front" and pop.template == "tailCenterBlackPop" and pop.anchor == "wish" and
               pop.text == WISH, "the black bubble at the wish toggle on the Front layer", lines)
    closes = [first(found, "close", k=o.k) for o in opens]
    expect(all(near(c.t - o.t, 0.5, 0.05) for o, c in zip(opens, closes)),
           "closed with the detail, and by the toggle", lines)
    expect(record(lines).get("ItemData.IsWishOnce") == "true", "the toggle is saved", lines)
    again = probe.lines("item open\nframes 30\n")
    expect(not events(again), "no hint in a later visit after a toggle", again)


# ---- the script


def check_lines(probe):
    bad = ["shop spin", "shop confirmclose", "chat voice", "chat sing", "item open sideways", "item wish",
           "notice open now", "activity load gifts", "activity open", "current post0", "current post31",
           "like nobody", "share open theirs", "share capture", "profile close", "submenu shut", "post swipe",
           "frames -1", "advance x", "dance"]
    for line in bad:
        result = probe.run("frames 1\n" + line + "\n")
        err = result.stderr.decode().splitlines()
        expect(result.returncode == 2 and len(err) == 1 and "line 2" in err[0],
               f"{line!r}: exit {result.returncode}, stderr {err}", err)
    result = probe.run("", "--screen")
    expect(result.returncode == 2, "the hints scene takes no options", [result.stderr.decode()])
    helped = subprocess.run([str(probe.bin / "tutorialprobe"), "--help"], capture_output=True)
    text = helped.stdout.decode()
    expect(helped.returncode == 0 and "Scene hints" in text and "t=T pop K TEMPLATE ANCHOR TEXT" in text,
           "--help tells the hints scene", [text])


def main():
    bin_dir, part = sys.argv[1], sys.argv[2]
    checks = {
        "shoppanel": check_shop_panel, "shopgauge": check_shop_gauge, "shopclose": check_shop_close,
        "chat": check_chat, "item": check_item, "lines": check_lines,
    }
    if part not in checks:
        fail(f"no part {part}")
    with tempfile.TemporaryDirectory() as root:
        checks[part](Probe(bin_dir, Path(root) / "data"))
    print("ok")


if __name__ == "__main__":
    main()
