/*
 * Converts single values between their C++ types and the JSON kept in stored documents: text, byte
 * arrays, integer member names and dates. Dates are written as whole milliseconds from the Unix
 * epoch in UTC and read back as local time, with the two calendar limits passed through as special
 * values. A member name that is no integer, a non-string where Base64 is expected and a date
 * beyond the calendar raise SerializationException.
 */
#include "app/savedata/DocumentMapper.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>

#include "framework/core/Base64.h"

namespace Tamsine::SaveData {

namespace {

constexpr std::int64_t TicksPerMillisecond = 10'000;
constexpr std::int64_t EpochTicks = Engine::DateTime::UnixEpoch.Ticks();
// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59.999Z.
constexpr std::int64_t MinMilliseconds = (Engine::DateTime::MinTicks - EpochTicks) / TicksPerMillisecond;
constexpr std::int64_t MaxMilliseconds = (Engine::DateTime::MaxTicks - EpochTicks) / TicksPerMillisecond;

// C++ division truncates toward zero, so an inexact negative quotient is lowered by one: -15,000
// ticks over 10,000 gives -1, then -2. Dates before 1970 thus round to the earlier millisecond,
// just as later dates do.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

// Unicode blanks at either end, as a trimming text API would take them.
std::string_view TrimUnicodeBlanks(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        // U8_NEXT yields a negative c for ill-formed UTF-8, so trimming stops there and the bad
        // bytes stay in the text.
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c = 0;
        // With start as the lower bound, the backward scan never enters the part already trimmed;
        // text of blanks alone skips this loop and gives an empty view.
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace

nlohmann::ordered_json DocumentMapper::SerializeString(const std::string& value) const {
    const std::string_view stored = trimWhitespace_ ? TrimUnicodeBlanks(value) : std::string_view(value);
    // Text that is empty, or becomes so by trimming, is stored as JSON null.
    if (stored.empty()) return nullptr;
    return std::string(stored);
}

std::string DocumentMapper::BytesToBase64(const std::vector<std::uint8_t>& bytes) {
    return Brivel::Base64::Encode(bytes);
}

std::vector<std::uint8_t> DocumentMapper::Base64ToBytes(const nlohmann::ordered_json& json) {
    if (!json.is_string()) throw Engine::SerializationException("expected Base64 text");
    return Brivel::Base64::Decode(json.get_ref<const std::string&>());
}

nlohmann::ordered_json DocumentMapper::ParseDecimal(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12a"; a value too large for 64 bits sets error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw Engine::SerializationException("\"" + text + "\" is no member name");
    return value;
}

std::int64_t DocumentMapper::DateTimeToMilliseconds(Engine::DateTime value) {
    // The limits are matched by ticks before any zone conversion, so an offset cannot shift them
    // and MillisecondsToDateTime gives back the same limits.
    if (value.Ticks() == Engine::DateTime::MinTicks) return MinMilliseconds;
    if (value.Ticks() == Engine::DateTime::MaxTicks) return MaxMilliseconds;
    const Engine::DateTime utc = value.Kind() == Engine::DateTimeKind::Utc ? value : value.ToUniversalTime();
    return FloorDivide(utc.Ticks() - EpochTicks, TicksPerMillisecond);
}

Engine::DateTime DocumentMapper::MillisecondsToDateTime(const nlohmann::ordered_json& json) {
    const auto milliseconds = ReadInteger<std::int64_t>(json);
    if (milliseconds == MinMilliseconds) return Engine::DateTime::MinValue;
    if (milliseconds == MaxMilliseconds) return Engine::DateTime::MaxValue;
    // This check must come before the multiplication below, which could overflow for larger
    // values.
    if (milliseconds < MinMilliseconds || milliseconds > MaxMilliseconds)
        throw Engine::SerializationException("the date is outside the calendar");
    return Engine::DateTime(EpochTicks + milliseconds * TicksPerMillisecond, Engine::DateTimeKind::Utc).ToLocalTime();
}

}  // namespace Tamsine::SaveData
