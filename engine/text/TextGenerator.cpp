/*
 * Turns UTF-8 text and settings into positioned lines, carets, glyph bitmaps and mark bands. Tags
 * are read and glyphs shaped once, at the unscaled font size; after that a scale factor stands for
 * the chosen size, so best fit can try many sizes by breaking lines again without shaping again.
 * Lines and glyphs are indexed by 16-bit units of the visible text, and the results are mapped
 * back to source units. Positions start at the top left of the box, with y growing downwards.
 * Measuring follows the same path but stops before glyphs and marks.
 */
#include "engine/text/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Utf16.h"
#include "engine/text/Font.h"
#include "engine/text/FontFace.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/RichText.h"
#include "engine/text/TextShaper.h"

namespace Engine {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();
constexpr float kGenerationFitTolerance = 1e-3f;

// NaN fails the first comparison, so it counts as unbounded along with zero, negative and infinite
// extents.
bool IsBounded(float extent) { return extent > 0 && std::isfinite(extent); }

// The lower bound of 1 also keeps the base size usable as a divisor when scales are computed: 0
// becomes 1, and 5000 becomes 1000.
int ClampSize(int size) {
    return std::clamp(size, static_cast<int>(RichText::MinSize), static_cast<int>(RichText::HardMaxSize));
}

// The text with its tags read and its glyphs shaped at the sizes of its spans.
struct PreparedText {
    std::shared_ptr<Font> font;
    RichText rich;
    ShapedText shaped;
};

PreparedText Prepare(std::string_view text, const TextGenerationSettings& settings) {
    PreparedText prepared;
    prepared.font = settings.font ? settings.font : Font::Default();
    const bool bold = settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    const bool italic = settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic;
    const RichTextStyle base(settings.color, static_cast<float>(ClampSize(settings.fontSize)), bold, italic);
    prepared.rich = RichText::Parse(ToUtf16(text), base, settings.richText);
    // Shaping reads the parsed spans, so the tags must be parsed first. The resulting widths are
    // in pixels at the unscaled size, and later steps multiply them by the scale.
    prepared.shaped = TextShaper::Shape(*prepared.font, prepared.rich);
    return prepared;
}

// Lines with their vertical metrics, at a scale of the spans' sizes.
struct Flow {
    // The vectors run in parallel: index i is the same line in each of them. Tops count from the
    // top of the text, before the anchor moves it.
    std::vector<LineRange> ranges;
    std::vector<float> tops;
    std::vector<float> heights;
    std::vector<float> ascents;
    std::vector<float> widths;
    float totalHeight = 0;
    float maxWidth = 0;
};

// The largest span size on a line; an empty line takes the size of the character that ends it.
float LineSize(const RichText& rich, const LineRange& range) {
    const auto& spans = rich.spans();
    // An empty line is widened by one unit, so the loop below reaches the span holding the
    // character that ends it.
    const int end = std::max(range.end, range.start + 1);
    // Finds the first span that ends after the line's start, which relies on the spans being in
    // order.
    auto span = std::upper_bound(spans.begin(), spans.end(), range.start,
                                 [](int index, const RichTextSpan& s) { return index < s.end; });
    // A line starting at the very end of the text, such as the one after a final line break, has
    // no span past its start and takes the last span's size. Empty text comes here too, with its
    // single empty span.
    if (span == spans.end()) return spans.back().style.size;
    float size = span->style.size;
    for (; span != spans.end() && span->start < end; ++span) size = std::max(size, span->style.size);
    return size;
}

Flow FlowLines(const PreparedText& prepared, const TextGenerationSettings& settings, double scale, double wrapWidth) {
    Flow flow;
    flow.ranges = LineBreaker::Break(prepared.rich.visibleText(), prepared.shaped.prefixWidth, scale, wrapWidth);
    const FontFace& metrics = prepared.font->primaryFace();
    // Negative spacing counts as 0, so tops never decrease from one line to the next; counting the
    // shown lines depends on that.
    const float spacing = std::max(0.0f, settings.lineSpacing);
    const auto& prefix = prepared.shaped.prefixWidth;
    float top = 0;
    for (std::size_t i = 0; i < flow.ranges.size(); ++i) {
        const LineRange& range = flow.ranges[i];
        const float size = LineSize(prepared.rich, range) * static_cast<float>(scale);
        const float height = (metrics.ascent() + metrics.descent() + metrics.lineGap()) * size;
        // Prefix widths are running sums, so a line's width is the difference of two entries. It
        // stops at contentEnd, so units between there and the line's end affect neither alignment
        // nor the preferred width.
        const auto width = static_cast<float>((prefix[static_cast<std::size_t>(range.contentEnd)] -
                                               prefix[static_cast<std::size_t>(range.start)]) *
                                              scale);
        // Spacing stretches the step between tops and not the lines themselves. Three lines of
        // height 20 at spacing 1.5 get tops 0, 30 and 60, and a total height of 80.
        if (i > 0) top += flow.heights.back() * spacing;
        flow.tops.push_back(top);
        flow.heights.push_back(height);
        // Half of the line gap goes above the ascent, which leaves the other half below the
        // descent.
        flow.ascents.push_back(metrics.ascent() * size + metrics.lineGap() * size / 2);
        flow.widths.push_back(width);
        flow.maxWidth = std::max(flow.maxWidth, width);
    }
    flow.totalHeight = flow.tops.back() + flow.heights.back();
    return flow;
}

double WrapWidth(const TextGenerationSettings& settings) {
    if (settings.horizontalOverflow == HorizontalWrapMode::Overflow || !IsBounded(settings.generationExtents.x))
        return kUnbounded;
    return settings.generationExtents.x;
}

bool Fits(const Flow& flow, const TextGenerationSettings& settings) {
    const Vector2 extents = settings.generationExtents;
    // The tolerance absorbs float rounding, so a text 100.0005 high still fits a box of 100.
    if (IsBounded(extents.y) && flow.totalHeight > extents.y + kGenerationFitTolerance) return false;
    // The width is checked even when wrapping is off, so best fit also shrinks a long line that
    // may not break.
    if (IsBounded(extents.x) && flow.maxWidth > extents.x + kGenerationFitTolerance) return false;
    return true;
}

// The largest whole size in the range at which the text fits the box.
int BestFitSize(const PreparedText& prepared, const TextGenerationSettings& settings, int baseSize) {
    const int minSize = ClampSize(settings.resizeTextMinSize);
    // A maximum below the minimum is raised to it, leaving a range of one size.
    const int maxSize = std::max(minSize, ClampSize(settings.resizeTextMaxSize));
    const double wrapWidth = WrapWidth(settings);
    auto fits = [&](int size) {
        // A trial only rescales the shaped widths: size 21 on a base size of 14 breaks the lines
        // at scale 1.5.
        return Fits(FlowLines(prepared, settings, static_cast<double>(size) / baseSize, wrapWidth), settings);
    };
    if (fits(maxSize)) return maxSize;
    int low = minSize;  // fits, or the fallback when nothing does
    int high = maxSize;  // does not fit
    while (high - low > 1) {
        // The halving assumes that sizes below a fitting one fit too. If 18 is the largest fitting
        // size between 10 and 40, the trials after 40 are 25, 17, 21, 19 and 18. The minimum
        // itself is never tried, as it is the answer either way.
        const int middle = low + (high - low) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle;
    }
    return low;
}

int VisibleLineCount(const Flow& flow, const TextGenerationSettings& settings) {
    const int count = static_cast<int>(flow.ranges.size());
    if (settings.verticalOverflow == VerticalWrapMode::Overflow || !IsBounded(settings.generationExtents.y))
        return count;
    // Counting stops at the first line whose bottom passes the box. With lines of height 20 and
    // spacing 1, a box of 50 shows two; a box lower than the first line shows none.
    int visible = 0;
    while (visible < count &&
           flow.tops[static_cast<std::size_t>(visible)] + flow.heights[static_cast<std::size_t>(visible)] <=
               settings.generationExtents.y + kGenerationFitTolerance)
        ++visible;
    return visible;
}

float Align(float room, int column) { return column == 0 ? 0.0f : column == 1 ? room / 2 : room; }

// Source units of each line: a wrapped line ends where the next begins, right after its last
// character; a line ended by a line break stops at it.
void SetLineIndices(const RichText& rich, const Flow& flow, std::vector<TextLine>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineRange& range = flow.ranges[i];
        // Starting just after the previous line's last source unit, and not at this line's first
        // visible unit, keeps tags between the two in this line. In "ab\n<b>cd</b>" the second
        // line starts at 3, where the tag begins, and its length is 9.
        const int start = i == 0 ? 0 : rich.SourceIndexOf(flow.ranges[i - 1].next - 1) + 1;
        int end;
        if (range.endsWithSeparator)
            end = rich.SourceIndexOf(range.end);
        else if (i + 1 == lines.size())
            end = rich.sourceLength();
        else
            end = rich.SourceIndexOf(range.end - 1) + 1;
        lines[i].startIndex = start;
        lines[i].length = std::max(0, end - start);
    }
}

