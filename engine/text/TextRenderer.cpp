/*
 * Turns a finished layout into pixels, in up to three stages that build on each other. Render
 * composites bands and glyphs into an image the caller owns; RenderToImage first sizes a clear
 * image from the layout's box and then calls Render; RenderToTexture passes that image on to
 * ToTexture, which flips the rows. The overloads that take a string generate the layout first. No
 * state is kept between calls, and each drawing helper clips to the image before it touches a
 * pixel.
 */
#include "engine/text/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/render/Texture2D.h"
#include "engine/text/TextGenerator.h"

namespace Engine {
namespace {

// The part of a glyph's bitmap that lands inside the image, in bitmap pixels: [x0, x1) x [y0, y1).
struct Visible {
    // The callers unpack these by position with a structured binding, so the declaration order x0,
    // x1, y0, y1 is part of the contract.
    int x0, x1, y0, y1;

    // A 10 pixel wide bitmap at left = -3 in an 8 pixel wide image gives x0 = 3 and x1 = min(10,
    // 11) = 10. Wholly outside, at left = -12, x0 = 12 is past x1 = 10 and the loops don't run.
    Visible(const GlyphBitmap& bitmap, const TextImage& image, int left, int top)
        : x0(std::max(0, -left)),
          x1(std::min(bitmap.width, image.width() - left)),
          y0(std::max(0, -top)),
          y1(std::min(bitmap.height, image.height() - top)) {}
};

void DrawCoverage(const TextGlyph& glyph, TextImage& image, int left, int top) {
    const GlyphBitmap& bitmap = *glyph.bitmap;
    const auto [x0, x1, y0, y1] = Visible(bitmap, image, left, top);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.width;
        for (int x = x0; x < x1; ++x)
            if (row[x]) image.Blend(left + x, top + y, glyph.color, row[x]);
    }
}

void DrawColor(const TextGlyph& glyph, TextImage& image, int left, int top) {
    const GlyphBitmap& bitmap = *glyph.bitmap;
    const auto [x0, x1, y0, y1] = Visible(bitmap, image, left, top);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.width * 4;
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* pixel = row + x * 4;
            const int alpha = pixel[3];
            if (alpha == 0) continue;
            // Colour glyphs are premultiplied; the image is not.
            auto straight = [&](int channel) { return static_cast<std::uint8_t>(std::min(255, channel * 255 / alpha)); };
            // Dividing by alpha undoes the premultiplication: a channel of 64 at alpha 128 becomes
            // 127. Only the alpha of the text's colour is applied, so an emoji fades with the text
            // but keeps its own hues. The result already carries the glyph's alpha, hence the full
            // coverage of 255 in the blend.
            const Color32 color(straight(pixel[0]), straight(pixel[1]), straight(pixel[2]),
                                static_cast<std::uint8_t>(alpha * glyph.color.a / 255));
            image.Blend(left + x, top + y, color, 255);
        }
    }
}

// Whole pixels whose centres lie inside the band.
void DrawMark(const TextMark& mark, TextImage& image, int left, int top) {
    // Rounding an edge selects pixels by their centres: a band from 2.4 to 5.6 covers pixels 2 to
    // 5. Two bands that share an edge value round it alike, so they neither overlap nor leave a
    // gap, which would show with a translucent colour.
    const auto edge = [](float value) { return static_cast<int>(std::lround(value)); };
    const int x0 = std::max(0, left + edge(mark.rect.xMin()));
    const int x1 = std::min(image.width(), left + edge(mark.rect.xMax()));
    const int y0 = std::max(0, top + edge(mark.rect.yMin()));
    const int y1 = std::min(image.height(), top + edge(mark.rect.yMax()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) image.Blend(x, y, mark.color, 255);
}

}  // namespace

void TextRenderer::Render(const TextLayout& layout, TextImage& image, Vector2Int origin) {
    if (!layout.hasGlyphs())
        throw InvalidOperationException("The layout was only measured; make it with TextGenerator::Generate to draw it.");
    // Bands lie behind every glyph.
    for (const TextMark& mark : layout.marks()) DrawMark(mark, image, origin.x, origin.y);
    for (const TextGlyph& glyph : layout.glyphs()) {
        const int left = origin.x + glyph.x;
        const int top = origin.y + glyph.y;
        if (glyph.bitmap->color)
            DrawColor(glyph, image, left, top);
        else
            DrawCoverage(glyph, image, left, top);
    }
}

TextImage TextRenderer::RenderToImage(std::string_view text, const TextGenerationSettings& settings) {
    return RenderToImage(TextGenerator::Generate(text, settings));
}

TextImage TextRenderer::RenderToImage(const TextLayout& layout) {
    const auto side = [](float extent, const char* name) {
        // The small allowance stops float noise from adding a pixel: 100.0004 gives 100, while
        // 100.5 still gives 101.
        const float rounded = std::ceil(extent - 1e-3f);
        // Written as a negation so that NaN, which fails every comparison, throws too. It must
        // come before the cast to int, which is undefined for a value that int can't hold.
        if (!(rounded <= static_cast<float>(TextImage::MaxSide)))
            throw ArgumentOutOfRangeException(name, "The text is too large to draw into one image.");
        return std::max(0, static_cast<int>(rounded));
    };
    TextImage image(side(layout.size().x, "width"), side(layout.size().y, "height"));
    Render(layout, image);
    return image;
}

std::shared_ptr<Texture2D> TextRenderer::RenderToTexture(std::string_view text, const TextGenerationSettings& settings) {
    return ToTexture(RenderToImage(text, settings));
}

std::shared_ptr<Texture2D> TextRenderer::RenderToTexture(const TextLayout& layout) {
    return ToTexture(RenderToImage(layout));
}

std::shared_ptr<Texture2D> TextRenderer::ToTexture(const TextImage& image) {
    auto texture = Texture2D::Create(std::max(1, image.width()), std::max(1, image.height()));
    if (image.width() == 0 || image.height() == 0) return texture;
    // Straight into the texture, bottom row first: every text drawn goes through here.
    const std::span<Color32> pixels = texture->pixelBuffer();
    const auto width = static_cast<std::ptrdiff_t>(image.width());
    for (int row = 0; row < image.height(); ++row) {
        // Texture row 0 takes the image's last row: with a height of 3, rows 0, 1, 2 read image
        // rows 2, 1, 0. Both sides have the same width here, because images with a zero side have
        // already returned.
        const auto first = image.pixels().begin() + static_cast<std::ptrdiff_t>(image.height() - 1 - row) * width;
        std::copy(first, first + width, pixels.begin() + static_cast<std::ptrdiff_t>(row) * width);
    }
    texture->Apply();
    return texture;
}

}  // namespace Engine
