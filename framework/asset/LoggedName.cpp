/*
 * Decodes the name one UTF-8 character at a time, copies ordinary characters through and writes
 * the rest as escapes, so that the result stays on one line.
 */
#include "framework/asset/LoggedName.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace Brivel::Asset {

namespace {

constexpr std::size_t MaxLoggedCharacters = 64;

// Writes the lowest `digits` hex digits, highest first: 0x2028 with 4 digits is shifted by 12, 8,
// 4 and 0 and gives 2028.
void AppendHexOfLoggedName(std::string& out, std::string_view lead, std::uint32_t value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    out += lead;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xF];
}

}  // namespace

std::string LoggedName(std::string_view name) {
    std::string out;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(name.size(), INT32_MAX));
    std::int32_t i = 0;
    for (std::size_t characters = 0; i < length; ++characters) {
        // Tested before decoding, so a name of exactly 64 characters leaves the loop without the
        // ellipsis.
        if (characters == MaxLoggedCharacters) return out + "…";
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT gives a negative value for ill-formed input; the bytes it stepped over are
        // escaped one by one but count as one character.
        if (c < 0) {
            for (std::int32_t b = start; b < i; ++b) AppendHexOfLoggedName(out, "\\x", bytes[b], 2);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            AppendHexOfLoggedName(out, "\\x", static_cast<std::uint32_t>(c), 2);
        } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            AppendHexOfLoggedName(out, "\\u", static_cast<std::uint32_t>(c), 4);
        } else {
            out.append(name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        }
    }
    return out;
}

}  // namespace Brivel::Asset
