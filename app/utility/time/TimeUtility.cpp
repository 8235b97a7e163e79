/*
 * Keeps the clock as a pair, the last server time and the real-time reading taken when it arrived,
 * and derives the current time from both on each read. UpdateServerTime replaces the pair; Reset
 * drops just the server time, and reads then fall back to the device clock. Update compares the
 * current time with the units it saw last and pushes changes into the subjects behind the getters.
 * All of this sits in one static state without a lock.
 */
#include "app/utility/time/TimeUtility.h"

#include "engine/core/DateTimeOffset.h"
#include "engine/core/Time.h"
#include "engine/core/TimeSpan.h"
#include "engine/rx/Operators.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {

using Engine::DateTime;
using Engine::TimeSpan;

namespace {

// No date or time field is negative, so the first Update that has a server time reports every unit
// as changed.
constexpr int Unset = -1;

struct ClockState {
    float updateTime = 0;
    DateTime serverTime = TimeUtility::MaxValue;
    Engine::Rx::Subject<DateTime> updateTimeSubject;
    int lastSeconds = Unset;
    int lastMinute = Unset;
    int lastHour = Unset;
    int lastDay = Unset;
    int lastMonth = Unset;
    int lastYear = Unset;
    Engine::Rx::Subject<DateTime> secondsUpdateSubject;
    Engine::Rx::Subject<DateTime> minuteUpdateSubject;
    Engine::Rx::Subject<DateTime> hourUpdateSubject;
    Engine::Rx::Subject<DateTime> dayUpdateSubject;
};

// Built on first use, so it is ready even for callers that run during static initialisation.
ClockState& State() {
    static ClockState state;
    return state;
}

// Real seconds since the stamp, in 32-bit float as the real-time clock gives them.
float SecondsSinceStamp() { return Engine::Time::realtimeSinceStartup() - State().updateTime; }

// Seconds to whole milliseconds, half a millisecond away from zero, then truncated.
std::int64_t WholeMilliseconds(float seconds) {
    // 0.0625 s is 62.5 ms, becomes 63.0 and truncates to 63; -0.0625 s gives -63.
    const double millis = static_cast<double>(seconds) * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    constexpr double limit = static_cast<double>(DateTime::MaxTicks / TimeSpan::TicksPerMillisecond);
    // The negated comparison also catches NaN, whose cast to an integer would be undefined.
    // Staying within the limit keeps AddClamped's multiplication to ticks inside 64 bits.
    if (!(millis < limit)) return static_cast<std::int64_t>(limit);
    if (!(millis > -limit)) return -static_cast<std::int64_t>(limit);
    return static_cast<std::int64_t>(millis);
}

// A server time at the very end of the calendar keeps the clock at its last instant instead of
// failing every reader once real time moves past it.
DateTime AddClamped(DateTime base, std::int64_t millis) {
    const std::int64_t ticks = millis * TimeSpan::TicksPerMillisecond;
    // Compares with the room left in the calendar instead of adding first, and keeps the base's
    // kind when it clamps.
    if (ticks > DateTime::MaxTicks - base.Ticks()) return DateTime(DateTime::MaxTicks, base.Kind());
    if (ticks < -base.Ticks()) return DateTime(DateTime::MinTicks, base.Kind());
    return base.AddTicks(ticks);
}

Engine::Rx::Observable<DateTime> WithCurrent(const Engine::Rx::Subject<DateTime>& subject, bool notifyCurrent) {
    if (!notifyCurrent) return subject.AsObservable();
    return subject.AsObservable().StartWith(TimeUtility::UtcNow());
}

}  // namespace

DateTime TimeUtility::UtcNow() {
    if (!IsValid()) return DateTime::UtcNow();
    // A server time of 12:00:00 stamped at real time 100.0 reads as 12:00:02.500 once real time is
    // 102.5.
    return AddClamped(State().serverTime, WholeMilliseconds(SecondsSinceStamp()));
}

DateTime TimeUtility::LocalNow() { return UtcNow().ToLocalTime(); }

bool TimeUtility::IsValid() { return State().serverTime != MaxValue; }

bool TimeUtility::Dirty() {
    // Zero stands for no stamp yet. Reset keeps the stamp, so the clock can be without a server
    // time and still not be dirty.
    if (State().updateTime == 0) return true;
    return SecondsSinceStamp() > static_cast<float>(DirtyTime);
}

Engine::Rx::Observable<DateTime> TimeUtility::UpdateTimeObservable() { return State().updateTimeSubject.AsObservable(); }

Engine::Rx::Observable<DateTime> TimeUtility::GetSecondsUpdateObservable(bool notifyCurrent) {
    return WithCurrent(State().secondsUpdateSubject, notifyCurrent);
}

Engine::Rx::Observable<DateTime> TimeUtility::GetMinuteUpdateObservable(bool notifyCurrent) {
    return WithCurrent(State().minuteUpdateSubject, notifyCurrent);
}

Engine::Rx::Observable<DateTime> TimeUtility::GetHourUpdateObservable(bool notifyCurrent) {
    return WithCurrent(State().hourUpdateSubject, notifyCurrent);
}

