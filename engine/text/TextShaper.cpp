/*
 * Turns the visible text of a rich text into positioned glyphs, running widths and caret stops.
 * Shape replaces control characters, cuts the text at line separators and hands each stretch to
 * ShapeParagraph. That walks it by text element, picks a face for each one and joins neighbours
 * with equal face and size into runs, which ShapeRun passes to HarfBuzz. Indices stay those of the
 * whole visible text throughout, so the results can be written straight into shared per-unit
 * arrays. The break iterator and the HarfBuzz buffer are kept per thread and reused between calls.
 */
#include "engine/text/TextShaper.h"

#include <memory>

#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "engine/core/Exceptions.h"
#include "engine/text/Font.h"
#include "engine/text/FontFace.h"

namespace Engine {
namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;
constexpr char32_t kEmojiPresentationSelector = 0xFE0F;
constexpr char32_t kCombiningKeycap = 0x20E3;

// Each thread creates its iterator on first use and keeps it, as an iterator holds its text and
// position and can't serve two threads at once. If creation throws, the thread's next call tries
// again.
icu::BreakIterator& ClusterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !created)
            throw SystemException(std::string("Cannot create the text element iterator: ") + u_errorName(status));
        return created;
    }();
    return *breaks;
}

struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

// The thread keeps ownership; callers must not destroy the buffer, and must clear it before adding
// text.
hb_buffer_t* ShapingBuffer() {
    thread_local std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    return buffer.get();
}

// Tabs shape as spaces and other control characters as nothing, keeping every index.
std::u16string ShapingText(const std::u16string& visible) {
    std::u16string text = visible;
    for (char16_t& unit : text) {
        if (unit == u'\t')
            unit = u' ';
        else if (u_charType(unit) == U_CONTROL_CHAR && !TextShaper::IsLineSeparator(unit))
            unit = kZeroWidthSpace;
    }
    return text;
}

// Characters that draw nothing must not disqualify a face: a heart followed by U+FE0F can use a
// face that has the heart but no glyph for the selector.
bool NeedsNoGlyph(UChar32 c) {
    return c == kZeroWidthSpace || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool Covers(const FontFace& face, const std::u16string& text, int start, int end) {
    for (int i = start; i < end;) {
        UChar32 c;
        U16_NEXT(text.data(), i, end, c);
        if (!NeedsNoGlyph(c) && !face.HasGlyph(static_cast<char32_t>(c))) return false;
    }
    return true;
}

// The element must not be empty, as its first character is read unconditionally. The scan catches
// sequences whose first character is text by default: the keycap "1", U+FE0F, U+20E3 starts with a
// plain digit.
bool PrefersEmoji(const std::u16string& text, int start, int end) {
    UChar32 first;
    int i = start;
    U16_NEXT(text.data(), i, end, first);
    if (u_hasBinaryProperty(first, UCHAR_EMOJI_PRESENTATION)) return true;
    for (i = start; i < end;) {
        UChar32 c;
        U16_NEXT(text.data(), i, end, c);
        if (c == static_cast<UChar32>(kEmojiPresentationSelector) || c == static_cast<UChar32>(kCombiningKeycap))
            return true;
    }
    return false;
}

// Tries a face that covers the whole element, then one that has at least its first character, then
// the front of the chain, so the element always gets a single face and its marks stay in the same
// run as their base. The chain must not be empty.
Font::Entry ChooseFace(const Font& font, const std::vector<Font::Entry>& chain, const std::u16string& text,
                       int start, int end) {
    if (font.hasColorEmoji() && PrefersEmoji(text, start, end) && Covers(*font.emojiFace(), text, start, end))
        return Font::Entry{font.emojiFace(), false, false};
    for (const auto& entry : chain)
        if (Covers(*entry.face, text, start, end)) return entry;
    UChar32 first;
    int i = start;
    U16_NEXT(text.data(), i, end, first);
    for (const auto& entry : chain)
        if (entry.face->HasGlyph(static_cast<char32_t>(first))) return entry;
    return chain.front();
}

struct Run {
    int start = 0;
    int end = 0;
    Font::Entry face;
    float size = 0;
};

void ShapeRun(const std::u16string& text, const Run& run, ShapedText& shaped, std::vector<double>& unitAdvance) {
    hb_buffer_t* buffer = ShapingBuffer();
    hb_buffer_clear_contents(buffer);
    // The whole text is passed with the run as a range: HarfBuzz then sees the neighbouring
    // characters as context, and its cluster values are indices into the whole text, as the arrays
    // below expect.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(run.start), run.end - run.start);
    // No bidirectional reordering: every run goes left to right.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    // Fills in only what is still unset, here the script; the direction and language set above
    // stay.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(run.face.face->shapingFont(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float scale = run.size / static_cast<float>(run.face.face->unitsPerEm());
    const float bold = run.face.syntheticBold ? FontFace::SyntheticBoldStrength(run.size) : 0.0f;
    for (unsigned g = 0; g < count; ++g) {
        ShapedGlyph glyph;
        glyph.face = run.face.face;
        glyph.glyphId = infos[g].codepoint;
        glyph.cluster = static_cast<int>(infos[g].cluster);
        // Advances come in font units: 512 at size 32 with 2048 units per em is 8 pixels. A glyph
        // without advance, such as a combining mark, gets no bold widening, or it would push the
        // following text away.
        glyph.advance = positions[g].x_advance * scale + (positions[g].x_advance != 0 ? bold : 0.0f);
        glyph.offsetX = positions[g].x_offset * scale;
        glyph.offsetY = positions[g].y_offset * scale;
        glyph.size = run.size;
        glyph.syntheticBold = run.face.syntheticBold;
        glyph.syntheticItalic = run.face.syntheticItalic;
        // The first unit of a cluster collects the advances of all its glyphs. The other units
        // keep 0 and get no caret stop, so a ligature is as wide as one unit and has no caret
        // inside.
        unitAdvance[static_cast<std::size_t>(glyph.cluster)] += glyph.advance;
        shaped.caretStop[static_cast<std::size_t>(glyph.cluster)] = true;
        shaped.glyphs.push_back(glyph);
    }
}

void ShapeParagraph(const Font& font, const RichText& rich, const std::u16string& text, int start, int end,
                    ShapedText& shaped, std::vector<double>& unitAdvance) {
    if (start == end) return;
    // A read-only alias that copies nothing, so positions from the iterator are relative to
    // `start`.
    const icu::UnicodeString alias(false, text.data() + start, end - start);
    icu::BreakIterator& breaks = ClusterBreaks();
    breaks.setText(alias);
    Run run;
    bool open = false;
    for (int32_t at = breaks.first(), next = breaks.next(); next != icu::BreakIterator::DONE;
         at = next, next = breaks.next()) {
        const int elementStart = start + at;
        const int elementEnd = start + next;
        // An element takes the style of its first unit, even if another style begins inside it.
        const RichTextStyle& style = rich.StyleAt(elementStart);
        const Font::Entry face =
            ChooseFace(font, font.Chain(style.bold, style.italic), text, elementStart, elementEnd);
        // Only face, synthetic styles and size split a run. Any other style change leaves it
        // whole, so kerning and ligatures work across it.
        const bool sameRun = open && run.face.face == face.face && run.face.syntheticBold == face.syntheticBold &&
                             run.face.syntheticItalic == face.syntheticItalic && run.size == style.size;
        if (sameRun) {
            run.end = elementEnd;
            continue;
        }
        if (open) ShapeRun(text, run, shaped, unitAdvance);
        run = Run{elementStart, elementEnd, face, style.size};
        open = true;
    }
    if (open) ShapeRun(text, run, shaped, unitAdvance);
    // The iterator outlives this call but `alias` doesn't, so it is pointed at a string that lives
    // as long as the program.
    static const icu::UnicodeString empty;
    breaks.setText(empty);
}

}  // namespace

