/*
 * Checks in which frame time-based stream operators and timers deliver their values, and that they
 * leave no timer running afterwards. A TestClock is advanced by hand, mostly 0.1 s a frame, while
 * a source publishes and a Recorder notes the values with the frames they came in. A due time
 * between two frames is served in the later one: 0.25 s falls after frame 2 (0.2 s), so it arrives
 * in frame 3. ActiveTickers counts the timers still registered, which shows whether an end, an
 * error or a dispose has released them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "tests/engine/rx/Recorder.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using namespace Engine::Rx;
using Engine::Rx::Testing::Recorder;

namespace {

constexpr double frame = 0.1;

using Apply = std::function<Observable<int>(const Observable<int>&)>;
using Plan = std::map<int, std::vector<int>>;  // frame -> values published after that frame

// Publishes the plan between frames of 0.1 s (at frame f the clock reads f * 0.1 s) up to `frames`;
// the source completes after frame `completeAt` when it is given.
void Drive(TestClock& clock, const Subject<int>& source, const Plan& plan, int frames, int completeAt = -1) {
    // Frame 0 comes before the first Advance, so its values are published at time 0. Values go out
    // before a completion planned for the same frame, and the last round publishes without
    // advancing. The default completeAt of -1 never matches, so the source stays open.
    for (int f = 0; f <= frames; ++f) {
        if (auto it = plan.find(f); it != plan.end())
            for (int v : it->second) source.OnNext(v);
        if (f == completeAt) source.OnCompleted();
        if (f < frames) clock.Advance(frame);
    }
}

std::size_t ActiveTickers() {
    return Rx::Detail::ActiveTickerCount(FramePhase::Update) + Rx::Detail::ActiveTickerCount(FramePhase::Coroutines);
}

// The lists values and frames run in parallel: the value at index i must arrive in frames[i].
struct TimedCase {
    std::string name;
    Apply apply;
    Plan plan;
    int completeAt;
    std::vector<int> values;
    std::vector<int> frames;  // the frame each value arrived in
    int completionFrame;      // -1: not completed
};

}  // namespace

// Throttle(0.3) restarts its wait at each value: 1, 2, 3 come at 0, 0.1 and 0.2 s, so only 3
// survives, due at 0.5 s in frame 5. ThrottleFirst(0.3) passes 1 at time 0, drops 2 and 3, and
// passes 4 at 0.3 s. Delay(0.25) moves the completion too: sent after frame 1, it is due at 0.35 s
// and comes in frame 4.
TEST(TimeOperatorTest, ValuesArriveInTheExpectedFrames) {
    // Sample(0.25) looks at 0.25 and 0.5 s, in frames 3 and 5, and gives the latest new value;
    // with nothing new it stays silent, so the 3 is not repeated. After the source ends, the held
    // value and the completion still wait for the next sample.
    const std::vector<TimedCase> cases = {
        {"Throttle waits for quiet", [](auto& s) { return s.Throttle(0.3); }, {{0, {1}}, {1, {2}}, {2, {3}}, {7, {4}}},
         -1, {3, 4}, {5, 10}, -1},
        {"Debounce is Throttle", [](auto& s) { return s.Debounce(0.3); }, {{0, {1}}, {1, {2}}, {2, {3}}}, -1, {3}, {5},
         -1},
        {"Throttle flushes at completion", [](auto& s) { return s.Throttle(0.3); }, {{0, {1}}}, 1, {1}, {1}, 1},
        {"ThrottleFirst", [](auto& s) { return s.ThrottleFirst(0.3); },
         {{0, {1}}, {1, {2}}, {2, {3}}, {3, {4}}, {4, {5}}}, -1, {1, 4}, {0, 3}, -1},
        {"Sample", [](auto& s) { return s.Sample(0.25); }, {{0, {1}}, {1, {2}}, {4, {3}}}, -1, {2, 3}, {3, 5}, -1},
        {"Sample ends at the next sample", [](auto& s) { return s.Sample(0.25); }, {{0, {1}}}, 1, {1}, {3}, 3},
        {"Delay", [](auto& s) { return s.Delay(0.25); }, {{0, {1}}, {1, {2}}}, 1, {1, 2}, {3, 4}, 4},
        {"ThrottleFrame", [](auto& s) { return s.ThrottleFrame(2); }, {{0, {1}}, {1, {2}}}, -1, {2}, {3}, -1},
        {"ThrottleFirstFrame", [](auto& s) { return s.ThrottleFirstFrame(2); },
         {{0, {1}}, {1, {2}}, {2, {3}}, {3, {4}}}, -1, {1, 3}, {0, 2}, -1},
        {"DelayFrame", [](auto& s) { return s.DelayFrame(2); }, {{0, {1}}, {1, {2}}}, 1, {1, 2}, {2, 3}, 3},
        {"SampleFrame", [](auto& s) { return s.SampleFrame(2); }, {{0, {1}}, {1, {2}}, {3, {3}}}, -1, {2, 3}, {2, 4},
         -1},
    };
    for (const auto& c : cases) {
        TestClock clock;
        Subject<int> source;
        Recorder<int> out;
        out.SubscribeTo(c.apply(source));
        // Twelve frames run past the last expected one, frame 10, so a repeated or extra value
        // would show up.
        Drive(clock, source, c.plan, 12, c.completeAt);
        EXPECT_EQ(out.values, c.values) << c.name;
        EXPECT_EQ(out.valueFrames, c.frames) << c.name;
        EXPECT_EQ(out.completionFrame, c.completionFrame) << c.name;
    }
}

namespace {

// The waits are 0.3 s or 3 frames, well inside the 10 frames advanced by the tests that use this
// list, so a pending value kept by mistake would appear.
std::vector<std::pair<std::string, Apply>> TimedOperators() {
    return {
        {"Throttle", [](auto& s) { return s.Throttle(0.3); }},
        {"ThrottleFirst", [](auto& s) { return s.ThrottleFirst(0.3); }},
        {"Sample", [](auto& s) { return s.Sample(0.3); }},
        {"Delay", [](auto& s) { return s.Delay(0.3); }},
        {"ThrottleFrame", [](auto& s) { return s.ThrottleFrame(3); }},
        {"ThrottleFirstFrame", [](auto& s) { return s.ThrottleFirstFrame(3); }},
        {"SampleFrame", [](auto& s) { return s.SampleFrame(3); }},
        {"DelayFrame", [](auto& s) { return s.DelayFrame(3); }},
    };
}

}  // namespace

TEST(TimeOperatorTest, ErrorsPassAtOnceAndPendingValuesAreDropped) {
    for (const auto& [name, apply] : TimedOperators()) {
        TestClock clock;
        Subject<int> source;
        Recorder<int> out;
        out.SubscribeTo(apply(source));
        clock.Advance(frame);
        source.OnNext(1);
        source.OnError(InvalidOperationException("late"));
        EXPECT_EQ(out.ErrorMessage(), "late") << name;
        EXPECT_FALSE(source.HasObservers()) << name;
        // This need not be zero: ThrottleFirst and ThrottleFirstFrame have already passed the 1,
        // while the others still held it when the error came.
        const auto valuesAtError = out.values.size();
        clock.AdvanceFrames(10, frame);
        EXPECT_EQ(out.values.size(), valuesAtError) << name;
        EXPECT_EQ(ActiveTickers(), 0u) << name;
    }
}

TEST(TimeOperatorTest, DisposingStopsTheTimerAndLeavesTheSource) {
    for (const auto& [name, apply] : TimedOperators()) {
        TestClock clock;
        Subject<int> source;
        Recorder<int> out;
        auto subscription = out.SubscribeTo(apply(source));
        clock.Advance(frame);
        source.OnNext(1);
        const auto valuesAtDispose = out.values.size();
        subscription.Dispose();
        EXPECT_FALSE(source.HasObservers()) << name;
        clock.AdvanceFrames(10, frame);
        EXPECT_EQ(out.values.size(), valuesAtDispose) << name;
        EXPECT_FALSE(out.Ended()) << name;
        EXPECT_EQ(ActiveTickers(), 0u) << name;
    }
}

// The handler publishes while Throttle is still delivering, and that value must be neither lost
// nor delivered in the same frame. The 1 waits from time 0 to frame 2, the 2 from there to frame
// 4, the 3 to frame 6, where v < 3 ends the chain.
TEST(TimeOperatorTest, AValuePublishedFromAThrottledHandlerStartsTheNextWait) {
    TestClock clock;
    Subject<int> source;
    std::vector<int> frames;
    source.Throttle(0.2).Subscribe([&](int v) {
        frames.push_back(Time::frameCount());
        if (v < 3) source.OnNext(v + 1);
    });
    source.OnNext(1);
    clock.AdvanceFrames(10, frame);
    EXPECT_EQ(frames, (std::vector<int>{2, 4, 6}));
}

namespace {

struct ClockCase {
    std::string name;
    std::function<Observable<std::int64_t>(Clock)> make;  // publishes once the clock reaches 0.3 s
};

}  // namespace

TEST(TimeOperatorTest, AtTimeScaleZeroOnlyTheUnscaledClockMoves) {
    // Merging with Never keeps the source from completing. Throttle flushes at completion, so a
    // bare Return would pass its value at once on any clock.
    const std::vector<ClockCase> cases = {
        {"Timer", [](Clock c) { return Timer(0.3, c); }},
        {"Interval", [](Clock c) { return Interval(0.3, c); }},
        {"Throttle", [](Clock c) { return Return<std::int64_t>(1).Merge(Never<std::int64_t>()).Throttle(0.3, c); }},
        {"Delay", [](Clock c) { return Return<std::int64_t>(1).Delay(0.3, c); }},
        {"Sample", [](Clock c) { return Return<std::int64_t>(1).Merge(Never<std::int64_t>()).Sample(0.3, c); }},
        {"ThrottleFirst",
         [](Clock c) {
             // The first value passes at once, the second only once the quiet time has passed.
             return Timer(0, 0.1, Clock::Unscaled).ThrottleFirst(0.3, c).Skip(1);
         }},
    };
    for (const auto& c : cases) {
        for (Clock which : {Clock::Game, Clock::Unscaled, Clock::Real}) {
            TestClock clock;
            // Set before the subscribe, so game time stands still for the whole run while the 0.1
            // s steps still move the other clocks.
            Time::SetTimeScale(0);
            Recorder<std::int64_t> out;
            out.SubscribeTo(c.make(which));
            clock.AdvanceFrames(6, frame);
            if (which == Clock::Game) {
                EXPECT_TRUE(out.values.empty()) << c.name << " on the game clock";
            } else {
                ASSERT_FALSE(out.values.empty()) << c.name << " on clock " << Enums::ToString(which);
                // Frame 3 is where 0.3 s is reached. ThrottleFirst needs frame 4: its first value
                // passes in frame 1, at 0.1 s, so the next can pass at 0.4 s.
                EXPECT_GE(out.valueFrames.front(), 3) << c.name;
                EXPECT_LE(out.valueFrames.front(), 4) << c.name;
            }
        }
    }
}

TEST(TimerTest, TimersAndIntervalsTickInTheExpectedFrames) {
    struct Case {
        std::string name;
        std::function<Observable<std::int64_t>()> make;
        int frames;
        std::vector<std::int64_t> values;
        std::vector<int> valueFrames;
        int completionFrame;
    } cases[] = {
        {"Timer", [] { return Timer(0.3); }, 12, {0}, {3}, 3},
        {"Timer with a period", [] { return Timer(0.2, 0.5); }, 12, {0, 1, 2}, {2, 7, 12}, -1},
        {"Interval keeps to its schedule", [] { return Interval(0.25); }, 10, {0, 1, 2, 3}, {3, 5, 8, 10}, -1},
        {"Timer due at once", [] { return Timer(0); }, 3, {0}, {1}, 1},
        {"TimerFrame", [] { return TimerFrame(3); }, 6, {0}, {3}, 3},
        {"TimerFrame with a period", [] { return TimerFrame(2, 3); }, 9, {0, 1, 2}, {2, 5, 8}, -1},
        {"IntervalFrame", [] { return IntervalFrame(2); }, 7, {0, 1, 2}, {2, 4, 6}, -1},
        {"EveryUpdate", [] { return EveryUpdate(); }, 3, {0, 1, 2}, {1, 2, 3}, -1},
    };
    for (const auto& c : cases) {
        TestClock clock;
        Recorder<std::int64_t> out;
        out.SubscribeTo(c.make());
        clock.AdvanceFrames(c.frames, frame);
        EXPECT_EQ(out.values, c.values) << c.name;
        EXPECT_EQ(out.valueFrames, c.valueFrames) << c.name;
        EXPECT_EQ(out.completionFrame, c.completionFrame) << c.name;
        // A completed timer must have left the loop, while a periodic one still holds one ticker.
        EXPECT_EQ(ActiveTickers(), c.completionFrame < 0 ? 1u : 0u) << c.name;
    }
}

// Ticks missed in a long frame are dropped, and the next due time counts from the late tick: 0.6 +
// 0.1 = 0.7 s, which is frame 4.
TEST(TimerTest, ALongFrameBringsOneTickAndTheScheduleStartsAgain) {
    TestClock clock;
    Recorder<std::int64_t> out;
    out.SubscribeTo(Interval(0.1));
    clock.Advance(0.1);   // t = 0.1: tick
    clock.Advance(0.5);   // t = 0.6: one tick, not five
    clock.Advance(0.05);  // t = 0.65: the next is due at 0.7
    clock.Advance(0.05);
    EXPECT_EQ(out.values, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(out.valueFrames, (std::vector<int>{1, 2, 4}));
}

TEST(TimerTest, EveryUpdateSubscribedDuringUpdateStartsInTheNextFrame) {
    TestClock clock;
    Recorder<std::int64_t> out;
    Disposable subscription;
    auto update = PlayerLoop::Register(FramePhase::Update, [&] {
        // Subscribing while the Update phase is running must not tick in that same pass, so frame
        // 1 is missing from the expected list.
        if (Time::frameCount() == 1) subscription = out.SubscribeTo(EveryUpdate());
    });
    clock.AdvanceFrames(3);
    EXPECT_EQ(out.valueFrames, (std::vector<int>{2, 3}));
    subscription.Dispose();
    clock.Advance();
    EXPECT_EQ(out.values.size(), 2u);
}

TEST(TimerTest, EngineShutdownEndsTimersWithoutATick) {
    // Declared before the clock's block so that it can still be read after the shutdown.
    Recorder<std::int64_t> out;
    {
        TestClock clock;
        out.SubscribeTo(Interval(0.1));
        out.SubscribeTo(EveryUpdate());
        clock.Advance(0.1);
        EXPECT_EQ(ActiveTickers(), 2u);
    }
    EXPECT_EQ(ActiveTickers(), 0u);
    EXPECT_EQ(out.values.size(), 2u);
    // Shutdown drops the timers without telling their subscribers: no completion and no error.
    EXPECT_FALSE(out.Ended());
}

TEST(TimerTest, AThrowingHandlerEndsItsTimerAndIsLogged) {
    TestClock clock;
    Engine::Testing::LogCapture log;
    int calls = 0;
    Interval(0.1).Subscribe([&](std::int64_t) {
        ++calls;
        throw std::runtime_error("tick failed");
    });
    // Three ticks would fall due here; the second and third never come because the throw in the
    // first ended the timer. The exception goes to the log instead of leaving AdvanceFrames.
    clock.AdvanceFrames(3, frame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ActiveTickers(), 0u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "tick failed"));
}
