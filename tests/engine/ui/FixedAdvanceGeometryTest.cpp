#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FixedAdvanceTextMeasurer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

// At font size 20 every character is 10 pixels wide and every line 20 high.
TextGenerationSettings Box(float width, float height, TextAnchor anchor = TextAnchor::UpperLeft) {
    TextGenerationSettings settings;
    settings.fontSize = 20;
    settings.generationExtents = {width, height};
    settings.textAnchor = anchor;
    settings.pivot = {0, 1};
    return settings;
}

std::vector<float> Xs(const TextGeometry& geometry) {
    std::vector<float> xs;
    for (const TextCharInfo& c : geometry.characters) xs.push_back(c.x);
    return xs;
}

}  // namespace

TEST(FixedAdvanceGeometryTest, LinesStartWhereTheirUnitsStartAndDroppedSpacesTakeNoCell) {
    FixedAdvanceTextMeasurer measurer;
    // "abc def" wraps after "abc" in a four-character box: the space at the break belongs to neither line.
    const TextGeometry geometry = measurer.Generate("abc def\ngh", Box(40, 0));
    ASSERT_EQ(geometry.lineCount(), 3);
    EXPECT_EQ(geometry.lines[0].startCharIdx, 0);
    EXPECT_EQ(geometry.lines[1].startCharIdx, 4);
    EXPECT_EQ(geometry.lines[2].startCharIdx, 8);
    EXPECT_FLOAT_EQ(geometry.lines[0].topY, 0);
    EXPECT_FLOAT_EQ(geometry.lines[1].topY, -20);
    EXPECT_FLOAT_EQ(geometry.lines[2].height, 20);
    EXPECT_FLOAT_EQ(geometry.lines[2].leading, 0);
    const std::vector<float> expected = {0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20};
    EXPECT_EQ(Xs(geometry), expected);
    EXPECT_FLOAT_EQ(geometry.characters[3].charWidth, 0);  // the dropped space
    EXPECT_FLOAT_EQ(geometry.characters[7].charWidth, 0);  // the line break
    EXPECT_FLOAT_EQ(geometry.characters[4].charWidth, 10);
    EXPECT_EQ(geometry.characterCountVisible, 10);
}

TEST(FixedAdvanceGeometryTest, PairsTagsAlignmentSpacingAndTruncation) {
    FixedAdvanceTextMeasurer measurer;
    // A pair is one cell over two units; a style tag's units take none.
    TextGenerationSettings settings = Box(100, 0, TextAnchor::UpperRight);
    settings.pivot = {0.5f, 0.5f};
    const TextGeometry geometry = measurer.Generate("a\xF0\x9F\x98\x80<b>c</b>", settings);
    ASSERT_EQ(geometry.characterCount(), 12);
    // Three cells right-aligned in a 100-wide box whose centre is x 0.
    EXPECT_FLOAT_EQ(geometry.characters[0].x, 20);
    EXPECT_FLOAT_EQ(geometry.characters[1].x, 30);
    EXPECT_FLOAT_EQ(geometry.characters[2].x, 30);
    EXPECT_FLOAT_EQ(geometry.characters[2].charWidth, 0);
    EXPECT_FLOAT_EQ(geometry.characters[3].x, 40);  // "<b>" sits at the caret
    EXPECT_FLOAT_EQ(geometry.characters[3].charWidth, 0);
    EXPECT_FLOAT_EQ(geometry.characters[6].x, 40);
    EXPECT_FLOAT_EQ(geometry.characters[6].charWidth, 10);
    EXPECT_FLOAT_EQ(geometry.characters[11].x, 50);  // the end, after "</b>"
    EXPECT_FLOAT_EQ(geometry.lines[0].topY, 10);     // a 20-high box around y 0

    TextGenerationSettings spaced = Box(100, 50);
    spaced.lineSpacing = 1.5f;
    const TextGeometry tall = measurer.Generate("a\nb\nc", spaced);
    EXPECT_FLOAT_EQ(tall.lines[1].topY, -30);
    EXPECT_FLOAT_EQ(tall.lines[0].height, 30);
    EXPECT_FLOAT_EQ(tall.lines[0].leading, 10);
    EXPECT_EQ(tall.characterCountVisible, 2);  // one 30-high line fits in 50, the rest do not
    EXPECT_TRUE(measurer.Generate("", Box(100, 0)).lines.empty());
}

TEST(FixedAdvanceGeometryTest, EveryCharacterButASurrogateHasAGlyph) {
    FixedAdvanceTextMeasurer measurer;
    EXPECT_TRUE(measurer.HasCharacter(nullptr, U'a'));
    EXPECT_TRUE(measurer.HasCharacter(nullptr, U'\U0001F600'));
    EXPECT_FALSE(measurer.HasCharacter(nullptr, 0xDC00));
}

TEST(GraphicDirtyCallbackTest, CallbacksHearVertexAndMaterialDirtyingUntilUnregistered) {
    TestClock clock;
    GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
    auto* image = GameObject::CreateUI("Image", GameObject::Find("Canvas")->transform())->AddComponent<Image>();
    int vertices = 0;
    int materials = 0;
    const auto verticesId = image->RegisterDirtyVerticesCallback([&] { ++vertices; });
    const auto materialsId = image->RegisterDirtyMaterialCallback([&] { ++materials; });
    image->SetColor(Color::red());
    image->SetMaterialDirty();
    EXPECT_EQ(vertices, 1);
    EXPECT_EQ(materials, 1);
    image->UnregisterDirtyVerticesCallback(verticesId);
    image->UnregisterDirtyMaterialCallback(materialsId);
    image->SetAllDirty();
    EXPECT_EQ(vertices, 1);
    EXPECT_EQ(materials, 1);
}