std::vector<TextCaret> VisibleCarets(const PreparedText& prepared, const Flow& flow,
                                     const std::vector<TextLine>& lines, double scale) {
    const auto& prefix = prepared.shaped.prefixWidth;
    const auto& stops = prepared.shaped.caretStop;
    const int length = prepared.rich.visibleLength();
    // The extra caret is the position after the last unit.
    std::vector<TextCaret> carets(static_cast<std::size_t>(length) + 1);
    std::size_t line = 0;
    for (int v = 0; v <= length; ++v) {
        while (line + 1 < lines.size() && v >= flow.ranges[line].next) ++line;
        const LineRange& range = flow.ranges[line];
        // A unit where no caret may stand, inside a cluster, takes the x of the nearest stop
        // before it, but never one from an earlier line.
        int stop = v;
        while (stop > range.start && !stops[static_cast<std::size_t>(stop)]) --stop;
        TextCaret& caret = carets[static_cast<std::size_t>(v)];
        caret.line = static_cast<int>(line);
        caret.top = lines[line].top;
        caret.height = lines[line].height;
        caret.x = lines[line].x + static_cast<float>((prefix[static_cast<std::size_t>(stop)] -
                                                      prefix[static_cast<std::size_t>(range.start)]) *
                                                     scale);
        if (stop == v && v < length)
            caret.charWidth = static_cast<float>(
                (prefix[static_cast<std::size_t>(v) + 1] - prefix[static_cast<std::size_t>(v)]) * scale);
    }
    return carets;
}

