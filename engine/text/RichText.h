#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

struct RichTextStyle {
    RichTextStyle() = default;
    RichTextStyle(Color color, float size, bool bold, bool italic) : color(color), size(size), bold(bold), italic(italic) {}

    Color color = Color::black();
    float size = 14;
    bool bold = false;
    bool italic = false;
    // The band drawn behind the glyphs, when `marked`.
    bool marked = false;
    Color mark = Color(0, 0, 0, 0);

    bool operator==(const RichTextStyle& other) const {
        return color.Equals(other.color) && size == other.size && bold == other.bold && italic == other.italic &&
               marked == other.marked && (!marked || mark.Equals(other.mark));
    }
};

// A run of visible text in one style; start and end count 16-bit units of the visible text.
struct RichTextSpan {
    int start = 0;
    int end = 0;
    RichTextStyle style;
};

// A text with its style tags taken out. The tags:
//   <b>...</b>  <i>...</i>
//   <color=#RRGGBB>, <color=#RRGGBBAA> or <color=red> (a named colour) ... </color>
//   <size=N> (pixels), <size=+N> / <size=-N> (relative), <size=N%> (of the current size) ... </size>
//   <mark=#RRGGBBAA> (or any colour <color> takes) ... </mark>: a band in that colour behind the text
// Tag names and colour names ignore case; a value may be quoted. A tag counts only with its
// closing tag; tags close innermost first, and a closing tag also ends the unclosed tags opened
// inside it (those stay text). Anything else that looks like a tag, an unknown name, a bad value
// or a tag without its partner, stays in the text as it stands.
class RichText {
public:
    static constexpr float MinSize = 1;
    // Sizes set by tags stay at or below MaxSize() pixels, or the base size when that is larger,
    // so a text from another user cannot ask for huge glyphs. The setting "RichTextMaxSize"
    // changes the bound, within 1 to HardMaxSize.
    static constexpr float DefaultMaxSize = 256;
    static constexpr float HardMaxSize = 1000;
    static float MaxSize();

    // Without `enabled` every character is visible in the base style.
    static RichText Parse(std::u16string_view source, const RichTextStyle& base, bool enabled = true);

    const std::u16string& visibleText() const { return visible_; }
    int visibleLength() const { return static_cast<int>(visible_.size()); }
    int sourceLength() const { return static_cast<int>(visibleOfSource_.size()) - 1; }
    // In order, covering the visible text; a single empty span for an empty text.
    const std::vector<RichTextSpan>& spans() const { return spans_; }
    const RichTextStyle& StyleAt(int visibleIndex) const;

    // The source index of a visible unit; the visible length maps to the source length.
    int SourceIndexOf(int visibleIndex) const;
    // The first visible unit at or after a source index (inside a tag: the one after the tag).
    int VisibleIndexOf(int sourceIndex) const;

    // The closing tags, innermost first, of the tags still open at a source index; appended to a
    // cut prefix they keep its tags whole.
    std::u16string ClosingTagsAt(int sourceIndex) const;

private:
    struct OpenTag {
        int end = 0;         // source index just after the opening tag
        int closeStart = 0;  // source index of its closing tag
        std::u16string closer;
    };

    std::u16string visible_;
    std::vector<int> sourceOfVisible_;
    std::vector<int> visibleOfSource_;
    std::vector<RichTextSpan> spans_;
    std::vector<OpenTag> tags_;
};

}  // namespace Engine
