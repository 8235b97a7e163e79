#!/usr/bin/env python3
"""Runs socialprobe's hashtag and search scripts against its in-process seeded local server (with
the master folder's tag campaign) and checks what it prints: a keyword typed, extended and
shortened while the longer keyword's answer is held back by the server shows the shorter keyword's
tags, one SearchHashTag call per keyword, the held answer shown at once when the user comes back
to it; the top page's campaign, history and recommendations with the history delete, the campaign
row without delete and its news button, the hidden campaign; the account tab's two recommendation
sections (each only with users), the search that hides blocked users and the caller, trailing
spaces that search nothing again; the select mode's texts and its action; the post counts; the
caution rows; a screen closed while its answer is held back and opened again; the caption's
hashtag picker (the "#" kept, white space removed, the counter, done without "#", hidden campaigns
and explanation rows left out); the pictures read back with OCR; the bad lines.

    socialprobe_search_check.py BIN_DIR SEED MASTER_DIR [PART]  (all without one)
    PART: keyword toppage accounts select counts cautions reopen picker pictures lines
"""
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from screentext import missing_texts, png_size
from socialprobe_lines import fail, after, field, text, expect

EVENT = re.compile(r"^(\d+) (.*)$")
# The seed's server holds the answer for "sak" back this long, in server time (frames of 1/60 s).
HELD_SECONDS = 2
CAMPAIGN_HEADER = "キャンペーン中"
HISTORY_HEADER = "履歴"
RECOMMEND_HEADER = "おすすめのタグ"
INDIRECT_HEADER = "フォロワーとやりとりが多いユーザー"
DIRECT_HEADER = "あなたとやりとりが多いユーザー"
SELECT_EMPTY = "アカウントを検索してみましょう"
NOT_FOUND = "見つかりませんでした"
CAMPAIGN_TEXT = "はるコーデを投稿してプレゼントをもらおう"


def run(probe, seed, master, script, folder, out=None):
    environment = dict(os.environ, PLUMETTA_DATA=str(Path(folder) / "data"), PLUMETTA_CACHE=str(Path(folder) / "cache"))
    arguments = [probe, "--seed", str(seed), "--master", str(master), "--tz", "+09:00"]
    arguments += ["--out", str(out)] if out else []
    return subprocess.run(arguments, input=script, cwd=folder, env=environment, timeout=600, capture_output=True, text=True)


def ran(probe, seed, master, script, folder, what, out=None):
    result = run(probe, seed, master, script, folder, out)
    if result.returncode != 0:
        fail(f"{what}: exit {result.returncode}; {result.stderr.strip()}\n{result.stdout}")
    return result.stdout.splitlines()


def events(lines, prefix=""):
    found = []
    for line in lines:
        match = EVENT.match(line)
        if match and match.group(2).startswith(prefix):
            found.append(match.group(2))
    return found


def list_line(printed, what):
    for line in printed:
        if line.startswith("list "):
            return line
    fail(f"{what}: no list line in:\n" + "\n".join(printed))


def rows(printed):
    """The rows as (kind, words after the kind) with the row id left out."""
    found = []
    for line in printed:
        if line.startswith("trow "):
            parts = line.split(" ", 3)
            found.append((parts[2], parts[3] if len(parts) > 3 else ""))
    return found


def shown_rows(printed):
    """The rows shortened to what a user reads: headers, cautions and campaign texts, tag names with
    their kind, account mids."""
    shortened = []
    for kind, rest in rows(printed):
        if kind in ("header", "caution", "campaign"):
            shortened.append(f"{kind} {rest.split(' news=')[0]}")
        elif kind == "tag":
            tag_kind, name = rest.split(" ")[0], json.loads(re.match(r"\S+ (\"(?:[^\"\\]|\\.)*\")", rest).group(1))
            shortened.append(f"{tag_kind} {name}")
        elif kind == "account":
            shortened.append(f"account {rest.split(' ')[0]}")
        else:
            shortened.append(kind)
    return shortened