std::vector<TextCaret> SourceCarets(const RichText& rich, const std::vector<TextCaret>& visible) {
    const int length = rich.sourceLength();
    std::vector<TextCaret> carets(static_cast<std::size_t>(length) + 1);
    for (int s = 0; s <= length; ++s) {
        const int v = rich.VisibleIndexOf(s);
        TextCaret caret = visible[static_cast<std::size_t>(v)];
        // A unit inside a tag borrows the position of the next visible unit but has no width of
        // its own. In "<b>a</b>" units 0 to 2 stand where "a" does, and only unit 3 carries its
        // width.
        if (rich.SourceIndexOf(v) != s) caret.charWidth = 0;
        carets[static_cast<std::size_t>(s)] = caret;
    }
    return carets;
}

void PlaceGlyphs(const PreparedText& prepared, const Flow& flow, const std::vector<TextLine>& lines,
                 int visibleLines, double scale, std::vector<TextGlyph>& placed) {
    const auto& glyphs = prepared.shaped.glyphs;
    for (int i = 0; i < visibleLines; ++i) {
        const LineRange& range = flow.ranges[static_cast<std::size_t>(i)];
        const TextLine& line = lines[static_cast<std::size_t>(i)];
        // The binary search needs the glyphs sorted by cluster, the visible unit each belongs to.
        auto glyph = std::lower_bound(glyphs.begin(), glyphs.end(), range.start,
                                      [](const ShapedGlyph& g, int index) { return g.cluster < index; });
        double pen = line.x;
        for (; glyph != glyphs.end() && glyph->cluster < range.end; ++glyph) {
            // Scaling can push a tagged size past the limit: 256 at scale 10 would ask for 2560,
            // so the bitmap is made at 1000.
            const float size = std::min(glyph->size * static_cast<float>(scale), RichText::HardMaxSize);
            auto bitmap = glyph->face->Glyph(glyph->glyphId, size, glyph->syntheticBold, glyph->syntheticItalic);
            if (!bitmap->empty()) {
                TextGlyph placedGlyph;
                // Only the glyph's position is rounded to whole pixels. The pen keeps its
                // fraction, so rounding errors don't add up along the line.
                placedGlyph.x = static_cast<int>(std::lround(pen + glyph->offsetX * scale)) + bitmap->left;
                // The glyph's offset and the bitmap's top count upwards while the layout's y
                // counts downwards, hence the subtractions.
                placedGlyph.y = static_cast<int>(std::lround(line.baseline - glyph->offsetY * scale)) - bitmap->top;
                placedGlyph.color = Color32(prepared.rich.StyleAt(glyph->cluster).color);
                placedGlyph.index = prepared.rich.SourceIndexOf(glyph->cluster);
                placedGlyph.line = i;
                // The bitmap is moved out only after its left and top have been read above.
                placedGlyph.bitmap = std::move(bitmap);
                placed.push_back(std::move(placedGlyph));
            }
            // Glyphs with an empty bitmap still move the pen, otherwise the text after them would
            // slide left.
            pen += glyph->advance * scale;
        }
    }
}

