/*
 * Compares two texts over the length of the shorter one, from the front or from the back, so the
 * order of the arguments does not matter.
 */
#include "framework/core/StringExtension.h"

#include <algorithm>
#include <string>

#include "engine/core/Utf16.h"

namespace Brivel {

bool StringExtension::CustomStartsWith(std::string_view a, std::string_view b) {
    const std::u16string x = Engine::ToUtf16(a), y = Engine::ToUtf16(b);
    // "ab" and "abc" compare 2 units and match; with an empty text, equal sees an empty range and
    // returns true.
    const std::size_t n = std::min(x.size(), y.size());
    return std::equal(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n), y.begin());
}

bool StringExtension::CustomEndsWith(std::string_view a, std::string_view b) {
    const std::u16string x = Engine::ToUtf16(a), y = Engine::ToUtf16(b);
    const std::size_t n = std::min(x.size(), y.size());
    return std::equal(x.end() - static_cast<std::ptrdiff_t>(n), x.end(), y.end() - static_cast<std::ptrdiff_t>(n));
}

}  // namespace Brivel
