/*
 * Holds the parts of the mapper that do not depend on a record's type: text, numbers, Base64 and
 * dates. The templates in the header walk the fields and call these, either building JSON values
 * or appending JSON text directly. Both routes share StoredText and DateTimeToMilliseconds, so
 * they store the same value. Bad text or numbers throw SerializationException, to which the
 * callers in the header add the field name.
 */
#include "app/savedata/db/DocumentMapper.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>

#include "framework/core/Base64.h"

namespace Tamsine::SaveData {

namespace {

constexpr std::int64_t TicksPerMillisecond = 10'000;
// Ticks count from year 1 and stored milliseconds from 1970, so every conversion shifts by this
// amount.
constexpr std::int64_t EpochTicks = Engine::DateTime::UnixEpoch.Ticks();
// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59.999Z.
constexpr std::int64_t MinMilliseconds = (Engine::DateTime::MinTicks - EpochTicks) / TicksPerMillisecond;
constexpr std::int64_t MaxMilliseconds = (Engine::DateTime::MaxTicks - EpochTicks) / TicksPerMillisecond;

// Rounds down where plain division rounds toward zero, for a positive divisor. One tick before
// 1970 is -1 / 10000 = 0 with remainder -1, so the result is -1 and not 0, which would move the
// instant forward.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

// Unicode blanks at either end, as a trimming text API would take them.
std::string_view TrimUnicodeBlanks(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // The ICU macros below work with 32-bit indexes.
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        // A malformed sequence gives a negative c and ends the trimming, so its bytes stay in the
        // text. U+3000, stored as E3 80 80, is a blank and goes as three bytes at once.
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        start = next;
    }
    std::int32_t end = length;
    // For a text of blanks only, start has already reached length, so this loop is skipped and the
    // result is empty.
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace

// The view points into value and must not outlive it.
std::string_view DocumentMapper::StoredText(const std::string& value) const {
    return trimWhitespace_ ? TrimUnicodeBlanks(value) : std::string_view(value);
}

nlohmann::ordered_json DocumentMapper::SerializeString(const std::string& value) const {
    const std::string_view stored = StoredText(value);
    // With trimming on, a text of blanks only also ends up here and is stored as null.
    if (stored.empty()) return nullptr;
    return std::string(stored);
}

void DocumentMapper::AppendInteger(std::string& out, std::int64_t value) {
    // The longest results, such as -9223372036854775808, take 20 characters, so the conversion
    // cannot run out of room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void DocumentMapper::AppendUnsigned(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void DocumentMapper::AppendDouble(std::string& out, double value) {
    // Exactly as the JSON library writes it (null for infinities and NaN, its choice of digits and
    // exponent form); numbers other than whole ones are rare in records.
    out += nlohmann::ordered_json(value).dump();
}

namespace {

// Length of the UTF-8 sequence starting at text[i] (RFC 3629: no overlong forms, no surrogates,
// nothing above U+10FFFF); 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The bounds check makes a sequence cut off by the end of the text count as invalid instead of
    // reading past it.
    const auto continuation = [&](std::size_t k) { return k < text.size() && (byte(k) & 0xC0) == 0x80; };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    // C0 and C1 are not accepted as leads, since they could only spell characters below U+0080 in
    // two bytes.
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(i + 1) || !continuation(i + 2)) return 0;
        const unsigned char second = byte(i + 1);
        // E0 80 80 would be an overlong U+0000, and ED A0 80 the surrogate U+D800; the second byte
        // is enough to tell.
        if (lead == 0xE0 && second < 0xA0) return 0;
        if (lead == 0xED && second > 0x9F) return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) return 0;
        const unsigned char second = byte(i + 1);
        // F0 80 80 80 would be overlong, and F4 90 80 80 would be U+110000, just past the last
        // code point.
        if (lead == 0xF0 && second < 0x90) return 0;
        if (lead == 0xF4 && second > 0x8F) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

void DocumentMapper::AppendString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Bytes that stand for themselves go in as one run.
        std::size_t run = i;
        while (run < text.size()) {
            const auto byte = static_cast<unsigned char>(text[run]);
            if (byte >= 0x80) {
                const std::size_t length = Utf8SequenceLength(text, run);
                if (length == 0) throw Engine::SerializationException("the text is not UTF-8");
                run += length;
            } else if (byte >= 0x20 && byte != '"' && byte != '\\') {
                ++run;
            } else {
                break;
            }
        }
        out.append(text.substr(i, run - i));
        i = run;
        if (i >= text.size()) break;
        const char c = text[i];
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Only control bytes below 0x20 without a short form get here: 0x1F gives the
                // digits 1 and f.
                out += "\\u00";
                out += hex[static_cast<unsigned char>(c) >> 4];
                out += hex[static_cast<unsigned char>(c) & 0x0F];
        }
        ++i;
    }
    out += '"';
}

void DocumentMapper::AppendJson(std::string& out, const nlohmann::ordered_json& json) {
    // A dump fails with the library's own exception, which WriteMember does not catch; translated,
    // it gets the field name added.
    try {
        out += json.dump();
    } catch (const nlohmann::json::type_error&) {
        throw Engine::SerializationException("the value holds text that is not UTF-8");
    }
}

std::string DocumentMapper::BytesToBase64(const std::vector<std::uint8_t>& bytes) {
    return Brivel::Base64::Encode(bytes);
}

std::vector<std::uint8_t> DocumentMapper::Base64ToBytes(const nlohmann::ordered_json& json) {
    // Checked first because get_ref on another kind throws the library's type_error, which
    // ReadField does not translate.
    if (!json.is_string()) throw Engine::SerializationException("expected Base64 text");
    return Brivel::Base64::Decode(json.get_ref<const std::string&>());
}

nlohmann::ordered_json DocumentMapper::ParseDecimal(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "7" gives 7, while "7x" stops at the x and throws.
    // EnumFromJson then checks the result against the enumeration's underlying type.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw Engine::SerializationException("\"" + text + "\" is no member name");
    return value;
}

std::int64_t DocumentMapper::DateTimeToMilliseconds(Engine::DateTime value) {
    // Both ends are matched before the conversion to UTC, which could shift them by the local
    // offset and lose their special meaning.
    if (value.Ticks() == Engine::DateTime::MinTicks) return MinMilliseconds;
    if (value.Ticks() == Engine::DateTime::MaxTicks) return MaxMilliseconds;
    const Engine::DateTime utc = value.Kind() == Engine::DateTimeKind::Utc ? value : value.ToUniversalTime();
    return FloorDivide(utc.Ticks() - EpochTicks, TicksPerMillisecond);
}

Engine::DateTime DocumentMapper::MillisecondsToDateTime(const nlohmann::ordered_json& json) {
    const auto milliseconds = ReadInteger<std::int64_t>(json);
    // The stored maximum has lost its ticks below a millisecond, so returning MaxValue itself
    // restores them.
    if (milliseconds == MinMilliseconds) return Engine::DateTime::MinValue;
    if (milliseconds == MaxMilliseconds) return Engine::DateTime::MaxValue;
    // Within these bounds the multiplication below cannot overflow.
    if (milliseconds < MinMilliseconds || milliseconds > MaxMilliseconds)
        throw Engine::SerializationException("the date is outside the calendar");
    return Engine::DateTime(EpochTicks + milliseconds * TicksPerMillisecond, Engine::DateTimeKind::Utc).ToLocalTime();
}

}  // namespace Tamsine::SaveData
