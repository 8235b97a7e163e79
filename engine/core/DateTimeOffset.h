#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"

namespace Engine {

class CultureInfo;

// A point in time as a clock reading plus its offset from UTC. Equality and ordering compare the
// UTC instant. The offset is whole minutes within ±14 hours (ArgumentOutOfRangeException
// otherwise), and the UTC instant must lie within DateTime's range.
class DateTimeOffset {
public:
    static const DateTimeOffset MinValue;
    static const DateTimeOffset MaxValue;
    static const DateTimeOffset UnixEpoch;

    constexpr DateTimeOffset() = default;
    // The offset comes from the kind: zero for Utc, the local zone's for Local and Unspecified.
    explicit DateTimeOffset(Engine::DateTime dateTime);
    // A Utc dateTime needs a zero offset and a Local one the local zone's (ArgumentException).
    DateTimeOffset(Engine::DateTime dateTime, TimeSpan offset);
    DateTimeOffset(std::int64_t ticks, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   TimeSpan offset);

    static DateTimeOffset UtcNow();
    static DateTimeOffset Now();

    // Milliseconds or seconds since 1970-01-01 UTC; ArgumentOutOfRangeException outside years 1-9999.
    static DateTimeOffset FromUnixTimeMilliseconds(std::int64_t milliseconds);
    static DateTimeOffset FromUnixTimeSeconds(std::int64_t seconds);
    // Rounds toward the past (floor), so -1 tick gives -1 ms.
    std::int64_t ToUnixTimeMilliseconds() const;
    std::int64_t ToUnixTimeSeconds() const;

    // The clock reading, Kind Unspecified.
    Engine::DateTime DateTime() const { return Engine::DateTime(clockTicks_, DateTimeKind::Unspecified); }
    Engine::DateTime UtcDateTime() const { return Engine::DateTime(UtcTicks(), DateTimeKind::Utc); }
    Engine::DateTime LocalDateTime() const { return UtcDateTime().ToLocalTime(); }
    TimeSpan Offset() const { return TimeSpan(static_cast<std::int64_t>(offsetMinutes_) * TimeSpan::TicksPerMinute); }
    std::int64_t Ticks() const { return clockTicks_; }
    std::int64_t UtcTicks() const { return clockTicks_ - Offset().Ticks(); }

    int Year() const { return DateTime().Year(); }
    int Month() const { return DateTime().Month(); }
    int Day() const { return DateTime().Day(); }
    int Hour() const { return DateTime().Hour(); }
    int Minute() const { return DateTime().Minute(); }
    int Second() const { return DateTime().Second(); }
    int Millisecond() const { return DateTime().Millisecond(); }

    DateTimeOffset ToOffset(TimeSpan offset) const;
    DateTimeOffset ToUniversalTime() const { return ToOffset(TimeSpan::Zero); }
    DateTimeOffset ToLocalTime() const;
    DateTimeOffset Add(TimeSpan value) const;

    friend DateTimeOffset operator+(DateTimeOffset d, TimeSpan t) { return d.Add(t); }
    friend DateTimeOffset operator-(DateTimeOffset d, TimeSpan t) { return d.Add(-t); }
    friend TimeSpan operator-(DateTimeOffset a, DateTimeOffset b) { return TimeSpan(a.UtcTicks() - b.UtcTicks()); }
    friend bool operator==(DateTimeOffset a, DateTimeOffset b) { return a.UtcTicks() == b.UtcTicks(); }
    friend std::strong_ordering operator<=>(DateTimeOffset a, DateTimeOffset b) { return a.UtcTicks() <=> b.UtcTicks(); }
    // Same instant and same offset.
    bool EqualsExact(DateTimeOffset other) const {
        return clockTicks_ == other.clockTicks_ && offsetMinutes_ == other.offsetMinutes_;
    }

    // The culture's "G" pattern followed by " zzz" by default; "z"/"K" print this offset, and
    // "u", "r" and "U" convert to UTC first.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    std::string ToString(const CultureInfo& culture) const;
    std::string ToString(std::string_view format, const CultureInfo& culture) const;

    // ISO 8601 with "Z" or ±HH:MM (no zone means the local zone's offset), then the culture's
    // "G", "g" and "d" patterns. Throws FormatException.
    static DateTimeOffset Parse(std::string_view text);
    static DateTimeOffset Parse(std::string_view text, const CultureInfo& culture);
    static std::optional<DateTimeOffset> TryParse(std::string_view text);
    static DateTimeOffset ParseExact(std::string_view text, std::string_view format, const CultureInfo& culture);

private:
    struct Unchecked {};
    constexpr DateTimeOffset(std::int64_t clockTicks, int offsetMinutes, Unchecked)
        : clockTicks_(clockTicks), offsetMinutes_(offsetMinutes) {}

    std::int64_t clockTicks_ = 0;
    int offsetMinutes_ = 0;
};

inline constexpr DateTimeOffset DateTimeOffset::MinValue{0, 0, DateTimeOffset::Unchecked{}};
inline constexpr DateTimeOffset DateTimeOffset::MaxValue{DateTime::MaxTicks, 0, DateTimeOffset::Unchecked{}};
inline constexpr DateTimeOffset DateTimeOffset::UnixEpoch{621'355'968'000'000'000LL, 0, DateTimeOffset::Unchecked{}};

}  // namespace Engine
