"""tutorialprobe's hints scene: the shop, feed, chat and item-detail hints over stand-in screens with
the presenters wired as the app wires them, each check run as one ctest part.

  tutorialprobe_hints_check.py BIN_DIR PART

Lines: t=T open K LAYER, t=T close K, t=T pop K TEMPLATE ANCHOR TEXT, t=T hide K, t=T show K,
t=T track EVENT (T game seconds); the record's lines PART.FIELD VALUE."""
import subprocess
import sys
import tempfile
from pathlib import Path

from socialprobe_lines import fail, expect
from tutorialprobe_lines import TutorialProbe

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
CREATE = "新しいコーデを作成します"
SUB_MENU = "遊び方や手持ちのアイテムなど\\nサイドメニューから確認できます"
CUSTOMISE = "選択中のコーデをより細かくカスタムできます"
INTRO = "選択したテーマのアイテムを\\n自由に組み合わせることができます\\n\\nテーマ内のアイテムはすべてプレゼントします"
SECOND_INTRO = "この子が2人目のGLIMMです\\nあなた好みにコーデして、\\nふたりのGLIMMを投稿してみましょう"
CHANGE_AVATAR = "コーデするGLIMMを変更できます"
ITEM_SELECT = "使用するアイテムを\\n選択します"
CATEGORY_TAB = "アイテムのカテゴリを変更します"
AVATAR_MOVE = "GLIMMは移動や反転\\n拡大、回転の操作ができます"
ADD_AVATAR = "GLIMMを追加できます"
TWO_POSTED = "ふたりの配置が決まったら\\nコーデを投稿しましょう"
STAMP = "スタンプを使ってデコレーションしましょう"
DECO_TEXT = "テキストを追加できます"
HASHTAG = "ハッシュタグでコーデが見つかりやすくなります"
LAYER_MODE = "レイヤーを使った操作に切り替えられます"
FINISHED = "コーデが完成したら次へ"
DECO_LIST = "表示順の入れ替えと\\nロックができます"
NOT_POSTED = "GLIMMをふたり配置しましょう"
SELECT_ADD = "追加するGLIMMを選択できます"
POST_DIALOG = "コーデを投稿しましょう"


def hints_probe(bin_dir, data):
    return TutorialProbe(bin_dir, data, "hints", timeout=600)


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
    probe = hints_probe(probe.bin, probe.data.parent / "fresh")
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


# ---- the feed


# The field a record starts with.
FIRST_FIELD = "PostData.IsOpenSharingView"


class Journey:
    """A script whose steps end each with a record: the lines of step i are the events printed
    after the record of step i - 1, and the record after them."""

    def __init__(self):
        self.steps = []

    def step(self, name, *commands):
        self.steps.append((name, commands))
        return self

    def swipes(self, name, count, after="frames 10"):
        for i in range(count):
            self.step(f"{name} {i + 1}", "swipe", after)
        return self

    def script(self):
        return "".join("\n".join(commands) + "\nrecord\n" for _, commands in self.steps)

    def run(self, probe):
        lines = probe.lines(self.script())
        result, current, stored = [], [], {}
        for line in lines:
            key, _, value = line.partition(" ")
            # A record ends at the next event or at the first field of the next record.
            if stored and (line.startswith("t=") or key == FIRST_FIELD):
                result.append((current, stored))
                current, stored = [], {}
            if line.startswith("t="):
                current.append(Event(line))
            else:
                stored[key] = value
        if stored:
            result.append((current, stored))
        expect(len(result) == len(self.steps), "one record per step", lines)
        return {name: step for (name, _), step in zip(self.steps, result)}, lines


def count_of(stored):
    return int(stored["PostData.PostSwipeCountUntilOpenSharingView"])


def opened_pops(found):
    """(open, its pop) for each overlay opened in these events."""
    pairs = []
    for event in found:
        if event.kind == "open":
            pairs.append((event, first(found, "pop", k=event.k)))
    return pairs


def the_hint(steps, name, lines, layer, template, anchor, text, tracked=None):
    """The one hint the step opens, with what it shows; the tracked event when one is named."""
    found, _ = steps[name]
    pairs = opened_pops(found)
    expect(len(pairs) == 1, f"{name}: one hint opens", lines)
    opened, pop = pairs[0]
    expect(opened.layer == layer and pop is not None and pop.template == template and pop.anchor == anchor and
           pop.text == text, f"{name}: the hint on {layer}, {template} at {anchor}: {text}", lines)
    tracks = [e.event for e in all_of(found, "track")]
    expect(tracks == ([tracked] if tracked else []), f"{name}: tracked {tracked}, not {tracks}", lines)
    return opened


def closes(steps, name, opened, lines):
    found, _ = steps[name]
    expect(first(found, "close", k=opened.k) is not None, f"{name}: closes overlay {opened.k}", lines)


def nothing_opens(steps, name, lines):
    found, _ = steps[name]
    expect(not all_of(found, "open") and not all_of(found, "track"), f"{name}: no hint, nothing tracked", lines)


def feed_journey():
    journey = Journey()
    journey.step("load", "load", "advance 17")
    journey.step("first swipe", "swipe", "frames 30")
    journey.step("no create", "advance 5")
    journey.step("create", "createbutton", "frames 10")
    journey.step("notice", "notice open", "frames 10")
    journey.step("reward", "activity load challenge", "frames 10")
    journey.step("reward done", "activity open challenge", "frames 10")
    journey.step("notice closed", "notice close", "frames 60")
    journey.step("liked", "like post2", "frames 10")
    journey.swipes("to profile", 4)
    journey.swipes("profile up", 2)
    journey.step("own profile", "profile open", "frames 10")
    journey.swipes("to share", 5)
    journey.step("share at 10", "advance 3.5")
    journey.swipes("share", 4, "advance 3.5")
    journey.step("share tapped", "swipe", "frames 30", "post tap", "frames 10")
    journey.step("sharing", "share open", "frames 10")
    # Past the buttons' 300 ms lock before the next click.
    journey.step("captured", "share capture", "frames 30")
    journey.step("item list", "share itemlist", "frames 10")
    journey.step("sharing closed", "share close", "frames 30")
    journey.swipes("to side menu", 5)
    journey.step("side menu", "submenu open", "frames 30")
    journey.swipes("after", 2)
    return journey