def tag_row(printed, name):
    for line in printed:
        if line.startswith("trow ") and f" tag " in line and f" {text(name)} count=" in line:
            return line
    fail(f"no tag row {name!r} in:\n" + "\n".join(printed))


def row_index(printed, predicate, what):
    """The position (from 0) of the first row line the predicate holds for."""
    for index, line in enumerate(line for line in printed if line.startswith("trow ")):
        if predicate(line):
            return index
    fail(f"{what}: no such row in:\n" + "\n".join(printed))


def search_calls(lines, keyword):
    return [call for call in events(lines, "rpc SearchHashTag") if f"tag={text(keyword)}" in call]


def seed_variant(seed, folder, name, change):
    document = json.loads(Path(seed).read_text(encoding="utf-8"))
    change(document)
    path = Path(folder) / f"{name}_seed.json"
    path.write_text(json.dumps(document, ensure_ascii=False), encoding="utf-8")
    return path


# --- a keyword typed, extended and shortened while the longer answer is held back

KEYWORD = f"""search open Tag
search type "sa"
print
search type "sak"
print
search type "sa"
print
wait {HELD_SECONDS + 1}
print
search type "sak"
print
search type "sa"
print
"""

SA_TAGS = ["Normal sakura", "Normal sakurairo", "Normal sa"]
SAK_TAGS = ["Normal sakura", "Normal sakurairo"]


def check_keyword(probe, seed, master, folder):
    lines = ran(probe, seed, master, KEYWORD, folder, "the keyword")
    first = after(lines, "print", 1)
    expect(shown_rows(first) == SA_TAGS, "\"sa\" lists its tags, most posts first", first)
    expect(field(list_line(first, "sa"), "result") == "SUCCESS", "\"sa\"'s answer succeeded", first)
    expect(field(tag_row(first, "sakura"), "count") == text("120 件"), "the count is drawn with \" 件\"", first)
    expect(field(list_line(first, "sa"), "field") == text("sa"), "the field shows what was typed", first)
    # "sak" is still on its way: what shows is not "sak"'s.
    pending = after(lines, "print", 2)
    expect(shown_rows(pending) != SAK_TAGS, "the held answer of \"sak\" is not shown before it comes", pending)
    back = after(lines, "print", 3)
    expect(shown_rows(back) == SA_TAGS, "back to \"sa\" its cached tags show at once", back)
    late = after(lines, "print", 4)
    expect(shown_rows(late) == SA_TAGS, "the late answer of \"sak\", left already, is not shown", late)
    again = after(lines, "print", 5)
    expect(shown_rows(again) == SAK_TAGS, "coming back to \"sak\" shows its answer at once", again)
    expect(shown_rows(after(lines, "print", 6)) == SA_TAGS, "and \"sa\" again", lines)
    expect(len(search_calls(lines, "sa")) == 1 and len(search_calls(lines, "sak")) == 1,
           "one SearchHashTag call per keyword", events(lines, "rpc "))
    # Typing "sak" again while its answer is held asks nothing more.
    repeated = ran(probe, seed, master, "search open Tag\nsearch type \"sak\"\nsearch type \"sa\"\nsearch type \"sak\"\n"
                   f"wait {HELD_SECONDS + 1}\nprint\n", folder, "the repeated keyword")
    expect(len(search_calls(repeated, "sak")) == 1, "a keyword asked again while its call runs is asked once",
           events(repeated, "rpc "))
    expect(shown_rows(after(repeated, "print")) == SAK_TAGS, "the held answer shows once it comes", repeated)


# --- the top page: campaign, history, recommendations

TOP_PAGE = """search open Tag
print
"""


def top_page(printed):
    return shown_rows(printed)


