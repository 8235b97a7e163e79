/*
 * Turns text into numbers and returns nullopt unless the whole text, apart from blanks around it,
 * is a number. ParseDouble checks the form itself while copying the digits into a plain string
 * that std::from_chars can read. ParseFloat narrows its result, and ParseInt64 trims the text and
 * leaves the digits to std::from_chars.
 */
#include "framework/ui/develop/DebugNumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace Brivel::Develop::Detail {
namespace {

bool DebugNumberIsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool DebugNumberIsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view DebugNumberTrim(std::string_view text) {
    while (!text.empty() && DebugNumberIsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && DebugNumberIsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// For " -1,234.5e2 " the sign is noted, plain becomes "1234.5e2" and the result is -123450.
std::optional<double> ParseDouble(std::string_view text) {
    text = DebugNumberTrim(text);
    std::string plain;
    std::size_t i = 0;
    bool negative = false;
    // The sign is kept apart because from_chars refuses a leading plus; it is applied at the end.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int mantissaDigits = 0;
    int integerDigits = 0;  // significant ones, for the size of an out-of-range value
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (DebugNumberIsDigit(c)) {
            plain += c;
            ++mantissaDigits;
            if (c != '0' || integerDigits > 0) ++integerDigits;
        } else if (c == ',' && mantissaDigits > 0) {
            // Group sizes are not checked: "1,2,3" reads as 123. A comma before the first digit
            // ends the scan, and the text is refused.
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        plain += text[i++];
        for (; i < text.size() && DebugNumberIsDigit(text[i]); ++i) {
            plain += text[i];
            ++mantissaDigits;
        }
    }
    // Refuses an empty text, a sign alone and a lone point, while "5." and ".5" pass.
    if (mantissaDigits == 0) return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        const std::size_t signAt = i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        const std::size_t digitsAt = i;
        for (; i < text.size() && DebugNumberIsDigit(text[i]); ++i) plain += text[i];
        if (i == digitsAt) return std::nullopt;
        // The limits keep the sum with integerDigits below from overflowing a long, however many
        // exponent digits were typed.
        exponent = std::clamp(std::strtol(std::string(text.substr(signAt, i - signAt)).c_str(), nullptr, 10), -100000L,
                              100000L);
    }
    if (i != text.size()) return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves value untouched when out of range, so the size decides: "1e400" gives
        // 1 + 400 > 0 and infinity, "1e-400" gives 1 - 400 and zero.
        value = integerDigits + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<float> ParseFloat(std::string_view text) {
    const auto value = ParseDouble(text);
    if (!value) return std::nullopt;
    // Converting a double beyond float's range is undefined in C++, so such values become infinity
    // with their sign: -1e39 gives minus infinity.
    if (std::fabs(*value) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(*value > 0 ? 1 : -1));
    return static_cast<float>(*value);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    text = DebugNumberTrim(text);
    // from_chars reads a minus but no plus, so one plus is removed here and a second is refused
    // below.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing the end pointer refuses trailing characters, as in "12a"; the error code covers
    // overflow.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace Brivel::Develop::Detail