def check_feed(probe):
    steps, lines = feed_journey().run(probe)
    # The swipe hint: centred, shown 4 s of every 8 s until the first swipe.
    found, _ = steps["load"]
    pairs = opened_pops(found)
    expect(len(pairs) == 1 and pairs[0][0].layer == "Back" and pairs[0][1].template == "centerPop" and
           pairs[0][1].anchor == "-" and pairs[0][1].text == SWIPE, "the centred swipe hint at load", lines)
    swipe = pairs[0][0]
    rhythm = [(e.kind, round(e.t - swipe.t, 1)) for e in found if e.kind in ("hide", "show") and e.k == swipe.k]
    expect([kind for kind, _ in rhythm] == ["hide", "show", "hide", "show"] and
           all(near(at, want, 0.35) for (_, at), want in zip(rhythm, [4, 8, 12, 16])),
           f"the swipe hint hides at 4 s and shows again every 8 s: {rhythm}", lines)
    closes(steps, "first swipe", swipe, lines)
    expect(count_of(steps["first swipe"][1]) == 1, "the first swipe is counted", lines)
    # The first swipe also brings the create button's bubble; until the button is tapped the count
    # stays at 1 and nothing more begins.
    create = the_hint(steps, "first swipe", lines, "Middle", "tailCenterWhitePop", "create", CREATE)
    nothing_opens(steps, "no create", lines)
    expect(count_of(steps["no create"][1]) == 1, "no create: the count stays at 1", lines)

    notice = the_hint(steps, "create", lines, "Middle", "tailCenterWhitePop", "notice", NOTIFICATION,
                      "ViewTutorialNotification")
    closes(steps, "create", create, lines)
    closes(steps, "notice", notice, lines)
    expect(steps["notice"][1]["PostData.IsOpenNoticeView"] == "true", "opening the screen from the hint is saved", lines)
    toast = the_hint(steps, "reward", lines, "Back", "toastPop", "-", REWARD)
    closes(steps, "reward done", toast, lines)
    expect(steps["reward done"][1]["PostData.IsRewardActivitySelected"] == "true", "a challenge row ends the reward step",
           lines)
    # Back on the feed: the like hint at the current post's like button, ended by the like.
    like = the_hint(steps, "notice closed", lines, "Back", "tailCenterBlackPop", "post2.like", LIKE)
    closes(steps, "liked", like, lines)
    expect(steps["liked"][1]["PostData.IsLikeOnce"] == "true", "the like ends the like step", lines)

    # The profile hint at the fifth counted swipe, the count held while it is up.
    for i in range(1, 4):
        nothing_opens(steps, f"to profile {i}", lines)
        expect(count_of(steps[f"to profile {i}"][1]) == 1 + i, f"swipe {i} after the like is counted", lines)
    profile = the_hint(steps, "to profile 4", lines, "Middle", "tailCenterWhitePop", "profile", PROFILE,
                       "ViewTutorialProfile")
    expect(count_of(steps["to profile 4"][1]) == 5, "the profile hint opens at a count of 5", lines)
    for name in ("profile up 1", "profile up 2"):
        nothing_opens(steps, name, lines)
        expect(count_of(steps[name][1]) == 5, f"{name}: no count while the profile hint is up", lines)
    closes(steps, "own profile", profile, lines)
    expect(steps["own profile"][1]["PostData.IsOpenProfileView"] == "true", "opening the own profile is saved", lines)

    # The share hint for each swipe counted 10 to 15, 3 s each.
    for i in range(1, 5):
        nothing_opens(steps, f"to share {i}", lines)
    share = the_hint(steps, "to share 5", lines, "Back", "centerPop", "-", SHARE, "ViewTutorialChange")
    expect(count_of(steps["to share 5"][1]) == 10, "the share hint first at a count of 10", lines)
    closed = first(steps["share at 10"][0], "close", k=share.k)
    expect(closed is not None and near(closed.t - share.t, 3.0), "the share hint closes after 3 s", lines)
    for i in range(1, 5):
        opened = the_hint(steps, f"share {i}", lines, "Back", "centerPop", "-", SHARE, "ViewTutorialChange")
        expect(count_of(steps[f"share {i}"][1]) == 10 + i, f"share {i}: at a count of {10 + i}", lines)
        closed = first(steps[f"share {i}"][0], "close", k=opened.k)
        expect(closed is not None and near(closed.t - opened.t, 3.0), f"share {i}: closes after 3 s", lines)
    # At 15 the last one; a tap on the post closes it, and opening the sharing view then ends the step.
    opened = the_hint(steps, "share tapped", lines, "Back", "centerPop", "-", SHARE, "ViewTutorialChange")
    closed = first(steps["share tapped"][0], "close", k=opened.k)
    expect(count_of(steps["share tapped"][1]) == 15 and closed is not None and near(closed.t - opened.t, 0.5, 0.05),
           "a post tap closes the share hint", lines)
    expect(steps["share tapped"][1]["PostData.IsOpenSharingView"] == "true", "the sharing view opened at 15 is saved",
           lines)

    # The sharing view: the capture hint, then the item-list hint.
    capture = the_hint(steps, "sharing", lines, "Back", "tailCenterBlackPop", "capture", CAPTURE)
    closes(steps, "captured", capture, lines)
    item_list = the_hint(steps, "captured", lines, "Back", "tailCenterBlackPop", "itemlist", ITEM_LIST)
    closes(steps, "item list", item_list, lines)
    stored = steps["item list"][1]
    expect(stored["PostData.IsClickShareButtonOnce"] == "true" and stored["PostData.IsLookUsingItemListOnce"] == "true",
           "both sharing steps are saved", lines)

    # The side-menu hint at the swipe that finds a count of 20, until the side menu opens.
    for i in range(1, 5):
        nothing_opens(steps, f"to side menu {i}", lines)
    menu = the_hint(steps, "to side menu 5", lines, "Back", "tailTopPopWhite", "menu", SUB_MENU)
    expect(count_of(steps["to side menu 5"][1]) == 20, "the side-menu hint at a count of 20", lines)
    closes(steps, "side menu", menu, lines)
    expect(steps["side menu"][1]["PostData.IsOpenSubMenu"] == "true", "opening the side menu is saved", lines)
    for name in ("after 1", "after 2"):
        nothing_opens(steps, name, lines)
        expect(count_of(steps[name][1]) == 20, f"{name}: nothing is counted any more", lines)
    tracks = [e.event for step in steps.values() for e in step[0] if e.kind == "track"]
    expect(tracks.count("ViewTutorialNotification") == 1, "the notification hint is tracked once", lines)

    # The next home visit over the same record shows none of the finished steps.
    again = probe.lines("load\nadvance 2\nswipe\nframes 10\ncreatebutton\nframes 10\n")
    expect(not events(again), "a finished journey shows nothing at the next visit", again)