def check_toppage(probe, seed, master, folder):
    lines = ran(probe, seed, master, TOP_PAGE, folder, "the top page")
    printed = after(lines, "print")
    shown = top_page(printed)
    expect(len(events(lines, "rpc GetHashTagInfo")) == 1, "the empty keyword loads the top page once", lines)
    expect(shown[:3] == [f"header {text(CAMPAIGN_HEADER)}", "Campaign はるコーデ", f"campaign {text(CAMPAIGN_TEXT)}"],
           "the campaign first, with its explanation", printed)
    expect(shown[3:6] == [f"header {text(HISTORY_HEADER)}", "History sakura", "History ribbon"], "then the history",
           printed)
    expect(shown[6:] == [f"header {text(RECOMMEND_HEADER)}", "Normal summer", "Normal ゆめかわ"],
           "then the recommendations", printed)
    expect(field(tag_row(printed, "はるコーデ"), "delete") == "hidden", "a campaign row has no delete", printed)
    expect(field(tag_row(printed, "sakura"), "delete") == "shown", "a history row has its delete", printed)
    expect(field(tag_row(printed, "summer"), "delete") == "hidden", "a recommendation has no delete", printed)
    expect(any(" news=news-spring" in line for line in printed if " campaign " in line), "the news button shows",
           printed)

    news_at = row_index(printed, lambda line: " campaign " in line, "the explanation row")
    sakura_at = row_index(printed, lambda line: " tag History \"sakura\"" in line, "the history row")
    summer_at = row_index(printed, lambda line: " tag Normal \"summer\"" in line, "the recommendation")
    # The two history rows and their header go before the recommendation is tapped.
    script = (TOP_PAGE + f"search tap {news_at}\nsearch delete {sakura_at}\nprint\nsearch delete {sakura_at}\nprint\n"
              f"search tap {summer_at - 3}\nhide 7\nsearch open Tag\nprint\n")
    lines = ran(probe, seed, master, script, folder, "the top page's taps")
    expect(events(after(lines, f"search tap {news_at}"), "opennews") == ["opennews news-spring"],
           "the explanation's news button opens its news", lines)
    deleted = after(lines, f"search delete {sakura_at}")
    expect(any("tag_id=1" in call for call in events(deleted, "rpc DeleteHashTagHistory")),
           "the delete asks the server to forget that history row", deleted)
    once = after(lines, "print", 2)
    expect(top_page(once)[3:5] == [f"header {text(HISTORY_HEADER)}", "History ribbon"], "the deleted row is gone at once",
           once)
    last = after(lines, "print", 3)
    expect(f"header {text(HISTORY_HEADER)}" not in top_page(last) and "History ribbon" not in top_page(last),
           "deleting the last history row takes its header with it", last)
    chosen = after(lines, f"search tap {summer_at - 3}")
    expect(events(chosen, "selecttag") == ["selecttag \"summer\""] and events(chosen, "closed") == ["closed UserListView"],
           "a tap on a tag row hands out its tag once and closes the screen", chosen)
    reopened = after(lines, "print", 4)
    expect(field(tag_row(reopened, "はるコーデ"), "hidden") == "true" and "Campaign はるコーデ" in top_page(reopened),
           "a hidden campaign stays listed on the search screen, marked hidden", reopened)
    expect(any(" campaign " in line for line in reopened), "with its explanation", reopened)
    # The hidden campaign is the user's: a later run with the same local data keeps it hidden.
    later = after(ran(probe, seed, master, TOP_PAGE, folder, "a later run"), "print")
    expect(field(tag_row(later, "はるコーデ"), "hidden") == "true", "the hidden campaign stays hidden for the user", later)

    # A campaign tag the master runs no campaign for: its row without an explanation.
    without = seed_variant(seed, folder, "nocampaign", lambda document: document["accounts"][0].update(tag_campaign=8))
    printed = after(ran(probe, without, master, TOP_PAGE, folder, "a campaign without its master row"), "print")
    expect(top_page(printed)[:3] == [f"header {text(CAMPAIGN_HEADER)}", "Campaign ab", f"header {text(HISTORY_HEADER)}"],
           "a campaign tag without a running master campaign has no explanation row", printed)
    # An empty top page: no rows, the empty text.
    empty = seed_variant(seed, folder, "notags", lambda document: [document["accounts"][0].pop(member)
                                                                  for member in ("tag_history", "tag_recommend",
                                                                                 "tag_campaign")])
    printed = after(ran(probe, empty, master, TOP_PAGE, folder, "an empty top page"), "print")
    expect(not rows(printed) and field(list_line(printed, "empty"), "rows") == "0", "an empty top page lists nothing",
           printed)


