/*
 * Converts between calendar fields and a single count of ticks, and does arithmetic, zone
 * conversion, formatting and parsing on that count. DateToTicks and TimeToTicks validate fields
 * and build the count; ToCivil takes it apart again on demand, since no calendar fields are
 * stored. Arithmetic checks the range first and then builds its result with the Unchecked
 * constructor, while zone conversions saturate through ClampedTicks. Text work goes to
 * FormatDetail, and the shorter overloads only fill in the current culture.
 */
#include "engine/core/DateTime.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/FormatInternal.h"
#include "engine/core/TimeZoneInfo.h"

namespace Engine {
namespace {

// Days before each month, counted from January at index 0. The thirteenth entry closes December,
// so days[month] - days[month - 1] is the length of any month from 1 to 12.
constexpr int DaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int DaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr int DaysPer400Years = 146097;
constexpr int DaysPer100Years = 36524;
constexpr int DaysPer4Years = 1461;
// Length of the whole calendar in milliseconds, used by AddScaled as an exclusive bound.
constexpr std::int64_t MaxMillis = (DateTime::MaxTicks + 1) / TimeSpan::TicksPerMillisecond;

constexpr const char* ArithmeticMessage = "The added or subtracted value results in an un-representable DateTime.";

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

void CheckKind(DateTimeKind kind) {
    if (kind != DateTimeKind::Utc && kind != DateTimeKind::Local && kind != DateTimeKind::Unspecified)
        throw ArgumentException("Invalid DateTimeKind value.", "kind");
}

std::int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("year", "Year must be between 1 and 9999.");
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("month", "Month must be between 1 and 12.");
    const int* days = Leap(year) ? DaysToMonth366 : DaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1])
        throw ArgumentOutOfRangeException("day", "Day must be between 1 and the number of days in the month.");
    const std::int64_t y = year - 1;
    // Whole days since 0001-01-01, counting the leap days of the completed years. For 2024-03-01,
    // y is 2023: 738395 + 505 - 20 + 5 + 60 + 1 - 1 = 738945.
    const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23) throw ArgumentOutOfRangeException("hour", "Hour must be between 0 and 23.");
    if (minute < 0 || minute > 59) throw ArgumentOutOfRangeException("minute", "Minute must be between 0 and 59.");
    if (second < 0 || second > 59) throw ArgumentOutOfRangeException("second", "Second must be between 0 and 59.");
    if (millisecond < 0 || millisecond > 999)
        throw ArgumentOutOfRangeException("millisecond", "Millisecond must be between 0 and 999.");
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

struct CivilDate {
    int year, month, day, dayOfYear;
};

// Peels off 400-, 100-, 4- and 1-year blocks in turn; the day left over is zero-based within its
// year. Expects ticks inside the DateTime range, so the day number fits an int.
CivilDate ToCivil(std::int64_t ticks) {
    int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
    const int y400 = n / DaysPer400Years;
    n -= y400 * DaysPer400Years;
    int y100 = n / DaysPer100Years;
    // The last day of a 400-year cycle is day 146096, which divides to 4 centuries although a
    // cycle has only 0 to 3. Without the cap 0400-12-31 would come out in the following year.
    if (y100 == 4) y100 = 3;
    n -= y100 * DaysPer100Years;
    const int y4 = n / DaysPer4Years;
    n -= y4 * DaysPer4Years;
    int y1 = n / 365;
    // Same correction for December 31 of a leap year: day 1460 of a 4-year block divides to 4.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    const int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    const int* days = Leap(year) ? DaysToMonth366 : DaysToMonth365;
    // Dividing by 32 gives a first guess that is never too late, because no month is longer than
    // 31 days; the loop then moves forward. February 29 has n = 59: the guess is month 2, 59 is
    // below 60, and the day is 59 - 31 + 1 = 29.
    int month = (n >> 5) + 1;
    while (n >= days[month]) ++month;
    return {year, month, n - days[month - 1] + 1, n + 1};
}

