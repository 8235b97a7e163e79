"""tutorialprobe's overlay scene: tutorial overlays over a screen of anchors on the Back layer,
each check run as one ctest part.

  tutorialprobe_overlay_check.py BIN_DIR PART

Positions print in overlay units from the overlay's centre; at 750 x 1334 a unit is a pixel, at
1500 x 2668 two."""
import sys
import tempfile
from pathlib import Path

from socialprobe_lines import fail, expect
from tutorialprobe_lines import TutorialProbe


def overlay_probe(bin_dir, data):
    return TutorialProbe(bin_dir, data, "overlay")


class Pop:
    def __init__(self, line):
        words = line.split(" ")
        self.line = line
        self.name, self.template, self.state = words[1], words[2], words[3]
        self.tail = (float(words[4]), float(words[5]))
        self.body = (float(words[6]), float(words[7]))
        self.scale = float(words[8])
        self.text = " ".join(words[9:])


def prints(lines):
    """Each print's pops by name, in order; a print starts at the first overlay line after others."""
    blocks, current = [], None
    for line in lines:
        if line.startswith("overlay ") and len(line.split(" ")) == 3:
            if current is None or current.get("_closed"):
                current = {"overlays": {}, "pops": {}}
                blocks.append(current)
            current["overlays"][line.split(" ")[1]] = line.split(" ")[2]
        elif line.startswith("pop ") and len(line.split(" ")) >= 9 and current is not None and not current.get("_closed"):
            pop = Pop(line)
            key = pop.name if not pop.name.endswith(".-") else pop.name + pop.template
            current["pops"][key] = pop
        elif line.startswith("below ") and current is not None:
            current["below"] = line.split(" ")[1]
            current["_closed"] = True
    return blocks


def near(a, b, within=0.011):
    return abs(a[0] - b[0]) <= within and abs(a[1] - b[1]) <= within


def check_follow(probe):
    # 1500 x 2668: the canvas scaler doubles every unit, so 100 pixels are 50 units.
    lines = probe.lines("anchor A 750 1334 200 100\nopen Middle\n"
                        "tail 1 center Black A follow 0 0 0 0 follows\n"
                        "tail 1 center Black A fixed 0 0 0 0 stays\n"
                        "tail 1 center Black A follow 10 -20 0 0 offset\n"
                        "frames 2\nprint\nmove A 100 0\nframes 1\nprint\nmove A -40 -60\nframes 1\nprint\n",
                        "--screen", "1500", "2668")
    expect(lines[:4] == ["overlay 1", "pop 1.1", "pop 1.2", "pop 1.3"], "the pops are numbered", lines)
    first, moved, again = prints(lines)
    expect(near(first["pops"]["1.1"].tail, (0, 0)) and near(first["pops"]["1.2"].tail, (0, 0)),
           "both pops on the anchor's centre", lines)
    expect(near(first["pops"]["1.3"].tail, (10, -20)), "the tail offset in overlay units", lines)
    expect(near(moved["pops"]["1.1"].tail, (50, 0)), "a following pop keeps on the anchor moved by 100 pixels", lines)
    expect(near(moved["pops"]["1.3"].tail, (60, -20)), "with its offset", lines)
    expect(near(moved["pops"]["1.2"].tail, (0, 0)), "a pop placed once stays where it was", lines)
    expect(near(again["pops"]["1.1"].tail, (30, -30)) and near(again["pops"]["1.2"].tail, (0, 0)),
           "following in both directions", lines)
    for pop in first["pops"].values():
        expect(pop.template == "tailCenterBlackPop" and pop.state == "shown", "black centre pops shown", lines)
    expect(first["pops"]["1.1"].text == "follows", "the text as passed", lines)


