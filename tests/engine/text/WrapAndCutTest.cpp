/*
 * Checks where lines break and where texts are cut, using widths measured with the font itself
 * instead of fixed pixel numbers. The wrap tests lay a text out with TextGenerator::Measure and
 * compare the source text of the resulting lines. The cut tests compare TextCutter's result with a
 * written expectation and, for untagged texts that are really cut, with a slow exhaustive search.
 * Measuring and layout must use the same font size, 20 throughout, or the widths no longer match
 * the boxes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "engine/core/Utf16.h"
#include "engine/text/TextCutter.h"

namespace Engine {
namespace {

using namespace TextTesting;

// Line texts are slices of the source: they keep tags and a trailing space, but not the line break
// characters.
std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> lines;
    for (int i = 0; i < layout.lineCount(); ++i) lines.push_back(layout.LineText(i));
    return lines;
}

struct WrapCase {
    const char* name;
    std::string text;
    // The box is as wide as this text, and half a pixel more.
    std::string widthOf;
    // Compared as a whole, so both the number of lines and their exact text count, including a
    // trailing space as in "hello world ".
    std::vector<std::string> lines;
};

TEST(WrapTest, LinesBreakAtWordsAndKeepJapaneseRules) {
    // A forced break in "abcっっ" shows the search backwards. The box holds "abcっ", but a break
    // after it would put っ at a line start, and so would the one before it; the first allowed
    // place is before "c", giving "ab" and "cっっ". "ちょっと" has no allowed place within two
    // characters, so the line is simply filled and the next one does start with っ. "\r\n" counts
    // as one break.
    const WrapCase cases[] = {
        {"ASCII words; the space hangs at the line end", "hello world foo", "hello world", {"hello world ", "foo"}},
        {"a word that fits stays on the line", "hello world", "hello world", {"hello world"}},
        {"。 never starts a line: the character before it moves down", "あいうえお。かき", "あいうえお",
         {"あいうえ", "お。かき"}},
        {"」 never starts a line", "「あいう」えお", "「あいう", {"「あい", "う」えお"}},
        {"「 never ends a line", "あい「う」", "あい「", {"あい", "「う」"}},
        {"small kana ゃ never starts a line", "あいうちゃん", "あいうち", {"あいう", "ちゃん"}},
        {"prolonged sound mark never starts a line", "あいうーえ", "あいう", {"あい", "うーえ"}},
        {"a word wider than the line is broken", "aaaaaaaaaa", "aaaa", {"aaaa", "aaaa", "aa"}},
        {"a long word after a short one goes to its own lines", "go aaaaaaaaaa", "aaaa",
         {"go ", "aaaa", "aaaa", "aa"}},
        {"surrogate pairs stay whole", Emoji + Emoji + Emoji, Emoji, {Emoji, Emoji, Emoji}},
        {"combining marks stay with their base", AccentedE + AccentedE + AccentedE + AccentedE, AccentedE + AccentedE,
         {AccentedE + AccentedE, AccentedE + AccentedE}},
        {"a line too narrow for one element still holds one", "あい", "", {"あ", "い"}},
        {"line breaks", "ab\ncd\r\nef\rg", "abcdefg", {"ab", "cd", "ef", "g"}},
        {"a final line break makes an empty line", "ab\n", "abcdefg", {"ab", ""}},
        {"mixed Japanese and Latin", "今日はgood day", "今日はgood", {"今日はgood ", "day"}},
        // Narrow boxes: a unit wider than the line is broken where the rules still hold.
        {"a forced break moves back past every small kana", "abcっっ", "abcっ", {"ab", "cっっ"}},
        {"…… stays whole in a forced break", "あ……い", "ああ", {"あ", "……", "い"}},
        {"—— stays whole in a forced break", "あ——いう", "ああ", {"あ", "——", "いう"}},
        {"…… stays whole among closing brackets, 3 em", "「『はい』……ァィゥ。」", "あああ",
         {"「『は", "い』", "……ァ", "ィゥ。", "」"}},
        {"…… stays whole among closing brackets, 4 em", "「『はい』……ァィゥ。」", "ああああ",
         {"「『は", "い』", "……ァィ", "ゥ。」"}},
        // Where no break keeps the rules, the line is filled as far as it goes.
        {"ちょっと in 2 em", "ちょっと", "ああ", {"ちょ", "っと"}},
        {"ちょっと in 2.25 em", "ちょっと", "ああi", {"ちょ", "っと"}},
        {"「ちょっと」 in 2 em: no line ends with 「", "「ちょっと」", "ああ", {"「ち", "ょっ", "と」"}},
    };
    for (const auto& c : cases) {
        // An empty widthOf means a box of 1 pixel, too narrow for a character at this size. The
        // extra half pixel elsewhere keeps a text that should just fit from depending on float
        // rounding.
        const float width = c.widthOf.empty() ? 1.0f : WidthOf(c.widthOf) + 0.5f;
        const TextLayout layout = TextGenerator::Measure(c.text, Settings(20, width));
        EXPECT_EQ(Lines(layout), c.lines) << c.name;
    }
}

// With overflow the space is no break point and only "\n" starts a new line. The preferred width
// then reports the full line, beyond the box.
TEST(WrapTest, OverflowKeepsLinesWhole) {
    TextGenerationSettings settings = Settings(20, WidthOf("ab"));
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    const TextLayout layout = TextGenerator::Measure("abcdef ghij\nk", settings);
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"abcdef ghij", "k"}));
    EXPECT_GT(layout.preferredWidth(), settings.generationExtents.x);
}

TEST(WrapTest, LinesKeepTheirTagsAndCoverTheSource) {
    const std::string text = "<color=red>hello</color> <b>world</b>";
    const TextLayout layout = TextGenerator::Measure(text, Settings(20, WidthOf("<b>world</b>") + 0.5f));
    ASSERT_EQ(layout.lineCount(), 2);
    EXPECT_EQ(layout.LineText(0), "<color=red>hello</color> ");
    EXPECT_EQ(layout.LineText(1), "<b>world</b>");
    // The start index counts source units with the tags included: 11 + 5 + 8 + 1 = 25. The second
    // line begins right where the first one's text ends.
    EXPECT_EQ(layout.lines()[1].startIndex, Length16("<color=red>hello</color> "));
}

// The longest whole-element prefix that fits with the suffix, found by trying every length.
std::string LongestFittingPrefix(const std::string& text, float limit, bool byHeight,
                                 const TextGenerationSettings& settings, const std::string& suffix = "...") {
    const std::u16string units = ToUtf16(text);
    const std::vector<int> boundaries = TextElementBoundaries(text);
    // The suffix alone is the answer when no prefix fits, even if the suffix itself is wider than
    // the limit.
    std::string best = suffix;
    // Leaves out the empty prefix, which the starting value covers, and the whole text, which
    // would need no suffix. "abc" tries "a..." and "ab...".
    for (std::size_t k = 1; k + 1 < boundaries.size(); ++k) {
        const std::string candidate = ToUtf8(units.substr(0, static_cast<std::size_t>(boundaries[k]))) + suffix;
        const float measured = byHeight ? TextGenerator::GetPreferredHeight(candidate, settings)
                                        : TextGenerator::GetPreferredWidth(candidate, settings);
        // Goes on after a candidate that is too large, so the search does not assume that size
        // grows with length. The last match is the longest.
        if (measured <= limit) best = candidate;
    }
    return best;
}

struct CutCase {
    const char* name;
    std::string text;
    // In pixels. Rows add half a pixel to the width of the expected result so that it just fits,
    // or take half a pixel off so that it just fails and the element before the ellipsis has to
    // go.
    float maxWidth;
    std::string expected;
};

TEST(CutTest, CutsToWidthAtTextElementsWithAnEllipsis) {
    const auto settings = Settings(20);
    // The ellipsis counts towards the width. With tags it goes inside the one still open, before
    // the added closing tag: "<color=red>abc...</color>".
    const CutCase cases[] = {
        {"a text that fits is kept", "abc", WidthOf("abc") + 0.5f, "abc"},
        {"ASCII", "abcdefgh", WidthOf("abcde...") + 0.5f, "abcde..."},
        {"Japanese", "今日はいい天気ですね", WidthOf("今日はいい...") + 0.5f, "今日はいい..."},
        {"an emoji that fits is kept whole", "ab" + Emoji + "cd", WidthOf("ab" + Emoji + "...") + 0.5f,
         "ab" + Emoji + "..."},
        {"an emoji that does not fit goes whole", "ab" + Emoji + "cd", WidthOf("ab" + Emoji + "...") - 0.5f, "ab..."},
        {"a combining mark stays with its base", "a" + AccentedE + "bc", WidthOf("a" + AccentedE + "...") + 0.5f,
         "a" + AccentedE + "..."},
        {"a base never loses its mark", "a" + AccentedE + "bc", WidthOf("a" + AccentedE + "...") - 0.5f, "a..."},
        {"nothing fits: the ellipsis alone", "abcdef", 1, "..."},
        {"rich text: tags stay whole and closed", "<color=red>abcdef</color>gh", WidthOf("abc...") + 0.5f,
         "<color=red>abc...</color>"},
    };
    for (const auto& c : cases) {
        const std::string cut = TextCutter::CutToWidth(c.text, settings, c.maxWidth);
        EXPECT_EQ(cut, c.expected) << c.name;
        // The exhaustive search always appends the suffix, so it cannot confirm a text that was
        // kept whole. It also treats tag characters as ordinary text and could cut inside a tag,
        // so tagged rows rely on the written expectation alone.
        if (c.expected != c.text && c.text.find('<') == std::string::npos) {
            EXPECT_EQ(cut, LongestFittingPrefix(c.text, c.maxWidth, false, settings)) << c.name;
        }
    }
}

TEST(CutTest, CustomSuffixAndEmptyText) {
    const auto settings = Settings(20);
    // An empty text stays empty and gets no ellipsis, even at 1 pixel, unlike a text of which
    // nothing fits.
    EXPECT_EQ(TextCutter::CutToWidth("", settings, 1), "");
    EXPECT_EQ(TextCutter::CutToWidth("abcdef", settings, WidthOf("abc…") + 0.5f, "…"), "abc…");
    EXPECT_EQ(TextCutter::CutToWidth("abcdef", settings, WidthOf("abc") + 0.5f, ""), "abc");
}

TEST(CutTest, CutsToHeightInTheWrapWidth) {
    // Five characters fit on a line, so the 20 characters below wrap to four lines.
    const float width = WidthOf("あいうえお") + 0.5f;
    const auto settings = Settings(20, width);
    const float oneLine = TextGenerator::GetPreferredHeight("あ", settings);
    const std::string text = "あいうえおかきくけこさしすせそたちつてと";

    const std::string twoLines = TextCutter::CutToHeight(text, settings, oneLine * 2 + 0.5f);
    EXPECT_EQ(twoLines, LongestFittingPrefix(text, oneLine * 2 + 0.5f, true, settings));
    // Takes the last three bytes, which is right because the default suffix is ASCII.
    EXPECT_EQ(twoLines.substr(twoLines.size() - 3), "...");
    // Exactly two lines shows that the cut used the height it was given and did not stop after the
    // first line.
    EXPECT_EQ(TextGenerator::Measure(twoLines, settings).lineCount(), 2);

    // Ten line heights exceed the four lines needed, so the text comes back unchanged; at 1 pixel
    // not even one line fits and only the suffix is left.
    EXPECT_EQ(TextCutter::CutToHeight(text, settings, oneLine * 10), text);
    EXPECT_EQ(TextCutter::CutToHeight(text, settings, 1), "...");
}

}  // namespace
}  // namespace Engine
