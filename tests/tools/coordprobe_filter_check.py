#!/usr/bin/env python3
"""End-to-end checks of build/bin/coordprobe's filter scene: the default labels, then random item
sets filtered, ordered and grouped into themes by the probe and by a small reference written here
from the rules (filter rules in order, stable sorts with the fixed groups first, theme keys with
their order shifts and rental themes first), malformed files and bad lines (one line on stderr,
exit 2).

Usage: coordprobe_filter_check.py TOOL_DIR
"""
import json
import random
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []
NON_DISPLAY = {25, 26, 50}
WORN = set(range(10, 16)) | set(range(20, 27))
ROOM = set(range(30, 38))
SHORT = {1: "N", 2: "R", 3: "SR", 4: "SSR"}
TYPE_NAME = {0: "入手順", 1: "リリース順", 2: "所持数順", 3: "使用順"}


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, file=sys.stderr)


def run(tool, args, lines):
    # Generous: under a fully loaded sanitizer build one run has taken over two minutes.
    return subprocess.run([str(tool), *args], input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=600)


# ---- the reference

class Reference:
    def __init__(self, data):
        self.items = data["items"]
        self.themes = data["themes"]
        self.rows = data["themeRows"]
        self.clear(forced=False)
        self.fix = False

    def clear(self, forced=None):
        self.sort = [(0, 1), (1, 0)]
        self.rarity = [(4, False), (3, False), (2, False), (1, False)]
        self.search = ""
        if not getattr(self, "fix", False):
            self.present = False

    def active(self):
        for t, o in self.sort:
            if 0 <= t <= 3 and o in (1, 2):
                return t, o
        return 0, 0

    def passes(self, item):
        if item["category"] in NON_DISPLAY:
            return True
        if not item["master"]:
            return False
        if self.present and (item["count"] < 2 or not item["canPresent"] or item["init"]):
            return False
        if self.search and self.search not in item["name"]:
            return False
        if not any(on for _, on in self.known_rarity()):
            return True
        if item["rarity"] == 0:
            n = [on for r, on in self.rarity if r == 1]
            return bool(n) and n[0]
        entry = [on for r, on in self.rarity if r == item["rarity"]]
        return not entry or entry[0]

    def known_rarity(self):
        """A rarity outside the table is never active."""
        return [(r, on) for r, on in self.rarity if r in SHORT]

    def filter(self):
        return [i for i in self.items if self.passes(i)]

    def order(self, new_ids, first_ids):
        t, o = self.active()
        items = self.filter()
        result = sorted([i for i in items if i["category"] in NON_DISPLAY], key=lambda i: -i["acq"])
        rest = [i for i in items if i["category"] not in NON_DISPLAY]
        if first_ids:
            pos = {}
            for n, x in enumerate(first_ids):
                pos.setdefault(x, n)
            first = sorted([i for i in rest if i["id"] in pos], key=lambda i: pos[i["id"]])
            result += sorted(first, key=lambda i: -i["acq"])
            rest = [i for i in rest if i["id"] not in pos]
        if new_ids:
            result += sorted([i for i in rest if i["id"] in new_ids], key=lambda i: -i["acq"])
            rest = [i for i in rest if i["id"] not in new_ids]
        sign = -1 if o == 1 else 1
        if t == 3:
            used = [i for i in rest if i["lastUse"] > 0]
            never = [i for i in rest if i["lastUse"] <= 0]
            result += sorted(used, key=lambda i: sign * i["lastUse"]) + sorted(never, key=lambda i: -i["acq"])
        else:
            key = {0: "acq", 1: "started", 2: "count"}[t]
            result += sorted(rest, key=lambda i: sign * i[key])
        return [i["id"] for i in result]

    def theme_sort(self, themes):
        t, o = self.active()
        sign = -1 if o == 1 else 1
        if t == 0:
            return sorted(themes, key=lambda k: sign * k["acq"])
        if t == 1:
            return sorted(themes, key=lambda k: sign * k["started"])
        return list(themes)

    @staticmethod
    def in_tab(item, tab):
        if item["rental"] and not item["master"]:
            return False
        c = item["category"]
        return {100: c in WORN, 101: c in ROOM, 103: c in WORN or c in ROOM}.get(tab, False)

    def theme_items(self, tab, theme_id):
        found = []
        for item in self.items:
            if not self.in_tab(item, tab):
                continue
            entry = next((order for tid, order in item["themes"] if tid == theme_id), None)
            if entry is not None:
                found.append((entry, item))
        return [i for _, i in sorted(found, key=lambda p: p[0])]

    def themesort(self, tab):
        rental, others = [], []
        for row in self.rows:
            items = [i for i in self.items if self.in_tab(i, tab) and any(t == row["theme_id"] for t, _ in i["themes"])]
            if not items:
                continue
            order = row["order"]
            acq = max(i["acq"] for i in items)
            key = {"id": row["theme_id"], "name": row["name"],
                   "started": min(i["started"] for i in items) - order,
                   "acq": acq if order < 1 else int(acq / 1000) * 1000 - order}
            (rental if any(i["rental"] for i in items) else others).append(key)
        return rental + self.theme_sort(others)

    def themelist(self, tab):
        listed = []
        for key in self.themesort(tab):
            kept = [i["id"] for i in self.theme_items(tab, key["id"]) if self.passes(i)]
            if kept:
                listed.append((key["name"], kept))
        return listed

    def labels(self):
        t, o = self.active()
        names = ({1: "多", 2: "少"} if t == 2 else {1: "新", 2: "古"})
        sort_text = TYPE_NAME[t] + "-" + names.get(o, "")
        ons = [on for _, on in self.known_rarity()]
        if not any(ons) or all(ons):
            rarity = "すべてのレアリティ"
        else:
            rarity = ",".join(SHORT[r] for r, on in self.known_rarity() if on)
        parts = []
        if self.present and not self.fix:
            parts.append("プレゼント可能")
        if any(ons) and rarity:
            parts.append(rarity)
        if self.search:
            parts.append(self.search)
        changed = bool(self.search) or (any(ons) and not all(ons)) or self.present or \
            dict(reversed(self.sort)).get(0, 0) != 1
        return "labels %s %s %s changed=%d" % (json.dumps(sort_text, ensure_ascii=False), json.dumps(rarity, ensure_ascii=False),
                                               json.dumps(",".join(parts) if parts else "絞り込み", ensure_ascii=False),
                                               1 if changed else 0)


