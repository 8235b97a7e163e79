/*
 * Pins down the behaviour of Regex, which runs on ICU but follows its own rules for group numbers,
 * names, positions and replacement text. Most tests are tables: a pattern is built, run on an
 * input, and the resulting RegexMatch is compared by value, index or group. Input and patterns are
 * UTF-8 strings, while indexes and lengths count 16-bit units, so many cases place an emoji or
 * Japanese text before the match. Later tests cover errors at construction, the time limit, use of
 * one Regex from several threads, and matches that live longer than the Regex that made them.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Regex.h"

namespace Engine {
namespace {

const std::string Emoji = "\U0001F600";  // two 16-bit units

// Reduces matches to their texts so a whole result can be compared with one expected list; order
// and empty matches are kept.
std::vector<std::string> Values(const std::vector<RegexMatch>& matches) {
    std::vector<std::string> values;
    for (const auto& match : matches) values.push_back(match.Value());
    return values;
}

// The positions matter for empty matches, whose values alone would not tell where they were found.
std::vector<int> Indexes(const std::vector<RegexMatch>& matches) {
    std::vector<int> indexes;
    for (const auto& match : matches) indexes.push_back(match.Index());
    return indexes;
}

// The message of the ArgumentException that building the pattern throws, or "" when none.
std::string PatternError(const std::string& pattern, RegexOptions options = RegexOptions::None) {
    try {
        // Nothing is matched here: a bad pattern has to be refused by the constructor, not at its
        // first use.
        Regex regex(pattern, options);
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "pattern");
        return e.Message();
    }
    return "";
}

struct FirstMatchCase {
    std::string pattern;
    std::string input;
    std::string expected;  // the first match's value; "<none>" when nothing matches
};

TEST(RegexTest, ClassesAreUnicodeAware) {
    const FirstMatchCase cases[] = {
        {R"(\s)", "漢\u3000字", "\u3000"},
        {R"(\s+)", "a\u00A0\t b", "\u00A0\t "},
        {R"(\w+)", "「ひらがな」", "ひらがな"},
        {R"(\w+)", "・カタカナ・", "カタカナ"},
        {R"(\w+)", "、漢字。", "漢字"},
        {R"(\w+)", "ｈｅｌｌｏ、世界", "ｈｅｌｌｏ"},
        {R"(\w+)", "e\u0301t\u00E9!", "e\u0301t\u00E9"},  // combining marks are word characters
        {R"(\w)", "\u3000。！", "<none>"},
        {R"(\d+)", "x１２３y", "１２３"},  // full-width digits
        {R"(\d+)", "abc٣٤5", "٣٤5"},
        {R"(\D+)", "12ab34", "ab"},
        {R"(.)", "\n" + Emoji, Emoji},  // one dot takes a whole pair
        {R"(\p{Katakana}+)", "ひらカタ漢", "カタ"},
    };
    for (const auto& c : cases) {
        const RegexMatch match = Regex(c.pattern).Match(c.input);
        EXPECT_EQ(match.Success() ? match.Value() : "<none>", c.expected) << c.pattern << " on " << c.input;
    }
}

struct IsMatchCase {
    std::string pattern;
    RegexOptions options;
    std::string input;
    bool expected;
};

TEST(RegexTest, OptionsChangeCaseAndLineRules) {
    // The line feed is the only line end these rules know. A carriage return is an ordinary
    // character: the dot matches it, and "c\r$" has to name it to reach the end of the line. In
    // the whitespace case the # comment runs up to the line feed, so its unbalanced parenthesis is
    // ignored and the pattern is just abc.
    const IsMatchCase cases[] = {
        {"abc", RegexOptions::None, "xABCx", false},
        {"abc", RegexOptions::IgnoreCase, "xABCx", true},
        {"ａｂｃ", RegexOptions::IgnoreCase, "ＡＢＣ", true},
        {"^b$", RegexOptions::None, "a\nb\nc", false},
        {"^b$", RegexOptions::Multiline, "a\nb\nc", true},
        {"c$", RegexOptions::None, "abc\n", true},     // $ before a final line feed
        {"c$", RegexOptions::None, "abc\r\n", false},  // lines end at \n only
        {"c\r$", RegexOptions::Multiline, "abc\r\nd", true},
        {"a.b", RegexOptions::None, "a\nb", false},
        {"a.b", RegexOptions::None, "a\rb", true},
        {"a.b", RegexOptions::Singleline, "a\nb", true},
        {"a b # a comment (with a paren\n c", RegexOptions::IgnorePatternWhitespace, "abc", true},
        {"(?i)abc", RegexOptions::None, "ABC", true},
        {"abc", RegexOptions::IgnoreCase | RegexOptions::CultureInvariant, "ABC", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Regex(c.pattern, c.options).IsMatch(c.input), c.expected) << c.pattern << " on " << c.input;
}

TEST(RegexTest, MultilineAnchorsFindEveryLine) {
    const Regex lineStarts(R"(^\w+)", RegexOptions::Multiline);
    // The empty third line contributes nothing, because \w+ needs at least one character after the
    // anchor.
    EXPECT_EQ(Values(lineStarts.Matches("one two\nthree\n\nfour")),
              (std::vector<std::string>{"one", "three", "four"}));
    const Regex lineEnds(R"(\w+$)", RegexOptions::Multiline);
    EXPECT_EQ(Values(lineEnds.Matches("one two\nthree\n")), (std::vector<std::string>{"two", "three"}));
}

// The two expressions of the INI reader, single-line.
const Regex IniSection(R"(^\s*\[(?<section>[^\]]+)\].*$)", RegexOptions::Singleline | RegexOptions::CultureInvariant);
// The name runs up to the first equals sign, and the lazy value grows only until the rest can
// match. For "b = two ; note" the name is "b ", and the value stops at " two" because whitespace,
// a semicolon and the comment follow. In "c=x;y" no whitespace precedes the semicolon, so the
// value is all of "x;y".
const Regex IniNameValue(R"(^\s*(?<name>[^=]+)=(?<value>.*?)(\s+;(?<comment>.*))?$)",
                         RegexOptions::Singleline | RegexOptions::CultureInvariant);

// The flag is separate from the comment text because a group that took no part and a group that
// matched nothing both give "".
struct NameValueCase {
    std::string line;
    std::string name;
    std::string value;
    bool hasComment;
    std::string comment;
};

TEST(RegexTest, NamedGroupsOfTheIniLines) {
    const NameValueCase cases[] = {
        {"a=1", "a", "1", false, ""},
        {"b = two ; note", "b ", " two", true, " note"},
        {"c=x;y", "c", "x;y", false, ""},
        {"\u3000キー=値\u3000;メモ", "キー", "値", true, "メモ"},
        {"[a=b]", "[a", "b]", false, ""},
    };
    for (const auto& c : cases) {
        const RegexMatch match = IniNameValue.Match(c.line);
        ASSERT_TRUE(match.Success()) << c.line;
        EXPECT_EQ(match.Groups()["name"].Value(), c.name) << c.line;
        EXPECT_EQ(match.Groups()["value"].Value(), c.value) << c.line;
        EXPECT_EQ(match.Groups()["comment"].Success(), c.hasComment) << c.line;
        EXPECT_EQ(match.Groups()["comment"].Value(), c.comment) << c.line;
    }

    EXPECT_EQ(IniSection.Match("  [ t ]  ").Groups()["section"].Value(), " t ");
    // The bracket occupies position 0, so the section starts at 1: a group's index counts from the
    // start of the input, not of the match.
    EXPECT_EQ(IniSection.Match("[s]").Groups()["section"].Index(), 1);
    EXPECT_FALSE(IniSection.IsMatch("d"));
    EXPECT_FALSE(IniNameValue.IsMatch("d"));
}

TEST(RegexTest, GroupsAreNumberedUnnamedFirstThenNamed) {
    const RegexMatch match = IniNameValue.Match("b = two ; note");
    const RegexGroupCollection& groups = match.Groups();
    // Four groups plus the whole match at 0. The pattern is written as name, value, unnamed,
    // comment, but the unnamed group takes number 1 and the named ones follow in their written
    // order as 2, 3 and 4.
    ASSERT_EQ(groups.Count(), 5);
    const char* names[] = {"0", "1", "name", "value", "comment"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(groups[i].Name(), names[i]);
    EXPECT_EQ(groups[1].Value(), " ; note");  // the unnamed comment group
    EXPECT_EQ(groups[2].Value(), "b ");
    // Comparing addresses shows that a number given as text finds the very same group object, not
    // an equal copy.
    EXPECT_EQ(&groups["1"], &groups[1]);
    EXPECT_EQ(&groups["0"], &groups[0]);

    // A number out of range or an unknown name yields a failed group with an empty value instead
    // of an exception, so callers can ask without checking first.
    EXPECT_FALSE(groups[9].Success());
    EXPECT_FALSE(groups[-1].Success());
    EXPECT_FALSE(groups["missing"].Success());
    EXPECT_EQ(groups["missing"].Value(), "");

    // Names may hold underscores and non-ASCII letters, which ICU's own names may not.
    const RegexMatch person = Regex(R"((?<first_name>\w+) (?<名前>\w+))").Match("Ada 山田");
    EXPECT_EQ(person.Groups()["first_name"].Value(), "Ada");
    EXPECT_EQ(person.Groups()["名前"].Value(), "山田");

    // A repeated name is one group; the alternative that matched supplies it.
    const Regex either(R"((?<d>a+)|(?<d>b+))");
    // The count is 2, the whole match and d: the second (?<d>...) does not add a group.
    EXPECT_EQ(either.Match("bb").Groups().Count(), 2);
    EXPECT_EQ(either.Match("bb").Groups()["d"].Value(), "bb");
    EXPECT_EQ(either.Match("aa").Groups()["d"].Value(), "aa");
}

TEST(RegexTest, BackReferencesFollowTheSameNumbering) {
    // \1 is the unnamed group, which comes first although it stands second.
    const Regex numbered(R"((?<a>x)(y)\1)");
    EXPECT_TRUE(numbered.IsMatch("xyy"));
    EXPECT_FALSE(numbered.IsMatch("xyx"));

    // The name in \k must be resolved like the name in the group, underscore included. The closing
    // quote has to equal the opening one, so a mixed pair is refused.
    const Regex quoted(R"((?<q_mark>['"])\w+\k<q_mark>)");
    EXPECT_EQ(quoted.Match("say 'hi' now").Value(), "'hi'");
    EXPECT_FALSE(quoted.IsMatch("'hi\""));

    // Characters that look like groups inside sets, escapes and comments are not groups.
    const Regex literalParens(R"([(]\(\Q(\E(?#(x)(a))");
    EXPECT_EQ(literalParens.Match("(((a").Groups().Count(), 2);
    EXPECT_EQ(literalParens.Match("(((a").Groups()[1].Value(), "a");
    // The set holds a nested set, so the first ] does not close it. If the scan took it for the
    // end, or counted the parenthesis inside, (\d) would get a wrong number.
    const Regex nestedSet(R"((?<n>x)[[(]a](\d))");
    const RegexMatch nested = nestedSet.Match("x(1");
    EXPECT_EQ(nested.Groups()[1].Value(), "1");
    EXPECT_EQ(nested.Groups()[2].Name(), "n");

    // A construct read differently than ICU reads it (a comment in a scoped (?x: ...) group)
    // still runs, numbered as ICU numbers it.
    const Regex scoped("(?x: a # (not a group\n )(b)");
    // Two groups, the whole match and (b): neither the scoped group nor the parenthesis in its
    // comment counts.
    EXPECT_EQ(scoped.Match("ab").Groups().Count(), 2);
    EXPECT_EQ(scoped.Match("ab").Groups()[1].Value(), "b");
}

TEST(RegexTest, ExplicitCaptureKeepsOnlyNamedGroups) {
    // The plain parentheses still group and match but capture nothing, so code moves up to number
    // 1 and $1 in the replacement means "42".
    const Regex regex(R"((\w+)-(?<code>\d+)(x)?)", RegexOptions::ExplicitCapture);
    const RegexMatch match = regex.Match("item-42x");
    ASSERT_EQ(match.Groups().Count(), 2);
    EXPECT_EQ(match.Groups()[1].Name(), "code");
    EXPECT_EQ(match.Groups()[1].Value(), "42");
    EXPECT_EQ(regex.Replace("item-42", "[$1]"), "[42]");
}

TEST(RegexTest, IndexAndLengthCountUnitsAfterAnEmoji) {
    // The emoji takes units 0 and 1 and the letter a unit 2, so the match starts at 3. It spans
    // three units, and the digit follows two kana at 3 + 2 = 5. Counting UTF-8 bytes would put the
    // match at 5, counting characters at 2.
    const RegexMatch match = Regex(R"((?<kana>\p{Hiragana}+)(\d))").Match(Emoji + "aあい7");
    ASSERT_TRUE(match.Success());
    EXPECT_EQ(match.Index(), 3);
    EXPECT_EQ(match.Length(), 3);
    EXPECT_EQ(match.Value(), "あい7");
    EXPECT_EQ(match.Groups()["kana"].Index(), 3);
    EXPECT_EQ(match.Groups()["kana"].Length(), 2);
    EXPECT_EQ(match.Groups()[1].Index(), 5);

    const RegexMatch emoji = Regex(".").Match("a" + Emoji, 1);
    EXPECT_EQ(emoji.Index(), 1);
    EXPECT_EQ(emoji.Length(), 2);
    EXPECT_EQ(emoji.Value(), Emoji);
}

TEST(RegexTest, MatchesAndNextMatchStepOverEmptyMatches) {
    const Regex stars("a*");
    // The star matches nothing before the b at 0, then "aaa" from 1 to 4, then nothing again at
    // the end of the input. After an empty match the search must step forward, or it would find
    // the same place for ever.
    const auto matches = stars.Matches("baaa");
    EXPECT_EQ(Values(matches), (std::vector<std::string>{"", "aaa", ""}));
    EXPECT_EQ(Indexes(matches), (std::vector<int>{0, 1, 4}));

    // An empty match before a pair moves on by the whole pair.
    EXPECT_EQ(Indexes(Regex("x*").Matches(Emoji + "b")), (std::vector<int>{0, 2, 3}));

    RegexMatch walk = Regex(R"(\d+)").Match("1 22 333");
    std::vector<std::string> walked;
    // The failed match that follows the last number ends the loop, which is the intended way to
    // walk through matches.
    for (; walk.Success(); walk = walk.NextMatch()) walked.push_back(walk.Value());
    EXPECT_EQ(walked, (std::vector<std::string>{"1", "22", "333"}));
    // Asking a failed or default-built match for the next one gives another failed match; it
    // neither throws nor starts over.
    EXPECT_FALSE(walk.NextMatch().Success());
    EXPECT_FALSE(RegexMatch().NextMatch().Success());

    EXPECT_TRUE(Regex("z").Matches("abc").empty());
}

TEST(RegexTest, MatchFromAStartPosition) {
    const Regex digit(R"(\d)");
    // The index is relative to the whole input, not to the start position.
    EXPECT_EQ(digit.Match("1a2", 1).Index(), 2);
    // A start equal to the length is allowed and finds no digit; the range error begins one past
    // it, as with 4 for "123" below.
    EXPECT_FALSE(digit.Match("1a2", 3).Success());
    EXPECT_FALSE(Regex(R"(^\d)").Match("1a2", 2).Success());  // ^ is the input's start
    EXPECT_TRUE(Regex(R"((?<=a)\d)").Match("1a2", 2).Success());  // look-behind sees before start

    EXPECT_THROW(digit.Match("123", 4), ArgumentOutOfRangeException);
    EXPECT_THROW(digit.Match("123", -1), ArgumentOutOfRangeException);
    // The letter is unit 0 and the emoji units 1 and 2, so position 2 would cut the pair in half.
    EXPECT_THROW(digit.Match("a" + Emoji + "1", 2), ArgumentOutOfRangeException);  // inside the pair
}

struct ReplaceCase {
    std::string pattern;
    std::string input;
    std::string replacement;
    std::string expected;
};

TEST(RegexTest, ReplaceSubstitutesGroups) {
    // $$ writes a dollar sign, $& the match, $` and $' the text before and after it, $_ the whole
    // input and $+ the last group. In "ab a" the second match has no b, so $+ gives nothing there
    // and does not fall back to group 1. The braces in ${1}0 keep the zero out of the group
    // number. The empty pattern x* matches at 0, 1 and 2 of "ab", which gives "-a-b-".
    const ReplaceCase cases[] = {
        {"([a-z])([A-Z])", "onButtonClickEvent", "$1_$2", "on_Button_Click_Event"},
        {R"((?<key>\w+)=(?<val>\w+))", "a=1 鍵=値", "${val}=${key}", "1=a 値=鍵"},
        {R"(\d+)", "cost 5", "$$$&", "cost $5"},
        {R"(\d)", "a1b", "[$`|$']", "a[a|b]b"},
        {R"(\d)", "a1b", "<$_>", "a<a1b>b"},
        {R"((a)(b)?)", "ab a", "$+.", "b. ."},
        {"(a)", "a", "${1}0", "a0"},
        {"(a)", "a", "$10", "$10"},        // no group 10: stays as written
        {"(a)", "a", "$2|${x}|$z|$", "$2|${x}|$z|$"},
        {"(a)", "a", "${1", "${1"},
        {"(a)", "a", "$0$0", "aa"},
        {R"(\s+)", "ひ\u3000ら  が", "_", "ひ_ら_が"},
        {R"(b)", Emoji + "b" + Emoji + "b", "c", Emoji + "c" + Emoji + "c"},
        {"x*", "ab", "-", "-a-b-"},
        {"z", "none", "-", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Regex(c.pattern).Replace(c.input, c.replacement), c.expected)
            << c.pattern << " on " << c.input << " with " << c.replacement;
}

TEST(RegexTest, ReplaceWithAnEvaluatorSeesEachMatchInOrder) {
    int count = 0;
    // The counter written into each result proves the order of the calls. The index handed to the
    // evaluator belongs to the original input and is not shifted by text already replaced: the
    // comma and space put the second word at 7 and the third at 10.
    const std::string result = Regex(R"((?<word>\w+))").Replace("alpha, 漢字 beta", [&](const RegexMatch& match) {
        return std::to_string(++count) + ":" + match.Groups()["word"].Value() + "@" + std::to_string(match.Index());
    });
    EXPECT_EQ(result, "1:alpha@0, 2:漢字@7 3:beta@10");
    EXPECT_EQ(count, 3);
}

struct SplitCase {
    std::string pattern;
    std::string input;
    std::vector<std::string> expected;
};

TEST(RegexTest, SplitKeepsEmptyPiecesAndCapturedSeparators) {
    // A separator at either end leaves an empty piece there, so ",a," gives three pieces. Captured
    // text is inserted between the pieces it separated. With x* the empty matches at 0, 1, 2 and 3
    // each cut the input, which yields the empty first and last pieces.
    const SplitCase cases[] = {
        {"[,;]", "a,b;;c", {"a", "b", "", "c"}},
        {",", ",a,", {"", "a", ""}},
        {"(-)", "a-b", {"a", "-", "b"}},
        {"(-)|(\\+)", "a+b", {"a", "+", "b"}},  // only groups that took part
        {"z", "abc", {"abc"}},
        {"x*", "abc", {"", "a", "b", "c", ""}},
        {R"(\s+)", "一\u3000二 三", {"一", "二", "三"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Regex(c.pattern).Split(c.input), c.expected) << c.pattern << " on " << c.input;
}

TEST(RegexTest, StaticConveniencesCompileThePatternPerCall) {
    const std::string url = R"(http(s)?://([\w-]+\.)+[\w-]+(/[\w- ./?%&=]*)?)";
    // The static forms take the input first and the pattern second. Both are strings, so swapped
    // arguments would still compile.
    EXPECT_TRUE(Regex::IsMatch("詳しくは https://example.com/a?b=1 を見て", url));
    EXPECT_FALSE(Regex::IsMatch("example.com", url));
    EXPECT_EQ(Regex::Match("x=1", R"(\d)").Value(), "1");
    EXPECT_EQ(Regex::Matches("a1b2", R"(\d)").size(), 2u);
    EXPECT_EQ(Regex::Replace("myEventName", "([a-z])([A-Z])", "$1_$2"), "my_Event_Name");
    EXPECT_EQ(Regex::Replace("ab", "[a-z]", [](const RegexMatch& m) { return m.Value() + m.Value(); }), "aabb");
    EXPECT_EQ(Regex::Split("a1b", R"(\d)"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Regex::IsMatch("ABC", "abc", RegexOptions::IgnoreCase));
}

// Only part of the message is compared, which lets most cases check the ICU error name without
// fixing the full wording.
struct InvalidPatternCase {
    std::string pattern;
    std::string messagePart;
};

TEST(RegexTest, InvalidPatternsThrowArgumentException) {
    // The offset in the fifth case is the pattern's full length: 7 characters for the first group,
    // 9 for the second and 2 for "(c" make 18. The last two cases are references to groups that do
    // not exist, by number and by name.
    const InvalidPatternCase cases[] = {
        {"(abc", "Invalid pattern '(abc' at offset 4. U_REGEX_MISMATCHED_PAREN"},
        {"a{2,1}", "U_REGEX_MAX_LT_MIN"},
        {"[z-a]", "U_REGEX_INVALID_RANGE"},
        {"*a", "U_REGEX_RULE_SYNTAX"},
        {"(?<n>a)(?<n_2>b)(c", "at offset 18. U_REGEX_MISMATCHED_PAREN"},  // offsets are the pattern's as written
        {R"((a)\2)", "Reference to undefined group number 2."},
        {R"(\k<nope>(a))", "Reference to undefined group name nope."},
    };
    for (const auto& c : cases) {
        const std::string message = PatternError(c.pattern);
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << c.pattern << ": " << message;
    }
    EXPECT_EQ(PatternError("(a)(b)"), "");
    // A bit outside the known options is refused rather than ignored.
    EXPECT_THROW(Regex("a", static_cast<RegexOptions>(8)), ArgumentOutOfRangeException);
}

TEST(RegexTest, KeepsItsPatternAndOptions) {
    const Regex regex("a+", RegexOptions::IgnoreCase | RegexOptions::Multiline);
    EXPECT_EQ(regex.Pattern(), "a+");
    EXPECT_EQ(regex.Options(), RegexOptions::IgnoreCase | RegexOptions::Multiline);
    // The copy has to carry the options as well as the pattern, or "AAA" would not match.
    const Regex copy = regex;
    EXPECT_TRUE(copy.IsMatch("AAA"));
}

TEST(RegexTest, ATimeLimitStopsARunawayMatchAndSparesOrdinaryOnes) {
    // Nested quantifiers over a near miss take exponentially many steps.
    const Regex runaway("^(a+)+$", RegexOptions::None, 10);
    EXPECT_EQ(runaway.TimeLimit(), 10);
    // Forty letters can be divided among the repetitions of (a+)+ in 2^39 ways, and the final b
    // makes every division fail.
    const std::string nearMiss = std::string(40, 'a') + "b";
    EXPECT_THROW(runaway.IsMatch(nearMiss), RegexMatchTimeoutException);
    // The general TimeoutException must catch it too, so callers can handle time limits without
    // knowing about Regex.
    EXPECT_THROW(runaway.Match(nearMiss), TimeoutException);
    EXPECT_THROW(runaway.Matches(nearMiss), RegexMatchTimeoutException);
    EXPECT_THROW(runaway.Replace(nearMiss, "x"), RegexMatchTimeoutException);
    // Without the b the first greedy attempt succeeds, so the same pattern stays within its limit.
    EXPECT_TRUE(runaway.IsMatch(std::string(40, 'a')));
    EXPECT_EQ(runaway.Match("aaa").Groups()[1].Value(), "aaa");

    // Without a third argument the limit reads as 0; negative limits are refused.
    EXPECT_EQ(Regex("a").TimeLimit(), 0);
    EXPECT_THROW(Regex("a", RegexOptions::None, -1), ArgumentOutOfRangeException);
}

TEST(RegexTest, OneRegexServesSeveralThreads) {
    const Regex regex(R"((?<kana>\p{Hiragana}+)(\d+))");
    std::string input;
    for (int i = 0; i < 200; ++i) input += "あい" + std::to_string(i) + " ";
    // Computed on one thread first, as the reference for the concurrent runs.
    const auto expected = Values(regex.Matches(input));
    ASSERT_EQ(expected.size(), 200u);

    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&] {
            // All threads call the same const Regex at once, while each writes to its own entry of
            // results.
            for (int round = 0; round < 20; ++round) result = Values(regex.Matches(input));
        });
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
}

TEST(RegexTest, MatchesOutliveTheirRegex) {
    RegexMatch first;
    {
        const Regex regex(R"(\d)");
        // The assignment carries the match out of the block. The Regex and the temporary input
        // string are both gone when NextMatch runs, so the match has to keep what it needs to go
        // on searching.
        first = regex.Match("1 2");
    }
    EXPECT_EQ(first.NextMatch().Value(), "2");
}

}  // namespace
}  // namespace Engine
