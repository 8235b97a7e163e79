/*
 * Converts a finished layout into line and character records in the layout's local coordinates,
 * and tells whether a font can draw a character. Characters are counted in 16-bit units of the
 * source text, so units inside tags have records too.
 */
#include "engine/text/TextGeometry.h"

#include <algorithm>

#include "engine/core/Utf16.h"
#include "engine/text/Font.h"
#include "engine/text/FontFace.h"
#include "engine/text/TextLayout.h"

namespace Engine {

TextGeometry TextGeometry::FromLayout(const TextLayout& layout, float lineSpacing) {
    TextGeometry geometry;
    const int length = Length16(layout.text());
    // Empty text gives no records at all, not even for a line.
    if (length == 0) return geometry;
    const float spacing = std::max(0.0f, lineSpacing);
    geometry.lines.reserve(layout.lines().size());
    for (const TextLine& line : layout.lines()) {
        TextLineInfo info;
        info.startCharIdx = line.startIndex;
        // Layout line heights leave spacing out, so it is applied here: height 20 at spacing 1.5
        // gives 30, with a leading of 10.
        info.height = line.height * spacing;
        info.leading = line.height * (spacing - 1.0f);
        info.topY = layout.ToLocal({0, line.top}).y;
        geometry.lines.push_back(info);
    }
    geometry.characters.reserve(layout.carets().size());
    for (const TextCaret& caret : layout.carets())
        geometry.characters.push_back({layout.ToLocal({caret.x, 0}).x, caret.charWidth});
    const int shown = layout.visibleLineCount();
    // The first hidden line's start index equals the number of units before it.
    geometry.characterCountVisible =
        shown >= layout.lineCount() ? length : layout.lines()[static_cast<std::size_t>(shown)].startIndex;
    return geometry;
}

bool FontHasCharacter(const Font& font, char32_t character) {
    // Surrogate halves and values past the Unicode range are not characters.
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return false;
    for (const Font::Entry& entry : font.Chain(false, false))
        if (entry.face && entry.face->HasGlyph(character)) return true;
    return font.emojiFace() && font.emojiFace()->HasGlyph(character);
}

}  // namespace Engine