def ids_line(word, ids):
    return word + (" " + ",".join(ids) if ids else "")


# ---- random item sets and scripts

CATEGORIES = [10, 11, 20, 25, 26, 30, 31, 37, 50, 40]
NAMES = ["Ribbon Dress", "ribbon hat", "赤いリボン", "Ｒｉｂｂｏｎ", "Plain", "ドレス"]


def item_set(rng):
    theme_ids = ["T%d" % n for n in range(6)]
    items = []
    for n in range(rng.randint(0, 18)):
        items.append({
            "id": "I%02d" % n, "category": rng.choice(CATEGORIES), "name": rng.choice(NAMES),
            "rarity": rng.randint(0, 5), "canPresent": rng.random() < 0.7, "init": rng.random() < 0.2,
            "count": rng.randint(0, 3), "acq": rng.choice([0, 1000, 1500, 1999, 2000, 2500, 3000, -4500]),
            "started": rng.randint(0, 4) * 100, "lastUse": rng.choice([0, 0, -1, 10, 20, 30]),
            "master": rng.random() < 0.85, "rental": rng.random() < 0.15,
            "themes": [[rng.choice(theme_ids), rng.randint(-1, 3)] for _ in range(rng.randint(0, 2))],
        })
    themes = [{"id": "K%d" % n, "acq": rng.randint(0, 3), "started": rng.randint(0, 3)} for n in range(rng.randint(0, 5))]
    rows = [{"theme_id": tid, "name": "テーマ" + tid, "order": rng.randint(-1, 3)} for tid in theme_ids if rng.random() < 0.8]
    return {"items": items, "themes": themes, "themeRows": rows}


