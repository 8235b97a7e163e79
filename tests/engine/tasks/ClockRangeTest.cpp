/*
 * Probes the edges of the time values accepted by deadlines, delays and timed cancellation, on
 * each of the four clocks. Infinite or unreachably distant times must never come due, negative
 * infinity is already past, and NaN is refused with an exception. The wall clock gets its own test
 * because its range ends with the calendar.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Tasks.h"

using namespace Engine;

namespace {

constexpr Clock kClocks[] = {Clock::Game, Clock::Unscaled, Clock::Real, Clock::Wall};
constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

TEST(ClockRangeTest, InfinityAndTimesPastTheClocksRangeNeverCome) {
    // 3e11 s from 2026 is past the year 9999, where the wall clock ends.
    const double nevers[] = {kInfinity, 1e30, std::numeric_limits<double>::max(), 3e11};
    for (const Clock c : kClocks) {
        for (const double seconds : nevers) {
            // A fresh clock for each pair, so no time or timer carries over from the one before.
            TestClock clock;
            const auto deadline = Deadline::After(seconds, c);
            auto delay = Tasks::Delay(seconds, c);
            CancellationTokenSource cts;
            cts.CancelAfter(seconds, c);
            // Moves 3000 s in all, far short of any value in the list. A huge value that wrapped
            // round to the past would show up as due here.
            clock.AdvanceFrames(3, 1000.0);
            EXPECT_FALSE(deadline.Reached()) << Enums::ToString(c) << " " << seconds;
            EXPECT_FALSE(delay.IsCompleted()) << Enums::ToString(c) << " " << seconds;
            EXPECT_FALSE(cts.IsCancellationRequested()) << Enums::ToString(c) << " " << seconds;
        }
    }
}

TEST(ClockRangeTest, NegativeInfinityIsAlreadyPast) {
    for (const Clock c : kClocks) {
        TestClock clock;
        EXPECT_TRUE(Deadline::After(-kInfinity, c).Reached()) << Enums::ToString(c);
        auto delay = Tasks::Delay(-kInfinity, c);
        // The delay needs one frame even when its time is long past, whereas the deadline above
        // and CancelAfter below take effect at once.
        clock.Advance();
        EXPECT_TRUE(delay.IsCompletedSuccessfully()) << Enums::ToString(c);
        CancellationTokenSource cts;
        cts.CancelAfter(-kInfinity, c);
        EXPECT_TRUE(cts.IsCancellationRequested()) << Enums::ToString(c);
    }
}

TEST(ClockRangeTest, NotANumberIsAnArgumentError) {
    const double nan = std::nan("");
    for (const Clock c : kClocks) {
        TestClock clock;
        EXPECT_THROW((void)Deadline::After(nan, c), ArgumentException) << Enums::ToString(c);
        EXPECT_THROW(Tasks::Delay(nan, c).Forget(), ArgumentException) << Enums::ToString(c);
        CancellationTokenSource cts;
        cts.CancelAfter(0.5, c);
        EXPECT_THROW(cts.CancelAfter(nan, c), ArgumentException) << Enums::ToString(c);
        // The refused call leaves the earlier timer running.
        clock.AdvanceFrames(6, 0.1);
        EXPECT_TRUE(cts.IsCancellationRequested()) << Enums::ToString(c);
    }
}

TEST(ClockRangeTest, WallDeadlinesNearTheEndOfTheCalendarStayExact) {
    TestClock clock;
    const double seconds = 2.5e11;  // about 7,900 years: still before the year 10000
    const auto deadline = Deadline::After(seconds, Clock::Wall);
    // Stops the test if the deadline was taken as endless, since the exact checks below would then
    // mean nothing.
    ASSERT_FALSE(deadline.IsNever());
    EXPECT_TRUE(Deadline::After(3e11, Clock::Wall).IsNever());
    // The seconds are a whole number small enough for a double to hold exactly, so the cast loses
    // nothing and the rest is integer arithmetic, exact to the tick.
    const auto due = TestClock::DefaultWallTicks + static_cast<std::int64_t>(seconds) * Clocks::TicksPerSecond;
    // A deadline includes its own tick: not reached one tick before, reached on it.
    clock.SetWallTicks(due - 1);
    EXPECT_FALSE(deadline.Reached());
    clock.SetWallTicks(due);
    EXPECT_TRUE(deadline.Reached());
}

TEST(ClockRangeTest, AnEndlessCancelAfterReplacesTheEarlierOne) {
    TestClock clock;
    CancellationTokenSource cts;
    cts.CancelAfter(0.2, Clock::Wall);
    // Infinity is a valid delay, so it replaces the 0.2 s timer, unlike NaN, which leaves the
    // earlier one in place. The 0.5 s that follow would have fired the old timer.
    cts.CancelAfter(kInfinity, Clock::Wall);
    clock.AdvanceFrames(5, 0.1);
    EXPECT_FALSE(cts.IsCancellationRequested());
}