// Saturates instead of throwing, so converting a value near either end of the calendar still gives
// a result.
DateTime ClampedTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < DateTime::MinTicks) ticks = DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) ticks = DateTime::MaxTicks;
    return DateTime(ticks, kind);
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < MinTicks || ticks > MaxTicks)
        throw ArgumentOutOfRangeException("ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    // An enum can hold a value outside its named ones after a cast, so the kind is checked as well
    // as the ticks.
    CheckKind(kind);
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {
    CheckKind(kind);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), kind_(kind) {
    CheckKind(kind);
}

DateTime DateTime::UtcNow() { return DateTime(Clocks::WallTicks(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
// Midnight of the current local date, not of the UTC date.
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("year", "Year must be between 1 and 9999.");
    return Leap(year);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("month", "Month must be between 1 and 12.");
    // IsLeapYear also rejects years outside 1 to 9999, so a bad year throws here. The month was
    // checked first because it indexes the table.
    const int* days = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    return days[month] - days[month - 1];
}

int DateTime::Year() const { return ToCivil(ticks_).year; }
int DateTime::Month() const { return ToCivil(ticks_).month; }
int DateTime::Day() const { return ToCivil(ticks_).day; }
int DateTime::DayOfYear() const { return ToCivil(ticks_).dayOfYear; }

// Adding 1 puts day 0 on value 1, and day 6 wraps round to 0, Sunday.
Engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, Unchecked{}); }

DateTime DateTime::Add(TimeSpan value) const { return AddTicks(value.Ticks()); }

DateTime DateTime::AddTicks(std::int64_t value) const {
    // Compares against the room left on either side rather than adding first, so a huge value
    // cannot overflow the sum. ticks_ is not negative, so -ticks_ cannot overflow either.
    if (value > MaxTicks - ticks_ || value < -ticks_) throw ArgumentOutOfRangeException("value", ArithmeticMessage);
    return DateTime(ticks_ + value, kind_, Unchecked{});
}

// Checks the span directly instead of calling Add with its negative: the smallest 64-bit value has
// no positive counterpart, and here it is simply rejected.
DateTime DateTime::Subtract(TimeSpan value) const {
    const std::int64_t t = value.Ticks();
    if (t > ticks_ || t < ticks_ - MaxTicks) throw ArgumentOutOfRangeException("value", ArithmeticMessage);
    return DateTime(ticks_ - t, kind_, Unchecked{});
}

DateTime DateTime::AddScaled(double value, std::int64_t ticksPerUnit) const {
    // Half a millisecond is added away from zero and the cast below drops the fraction.
    // AddMilliseconds(-1.5) becomes -2.0 and moves back 2 ms; 1.4 becomes 1.9 and moves 1 ms.
    const double millis = value * static_cast<double>(ticksPerUnit / TimeSpan::TicksPerMillisecond) +
                          (value >= 0 ? 0.5 : -0.5);
    // Written as a negated condition so that NaN, which fails both comparisons, throws too. The
    // bound also keeps the cast defined and the multiplication within 64 bits; AddTicks then
    // checks the actual result.
    if (!(millis > -static_cast<double>(MaxMillis) && millis < static_cast<double>(MaxMillis)))
        throw ArgumentOutOfRangeException("value", "Value to add was out of range.");
    return AddTicks(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddDays(double value) const { return AddScaled(value, TimeSpan::TicksPerDay); }
DateTime DateTime::AddHours(double value) const { return AddScaled(value, TimeSpan::TicksPerHour); }
DateTime DateTime::AddMinutes(double value) const { return AddScaled(value, TimeSpan::TicksPerMinute); }
DateTime DateTime::AddSeconds(double value) const { return AddScaled(value, TimeSpan::TicksPerSecond); }
DateTime DateTime::AddMilliseconds(double value) const { return AddScaled(value, TimeSpan::TicksPerMillisecond); }

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000)
        throw ArgumentOutOfRangeException("months", "Months value must be between +/-120000.");
    const CivilDate date = ToCivil(ticks_);
    // Zero-based month counted from January of the current year, negative when the result falls in
    // an earlier year.
    const int index = date.month - 1 + months;
    int year = date.year;
    int month;
    if (index >= 0) {
        // November plus 3 months gives index 13: month 2 of the next year.
        month = index % 12 + 1;
        year += index / 12;
    } else {
        // Integer division and remainder truncate toward zero, so negative indexes need shifting.
        // Index -1 gives month 12 and year - 1; index -12 gives month 1, also year - 1.
        month = 12 + (index + 1) % 12;
        year += (index - 11) / 12;
    }
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("months", ArithmeticMessage);
    const int* days = Leap(year) ? DaysToMonth366 : DaysToMonth365;
    // Clamping loses the original day, so adding a month and taking it away again may not return
    // to the start: January 31 comes back as January 28 or 29.
    const int day = std::min(date.day, days[month] - days[month - 1]);
    return DateTime(DateToTicks(year, month, day) + ticks_ % TimeSpan::TicksPerDay, kind_, Unchecked{});
}

DateTime DateTime::AddYears(int value) const {
    if (value < -10000 || value > 10000)
        throw ArgumentOutOfRangeException("value", "Years value must be between +/-10000.");
    const int year = ToCivil(ticks_).year + value;
    // Checked before AddMonths so that the exception names this method's parameter. The limit of
    // 10000 years matches the 120000 months AddMonths accepts, and its clamping turns February 29
    // into February 28 in a common year.
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("value", ArithmeticMessage);
    return AddMonths(value * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // Passing the ticks as Unspecified asks for the offset at a wall-clock reading in the local
    // zone, whereas ToLocalTime passes Utc to ask for it at an instant.
    const TimeSpan offset = TimeZoneInfo::Local().GetUtcOffset(DateTime(ticks_, DateTimeKind::Unspecified, Unchecked{}));
    return ClampedTicks(ticks_ - offset.Ticks(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    const TimeSpan offset = TimeZoneInfo::Local().GetUtcOffset(DateTime(ticks_, DateTimeKind::Utc, Unchecked{}));
    return ClampedTicks(ticks_ + offset.Ticks(), DateTimeKind::Local);
}

std::string DateTime::ToString() const { return ToString(std::string_view{}, CultureInfo::CurrentCulture()); }

std::string DateTime::ToString(std::string_view format) const { return ToString(format, CultureInfo::CurrentCulture()); }

std::string DateTime::ToString(const CultureInfo& culture) const { return ToString(std::string_view{}, culture); }

std::string DateTime::ToString(std::string_view format, const CultureInfo& culture) const {
    // The empty optional says there is no explicit offset; DateTimeOffset::ToString passes its own
    // in the same place.
    return FormatDetail::FormatDateTime(*this, std::nullopt, format, culture);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, const CultureInfo& culture,
                              DateTimeStyles styles) {
    // The styles are used twice, first while reading the text and then when the parsed parts
    // become a value with a kind.
    return FormatDetail::ParsedToDateTime(FormatDetail::ParseExactOrThrow(text, format, culture, styles), styles);
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format,
                                                const CultureInfo& culture, DateTimeStyles styles) {
    // Only FormatException turns into an empty result; other exception types reach the caller.
    try {
        if (auto parsed = FormatDetail::ParseExactCore(text, format, culture, styles))
            return FormatDetail::ParsedToDateTime(*parsed, styles);
    } catch (const FormatException&) {
        // An offset that moves the value past the calendar's ends.
    }
    return std::nullopt;
}

DateTime DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    return Parse(text, CultureInfo::CurrentCulture(), styles);
}

DateTime DateTime::Parse(std::string_view text, const CultureInfo& culture, DateTimeStyles styles) {
    // Built on TryParse, so both accept the same text, and a failed match and an offset out of
    // range end in the same message.
    if (auto parsed = TryParse(text, culture, styles)) return *parsed;
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, DateTimeStyles styles) {
    return TryParse(text, CultureInfo::CurrentCulture(), styles);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, const CultureInfo& culture, DateTimeStyles styles) {
    try {
        if (auto parsed = FormatDetail::ParseLoose(text, culture, styles))
            return FormatDetail::ParsedToDateTime(*parsed, styles);
    } catch (const FormatException&) {
    }
    return std::nullopt;
}

}  // namespace Engine
