/*
 * Makes identifiers and converts them to and from text. Both makers fill sixteen bytes and then
 * overwrite the version and variant bits, differing only in where the bytes come from. Parsing
 * trims blanks, picks a layout by length and hands the digits to ParseDigits; Parse turns
 * TryParse's empty result into an exception.
 */
#include "engine/core/Guid.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"

namespace Engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view TrimBlankChars(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Hex digits of the 8-4-4-4-12 form, or of the bare 32 digits when hyphens is false.
std::optional<Guid> ParseDigits(std::string_view text, bool hyphens) {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t pos = 0;
    int digits = 0;
    for (char c : text) {
        // Here pos counts characters, hyphens included, while digits counts hex digits alone; a
        // hyphen anywhere else fails in HexDigit.
        if (hyphens && (pos == 8 || pos == 13 || pos == 18 || pos == 23)) {
            if (c != '-') return std::nullopt;
            ++pos;
            continue;
        }
        int value = HexDigit(c);
        if (value < 0) return std::nullopt;
        // The first digit of a pair moves up when the second arrives: 'a' then '7' gives 0x0a,
        // then 0xa7. TryParse's length checks keep the index below 16.
        bytes[digits / 2] = static_cast<std::uint8_t>(bytes[digits / 2] << 4 | value);
        ++digits;
        ++pos;
    }
    if (digits != 32) return std::nullopt;
    return Guid(bytes);
}

}  // namespace

Guid Guid::NewGuid() {
    std::array<std::uint8_t, 16> bytes{};
    Random::GetSecureBytes(bytes);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Keeps the low six bits, so 0xE7 becomes 0xA7.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 10xx
    return Guid(bytes);
}

Guid Guid::NewSeededGuid() {
    std::array<std::uint8_t, 16> bytes{};
    // Each identifier takes sixteen draws, so an added or removed call shifts what later users of
    // the generator get.
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(Random::Range(0, 256));
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    text = TrimBlankChars(text);
    if (text.size() == 32) return ParseDigits(text, false);
    if (text.size() == 36) return ParseDigits(text, true);
    // Brackets must match, so '{' closed by ')' is refused; the 36 characters between them take
    // the hyphenated path.
    if (text.size() == 38 &&
        ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
        return ParseDigits(text.substr(1, 36), true);
    return std::nullopt;
}

Guid Guid::Parse(std::string_view text) {
    if (auto guid = TryParse(text)) return *guid;
    throw FormatException("Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
}

std::string Guid::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes_[i] >> 4];
        text += digits[bytes_[i] & 0x0F];
    }
    return text;
}

}  // namespace Engine
