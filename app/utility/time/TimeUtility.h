#pragma once

#include <cstdint>

#include "engine/core/DateTime.h"
#include "engine/rx/Observable.h"

namespace Tamsine {

// The app's one clock. It follows the game server: after a server time (milliseconds since
// 1970-01-01 UTC) arrives, the current time is that time plus the real time passed since, read on
// the engine's real-time clock in 32-bit float seconds, so moving the device clock changes
// nothing. Before any server time it is the device's UTC clock.
//
// Update, called once per frame, drives the change streams. They compare the UTC fields of the
// current time, so the day stream fires at 00:00 UTC. Main thread only.
class TimeUtility {
public:
    // Seconds after which a server time counts as stale.
    static constexpr int DirtyTime = 900;
    static constexpr Engine::DateTime UnixEpoch = Engine::DateTime::UnixEpoch;
    // Marks the absence of a server time.
    static constexpr Engine::DateTime MaxValue = Engine::DateTime::MaxValue;

    static Engine::DateTime UtcNow();
    static Engine::DateTime LocalNow();
    static bool IsValid();
    static bool Dirty();

    static Engine::Rx::Observable<Engine::DateTime> UpdateTimeObservable();
    // With notifyCurrent the stream first gives UtcNow as read at this call.
    static Engine::Rx::Observable<Engine::DateTime> GetSecondsUpdateObservable(bool notifyCurrent = false);
    static Engine::Rx::Observable<Engine::DateTime> GetMinuteUpdateObservable(bool notifyCurrent = false);
    static Engine::Rx::Observable<Engine::DateTime> GetHourUpdateObservable(bool notifyCurrent = false);
    static Engine::Rx::Observable<Engine::DateTime> GetDayUpdateObservable(bool notifyCurrent = false);

    // Forgets the server time; the stamp, the units seen last and the subscriptions stay.
    static void Reset();
    static void UpdateServerTime(std::int64_t newTime);

    // UnixEpoch plus millis; UtcNow when that leaves years 1 to 9999.
    static Engine::DateTime ServerTimeToUtcDateTime(std::int64_t millis);
    // Whole milliseconds from UnixEpoch, fractions dropped; the kind is ignored, so a local time
    // gives its wall-clock count.
    static std::int64_t UtcDateTimeToServerTime(Engine::DateTime utcTime);
    static std::int64_t GetCurrentUnixTimestampMillis();
    static std::int64_t GetCurrentLocalUnixTimestampMillis();
    static bool IsSameLocalDay(Engine::DateTime d1, Engine::DateTime d2);
    // Both ends inclusive.
    static bool IsValidTerm(std::int64_t startMillis, std::int64_t endMillis);
    // Whole days from the stamp to now, toward zero. Throws ArgumentOutOfRangeException for a
    // stamp outside years 1 to 9999.
    static int CalculateDaysElapsed(std::int64_t savedTimestamp);
    static bool IsRemainOverOneDay(std::int64_t endMillis);

    static void Update();

    // Test hook: back to the state at start-up (no server time, no stamp, no unit seen);
    // subscriptions stay.
    static void ResetAllForTesting();
};

}  // namespace Tamsine
