/*
 * Keeps a clock reading in ticks together with an offset in whole minutes, and derives the UTC
 * instant as clock minus offset. Both the clock reading and that instant have to stay inside the
 * DateTime range, so public constructors validate and then call CheckUtcInRange. Methods that have
 * already established the range build their result with the Unchecked constructor. Formatting and
 * parsing share FormatDetail with DateTime.
 */
#include "engine/core/DateTimeOffset.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/FormatInternal.h"
#include "engine/core/TimeZoneInfo.h"

namespace Engine {
namespace {

// The Unix limits are the first and last milliseconds of years 1 to 9999 relative to 1970.
// UnixEpochMilliseconds is the distance from year 1 to 1970, hence the lower limit with its sign
// changed.
constexpr std::int64_t MinUnixMilliseconds = -62'135'596'800'000LL;
constexpr std::int64_t MaxUnixMilliseconds = 253'402'300'799'999LL;
constexpr std::int64_t UnixEpochMilliseconds = 62'135'596'800'000LL;

// Returns -840 to 840. Whole minutes are tested first, so an offset that breaks both rules gives
// ArgumentException rather than ArgumentOutOfRangeException.
int ValidOffsetMinutes(TimeSpan offset) {
    if (offset.Ticks() % TimeSpan::TicksPerMinute != 0)
        throw ArgumentException("Offset must be specified in whole minutes.", "offset");
    if (offset > TimeSpan(14, 0, 0) || offset < TimeSpan(-14, 0, 0))
        throw ArgumentOutOfRangeException("offset", "Offset must be within plus or minus 14 hours.");
    return static_cast<int>(offset.Ticks() / TimeSpan::TicksPerMinute);
}

void CheckUtcInRange(std::int64_t clockTicks, int offsetMinutes) {
    // A valid clock reading can still name an invalid instant: 0001-01-01 00:00 at +01:00 lies one
    // hour before tick 0 and throws.
    const std::int64_t utc = clockTicks - offsetMinutes * TimeSpan::TicksPerMinute;
    if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks)
        throw ArgumentOutOfRangeException(
            "offset", "The UTC time represented when the offset is applied must be between year 0 and 10,000.");
}

// The local zone's offset for a wall-clock reading, in whole minutes.
int LocalOffsetMinutes(std::int64_t wallTicks) {
    const TimeSpan offset = TimeZoneInfo::Local().GetUtcOffset(DateTime(wallTicks, DateTimeKind::Unspecified));
    // A zone offset may include seconds, but the field holds minutes, so it rounds to the nearest:
    // 00:19:32 becomes 20.
    return static_cast<int>(std::llround(offset.TotalMinutes()));
}

}  // namespace

DateTimeOffset::DateTimeOffset(Engine::DateTime dateTime) : clockTicks_(dateTime.Ticks()) {
    // Local and Unspecified are treated alike here, so a value near the calendar's ends can throw
    // depending on the local zone.
    offsetMinutes_ = dateTime.Kind() == DateTimeKind::Utc ? 0 : LocalOffsetMinutes(dateTime.Ticks());
    CheckUtcInRange(clockTicks_, offsetMinutes_);
}

// The offset is validated in the initializer list, so the comparisons in the body already work on
// whole minutes. An Unspecified dateTime skips both kind checks and accepts any valid offset.
DateTimeOffset::DateTimeOffset(Engine::DateTime dateTime, TimeSpan offset)
    : clockTicks_(dateTime.Ticks()), offsetMinutes_(ValidOffsetMinutes(offset)) {
    if (dateTime.Kind() == DateTimeKind::Utc && offsetMinutes_ != 0)
        throw ArgumentException("The UTC Offset for Utc DateTime instances must be 0.", "offset");
    if (dateTime.Kind() == DateTimeKind::Local && offsetMinutes_ != LocalOffsetMinutes(dateTime.Ticks()))
        throw ArgumentException("The UTC Offset of the local dateTime parameter does not match the offset argument.",
                                "offset");
    CheckUtcInRange(clockTicks_, offsetMinutes_);
}

// The Unspecified kind means the offset is taken as given and not compared with the local zone.
DateTimeOffset::DateTimeOffset(std::int64_t ticks, TimeSpan offset)
    : DateTimeOffset(Engine::DateTime(ticks, DateTimeKind::Unspecified), offset) {}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second, TimeSpan offset)
    : DateTimeOffset(Engine::DateTime(year, month, day, hour, minute, second), offset) {}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second, int millisecond,
                               TimeSpan offset)
    : DateTimeOffset(Engine::DateTime(year, month, day, hour, minute, second, millisecond), offset) {}

DateTimeOffset DateTimeOffset::UtcNow() { return DateTimeOffset(Engine::DateTime::UtcNow()); }

DateTimeOffset DateTimeOffset::Now() { return UtcNow().ToLocalTime(); }

