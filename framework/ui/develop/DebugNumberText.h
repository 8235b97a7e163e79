#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Brivel::Develop::Detail {

// Numbers as the menu's fields take them: blanks around, a leading sign, "," group separators in
// the integer part, a "." decimal point and an exponent. A value too large for a double is
// infinite; one too large for 64 bits is no integer.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
// Blanks around and a leading sign only.
std::optional<std::int64_t> ParseInt64(std::string_view text);

}  // namespace Brivel::Develop::Detail
