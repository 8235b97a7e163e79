#include "engine/text/LineBreaker.h"

#include <cmath>
#include <memory>
#include <string>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "engine/core/Exceptions.h"
#include "engine/text/TextShaper.h"

namespace Engine {
namespace {

// Rounding in the advances must not push a text measured at its own width onto two lines.
constexpr double kWidthTolerance = 1e-3;

std::unique_ptr<icu::BreakIterator> CreateIterator(bool lines) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> created(
        lines ? icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict"), status)
              : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !created)
        throw SystemException(std::string("Cannot create the line break iterator: ") + u_errorName(status));
    return created;
}

icu::BreakIterator& LineBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> breaks = CreateIterator(true);
    return *breaks;
}

icu::BreakIterator& ElementBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> breaks = CreateIterator(false);
    return *breaks;
}

bool IsHangingSpace(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == 0x3000 ||
           (u_isUWhiteSpace(unit) && !TextShaper::IsLineSeparator(unit));
}

// Characters that may not begin a line, even where a word has to be broken.
bool IsNoStart(UChar32 c) {
    switch (u_getIntPropertyValue(c, UCHAR_LINE_BREAK)) {
        case U_LB_CLOSE_PUNCTUATION:
        case U_LB_CLOSE_PARENTHESIS:
        case U_LB_CONDITIONAL_JAPANESE_STARTER:
        case U_LB_NONSTARTER:
        case U_LB_EXCLAMATION:
        case U_LB_INFIX_NUMERIC:
            return true;
        default:
            return false;
    }
}

// Characters that may not end a line: opening brackets.
bool IsNoEnd(UChar32 c) { return u_getIntPropertyValue(c, UCHAR_LINE_BREAK) == U_LB_OPEN_PUNCTUATION; }

// Pairs that stay together: …… ‥‥ and the dashes —— (U+2014) and ―― (U+2015, which Japanese
// text often uses for it).
bool IsInseparablePair(UChar32 before, UChar32 after) {
    const auto a = u_getIntPropertyValue(before, UCHAR_LINE_BREAK);
    const auto b = u_getIntPropertyValue(after, UCHAR_LINE_BREAK);
    return (a == U_LB_INSEPARABLE && b == U_LB_INSEPARABLE) || (a == U_LB_BREAK_BOTH && b == U_LB_BREAK_BOTH) ||
           (before == 0x2015 && after == 0x2015);
}

class ParagraphBreaker {
public:
    ParagraphBreaker(std::u16string_view text, const std::vector<double>& prefixWidth, double scale, double maxWidth,
                     std::vector<LineRange>& lines)
        : text_(text), prefix_(prefixWidth), scale_(scale), maxWidth_(maxWidth), lines_(lines) {}

    void Break(int start, int end) {
        if (std::isinf(maxWidth_) || end - start <= 1) {
            Emit(start, end);
            return;
        }
        const icu::UnicodeString alias(false, text_.data() + start, end - start);
        paragraph_ = &alias;
        paragraphStart_ = start;
        icu::BreakIterator& breaks = LineBreaks();
        breaks.setText(alias);
        std::vector<int> opportunities;
        for (int32_t at = breaks.next(); at != icu::BreakIterator::DONE; at = breaks.next())
            opportunities.push_back(start + at);
        int lineStart = start;
        int accepted = start;
        for (int opportunity : opportunities) {
            while (true) {
                if (Fits(lineStart, opportunity)) {
                    accepted = opportunity;
                    break;
                }
                if (accepted > lineStart) {
                    Emit(lineStart, accepted);
                    lineStart = accepted;
                    continue;
                }
                // One word wider than the line.
                const int cut = BreakWord(lineStart, opportunity);
                if (cut >= opportunity) {
                    accepted = opportunity;
                    break;
                }
                Emit(lineStart, cut);
                lineStart = accepted = cut;
            }
        }
        Emit(lineStart, end);
        static const icu::UnicodeString empty;
        breaks.setText(empty);
        ElementBreaks().setText(empty);
    }

private:
    int ContentEnd(int start, int end) const {
        while (end > start && IsHangingSpace(text_[static_cast<std::size_t>(end - 1)])) --end;
        return end;
    }

    double Width(int start, int end) const {
        return (prefix_[static_cast<std::size_t>(end)] - prefix_[static_cast<std::size_t>(start)]) * scale_;
    }

    bool Fits(int start, int end) const { return Width(start, ContentEnd(start, end)) <= maxWidth_ + kWidthTolerance; }

    // Where to break a word wider than the line: the last text element boundary in (start, end)
    // up to which it fits and where the Japanese rules allow a break; when no such boundary leaves
    // an element on the line, the last one up to which it fits (at least one element).
    int BreakWord(int start, int end) {
        icu::BreakIterator& elements = ElementBreaks();
        if (!elementsSet_) {
            elements.setText(*paragraph_);
            elementsSet_ = true;
        }
        std::vector<int> boundaries;
        for (int32_t at = elements.following(start - paragraphStart_);
             at != icu::BreakIterator::DONE && paragraphStart_ + at <= end; at = elements.next())
            boundaries.push_back(paragraphStart_ + at);
        if (boundaries.empty()) return end;
        std::size_t fitting = 0;
        for (std::size_t i = 1; i < boundaries.size() && Fits(start, boundaries[i]); ++i) fitting = i;
        for (std::size_t i = fitting + 1; i-- > 0;)
            if (boundaries[i] >= end || MayBreakAt(boundaries[i])) return boundaries[i];
        return boundaries[fitting];
    }

    // Whether a line may end at `cut`, between two text elements: the next line does not start
    // with a closing bracket, a small kana or the like, this one does not end with an opening
    // bracket, and no inseparable pair is split.
    bool MayBreakAt(int cut) const {
        const auto length = static_cast<int>(text_.size());
        UChar32 before;
        UChar32 after;
        int at = cut;
        U16_PREV(text_.data(), 0, at, before);
        at = cut;
        U16_NEXT(text_.data(), at, length, after);
        return !IsNoStart(after) && !IsNoEnd(before) && !IsInseparablePair(before, after);
    }

    void Emit(int start, int end) { lines_.push_back(LineRange{start, ContentEnd(start, end), end, end, false}); }

    std::u16string_view text_;
    const std::vector<double>& prefix_;
    double scale_;
    double maxWidth_;
    std::vector<LineRange>& lines_;
    const icu::UnicodeString* paragraph_ = nullptr;
    int paragraphStart_ = 0;
    bool elementsSet_ = false;
};

}  // namespace

std::vector<LineRange> LineBreaker::Break(std::u16string_view text, const std::vector<double>& prefixWidth,
                                          double scale, double maxWidth) {
    std::vector<LineRange> lines;
    const int length = static_cast<int>(text.size());
    int start = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && !TextShaper::IsLineSeparator(text[static_cast<std::size_t>(i)])) continue;
        ParagraphBreaker(text, prefixWidth, scale, maxWidth, lines).Break(start, i);
        if (i == length) break;
        const int separator = TextShaper::SeparatorLength(text, i);
        lines.back().endsWithSeparator = true;
        lines.back().next = i + separator;
        i += separator - 1;
        start = i + 1;
    }
    return lines;
}

}  // namespace Engine
