#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Brivel::Detail {

// UTF-8 text without a leading byte-order mark; invalid sequences become U+FFFD.
std::string DecodeUtf8Text(std::string_view bytes);

// Splits text into lines the way a text reader does: at "\n", "\r" or "\r\n". The views point
// into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace Brivel::Detail