# --- the account tab

ACCOUNTS = """search open User
print
search type "hana"
print
search type "hana  "
print
search tab tag
print
search tab user
print
search type "zzz"
print
search type "hana"
search account 0 profile
"""


def check_accounts(probe, seed, master, folder):
    lines = ran(probe, seed, master, ACCOUNTS, folder, "the account tab")
    recommended = after(lines, "print", 1)
    expect(shown_rows(recommended) == [f"header {text(INDIRECT_HEADER)}", "account u03",
                                       f"header {text(DIRECT_HEADER)}", "account u04"],
           "the two recommendation sections, blocked users left out", recommended)
    found = after(lines, "print", 2)
    expect(shown_rows(found) == ["account u01", "account u02"],
           "name or player code, case-insensitive; never the blocked user or the caller", found)
    expect(all(field(line, "select") == "hidden" for line in found if " account " in line),
           "no select buttons outside the select mode", found)
    expect(len([call for call in events(lines, "rpc SearchUser") if "hana" in call]) == 1,
           "trailing spaces search nothing again, and the cached answer is not asked for", events(lines, "rpc "))
    tags = after(lines, "print", 4)
    expect(not any(kind == "account" for kind, _ in rows(tags)), "the tag tab shows no account rows", tags)
    expect(search_calls(lines, "hana"), "the tag tab searches the text on its own", events(lines, "rpc "))
    expect(shown_rows(after(lines, "print", 5)) == ["account u01", "account u02"], "back on the account tab", lines)
    missing = after(lines, "print", 6)
    expect(not rows(missing) and field(list_line(missing, "zzz"), "none") == "shown", "no user found: the empty text",
           missing)
    chosen = after(lines, "search account 0 profile")
    expect(events(chosen, "selectaccount") == ["selectaccount u01 none"] and events(chosen, "closed") == ["closed UserListView"],
           "a profile opened from the search has no select action; the screen closes", chosen)

    # A section shows only with users.
    direct_only = seed_variant(seed, folder, "direct", lambda document: document["accounts"][0]["recommend"].update(indirect=[]))
    printed = after(ran(probe, direct_only, master, "search open User\nprint\n", folder, "only direct"), "print")
    expect(shown_rows(printed) == [f"header {text(DIRECT_HEADER)}", "account u04"], "an empty section has no header",
           printed)


# --- the select mode

SELECT = """search select
print
search type "zzz"
print
search type "hana"
print
search account 0 profile
search select
search type "hana"
search account 1 select
"""


def check_select(probe, seed, master, folder):
    lines = ran(probe, seed, master, SELECT, folder, "the select mode")
    opened = after(lines, "print", 1)
    line = list_line(opened, "select")
    expect(field(line, "none") == "shown" and field(line, "text") == text(SELECT_EMPTY) and not rows(opened),
           "the select mode starts empty with its call to search", opened)
    expect(not events(lines, "rpc GetRecommendUserList"), "the select mode recommends nobody", lines)
    missing = after(lines, "print", 2)
    expect(field(list_line(missing, "zzz"), "text") == text(NOT_FOUND) and field(list_line(missing, "zzz"), "none") == "shown",
           "nobody found", missing)
    found = after(lines, "print", 3)
    expect(shown_rows(found) == ["account u01", "account u02"] and
           all(field(row, "select") == "shown" for row in found if " account " in row),
           "the rows found show their select buttons", found)
    expect(events(after(lines, "search account 0 profile"), "selectaccount") == ["selectaccount u01 action"],
           "the profile opened from the select mode offers the select action", lines)
    chosen = after(lines, "search account 1 select")
    expect(events(chosen, "selected") == ["selected u02"] and events(chosen, "closed") == ["closed UserListView"],
           "the select button hands the row to the caller and closes the screen", chosen)