DateTimeOffset DateTimeOffset::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
    // Checked before multiplying, which keeps the product within 64 bits and lets the result skip
    // validation.
    if (milliseconds < MinUnixMilliseconds || milliseconds > MaxUnixMilliseconds)
        throw ArgumentOutOfRangeException("milliseconds", "Valid values are between -62135596800000 and 253402300799999, inclusive.");
    return DateTimeOffset(milliseconds * TimeSpan::TicksPerMillisecond + Clocks::UnixEpochTicks, 0, Unchecked{});
}

DateTimeOffset DateTimeOffset::FromUnixTimeSeconds(std::int64_t seconds) {
    // The upper limit truncates to 253402300799, the last whole second of year 9999.
    if (seconds < MinUnixMilliseconds / 1000 || seconds > MaxUnixMilliseconds / 1000)
        throw ArgumentOutOfRangeException("seconds", "Valid values are between -62135596800 and 253402300799, inclusive.");
    return DateTimeOffset(seconds * TimeSpan::TicksPerSecond + Clocks::UnixEpochTicks, 0, Unchecked{});
}

std::int64_t DateTimeOffset::ToUnixTimeMilliseconds() const {
    // Divides the ticks since year 1, which are not negative, and only then subtracts the epoch;
    // dividing a negative distance from 1970 would round toward zero instead. One tick before 1970
    // gives 62135596799999 - 62135596800000 = -1.
    return UtcTicks() / TimeSpan::TicksPerMillisecond - UnixEpochMilliseconds;
}

std::int64_t DateTimeOffset::ToUnixTimeSeconds() const {
    return UtcTicks() / TimeSpan::TicksPerSecond - UnixEpochMilliseconds / 1000;
}

// Keeps the instant and moves the clock: 10:00 at +02:00 is 08:00 UTC, so at -05:00 it reads
// 03:00. The UTC side does not change, so only the new clock reading needs a range check.
DateTimeOffset DateTimeOffset::ToOffset(TimeSpan offset) const {
    const int minutes = ValidOffsetMinutes(offset);
    const std::int64_t clock = UtcTicks() + minutes * TimeSpan::TicksPerMinute;
    if (clock < Engine::DateTime::MinTicks || clock > Engine::DateTime::MaxTicks)
        throw ArgumentOutOfRangeException("offset", "The added or subtracted value results in an un-representable DateTime.");
    return DateTimeOffset(clock, minutes, Unchecked{});
}

DateTimeOffset DateTimeOffset::ToLocalTime() const { return TimeZoneInfo::ConvertTime(*this, TimeZoneInfo::Local()); }

DateTimeOffset DateTimeOffset::Add(TimeSpan value) const {
    // Inside this class DateTime() calls the member function that returns the clock reading; the
    // type has to be written Engine::DateTime. Its Add checks the clock, and the next line checks
    // the UTC instant.
    const Engine::DateTime clock = DateTime().Add(value);
    CheckUtcInRange(clock.Ticks(), offsetMinutes_);
    // The offset is carried over unchanged, even if the local zone would use another one at the
    // new time.
    return DateTimeOffset(clock.Ticks(), offsetMinutes_, Unchecked{});
}

std::string DateTimeOffset::ToString() const { return ToString(std::string_view{}, CultureInfo::CurrentCulture()); }

std::string DateTimeOffset::ToString(std::string_view format) const {
    return ToString(format, CultureInfo::CurrentCulture());
}

std::string DateTimeOffset::ToString(const CultureInfo& culture) const { return ToString(std::string_view{}, culture); }

std::string DateTimeOffset::ToString(std::string_view format, const CultureInfo& culture) const {
    // Handing over Offset() makes the formatter print this value's offset, as the clock reading
    // itself is Unspecified.
    return FormatDetail::FormatDateTime(DateTime(), Offset(), format, culture);
}

DateTimeOffset DateTimeOffset::Parse(std::string_view text) { return Parse(text, CultureInfo::CurrentCulture()); }

namespace {

// Shared by Parse and TryParse, so they accept the same text. FormatException becomes an empty
// result, and Parse turns that into its own message.
std::optional<DateTimeOffset> TryParseIn(std::string_view text, const CultureInfo& culture) {
    try {
        if (auto parsed = FormatDetail::ParseLoose(text, culture, DateTimeStyles::None))
            return FormatDetail::ParsedToDateTimeOffset(*parsed, DateTimeStyles::None);
    } catch (const FormatException&) {
        // The offset moved the value past the calendar's ends.
    }
    return std::nullopt;
}

}  // namespace

DateTimeOffset DateTimeOffset::Parse(std::string_view text, const CultureInfo& culture) {
    if (auto parsed = TryParseIn(text, culture)) return *parsed;
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

std::optional<DateTimeOffset> DateTimeOffset::TryParse(std::string_view text) {
    return TryParseIn(text, CultureInfo::CurrentCulture());
}

DateTimeOffset DateTimeOffset::ParseExact(std::string_view text, std::string_view format, const CultureInfo& culture) {
    // A FormatException from either step goes straight to the caller.
    return FormatDetail::ParsedToDateTimeOffset(FormatDetail::ParseExactOrThrow(text, format, culture, DateTimeStyles::None),
                                                DateTimeStyles::None);
}

}  // namespace Engine
