#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/RichText.h"

namespace Engine {

class Font;
class FontFace;

// One positioned glyph, at the span's own size (layouts scale it for best fit). Offsets are in
// pixels, y upward.
struct ShapedGlyph {
    FontFace* face = nullptr;
    std::uint32_t glyphId = 0;
    int cluster = 0;  // visible index of the first unit the glyph stands for
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
    float size = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

struct ShapedText {
    // In logical order; clusters never decrease.
    std::vector<ShapedGlyph> glyphs;
    // prefixWidth[i]: the advance of every unit before i; one entry past the end.
    std::vector<double> prefixWidth;
    // Units where a caret may stand: the first unit of each cluster and each line separator.
    std::vector<bool> caretStop;
};

// Shapes a visible text with HarfBuzz, left to right, each text element with the first face of
// the font's chain that has all of its characters. Line separators are not shaped.
class TextShaper {
public:
    static ShapedText Shape(const Font& font, const RichText& text);

    // "\n", "\r", U+2028 and U+2029 end a line ("\r\n" counts as one).
    static bool IsLineSeparator(char16_t unit);
    // Width of the separator at `index` (1, or 2 for "\r\n").
    static int SeparatorLength(std::u16string_view text, int index);
};

}  // namespace Engine