def check_feed_reward(probe):
    # The create button tapped after the first swipe: the notification hint at that tap, tracked.
    journey = Journey()
    journey.step("load", "load", "frames 30", "swipe", "frames 10")
    journey.step("create", "createbutton", "frames 10")
    steps, lines = journey.run(probe)
    the_hint(steps, "create", lines, "Middle", "tailCenterWhitePop", "notice", NOTIFICATION, "ViewTutorialNotification")
    # The next visit: the notification hint as soon as the home has loaded, tracked no more.
    journey = Journey()
    journey.step("load", "load", "frames 30")
    journey.step("notice", "notice open", "frames 10")
    journey.step("no rows", "activity load none", "frames 10")
    journey.step("closed", "notice close", "frames 60")
    journey.step("tab", "tab", "frames 10")
    journey.swipes("unliked", 3)
    steps, lines = journey.run(probe)
    notice = the_hint(steps, "load", lines, "Middle", "tailCenterWhitePop", "notice", NOTIFICATION)
    closes(steps, "notice", notice, lines)
    nothing_opens(steps, "no rows", lines)
    expect(steps["no rows"][1]["PostData.IsRewardActivitySelected"] == "true",
           "a list without challenge or achievement rows ends the reward step at once", lines)
    # Back on the feed: the like hint on the post on screen; a tab change closes it.
    like = the_hint(steps, "closed", lines, "Back", "tailCenterBlackPop", "post1.like", LIKE)
    closes(steps, "tab", like, lines)
    # Three swipes after the reward step end the like step without a like.
    expect([steps[f"unliked {i}"][1]["PostData.IsLikeOnce"] for i in (1, 2, 3)] == ["false", "false", "true"],
           "the third swipe after the reward step ends the like step", lines)


def check_feed_tabs(probe):
    # A tab change closes the swipe hint; a later visit shows it again until the first swipe.
    journey = Journey()
    journey.step("load", "load", "frames 30")
    journey.step("tab", "tab", "frames 30")
    journey.step("wait", "advance 9")
    steps, lines = journey.run(probe)
    swipe = the_hint(steps, "load", lines, "Back", "centerPop", "-", SWIPE)
    closes(steps, "tab", swipe, lines)
    nothing_opens(steps, "wait", lines)
    expect(not all_of(steps["wait"][0], "show"), "a closed swipe hint does not come back", lines)
    # Disposal closes the hint at once and ends the rhythm; it saves nothing.
    journey = Journey()
    journey.step("load", "load", "frames 30")
    journey.step("dispose", "dispose", "advance 9")
    journey.step("swipe", "swipe", "frames 10")
    steps, lines = journey.run(probe)
    swipe = the_hint(steps, "load", lines, "Back", "centerPop", "-", SWIPE)
    found, _ = steps["dispose"]
    expect([e.kind for e in found] == ["close"], "disposal closes the swipe hint, and nothing follows", lines)
    nothing_opens(steps, "swipe", lines)


def check_sharing(probe):
    # A shop post's sharing view has no capture hint: the item-list hint at once; another post's
    # view has the capture hint, closed with the view.
    journey = Journey()
    journey.step("shop post", "share open shop", "frames 10")
    journey.step("closed", "share close", "frames 30")
    journey.step("post", "share open", "frames 10")
    journey.step("post closed", "share close", "frames 30")
    steps, lines = journey.run(probe)
    item_list = the_hint(steps, "shop post", lines, "Back", "tailCenterBlackPop", "itemlist", ITEM_LIST)
    closes(steps, "closed", item_list, lines)
    capture = the_hint(steps, "post", lines, "Back", "tailCenterBlackPop", "capture", CAPTURE)
    closes(steps, "post closed", capture, lines)
    stored = steps["post closed"][1]
    expect(stored["PostData.IsClickShareButtonOnce"] == "false" and stored["PostData.IsLookUsingItemListOnce"] == "false",
           "closing the view ends no sharing step", lines)


# ---- the post-creation hints: the create button, the new-post menus, the choice view, the item list