# --- post counts

COUNTS = """tags count "sakura"
tags count "sakura"
tags count "ribbon"
tags count "Sakura"
tags count "#summer"
tags clear
tags count "summer"
tags clear
server fail GetHashTagInfo 1
tags count "summer"
"""


def check_counts(probe, seed, master, folder):
    lines = ran(probe, seed, master, COUNTS, folder, "the counts")
    # (echo, nth, answer, whether it loads the top page)
    for echo, nth, count, loads in (('tags count "sakura"', 1, "count 120", True),
                                    ('tags count "sakura"', 2, "count 120", False),
                                    ('tags count "ribbon"', 1, "count 0", True),
                                    ('tags count "Sakura"', 1, "count 0", True),
                                    ('tags count "#summer"', 1, "count 0", True),
                                    ('tags count "summer"', 1, "count 300", True),
                                    ('tags count "summer"', 2, "count 0", True)):
        answered = after(lines, echo, nth)
        expect(answered[-1:] == [count], f"{echo} ({nth}) answers {count}", answered)
        expect(bool(events(answered, "rpc GetHashTagInfo")) == loads,
               f"{echo} ({nth}) {'loads' if loads else 'does not load'} the top page", answered)
    expect(not events(lines, "rpc SearchHashTag"), "counts come from the top page alone", lines)


# --- the server's cautions

CAUTIONS = f"""search open Tag
search type "a-b"
print
search type {text("x" * 51)}
print
search type {text("x" * 50)}
print
search type "badword"
print
"""


def check_cautions(probe, seed, master, folder):
    lines = ran(probe, seed, master, CAUTIONS, folder, "the cautions")
    for nth, result, caution in ((1, "INVALID_CHAR", "使用できない文字が含まれています"),
                                 (2, "INVALID_LENGTH", "文字数は50文字までです"),
                                 (4, "NG_WORD", "使用できない文字列が含まれています")):
        printed = after(lines, "print", nth)
        expect(field(list_line(printed, result), "result") == result and shown_rows(printed) == [f"caution {text(caution)}"],
               f"{result} shows its caution", printed)
    fifty = after(lines, "print", 3)
    expect(field(list_line(fifty, "50"), "result") == "SUCCESS" and not any(kind == "caution" for kind, _ in rows(fifty)),
           "50 characters are allowed", fifty)


# --- a screen closed while its answer is held back, and opened again

REOPEN = f"""search open Tag
search type "sak"
search back
search open Tag
search type "sak"
wait {HELD_SECONDS + 1}
print
"""


def check_reopen(probe, seed, master, folder):
    lines = ran(probe, seed, master, REOPEN, folder, "the reopened screen")
    expect(events(after(lines, "search back"), "closed") == ["closed UserListView"], "the back button closes the screen",
           lines)
    expect(shown_rows(after(lines, "print")) == SAK_TAGS, "the reopened screen shows its rows", lines)
    expect(len(search_calls(lines, "sak")) == 2, "the reopened screen asks again", events(lines, "rpc "))


# --- the picker

PICKER = f"""picker open
print
picker type "# a b"
print
picker done
picker open
picker type "sa"
print
picker type "#sa\\tk\\n"
print
picker type "#sa\\u3000k"
print
picker type ""
print
picker type "#"
picker done
picker open
print
hide 7
picker back
picker open
print
picker type {text("#" + "x" * 49)}
print
picker type {text("#" + "x" * 50)}
print
picker type {text("#" + "x" * 51)}
print
picker type "#sa"
picker tap 0
print
picker done
"""


