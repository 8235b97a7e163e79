#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/DateTimeOffset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TimeSpan.h"

namespace Engine {

// No zone of that id exists in the time zone database.
class TimeZoneNotFoundException : public Exception {
public:
    explicit TimeZoneNotFoundException(std::string message = "The time zone ID was not found on the local computer.")
        : Exception(std::move(message)) {}
};

// A time zone with its rules, from ICU's time zone database (IANA ids such as "Asia/Tokyo"), or
// a fixed offset. Copies share one immutable rule set, so passing by value is cheap, and every
// member may be used from any thread.
//
// Wall-clock times that fall into a spring-forward gap are read with the standard offset; times
// that occur twice at a fall-back are read as standard time (the later of the two).
class TimeZoneInfo {
public:
    // Throws TimeZoneNotFoundException for an unknown id.
    static TimeZoneInfo FindSystemTimeZoneById(std::string_view id);
    // A zone without daylight saving time. The offset must be whole minutes within ±14 hours
    // (ArgumentOutOfRangeException); an empty id throws ArgumentException.
    static TimeZoneInfo CreateCustomTimeZone(std::string_view id, TimeSpan baseUtcOffset);
    static TimeZoneInfo Utc();
    // The device's zone: the TZ environment variable or the system setting, read on first use,
    // unless SetLocal chose another one. An unreadable setting gives UTC.
    static TimeZoneInfo Local();
    static void SetLocal(const TimeZoneInfo& zone);
    // Forgets the chosen or detected local zone; the next Local() detects it again.
    static void ClearCachedData();

    const std::string& Id() const;
    // The standard (non-daylight) offset in effect now.
    TimeSpan BaseUtcOffset() const;
    bool SupportsDaylightSavingTime() const;

    // The offset at a moment: a Utc value is an instant, an Unspecified value a wall-clock time of
    // this zone, a Local value a wall-clock time of the local zone.
    TimeSpan GetUtcOffset(DateTime dateTime) const;
    TimeSpan GetUtcOffset(DateTimeOffset dateTimeOffset) const;
    // A wall-clock time of this zone (Kind ignored) that falls into a spring-forward gap.
    bool IsInvalidTime(DateTime dateTime) const;

    // From a UTC (or Unspecified) time to this zone's wall clock; a Local value throws
    // ArgumentException. The result is Utc for the UTC zone, Local for the local zone, otherwise
    // Unspecified.
    static DateTime ConvertTimeFromUtc(DateTime dateTime, const TimeZoneInfo& destinationTimeZone);
    // Utc values stay; others are wall-clock times of the local zone (a time inside a gap throws
    // ArgumentException).
    static DateTime ConvertTimeToUtc(DateTime dateTime);
    // A wall-clock time of the source zone to UTC; a time inside a gap throws ArgumentException,
    // a kind that contradicts the source zone too.
    static DateTime ConvertTimeToUtc(DateTime dateTime, const TimeZoneInfo& sourceTimeZone);
    // The source zone follows the kind (Utc: UTC, otherwise the local zone).
    static DateTime ConvertTime(DateTime dateTime, const TimeZoneInfo& destinationTimeZone);
    static DateTime ConvertTime(DateTime dateTime, const TimeZoneInfo& sourceTimeZone,
                                const TimeZoneInfo& destinationTimeZone);
    static DateTimeOffset ConvertTime(DateTimeOffset dateTimeOffset, const TimeZoneInfo& destinationTimeZone);

    // Same id and same standard offset.
    friend bool operator==(const TimeZoneInfo& a, const TimeZoneInfo& b);

    class Impl;

private:
    explicit TimeZoneInfo(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    // Ticks (UTC) to the offset in effect at that instant.
    TimeSpan OffsetAtUtc(std::int64_t utcTicks) const;
    // A wall-clock reading of this zone to UTC ticks (clamped to DateTime's range).
    std::int64_t WallToUtcTicks(std::int64_t wallTicks) const;
    bool IsUtcZone() const;
    bool IsLocalZone() const;

    std::shared_ptr<const Impl> impl_;
};

}  // namespace Engine
