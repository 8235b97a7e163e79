/*
 * Measures and lays out text, then checks the numbers that callers rely on: widths, line breaks,
 * carets, anchoring, truncation and best fit. Generate yields placed glyphs, while Measure is used
 * where lines and carets are enough; both take the same settings. Expected values are often built
 * from other measurements, such as the height of one line, rather than from fixed pixel counts, so
 * they do not depend on the exact metrics of the font. Indices into the text count UTF-16 units,
 * tags included.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "TextTestSupport.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Utf16.h"

namespace Engine {
namespace {

using namespace TextTesting;

const std::string kMixed = "Plumettaは今日も" + Emoji + "元気です。" + AccentedE + "!";

// Cutting only at element boundaries keeps a prefix from ending inside a surrogate pair or between
// a base and its combining mark. The boundaries count UTF-16 units, so the cut is made there and
// the piece converted back to UTF-8.
std::vector<std::string> ElementPrefixes(const std::string& text) {
    const std::u16string units = ToUtf16(text);
    std::vector<std::string> prefixes;
    for (int boundary : TextElementBoundaries(text))
        prefixes.push_back(ToUtf8(units.substr(0, static_cast<std::size_t>(boundary))));
    return prefixes;
}

TEST(MeasureTest, WidthsAreStableAndNeverShrinkAsCharactersAreAdded) {
    float previous = 0;
    for (const auto& prefix : ElementPrefixes(kMixed)) {
        const float width = WidthOf(prefix);
        EXPECT_GE(width, previous) << "\"" << prefix << "\"";
        EXPECT_EQ(WidthOf(prefix), width) << "measuring again gives the same width";
        previous = width;
    }
    EXPECT_GT(previous, 0);
    EXPECT_FLOAT_EQ(WidthOf("あいう", 40), 2 * WidthOf("あいう", 20));
}

TEST(MeasureTest, TabsMeasureAsSpacesAndControlCharactersAsNothing) {
    EXPECT_FLOAT_EQ(WidthOf("a\tb"), WidthOf("a b"));
    // The literal is split because a hex escape takes in as many hex digits as follow: written in
    // one piece, the b would join the escape and give the single character 0x1B.
    EXPECT_FLOAT_EQ(WidthOf("a\x01" "b"), WidthOf("ab"));
    EXPECT_TRUE(TextGenerator::Generate("\x01\x02", Settings(20)).glyphs().empty()) << "no boxes for them";
}

TEST(MeasureTest, HeightsNeverShrinkInAFixedWidth) {
    const auto settings = Settings(20, 100);
    float previous = 0;
    // The 、 and 。 matter here: adding one can pull the character before it down to a new line, and
    // the height must still not fall.
    for (const auto& prefix : ElementPrefixes("あいうえおかきくけこ、さしすせそ。" + kMixed)) {
        const float height = TextGenerator::GetPreferredHeight(prefix, settings);
        EXPECT_GE(height, previous) << "\"" << prefix << "\"";
        previous = height;
    }
}

TEST(MeasureTest, SameTextSameLayout) {
    const auto settings = Settings(20, 120);
    const TextLayout first = TextGenerator::Generate(kMixed, settings);
    const TextLayout second = TextGenerator::Generate(kMixed, settings);
    ASSERT_EQ(first.glyphs().size(), second.glyphs().size());
    for (std::size_t i = 0; i < first.glyphs().size(); ++i) {
        EXPECT_EQ(first.glyphs()[i].x, second.glyphs()[i].x);
        EXPECT_EQ(first.glyphs()[i].y, second.glyphs()[i].y);
        EXPECT_EQ(first.glyphs()[i].bitmap, second.glyphs()[i].bitmap) << "glyphs come from the cache";
    }
    EXPECT_EQ(first.preferredHeight(), second.preferredHeight());
}

TEST(MeasureTest, LineHeightsAndSpacing) {
    auto settings = Settings(20);
    const float line = TextGenerator::GetPreferredHeight("あ", settings);
    EXPECT_GT(line, 20.0f);
    EXPECT_LT(line, 40.0f);
    EXPECT_FLOAT_EQ(TextGenerator::GetPreferredHeight("あ\nい\nう", settings), 3 * line);

    settings.lineSpacing = 2;
    const TextLayout spaced = TextGenerator::Measure("あ\nい\nう", settings);
    // Spacing 2 stretches the step from one line to the next, not the last line itself: two steps
    // of 2 lines plus one line make 5 line heights.
    EXPECT_FLOAT_EQ(spaced.preferredHeight(), 2 * line * 2 + line);
    EXPECT_FLOAT_EQ(spaced.lines()[1].top, 2 * line);
    EXPECT_FLOAT_EQ(spaced.lines()[2].top, 4 * line);

    // A larger size on a line makes that line taller.
    const TextLayout mixed = TextGenerator::Measure("あ\n<size=40>い</size>", Settings(20));
    EXPECT_FLOAT_EQ(mixed.lines()[1].height, 2 * mixed.lines()[0].height);
}

TEST(MeasureTest, EmptyTextIsOneEmptyLine) {
    const TextLayout layout = TextGenerator::Generate("", Settings(20));
    EXPECT_EQ(layout.lineCount(), 1);
    EXPECT_EQ(layout.LineText(0), "");
    EXPECT_EQ(layout.preferredWidth(), 0);
    // An empty text is as high as one line with text, and its single caret is the end position: n
    // units have n + 1 carets.
    EXPECT_FLOAT_EQ(layout.preferredHeight(), TextGenerator::GetPreferredHeight("あ", Settings(20)));
    EXPECT_EQ(layout.carets().size(), 1u);
    EXPECT_TRUE(layout.glyphs().empty());
}

TEST(MeasureTest, LineCountAndTheCharactersOfEachLine) {
    const std::string text = "今日はいい天気ですね。\nまた明日";
    const TextLayout layout = TextGenerator::Measure(text, Settings(20, WidthOf("今日はいい") + 0.5f));
    ASSERT_EQ(layout.lineCount(), 4);
    EXPECT_EQ(layout.LineText(0), "今日はいい");
    // Five characters would fit, but then 。 would start the next line, which is not allowed, so ね
    // moves down with it.
    EXPECT_EQ(layout.LineText(1), "天気です");
    EXPECT_EQ(layout.LineText(2), "ね。");
    EXPECT_EQ(layout.LineText(3), "また明日");
    // Eleven characters come before the line break, which itself is unit 11, so the next line
    // begins at 12.
    EXPECT_EQ(layout.lines()[3].startIndex, 12) << "after the line break, in 16-bit units";
    EXPECT_THROW(layout.LineText(4), ArgumentOutOfRangeException);
}

TEST(MeasureTest, CaretPositionsFollowTheCharacters) {
    const TextLayout layout = TextGenerator::Measure("ab\ncd", Settings(20));
    ASSERT_EQ(layout.carets().size(), 6u);
    const auto& c = layout.carets();
    EXPECT_EQ(c[0].x, 0);
    EXPECT_GT(c[1].x, c[0].x);
    EXPECT_GT(c[2].x, c[1].x) << "the caret before the line break ends the first line";
    EXPECT_EQ(c[2].line, 0);
    EXPECT_EQ(c[3].line, 1);
    EXPECT_EQ(c[3].x, 0);
    EXPECT_FLOAT_EQ(c[3].top, layout.lines()[1].top);
    EXPECT_EQ(c[5].line, 1);
    EXPECT_FLOAT_EQ(c[5].x, layout.lines()[1].width);
    EXPECT_FLOAT_EQ(c[0].charWidth, c[1].x - c[0].x);
    EXPECT_THROW(layout.CaretAt(6), ArgumentOutOfRangeException);
    EXPECT_THROW(layout.CaretAt(-1), ArgumentOutOfRangeException);
}

TEST(MeasureTest, CaretsInsideElementsAndTagsShareOnePosition) {
    const TextLayout pair = TextGenerator::Measure("a" + Emoji + "b", Settings(20));
    // The emoji takes two units, so a, the pair and b make four units and five carets.
    ASSERT_EQ(pair.carets().size(), 5u);
    EXPECT_EQ(pair.CaretAt(2).x, pair.CaretAt(1).x) << "the low surrogate shares the pair's caret";
    EXPECT_EQ(pair.CaretAt(2).charWidth, 0);
    EXPECT_GT(pair.CaretAt(3).x, pair.CaretAt(1).x);

    const TextLayout mark = TextGenerator::Measure("a" + AccentedE + "b", Settings(20));
    EXPECT_EQ(mark.CaretAt(2).x, mark.CaretAt(1).x) << "the combining mark shares its base's caret";

    //                                             0..2  3 4 5..8  9
    const TextLayout tags = TextGenerator::Measure("<b>ab</b>c", Settings(20));
    // Ten units plus the end position: the units of a tag get carets too, though they draw
    // nothing.
    ASSERT_EQ(tags.carets().size(), 11u);
    EXPECT_EQ(tags.CaretAt(0).x, 0);
    EXPECT_EQ(tags.CaretAt(2).x, 0);
    EXPECT_EQ(tags.CaretAt(2).charWidth, 0);
    EXPECT_EQ(tags.CaretAt(3).x, 0);
    EXPECT_GT(tags.CaretAt(3).charWidth, 0);
    EXPECT_EQ(tags.CaretAt(5).x, tags.CaretAt(9).x) << "a closing tag stands where the next character starts";
}

TEST(MeasureTest, AnchorsPlaceLinesInTheBox) {
    const float width = 200;
    const float height = 100;
    for (const auto& member : Enums::Members<TextAnchor>()) {
        auto settings = Settings(20, width, height);
        settings.textAnchor = member.value;
        const TextLayout layout = TextGenerator::Measure("あいう", settings);
        const TextLine& line = layout.lines()[0];
        // The enum values run row by row from the upper left, so value 5 gives column 2 and row 1:
        // flush right and halfway down. A column or row of 0, 1 or 2 takes none, half or the whole
        // of the free space.
        const int column = static_cast<int>(member.value) % 3;
        const int row = static_cast<int>(member.value) / 3;
        EXPECT_FLOAT_EQ(line.x, (width - line.width) * column / 2.0f) << member.name;
        EXPECT_FLOAT_EQ(line.top, (height - line.height) * row / 2.0f) << member.name;
        EXPECT_EQ(layout.size(), Vector2(width, height)) << member.name;
    }
}

TEST(MeasureTest, TruncateShowsOnlyWholeLines) {
    const float line = TextGenerator::GetPreferredHeight("あ", Settings(20));
    // Room for two and a half lines: the third is dropped whole rather than cut through the
    // middle.
    auto settings = Settings(20, 300, line * 2.5f);
    const TextLayout truncated = TextGenerator::Generate("一\n二\n三", settings);
    EXPECT_EQ(truncated.lineCount(), 3);
    EXPECT_EQ(truncated.visibleLineCount(), 2);
    for (const auto& glyph : truncated.glyphs()) EXPECT_LT(glyph.line, 2);
    EXPECT_FLOAT_EQ(truncated.preferredHeight(), 3 * line) << "the preferred height is the whole text's";

    settings.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(TextGenerator::Generate("一\n二\n三", settings).visibleLineCount(), 3);

    const TextLayout tooLow = TextGenerator::Generate("一", Settings(20, 300, line / 2));
    EXPECT_EQ(tooLow.visibleLineCount(), 0);
    EXPECT_TRUE(tooLow.glyphs().empty());
}

TEST(MeasureTest, BestFitPicksTheLargestSizeThatFits) {
    const std::string text = "今日はいい天気ですね。明日も晴れるといいな。";
    auto settings = Settings(20, 200, 60);
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 8;
    settings.resizeTextMaxSize = 80;
    const TextLayout layout = TextGenerator::Generate(text, settings);
    const int size = layout.fontSizeUsedForBestFit();
    // Both limits must be out of play, or the two height checks below would not show that the
    // search picked the size itself.
    ASSERT_GT(size, 8);
    ASSERT_LT(size, 80);
    // Measured afresh at the same wrapping width: the chosen size stays within the box height of
    // 60 and the next whole size does not, so no larger one was missed.
    EXPECT_LE(TextGenerator::GetPreferredHeight(text, Settings(size, 200)), 60.0f);
    EXPECT_GT(TextGenerator::GetPreferredHeight(text, Settings(size + 1, 200)), 60.0f);
    EXPECT_EQ(layout.visibleLineCount(), layout.lineCount()) << "the whole text is shown";

    settings.resizeTextMaxSize = 12;
    EXPECT_EQ(TextGenerator::Measure(text, settings).fontSizeUsedForBestFit(), 12);
    settings.resizeTextMaxSize = 80;
    settings.generationExtents = Vector2(200, 5);
    EXPECT_EQ(TextGenerator::Measure(text, settings).fontSizeUsedForBestFit(), 8) << "nothing fits: the minimum";
    settings.resizeTextForBestFit = false;
    EXPECT_EQ(TextGenerator::Measure(text, settings).fontSizeUsedForBestFit(), 20);
}

TEST(MeasureTest, LocalSpaceIsYUpAroundThePivot) {
    auto settings = Settings(20, 200, 100);
    const TextLayout centred = TextGenerator::Measure("a", settings);
    // Layout space starts at the upper left with y down; local space has the pivot at zero with y
    // up. With a centred pivot the upper left corner becomes (0 - 100, 50 - 0), and with the pivot
    // at the lower left the same corner becomes (0, 100).
    EXPECT_EQ(centred.ToLocal(Vector2(0, 0)), Vector2(-100, 50));
    EXPECT_EQ(centred.ToLocal(Vector2(200, 100)), Vector2(100, -50));
    settings.pivot = Vector2(0, 0);
    EXPECT_EQ(TextGenerator::Measure("a", settings).ToLocal(Vector2(0, 0)), Vector2(0, 100));
}

TEST(MeasureTest, LayoutsOnSeveralThreadsMatchTheMainThread) {
    const std::vector<std::string> texts{kMixed, "あいうえお。かきくけこ", "<b>bold</b> <size=30>big</size>"};
    const auto settings = Settings(20, 90);
    std::vector<float> expected;
    for (const auto& text : texts) expected.push_back(TextGenerator::Generate(text, settings).preferredHeight());
    // Sized before the threads start and not resized afterwards, since the threads hold references
    // to its elements. Each thread appends only to its own vector, so the results need no lock and
    // are read after the joins.
    std::vector<std::vector<float>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round)
                for (const auto& text : texts) result.push_back(TextGenerator::Generate(text, settings).preferredHeight());
        });
    }
    for (auto& thread : threads) thread.join();
    // Each thread makes 20 rounds over the 3 texts and so records 60 heights; entry 4, for
    // example, belongs to text 4 % 3 = 1.
    for (const auto& result : results)
        for (std::size_t i = 0; i < result.size(); ++i) EXPECT_EQ(result[i], expected[i % texts.size()]);
}

}  // namespace
}  // namespace Engine
