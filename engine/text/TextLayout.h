#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/text/GlyphCache.h"

namespace Engine {

// Layout space: origin at the top-left corner of the text's box, x to the right, y downward, one
// unit a pixel. Indices and lengths count 16-bit units of the text as given, tags included.

struct TextLine {
    // The line's units: [startIndex, startIndex + length). A line break character belongs to no
    // line; tags between two wrapped lines begin the second.
    int startIndex = 0;
    int length = 0;
    // Left end of the line after alignment, top of its box, its height and the baseline.
    float x = 0;
    float top = 0;
    float height = 0;
    float baseline = 0;
    // Without trailing white space, which hangs past the box.
    float width = 0;
};

// The caret in front of a unit. Units inside a text element (the second half of a surrogate
// pair, a combining mark) and inside tags share the caret of the element or character they belong
// to or precede; the last entry is the caret after the whole text.
struct TextCaret {
    float x = 0;
    float top = 0;
    float height = 0;
    int line = 0;
    // The advance of the element that starts here, 0 for the others.
    float charWidth = 0;

    Vector2 cursorPos() const { return {x, top}; }
};

// A glyph with ink, placed on whole pixels.
struct TextGlyph {
    std::shared_ptr<const GlyphBitmap> bitmap;
    int x = 0;
    int y = 0;
    Color32 color;
    int index = 0;  // the unit of the text it draws
    int line = 0;

    Rect rect() const {
        return Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(bitmap->width),
                    static_cast<float>(bitmap->height));
    }
};

// A highlight band behind a run of marked text on one line, in layout space: from the caret before
// the run to the caret after it (trailing white space included), over the line's whole height.
struct TextMark {
    Rect rect;
    Color32 color;
    int line = 0;
};

// A text laid out by TextGenerator.
class TextLayout {
public:
    TextLayout() = default;

    const std::string& text() const { return text_; }
    // Every line of the text, shown or not.
    const std::vector<TextLine>& lines() const { return lines_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // The first lines that a truncating box shows (all with vertical overflow).
    int visibleLineCount() const { return visibleLineCount_; }
    // The characters of a line, as UTF-8. ArgumentOutOfRangeException for a bad line.
    std::string LineText(int line) const;

    // Glyphs of the shown lines; empty for a layout that was only measured.
    const std::vector<TextGlyph>& glyphs() const { return glyphs_; }
    bool hasGlyphs() const { return hasGlyphs_; }
    // Highlight bands of the shown lines, in text order; empty for a layout that was only measured.
    const std::vector<TextMark>& marks() const { return marks_; }

    // One caret per unit of the text, and one after its end.
    const std::vector<TextCaret>& carets() const { return carets_; }
    // ArgumentOutOfRangeException outside 0 ... text length.
    const TextCaret& CaretAt(int index16) const;

    // The size the whole text needs: its widest line and the height of all its lines.
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }
    // The box: the bounded extents, else the preferred size on that side.
    Vector2 size() const { return size_; }
    // The font size used, which best fit may have chosen.
    int fontSizeUsedForBestFit() const { return fontSizeUsed_; }

    // A layout point in the box's local space: y upward, (0, 0) at the settings' pivot.
    Vector2 ToLocal(Vector2 layoutPoint) const;

private:
    friend class TextGenerator;

    std::string text_;
    std::vector<TextLine> lines_;
    int visibleLineCount_ = 0;
    std::vector<TextGlyph> glyphs_;
    std::vector<TextMark> marks_;
    bool hasGlyphs_ = false;
    std::vector<TextCaret> carets_;
    float preferredWidth_ = 0;
    float preferredHeight_ = 0;
    Vector2 size_;
    Vector2 pivot_;
    int fontSizeUsed_ = 0;
};

}  // namespace Engine
