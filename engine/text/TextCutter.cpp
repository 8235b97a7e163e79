/*
 * Shortens UTF-8 text by measuring it and, when it is too large, searching for how many of its
 * visible text elements can stay in front of the suffix. Both entry points share one search and
 * differ only in the measuring function they hand to it. The text is parsed once here, but each
 * trial is a complete string with tags and suffix, which the measuring function lays out from
 * scratch.
 */
#include "engine/text/TextCutter.h"

#include "engine/core/Utf16.h"
#include "engine/text/RichText.h"
#include "engine/text/TextGenerator.h"

namespace Engine {
namespace {

constexpr float kFitTolerance = 1e-3f;

template <typename Measure>
std::string Cut(std::string_view text, const TextGenerationSettings& settings, float limit, std::string_view suffix,
                Measure measure) {
    if (text.empty() || measure(text) <= limit + kFitTolerance) return std::string(text);
    const std::u16string source = ToUtf16(text);
    const std::u16string suffix16 = ToUtf16(suffix);
    const RichText rich = RichText::Parse(source, RichTextStyle(), settings.richText);
    // Boundaries are offsets into the visible text and number one more than the elements, so tags
    // never count as something to keep.
    const std::vector<int> boundaries = TextElementBoundaries(ToUtf8(rich.visibleText()));
    const int elements = static_cast<int>(boundaries.size()) - 1;

    auto candidate = [&](int kept) {
        // With "<b>ab</b>" and one element kept, the cut is source index 4 and the result is
        // "<b>a...</b>".
        const int cut = rich.SourceIndexOf(boundaries[static_cast<std::size_t>(kept)]);
        return ToUtf8(source.substr(0, static_cast<std::size_t>(cut)) + suffix16 + rich.ClosingTagsAt(cut));
    };
    // A longer prefix never measures smaller, so the longest fitting one is found by halving.
    int low = 0;          // kept even when it does not fit
    int high = elements;  // the whole text does not fit
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (measure(candidate(middle)) <= limit + kFitTolerance)
            low = middle;
        else
            high = middle;
    }
    // Here low is either a count that measured as fitting or 0, which was never measured.
    return candidate(low);
}

}  // namespace

std::string TextCutter::CutToWidth(std::string_view text, const TextGenerationSettings& settings, float maxWidth,
                                   std::string_view suffix) {
    return Cut(text, settings, maxWidth, suffix,
               [&](std::string_view candidate) { return TextGenerator::GetPreferredWidth(candidate, settings); });
}

std::string TextCutter::CutToHeight(std::string_view text, const TextGenerationSettings& settings, float maxHeight,
                                    std::string_view suffix) {
    return Cut(text, settings, maxHeight, suffix,
               [&](std::string_view candidate) { return TextGenerator::GetPreferredHeight(candidate, settings); });
}

}  // namespace Engine