def hint_at(found, anchor):
    """(open, pop) of the one overlay whose pop sits at the anchor, or (None, None)."""
    pairs = [(o, p) for o, p in opened_pops(found) if p is not None and p.anchor == anchor]
    expect(len(pairs) <= 1, f"at most one hint at {anchor}", [e.line for e in found])
    return pairs[0] if pairs else (None, None)


def check_newpost(probe):
    # A new user: the first swipe counts and, 0.2 s later and not before, brings the white bubble
    # at the create button; the second swipe closes it for good.
    journey = Journey()
    journey.step("load", "load", "frames 30")
    journey.step("first swipe", "swipe", "frames 11")
    journey.step("0.2 s", "frames 2")
    journey.step("second swipe", "frames 30", "swipe", "frames 10")
    journey.step("later swipes", "swipe", "frames 30", "swipe", "frames 30")
    steps, lines = journey.run(probe)
    swipe_hint = opened_pops(steps["load"][0])[0][0]
    swiped = first(steps["first swipe"][0], "close", k=swipe_hint.k)
    expect(swiped is not None, "the first swipe closes the swipe hint", lines)
    expect(hint_at(steps["first swipe"][0], "create") == (None, None), "no create bubble before 0.2 s", lines)
    expect(steps["first swipe"][1]["PostCreationData.PostSwipeCountUntilCreatePost"] == "1", "the swipe is counted",
           lines)
    opened, pop = hint_at(steps["0.2 s"][0], "create")
    expect(opened is not None and opened.layer == "Middle" and pop.template == "tailCenterWhitePop" and
           pop.text == CREATE and near(opened.t - swiped.t, 0.2), "the white create bubble 0.2 s after the swipe", lines)
    expect(first(steps["second swipe"][0], "close", k=opened.k) is not None, "the second swipe closes it", lines)
    stored = steps["second swipe"][1]
    expect(stored["PostCreationData.IsClickCreateButtonPostOnce"] == "true", "the second swipe sets the flag", lines)
    # The second swipe is still counted: the counting runs before the bubble's end sets the flag.
    expect(hint_at(steps["later swipes"][0], "create") == (None, None) and
           steps["later swipes"][1]["PostCreationData.PostSwipeCountUntilCreatePost"] ==
           stored["PostCreationData.PostSwipeCountUntilCreatePost"] == "2",
           "later swipes neither count nor show it", lines)

    # A record counting one swipe, the button never tapped: the bubble 0.2 s after the load.
    counted = hints_probe(probe.bin, probe.data.parent / "counted")
    counted.lines("load\nframes 30\nswipe\nframes 5\n")
    found = events(counted.lines("frames 30\nload\nframes 30\n"))
    opened, pop = hint_at(found, "create")
    expect(opened is not None and near(opened.t, 0.5 + 0.2), "a counted swipe shows the bubble 0.2 s after the load",
           [e.line for e in found])

    # The button tapped before any swipe: nothing is counted or shown later.
    tapped = hints_probe(probe.bin, probe.data.parent / "tapped")
    lines = tapped.lines("load\nframes 30\ncreatebutton\nframes 10\nswipe\nframes 30\nswipe\nframes 30\nrecord\n")
    expect(hint_at(events(lines), "create") == (None, None) and
           record(lines)["PostCreationData.PostSwipeCountUntilCreatePost"] == "0", "a tap before any swipe ends it", lines)

    # The home's new-post menu closes the bubble and shows the outfit-description panel at every
    # opening until the first post, closed with the menu; the multi-image menu its own panel until
    # a multi-image post was published.
    menus = hints_probe(probe.bin, probe.data.parent / "menus")
    journey = Journey()
    journey.step("bubble", "load", "frames 30", "swipe", "frames 30")
    journey.step("menu", "newpost open", "frames 10")
    journey.step("menu closed", "newpost close", "frames 30")
    journey.step("menu again", "newpost open", "frames 10", "newpost close", "frames 30")
    journey.step("first post", "setcount 1", "newpost open", "frames 10", "newpost close", "frames 30")
    journey.step("multi", "newpost multi", "frames 10")
    journey.step("multi closed", "newpost close", "frames 30")
    journey.step("multi again", "newpost multi", "frames 10", "newpost close", "frames 30")
    steps, lines = journey.run(menus)
    bubble, _ = hint_at(steps["bubble"][0], "create")
    expect(bubble is not None and first(steps["menu"][0], "close", k=bubble.k) is not None,
           "opening the menu closes the create bubble", lines)
    panels = {name: [(o, p) for o, p in opened_pops(steps[name][0]) if p is not None and p.template.endswith("DescriptionPop")]
              for name in ("menu", "menu again", "first post", "multi", "multi again")}
    for name, template, count in (("menu", "coordDescriptionPop", 1), ("menu again", "coordDescriptionPop", 1),
                                  ("first post", None, 0), ("multi", "multiCoordDescriptionPop", 1),
                                  ("multi again", "multiCoordDescriptionPop", 1)):
        shown = panels[name]
        expect(len(shown) == count and all(o.layer == "Front" and p.template == template for o, p in shown),
               f"{name}: {count} {template} on the Front layer", lines)
    expect(first(steps["menu closed"][0], "close", k=panels["menu"][0][0].k) is not None, "the panel closes with the menu",
           lines)
    expect(first(steps["multi closed"][0], "close", k=panels["multi"][0][0].k) is not None,
           "the multi-image panel closes with its menu", lines)
    stored = steps["menu"][1]
    expect(stored["PostCreationData.IsClickCreateButtonPostOnce"] == "true" and
           stored["PostCreationData.IsOpenPostCreateMenuOnce"] == "true", "the menu's opening is recorded", lines)
    expect(steps["multi again"][1]["PostCreationData.HasCreatedMultiPostOnce"] == "false",
           "the multi-image panel records nothing", lines)
    menus.run("call PostCreate.SetHasCreatedMultiPostOnce\n", scene="record")
    found = events(menus.lines("newpost multi\nframes 10\n"))
    expect(not all_of(found, "open"), "no multi-image panel once such a post was published", [e.line for e in found])


