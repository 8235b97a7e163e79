/*
 * Pins down in which frame each kind of wait ends, and how WhenAll and WhenAny combine several
 * waits. A test starts a wait, advances the clock frame by frame and compares the frame number or
 * the task's state with the expected one. Waits are looked at only while a frame runs, so moving
 * time alone completes nothing. Faults and cancellations are stored in the task and surface when
 * its result is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"

using namespace Engine;

namespace {

// Records the frame in which an awaited task resumed its caller.
Task<void> ResumeFrame(Task<void> wait, int* frame) {
    // If the wait faults or is cancelled, this line throws and `*frame` keeps its old value, which
    // the tests set to -1 for "not resumed". The int must outlive the coroutine.
    co_await wait;
    *frame = Time::frameCount();
}

}  // namespace

TEST(FrameAwaitTest, DelayRunsOnItsClock) {
    // At scale 0.5 the game clock gains 0.05 s a frame, so 0.3 s takes 6 frames. Delays of zero or
    // less still take one frame.
    struct Case {
        Clock clock;
        float scale;
        double seconds;
        int expectedFrame;  // frames of 0.1 s
    } cases[] = {
        {Clock::Game, 1.0f, 0.3, 3},  {Clock::Game, 0.5f, 0.3, 6}, {Clock::Unscaled, 0.5f, 0.3, 3},
        {Clock::Real, 0.0f, 0.3, 3},  {Clock::Wall, 0.0f, 0.3, 3}, {Clock::Game, 1.0f, 0.0, 1},
        {Clock::Game, 1.0f, -1.0, 1},
    };
    for (const auto& c : cases) {
        // Frame numbers are compared as absolute values, so each case needs a new clock that
        // counts from zero.
        TestClock clock;
        Time::SetTimeScale(c.scale);
        int frame = -1;
        auto t = ResumeFrame(Tasks::Delay(c.seconds, c.clock), &frame);
        // Stops at the frame that resumed the coroutine, or after 20 frames if none did.
        for (int i = 0; i < 20 && frame < 0; ++i) clock.Advance(0.1);
        EXPECT_EQ(frame, c.expectedFrame) << "clock " << Enums::ToString(c.clock) << " scale " << c.scale;
    }
}

TEST(FrameAwaitTest, RealClockMovesBetweenFrames) {
    TestClock clock;
    bool done = false;
    auto t = Tasks::Create([&]() -> Task<void> {
        co_await Tasks::Delay(2, Clock::Real);
        done = true;
    });
    clock.AdvanceRealTime(5);  // no frame yet: checked only in a frame
    EXPECT_FALSE(done);
    // The frame itself adds only 0.01 s; the 5 s that passed before it have already used up the 2
    // s delay.
    clock.Advance(0.01);
    EXPECT_TRUE(done);
}

TEST(FrameAwaitTest, NextFrameAlwaysWaitsForTheNextFrameWhileYieldMayNot) {
    TestClock clock;
    clock.Advance();  // frame 1
    int nextFromUpdate = -1, yieldFromUpdate = -1, nextFromCoroutine = -1;
    // The handler runs in every Update phase, but the waits must start only once, in frame 2.
    bool armed = true;
    auto update = PlayerLoop::Register(FramePhase::Update, [&] {
        if (!armed) return;
        armed = false;
        ResumeFrame(Tasks::NextFrame(), &nextFromUpdate).Forget();
        ResumeFrame(Tasks::Yield(), &yieldFromUpdate).Forget();
        // Awaited from inside the Coroutines phase: still waits for the next frame.
        Tasks::Create([&]() -> Task<void> {
            // Yield moves the coroutine on into the Coroutines phase of frame 2, so that NextFrame
            // is awaited from there and not from Update.
            co_await Tasks::Yield();
            co_await Tasks::NextFrame();
            nextFromCoroutine = Time::frameCount();
        }).Forget();
    });
    clock.Advance();  // frame 2
    // Awaited from Update, Yield resumes later in the same frame, while NextFrame has to hold
    // until frame 3.
    EXPECT_EQ(yieldFromUpdate, 2);
    EXPECT_EQ(nextFromUpdate, -1);
    clock.Advance();  // frame 3
    EXPECT_EQ(nextFromUpdate, 3);
    EXPECT_EQ(nextFromCoroutine, 3);
}

TEST(FrameAwaitTest, DelayFrameCountsFrames) {
    TestClock clock;
    int frame = -1;
    auto t = ResumeFrame(Tasks::DelayFrame(3), &frame);
    clock.AdvanceFrames(2);
    EXPECT_EQ(frame, -1);
    clock.Advance();
    EXPECT_EQ(frame, 3);
    // Zero frames is complete at once, unlike a Delay of zero seconds, which takes one frame.
    EXPECT_TRUE(Tasks::DelayFrame(0).IsCompletedSuccessfully());
}

TEST(FrameAwaitTest, WaitUntilChecksNowThenEveryFrame) {
    TestClock clock;
    EXPECT_TRUE(Tasks::WaitUntil([] { return true; }).IsCompletedSuccessfully());
    int checks = 0;
    bool flag = false;
    auto t = Tasks::WaitUntil([&] {
        ++checks;
        return flag;
    });
    // The first check happens inside the WaitUntil call. Three frames then bring the count to 4,
    // and the frame that sees the flag makes it 5.
    EXPECT_EQ(checks, 1);
    clock.AdvanceFrames(3);
    EXPECT_EQ(checks, 4);
    flag = true;
    clock.Advance();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    clock.Advance();
    EXPECT_EQ(checks, 5);  // no checks after completion

    bool busy = true;
    auto w = Tasks::WaitWhile([&] { return busy; });
    // Changing the flag completes nothing by itself; the wait notices it in the next frame.
    busy = false;
    clock.Advance();
    EXPECT_TRUE(w.IsCompletedSuccessfully());
}

TEST(FrameAwaitTest, ThrowingPredicateFaultsTheWait) {
    TestClock clock;
    int calls = 0;
    auto t = Tasks::WaitUntil([&]() -> bool {
        // The first call is the immediate check and must pass, so that the throw comes from the
        // check in the frame. The exception ends up in the task and does not escape from Advance.
        if (++calls == 2) throw InvalidOperationException("broken");
        return false;
    });
    clock.Advance();
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), InvalidOperationException);
}

TEST(FrameAwaitTest, WhenAllWaitsForEveryMember) {
    TestClock clock;
    auto all = Tasks::WhenAll(std::vector<Task<int>>{
        Tasks::Create([&]() -> Task<int> {
            co_await Tasks::DelayFrame(2);
            co_return 1;
        }),
        []() -> Task<int> { co_return 2; }(),
    });
    clock.Advance();
    EXPECT_FALSE(all.IsCompleted());
    clock.Advance();
    // Results follow the order of the members, not of completion: the second member was finished
    // from the start, the first only after two frames.
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Tasks::WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
}

TEST(FrameAwaitTest, WhenAllWithFailingAndCancelledMembers) {
    TestClock clock;
    CancellationTokenSource cts;
    // The closure is a temporary that is gone while the coroutine still waits. That works because
    // it captures nothing.
    auto failing = []() -> Task<void> {
        co_await Tasks::DelayFrame(2);
        throw ArgumentException("failed");
    }();
    auto cancelled = Tasks::Delay(100, cts.Token());
    auto fine = Tasks::DelayFrame(1);

    auto all = Tasks::WhenAll(failing, cancelled, fine);
    auto allButFailing = Tasks::WhenAll(cancelled, fine);
    // Ends only `cancelled`. `fine` needs one more frame and `failing` two, so neither combined
    // task may end yet.
    cts.Cancel();
    EXPECT_FALSE(all.IsCompleted());          // still waits for the others
    EXPECT_FALSE(allButFailing.IsCompleted());
    clock.AdvanceFrames(2);
    EXPECT_TRUE(all.IsFaulted());  // a fault wins over a cancellation
    EXPECT_THROW(all.Result(), ArgumentException);
    EXPECT_TRUE(allButFailing.IsCanceled());
}

TEST(FrameAwaitTest, WhenAnyGivesTheFirstToComplete) {
    TestClock clock;
    CancellationTokenSource cts;
    auto slow = Tasks::DelayFrame(5);
    auto cancelled = Tasks::Delay(100, cts.Token());
    auto failing = []() -> Task<void> {
        co_await Tasks::DelayFrame(2);
        throw ArgumentException("failed");
    }();

    auto any = Tasks::WhenAny(slow, cancelled, failing);
    cts.Cancel();
    // Completed inside Cancel, before any frame has run.
    ASSERT_TRUE(any.IsCompletedSuccessfully());
    EXPECT_EQ(any.Result(), 1u);  // a cancelled member completes WhenAny; it does not fault

    auto any2 = Tasks::WhenAny(std::vector<Task<void>>{slow, failing});
    clock.AdvanceFrames(2);
    // The index counts within this call's own list, where `failing` is at 1. It ends in frame 2,
    // well before `slow` in frame 5.
    EXPECT_EQ(any2.Result(), 1u);
    EXPECT_THROW(failing.Result(), ArgumentException);
    // With no members there is nothing that could come first, so an empty list is an error here,
    // while WhenAll completes at once on one.
    EXPECT_THROW(static_cast<void>(Tasks::WhenAny(std::vector<Task<void>>{})), ArgumentException);
}
