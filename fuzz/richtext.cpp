// Texts with style tags (engine/text/RichText), as users and servers write them: parsing never
// fails, the style runs cover the visible text in order, and positions map between the source
// and the visible text within both.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/text/RichText.h"
#include "fuzz/FuzzSupport.h"

// The first byte picks whether tags are read, and the rest becomes 16-bit units that are parsed
// once. The checks then go from the lengths to the style runs, and last to the two position maps,
// which are walked over their whole range with both end positions included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::RichText;
    Fuzz::Input input(data, size);
    // An even first byte turns tag reading on, so 0 parses with tags and 1 without; the checks
    // below hold for both.
    const bool enabled = (input.Byte() & 1) == 0;
    const std::u16string source = Fuzz::Units16(input.Rest());
    const RichText text = RichText::Parse(source, Engine::RichTextStyle(Engine::Color::black(), 14, false, false), enabled);

    Fuzz::Check(text.sourceLength() == static_cast<int>(source.size()), "the source length is the text's");
    Fuzz::Check(text.visibleLength() <= text.sourceLength(), "tags only take units out");
    const auto& spans = text.spans();
    // Empty text still needs a run, from 0 to 0. Together with the check that neighbours touch,
    // this leaves no gap or overlap.
    Fuzz::Check(!spans.empty() && spans.front().start == 0 && spans.back().end == text.visibleLength(),
                "the runs cover the visible text");
    for (std::size_t i = 0; i < spans.size(); ++i) {
        Fuzz::Check(spans[i].start <= spans[i].end, "a run does not end before it starts");
        if (i > 0) Fuzz::Check(spans[i - 1].end == spans[i].start, "runs follow each other");
        // The base style's 14 is not set by a tag, so the upper bound has to admit it even when
        // MaxSize() is smaller.
        Fuzz::Check(spans[i].style.size >= RichText::MinSize && spans[i].style.size <= std::max(RichText::MaxSize(), 14.0f),
                    "sizes stay within their bounds");
    }
    // Starting at -1 lets the first visible unit map to source index 0. If a three-unit tag is
    // taken out in front of a letter, visible 0 maps to source 3 and the next position must be
    // above 3.
    int previous = -1;
    for (int i = 0; i <= text.visibleLength(); ++i) {
        const int at = text.SourceIndexOf(i);
        Fuzz::Check(at > previous && at <= text.sourceLength(), "visible units map forward into the source");
        previous = at;
        // The last position lies after the final visible unit, so there is no unit to compare
        // there.
        if (i < text.visibleLength()) Fuzz::Check(text.visibleText()[i] == source[at], "a visible unit is its source unit");
    }
    // Source positions inside a removed tag are asked for too, and still have to land in the
    // visible range.
    for (int j = 0; j <= text.sourceLength(); ++j) {
        const int visible = text.VisibleIndexOf(j);
        Fuzz::Check(visible >= 0 && visible <= text.visibleLength(), "source positions map into the visible text");
        (void)text.ClosingTagsAt(j);
    }
    return 0;
}