def conditions(rng, ref):
    """A random change of the conditions: the script line, applied to the reference too."""
    kind = rng.choice(["sort", "rarity", "search", "present", "fix", "clear", "none"])
    if kind == "sort":
        pairs = [(rng.choice([0, 1, 2, 3, 3, 7]), rng.choice([0, 1, 2, 2, 5])) for _ in range(rng.randint(0, 4))]
        kept = []
        for t, o in pairs:
            if all(t != k for k, _ in kept):
                kept.append((t, o))
        ref.sort = kept
        return "sort " + " ".join("%d %d" % p for p in pairs)
    if kind == "rarity":
        pairs = [(rng.randint(0, 5), rng.random() < 0.5) for _ in range(rng.randint(0, 4))]
        kept = []
        for r, on in pairs:
            if all(r != k for k, _ in kept):
                kept.append((r, on))
        ref.rarity = kept
        return "rarity " + ",".join("%d:%s" % (r, "true" if on else "false") for r, on in pairs)
    if kind == "search":
        ref.search = rng.choice(["", "Ribbon", "ribbon", "リボン", "Ｒｉｂ", "bon D"])
        return ("search " + ref.search).rstrip()
    if kind == "present":
        ref.present = rng.random() < 0.5
        return "present %s" % ("true" if ref.present else "false")
    if kind == "fix":
        ref.fix = rng.random() < 0.5
        return "fix %s" % ("true" if ref.fix else "false")
    if kind == "clear":
        ref.clear()
        return "clear"
    return "# unchanged"


def random_runs(tool, folder):
    rng = random.Random(75)
    for case in range(60):
        data = item_set(rng)
        path = Path(folder) / ("items%d.json" % case)
        path.write_text(json.dumps(data, ensure_ascii=False))
        ref = Reference(data)
        lines, expected = [], []
        for _ in range(12):
            lines.append(conditions(rng, ref))
            ids = [i["id"] for i in data["items"]]
            new = rng.sample(ids, min(len(ids), rng.randint(0, 3))) if ids and rng.random() < 0.7 else None
            first = rng.sample(ids, min(len(ids), rng.randint(0, 3))) if ids and rng.random() < 0.7 else None
            tab = rng.choice([100, 101, 103, 102])
            lines += ["filter", "order %s %s" % (",".join(new) if new else "-", ",".join(first) if first else "-"),
                      "themes", "labels", "themesort %d" % tab, "themelist %d reload" % tab]
            expected += [ids_line("filter", [i["id"] for i in ref.filter()]),
                         ids_line("order", ref.order(new or [], first or [])),
                         ids_line("themes", [k["id"] for k in ref.theme_sort(data["themes"])]),
                         ref.labels(),
                         ids_line("themesort", [k["id"] for k in ref.themesort(tab)])]
            expected += ["theme %s %s" % (json.dumps(n, ensure_ascii=False), ",".join(i)) for n, i in ref.themelist(tab)]
            expected.append("same 0")
        result = run(tool, ["filter", "--items", str(path)], lines)
        check(result.returncode == 0, "case %d: exit %d: %s" % (case, result.returncode, result.stderr))
        got = result.stdout.splitlines()
        if got != expected:
            first_bad = next((n for n, (g, e) in enumerate(zip(got, expected)) if g != e), min(len(got), len(expected)))
            check(False, "case %d line %d: got %r, expected %r (file %s)" % (
                case, first_bad, got[first_bad:first_bad + 1], expected[first_bad:first_bad + 1], json.dumps(data)))


