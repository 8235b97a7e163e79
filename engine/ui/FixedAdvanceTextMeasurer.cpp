/*
 * Lays out text on a grid in which each character is equally wide, and derives sizes, quads and
 * caret positions from that grid. Text is decoded from UTF-8, stripped of style tags if rich, and
 * broken into lines by PlaceLines, which the other steps build on. The preferred sizes and the
 * best-fit search need just the widths and the line count. PopulateMesh and Generate both go
 * through Place, which settles the font size first, then the lines, then where the block sits in
 * the box, so quads and carets agree. Characters keep their UTF-16 offset in the source text
 * throughout, so results can be indexed by it.
 */
#include "engine/ui/FixedAdvanceTextMeasurer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Utf16.h"
#include "engine/render/Texture.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
namespace {

// Zero, negative, infinite and NaN extents all mean "no limit". Callers pass a width of 0 to turn
// wrapping off.
bool Bounded(float extent) { return extent > 0 && std::isfinite(extent); }

// A code point of the text and the 16-bit offset it starts at.
struct FixedAdvanceChar {
    char32_t c;
    // Stays an offset into the source text after tags are removed, so it can't be replaced by the
    // index in the vector.
    int unit;
};
using FixedAdvanceChars = std::vector<FixedAdvanceChar>;

// UTF-8 to code points; a malformed sequence becomes U+FFFD (one unit).
FixedAdvanceChars Decode(std::string_view text) {
    FixedAdvanceChars out;
    out.reserve(text.size());
    int unit = 0;
    std::size_t i = 0;
    auto push = [&](char32_t cp) {
        out.push_back({cp, unit});
        unit += cp > 0xFFFF ? 2 : 1;
    };
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that can't start one,
        // such as a stray continuation byte. For C3 A9 the length is 2, and the bits combine as
        // (0x03 << 6) | 0x29 = 0xE9.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the text is replaced byte by byte: a final E2 82 gives
        // two U+FFFD.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            push(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c >> 6) != 0x2) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) {
            push(U'\uFFFD');
            // Skips just the lead byte, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        push(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Length of a style tag starting at `at` ('<'), or 0 when it is not one.
std::size_t StyleTagLength(const FixedAdvanceChars& s, std::size_t at) {
    std::size_t close = at;
    while (close < s.size() && s[close].c != U'>') ++close;
    // Without a closing '>' the '<' is ordinary text and stays visible.
    if (close == s.size()) return 0;
    std::u32string body;
    for (std::size_t k = at + 1; k < close; ++k) body.push_back(s[k].c);
    bool closing = !body.empty() && body[0] == U'/';
    if (closing) body.erase(0, 1);
    std::u32string name = body.substr(0, body.find(U'='));
    const bool hasValue = name.size() != body.size();
    const bool plain = name == U"b" || name == U"i";
    const bool valued = name == U"color" || name == U"size" || name == U"material" || name == U"mark";
    if (!plain && !valued) return 0;
    // A closing tag must not carry a value: "</color>" gives 8, "</color=red>" gives 0 and stays
    // in the text.
    if (closing) return hasValue ? 0 : close - at + 1;
    // b and i take no value, while the other names need a non-empty one. "<b>" gives 3 and
    // "<color=red>" 11, but "<b=1>", "<color>" and "<color=>" all give 0.
    if (plain ? hasValue : body.size() <= name.size() + 1) return 0;
    return close - at + 1;
}

// Tags are dropped one by one without matching openers to closers, so a lone "</b>" disappears
// too.
FixedAdvanceChars StripTags(const FixedAdvanceChars& s) {
    FixedAdvanceChars out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (s[i].c == U'<')
            if (std::size_t length = StyleTagLength(s, i)) {
                i += length;
                continue;
            }
        out.push_back(s[i++]);
    }
    return out;
}

// Trailing spaces don't count, leading ones do: "ab  " is 2 cells wide and "  ab" is 4. Alignment
// and fitting therefore ignore spaces that hang at a line's end.
float VisibleWidth(const FixedAdvanceChars& line, float advance) {
    std::size_t end = line.size();
    while (end > 0 && line[end - 1].c == U' ') --end;
    return static_cast<float>(end) * advance;
}

}  // namespace

