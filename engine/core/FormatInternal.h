#pragma once

// Shared by the date, time and number code of engine/core; not part of the public API.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TimeSpan.h"

namespace Engine {
class CultureInfo;
class DateTimeOffset;
}

namespace Engine::FormatDetail {

[[noreturn]] inline void ThrowInvalidFormat() { throw FormatException("Input string was not in a correct format."); }

// The first character (code point) of UTF-8 text: "午前" gives "午".
inline std::string_view FirstCharacter(std::string_view text) {
    std::size_t length = text.empty() ? 0 : 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
    return text.substr(0, length);
}

// `offset` is set for DateTimeOffset values: 'z' and 'K' print it.
std::string FormatDateTime(DateTime value, std::optional<TimeSpan> offset, std::string_view format,
                           const CultureInfo& culture);
std::string FormatTimeSpan(TimeSpan value, std::string_view format, const CultureInfo& culture);

// A decimal value: its mantissa's digits ("150") and how many of them are decimals (2 for 1.50).
std::string FormatDecimal(std::string_view mantissaDigits, int decimalScale, bool negative, std::string_view format,
                          const CultureInfo& culture);

// A standard date format letter expanded to its custom pattern.
struct StandardDatePattern {
    std::string pattern;
    bool invariant = false;  // formats in the invariant culture whatever culture is given
    bool toUniversal = false;  // the value is converted to UTC first
};
// Nothing for a letter that is no standard format; `isOffset` selects DateTimeOffset's forms.
std::optional<StandardDatePattern> ExpandStandardDateFormat(char letter, const CultureInfo& culture, bool isOffset);

// What a date pattern matched: the clock reading and, when the text had one, its offset.
struct ParsedDateTime {
    std::int64_t clockTicks = 0;
    std::optional<TimeSpan> offset;
    bool utcDesignator = false;  // "Z" or "GMT"
};

// Nothing when the text does not match; `error` then says why.
std::optional<ParsedDateTime> ParseExactCore(std::string_view text, std::string_view format, const CultureInfo& culture,
                                             DateTimeStyles styles, std::string* error = nullptr);
// Throws FormatException.
ParsedDateTime ParseExactOrThrow(std::string_view text, std::string_view format, const CultureInfo& culture,
                                 DateTimeStyles styles);
// ISO 8601 forms, then the culture's "G", "g" and "d" patterns.
std::optional<ParsedDateTime> ParseLoose(std::string_view text, const CultureInfo& culture, DateTimeStyles styles);
DateTime ParsedToDateTime(const ParsedDateTime& parsed, DateTimeStyles styles);
DateTimeOffset ParsedToDateTimeOffset(const ParsedDateTime& parsed, DateTimeStyles styles);

// One step through a custom date pattern: a specifier letter repeated `count` times, or a
// literal text (quoted, escaped or any other character).
struct DateToken {
    char letter = 0;  // 0 for a literal
    int count = 0;
    std::string literal;
    bool quoted = false;  // the literal was quoted or escaped
};

// Splits a custom date pattern; an unterminated quote or a dangling '\' or '%' throws
// FormatException.
template <class Visit>
void ForEachDateToken(std::string_view pattern, Visit&& visit) {
    auto isSpecifier = [](char c) {
        switch (c) {
            case 'y': case 'M': case 'd': case 'h': case 'H': case 'm': case 's': case 'f': case 'F':
            case 't': case 'z': case 'K': case 'g': case ':': case '/':
                return true;
            default:
                return false;
        }
    };
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        DateToken token;
        if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            while (j < pattern.size() && pattern[j] != c) {
                if (pattern[j] == '\\') {
                    if (j + 1 >= pattern.size()) ThrowInvalidFormat();
                    ++j;
                }
                token.literal += pattern[j];
                ++j;
            }
            if (j >= pattern.size()) ThrowInvalidFormat();
            token.quoted = true;
            i = j + 1;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) ThrowInvalidFormat();
            token.literal = pattern[i + 1];
            token.quoted = true;
            i += 2;
        } else if (c == '%') {
            // "%d": the next character alone, as a custom specifier.
            if (i + 1 >= pattern.size() || pattern[i + 1] == '%') ThrowInvalidFormat();
            ++i;
            continue;
        } else if (isSpecifier(c)) {
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            token.letter = c;
            token.count = static_cast<int>(j - i);
            if (c == ':' || c == '/' || c == 'K') token.count = 1, j = i + 1;
            i = j;
        } else {
            token.literal = c;
            ++i;
        }
        visit(token);
    }
}

}  // namespace Engine::FormatDetail
