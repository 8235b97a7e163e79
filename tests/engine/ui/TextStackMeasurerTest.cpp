/*
 * Checks the text measurer that is in place when a test installs none, from preferred width to the
 * finished mesh and texture. A test creates a canvas and Text nodes, sets their properties, and
 * calls Canvas::ForceUpdateCanvases before it reads the renderer's mesh or the main texture. The
 * whole text becomes one texture on one quad, so drawing is checked by counting pixels and sharing
 * by comparing texture pointers. Pixel counts and the width bound are loose, as glyph shapes come
 * from fonts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "engine/text/TextGenerator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextStackMeasurer.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;
using UiTest::Node;
using UiTest::OverlayCanvas;

TEST(TextStackMeasurerTest, TextsUseTheTextStackByDefault) {
    TestClock clock;
    EXPECT_NE(dynamic_cast<TextStackMeasurer*>(ITextMeasurer::CurrentRef()), nullptr);

    Canvas* canvas = OverlayCanvas(800, 600);
    Text* text = Node("text", canvas->transform(), {300, 60})->AddComponent<Text>();
    text->SetFontSize(24);
    text->SetText("こんにちは、世界");
    // The canvas is at scale 1, so the component's width and the generator's width are in the same
    // unit and compare without conversion.
    TextGenerationSettings settings = text->GetGenerationSettings({0, 0});
    EXPECT_FLOAT_EQ(text->preferredWidth(), TextGenerator::GetPreferredWidth("こんにちは、世界", settings));
    // Eight cells of 24 px make 192; the bound of 144 leaves room for tighter spacing.
    EXPECT_GT(text->preferredWidth(), 24.0f * 6);  // eight full-width characters, a little tighter at most
}

TEST(TextStackMeasurerTest, TheMeshIsOneQuadOverTheBoxTexturedWithTheText) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    Text* text = Node("text", canvas->transform(), {200, 50})->AddComponent<Text>();
    text->SetFontSize(30);
    text->SetColor(Color(1, 0, 0, 1));
    text->SetText("赤い文字");
    Canvas::ForceUpdateCanvases();

    const Mesh& mesh = text->canvasRenderer()->mesh();
    // Four vertices for four characters: the quad belongs to the text as a whole, not to a glyph.
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The pivot sits at the rect's centre: the quad spans the whole box around it.
    EXPECT_NEAR(mesh.vertices[0].x, -100, 0.01f);
    EXPECT_NEAR(mesh.vertices[0].y, -25, 0.01f);
    EXPECT_NEAR(mesh.vertices[2].x, 100, 0.01f);
    EXPECT_NEAR(mesh.vertices[2].y, 25, 0.01f);
    // The vertex colour stays white: the colour is in the texture.
    EXPECT_EQ(mesh.colors[0], Color32(255, 255, 255, 255));

    auto* texture = dynamic_cast<Texture2D*>(text->mainTexture());
    ASSERT_NE(texture, nullptr);
    // At scale 1 the texture has one pixel per canvas unit of the 200 x 50 box.
    EXPECT_EQ(texture->width(), 200);
    EXPECT_EQ(texture->height(), 50);
    // The thresholds accept nearly pure red, so blended pixels at glyph edges may fall out of the
    // count.
    int red = 0;
    for (const Color32& p : texture->GetPixels32())
        if (p.a > 128 && p.r > 200 && p.g < 60 && p.b < 60) ++red;
    EXPECT_GT(red, 50);
}

TEST(TextStackMeasurerTest, AnEmptyOrBlankTextHasNoMesh) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    Text* text = Node("text", canvas->transform(), {200, 50})->AddComponent<Text>();
    text->SetText("   ");
    Canvas::ForceUpdateCanvases();
    // Spaces alone leave no vertices at all, rather than a quad with a clear texture.
    EXPECT_TRUE(text->canvasRenderer()->mesh().vertices.empty());
}

TEST(TextStackMeasurerTest, AMarkedBlankTextStillDrawsItsBand) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    Text* text = Node("text", canvas->transform(), {200, 50})->AddComponent<Text>();
    // Without rich text the tags would be characters to draw instead of a mark.
    text->SetSupportRichText(true);
    // A fully transparent text colour leaves the mark as the only source of visible pixels.
    text->SetColor(Color(0, 0, 0, 0));
    text->SetText("<mark=#00FF00FF>   </mark>");
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(text->canvasRenderer()->mesh().vertices.size(), 4u);
    auto* texture = dynamic_cast<Texture2D*>(text->mainTexture());
    ASSERT_NE(texture, nullptr);
    int green = 0;
    // The band is opaque and flat, so an exact colour match works here, unlike with glyph edges.
    for (const Color32& p : texture->GetPixels32()) green += p == Color32(0, 255, 0, 255) ? 1 : 0;
    EXPECT_GT(green, 50);
}

TEST(TextStackMeasurerTest, TheSameTextInTheSameBoxIsDrawnOnceAndItsTextureShared) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    // Texts from this helper differ in name and box only, so each inequality below comes from a
    // single change: `wider` in its box, `red` in its colour.
    const auto make = [&](const char* name, Vector2 box) {
        Text* text = Node(name, canvas->transform(), box)->AddComponent<Text>();
        text->SetFontSize(24);
        text->SetText("またね");
        return text;
    };
    Text* first = make("first", {200, 50});
    Text* twin = make("twin", {200, 50});
    Text* wider = make("wider", {260, 50});
    Text* red = make("red", {200, 50});
    red->SetColor(Color(1, 0, 0, 1));
    Canvas::ForceUpdateCanvases();
    // Checked first, because two null textures would also compare equal.
    ASSERT_NE(first->mainTexture(), nullptr);
    EXPECT_EQ(twin->mainTexture(), first->mainTexture());
    EXPECT_NE(wider->mainTexture(), first->mainTexture());
    EXPECT_NE(red->mainTexture(), first->mainTexture());

    // Switched off and on, as a pooled list cell is: the same pixels without drawing them again.
    Texture* before = first->mainTexture();
    first->gameObject()->SetActive(false);
    Canvas::ForceUpdateCanvases();
    first->gameObject()->SetActive(true);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(first->mainTexture(), before);

    // A new text is drawn anew, and the old one comes back with its own pixels.
    first->SetText("いま見たよ");
    // `twin` still shows the old text, so the last comparison is with a texture that has stayed in
    // use.
    Canvas::ForceUpdateCanvases();
    EXPECT_NE(first->mainTexture(), before);
    first->SetText("またね");
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(first->mainTexture(), twin->mainTexture());
}

TEST(TextStackMeasurerTest, LongTextsAreNotKept) {
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    std::string longText;
    // Each of these characters takes three bytes in UTF-8, so the text is 200 characters or 600
    // bytes.
    for (int i = 0; i < 200; ++i) longText += "あ";
    Text* one = Node("one", canvas->transform(), {600, 400})->AddComponent<Text>();
    Text* two = Node("two", canvas->transform(), {600, 400})->AddComponent<Text>();
    for (Text* text : {one, two}) text->SetText(longText);
    Canvas::ForceUpdateCanvases();
    ASSERT_NE(one->mainTexture(), nullptr);
    // Text, box and settings are the same for both, which for a short text would mean one shared
    // texture; here each gets its own.
    EXPECT_NE(one->mainTexture(), two->mainTexture());
}