// Both values are factors of the font size: an advance of 0.5 makes a cell 10 wide at size 20.
FixedAdvanceTextMeasurer::FixedAdvanceTextMeasurer(float advance, float lineHeight)
    : advance_(advance), lineHeight_(lineHeight) {}

float FixedAdvanceTextMeasurer::LineStep(int fontSize, float lineSpacing) const {
    return static_cast<float>(fontSize) * lineHeight_ * lineSpacing;
}

// Breaks the text greedily, word by word. Empty text has no lines, but any other text has at least
// one, even if it consists of nothing but tags.
std::vector<FixedAdvanceTextMeasurer::PlacedLine> FixedAdvanceTextMeasurer::PlaceLines(std::string_view text,
                                                                                       bool richText, int fontSize,
                                                                                       float maxWidth) const {
    std::vector<PlacedLine> lines;
    if (text.empty()) return lines;
    FixedAdvanceChars chars = Decode(text);
    if (richText) chars = StripTags(chars);
    const float advance = advance_ * static_cast<float>(Mathf::Max(fontSize, 1));
    const bool wrap = Bounded(maxWidth);
    // Whole characters per line when wrapping (at least one, so a narrow box still progresses).
    const std::size_t perLine =
        wrap ? static_cast<std::size_t>(Mathf::Max(1, Mathf::FloorToInt((maxWidth + 0.001f) / advance))) : 0;

    FixedAdvanceChars current;
    int currentStart = 0;
    bool startKnown = true;  // the line's first unit, until a wrap starts a line at its first character
    auto finish = [&](int nextStart, bool nextKnown) {
        PlacedLine line;
        line.width = VisibleWidth(current, advance);
        // The first line and lines after '\n' start at a known offset, even if a tag or a dropped
        // space comes first there. A wrapped line starts at its first kept character; a wrap is
        // followed by at least one, so the 0 passed as nextStart is not used.
        line.startIndex = startKnown || current.empty() ? currentStart : current.front().unit;
        for (const FixedAdvanceChar& c : current) {
            line.characters.push_back(c.c);
            line.units.push_back(c.unit);
        }
        lines.push_back(std::move(line));
        current.clear();
        currentStart = nextStart;
        startKnown = nextKnown;
    };
    std::size_t i = 0;
    while (i < chars.size()) {
        const FixedAdvanceChar c = chars[i];
        if (c.c == U'\n') {
            // The next line starts just past the break, so an empty line still has its own start:
            // "a\n" gives lines starting at 0 and 2.
            finish(c.unit + 1, true);
            ++i;
            continue;
        }
        // Spaces are added without a width check, so they may run past the limit. Whether to break
        // is decided when the next word arrives.
        if (c.c == U' ') {
            current.push_back(c);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < chars.size() && chars[end].c != U' ' && chars[end].c != U'\n') ++end;
        const FixedAdvanceChars word(chars.begin() + static_cast<std::ptrdiff_t>(i),
                                     chars.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
        if (!wrap) {
            current.insert(current.end(), word.begin(), word.end());
            continue;
        }
        std::size_t used = current.size();
        // False for an empty line and for one that holds just spaces, as trailing spaces have no
        // visible width.
        bool lineHasWord = VisibleWidth(current, advance) > 0;
        if (lineHasWord && used + word.size() > perLine) {
            // Spaces at the break belong to neither line.
            while (!current.empty() && current.back().c == U' ') current.pop_back();
            // With 5 characters per line, "ab cdef" would need 3 + 4 = 7, so "ab" is finished here
            // and "cdef" starts the next line at offset 3.
            finish(0, false);
            used = 0;
        } else if (!lineHasWord && used + word.size() > perLine) {
            // Leading spaces are given up when the word doesn't fit behind them, which avoids a
            // blank line before it.
            current.clear();
            used = 0;
        }
        // A word longer than a line breaks between characters.
        std::size_t at = 0;
        // `used` is either 0 or leaves room for the whole word, so the unsigned subtraction can't
        // wrap around. With 5 per line "abcdefgh" splits into "abcde" and "fgh"; a word of exactly
        // 5 skips the loop, so no empty line follows it.
        while (word.size() - at > perLine - used) {
            const std::size_t take = perLine - used;
            current.insert(current.end(), word.begin() + static_cast<std::ptrdiff_t>(at),
                           word.begin() + static_cast<std::ptrdiff_t>(at + take));
            at += take;
            finish(0, false);
            used = 0;
        }
        current.insert(current.end(), word.begin() + static_cast<std::ptrdiff_t>(at), word.end());
    }
    // Closes the last line even when it is empty, so text ending in '\n' counts one more line.
    finish(0, false);
    return lines;
}

// Keeps the characters and width of each placed line and drops the source offsets, for callers
// that just measure.
std::vector<FixedAdvanceTextMeasurer::Line> FixedAdvanceTextMeasurer::Layout(std::string_view text, bool richText,
                                                                             int fontSize, float maxWidth) const {
    std::vector<Line> lines;
    for (PlacedLine& placed : PlaceLines(text, richText, fontSize, maxWidth))
        lines.push_back({std::move(placed.characters), placed.width});
    return lines;
}

// Passing 0 turns wrapping off, so this is the widest line between explicit breaks. It is measured
// at settings.fontSize, without the best-fit search.
float FixedAdvanceTextMeasurer::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    float width = 0;
    for (const Line& line : Layout(text, settings.richText, settings.fontSize, 0)) width = Mathf::Max(width, line.width);
    return width;
}