bool TextShaper::IsLineSeparator(char16_t unit) {
    return unit == u'\n' || unit == u'\r' || unit == 0x2028 || unit == 0x2029;
}

// `index` must be inside the text and at a separator; any unit other than a "\r" before "\n"
// counts as 1.
int TextShaper::SeparatorLength(std::u16string_view text, int index) {
    const auto at = static_cast<std::size_t>(index);
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

ShapedText TextShaper::Shape(const Font& font, const RichText& rich) {
    const std::u16string text = ShapingText(rich.visibleText());
    const int length = static_cast<int>(text.size());
    ShapedText shaped;
    shaped.caretStop.assign(static_cast<std::size_t>(length) + 1, false);
    std::vector<double> unitAdvance(static_cast<std::size_t>(length), 0.0);
    int start = 0;
    // Runs to `length` inclusive so that the last paragraph, which no separator ends, is shaped
    // too. For "a\r\nb" the paragraphs are [0, 1) and [3, 4), with caret stops at 0, 1, 3 and 4
    // but none between "\r" and "\n".
    for (int i = 0; i <= length; ++i) {
        if (i < length && !IsLineSeparator(text[static_cast<std::size_t>(i)])) continue;
        ShapeParagraph(font, rich, text, start, i, shaped, unitAdvance);
        if (i == length) break;
        shaped.caretStop[static_cast<std::size_t>(i)] = true;
        i += SeparatorLength(text, i) - 1;
        start = i + 1;
    }
    shaped.caretStop[static_cast<std::size_t>(length)] = true;
    // The width of units [a, b) is prefixWidth[b] - prefixWidth[a]; separators add 0. An empty
    // text still gets one entry in both arrays.
    shaped.prefixWidth.assign(static_cast<std::size_t>(length) + 1, 0.0);
    for (int i = 0; i < length; ++i)
        shaped.prefixWidth[static_cast<std::size_t>(i) + 1] =
            shaped.prefixWidth[static_cast<std::size_t>(i)] + unitAdvance[static_cast<std::size_t>(i)];
    return shaped;
}

}  // namespace Engine