def check_offset(probe):
    lines = probe.lines("anchor A 375 500 120 60\nopen Front\n"
                        "tail 1 center White A fixed 0 0 0 0 plain\n"
                        "tail 1 center White A fixed 0 0 -60 0 slid\n"
                        "tail 1 top White A fixed 0 0 0 0 hanging\n"
                        "tail 1 top White A fixed 0 0 0 -40 lowered\n"
                        "tail 1 center White A fixed 0 0 -250 0 pushed\nframes 1\nprint\n")
    (block,) = prints(lines)
    plain, slid, hanging, lowered, pushed = (block["pops"][f"1.{n}"] for n in range(1, 6))
    expect(all(near(pop.tail, (0, -167)) for pop in (plain, slid, hanging, lowered, pushed)),
           "the tails stay on the anchor", lines)
    expect(near((slid.body[0] - plain.body[0], slid.body[1] - plain.body[1]), (-60, 0)),
           "the pop offset moves the bubble 60 units to the left", lines)
    # The 600-unit body pushed past the screen's left edge slides back along it.
    expect(near((pushed.body[0], pushed.body[1]), (-75, plain.body[1])),
           "a bubble pushed past the left edge stops at it", lines)
    expect(hanging.body[1] < hanging.tail[1] and abs(hanging.body[0] - hanging.tail[0]) < 0.011,
           "a top-tailed bubble hangs below its tail", lines)
    expect(near((lowered.body[0] - hanging.body[0], lowered.body[1] - hanging.body[1]), (0, -40)),
           "and an offset of -40 lowers it by 40 units", lines)


def check_visibility(probe):
    lines = probe.lines("anchor A 200 300 100 50\nanchor B 500 900 100 50\nhide B\nopen Middle\n"
                        "tail 1 center Black A follow 0 0 0 0 on A\n"
                        "tail 1 center Black B follow 0 0 0 0 on B\n"
                        "tail 1 left Black - follow 0 0 0 0 on nothing\n"
                        "frames 1\nprint\nhide A\nshow B\nframes 1\nprint\nshow A\nmove B 0 -100\nframes 1\nprint\n")
    first, second, third = prints(lines)
    states = lambda block: [block["pops"][name].state for name in ("1.1", "1.2", "1.3")]
    expect(states(first) == ["shown", "hidden", "hidden"], "a hidden anchor's pop and a pop without anchor stay hidden",
           lines)
    expect(states(second) == ["hidden", "shown", "hidden"], "pops hide and show with their anchors", lines)
    expect(states(third) == ["shown", "shown", "hidden"], "and show again", lines)
    expect(near(third["pops"]["1.2"].tail, (125, 133)), "a pop shown again follows its anchor", lines)
    expect(near(first["pops"]["1.3"].tail, second["pops"]["1.3"].tail), "a pop without anchor is never placed", lines)


# (command, template)
TEMPLATES = [
    ("tail 1 center Black A fixed 0 0 0 0 t", "tailCenterBlackPop"),
    ("tail 1 center White A fixed 0 0 0 0 t", "tailCenterWhitePop"),
    ("tail 1 left Black A fixed 0 0 0 0 t", "tailLeftPop"),
    ("tail 1 left White A fixed 0 0 0 0 t", "tailLeftPop"),
    ("tail 1 top Black A fixed 0 0 0 0 t", "tailTopPopBlack"),
    ("tail 1 top White A fixed 0 0 0 0 t", "tailTopPopWhite"),
    ("icontail 1 Tap White A fixed 0 0 0 0 t", "tailCenterWhitePop"),
    ("icontail 1 None Black A fixed 0 0 0 0 t", "tailCenterBlackPop"),
]


def check_templates(probe):
    script = "anchor A 375 667 100 100\nopen Middle\n" + "".join(c + "\n" for c, _ in TEMPLATES)
    lines = probe.lines(script + "frames 1\nprint\n")
    (block,) = prints(lines)
    for number, (command, template) in enumerate(TEMPLATES, start=1):
        pop = block["pops"][f"1.{number}"]
        expect(pop.template == template and pop.state == "shown", f"{command} -> {template}", lines)