float FixedAdvanceTextMeasurer::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    const float wrapWidth =
        settings.horizontalOverflow == HorizontalWrapMode::Wrap ? settings.generationExtents.x : 0.0f;
    // Wrapping can add lines, so the width must be settled before the height. Empty text yields no
    // lines and a height of 0.
    const auto lines = Layout(text, settings.richText, settings.fontSize, wrapWidth);
    return static_cast<float>(lines.size()) * LineStep(settings.fontSize, settings.lineSpacing);
}

// Tests one candidate size. Only sides that wrap or truncate and have a usable extent can reject
// it; a side that may overflow accepts any size. The 0.001 slack absorbs float rounding when the
// text fills the box exactly.
bool FixedAdvanceTextMeasurer::Fits(std::string_view text, const TextGenerationSettings& settings, int fontSize) const {
    const Vector2 box = settings.generationExtents;
    const bool boundedWidth = settings.horizontalOverflow == HorizontalWrapMode::Wrap && Bounded(box.x);
    const bool boundedHeight = settings.verticalOverflow == VerticalWrapMode::Truncate && Bounded(box.y);
    const auto lines = Layout(text, settings.richText, fontSize, boundedWidth ? box.x : 0.0f);
    // Lines are already wrapped to the box, but each holds at least one character, so a single
    // cell wider than the box is caught here.
    if (boundedWidth)
        for (const Line& line : lines)
            if (line.width > box.x + 0.001f) return false;
    if (boundedHeight && static_cast<float>(lines.size()) * LineStep(fontSize, settings.lineSpacing) > box.y + 0.001f)
        return false;
    return true;
}

int FixedAdvanceTextMeasurer::FontSizeFor(std::string_view text, const TextGenerationSettings& settings) const {
    if (!settings.resizeTextForBestFit) return settings.fontSize;
    const int smallest = Mathf::Max(1, settings.resizeTextMinSize);
    const int largest = Mathf::Max(smallest, settings.resizeTextMaxSize);
    // Goes down from the largest size, so the first that fits is the biggest. With limits 10 and
    // 40 it tries 40 to 11, then returns 10 untested, even if that overflows. Each try lays the
    // text out again.
    for (int size = largest; size > smallest; --size)
        if (Fits(text, settings, size)) return size;
    return smallest;
}

