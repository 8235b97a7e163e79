#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Vector2Int.h"
#include "engine/text/TextGenerationSettings.h"
#include "engine/text/TextImage.h"
#include "engine/text/TextLayout.h"

namespace Engine {

class Texture2D;

// Draws laid-out texts into images: highlight bands first, then coverage glyphs in their colour
// and colour glyphs (emoji) as they are, with the colour's alpha. Thread-safe.
class TextRenderer {
public:
    // Composites the layout's glyphs over the image, the layout's box placed with its top-left
    // corner at `origin` (image pixels, y downward); what falls outside is clipped.
    // InvalidOperationException for a layout that was only measured.
    static void Render(const TextLayout& layout, TextImage& image, Vector2Int origin = Vector2Int(0, 0));

    // The text alone on a transparent image of its box's size (whole pixels, rounded up).
    // ArgumentOutOfRangeException when that is larger than TextImage allows.
    static TextImage RenderToImage(std::string_view text, const TextGenerationSettings& settings);
    static TextImage RenderToImage(const TextLayout& layout);

    // The same as an RGBA32 texture (row 0 at the bottom), at least 1 x 1.
    static std::shared_ptr<Texture2D> RenderToTexture(std::string_view text, const TextGenerationSettings& settings);
    static std::shared_ptr<Texture2D> RenderToTexture(const TextLayout& layout);
    // An image's pixels as a texture of its size, rows flipped to bottom-up; at least 1 x 1.
    static std::shared_ptr<Texture2D> ToTexture(const TextImage& image);
};

}  // namespace Engine
