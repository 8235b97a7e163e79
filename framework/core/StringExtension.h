#pragma once

#include <string_view>

namespace Brivel {

// Culture-free prefix and suffix tests, unit by unit over the 16-bit form.
class StringExtension {
public:
    // True when either text is a prefix of the other (so always for an empty one).
    static bool CustomStartsWith(std::string_view a, std::string_view b);
    // True when either text is a suffix of the other.
    static bool CustomEndsWith(std::string_view a, std::string_view b);
};

}  // namespace Brivel
