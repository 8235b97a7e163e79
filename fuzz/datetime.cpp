// Dates and times in server texts (engine/core DateTime and DateTimeOffset parsing). The first byte
// picks the parser and its styles; for an exact pattern of our own choosing the first line is the
// pattern. Parsing never throws from the Try forms, and what parses prints in the round-trip form
// "o" as a text that parses back to the same value, wherever "o" can say the value's offset: it
// writes offsets to the minute, as its readers expect, so a local time under an offset with seconds
// (a local mean time before standard time, Tokyo's +09:18:59 before 1888) cannot come back whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/DateTimeOffset.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Engine::CultureInfo;
using Engine::DateTime;
using Engine::DateTimeStyles;

constexpr std::array Styles = {
    DateTimeStyles::None,
    DateTimeStyles::AllowWhiteSpaces,
    DateTimeStyles::AdjustToUniversal,
    DateTimeStyles::AssumeLocal,
    DateTimeStyles::AssumeUniversal,
    DateTimeStyles::RoundtripKind,
    DateTimeStyles::AllowWhiteSpaces | DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal,
};

// The patterns the app reads stored and server times with.
constexpr std::array<std::string_view, 4> Patterns = {"yyyy-MM-dd HH:mm:ss", "o", "yyyy/MM/dd HH:mm",
                                                      "yyyy-MM-ddTHH:mm:ss.fffK"};

// A local time's "o" text carries the offset of the local zone at that time; the others carry "Z"
// or nothing.
bool OffsetFitsRoundTrip(const DateTime& value) {
    if (value.Kind() != Engine::DateTimeKind::Local) return true;
    return Engine::TimeZoneInfo::Local().GetUtcOffset(value).Ticks() % Engine::TimeSpan::TicksPerMinute == 0;
}

void CheckRoundTrip(const DateTime& value) {
    if (!OffsetFitsRoundTrip(value)) return;
    const std::string text = value.ToString("o", CultureInfo::InvariantCulture());
    const auto back = DateTime::TryParseExact(text, "o", CultureInfo::InvariantCulture(), DateTimeStyles::RoundtripKind);
    Fuzz::Check(back && back->Ticks() == value.Ticks() && back->Kind() == value.Kind(),
                "a parsed time prints as \"o\" and parses back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Asia/Tokyo", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const std::uint8_t options = input.Byte();
    const DateTimeStyles styles = Styles[(options >> 3) % Styles.size()];
    const CultureInfo& culture =
        options & 0x80 ? CultureInfo::GetCultureInfo("ja-JP") : CultureInfo::InvariantCulture();
    std::optional<DateTime> parsed;
    switch (options & 7) {
        case 0:
            parsed = DateTime::TryParse(input.Rest(), styles);
            break;
        case 1:
            parsed = DateTime::TryParse(input.Rest(), culture, styles);
            break;
        case 2:
            if (const auto offset = Engine::DateTimeOffset::TryParse(input.Rest())) parsed = offset->UtcDateTime();
            break;
        case 3: {
            const std::string_view pattern = Patterns[(options >> 3) % Patterns.size()];
            parsed = DateTime::TryParseExact(input.Rest(), pattern, culture);
            break;
        }
        default: {
            const std::string pattern(input.Line());
            try {
                parsed = DateTime::TryParseExact(input.Rest(), pattern, culture, styles);
            } catch (const Engine::FormatException&) {
                // a bad pattern is the caller's mistake, reported as such
            }
            break;
        }
    }
    if (parsed) CheckRoundTrip(*parsed);
    return 0;
}