def main():
    tool = Path(sys.argv[1]) / "coordprobe"
    with tempfile.TemporaryDirectory() as folder:
        sample = Path(folder) / "sample.json"
        sample.write_text(json.dumps({
            "items": [
                {"id": "d1", "category": 10, "name": "Ribbon Dress", "rarity": 3, "count": 2, "acq": 2000,
                 "canPresent": True, "themes": [["T1", 2]]},
                {"id": "d2", "category": 10, "name": "Plain", "rarity": 1, "acq": 3000, "themes": [["T1", 1], ["T2", 0]]},
                {"id": "s1", "category": 25, "acq": 10},
                {"id": "r1", "category": 31, "name": "Rent", "rarity": 2, "acq": 1, "rental": True, "themes": [["T3", 0]]},
            ],
            "themeRows": [{"theme_id": "T1", "name": "Summer", "order": 1}, {"theme_id": "T2", "name": "Night", "order": 0},
                          {"theme_id": "T3", "name": "Shop", "order": 0}],
        }, ensure_ascii=False))
        result = run(tool, ["filter", "--items", str(sample)], [
            "labels", "order - -", "themelist 103", "themelist 103", "themelist 103 reload",
            "rarity 3:true,1:false", "labels", "filter", "themelist 100 reload", "present true", "fix true", "labels",
            "clear", "labels", "search ribbon", "filter", "search", "fix false", "present false", "filter"])
        check(result.returncode == 0, "sample: exit %d: %s" % (result.returncode, result.stderr))
        check(result.stdout.splitlines() == [
            'labels "入手順-新" "すべてのレアリティ" "絞り込み" changed=0',
            "order s1,d2,d1,r1",
            'theme "Shop" r1', 'theme "Night" d2', 'theme "Summer" d2,d1', "same 0",
            'theme "Shop" r1', 'theme "Night" d2', 'theme "Summer" d2,d1', "same 1",
            'theme "Shop" r1', 'theme "Night" d2', 'theme "Summer" d2,d1', "same 0",
            'labels "入手順-新" "SR" "SR" changed=1',
            "filter d1,s1,r1",
            'theme "Summer" d1', "same 0",
            'labels "入手順-新" "SR" "SR" changed=1',
            'labels "入手順-新" "すべてのレアリティ" "絞り込み" changed=1',
            "filter s1", "filter d1,d2,s1,r1",
        ], "sample: got\n" + result.stdout)

        random_runs(tool, folder)

        for name, text in [("notjson", "{"), ("array", "[]"), ("noid", '{"items": [{"category": 10}]}'),
                           ("badtime", '{"items": [{"id": "a", "category": 10, "acq": "soon"}]}'),
                           ("hugecount", '{"items": [{"id": "a", "category": 10, "count": 3000000000}]}'),
                           ("badtheme", '{"items": [{"id": "a", "category": 10, "themes": [["T", 1, 2]]}]}'),
                           ("badrow", '{"themeRows": [{"name": "x"}]}'),
                           ("deep", "[" * 100000 + "]" * 100000)]:
            path = Path(folder) / (name + ".json")
            path.write_text(text)
            result = run(tool, ["filter", "--items", str(path)], ["filter"])
            check(result.returncode == 2, "file %s: exit %d" % (name, result.returncode))
            check(len(result.stderr.strip().splitlines()) == 1, "file %s: stderr %r" % (name, result.stderr))
        for args in (["filter"], ["filter", "--items"], ["filter", "--items", str(Path(folder) / "missing.json")],
                     ["filter", "--items", str(sample), "--other"]):
            result = run(tool, args, [])
            check(result.returncode == 2 and len(result.stderr.strip().splitlines()) == 1, "args %s: exit %d %r" % (
                args, result.returncode, result.stderr))
        for line in ["sort Release", "sort Sideways Asc", "rarity 3", "rarity x:true", "rarity 3:maybe", "present",
                     "fix 2", "order -", "themesort", "themesort x", "themelist 100 again", "labels now", "dance"]:
            result = run(tool, ["filter", "--items", str(sample)], [line])
            check(result.returncode == 2 and len(result.stderr.strip().splitlines()) == 1, "line %r: exit %d %r" % (
                line, result.returncode, result.stderr))
        result = run(tool, ["filter", "--help"], [])
        check(result.returncode == 0 and "themelist TAB" in result.stdout, "--help")
    if failures:
        print("%d failure(s)" % len(failures), file=sys.stderr)
        return 1
    print("coordprobe filter: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