def check_fixed(probe):
    lines = probe.lines("open Middle\nfixedpop 1 Top Swipe スワイプしてね\nfixedpop 1 Center None first\n"
                        "fixedpop 1 Center Tap <b>second</b> text\nframes 1\nprint\n")
    (block,) = prints(lines)
    pops = block["pops"]
    expect(sorted(pops) == ["1.-centerPop", "1.-topPop"], "one pop per fixed position", lines)
    top, centre = pops["1.-topPop"], pops["1.-centerPop"]
    expect(top.state == "shown" and top.text == "スワイプしてね", "the top pop with its text", lines)
    expect(centre.state == "shown" and centre.text == "<b>second</b> text", "the second centre call replaces the text",
           lines)
    expect(top.tail[1] > centre.tail[1] + 100, "the top pop stands above the centre one", lines)
    expect(abs(centre.tail[1]) < 200, "the centre pop stands about the middle", lines)


def check_panels(probe):
    lines = probe.lines("anchor A 375 667 100 100\nopen Middle\nshop 1 A\ndesc 1 single\ntoast 1 one\ntoast 1 two words\n"
                        "frames 1\nprint\nmove A 30 100\nframes 1\nprint\ndesc 1 multi\nhide A\nframes 1\nprint\n")
    first, moved, last = prints(lines)
    shop = first["pops"]["1.-shopPopObject"]
    expect(shop.state == "shown" and near(shop.tail, (0, -60)), "the shop panel 60 units below the pivot", lines)
    expect(near(moved["pops"]["1.-shopPopObject"].tail, (30, 40)), "and following it", lines)
    expect(last["pops"]["1.-shopPopObject"].state == "hidden", "hidden with its anchor", lines)
    expect(first["pops"]["1.-coordDescriptionPop"].state == "shown", "the description panel", lines)
    expect("1.-multiCoordDescriptionPop" not in first["pops"], "only what was set up prints", lines)
    expect(last["pops"]["1.-multiCoordDescriptionPop"].state == "shown", "the multi panel", lines)
    toast = first["pops"]["1.-toastPop"]
    expect(toast.state == "shown" and toast.text == "two words", "a second toast replaces the text", lines)


def check_layers(probe):
    lines = probe.lines("anchor A 375 667 100 100\nopen Middle\nopen Middle\nopen Front\nopen Back\n"
                        "tail 1 center Black A follow 0 0 0 0 one\ntail 2 center White A follow 0 0 0 0 two\n"
                        "tail 3 top Black A follow 0 0 0 0 three\ntail 4 left Black A follow 0 0 0 0 four\n"
                        "frames 2\nprint\nclose 1\nprint\nframes 60\nprint\ndispose 3\nprint\nframes 1\nprint\n")
    expect(lines[:4] == ["overlay 1", "overlay 2", "overlay 3", "overlay 4"], "each open is a further overlay", lines)
    opened, closing, closed, disposed, gone = prints(lines)
    expect(list(opened["overlays"].values()) == ["open"] * 4, "four overlays open", lines)
    expect(all(opened["pops"][f"{k}.1"].state == "shown" for k in range(1, 5)), "and each shows its pop", lines)
    expect(closing["overlays"]["1"] in ("closing", "closed") and closing["overlays"]["2"] == "open",
           "a close starts on its own overlay", lines)
    expect(closed["overlays"] == {"1": "closed", "2": "open", "3": "open", "4": "open"}, "closing one leaves the others",
           lines)
    expect("1.1" not in closed["pops"] and closed["pops"]["2.1"].state == "shown", "its pops go with it", lines)
    expect(disposed["overlays"]["3"] == "closed", "a dispose closes at once, without frames", lines)
    expect("3.1" not in gone["pops"] and gone["overlays"]["4"] == "open" and gone["pops"]["4.1"].state == "shown",
           "its pops are gone in the next frame; the overlay above stays", lines)
    expect(all(block["below"] == "drawing" for block in (opened, closing, closed, disposed, gone)),
           "the screen below keeps drawing", lines)
    result = probe.run("open Middle\nclose 1\nframes 60\ntoast 1 late\n")
    err = result.stderr.decode().splitlines()
    expect(result.returncode == 2 and len(err) == 1 and "line 4" in err[0], f"a closed overlay takes no more: {err}", err)