def check_picker(probe, seed, master, folder):
    # The history row's delete button: one deletion, the row gone at once. (Before the script below
    # hides the campaign: that stays hidden for the user.)
    lines = ran(probe, seed, master, "picker open\npicker delete 3\nprint\n", folder, "the picker's delete")
    deleted = after(lines, "picker delete 3")
    expect([call for call in events(deleted, "rpc ")] == ["rpc DeleteHashTagHistory tag_id=1"],
           "a history row's delete button asks the server once", deleted)
    expect("History sakura" not in shown_rows(after(lines, "print")), "the deleted row is gone", lines)

    lines = ran(probe, seed, master, PICKER, folder, "the picker")
    opened = list_line(after(lines, "print", 1), "opened")
    expect(field(opened, "field") == text("#") and field(opened, "left") == text("50") and field(opened, "done") == "enabled",
           "the picker opens with \"#\", the whole count left and the top page", [opened])
    typed = after(lines, "print", 2)
    expect(field(list_line(typed, "# a b"), "field") == text("#ab"), "white space is removed at once", typed)
    expect(events(after(lines, "picker done", 1), "pickertag") == ["pickertag \"ab\""],
           "done hands out the tag without \"#\"", lines)
    expect(events(after(lines, "picker done", 1), "closed") == ["closed CoordHashtagSearchView"], "and closes", lines)
    for nth, wanted, what in ((3, "#", "a text without \"#\" becomes \"#\""), (4, "#sak", "a tab and a line break go"),
                              (5, "#sak", "an ideographic space goes"), (6, "#", "a cleared field keeps \"#\"")):
        printed = after(lines, "print", nth)
        expect(field(list_line(printed, what), "field") == text(wanted), what, printed)
    second = after(lines, "picker done", 2)
    expect(not events(second, "pickertag") and events(second, "closed") == ["closed CoordHashtagSearchView"],
           "done with \"#\" alone hands out no tag and closes", second)
    top = after(lines, "print", 7)
    expect(not any(kind == "campaign" for kind, _ in rows(top)), "the picker leaves explanation rows out", top)
    expect(shown_rows(top)[:2] == [f"header {text(CAMPAIGN_HEADER)}", "Campaign はるコーデ"],
           "a campaign shows while not hidden", top)
    expect(field(tag_row(top, "はるコーデ"), "delete") == "hidden" and field(tag_row(top, "sakura"), "delete") == "shown",
           "history rows offer their delete, the campaign row does not", top)
    hidden = after(lines, "print", 8)
    expect("Campaign はるコーデ" not in shown_rows(hidden) and f"header {text(CAMPAIGN_HEADER)}" not in shown_rows(hidden),
           "a hidden campaign and its header are left out of the picker", hidden)
    counters = [list_line(after(lines, "print", nth), "counter") for nth in (9, 10, 11)]
    expect([field(line, "color") for line in counters] == ["default", "limit", "limit"],
           "the counter turns to the limit colour at 0 left and below", counters)
    expect([field(line, "left") for line in counters] == [text("1"), text("0"), text("-1")],
           "the characters left count down from 50", counters)
    tapped = after(lines, "print", 12)
    expect(field(list_line(tapped, "tapped"), "field") == text("#sakura"), "a tapped suggestion fills the field", tapped)
    expect(not events(after(lines, "picker tap 0"), "pickertag"), "a tap hands out nothing by itself", lines)
    expect(events(after(lines, "picker done", 3), "pickertag") == ["pickertag \"sakura\""],
           "done hands out the tapped suggestion", lines)



# --- pictures

PICTURES = """search open Tag
frames 30
shot tagtab
search tab user
frames 30
shot accounttab
search back
frames 30
search select
frames 30
shot selectmode
search back
frames 30
picker open
frames 30
shot picker
"""