Engine::Rx::Observable<DateTime> TimeUtility::GetDayUpdateObservable(bool notifyCurrent) {
    return WithCurrent(State().dayUpdateSubject, notifyCurrent);
}

void TimeUtility::Reset() { State().serverTime = MaxValue; }

void TimeUtility::UpdateServerTime(std::int64_t newTime) {
    auto& state = State();
    // The conversion has to come before the new stamp: for a newTime outside the calendar it falls
    // back to UtcNow, which still needs the old pair. The clock then carries on from its current
    // reading.
    state.serverTime = ServerTimeToUtcDateTime(newTime);
    state.updateTime = Engine::Time::realtimeSinceStartup();
    // Sent last, so a subscriber that calls UtcNow already reads the new time.
    state.updateTimeSubject.OnNext(state.serverTime);
}

DateTime TimeUtility::ServerTimeToUtcDateTime(std::int64_t millis) {
    try {
        return UnixEpoch.AddMilliseconds(static_cast<double>(millis));
    } catch (...) {
        return UtcNow();
    }
}

std::int64_t TimeUtility::UtcDateTimeToServerTime(DateTime utcTime) {
    // Integer division truncates toward zero like the double total would, without its rounding.
    return (utcTime - UnixEpoch).Ticks() / TimeSpan::TicksPerMillisecond;
}

std::int64_t TimeUtility::GetCurrentUnixTimestampMillis() { return UtcDateTimeToServerTime(UtcNow()); }

// On a device at UTC+9 this is 32,400,000 more than the UTC count, so it must not be compared with
// server timestamps.
std::int64_t TimeUtility::GetCurrentLocalUnixTimestampMillis() { return UtcDateTimeToServerTime(LocalNow()); }

// At UTC+9, 14:59 and 15:01 UTC on the same date are different local days.
bool TimeUtility::IsSameLocalDay(DateTime d1, DateTime d2) {
    const DateTime local1 = d1.ToLocalTime();
    const DateTime local2 = d2.ToLocalTime();
    return local1.Year() == local2.Year() && local1.Month() == local2.Month() && local1.Day() == local2.Day();
}

bool TimeUtility::IsValidTerm(std::int64_t startMillis, std::int64_t endMillis) {
    // One reading serves both bounds. With the start after the end, no time qualifies.
    const std::int64_t now = GetCurrentUnixTimestampMillis();
    return startMillis <= now && now <= endMillis;
}

int TimeUtility::CalculateDaysElapsed(std::int64_t savedTimestamp) {
    using Engine::DateTimeOffset;
    const DateTime saved = DateTimeOffset::FromUnixTimeMilliseconds(savedTimestamp).UtcDateTime();
    const DateTime now = DateTimeOffset::FromUnixTimeMilliseconds(GetCurrentUnixTimestampMillis()).UtcDateTime();
    // A stamp 47 hours old gives 1; one 47 hours ahead gives -1.
    return (now - saved).Days();
}

bool TimeUtility::IsRemainOverOneDay(std::int64_t endMillis) {
    // Exactly 24 hours left is not over a day. An end outside the calendar converts to the current
    // time and so gives false.
    return ServerTimeToUtcDateTime(endMillis) - UtcNow() > TimeSpan(TimeSpan::TicksPerDay);
}

void TimeUtility::Update() {
    if (!IsValid()) return;
    auto& state = State();
    // One reading feeds all comparisons and notifications, so the streams agree even if a
    // subscriber changes the server time in between.
    const DateTime now = UtcNow();
    auto changed = [](int last, int current) { return last < 0 || last != current; };

    // Each flag takes in the next larger unit, because a smaller field can look unchanged after a
    // jump: from 10:15:30 to 10:16:30 the second stays 30, yet the seconds stream must fire. Any
    // difference counts, so a clock set back fires too.
    const bool year = changed(state.lastYear, now.Year());
    const bool month = year || changed(state.lastMonth, now.Month());
    const bool day = month || changed(state.lastDay, now.Day());
    const bool hour = day || changed(state.lastHour, now.Hour());
    const bool minute = hour || changed(state.lastMinute, now.Minute());
    const bool second = minute || changed(state.lastSeconds, now.Second());

    if (second) {
        state.lastSeconds = now.Second();
        state.secondsUpdateSubject.OnNext(now);
    }
    if (minute) {
        state.lastMinute = now.Minute();
        state.minuteUpdateSubject.OnNext(now);
    }
    if (hour) {
        state.lastHour = now.Hour();
        state.hourUpdateSubject.OnNext(now);
    }
    if (day) {
        state.lastDay = now.Day();
        state.dayUpdateSubject.OnNext(now);
    }
    if (month) state.lastMonth = now.Month();
    if (year) state.lastYear = now.Year();
}

void TimeUtility::ResetAllForTesting() {
    auto& state = State();
    state.updateTime = 0;
    state.serverTime = MaxValue;
    state.lastSeconds = state.lastMinute = state.lastHour = state.lastDay = state.lastMonth = state.lastYear = Unset;
}

}  // namespace Tamsine
