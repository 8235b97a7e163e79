/*
 * Renders laid out text into images and judges it by its pixels: where the ink lies, how much
 * there is and in which colour. Generate places glyphs and mark bands, TextRenderer draws them
 * into a TextImage, and the tests find a glyph's pixels again through its position and bitmap size
 * in the layout. Position checks often allow a pixel or two because edges are antialiased, whereas
 * fully covered pixels must match their colour exactly. One test goes on through a texture and a
 * PNG file and back, where the row order turns over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TextTestSupport.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Utf16.h"
#include "engine/render/Texture2D.h"
#include "engine/text/TextRenderer.h"

namespace Engine {
namespace {

using namespace TextTesting;

// The most covered pixel inside a glyph's box.
Color32 DensestPixel(const TextImage& image, const TextGlyph& glyph) {
    // GetPixel throws outside the image, so the glyph's box must lie wholly inside it. The strict
    // comparison keeps the first of equally covered pixels, scanning row by row.
    Color32 densest;
    for (int y = glyph.y; y < glyph.y + glyph.bitmap->height; ++y)
        for (int x = glyph.x; x < glyph.x + glyph.bitmap->width; ++x)
            if (image.GetPixel(x, y).a > densest.a) densest = image.GetPixel(x, y);
    return densest;
}

InkBox GlyphInk(const TextImage& image, const TextGlyph& glyph) {
    // Alpha has to reach about half, 128, to count as ink here, so faint antialiased edges do not
    // widen the box and heights stay comparable between sizes.
    return Ink(image, glyph.x, glyph.y, glyph.x + glyph.bitmap->width, glyph.y + glyph.bitmap->height, 128);
}

TEST(RenderTest, ColourTagsColourTheirPixels) {
    auto settings = Settings(32);
    settings.color = Color::black();
    const TextLayout layout =
        TextGenerator::Generate("<color=#FF0000>■■</color>■<color=blue>■</color><color=#00FF0080>■</color>", settings);
    ASSERT_EQ(layout.glyphs().size(), 5u);
    const TextImage image = TextRenderer::RenderToImage(layout);

    const Color32 red = DensestPixel(image, layout.glyphs()[1]);
    EXPECT_EQ(red, Color32(255, 0, 0, 255));
    const Color32 plain = DensestPixel(image, layout.glyphs()[2]);
    EXPECT_EQ(plain, Color32(0, 0, 0, 255));
    const Color32 blue = DensestPixel(image, layout.glyphs()[3]);
    EXPECT_EQ(blue, Color32(0, 0, 255, 255));
    const Color32 halfGreen = DensestPixel(image, layout.glyphs()[4]);
    EXPECT_EQ(halfGreen.g, 255);
    EXPECT_NEAR(halfGreen.a, 128, 1);
    // A glyph's index counts the units of the source with its tags: 15 + 2 + 8 + 1 + 12 + 1 + 8 +
    // 17 puts the last square at 64.
    EXPECT_EQ(layout.glyphs()[4].index, Length16("<color=#FF0000>■■</color>■<color=blue>■</color><color=#00FF0080>"));
}

TEST(RenderTest, SizeTagsChangeGlyphHeight) {
    const TextLayout layout = TextGenerator::Generate(
        "<size=40>■</size>■<size=200%>■</size><size=+20>■</size><size=-10>■</size>", Settings(20));
    // At a base size of 20, 200% and +20 both come to 40, like the plain 40, and -10 comes to 10,
    // so three squares match and the last is half the untagged one.
    ASSERT_EQ(layout.glyphs().size(), 5u);
    const TextImage image = TextRenderer::RenderToImage(layout);
    const int big = GlyphInk(image, layout.glyphs()[0]).height();
    const int base = GlyphInk(image, layout.glyphs()[1]).height();
    EXPECT_NEAR(static_cast<double>(big) / base, 2.0, 0.2);
    EXPECT_NEAR(GlyphInk(image, layout.glyphs()[2]).height(), big, 1);
    EXPECT_NEAR(GlyphInk(image, layout.glyphs()[3]).height(), big, 1);
    EXPECT_NEAR(static_cast<double>(GlyphInk(image, layout.glyphs()[4]).height()) / base, 0.5, 0.15);
    // Glyphs of one line share the baseline: their ink ends on the same row.
    EXPECT_NEAR(GlyphInk(image, layout.glyphs()[0]).bottom, GlyphInk(image, layout.glyphs()[1]).bottom, 1);
}

TEST(RenderTest, BrokenTagsAreDrawnAsText) {
    const std::string text = "<colour=red>あ</colour><b>x";
    const TextLayout layout = TextGenerator::Generate(text, Settings(20));
    // The unknown tag name and the bold tag that is never closed stay plain text: 12 + 1 + 9 + 3 +
    // 1 units give 26 glyphs.
    EXPECT_EQ(static_cast<int>(layout.glyphs().size()), Length16(text)) << "every character of the tags is drawn";
    for (const auto& glyph : layout.glyphs()) EXPECT_EQ(glyph.color, Color32(0, 0, 0, 255));

    auto plain = Settings(20);
    plain.richText = false;
    EXPECT_EQ(TextGenerator::Generate("<b>x</b>", plain).glyphs().size(), 8u);
}

TEST(RenderTest, BoldThickensAndItalicSlants) {
    const TextImage regular = TextRenderer::RenderToImage("あいう", Settings(40));
    const TextImage bold = TextRenderer::RenderToImage("<b>あいう</b>", Settings(40));
    EXPECT_GT(Ink(bold).pixels, Ink(regular).pixels * 1.15);

    const TextImage upright = TextRenderer::RenderToImage("|", Settings(60));
    const TextImage slanted = TextRenderer::RenderToImage("<i>|</i>", Settings(60));
    // Compares the horizontal middle of the ink in the top and bottom quarters; a positive result
    // leans to the right. Ink from 30 to 34 at the top and from 20 to 24 at the bottom gives 32 -
    // 22 = 10.
    auto lean = [](const TextImage& image) {
        const InkBox all = Ink(image);
        const InkBox top = Ink(image, 0, all.top, image.width(), all.top + all.height() / 4);
        // The box's bottom is the last row with ink, so one is added to take that row into the
        // range.
        const InkBox bottom = Ink(image, 0, all.bottom - all.height() / 4, image.width(), all.bottom + 1);
        return (top.left + top.right) / 2.0 - (bottom.left + bottom.right) / 2.0;
    };
    EXPECT_NEAR(lean(upright), 0, 1);
    EXPECT_GT(lean(slanted), 3);
}

TEST(RenderTest, JapaneseParagraphProbes) {
    const std::string paragraph =
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
        "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。";
    auto settings = Settings(24, 320);
    settings.color = Color(0.1f, 0.2f, 0.6f, 1);
    const TextLayout layout = TextGenerator::Generate(paragraph, settings);
    const TextImage image = TextRenderer::RenderToImage(layout);
    ASSERT_EQ(image.width(), 320);
    // The image height is the layout's height rounded up. Taking off a thousandth first keeps
    // float noise from adding a row: 115.0004 gives 115, while 115.2 gives 116.
    ASSERT_EQ(image.height(), static_cast<int>(std::ceil(layout.preferredHeight() - 1e-3f)));
    ASSERT_GE(layout.lineCount(), 4);

    const Color32 ink(settings.color);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const TextLine& line = layout.lines()[i];
        const int top = static_cast<int>(line.top);
        const int bottom = static_cast<int>(line.top + line.height);
        const InkBox box = Ink(image, 0, top, image.width(), bottom);
        ASSERT_FALSE(box.empty()) << "line " << i;
        EXPECT_LE(box.right, static_cast<int>(line.x + line.width) + 2) << "line " << i;
        EXPECT_LE(box.left, 24 / 4) << "left aligned, line " << i;
        EXPECT_GT(box.height(), 24 / 2) << "line " << i;
        const std::string text = layout.LineText(i);
        // rfind with position 0 tests only the start of the string: it returns 0 when the line
        // begins with the character and npos otherwise.
        EXPECT_NE(text.rfind("。", 0), 0u) << "no line starts with 。: line " << i;
        EXPECT_NE(text.rfind("ー", 0), 0u) << "no line starts with ー: line " << i;
    }
    // Fully covered pixels have exactly the text's colour.
    int solid = 0;
    for (const Color32& pixel : image.pixels()) {
        if (pixel.a != 255) continue;
        ++solid;
        EXPECT_EQ(pixel, ink);
    }
    // Without this count the colour check would also pass on an image with no fully covered pixel
    // at all.
    EXPECT_GT(solid, 200);
    // Nothing is drawn below the last line's box.
    const TextLine& last = layout.lines().back();
    // The limit of 1 instead of 128 makes even a faint trace count as ink. When the last line ends
    // at the image's edge, the range has no rows.
    EXPECT_TRUE(Ink(image, 0, static_cast<int>(std::ceil(last.top + last.height)), image.width(), image.height(), 1)
                    .empty());

    settings.textAnchor = TextAnchor::UpperRight;
    const TextLayout right = TextGenerator::Generate(paragraph, settings);
    const TextImage rightImage = TextRenderer::RenderToImage(right);
    for (int i = 0; i < right.lineCount(); ++i) {
        const TextLine& line = right.lines()[i];
        EXPECT_FLOAT_EQ(line.x + line.width, 320) << "right aligned, line " << i;
        const InkBox box =
            Ink(rightImage, 0, static_cast<int>(line.top), rightImage.width(), static_cast<int>(line.top + line.height));
        EXPECT_GE(box.left, static_cast<int>(line.x) - 2) << "line " << i;
        // A line may end in 。, whose ink sits at the left of its cell, so the last inked column
        // may fall short of the edge by up to one character, 24 pixels.
        EXPECT_GT(box.right, 320 - 24) << "line " << i;
    }
}

TEST(RenderTest, JapaneseParagraphAsPngTexture) {
    auto settings = Settings(28, 360);
    settings.color = Color(0.8f, 0.1f, 0.1f, 1);
    settings.textAnchor = TextAnchor::UpperCenter;
    const std::string paragraph = "「こんにちは」と言った。今日は<color=#0000FF>青い</color>空で、<size=40>とても</size>気持ちがいい。";
    const TextLayout layout = TextGenerator::Generate(paragraph, settings);
    const TextImage image = TextRenderer::RenderToImage(layout);
    const auto texture = TextRenderer::ToTexture(image);
    ASSERT_EQ(texture->width(), image.width());
    ASSERT_EQ(texture->height(), image.height());
    // The texture's row 0 is the image's bottom row.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ASSERT_EQ(Color32(texture->GetPixel(x, image.height() - 1 - y)), image.GetPixel(x, y)) << x << "," << y;

    std::string pattern = (std::filesystem::temp_directory_path() / "plumetta-text-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const auto png = texture->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    // The temporary stream is closed at the end of the statement, which flushes the file before it
    // is read back.
    std::ofstream(folder / "paragraph.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    std::ifstream file(folder / "paragraph.png", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto decoded = Texture2D::Create(1, 1);
    ASSERT_TRUE(decoded->LoadImage(bytes));
    ASSERT_EQ(decoded->width(), image.width());
    ASSERT_EQ(decoded->height(), image.height());

    // Probes on the decoded file (y counted from the top): red ink, a blue run, centred lines.
    auto decodedAt = [&](int x, int y) { return Color32(decoded->GetPixel(x, image.height() - 1 - y)); };
    int red = 0;
    int blue = 0;
    for (const TextGlyph& glyph : layout.glyphs()) {
        Color32 densest;
        for (int y = glyph.y; y < glyph.y + glyph.bitmap->height; ++y)
            for (int x = glyph.x; x < glyph.x + glyph.bitmap->width; ++x)
                if (decodedAt(x, y).a > densest.a) densest = decodedAt(x, y);
        // An exact match needs a fully covered pixel in the glyph and a colour that blending, the
        // texture and the PNG have left unchanged.
        if (densest == Color32(settings.color)) ++red;
        if (densest == Color32(0, 0, 255, 255)) ++blue;
    }
    EXPECT_EQ(blue, 2);
    // No glyph may show a third colour or be missing from the file: the two counts have to add up
    // to the number of glyphs.
    EXPECT_EQ(red + blue, static_cast<int>(layout.glyphs().size()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const TextLine& line = layout.lines()[i];
        EXPECT_NEAR(line.x + line.width / 2, 180, 0.01) << "line " << i;
        // The starting values are the wrong way round on purpose: with no ink found, left stays
        // above right and the assertion below fails.
        int inkLeft = image.width();
        int inkRight = -1;
        for (int y = static_cast<int>(line.top); y < static_cast<int>(line.top + line.height); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (decodedAt(x, y).a < 128) continue;
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
        ASSERT_LE(inkLeft, inkRight) << "line " << i;
        EXPECT_GE(inkLeft, static_cast<int>(line.x) - 2) << "line " << i;
        EXPECT_LE(inkRight, static_cast<int>(line.x + line.width) + 2) << "line " << i;
    }
    std::filesystem::remove_all(folder);

    const auto empty = TextRenderer::RenderToTexture("", Settings(20));
    EXPECT_EQ(empty->width(), 1) << "a texture has at least one pixel";
    EXPECT_EQ(Color32(empty->GetPixel(0, 0)).a, 0);
}

TEST(RenderTest, DrawsIntoAnImageAtAnOriginAndClips) {
    const TextLayout layout = TextGenerator::Generate("■", Settings(20));
    TextImage image(100, 100, Color32(255, 255, 255, 255));
    // The origin moves the layout's upper left corner to (50, 40), so dark pixels are looked for
    // from there on and the 40 rows above must stay untouched.
    TextRenderer::Render(layout, image, Vector2Int(50, 40));
    EXPECT_EQ(image.GetPixel(0, 0), Color32(255, 255, 255, 255));
    int dark = 0;
    for (int y = 40; y < 70; ++y)
        for (int x = 50; x < 80; ++x) dark += image.GetPixel(x, y).r < 20 ? 1 : 0;
    EXPECT_GT(dark, 100) << "black over opaque white";
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(image.GetPixel(x, y), Color32(255, 255, 255, 255));

    // Glyphs partly or wholly outside the image are clipped.
    TextImage small(30, 30);
    TextRenderer::Render(layout, small, Vector2Int(-1000, 0));
    EXPECT_TRUE(Ink(small, 1).empty());
    // Only ten columns remain from column 20 on, fewer than the square needs, so its ink must
    // reach column 29, the last one, and stop there.
    TextRenderer::Render(layout, small, Vector2Int(20, 10));
    const InkBox clipped = Ink(small, 1);
    EXPECT_FALSE(clipped.empty());
    EXPECT_EQ(clipped.right, 29);
}

TEST(RenderTest, TranslucentColourKeepsItsHueOnATransparentImage) {
    auto settings = Settings(32);
    settings.color = Color(1, 0, 0, 0.5f);
    const TextLayout layout = TextGenerator::Generate("■", settings);
    const TextImage image = TextRenderer::RenderToImage(layout);
    const Color32 pixel = DensestPixel(image, layout.glyphs()[0]);
    // The image stores colour and alpha apart: half opacity lowers alpha to about 128 and leaves
    // red at 255. Multiplying alpha into the colour would halve the red as well.
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_NEAR(pixel.a, 128, 1);
}

TEST(RenderTest, BlendOverClearTakesTheColourWithItsCoverageAndOverInkMixes) {
    // Glyph pixels: an opaque colour at each coverage over a clear pixel, then again over itself.
    const Color32 colours[] = {Color32(0, 0, 0, 255), Color32(255, 255, 255, 255), Color32(12, 200, 77, 255)};
    for (const Color32 colour : colours) {
        // The value 300 lies beyond the range on purpose: coverage is capped at 255, as the
        // expected alpha below shows.
        for (int coverage : {1, 2, 127, 128, 254, 255, 300}) {
            TextImage image(2, 1);
            image.Blend(0, 0, colour, coverage);
            const int alpha = std::min(coverage, 255);
            EXPECT_EQ(image.GetPixel(0, 0), Color32(colour.r, colour.g, colour.b, static_cast<std::uint8_t>(alpha)))
                << "coverage " << coverage;
            image.Blend(0, 0, colour, coverage);
            const Color32 twice = image.GetPixel(0, 0);
            // A colour blended over itself may gain alpha but must not shift: at coverage 128 the
            // usual over rule raises alpha to about 192 in the second pass, while red stays put.
            EXPECT_EQ(twice.r, colour.r);
            EXPECT_GE(twice.a, alpha);
            EXPECT_EQ(image.GetPixel(1, 0), Color32(0, 0, 0, 0));
        }
    }
    // Over opaque white, half-covered black is mid grey; a translucent colour over clear keeps its hue.
    TextImage white(1, 1, Color32(255, 255, 255, 255));
    white.Blend(0, 0, Color32(0, 0, 0, 255), 128);
    EXPECT_NEAR(white.GetPixel(0, 0).r, 127, 1);
    EXPECT_EQ(white.GetPixel(0, 0).a, 255);
    TextImage clear(1, 1);
    clear.Blend(0, 0, Color32(255, 0, 0, 128), 255);
    EXPECT_EQ(clear.GetPixel(0, 0).r, 255);
    EXPECT_NEAR(clear.GetPixel(0, 0).a, 128, 1);
}

TEST(RenderTest, MarkDrawsABandBehindItsGlyphs) {
    auto settings = Settings(32);
    settings.color = Color::black();
    const std::string source = "x<mark=#FF0000FF>■■</mark>y";
    const TextLayout layout = TextGenerator::Generate(source, settings);
    ASSERT_EQ(layout.marks().size(), 1u);
    const TextMark& mark = layout.marks()[0];
    const TextLine& line = layout.lines()[0];
    // From the caret before the first marked glyph to the one after the last, over the line.
    EXPECT_FLOAT_EQ(mark.rect.xMin(), layout.CaretAt(Length16("x<mark=#FF0000FF>")).x);
    EXPECT_FLOAT_EQ(mark.rect.xMax(), layout.CaretAt(Length16("x<mark=#FF0000FF>■■")).x);
    EXPECT_FLOAT_EQ(mark.rect.yMin(), line.top);
    EXPECT_FLOAT_EQ(mark.rect.height(), line.height);
    EXPECT_EQ(mark.color, Color32(255, 0, 0, 255));

    const TextImage image = TextRenderer::RenderToImage(layout);
    const int middle = static_cast<int>((mark.rect.xMin() + mark.rect.xMax()) / 2);
    EXPECT_EQ(image.GetPixel(middle, static_cast<int>(line.top) + 1), Color32(255, 0, 0, 255))
        << "the band fills the line above the glyphs' ink";
    // Glyph 0 is the x, so index 1 is the first square, whose centre is fully covered.
    const TextGlyph& square = layout.glyphs()[1];
    EXPECT_EQ(image.GetPixel(square.x + square.bitmap->width / 2, square.y + square.bitmap->height / 2),
              Color32(0, 0, 0, 255))
        << "glyphs draw over the band";
    EXPECT_EQ(image.GetPixel(static_cast<int>(mark.rect.xMin()) - 2, static_cast<int>(line.top) + 1).a, 0)
        << "nothing before the marked run";
    EXPECT_EQ(image.GetPixel(static_cast<int>(mark.rect.xMax()) + 2, static_cast<int>(line.top) + 1).a, 0)
        << "nothing after it";
}

TEST(RenderTest, MarkCoversSpacesAndSpaceOnlyLinesButNotEmptyOnes) {
    auto settings = Settings(20);
    settings.color = Color(0, 0, 0, 0);
    // Lines: "a", " " (a space only), "" (empty), "b " (a trailing space).
    const TextLayout layout = TextGenerator::Generate("<mark=#0000FF80>a\n \n\nb </mark>", settings);
    ASSERT_EQ(layout.lineCount(), 4);
    ASSERT_EQ(layout.marks().size(), 3u);
    EXPECT_EQ(layout.marks()[0].line, 0);
    EXPECT_EQ(layout.marks()[1].line, 1);
    EXPECT_GT(layout.marks()[1].rect.width(), 0);
    EXPECT_EQ(layout.marks()[2].line, 3);
    // The line's own width leaves out the trailing space, so the band has to be wider than it.
    EXPECT_GT(layout.marks()[2].rect.width(), layout.lines()[3].width + 1) << "the trailing space is marked too";
    EXPECT_EQ(layout.marks()[2].color, Color32(0, 0, 255, 128));

    // With transparent glyphs only the bands show, at their own alpha.
    const TextImage image = TextRenderer::RenderToImage(layout);
    const TextMark& space = layout.marks()[1];
    const Color32 pixel = image.GetPixel(static_cast<int>(space.rect.center().x), static_cast<int>(space.rect.center().y));
    EXPECT_EQ(pixel.b, 255);
    EXPECT_NEAR(pixel.a, 128, 1);

    // A measured layout has no bands, as it has no glyphs.
    EXPECT_TRUE(TextGenerator::Measure("<mark=#0000FF80>a</mark>", settings).marks().empty());
}

TEST(RenderTest, MisuseIsReported) {
    const TextLayout measured = TextGenerator::Measure("あ", Settings(20));
    TextImage image(10, 10);
    // Measure places no glyphs, so there would be nothing to draw; Render refuses instead of
    // silently leaving the image blank.
    EXPECT_THROW(TextRenderer::Render(measured, image), InvalidOperationException);
    EXPECT_THROW(TextImage(-1, 10), ArgumentOutOfRangeException);
    EXPECT_THROW(TextImage(10, TextImage::MaxSide + 1), ArgumentOutOfRangeException);
    EXPECT_THROW(image.GetPixel(10, 0), ArgumentOutOfRangeException);

    auto huge = Settings(1000);
    huge.horizontalOverflow = HorizontalWrapMode::Overflow;
    // Without wrapping, the whole run is one line, and at size 1000 it is wider than the largest
    // side an image may have.
    EXPECT_THROW(TextRenderer::RenderToImage("ああああああああああああああああああああ", huge), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Engine
