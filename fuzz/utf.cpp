// UTF-8 and UTF-16 texts from servers and other users (engine/core/Utf16). Odd first bytes read the
// rest as UTF-8, even ones as 16-bit units. Conversions give valid text that converts back
// unchanged, and lengths, cuts and text elements agree with each other.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Utf16.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The bytes may be invalid UTF-8, so the decoded units, not the bytes, are the reference for the
// round trip and the lengths. The limit is in 16-bit units and can be larger than the text.
void CheckUtf8Text(std::string_view bytes, int limit) {
    const std::u16string units = Engine::ToUtf16(bytes);
    const std::string text = Engine::ToUtf8(units);
    Fuzz::Check(Engine::ToUtf16(text) == units, "valid UTF-8 converts back unchanged");
    Fuzz::Check(Engine::Length16(bytes) == static_cast<int>(units.size()), "the length counts the 16-bit units");

    const std::vector<int> boundaries = Engine::TextElementBoundaries(bytes);
    // Empty text must give the single boundary 0, which is both front and back.
    Fuzz::Check(!boundaries.empty() && boundaries.front() == 0 && boundaries.back() == static_cast<int>(units.size()),
                "text elements start at 0 and end at the length");
    for (std::size_t i = 1; i < boundaries.size(); ++i)
        Fuzz::Check(boundaries[i - 1] < boundaries[i], "text elements follow each other");
    // There is one more boundary than there are elements: two plain letters give 0, 1, 2 and a
    // count of 2.
    Fuzz::Check(Engine::TextElementCount(bytes) == static_cast<int>(boundaries.size()) - 1,
                "the element count matches the boundaries");

    // A limit of 0 must give an empty cut, even if the first element is longer than that.
    const std::string cut = Engine::CutToTextElements16(bytes, limit);
    Fuzz::Check(Engine::Length16(cut) <= limit, "a cut to whole elements fits");
    Fuzz::Check(Engine::Length16(Engine::CutAt16(bytes, limit)) <= limit, "a cut fits");
    // substr throws when the start is past the end, so the limit is clamped; a start equal to the
    // length gives empty text. The start may also split a surrogate pair: with one emoji of two
    // units and a limit of 1, both sides must treat the leftover half alike.
    const int start = std::min(limit, static_cast<int>(units.size()));
    Fuzz::Check(Engine::Substring16(bytes, start) == Engine::ToUtf8(std::u16string_view(units).substr(start)),
                "a substring is the units from its start");
    (void)Engine::Trim(bytes);
    (void)Engine::ToUpperInvariant(bytes);
    (void)Engine::ToLowerInvariant(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const std::uint8_t options = input.Byte();
    // Bit 0 already picks the encoding, so the other seven bits give a limit from 0 to 127. A
    // first byte of 11 means UTF-8 with a limit of 5.
    const int limit = options >> 1;
    if (options & 1) {
        CheckUtf8Text(input.Rest(), limit);
    } else {
        // Arbitrary units can hold unpaired surrogates, which have no valid UTF-8 form. The round
        // trip below therefore starts from the converted text and not from the units.
        const std::string text = Engine::ToUtf8(Fuzz::Units16(input.Rest()));
        Fuzz::Check(Engine::ToUtf8(Engine::ToUtf16(text)) == text, "converted units are valid UTF-8");
        CheckUtf8Text(text, limit);
    }
    return 0;
}