// One band per run of equally marked units on a shown line; neighbouring runs of one colour make
// one band.
void PlaceMarks(const PreparedText& prepared, const Flow& flow, const std::vector<TextLine>& lines, int visibleLines,
                double scale, std::vector<TextMark>& marks) {
    const auto& spans = prepared.rich.spans();
    const auto& prefix = prepared.shaped.prefixWidth;
    for (int i = 0; i < visibleLines; ++i) {
        const LineRange& range = flow.ranges[static_cast<std::size_t>(i)];
        const TextLine& line = lines[static_cast<std::size_t>(i)];
        auto span = std::upper_bound(spans.begin(), spans.end(), range.start,
                                     [](int index, const RichTextSpan& s) { return index < s.end; });
        // Remembers where this line's bands begin, so that a band is never joined to one from the
        // line above.
        const std::size_t first = marks.size();
        for (; span != spans.end() && span->start < range.end; ++span) {
            if (!span->style.marked) continue;
            const int from = std::max(span->start, range.start);
            const int to = std::min(span->end, range.end);
            if (from >= to) continue;
            const auto left = static_cast<float>(
                line.x + (prefix[static_cast<std::size_t>(from)] - prefix[static_cast<std::size_t>(range.start)]) * scale);
            const auto right = static_cast<float>(
                line.x + (prefix[static_cast<std::size_t>(to)] - prefix[static_cast<std::size_t>(range.start)]) * scale);
            if (right <= left) continue;
            const Color32 color(span->style.mark);
            if (marks.size() > first) {
                TextMark& last = marks.back();
                // Spans also split where other style values change, such as bold inside a mark.
                // Extending the last band keeps such a run in one piece.
                if (last.color == color && std::fabs(last.rect.xMax() - left) < 1e-3f) {
                    last.rect.SetXMax(right);
                    continue;
                }
            }
            marks.push_back(TextMark{Rect(left, line.top, right - left, line.height), color, i});
        }
    }
}

}  // namespace

