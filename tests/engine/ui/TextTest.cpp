#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/ui/FixedAdvanceTextMeasurer.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"

using namespace Engine;
using namespace UiTest;

namespace {

TextGenerationSettings Settings(int fontSize, Vector2 extents = {}) {
    TextGenerationSettings s;
    s.fontSize = fontSize;
    s.generationExtents = extents;
    return s;
}

// The top-left corner of each glyph quad (its second vertex).
std::vector<Vector2> GlyphTopLefts(const Mesh& mesh) {
    std::vector<Vector2> corners;
    for (std::size_t i = 1; i < mesh.vertices.size(); i += 4) corners.push_back({mesh.vertices[i].x, mesh.vertices[i].y});
    return corners;
}

}  // namespace

TEST(FixedAdvanceTextMeasurerTest, MeasuresWrapsAndStripsStyleTags) {
    TestClock clock;
    FixedAdvanceTextMeasurer measurer;  // half an em per character, one em per line
    struct Case {
        std::string text;
        bool richText;
        float wrapWidth;
        float width;   // unwrapped
        float height;  // wrapped at wrapWidth
    };
    const std::vector<Case> cases = {
        {"Hello", true, 0, 50, 20},
        {"Hello world", true, 60, 110, 40},         // breaks at the space
        {"Hello   world  ", true, 0, 130, 20},      // trailing spaces take no width
        {"abcdefghijkl", true, 50, 120, 60},        // a long word breaks between characters
        {"one\ntwo\n", true, 0, 30, 60},            // line feeds start lines, the last one empty
        {"<b>Hi</b> <color=#ff0000>x</color>", true, 0, 40, 20},
        {"<b>Hi</b>", false, 0, 90, 20},            // without rich text the tags are text
        {"<u>Hi</u>", true, 0, 90, 20},             // not a style tag
        {"\xE6\x97\xA5\xE6\x9C\xAC", true, 0, 20, 20},  // two code points
        {"", true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextGenerationSettings s = Settings(20, {c.wrapWidth, 0});
        s.richText = c.richText;
        EXPECT_FLOAT_EQ(measurer.GetPreferredWidth(c.text, s), c.width);
        EXPECT_FLOAT_EQ(measurer.GetPreferredHeight(c.text, s), c.height);
    }
    // Line spacing multiplies the line step; Overflow does not wrap.
    TextGenerationSettings spaced = Settings(20, {60, 0});
    spaced.lineSpacing = 1.5f;
    EXPECT_FLOAT_EQ(measurer.GetPreferredHeight("Hello world", spaced), 60);
    spaced.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_FLOAT_EQ(measurer.GetPreferredHeight("Hello world", spaced), 30);
}

TEST(FixedAdvanceTextMeasurerTest, BestFitTakesTheLargestSizeThatFits) {
    TestClock clock;
    FixedAdvanceTextMeasurer measurer;
    TextGenerationSettings s = Settings(14, {100, 20});
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 10;
    s.resizeTextMaxSize = 40;
    EXPECT_EQ(measurer.FontSizeFor("abcd", s), 20);  // one line: its height decides
    // Eight characters stay on one line up to size 25; larger sizes wrap onto two lines, taller
    // than the box.
    s.generationExtents = {100, 50};
    EXPECT_EQ(measurer.FontSizeFor("abcdefgh", s), 25);
    // Nothing fits: the minimum.
    s.generationExtents = {100, 5};
    EXPECT_EQ(measurer.FontSizeFor("abcdefgh", s), 10);
    // Without best fit the font size stands.
    s.resizeTextForBestFit = false;
    EXPECT_EQ(measurer.FontSizeFor("abcdefgh", s), 14);
}

namespace {

struct FixedAdvanceScope {
    FixedAdvanceScope() { ITextMeasurer::SetCurrent(std::make_shared<FixedAdvanceTextMeasurer>()); }
    ~FixedAdvanceScope() { ITextMeasurer::SetCurrent(nullptr); }
};

class TextComponentTest : public ::testing::Test {
protected:
    TestClock clock;
    FixedAdvanceScope fixedAdvance;  // glyph cells the cases below can compute by hand
    Canvas* canvas = OverlayCanvas(800, 600);
    Text* text = nullptr;

    Text* MakeText(Vector2 size, const std::string& value, int fontSize = 20) {
        text = Node("text", canvas->transform(), size)->AddComponent<Text>();
        text->SetFontSize(fontSize);
        text->SetText(value);
        return text;
    }
    const Mesh& Build() {
        Canvas::ForceUpdateCanvases();
        return text->canvasRenderer()->mesh();
    }
};

// Answers fixed sizes, to show texts re-measure when the measurer changes.
class FixedSizeMeasurer : public ITextMeasurer {
public:
    float GetPreferredWidth(std::string_view, const TextGenerationSettings&) override { return 77; }
    float GetPreferredHeight(std::string_view, const TextGenerationSettings&) override { return 33; }
    std::shared_ptr<Texture> PopulateMesh(std::string_view, const TextGenerationSettings& settings,
                                          VertexHelper& vh) override {
        lastSettings = settings;
        vh.AddVert({1, 2, 0}, Color32(255, 255, 255, 255), Vector4(0, 0));
        return nullptr;
    }
    TextGenerationSettings lastSettings;
};

struct MeasurerScope {
    explicit MeasurerScope(std::shared_ptr<ITextMeasurer> m) : previous(ITextMeasurer::Current()) {
        ITextMeasurer::SetCurrent(std::move(m));
    }
    ~MeasurerScope() { ITextMeasurer::SetCurrent(previous); }
    std::shared_ptr<ITextMeasurer> previous;
};

}  // namespace

TEST_F(TextComponentTest, AlignmentPlacesTheLinesInTheRect) {
    MakeText({100, 40}, "ab");
    struct Case {
        TextAnchor anchor;
        Vector2 firstGlyphTopLeft;  // local space, pivot at the rect's centre
    };
    const std::vector<Case> cases = {
        {TextAnchor::UpperLeft, {-50, 20}},   {TextAnchor::UpperCenter, {-10, 20}}, {TextAnchor::UpperRight, {30, 20}},
        {TextAnchor::MiddleLeft, {-50, 10}},  {TextAnchor::MiddleCenter, {-10, 10}}, {TextAnchor::MiddleRight, {30, 10}},
        {TextAnchor::LowerLeft, {-50, 0}},    {TextAnchor::LowerCenter, {-10, 0}},  {TextAnchor::LowerRight, {30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Enums::ToString(c.anchor)));
        text->SetAlignment(c.anchor);
        std::vector<Vector2> glyphs = GlyphTopLefts(Build());
        ASSERT_EQ(glyphs.size(), 2u);
        ExpectNear(glyphs[0], c.firstGlyphTopLeft);
        ExpectNear(glyphs[1], c.firstGlyphTopLeft + Vector2(10, 0));
    }
}

TEST_F(TextComponentTest, OverflowModesDecideWhatIsShown) {
    MakeText({60, 30}, "Hello world");
    // Wrapped to two lines, of which only the first fits in 30.
    EXPECT_EQ(Build().vertices.size(), 5u * 4);
    text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(Build().vertices.size(), 10u * 4);
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    std::vector<Vector2> glyphs = GlyphTopLefts(Build());
    ASSERT_EQ(glyphs.size(), 10u);
    EXPECT_NEAR(glyphs.back().x, -30 + 100, 1e-4f);  // one line running past the rect
    EXPECT_NEAR(glyphs.back().y, 15, 1e-4f);

    // Best fit shrinks the text into the rect.
    text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    text->SetVerticalOverflow(VerticalWrapMode::Truncate);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(4);
    text->SetResizeTextMaxSize(40);
    const Mesh& fitted = Build();
    ASSERT_FALSE(fitted.vertices.empty());
    // Two lines of size 15 (30 high) with 8 characters per line of 60.
    EXPECT_NEAR(fitted.vertices[1].y - fitted.vertices[0].y, 15, 1e-4f);
    EXPECT_EQ(fitted.vertices.size(), 10u * 4);
}

TEST_F(TextComponentTest, PreferredSizesFollowTheTextAndTheCanvasScale) {
    MakeText({60, 30}, "Hello world");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 110);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 40);  // wrapped at the rect's 60
    text->SetText("Hi");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 20);
    text->SetFontSize(30);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 30);
    text->SetLineSpacing(2);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 60);

    // At scale 2 the text is laid out at twice the pixels and measured back in canvas units.
    text->SetLineSpacing(1);
    canvas->SetScaleFactor(2);
    EXPECT_FLOAT_EQ(text->pixelsPerUnit(), 2);
    EXPECT_EQ(text->GetGenerationSettings({60, 30}).fontSize, 60);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 30);
    std::vector<Vector2> glyphs = GlyphTopLefts(Build());
    ASSERT_EQ(glyphs.size(), 2u);
    ExpectNear(glyphs[0], {-30, 15});
    ExpectNear(glyphs[1], {-15, 15});
}

TEST_F(TextComponentTest, TextsMeasureWithTheCurrentMeasurer) {
    MakeText({60, 30}, "Hello");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 50);
    auto fixed = std::make_shared<FixedSizeMeasurer>();
    {
        MeasurerScope scope(fixed);
        EXPECT_FLOAT_EQ(text->preferredWidth(), 77);
        EXPECT_FLOAT_EQ(text->preferredHeight(), 33);
        text->SetAlignment(TextAnchor::LowerRight);
        Build();
        EXPECT_EQ(fixed->lastSettings.textAnchor, TextAnchor::LowerRight);
        EXPECT_EQ(fixed->lastSettings.fontSize, 20);
        ExpectNear(fixed->lastSettings.generationExtents, {60, 30});
        ExpectNear(fixed->lastSettings.pivot, {0.5f, 0.5f});
        EXPECT_EQ(text->canvasRenderer()->mesh().vertices.size(), 1u);
    }
    EXPECT_FLOAT_EQ(text->preferredWidth(), 50);

    // A text's own measurer wins over the current one.
    text->SetMeasurer(fixed);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 77);
}