// Adds one quad per visible character, each spanning the full 0 to 1 texture range. No texture
// goes with them, so the result is null.
std::shared_ptr<Texture> FixedAdvanceTextMeasurer::PopulateMesh(std::string_view text,
                                                                const TextGenerationSettings& settings,
                                                                VertexHelper& vh) {
    const Placement placement = Place(text, settings);
    const auto& lines = placement.lines;
    if (lines.empty()) return nullptr;
    const Block& block = placement.block;
    const float advance = block.advance;
    const float glyphHeight = block.glyphHeight;
    const float boxWidth = block.boxWidth;
    const float boxHeight = block.boxHeight;
    const Color32 color = settings.color;
    // Layout y grows downward from the top of the box, local y upward from the pivot. In a box 100
    // high with pivot.y 0.5, y = 20 becomes 80 - 50 = 30.
    auto toLocal = [&](float x, float y) {
        return Vector3(x - settings.pivot.x * boxWidth, (boxHeight - y) - settings.pivot.y * boxHeight, 0);
    };
    for (std::size_t i = 0; i < block.shown; ++i) {
        const PlacedLine& line = lines[i];
        const float lineTop = block.top + static_cast<float>(i) * block.step;
        const float x = block.LineX(line.width);
        for (std::size_t k = 0; k < line.characters.size(); ++k) {
            const char32_t c = line.characters[k];
            // Blanks get no quad but still use up a cell, because positions come from the index k.
            if (c == U' ' || c == U'\t') continue;
            const float left = x + static_cast<float>(k) * advance;
            // Read before the corners are added, so the triangle indices stay right when the
            // helper already holds vertices.
            const int start = vh.currentVertCount();
            vh.AddVert(toLocal(left, lineTop + glyphHeight), color, Vector4(0, 0));
            vh.AddVert(toLocal(left, lineTop), color, Vector4(0, 1));
            vh.AddVert(toLocal(left + advance, lineTop), color, Vector4(1, 1));
            vh.AddVert(toLocal(left + advance, lineTop + glyphHeight), color, Vector4(1, 0));
            vh.AddTriangle(start, start + 1, start + 2);
            vh.AddTriangle(start + 2, start + 3, start);
        }
    }
    return nullptr;
}

float FixedAdvanceTextMeasurer::Block::LineX(float width) const {
    return column == 0 ? 0 : column == 1 ? (boxWidth - width) * 0.5f : boxWidth - width;
}

FixedAdvanceTextMeasurer::Placement FixedAdvanceTextMeasurer::Place(std::string_view text,
                                                                    const TextGenerationSettings& settings) const {
    const int fontSize = FontSizeFor(text, settings);
    const Vector2 extents = settings.generationExtents;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap && Bounded(extents.x);
    Placement placement;
    placement.lines = PlaceLines(text, settings.richText, fontSize, wrap ? extents.x : 0.0f);
    // The block stays at its defaults here, so callers must check for empty lines before they read
    // it.
    if (placement.lines.empty()) return placement;
    float widest = 0;
    for (const PlacedLine& line : placement.lines) widest = Mathf::Max(widest, line.width);
    placement.block = PlaceBlock(widest, placement.lines.size(), fontSize, settings);
    return placement;
}

// Runs after line breaking because an unbounded side of the box takes its size from the text: the
// widest line, or the line count times the step.
FixedAdvanceTextMeasurer::Block FixedAdvanceTextMeasurer::PlaceBlock(float widest, std::size_t lineCount, int fontSize,
                                                                     const TextGenerationSettings& settings) const {
    const Vector2 extents = settings.generationExtents;
    Block block;
    block.advance = advance_ * static_cast<float>(fontSize);
    block.step = LineStep(fontSize, settings.lineSpacing);
    block.glyphHeight = static_cast<float>(fontSize) * lineHeight_;
    block.boxWidth = Bounded(extents.x) ? extents.x : widest;
    block.boxHeight = Bounded(extents.y) ? extents.y : static_cast<float>(lineCount) * block.step;
    block.shown = lineCount;
    // Only whole lines are shown: a height of 50 with a step of 20 leaves 2. The small slack keeps
    // a line that fits exactly from being lost to rounding.
    if (settings.verticalOverflow == VerticalWrapMode::Truncate && Bounded(extents.y))
        block.shown = std::min(block.shown, static_cast<std::size_t>(Mathf::Max(
                                                0, Mathf::FloorToInt((block.boxHeight + 0.001f) / block.step))));
    const int anchor = static_cast<int>(settings.textAnchor);
    // Relies on the anchors being numbered row by row, three to a row: 5 gives column 2 and row 1,
    // the middle right.
    block.column = anchor % 3;
    const int row = anchor / 3;
    const float blockHeight = static_cast<float>(block.shown) * block.step;
    // Uses the shown lines alone. Two lines of 20 in a box of 50 start at 0, 5 or 10; three lines
    // that may overflow start at 0, -5 or -10, so a middle or bottom block sticks out above the
    // box.
    block.top = row == 0 ? 0 : row == 1 ? (block.boxHeight - blockHeight) * 0.5f : block.boxHeight - blockHeight;
    return block;
}

