/*
 * Checks cancellation sources, their tokens and their registrations on a clock that the test moves
 * by hand. A source hands out tokens, callbacks and waits attach to a token, and Cancel runs them
 * before it returns, so many tests need no frame at all. Linked sources pass a cancel from parent
 * to child, while CancelAfter lets a chosen clock trigger it as frames advance. Disposal cuts
 * these ties: a disposed registration, linked child or timer no longer reacts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"

using namespace Engine;

TEST(CancellationTest, CancelRunsCallbacksInOrderInsideTheCall) {
    TestClock clock;
    CancellationTokenSource cts;
    std::vector<int> order;
    // The handles are kept in named variables because a registration that is destroyed takes its
    // callback with it.
    auto r1 = cts.Token().Register([&] { order.push_back(1); });
    auto r2 = cts.Token().Register([&] { order.push_back(2); });
    auto r3 = cts.Token().Register([&] { order.push_back(3); });
    // Disposing the middle registration shows that the others keep their order: 1 and 3 run, 2 is
    // skipped.
    r2.Dispose();
    EXPECT_FALSE(cts.Token().IsCancellationRequested());
    cts.Cancel();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_TRUE(cts.Token().IsCancellationRequested());
    EXPECT_THROW(cts.Token().ThrowIfCancellationRequested(), OperationCanceledException);

    // Registering on a cancelled token runs at once; a second Cancel does nothing.
    auto late = cts.Token().Register([&] { order.push_back(4); });
    cts.Cancel();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
}

TEST(CancellationTest, DestroyedRegistrationUnregisters) {
    TestClock clock;
    CancellationTokenSource cts;
    int calls = 0;
    { auto r = cts.Token().Register([&] { ++calls; }); }
    // Release detaches the callback from its handle, so the temporary's destructor does not
    // unregister it. It is the one call counted below; the scoped registration above adds none.
    cts.Token().Register([&] { ++calls; }).Release();  // kept on purpose
    cts.Cancel();
    EXPECT_EQ(calls, 1);
}

TEST(CancellationTest, CallbackDisposingALaterOneKeepsItFromRunning) {
    TestClock clock;
    CancellationTokenSource cts;
    std::vector<int> order;
    // Declared before the first callback so that the lambda can capture it by reference. It is
    // empty until the assignment below, which must come before Cancel.
    CancellationTokenRegistration second;
    auto first = cts.Token().Register([&] {
        order.push_back(1);
        second.Dispose();
    });
    second = cts.Token().Register([&] { order.push_back(2); });
    // Callbacks run in registration order, so the first one disposes the second while the second
    // is still waiting its turn.
    cts.Cancel();
    EXPECT_EQ(order, std::vector<int>{1});
}

TEST(CancellationTest, ThrowingCallbackDoesNotStopTheOthers) {
    TestClock clock;
    CancellationTokenSource cts;
    int ran = 0;
    auto a = cts.Token().Register([] { throw InvalidOperationException("first"); });
    auto b = cts.Token().Register([&] { ++ran; });
    // The exception leaves Cancel only after the remaining callbacks have run, and the source
    // still counts as cancelled.
    EXPECT_THROW(cts.Cancel(), InvalidOperationException);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(cts.IsCancellationRequested());
}

TEST(CancellationTest, CancelResumesAwaitsInsideTheCall) {
    TestClock clock;
    CancellationTokenSource cts;
    std::vector<std::string> ended;
    // The coroutines reach `ended` through this closure, so it has to be a named object that
    // outlives them; a temporary would be gone by the time they resume. `name` and `wait` are
    // taken by value and live in each coroutine's own frame.
    auto watch = [&](std::string name, Task<void> wait) -> Task<void> {
        try {
            co_await wait;
            ended.push_back(name + ":done");
        } catch (const OperationCanceledException&) {
            ended.push_back(name + ":canceled");
        }
    };
    auto a = watch("delay", Tasks::Delay(5, cts.Token()));
    auto b = watch("frame", Tasks::NextFrame(cts.Token()));
    auto c = watch("until", Tasks::WaitUntil([] { return false; }, cts.Token()));
    auto d = watch("delayframe", Tasks::DelayFrame(3, cts.Token()));
    // No frame is advanced here, so each entry in `ended` was written during this call, in the
    // order in which the waits were started.
    cts.Cancel();
    EXPECT_EQ(ended, (std::vector<std::string>{"delay:canceled", "frame:canceled", "until:canceled",
                                               "delayframe:canceled"}));
    // Already-cancelled tokens end new waits at once.
    EXPECT_TRUE(Tasks::Delay(1, cts.Token()).IsCanceled());
    EXPECT_TRUE(Tasks::NextFrame(cts.Token()).IsCanceled());
}

TEST(CancellationTest, LinkedSourcesFollowAnyParent) {
    TestClock clock;
    CancellationTokenSource a, b;
    // Mixing in None() shows that a token which never cancels is accepted among the parents and
    // has no effect.
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({a.Token(), b.Token(), CancellationToken::None()});
    auto grandchild = CancellationTokenSource::CreateLinkedTokenSource({linked.Token()});
    bool childCallback = false;
    auto r = grandchild.Token().Register([&] { childCallback = true; });
    // The cancel travels two levels within one call, from b to linked to grandchild, but not
    // sideways to a.
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_TRUE(childCallback);
    EXPECT_FALSE(a.IsCancellationRequested());

    // Cancelling the child never reaches the parent; a cancelled parent gives a cancelled child at once.
    CancellationTokenSource parent;
    auto child = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
    child.Cancel();
    EXPECT_FALSE(parent.IsCancellationRequested());
    // b was cancelled above, so the new source is born cancelled and needs no further signal.
    auto already = CancellationTokenSource::CreateLinkedTokenSource({b.Token()});
    EXPECT_TRUE(already.IsCancellationRequested());
}

TEST(CancellationTest, DisposedLinkedSourceNoLongerFollowsItsParent) {
    TestClock clock;
    CancellationTokenSource parent;
    CancellationToken childToken;
    {
        auto child = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
        // The token outlives its source: the child is destroyed at the end of this block, yet its
        // token can still be read and keeps the state it had.
        childToken = child.Token();
    }
    parent.Cancel();
    EXPECT_FALSE(childToken.IsCancellationRequested());
}

TEST(CancellationTest, DisposedSourceRefusesUse) {
    TestClock clock;
    CancellationTokenSource cts;
    cts.Dispose();
    EXPECT_THROW((void)cts.Token(), ObjectDisposedException);
    EXPECT_THROW(cts.Cancel(), ObjectDisposedException);
    EXPECT_THROW(cts.CancelAfter(1, Clock::Game), ObjectDisposedException);
}

// One row of the table: a 0.5 s timer on `clock` must fire after exactly `framesToCancel` frames.
// Game at scale 0.5 gains 0.05 s a frame and needs 10; the other clocks ignore the scale and need
// 5.
struct CancelAfterCase {
    Clock clock;
    float timeScale;
    int framesToCancel;  // frames of 0.1 s
};

class CancelAfterTest : public testing::TestWithParam<CancelAfterCase> {};

TEST_P(CancelAfterTest, CancelsOnItsClock) {
    const auto& c = GetParam();
    TestClock clock;
    Time::SetTimeScale(c.timeScale);
    CancellationTokenSource cts;
    cts.CancelAfter(0.5, c.clock);
    int frames = 0;
    // The cap of 100 frames turns a timer that never fires into a failed comparison instead of an
    // endless loop.
    while (!cts.IsCancellationRequested() && frames < 100) {
        clock.Advance(0.1);
        ++frames;
    }
    EXPECT_EQ(frames, c.framesToCancel);
}

std::string CancelAfterCaseName(const testing::TestParamInfo<CancelAfterCase>& info) {
    // Indexed by the enum's numeric value, so the names must stay in the order of the enumerators.
    constexpr const char* clocks[] = {"Game", "Unscaled", "Real", "Wall"};
    // Test names may not hold a dot, so the scale is written as a percentage: 0.5 on the game
    // clock gives "GameAtScale50Percent". Clock and scale together must be unique in the table.
    return std::string(clocks[static_cast<int>(info.param.clock)]) + "AtScale" +
           std::to_string(static_cast<int>(info.param.timeScale * 100)) + "Percent";
}

INSTANTIATE_TEST_SUITE_P(Clocks, CancelAfterTest,
                         testing::Values(CancelAfterCase{Clock::Game, 1.0f, 5}, CancelAfterCase{Clock::Game, 0.5f, 10},
                                         CancelAfterCase{Clock::Unscaled, 0.5f, 5},
                                         CancelAfterCase{Clock::Real, 0.5f, 5},
                                         CancelAfterCase{Clock::Wall, 0.0f, 5}),
                         CancelAfterCaseName);

TEST(CancellationTest, CancelAfterReplacesAndStopsOnDispose) {
    TestClock clock;
    CancellationTokenSource cts;
    cts.CancelAfter(0.2, Clock::Game);
    cts.CancelAfter(1.0, Clock::Game);  // the later call wins
    // After 0.5 s the replaced 0.2 s timer would have fired; the new one still has 0.5 s to go.
    clock.AdvanceSeconds(0.5, 0.1);
    EXPECT_FALSE(cts.IsCancellationRequested());
    clock.AdvanceSeconds(0.5, 0.1);
    EXPECT_TRUE(cts.IsCancellationRequested());

    CancellationTokenSource disposed;
    // Taken before Dispose, because asking a disposed source for its token throws.
    auto token = disposed.Token();
    disposed.CancelAfter(0.1, Clock::Game);
    disposed.Dispose();
    clock.AdvanceSeconds(1, 0.1);
    EXPECT_FALSE(token.IsCancellationRequested());

    CancellationTokenSource now;
    // A delay of zero cancels inside the call, without waiting for a frame.
    now.CancelAfter(0, Clock::Real);
    EXPECT_TRUE(now.IsCancellationRequested());
}