def check_choice(probe):
    # The customise bubble for solo posts only, at every opening until customise is tapped; it
    # closes with the view.
    journey = Journey()
    for kind in ("solo", "mix", "mashup"):
        journey.step(kind, f"choice open {kind}", "frames 10")
        journey.step(f"{kind} closed", "choice close", "frames 30")
    journey.step("again", "choice open solo", "frames 10")
    journey.step("customised", "choice customise", "frames 10")
    journey.step("after", "choice close", "frames 30", "choice open solo", "frames 10")
    steps, lines = journey.run(probe)
    for kind in ("mix", "mashup"):
        nothing_opens(steps, kind, lines)
    for name in ("solo", "again"):
        opened = the_hint(steps, name, lines, "Front", "tailCenterBlackPop", "custom", CUSTOMISE)
    solo = opened_pops(steps["solo"][0])[0][0]
    closes(steps, "solo closed", solo, lines)
    closes(steps, "customised", opened, lines)
    expect(steps["solo closed"][1]["PostCreationData.IsCustomAvatarFromChoiceViewOnce"] == "false" and
           steps["customised"][1]["PostCreationData.IsCustomAvatarFromChoiceViewOnce"] == "true",
           "only the customise tap is recorded", lines)
    nothing_opens(steps, "after", lines)


EARLY = "early"


def sequence(found):
    """The item list's hints in the order they open: (open, pop, close or None)."""
    return [(o, p, first(found, "close", k=o.k)) for o, p in opened_pops(found)]


def expect_sequence(found, want, lines, label):
    """want: (template, anchor, text, END) per hint; END the seconds until its close, EARLY for a
    close before its 5 s, or None while it stays open."""
    got = sequence(found)
    expect(len(got) == len(want), f"{label}: {len(want)} hints, not {len(got)}", lines)
    for i, ((opened, pop, closed), (template, anchor, text, seconds)) in enumerate(zip(got, want)):
        expect(opened.layer == "Middle" and pop is not None and pop.template == template and pop.anchor == anchor and
               pop.text == text, f"{label} {i + 1}: {template} at {anchor}: {text}", lines)
        if seconds is None:
            expect(closed is None, f"{label} {i + 1}: stays open", lines)
        elif seconds == EARLY:
            expect(closed is not None and closed.t - opened.t < 4.9, f"{label} {i + 1}: ends early", lines)
        else:
            expect(closed is not None and near(closed.t - opened.t, seconds), f"{label} {i + 1}: ends after {seconds} s",
                   lines)
        if i:
            expect(near(opened.t, got[i - 1][2].t), f"{label} {i + 1}: opens as the one before ends", lines)
    return got


def check_editor(probe):
    # The initial trial on a fresh record, started once the choice view has closed: the theme
    # banner for 5 s, the item-select bubble for 5 s, then the category-tab bubble until the
    # category is changed.
    journey = Journey()
    journey.step("choice", "choice open mix", "frames 10", "editor open trial", "advance 1")
    journey.step("trial", "choice close", "frames 30", "advance 16")
    journey.step("category", "category DRESS", "frames 10")
    steps, lines = journey.run(probe)
    nothing_opens(steps, "choice", lines)
    hints = expect_sequence(steps["trial"][0], [("centerPop", "-", INTRO, 5.0),
                                                ("tailCenterBlackPop", "itemselect", ITEM_SELECT, 5.0),
                                                ("tailCenterBlackPop", "categorytab", CATEGORY_TAB, None)], lines, "trial")
    stored = steps["trial"][1]
    expect(stored["PostCreationData.IsShowItemIntroPopupOnce"] == "true" and
           stored["PostCreationData.IsShowItemSelectPopupOnce"] == "true" and
           stored["PostCreationData.WasCategoryTabDescriptionDisplayed"] == "false", "the ended steps are recorded", lines)
    closes(steps, "category", hints[2][0], lines)
    expect(steps["category"][1]["PostCreationData.WasCategoryTabDescriptionDisplayed"] == "true",
           "a category change ends the tab step", lines)

    # The second-avatar trial: its banner for 5 s, then the change-avatar and item-select bubbles
    # each ended early by the user.
    second = hints_probe(probe.bin, probe.data.parent / "second")
    lines = second.lines("editor open second\nadvance 6\nchangeavatar\nframes 30\n"
                         "select D00001-dress\nframes 10\nrecord\n")
    expect_sequence(events(lines), [("centerPop", "-", SECOND_INTRO, 5.0),
                                    ("tailTopPopBlack", "changeavatar", CHANGE_AVATAR, EARLY),
                                    ("tailCenterBlackPop", "itemselect", ITEM_SELECT, EARLY),
                                    ("tailCenterBlackPop", "categorytab", CATEGORY_TAB, None)], lines, "second")
    stored = record(lines)
    expect(all(stored[f"PostCreationData.{f}"] == "true" for f in
               ("IsShowSecondAvatarIntroPopupOnce", "IsShowChangeAvatarPopupOnce", "IsShowItemSelectPopupOnce")) and
           stored["PostCreationData.IsShowItemIntroPopupOnce"] == "false", "the second trial's steps are recorded", lines)