TextLayout TextGenerator::Generate(std::string_view text, const TextGenerationSettings& settings) {
    return Build(text, settings, true);
}

TextLayout TextGenerator::Measure(std::string_view text, const TextGenerationSettings& settings) {
    return Build(text, settings, false);
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings unwrapped = settings;
    unwrapped.horizontalOverflow = HorizontalWrapMode::Overflow;
    // Zero extents leave both sides unbounded.
    unwrapped.generationExtents = Vector2::zero();
    unwrapped.resizeTextForBestFit = false;
    return Measure(text, unwrapped).preferredWidth();
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings tall = settings;
    // Only the height is cleared; the width stays, because it decides where lines wrap and so how
    // many there are.
    tall.generationExtents.y = 0;
    tall.resizeTextForBestFit = false;
    return Measure(text, tall).preferredHeight();
}

TextLayout TextGenerator::Build(std::string_view text, const TextGenerationSettings& settings, bool withGlyphs) {
    const PreparedText prepared = Prepare(text, settings);
    const int baseSize = ClampSize(settings.fontSize);
    const Vector2 extents = settings.generationExtents;
    int size = baseSize;
    // With no bounded side any size would fit and best fit would always pick the maximum, so the
    // font size is kept instead.
    if (settings.resizeTextForBestFit && (IsBounded(extents.x) || IsBounded(extents.y)))
        size = BestFitSize(prepared, settings, baseSize);
    const double scale = static_cast<double>(size) / baseSize;
    const Flow flow = FlowLines(prepared, settings, scale, WrapWidth(settings));

    TextLayout layout;
    layout.text_ = std::string(text);
    layout.fontSizeUsed_ = size;
    layout.pivot_ = settings.pivot;
    layout.preferredWidth_ = flow.maxWidth;
    layout.preferredHeight_ = flow.totalHeight;
    layout.size_ = Vector2(IsBounded(extents.x) ? extents.x : flow.maxWidth,
                           IsBounded(extents.y) ? extents.y : flow.totalHeight);
    layout.visibleLineCount_ = VisibleLineCount(flow, settings);

    // The anchor values form a grid of three by three: 5, MiddleRight, gives row 1 and column 2.
    const int anchor = std::clamp(static_cast<int>(settings.textAnchor), 0, 8);
    const int row = anchor / 3;
    const int column = anchor % 3;
    // The shown lines are what the anchor places.
    const int shown = layout.visibleLineCount_;
    const float shownHeight =
        shown > 0 ? flow.tops[static_cast<std::size_t>(shown) - 1] + flow.heights[static_cast<std::size_t>(shown) - 1]
                  : 0.0f;
    // With a box height of 100 and shown lines ending at 40, the middle row moves them down by 30.
    // Lines that are not shown get the same offset and keep their places below.
    const float offsetY = Align(layout.size_.y - shownHeight, row);

    layout.lines_.resize(flow.ranges.size());
    for (std::size_t i = 0; i < flow.ranges.size(); ++i) {
        TextLine& line = layout.lines_[i];
        line.width = flow.widths[i];
        line.x = Align(layout.size_.x - line.width, column);
        line.top = offsetY + flow.tops[i];
        line.height = flow.heights[i];
        line.baseline = line.top + flow.ascents[i];
    }
    SetLineIndices(prepared.rich, flow, layout.lines_);
    // Carets copy x, top and height from the lines, so the loop above must have placed them first.
    layout.carets_ = SourceCarets(prepared.rich, VisibleCarets(prepared, flow, layout.lines_, scale));
    if (withGlyphs) {
        PlaceGlyphs(prepared, flow, layout.lines_, layout.visibleLineCount_, scale, layout.glyphs_);
        PlaceMarks(prepared, flow, layout.lines_, layout.visibleLineCount_, scale, layout.marks_);
        layout.hasGlyphs_ = true;
    }
    return layout;
}

}  // namespace Engine
