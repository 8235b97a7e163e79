#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brivel::Base64 {

// Standard Base64 (RFC 4648: "+", "/", "=" padding), no line breaks.
std::string Encode(std::span<const std::uint8_t> bytes);

// Blanks, tabs and line breaks are skipped; anything else that is not whole, properly padded
// Base64 throws Engine::FormatException.
std::vector<std::uint8_t> Decode(std::string_view text);

}  // namespace Brivel::Base64