// Reports a position for each UTF-16 unit of the source text, in three passes: cells of placed
// characters, then carets for the units without one, then the visible count. Lines cut off by
// truncation get positions too.
TextGeometry FixedAdvanceTextMeasurer::Generate(std::string_view text, const TextGenerationSettings& settings) {
    TextGeometry geometry;
    const Placement placement = Place(text, settings);
    const auto& lines = placement.lines;
    if (lines.empty()) return geometry;
    const Block& block = placement.block;
    const float advance = block.advance;
    const float step = block.step;
    const float left = -settings.pivot.x * block.boxWidth;
    // The top of the box relative to the pivot. Subtracting a layout y from it gives the same
    // local y as in PopulateMesh.
    const float up = (1.0f - settings.pivot.y) * block.boxHeight;

    const int length = lines.back().units.empty() ? lines.back().startIndex : lines.back().units.back() + 1;
    const int units = Mathf::Max(length, Length16(text));
    // The extra entry is the caret position after the last character.
    std::vector<bool> placed(static_cast<std::size_t>(units) + 1, false);
    geometry.characters.assign(static_cast<std::size_t>(units) + 1, TextCharInfo{});
    std::vector<float> lineStarts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PlacedLine& line = lines[i];
        const float x = block.LineX(line.width);
        geometry.lines.push_back({line.startIndex, step, up - (block.top + static_cast<float>(i) * step),
                                  step - block.glyphHeight});
        lineStarts.push_back(left + x);
        for (std::size_t k = 0; k < line.characters.size(); ++k) {
            const auto unit = static_cast<std::size_t>(line.units[k]);
            if (unit >= placed.size()) continue;
            const float cellX = left + x + static_cast<float>(k) * advance;
            geometry.characters[unit] = {cellX, advance};
            placed[unit] = true;
            // A character above U+FFFF takes two units. The second gets the same x and no width,
            // so the pair counts as one cell.
            if (line.characters[k] > 0xFFFF && unit + 1 < placed.size()) {
                geometry.characters[unit + 1] = {cellX, 0};
                placed[unit + 1] = true;
            }
        }
    }
    // Units that take no cell (line breaks, tags, spaces dropped at a wrap) sit where the caret is.
    std::size_t line = 0;
    float caret = lineStarts.front();
    // Units are walked in text order, so the caret follows the last cell passed and jumps when a
    // new line starts. For "a\nb" with cells 5 wide and a left edge at 0, the units get x 0, 5, 0
    // and 5: a, the break, b and the end.
    for (std::size_t unit = 0; unit < placed.size(); ++unit) {
        while (line + 1 < lines.size() && static_cast<int>(unit) >= lines[line + 1].startIndex) {
            ++line;
            caret = lineStarts[line];
        }
        if (placed[unit]) {
            // The second half of a pair shares its first half's cell.
            if (geometry.characters[unit].charWidth > 0)
                caret = geometry.characters[unit].x + geometry.characters[unit].charWidth;
            continue;
        }
        geometry.characters[unit] = {caret, 0};
    }
    // When lines are cut off, the count stops at the first unit of the first hidden line, so it
    // includes breaks and tags before it.
    geometry.characterCountVisible = block.shown >= lines.size() ? units : lines[block.shown].startIndex;
    return geometry;
}

// The font plays no part: any code point up to U+10FFFF is accepted except the surrogates, which
// are halves of UTF-16 pairs and not characters.
bool FixedAdvanceTextMeasurer::HasCharacter(const std::shared_ptr<Font>&, char32_t character) {
    return character <= 0x10FFFF && !(character >= 0xD800 && character <= 0xDFFF);
}

}  // namespace Engine
