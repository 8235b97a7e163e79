/*
 * Checks the clock in TimeUtility, which runs on from the last server time by the real time
 * elapsed since then and shows the device time while it has no server time. The fixture moves a
 * TestClock by hand, signs in through UpdateServerTime, and uses Tick to call Update and collect
 * the names of the change streams that fired. The first Update after the first sign-in fires all
 * four streams, so tests of later changes call Tick once to set a baseline. Further tests cover
 * conversions, terms, day counts and times at or beyond the ends of the calendar.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/utility/time/TimeGetter.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Disposable.h"

namespace Tamsine {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

// Unit lengths in milliseconds, the unit of server times.
constexpr std::int64_t Second = 1000;
constexpr std::int64_t Minute = 60 * Second;
constexpr std::int64_t Hour = 60 * Minute;
constexpr std::int64_t Day = 24 * Hour;

// Uses the conversion that is itself under test; ServerTimeConversions checks that conversion
// against literal numbers.
std::int64_t Millis(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return TimeUtility::UtcDateTimeToServerTime(DateTime(year, month, day, hour, minute, second, ms, DateTimeKind::Utc));
}

DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return DateTime(year, month, day, hour, minute, second, ms, DateTimeKind::Utc);
}

// The clock is process-wide: every test starts from the state at start-up, on the test clock.
class TimeUtilityTest : public testing::Test {
protected:
    void SetUp() override { TimeUtility::ResetAllForTesting(); }
    // The handlers hold `this` and the streams belong to the process, so they are detached before
    // the reset and before the fixture goes.
    void TearDown() override {
        subscriptions.Dispose();
        TimeUtility::ResetAllForTesting();
    }

    // Signs in with the server time `millis` once the real clock reads `realSeconds`.
    void SignInAt(double realSeconds, std::int64_t millis) {
        // `realSeconds` is an absolute reading that is turned into a step, so successive calls in
        // one test need rising values.
        clock.AdvanceRealTime(realSeconds - clock.RealSeconds());
        TimeUtility::UpdateServerTime(millis);
    }

    // Records which change streams fire, in order.
    void RecordChanges() {
        // Each handler keeps its stream's name and notes the time it was given, so `fired` and
        // `firedTimes` match index by index.
        auto record = [this](const char* name) {
            return [this, name](const DateTime& time) {
                fired.push_back(name);
                firedTimes.push_back(time);
            };
        };
        TimeUtility::GetSecondsUpdateObservable().Subscribe(record("second")).AddTo(subscriptions);
        TimeUtility::GetMinuteUpdateObservable().Subscribe(record("minute")).AddTo(subscriptions);
        TimeUtility::GetHourUpdateObservable().Subscribe(record("hour")).AddTo(subscriptions);
        TimeUtility::GetDayUpdateObservable().Subscribe(record("day")).AddTo(subscriptions);
    }

    // The records are cleared just before Update, so the result holds what this one call fired.
    // With zero seconds the clock stays put, which leaves a change of server time as the only
    // possible cause.
    std::vector<std::string> Tick(double seconds = 0) {
        if (seconds > 0) clock.Advance(seconds);
        fired.clear();
        firedTimes.clear();
        TimeUtility::Update();
        return fired;
    }

    Engine::TestClock clock;
    Engine::CompositeDisposable subscriptions;
    std::vector<std::string> fired;
    std::vector<DateTime> firedTimes;
};

using Units = std::vector<std::string>;
// The order matters: vectors are compared element by element, so the streams must fire from the
// smallest unit to the largest.
const Units All{"second", "minute", "hour", "day"};

TEST_F(TimeUtilityTest, BeforeSignInTheDeviceClockRulesAndNothingFires) {
    RecordChanges();
    // The 1234 extra ticks are a fraction of a millisecond. They must survive, which shows that
    // the device time is passed on without going through milliseconds.
    clock.SetWallTicks(Utc(2026, 3, 4, 5, 6, 7, 8).Ticks() + 1234);
    EXPECT_FALSE(TimeUtility::IsValid());
    // Having had no server time counts as stale too.
    EXPECT_TRUE(TimeUtility::Dirty());
    EXPECT_EQ(TimeUtility::UtcNow(), DateTime::UtcNow());
    EXPECT_EQ(TimeUtility::UtcNow().Ticks(), Utc(2026, 3, 4, 5, 6, 7, 8).Ticks() + 1234);
    EXPECT_EQ(TimeUtility::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Tick(1.0), Units{});
    EXPECT_EQ(Tick(3600.0), Units{});
}

TEST_F(TimeUtilityTest, FollowsTheServerOnTheRealClockWhateverTheDeviceClockSays) {
    const std::int64_t t = Millis(2026, 5, 3, 12, 0, 0, 250);
    SignInAt(100.0, t);
    clock.AdvanceRealTime(2.5);
    // Moving the wall clock after sign-in must change nothing, because elapsed time comes from the
    // real clock alone.
    clock.SetWallTicks(Utc(1999, 1, 1).Ticks());  // the user moves the device clock
    EXPECT_TRUE(TimeUtility::IsValid());
    EXPECT_EQ(TimeUtility::UtcNow(), TimeUtility::ServerTimeToUtcDateTime(t + 2500));
    EXPECT_EQ(TimeUtility::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(TimeUtility::GetCurrentUnixTimestampMillis(), t + 2500);
    TimeGetter getter;
    Brivel::ITime& time = getter;
    EXPECT_EQ(time.GetUnixMillis(), t + 2500);
    // 12:00:00.250 UTC plus 2.5 s is 12:00:02.750, and nine hours more give 21:00:02.750.
    EXPECT_EQ(TimeUtility::LocalNow(), DateTime(2026, 5, 3, 21, 0, 2, 750, DateTimeKind::Local));
    EXPECT_EQ(TimeUtility::LocalNow().Kind(), DateTimeKind::Local);
    // The local timestamp is the UTC one shifted by the zone offset, so it is a wall-clock reading
    // in milliseconds and not an instant to compare with server times.
    EXPECT_EQ(TimeUtility::GetCurrentLocalUnixTimestampMillis(), t + 2500 + 9 * Hour);
}

TEST_F(TimeUtilityTest, ElapsedTimeIsTakenIn32BitFloatSeconds) {
    const std::int64_t t = Millis(2026, 1, 1);
    // Near 1 s a float is fine enough: 5 ms reads as 4.99999 ms and rounds to 5.
    SignInAt(1.0, t);
    clock.AdvanceRealTime(0.005);
    EXPECT_EQ(TimeUtility::GetCurrentUnixTimestampMillis(), t + 5);
    // Near 100000 s a float steps by 1/128 s: 3.7 ms disappears, 5 ms reads as 7.8125 ms.
    SignInAt(100000.0, t);
    // Added together, the two advances make the 5 ms. With steps of 7.8125 ms, 3.7 ms is less than
    // half a step and falls back to zero, while 5 ms is more than half and goes up to a full step,
    // which rounds to 8 ms.
    clock.AdvanceRealTime(0.0037);
    EXPECT_EQ(TimeUtility::GetCurrentUnixTimestampMillis(), t);
    clock.AdvanceRealTime(0.0013);
    EXPECT_EQ(TimeUtility::GetCurrentUnixTimestampMillis(), t + 8);
}

TEST_F(TimeUtilityTest, StaleAfterExactlyTheDirtyTime) {
    SignInAt(100.0, Millis(2026, 1, 1));
    EXPECT_FALSE(TimeUtility::Dirty());
    // The limit is 900 s and belongs to the fresh side: staleness begins just after it. A new
    // server time starts the count again.
    clock.AdvanceRealTime(900.0);
    EXPECT_FALSE(TimeUtility::Dirty());
    clock.AdvanceRealTime(0.001);
    EXPECT_TRUE(TimeUtility::Dirty());
    TimeUtility::UpdateServerTime(Millis(2026, 1, 1, 0, 15));
    EXPECT_FALSE(TimeUtility::Dirty());
}

TEST_F(TimeUtilityTest, FirstTickFiresEveryStreamAndLaterTicksOnlyChangedUnits) {
    RecordChanges();
    // The start is half a second into second 30. The first quarter second stays inside it, the
    // next one reaches 31.0, and 29 s more reach 10:21:00, where the minute changes as well.
    SignInAt(10.0, Millis(2026, 6, 1, 10, 20, 30, 500));
    EXPECT_EQ(Tick(), All);
    // The streams carry the full current time with its milliseconds, not the start of the unit
    // that changed.
    EXPECT_EQ(firedTimes.front(), Utc(2026, 6, 1, 10, 20, 30, 500));
    EXPECT_EQ(Tick(0.25), Units{});
    EXPECT_EQ(Tick(0.25), (Units{"second"}));
    EXPECT_EQ(Tick(29.0), (Units{"second", "minute"}));
    EXPECT_EQ(firedTimes.back(), Utc(2026, 6, 1, 10, 21, 0));
}

TEST_F(TimeUtilityTest, TheDayChangesAtMidnightUtcNotAtLocalMidnight) {
    RecordChanges();
    // 14:59:59.5 UTC is 23:59:59.5 in Tokyo.
    SignInAt(10.0, Millis(2026, 6, 1, 14, 59, 59, 500));
    // Takes up the first firing of all streams, so that the next Tick shows real changes only.
    Tick();
    // 15:00 UTC is midnight in Tokyo. The local day is already the 2nd, yet the day stream stays
    // silent.
    EXPECT_EQ(Tick(0.5), (Units{"second", "minute", "hour"}));
    EXPECT_EQ(TimeUtility::LocalNow().Day(), 2);

    TimeUtility::UpdateServerTime(Millis(2026, 6, 1, 23, 59, 59, 500));
    // The jump to 23:59:59.5 sets off streams of its own; this call absorbs them before midnight
    // is crossed.
    Tick();
    EXPECT_EQ(Tick(0.5), All);
    // All four streams receive the same instant.
    EXPECT_EQ(firedTimes, std::vector<DateTime>(4, Utc(2026, 6, 2)));
    EXPECT_EQ(TimeUtility::LocalNow().Hour(), 9);
}

TEST_F(TimeUtilityTest, AJumpToTheSameDayOfAnotherMonthOrYearFiresTheDay) {
    struct Case {
        std::int64_t from;
        std::int64_t to;
        Units expected;
    };
    // A unit counts as changed when it or any larger unit differs. From 15 January to 15 February
    // the day, hour, minute and second numbers are all equal, yet every stream fires; one hour's
    // jump fires second and minute as well. A jump of 900 ms inside one second fires nothing.
    const Case cases[] = {
        {Millis(2026, 1, 15, 10, 20, 30), Millis(2026, 2, 15, 10, 20, 30), All},
        {Millis(2026, 3, 5, 10, 20, 30), Millis(2027, 3, 5, 10, 20, 30), All},
        {Millis(2026, 3, 5, 10, 20, 30), Millis(2026, 3, 5, 11, 20, 30), (Units{"second", "minute", "hour"})},
        {Millis(2026, 3, 5, 10, 20, 30), Millis(2026, 3, 5, 10, 20, 30, 900), Units{}},
    };
    RecordChanges();
    double real = 10.0;
    for (const auto& c : cases) {
        SignInAt(real += 1.0, c.from);
        // Makes `from` the last time seen. The server time set next is compared with it in the
        // following Tick.
        Tick();
        TimeUtility::UpdateServerTime(c.to);
        EXPECT_EQ(Tick(), c.expected) << DateTime::UnixEpoch.AddMilliseconds(static_cast<double>(c.to)).ToString("o");
    }
}

TEST_F(TimeUtilityTest, NotifyCurrentGivesTheTimeOfTheCallThenOnlyRealChanges) {
    SignInAt(10.0, Millis(2026, 6, 1, 23, 0, 0));
    Tick();
    // With `true` the current time is taken here, when the stream is requested. The subscription
    // comes 5 s later and still receives 23:00:00.
    auto stream = TimeUtility::GetDayUpdateObservable(true);
    clock.AdvanceRealTime(5.0);
    std::vector<DateTime> days;
    stream.Subscribe([&](const DateTime& d) { days.push_back(d); }).AddTo(subscriptions);
    EXPECT_EQ(days, std::vector<DateTime>{Utc(2026, 6, 1, 23, 0, 0)});
    // It is now 23:01:05 on the same day, so nothing is added.
    Tick(60.0);
    EXPECT_EQ(days.size(), 1u);
    clock.AdvanceRealTime(3600.0);
    Tick();
    // 5 + 60 + 3600 s after 23:00:00 is 00:01:05 on the next day, the one real change.
    EXPECT_EQ(days, (std::vector<DateTime>{Utc(2026, 6, 1, 23, 0, 0), Utc(2026, 6, 2, 0, 1, 5)}));

    std::vector<DateTime> seconds;
    TimeUtility::GetSecondsUpdateObservable(false).Subscribe([&](const DateTime& d) { seconds.push_back(d); })
        .AddTo(subscriptions);
    EXPECT_TRUE(seconds.empty());
}

TEST_F(TimeUtilityTest, EveryServerTimeIsPublished) {
    std::vector<DateTime> updates;
    TimeUtility::UpdateTimeObservable().Subscribe([&](const DateTime& d) { updates.push_back(d); })
        .AddTo(subscriptions);
    SignInAt(1.0, Millis(2026, 1, 1));
    SignInAt(2.0, Millis(2026, 1, 1));
    // The same server time sent twice is published twice; equal values are not merged.
    EXPECT_EQ(updates, (std::vector<DateTime>{Utc(2026, 1, 1), Utc(2026, 1, 1)}));
}

TEST_F(TimeUtilityTest, AServerTimeOutOfRangeKeepsTheClockGoingWithANewStamp) {
    std::vector<DateTime> updates;
    TimeUtility::UpdateTimeObservable().Subscribe([&](const DateTime& d) { updates.push_back(d); })
        .AddTo(subscriptions);
    const std::int64_t t = Millis(2026, 1, 1);
    SignInAt(10.0, t);
    clock.AdvanceRealTime(2.0);
    EXPECT_NO_THROW(TimeUtility::UpdateServerTime(std::numeric_limits<std::int64_t>::max()));
    // The unusable value is replaced by what the clock reads, two seconds after sign-in.
    EXPECT_EQ(updates.back(), Utc(2026, 1, 1, 0, 0, 2));
    clock.AdvanceRealTime(1.0);
    // The base moved to t + 2 s and the stamp moved with it, so one more second gives t + 3000.
    // With the old stamp the two seconds would count twice and give t + 5000.
    EXPECT_EQ(TimeUtility::GetCurrentUnixTimestampMillis(), t + 3000);
}

TEST_F(TimeUtilityTest, ResetFallsBackToTheDeviceAndKeepsWhatWasSeen) {
    RecordChanges();
    SignInAt(10.0, Millis(2026, 6, 1, 10, 20, 30));
    Tick();
    // Reset drops the server time, but not the stamp nor the last time seen by Update. The stamp
    // therefore still ages: after 5 s it is fresh, after 905 s it is stale.
    TimeUtility::Reset();
    EXPECT_FALSE(TimeUtility::IsValid());
    EXPECT_EQ(TimeUtility::UtcNow(), DateTime::UtcNow());
    EXPECT_EQ(Tick(5.0), Units{});
    EXPECT_FALSE(TimeUtility::Dirty());  // the stamp stays
    clock.AdvanceRealTime(900.0);
    EXPECT_TRUE(TimeUtility::Dirty());

    TimeUtility::UpdateServerTime(Millis(2026, 6, 1, 10, 21, 30));
    // Update compares with 10:20:30 from before the reset, so hour and day stay silent. A
    // forgotten time would have fired all four streams.
    EXPECT_EQ(Tick(), (Units{"second", "minute"}));
}

TEST_F(TimeUtilityTest, ServerTimeConversions) {
    struct Case {
        std::int64_t millis;
        DateTime utc;
    };
    // Includes one millisecond on each side of the epoch and the first and last milliseconds the
    // calendar can hold.
    const Case cases[] = {
        {0, Utc(1970, 1, 1)},
        {1, Utc(1970, 1, 1, 0, 0, 0, 1)},
        {-1, Utc(1969, 12, 31, 23, 59, 59, 999)},
        {1767225600000, Utc(2026, 1, 1)},
        {253402300799999, Utc(9999, 12, 31, 23, 59, 59, 999)},
        {-62135596800000, Utc(1, 1, 1)},
    };
    for (const auto& c : cases) {
        const DateTime utc = TimeUtility::ServerTimeToUtcDateTime(c.millis);
        EXPECT_EQ(utc, c.utc) << c.millis;
        EXPECT_EQ(utc.Kind(), DateTimeKind::Utc) << c.millis;
        EXPECT_EQ(TimeUtility::UtcDateTimeToServerTime(utc), c.millis) << c.millis;
    }
    // Fractions are dropped toward zero, and the kind is not looked at.
    EXPECT_EQ(TimeUtility::UtcDateTimeToServerTime(DateTime(DateTime::UnixEpoch.Ticks() + 19999)), 1);
    // There are 10,000 ticks in a millisecond, so this is -1.9999 ms. Rounding down would give -2.
    EXPECT_EQ(TimeUtility::UtcDateTimeToServerTime(DateTime(DateTime::UnixEpoch.Ticks() - 19999)), -1);
    // The 09:00 is read as if it were UTC, so the result lies nine hours above that of midnight.
    EXPECT_EQ(TimeUtility::UtcDateTimeToServerTime(DateTime(2026, 1, 1, 9, 0, 0, DateTimeKind::Local)),
              1767225600000 + 9 * Hour);
}

TEST_F(TimeUtilityTest, AServerTimeBeyondTheCalendarReadsAsNow) {
    // The first two values are one millisecond beyond either end of the calendar, the others are
    // the extremes of the integer type.
    const std::int64_t outside[] = {253402300800000, -62135596800001, std::numeric_limits<std::int64_t>::max(),
                                    std::numeric_limits<std::int64_t>::min()};
    // Without a server time, now means the device time; the second loop repeats the check with the
    // server clock running.
    for (std::int64_t millis : outside) EXPECT_EQ(TimeUtility::ServerTimeToUtcDateTime(millis), DateTime::UtcNow());
    SignInAt(10.0, Millis(2030, 1, 1));
    clock.AdvanceRealTime(1.5);
    for (std::int64_t millis : outside)
        EXPECT_EQ(TimeUtility::ServerTimeToUtcDateTime(millis), Utc(2030, 1, 1, 0, 0, 1, 500));
}

TEST_F(TimeUtilityTest, ValidTermsIncludeBothEnds) {
    const std::int64_t now = Millis(2026, 2, 2, 2, 2, 2);
    SignInAt(10.0, now);
    struct Case {
        std::int64_t start;
        std::int64_t end;
        bool valid;
    };
    // A term of a single millisecond is valid at that very millisecond. A term whose end lies
    // before its start is invalid even when now equals the start.
    const Case cases[] = {
        {now, now, true},         {now - 1, now - 1, false}, {now + 1, now + 1, false}, {now - Day, now, true},
        {now, now + Day, true},   {now + 1, now + Day, false}, {now + 1, now - 1, false}, {now, now - 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeUtility::IsValidTerm(c.start, c.end), c.valid) << c.start - now;
    clock.AdvanceRealTime(0.001);
    EXPECT_FALSE(TimeUtility::IsValidTerm(now, now));
}

TEST_F(TimeUtilityTest, RemainOverOneDayIsStrict) {
    const std::int64_t now = Millis(2026, 2, 2, 2, 2, 2);
    SignInAt(10.0, now);
    EXPECT_FALSE(TimeUtility::IsRemainOverOneDay(now + Day));
    // One millisecond more than 24 hours is needed; exactly 24 hours is not over a day.
    EXPECT_TRUE(TimeUtility::IsRemainOverOneDay(now + Day + 1));
    EXPECT_FALSE(TimeUtility::IsRemainOverOneDay(now - Day));
    // The largest integer is no date in the calendar, and it must not pass for a far deadline.
    EXPECT_FALSE(TimeUtility::IsRemainOverOneDay(std::numeric_limits<std::int64_t>::max()));
}

TEST_F(TimeUtilityTest, DaysElapsedCountWhole24HourDaysTowardZero) {
    const std::int64_t now = Millis(2026, 2, 2, 2, 2, 2);
    SignInAt(10.0, now);
    struct Case {
        std::int64_t saved;
        int days;
    };
    // The saved time is subtracted from now and the quotient cut toward zero: 25 hours ahead gives
    // -1, where rounding down would give -2, and 23 hours ahead gives 0. The last row spans 20454
    // days to 1 January 2026 plus 32 more.
    const Case cases[] = {
        {now, 0},
        {now - (23 * Hour + 59 * Minute), 0},
        {now - Day, 1},
        {now - 3 * Day - 1, 3},
        {now + 23 * Hour, 0},
        {now + 25 * Hour, -1},
        {Millis(1970, 1, 1), 20486},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeUtility::CalculateDaysElapsed(c.saved), c.days) << c.saved - now;
    // Here a time outside the calendar throws, unlike ServerTimeToUtcDateTime, which reads it as
    // now.
    EXPECT_THROW(TimeUtility::CalculateDaysElapsed(253402300800000), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(TimeUtility::CalculateDaysElapsed(std::numeric_limits<std::int64_t>::min()),
                 Engine::ArgumentOutOfRangeException);
}

TEST_F(TimeUtilityTest, SameLocalDayComparesTokyoDates) {
    struct Case {
        DateTime a;
        DateTime b;
        bool same;
    };
    // 14:59 UTC is 23:59 in Tokyo and 15:01 is 00:01 on the next day, so two minutes can part the
    // days while almost 24 hours can share one. Local values are taken as they stand. The last row
    // has the same month and day in another year.
    const Case cases[] = {
        {Utc(2026, 4, 1, 14, 59), Utc(2026, 4, 1, 15, 1), false},
        {Utc(2026, 4, 1, 15, 1), Utc(2026, 4, 2, 14, 59), true},
        {Utc(2026, 4, 1, 0, 0), DateTime(2026, 4, 1, 9, 0, 0, DateTimeKind::Local), true},
        {Utc(2026, 4, 1, 15, 0), DateTime(2026, 4, 1, 23, 59, 0, DateTimeKind::Local), false},
        {Utc(2026, 4, 1), Utc(2027, 4, 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeUtility::IsSameLocalDay(c.a, c.b), c.same) << c.a.ToString("o") << " " << c.b.ToString("o");
}

TEST_F(TimeUtilityTest, AServerTimeAtTheEndOfTheCalendarStopsThereInsteadOfFailing) {
    RecordChanges();
    SignInAt(10.0, Millis(9999, 12, 31, 23, 59, 59, 999));
    clock.AdvanceRealTime(5.0);
    EXPECT_NO_THROW(TimeUtility::UtcNow());
    // Five seconds beyond the last millisecond cannot be represented, so the reading stays at the
    // last tick.
    EXPECT_EQ(TimeUtility::UtcNow(), DateTime(DateTime::MaxTicks, DateTimeKind::Utc));
    EXPECT_TRUE(TimeUtility::IsValid());
    EXPECT_NO_THROW(TimeUtility::Update());
    // The last tick lies a fraction above the last whole millisecond; the fraction is dropped.
    EXPECT_EQ(TimeUtility::GetCurrentUnixTimestampMillis(), 253402300799999);
}

}  // namespace
}  // namespace Tamsine
