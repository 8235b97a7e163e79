#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumInfo.h"
#include "engine/core/TimeSpan.h"

namespace Engine {

class CultureInfo;

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
ENGINE_ENUM(DateTimeKind, Unspecified, Utc, Local)

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
ENGINE_ENUM(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)

// How parsing treats blanks and time zones; values combine with |.
enum class DateTimeStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowInnerWhite = 4,
    AllowWhiteSpaces = 7,
    // A parsed offset (or "Z") gives a UTC result instead of local time.
    AdjustToUniversal = 16,
    // Without an offset in the text the value is local time (AssumeLocal) or UTC (AssumeUniversal,
    // then converted to local time unless AdjustToUniversal) instead of Unspecified.
    AssumeLocal = 32,
    AssumeUniversal = 64,
    // "Z" gives Kind Utc, an offset gives local time, no zone gives Unspecified.
    RoundtripKind = 128,
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(DateTimeStyles styles, DateTimeStyles flag) {
    return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

// A calendar date and time of the proleptic Gregorian calendar, years 1 to 9999, in 100-ns ticks
// since 0001-01-01 00:00:00, tagged Utc, Local or Unspecified. Comparisons and differences look at
// the ticks only, never at the kind. Anything that would leave the range throws
// ArgumentOutOfRangeException naming the offending parameter.
class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999

    static const DateTime MinValue;
    static const DateTime MaxValue;
    // 1970-01-01 00:00:00 UTC.
    static const DateTime UnixEpoch;

    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The wall clock (Clocks::WallTicks), as UTC or converted to TimeZoneInfo::Local().
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind, Unchecked{}); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    Engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime Add(TimeSpan value) const;
    DateTime AddTicks(std::int64_t value) const;
    // Fractional amounts round to the nearest millisecond (half away from zero).
    DateTime AddDays(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMilliseconds(double value) const;
    // The day clamps to the last day of the target month (Jan 31 + 1 month = Feb 28 or 29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int value) const;
    DateTime Subtract(TimeSpan value) const;
    TimeSpan Subtract(DateTime value) const { return TimeSpan(ticks_ - value.ticks_); }

    // Utc stays; Local and Unspecified are taken as local time. Clamps to MinValue/MaxValue.
    DateTime ToUniversalTime() const;
    // Local stays; Utc and Unspecified are taken as UTC. Clamps to MinValue/MaxValue.
    DateTime ToLocalTime() const;

    friend DateTime operator+(DateTime d, TimeSpan t) { return d.Add(t); }
    friend DateTime operator-(DateTime d, TimeSpan t) { return d.Subtract(t); }
    friend TimeSpan operator-(DateTime a, DateTime b) { return a.Subtract(b); }
    DateTime& operator+=(TimeSpan t) { return *this = Add(t); }
    DateTime& operator-=(TimeSpan t) { return *this = Subtract(t); }

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

    // The culture's "G" pattern by default; standard letters ("d", "D", "t", "T", "f", "F", "g",
    // "G", "M", "Y", "s", "o", "u", "U", "r") or custom patterns (see Format.h).
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    std::string ToString(const CultureInfo& culture) const;
    std::string ToString(std::string_view format, const CultureInfo& culture) const;

    // The text must match the pattern exactly (same specifiers as formatting; standard letters
    // are expanded in the culture). Missing date parts default to today's date when no date part
    // is present, otherwise to the current year and the first month/day. An offset in the text
    // ("zzz", "K", a literal 'Z') converts the result to local time unless the styles say
    // otherwise. Throws FormatException.
    static DateTime ParseExact(std::string_view text, std::string_view format, const CultureInfo& culture,
                               DateTimeStyles styles = DateTimeStyles::None);
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format,
                                                 const CultureInfo& culture,
                                                 DateTimeStyles styles = DateTimeStyles::None);
    // ISO 8601 ("2026-12-27", "2026-12-27T14:29:25", optional fraction, optional "Z" or ±HH:MM,
    // a blank instead of 'T'), then the culture's "G", "g" and "d" patterns with one-digit fields
    // allowed. A zone converts as in ParseExact. Throws FormatException.
    static DateTime Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static DateTime Parse(std::string_view text, const CultureInfo& culture,
                          DateTimeStyles styles = DateTimeStyles::None);
    static std::optional<DateTime> TryParse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static std::optional<DateTime> TryParse(std::string_view text, const CultureInfo& culture,
                                            DateTimeStyles styles = DateTimeStyles::None);

private:
    struct Unchecked {};
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind, Unchecked) : ticks_(ticks), kind_(kind) {}
    DateTime AddScaled(double value, std::int64_t ticksPerUnit) const;

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{0, DateTimeKind::Unspecified, DateTime::Unchecked{}};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, DateTime::Unchecked{}};
inline constexpr DateTime DateTime::UnixEpoch{621'355'968'000'000'000LL, DateTimeKind::Utc, DateTime::Unchecked{}};

}  // namespace Engine
