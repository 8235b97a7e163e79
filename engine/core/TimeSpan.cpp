/*
 * Builds durations from whole components or fractional units and does checked arithmetic on their
 * tick count. ComponentsToTicks() and Interval() both work in whole milliseconds, so what they
 * build holds no finer part. Results out of range throw instead of wrapping, and text is left to
 * FormatDetail.
 */
#include "engine/core/TimeSpan.h"

#include <cmath>

#include "engine/core/CultureInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/FormatInternal.h"

namespace Engine {
namespace {

[[noreturn]] void ThrowTooLong() { throw OverflowException("TimeSpan overflowed because the duration is too long."); }

TimeSpan Interval(double value, double ticksPerUnit) {
    // Has to come first: NaN would pass both limit tests below.
    if (std::isnan(value)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.", "value");
    const double millis = value * (ticksPerUnit / TimeSpan::TicksPerMillisecond);
    const double rounded = millis + (value >= 0 ? 0.5 : -0.5);
    constexpr double limit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    // Tested while still a double, because casting an out-of-range double to int64 is undefined.
    // Infinities end here too.
    if (rounded > limit || rounded < -limit) ThrowTooLong();
    return TimeSpan(static_cast<std::int64_t>(rounded) * TimeSpan::TicksPerMillisecond);
}

// Components may be negative and are simply summed: 1 hour and -30 minutes give 30 minutes, or
// 1,800,000 ms.
std::int64_t ComponentsToTicks(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                               std::int64_t milliseconds) {
    // Each component fits an int, so the sum in milliseconds cannot overflow int64 arithmetic.
    const std::int64_t totalMs = (((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
    // Dividing the largest tick count first means the multiplication in the return cannot
    // overflow.
    constexpr std::int64_t maxMs = INT64_MAX / TimeSpan::TicksPerMillisecond;
    if (totalMs > maxMs || totalMs < -maxMs)
        throw ArgumentOutOfRangeException({}, "TimeSpan overflowed because the duration is too long.");
    return totalMs * TimeSpan::TicksPerMillisecond;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : ticks_(ComponentsToTicks(0, hours, minutes, seconds, 0)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(ComponentsToTicks(days, hours, minutes, seconds, milliseconds)) {}

TimeSpan TimeSpan::FromDays(double value) { return Interval(value, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, TicksPerMillisecond); }

TimeSpan TimeSpan::Add(TimeSpan other) const {
    std::int64_t result;
    // The builtin reports overflow, where a plain signed addition would be undefined.
    if (__builtin_add_overflow(ticks_, other.ticks_, &result)) ThrowTooLong();
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    std::int64_t result;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) ThrowTooLong();
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    // The smallest int64 has no positive counterpart, so it cannot be negated.
    if (ticks_ == INT64_MIN) throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == INT64_MIN) throw OverflowException("The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

// Without a format the text is the same under every culture; with a format alone, the current
// culture applies.
std::string TimeSpan::ToString() const { return FormatDetail::FormatTimeSpan(*this, {}, CultureInfo::InvariantCulture()); }

std::string TimeSpan::ToString(std::string_view format) const {
    return FormatDetail::FormatTimeSpan(*this, format, CultureInfo::CurrentCulture());
}

std::string TimeSpan::ToString(std::string_view format, const CultureInfo& culture) const {
    return FormatDetail::FormatTimeSpan(*this, format, culture);
}

}  // namespace Engine
