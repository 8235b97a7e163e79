#pragma once

// Reading numbers, lists and colours from the command line of the picture tools.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Color.h"

namespace ToolArguments {

// A command line that cannot be used; the message says why.
struct UsageError {
    std::string message;
};

inline float ParseNumber(std::string_view text, std::string_view what) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw UsageError{std::string(what) + " is not a number: " + std::string(text)};
    return value;
}

// A whole number in int32's range, all of the text.
inline std::int32_t ParseWhole(std::string_view text, std::string_view what) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError{std::string(what) + " is not a whole number: " + std::string(text)};
    return value;
}

// The entries of a list split at SEPARATOR; an empty text is an empty list, an empty entry is an error.
inline std::vector<std::string> SplitEntries(std::string_view text, char separator, std::string_view what) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        std::string part(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (part.empty()) throw UsageError{std::string(what) + " has an empty entry"};
        parts.push_back(std::move(part));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

inline std::vector<float> ParseList(std::string_view text, std::size_t count, std::string_view what) {
    std::vector<float> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        values.push_back(
            ParseNumber(text.substr(start, comma == std::string_view::npos ? comma : comma - start), what));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (values.size() != count)
        throw UsageError{std::string(what) + " needs " + std::to_string(count) + " comma-separated numbers"};
    return values;
}

inline Engine::Color ParseColor(std::string_view text, std::string_view what) {
    const auto v = ParseList(text, 4, what);
    for (float c : v)
        if (c < 0 || c > 1) throw UsageError{std::string(what) + " components lie in 0..1: " + std::string(text)};
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace ToolArguments
