#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"
#include "engine/core/Utf16.h"
#include "engine/text/Font.h"
#include "engine/text/TextGenerator.h"
#include "engine/text/TextGeometry.h"

using namespace Engine;
using namespace Engine::TextTesting;

TEST(TextGeometryTest, LinesAndCaretsInTheBoxsLocalSpace) {
    const std::string text = "ab\n" + Emoji + "c";
    TextGenerationSettings settings = Settings(20, 200, 0);
    settings.pivot = {0, 1};  // local (0, 0) is the box's top-left corner
    settings.lineSpacing = 1.5f;
    const TextLayout layout = TextGenerator::Measure(text, settings);
    const TextGeometry geometry = TextGeometry::FromLayout(layout, settings.lineSpacing);

    ASSERT_EQ(geometry.lineCount(), 2);
    EXPECT_EQ(geometry.lines[0].startCharIdx, 0);
    EXPECT_EQ(geometry.lines[1].startCharIdx, 3);
    EXPECT_FLOAT_EQ(geometry.lines[0].topY, 0);
    // The next line's top is one spaced line height further down.
    EXPECT_NEAR(geometry.lines[1].topY, -geometry.lines[0].height, 0.01f);
    EXPECT_NEAR(geometry.lines[0].leading, geometry.lines[0].height / 3, 0.01f);

    // One entry per unit and one for the end.
    ASSERT_EQ(geometry.characterCount(), Length16(text) + 1);
    EXPECT_FLOAT_EQ(geometry.characters[0].x, 0);
    EXPECT_GT(geometry.characters[1].x, geometry.characters[0].x);
    EXPECT_GT(geometry.characters[0].charWidth, 0);
    // The pair's second unit shares the caret of the first and has no width of its own.
    EXPECT_FLOAT_EQ(geometry.characters[3].x, 0);
    EXPECT_GT(geometry.characters[3].charWidth, 0);
    EXPECT_FLOAT_EQ(geometry.characters[4].x, geometry.characters[3].x);
    EXPECT_FLOAT_EQ(geometry.characters[4].charWidth, 0);
    EXPECT_EQ(geometry.characterCountVisible, Length16(text));
}

TEST(TextGeometryTest, TheVisibleCountEndsAtTheFirstLineABoxCutsOff) {
    TextGenerationSettings settings = Settings(20, 200, 0);
    const float lineHeight = TextGenerator::Measure("a", settings).preferredHeight();
    settings.generationExtents.y = lineHeight * 2.5f;
    const TextGeometry geometry = TextGeometry::FromLayout(TextGenerator::Measure("a\nbb\nccc\nd", settings), 1);
    EXPECT_EQ(geometry.lineCount(), 4);
    EXPECT_EQ(geometry.characterCountVisible, 5);  // "a\nbb\n": the third line does not fit
    EXPECT_TRUE(TextGeometry::FromLayout(TextGenerator::Measure("", settings), 1).lines.empty());
}

TEST(TextGeometryTest, FontsTellWhichCharactersTheyDraw) {
    const Font& font = *Font::Default();
    EXPECT_TRUE(FontHasCharacter(font, U'a'));
    EXPECT_TRUE(FontHasCharacter(font, U'\u3042'));  // hiragana a, from the CJK face
    EXPECT_FALSE(FontHasCharacter(font, 0xD83D));    // half of a pair is no character
    EXPECT_FALSE(FontHasCharacter(font, 0x110000));
    EXPECT_FALSE(FontHasCharacter(font, U'\U0010FFFD'));  // private use, drawn by no face
}