def check_anim(probe):
    lines = probe.lines("anchor A 375 667 100 100\nopen Middle\ntail 1 center Black A fixed 0 0 0 0 grow\nprint\n"
                        "frames 6\nprint\nframes 6\nprint\nframes 30\nprint\n")
    scales = [block["pops"]["1.1"].scale for block in prints(lines)]
    expect(abs(scales[0] - 0.5) <= 0.09, "the pop starts at half size", lines)
    expect(0.66 <= scales[1] <= 0.84, "a tenth of a second in: about three quarters", lines)
    expect(scales[2] >= 0.9 and scales[3] == 1.0, "full size after 0.2 s, and it stays", lines)


def check_touch(probe):
    setup = "anchor Back 375 667 700 1300\nanchor A 375 300 120 80\nopen Middle\nopen Front\n" \
            "tail 1 center Black A follow 0 0 0 0 tap the button\nfixedpop 2 Center Tap a hint\ntoast 2 a toast\nframes 20\n"
    lines = probe.lines(setup + "print\n")
    (block,) = prints(lines)
    body = block["pops"]["1.1"].body
    centre = block["pops"]["2.-centerPop"].tail
    # Screen pixels from the bottom-left of the bubble's body and of the centre pop.
    taps = [(375, 300, "A"), (375 + body[0], 667 + body[1], "Back"), (375 + centre[0], 667 + centre[1], "Back"),
            (740, 1330, "none")]
    lines = probe.lines(setup + "".join(f"tap {x:.0f} {y:.0f}\n" for x, y, _ in taps) + "print\n")
    got = [line for line in lines if line.startswith("tap ")]
    expect(got == [f"tap {name}" for _, _, name in taps], "every touch reaches the screen below", lines)
    expect(prints(lines)[0]["below"] == "drawing", "which keeps drawing", lines)


def check_lines(probe):
    bad = [
        "tail 9 center Black - fixed 0 0 0 0 x",
        "tail 1 diagonal Black - fixed 0 0 0 0 x",
        "tail 1 center Grey - fixed 0 0 0 0 x",
        "tail 1 center Black Z fixed 0 0 0 0 x",
        "tail 1 center Black - sometimes 0 0 0 0 x",
        "tail 1 center Black - fixed 0 0 0 nan x",
        "tail 1 center Black - fixed 0 0 0 0",
        "icontail 1 Wave Black - fixed 0 0 0 0 x",
        "fixedpop 1 Middle None x",
        "anchor B 1 2 0 5",
        "anchor A 1 2 3 4",
        "move Z 1 1",
        "open Side",
        "frames -1",
        "tap 1",
        "desc 1 double",
        "shop 1",
        "close 2",
        "wave",
    ]
    for line in bad:
        result = probe.run("anchor A 10 10 5 5\nopen Middle\n" + line + "\n")
        err = result.stderr.decode().splitlines()
        expect(result.returncode == 2 and len(err) == 1 and "line 3" in err[0],
               f"{line!r}: exit {result.returncode}, stderr {err}", err)
        expect(result.stdout.decode() == "overlay 1\n", f"{line!r}: the lines before it ran", [result.stdout.decode()])
    for options in (["--screen", "0", "100"], ["--screen", "750"], ["--size", "1", "2"]):
        result = probe.run("", *options)
        err = result.stderr.decode().splitlines()
        expect(result.returncode == 2 and len(err) == 1, f"{options}: exit {result.returncode}, stderr {err}", err)


def main():
    bin_dir, part = sys.argv[1], sys.argv[2]
    checks = {
        "follow": check_follow, "offset": check_offset, "visibility": check_visibility, "templates": check_templates,
        "fixed": check_fixed, "panels": check_panels, "layers": check_layers, "anim": check_anim,
        "touch": check_touch, "lines": check_lines,
    }
    if part not in checks:
        fail(f"no part {part}")
    with tempfile.TemporaryDirectory() as root:
        checks[part](overlay_probe(bin_dir, Path(root) / "data"))
    print("ok")


if __name__ == "__main__":
    main()