def check_pictures(bin_dir, probe, seed, master, folder):
    out = Path(folder) / "shots"
    ran(probe, seed, master, PICTURES, folder, "pictures", out)
    for name, words in (("tagtab", ["タグ", "アカウント", "キーワードから検索", CAMPAIGN_HEADER, HISTORY_HEADER,
                                    RECOMMEND_HEADER, "sakura", "120 件"]),
                        ("accounttab", ["タグ", "アカウント", INDIRECT_HEADER, DIRECT_HEADER, "Sora", "Yui"]),
                        ("selectmode", ["ID または ユーザー名から検索", SELECT_EMPTY]),
                        ("picker", ["#タグ", "50", "sakura", "ribbon"])):
        picture = out / f"{name}.png"
        if png_size(picture) != (750, 1334):
            fail(f"{picture} is not a 750 x 1334 picture")
        missing = missing_texts(bin_dir, picture, words)
        if missing:
            fail(f"{name}.png: {missing}")


BAD_LINES = [
    ("search", "search takes"),
    ("search open Both", "search open takes Tag or User"),
    ("search type \"sa\"", "no search screen is open"),
    ("search open Tag\nsearch type sa", "text"),
    ("search open Tag\nsearch type \"sa", "unterminated string"),
    ("search open Tag\nsearch tab both", "search tab takes tag or user"),
    ("search open Tag\nsearch tap 99", "row 99 is past the list's"),
    ("search open Tag\nsearch tap -1", "row"),
    ("search open Tag\nsearch delete 1", "no delete button"),
    ("search open Tag\nsearch tap 0", "is no tag row"),
    ("search open Tag\nsearch account 1 profile", "is no account row"),
    ("search open User\nsearch account 1 follow", "search account takes N profile|select"),
    ("search open User\nsearch account 1 select", "no select button"),
    ("picker tap 0", "no picker is open"),
    ("picker open\npicker tap 50", "row 50 is past the list's"),
    ("tags count sakura", "tag"),
    ("tags", "tags takes"),
    ("hide seven", "hide takes a tag id"),
]


def check_lines(probe, seed, master, folder):
    for script, message in BAD_LINES:
        result = run(probe, seed, master, script + "\n", folder)
        if result.returncode != 2 or message not in result.stderr:
            fail(f"{script!r}: exit {result.returncode}, {result.stderr.strip()!r}; wanted 2 and {message!r}")
    result = run(probe, seed, Path(folder) / "no-such-master", "print\n", folder)
    if result.returncode != 2 or "--master" not in result.stderr:
        fail(f"a missing master folder: exit {result.returncode}, {result.stderr.strip()!r}")
    helped = subprocess.run([probe, "--help"], capture_output=True, text=True, timeout=60)
    if helped.returncode != 0 or "search open Tag|User" not in helped.stdout or "trow ID tag" not in helped.stdout:
        fail("--help tells the search commands and lines")


def main():
    if len(sys.argv) < 4:
        fail(__doc__)
    bin_dir = Path(sys.argv[1]).resolve()
    seed = Path(sys.argv[2]).resolve()
    master = Path(sys.argv[3]).resolve()
    part = sys.argv[4] if len(sys.argv) > 4 else None
    probe = str(bin_dir / "socialprobe")
    with tempfile.TemporaryDirectory() as folder:
        parts = {
            "keyword": lambda: check_keyword(probe, seed, master, folder),
            "toppage": lambda: check_toppage(probe, seed, master, folder),
            "accounts": lambda: check_accounts(probe, seed, master, folder),
            "select": lambda: check_select(probe, seed, master, folder),
            "counts": lambda: check_counts(probe, seed, master, folder),
            "cautions": lambda: check_cautions(probe, seed, master, folder),
            "reopen": lambda: check_reopen(probe, seed, master, folder),
            "picker": lambda: check_picker(probe, seed, master, folder),
            "pictures": lambda: check_pictures(bin_dir, probe, seed, master, folder),
            "lines": lambda: check_lines(probe, seed, master, folder),
        }
        if part and part not in parts:
            fail(f"no part {part}")
        for name, check in parts.items():
            if part in (None, name):
                check()
    print("OK")


if __name__ == "__main__":
    main()