def check_editor_cover(probe):
    # A full screen over the list mid-banner throws the run away, the flag unset; uncovering starts
    # a run at the first hint still due with a fresh 5 s. Covered during the next step, the run
    # starts again at that step.
    journey = Journey()
    journey.step("banner", "editor open trial", "advance 2")
    journey.step("covered", "cover", "frames 30", "advance 6")
    journey.step("uncovered", "uncover", "frames 30", "advance 5.5")
    journey.step("covered again", "cover", "frames 30")
    journey.step("uncovered again", "uncover", "frames 30", "advance 5.5")
    steps, lines = journey.run(probe)
    banner = opened_pops(steps["banner"][0])[0][0]
    closes(steps, "covered", banner, lines)
    nothing_opens(steps, "covered", lines)
    expect(steps["covered"][1]["PostCreationData.IsShowItemIntroPopupOnce"] == "false", "the covered banner is not recorded",
           lines)
    expect_sequence(steps["uncovered"][0], [("centerPop", "-", INTRO, 5.0),
                                            ("tailCenterBlackPop", "itemselect", ITEM_SELECT, None)], lines, "uncovered")
    select = opened_pops(steps["uncovered"][0])[1][0]
    closes(steps, "covered again", select, lines)
    expect_sequence(steps["uncovered again"][0], [("tailCenterBlackPop", "itemselect", ITEM_SELECT, 5.0),
                                                  ("tailCenterBlackPop", "categorytab", CATEGORY_TAB, None)], lines,
                    "uncovered again")

    # On the theme list (THEME_ALL) a change does not end the category-tab bubble; the next change,
    # made from that category, does.
    theme = hints_probe(probe.bin, probe.data.parent / "theme")
    journey = Journey()
    journey.step("tab", "editor open", "category THEME_ALL", "frames 10", "select D00001-dress", "frames 10")
    journey.step("from theme", "category DRESS", "frames 10")
    journey.step("from dress", "category TOP", "frames 10")
    steps, lines = journey.run(theme)
    tab, pop = hint_at(steps["tab"][0], "categorytab")
    expect(tab is not None and pop.text == CATEGORY_TAB, "the category-tab bubble", lines)
    expect(first(steps["from theme"][0], "close", k=tab.k) is None and
           steps["from theme"][1]["PostCreationData.WasCategoryTabDescriptionDisplayed"] == "false",
           "a change from the theme list leaves it", lines)
    closes(steps, "from dress", tab, lines)
    expect(steps["from dress"][1]["PostCreationData.WasCategoryTabDescriptionDisplayed"] == "true",
           "a change from a category ends it", lines)

    # Disposal mid-banner closes it at once; nothing follows and nothing is recorded.
    disposed = hints_probe(probe.bin, probe.data.parent / "disposed")
    lines = disposed.lines("editor open trial\nadvance 1\ndispose\nframes 2\nadvance 6\nrecord\n")
    found = events(lines)
    banner = first(found, "open")
    closed = first(found, "close", k=banner.k) if banner else None
    expect(closed is not None and near(closed.t - banner.t, 1.0, 0.05) and len(all_of(found, "open")) == 1 and
           record(lines)["PostCreationData.IsShowItemIntroPopupOnce"] == "false",
           "disposal closes the banner at once, unrecorded", lines)
# ---- the finish screen


def with_posts(probe, count):
    """The user's record says COUNT posts were made, as the outfit model raises it after each."""
    if count:
        result = probe.run("call PostCreate.IncrementPostCreateCount\n" * count, scene="record")
        expect(result.returncode == 0, f"the record takes {count} posts", [result.stderr.decode()])
    return probe


def closed_after(steps, name, opened, seconds, lines, within=0.1):
    found, _ = steps[name]
    closed = first(found, "close", k=opened.k)
    expect(closed is not None and near(closed.t - opened.t, seconds, within),
           f"{name}: overlay {opened.k} closes {seconds} s after it opened", lines)


def stays(steps, name, opened, lines):
    found, _ = steps[name]
    expect(first(found, "close", k=opened.k) is None, f"{name}: overlay {opened.k} stays", lines)


# The hint of each opening of the finish screen, first rule that applies: (case, posts made, what
# `finish open` is told, the pop as (template, anchor, text) or None for an empty overlay, the event
# tracked, whether it closes after 6 s rather than with the screen). Five posts: no hint at all.
FINISH_CASES = [
    ("initial trial", 0, "trial", ("topPop", "-", AVATAR_MOVE), "PostDecoTutorial1", False),
    ("second trial, one avatar", 0, "second", ("tailCenterBlackPop", "addavatar", ADD_AVATAR), None, False),
    ("second trial, two avatars", 0, "second avatars 2", ("tailCenterBlackPop", "postbutton", TWO_POSTED), None, False),
    ("second trial after posts", 2, "second", ("tailCenterBlackPop", "addavatar", ADD_AVATAR), None, False),
    ("no post yet", 0, "", ("tailCenterBlackPop", "stamp", STAMP), "PostDecoTutorial2", False),
    ("one post", 1, "", ("tailCenterBlackPop", "decotext", DECO_TEXT), "PostDecoTutorial3", True),
    ("two posts", 2, "", ("tailCenterBlackPop", "hashtag", HASHTAG), "PostDecoTutorial4", True),
    ("three posts", 3, "", ("tailCenterBlackPop", "layermode", LAYER_MODE), "PostDecoTutorial5", True),
    ("four posts", 4, "", None, None, True),
]


