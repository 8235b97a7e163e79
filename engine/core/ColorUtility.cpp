/*
 * Parses a colour written as hexadecimal digits or as a basic colour name. The first character
 * decides between the two forms, and both end in FromBytes, which scales bytes to floats. The
 * output is assigned after the whole text has been accepted, so a failure halfway leaves it
 * unchanged.
 */
#include "engine/core/ColorUtility.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Engine {
namespace {

struct NamedHtmlColor {
    std::string_view name;
    std::uint32_t rgb;
};

// Names must be in lower case here, because SameName lowers just the text it is given. The value
// packs red, green and blue from the highest byte down.
constexpr std::array<NamedHtmlColor, 16> BasicHtmlColors{{
    {"black", 0x000000},  {"silver", 0xC0C0C0}, {"gray", 0x808080},  {"white", 0xFFFFFF},
    {"maroon", 0x800000}, {"red", 0xFF0000},    {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
    {"green", 0x008000},  {"lime", 0x00FF00},   {"olive", 0x808000},  {"yellow", 0xFFFF00},
    {"navy", 0x000080},   {"blue", 0x0000FF},   {"teal", 0x008080},   {"aqua", 0x00FFFF},
}};

// An empty result marks a character that is no digit, since 0 is a valid digit value.
std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Handles ASCII alone, so the result does not depend on the C locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view text, std::string_view name) {
    if (text.size() != name.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != name[i]) return false;
    return true;
}

Color FromBytes(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view htmlString, Color& color) {
    if (htmlString.empty()) return false;
    if (htmlString[0] != '#') {
        for (const NamedHtmlColor& named : BasicHtmlColors) {
            if (!SameName(htmlString, named.name)) continue;
            // The shift binds tighter than the mask: for olive, 0x808000, the bytes are 128, 128
            // and 0.
            color = FromBytes(named.rgb >> 16 & 0xFF, named.rgb >> 8 & 0xFF, named.rgb & 0xFF, 0xFF);
            return true;
        }
        return false;
    }
    const std::string_view digits = htmlString.substr(1);
    // This check also keeps the index into values below 8.
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8) return false;
    std::array<std::uint32_t, 8> values{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::optional<int> digit = HexDigit(digits[i]);
        if (!digit) return false;
        values[i] = static_cast<std::uint32_t>(*digit);
    }
    if (digits.size() == 3) {
        // Multiplying by 17 doubles a digit: A is 10, and 10 * 17 = 170 = 0xAA.
        color = FromBytes(values[0] * 17, values[1] * 17, values[2] * 17, 0xFF);
        return true;
    }
    const auto byte = [&](std::size_t i) { return values[2 * i] * 16 + values[2 * i + 1]; };
    // With six digits the last two values are still 0, so byte(3) would make the colour
    // transparent; 0xFF is used instead.
    color = FromBytes(byte(0), byte(1), byte(2), digits.size() == 8 ? byte(3) : 0xFF);
    return true;
}

}  // namespace Engine
