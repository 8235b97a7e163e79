#pragma once

#include <vector>

namespace Engine {

class Font;
class TextLayout;

// A laid-out text as caret and selection work reads it, in pixels of the layout, in the box's
// local space: x to the right and y upward from the box's pivot.

struct TextLineInfo {
    // The first 16-bit unit of the line.
    int startCharIdx = 0;
    // From the line's top to the next line's top: the line's own height times the line spacing.
    float height = 0;
    // The top edge of the line.
    float topY = 0;
    // What the line spacing adds below the line's own height (negative for a spacing below 1).
    float leading = 0;
};

struct TextCharInfo {
    // The caret in front of the unit.
    float x = 0;
    // The advance of the text element that starts at the unit; 0 for the other units of an element.
    float charWidth = 0;
};

struct TextGeometry {
    // Every line of the text, shown or not; none for an empty text.
    std::vector<TextLineInfo> lines;
    // One entry per 16-bit unit of the text, then one for the end of the text.
    std::vector<TextCharInfo> characters;
    // The units up to the end of the last line the box shows (the whole text when every line is
    // shown).
    int characterCountVisible = 0;

    int lineCount() const { return static_cast<int>(lines.size()); }
    int characterCount() const { return static_cast<int>(characters.size()); }

    // The geometry of a layout made with this line spacing (TextGenerator::Measure or Generate).
    static TextGeometry FromLayout(const TextLayout& layout, float lineSpacing);
};

// Whether a face of the font's regular chain, or its colour emoji face, draws the character.
// False for a code point that is no character (a surrogate, past U+10FFFF).
bool FontHasCharacter(const Font& font, char32_t character);

}  // namespace Engine