def check_finish_cases(bin_dir):
    for name, posts, told, pop, tracked, timed in FINISH_CASES:
        with tempfile.TemporaryDirectory() as root:
            probe = with_posts(hints_probe(bin_dir, Path(root) / "data"), posts)
            journey = Journey()
            journey.step("open", ("finish open " + told).strip(), "frames 30")
            journey.step("wait", "advance 6")
            journey.step("closed", "finish close", "frames 60")
            steps, lines = journey.run(probe)
            lines = [f"case: {name}"] + lines
            if pop:
                opened = the_hint(steps, "open", lines, "Middle", *pop, tracked)
            else:
                found, _ = steps["open"]
                pairs = opened_pops(found)
                expect(len(pairs) == 1 and pairs[0][1] is None and not all_of(found, "track"),
                       f"{name}: an empty overlay, nothing tracked", lines)
                opened = pairs[0][0]
            if timed:
                closed_after(steps, "wait", opened, 6.0, lines)
            else:
                stays(steps, "wait", opened, lines)
                closes(steps, "closed", opened, lines)
    # Five posts made: the hint does not run.
    with tempfile.TemporaryDirectory() as root:
        probe = with_posts(hints_probe(bin_dir, Path(root) / "data"), 5)
        journey = Journey()
        journey.step("open", "finish open", "advance 7")
        steps, lines = journey.run(probe)
        nothing_opens(steps, "open", lines)
        expect(steps["open"][1]["PostCreationData.PostCreateCount"] == "5", "five posts in the record", lines)


def check_finish_trial(probe):
    # The initial trial: the top pop follows the avatar's selection frame; the first drag closes it
    # and shows the bubble at the post button for 6 s; the post dialog's bubble at every opening.
    journey = Journey()
    journey.step("open", "finish open trial", "frames 30")
    journey.step("deselect", "finish deselect", "frames 10")
    journey.step("select", "finish select", "frames 10")
    journey.step("drag", "finish drag", "frames 10")
    journey.step("drag again", "finish drag", "frames 10")
    journey.step("wait", "advance 6")
    journey.step("dialog", "finish dialog", "frames 10")
    journey.step("dialog closed", "finish dialog close", "frames 30")
    journey.step("dialog again", "finish dialog", "frames 10")
    journey.step("all closed", "finish dialog close", "finish close", "frames 60")
    steps, lines = journey.run(probe)
    hint = the_hint(steps, "open", lines, "Middle", "topPop", "-", AVATAR_MOVE, "PostDecoTutorial1")
    expect([(e.kind, e.k) for e in steps["deselect"][0]] == [("hide", hint.k)], "deselecting hides the top pop", lines)
    expect([(e.kind, e.k) for e in steps["select"][0]] == [("show", hint.k)], "selecting shows it again", lines)
    closes(steps, "drag", hint, lines)
    done = the_hint(steps, "drag", lines, "Middle", "tailCenterBlackPop", "postbutton", FINISHED)
    nothing_opens(steps, "drag again", lines)
    closed_after(steps, "wait", done, 6.0, lines)
    first_dialog = the_hint(steps, "dialog", lines, "Front", "tailCenterBlackPop", "dialog.save", POST_DIALOG)
    closes(steps, "dialog closed", first_dialog, lines)
    second_dialog = the_hint(steps, "dialog again", lines, "Front", "tailCenterBlackPop", "dialog.save", POST_DIALOG)
    closes(steps, "all closed", second_dialog, lines)
    # Outside the trial the post dialog has no bubble.
    journey = Journey()
    journey.step("open", "finish open", "frames 30")
    journey.step("dialog", "finish dialog", "frames 10")
    steps, lines = journey.run(probe)
    the_hint(steps, "open", lines, "Middle", "tailCenterBlackPop", "stamp", STAMP, "PostDecoTutorial2")
    nothing_opens(steps, "dialog", lines)


def check_finish_second(probe):
    # The second-avatar trial with one avatar: two taps of the disabled post button within 3 s show
    # two reminders, each for 3 s; the avatar list's bubble closes with the list and is recorded only
    # when an avatar is chosen; the added avatar turns the hint into the post bubble, kept until the
    # screen closes.
    journey = Journey()
    journey.step("open", "finish open second", "frames 30")
    journey.step("taps", "finish posttap disabled", "frames 30", "finish posttap disabled", "frames 10")
    journey.step("reminders gone", "advance 3")
    journey.step("list", "finish avatarlist open", "frames 20")
    journey.step("list closed", "finish avatarlist close", "frames 30")
    journey.step("list again", "finish avatarlist open", "frames 20")
    journey.step("chosen", "finish avatarlist choose", "frames 30")
    journey.step("wait", "advance 8")
    journey.step("closed", "finish close", "frames 60")
    journey.step("next list", "finish open second", "frames 30", "finish avatarlist open", "frames 20")
    steps, lines = journey.run(probe)
    hint = the_hint(steps, "open", lines, "Middle", "tailCenterBlackPop", "addavatar", ADD_AVATAR)
    found, _ = steps["taps"]
    reminders = opened_pops(found)
    expect(len(reminders) == 2 and all(pop and pop.anchor == "disablepost" and pop.text == NOT_POSTED and
                                       opened.layer == "Middle" for opened, pop in reminders),
           "two reminders at the disabled post button", lines)
    expect(near(reminders[1][0].t - reminders[0][0].t, 0.5), "the second tap half a second later", lines)
    for opened, _ in reminders:
        gone = first(found + steps["reminders gone"][0], "close", k=opened.k)
        expect(gone is not None and near(gone.t - opened.t, 3.0, 0.1), f"reminder {opened.k} lasts 3 s", lines)
    listed = the_hint(steps, "list", lines, "Front", "tailCenterBlackPop", "avatarlist.first", SELECT_ADD)
    closes(steps, "list closed", listed, lines)
    expect(steps["list closed"][1]["PostCreationData.HasShowedSelectAddAvatarOnce"] == "false",
           "a list closed without a choice records nothing", lines)
    again = the_hint(steps, "list again", lines, "Front", "tailCenterBlackPop", "avatarlist.first", SELECT_ADD)
    found, stored = steps["chosen"]
    expect(first(found, "close", k=again.k) is not None, "the choice closes the list's bubble", lines)
    expect(stored["PostCreationData.HasShowedSelectAddAvatarOnce"] == "true", "the choice records it", lines)
    posted = [e for e in all_of(found, "pop", k=hint.k)]
    expect(len(posted) == 1 and posted[0].anchor == "postbutton" and posted[0].text == TWO_POSTED,
           "the added avatar brings the post bubble on the same hint", lines)
    stays(steps, "wait", hint, lines)
    closes(steps, "closed", hint, lines)
    found, _ = steps["next list"]
    expect([pop.anchor for _, pop in opened_pops(found)] == ["addavatar"], "once chosen, the list has no bubble", lines)


def check_finish_deco(probe):
    # The custom decoration list with a decoration, the first time: the hint closes, the left-tailed
    # bubble shows for 6 s and is recorded; later switches show nothing. Without decorations the
    # custom mode shows nothing; leaving the mode closes the bubble.
    journey = Journey()
    journey.step("open", "finish open", "frames 30")
    journey.step("custom", "finish decolist custom 1", "frames 10")
    journey.step("wait", "advance 6")
    journey.step("again", "finish decolist normal", "frames 10", "finish decolist custom 2", "frames 10")
    steps, lines = journey.run(probe)
    hint = the_hint(steps, "open", lines, "Middle", "tailCenterBlackPop", "stamp", STAMP, "PostDecoTutorial2")
    closes(steps, "custom", hint, lines)
    bubble = the_hint(steps, "custom", lines, "Middle", "tailLeftPop", "decolist", DECO_LIST, "PostDecoTutorial6")
    expect(steps["custom"][1]["PostCreationData.IsShowDecoListTutorial"] == "true", "the bubble is recorded", lines)
    closed_after(steps, "wait", bubble, 6.0, lines)
    nothing_opens(steps, "again", lines)


def check_finish_deco_leave(probe):
    journey = Journey()
    journey.step("open", "finish open", "frames 30")
    journey.step("empty", "finish decolist custom 0", "frames 10")
    journey.step("custom", "finish decolist normal", "frames 10", "finish decolist custom 1", "frames 10")
    journey.step("normal", "finish decolist normal", "frames 10")
    steps, lines = journey.run(probe)
    hint = the_hint(steps, "open", lines, "Middle", "tailCenterBlackPop", "stamp", STAMP, "PostDecoTutorial2")
    found, _ = steps["empty"]
    expect(first(found, "close", k=hint.k) is not None and not all_of(found, "open"),
           "the layer-mode button closes the hint; an empty custom list shows nothing", lines)
    bubble = the_hint(steps, "custom", lines, "Middle", "tailLeftPop", "decolist", DECO_LIST, "PostDecoTutorial6")
    found, _ = steps["normal"]
    closed = first(found, "close", k=bubble.k)
    expect(closed is not None and closed.t - bubble.t < 1, "leaving the custom mode closes the bubble at once", lines)


def check_finish_text(probe):
    # The text editor opening hides the hint; the text it adds shows it again.
    journey = Journey()
    journey.step("open", "finish open", "frames 30")
    journey.step("editor", "finish text open", "frames 30")
    journey.step("added", "finish text add", "frames 30")
    steps, lines = journey.run(probe)
    hint = the_hint(steps, "open", lines, "Middle", "tailCenterBlackPop", "stamp", STAMP, "PostDecoTutorial2")
    expect([(e.kind, e.k) for e in steps["editor"][0]] == [("hide", hint.k)], "the text editor hides the hint", lines)
    expect([(e.kind, e.k) for e in steps["added"][0]] == [("show", hint.k)], "an added text shows it again", lines)


# ---- the script


def check_lines(probe):
    bad = ["shop spin", "shop confirmclose", "chat voice", "chat sing", "item open sideways", "item wish",
           "notice open now", "activity load gifts", "activity open", "current post0", "current post31",
           "like nobody", "share open theirs", "share capture", "profile close", "submenu shut", "post swipe",
           "frames -1", "advance x", "dance", "newpost shut", "newpost close", "choice open duo", "choice customise",
           "choice open", "editor open trial trial", "editor open third", "editor close", "category NOPE",
           "category ITEM_CATEGORY_NONE", "select", "changeavatar", "cover", "uncover", "setcount -1",
           "setcount 2147483648", "setcount", "finish", "finish drag", "finish open sideways", "finish open avatars 3",
           "finish decolist custom", "finish decolist custom x", "finish decolist mixed", "finish posttap enabled",
           "finish avatarlist choose", "finish dialog close", "finish text write", "finish wave"]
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
    expect("finish open [trial] [second] [avatars N]" in text and "finish avatarlist open|choose|close" in text,
           "--help tells the finish screen's commands", [text])


def main():
    bin_dir, part = sys.argv[1], sys.argv[2]
    checks = {
        "shoppanel": check_shop_panel, "shopgauge": check_shop_gauge, "shopclose": check_shop_close,
        "feed": check_feed, "feedreward": check_feed_reward, "feedtabs": check_feed_tabs, "sharing": check_sharing,
        "chat": check_chat, "item": check_item, "newpost": check_newpost, "choice": check_choice,
        "editor": check_editor, "editorcover": check_editor_cover, "lines": check_lines, "finishtrial": check_finish_trial,
        "finishsecond": check_finish_second, "finishdeco": check_finish_deco, "finishdecoleave": check_finish_deco_leave,
        "finishtext": check_finish_text,
    }
    if part == "finishcases":
        check_finish_cases(bin_dir)
        print("ok")
        return
    if part not in checks:
        fail(f"no part {part}")
    with tempfile.TemporaryDirectory() as root:
        checks[part](hints_probe(bin_dir, Path(root) / "data"))
    print("ok")


if __name__ == "__main__":
    main()
