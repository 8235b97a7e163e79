/*
 * Steps the engine's frame loop by hand and checks what runs, in which order, and what the clocks
 * then read. Nearly every test starts with a TestClock, hooks callbacks in through
 * PlayerLoop::Register or MainThread::Post, and calls Advance to run one frame: posted work is
 * drained first, then the phases follow. The callbacks write to captured locals, which the test
 * reads back after the frame. Two tests go through Application::Run instead, so they also cover
 * its exit code, frame limit and shutdown.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Exceptions.h"
#include "engine/core/ExactFrameDelta.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

TEST(FrameLoopTest, PhasesRunInTheFixedOrderAfterPostedWork) {
    TestClock clock;
    std::vector<std::string> trace;
    std::vector<PlayerLoopRegistration> regs;
    // Registered in reverse to show the order comes from the phase, not from registration.
    const auto& phases = Enums::Members<FramePhase>();
    for (auto it = phases.rbegin(); it != phases.rend(); ++it)
        regs.push_back(PlayerLoop::Register(it->value, [&, name = it->name] { trace.emplace_back(name); }));
    // Posted after all the registrations and still expected first, because the queue is drained
    // before the first phase.
    MainThread::Post([&] { trace.emplace_back("posted"); });
    clock.Advance();
    // The loop above registers one callback for each FramePhase member, so a new or renamed phase
    // fails here until this list matches.
    EXPECT_EQ(trace, (std::vector<std::string>{"posted", "Input", "Update", "Coroutines", "LateUpdate", "Animation",
                                               "Layout", "Render", "EndOfFrame"}));
}

TEST(FrameLoopTest, OrderThenRegistrationOrderWithinAPhase) {
    TestClock clock;
    std::vector<int> trace;
    auto a = PlayerLoop::Register(FramePhase::Update, [&] { trace.push_back(1); }, 5);
    auto b = PlayerLoop::Register(FramePhase::Update, [&] { trace.push_back(2); }, -1);
    // Shares order 5 with the first callback, so registration order breaks the tie: -1 runs first,
    // then the two fives as 1 and 3.
    auto c = PlayerLoop::Register(FramePhase::Update, [&] { trace.push_back(3); }, 5);
    clock.Advance();
    EXPECT_EQ(trace, (std::vector<int>{2, 1, 3}));
}

TEST(FrameLoopTest, ChangesDuringAPhase) {
    TestClock clock;
    std::vector<std::string> trace;
    // Declared ahead of the callbacks that capture them by reference. An empty handle reports
    // inactive, which lets the check below register "added" once and not again in the second
    // frame.
    PlayerLoopRegistration added, victim;
    auto first = PlayerLoop::Register(FramePhase::Update, [&] {
        trace.emplace_back("first");
        victim.Dispose();  // removed ones stop at once
        if (!added.IsActive())
            added = PlayerLoop::Register(FramePhase::Update, [&] { trace.emplace_back("added"); });
    });
    // The handle has to exist before the lambda that disposes it, so it is declared empty and
    // assigned afterwards.
    PlayerLoopRegistration self;
    self = PlayerLoop::Register(FramePhase::Update, [&] {
        trace.emplace_back("self");
        self.Dispose();
    });
    // Registered after "first" with the same order, so its turn would come later in the very frame
    // that disposes it.
    victim = PlayerLoop::Register(FramePhase::Update, [&] { trace.emplace_back("victim"); });
    clock.Advance();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "self"}));  // added ones start next frame
    trace.clear();
    clock.Advance();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "added"}));
}

TEST(FrameLoopTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    TestClock clock;
    Testing::LogCapture logs;
    int after = 0;
    // Registered ahead of the counting callback, so the exception is thrown before the increment
    // has had its turn.
    auto bad = PlayerLoop::Register(FramePhase::Update, [] { throw InvalidOperationException("broken updater"); });
    auto good = PlayerLoop::Register(FramePhase::Update, [&] { ++after; });
    // Throws during the drain, before any phase, so the count of 1 also shows that a failed post
    // does not cancel the frame.
    MainThread::Post([] { throw ArgumentException("broken post"); });
    clock.Advance();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(logs.Contains("broken updater"));
    EXPECT_TRUE(logs.Contains("broken post"));
}

TEST(FrameLoopTest, ShutdownEndsSessionRegistrationsButNotProcessOnes) {
    int session = 0, process = 0;
    // Both handles outlive the inner block, so they can still be asked for their state after the
    // first TestClock's destruction has shut the session down.
    PlayerLoopRegistration s, p;
    {
        TestClock clock;
        s = PlayerLoop::Register(FramePhase::Update, [&] { ++session; });
        p = PlayerLoop::Register(FramePhase::Update, [&] { ++process; }, 0, PlayerLoopLifetime::Process);
        clock.Advance();
    }
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(p.IsActive());
    TestClock clock;
    clock.Advance();
    // One frame ran in each of two sessions: the session callback saw only the first, the process
    // one saw both.
    EXPECT_EQ(session, 1);
    EXPECT_EQ(process, 2);
}

TEST(FrameLoopTest, TestClockDrivesEveryClock) {
    TestClock clock;
    const auto wall0 = Clocks::WallTicks();
    Time::SetTimeScale(0.5f);
    clock.Advance(0.2);
    clock.Advance(0.2);
    EXPECT_EQ(Time::frameCount(), 2);
    // Each frame is 0.2 s of real time, halved by the scale to 0.1 s of game time. Two frames give
    // 0.2 s scaled and 0.4 s unscaled.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.4f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.4f);
    // 0.4 s is 4,000,000 ticks, so one wall tick is 100 nanoseconds.
    EXPECT_EQ(Clocks::WallTicks() - wall0, 4000000);
    // Moves real time without running a frame: 0.4 + 1 = 1.4 s, with the frame count still at 2.
    clock.AdvanceRealTime(1);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.4f);
    EXPECT_THROW(Time::SetTimeScale(-1), ArgumentOutOfRangeException);
}

TEST(FrameLoopTest, ClockStartsCleanForEachTest) {
    TestClock clock;
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Clocks::WallTicks(), TestClock::DefaultWallTicks);
}

TEST(FrameLoopTest, WorkPostedFromOtherThreadsRunsOnTheMainThread) {
    TestClock clock;
    std::atomic<int> ran{0};
    // A plain bool is enough while the posted work runs only in the drain on this thread. The
    // counter is atomic, so it stays exact even if that rule is broken.
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                MainThread::Post([&] {
                    allOnMain = allOnMain && MainThread::IsMainThread();
                    ++ran;
                });
        });
    // Joining first means all 4 * 25 = 100 posts are queued before the count is checked, so the
    // zero below is not a matter of timing.
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran, 0);  // nothing runs before the main thread drains
    clock.Advance();
    EXPECT_EQ(ran, 100);
    EXPECT_TRUE(allOnMain);
}

TEST(FrameLoopTest, PumpUntilDrainsWithoutMovingGameTime) {
    TestClock clock;
    bool replied = false;
    std::thread worker([&] { MainThread::Post([&] { replied = true; }); });
    // The worker may post before or during this call; both must end the pump with true. The second
    // argument limits the wait, so a lost post fails the test instead of hanging it.
    EXPECT_TRUE(clock.PumpUntil([&] { return replied; }, 5));
    worker.join();
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FALSE(clock.PumpUntil([] { return false; }, 0.05));
}

TEST(FrameLoopTest, PostedWorkPostingMoreWaitsForTheNextDrain) {
    TestClock clock;
    int second = 0;
    // The inner post lands in the queue while it is being drained and is left for the next frame,
    // so work that keeps reposting itself cannot hold up a single drain forever.
    MainThread::Post([&] { MainThread::Post([&] { ++second; }); });
    clock.Advance();
    EXPECT_EQ(second, 0);
    clock.Advance();
    EXPECT_EQ(second, 1);
}

TEST(FrameLoopTest, DeadlinesOnEachClock) {
    TestClock clock;
    Time::SetTimeScale(0);
    auto game = Deadline::After(1, Clock::Game);
    auto real = Deadline::After(1, Clock::Real);
    auto wall = Deadline::After(1, Clock::Wall);
    clock.AdvanceSeconds(1, 0.1);
    EXPECT_FALSE(game.Reached());  // time scale 0 freezes game time
    EXPECT_TRUE(real.Reached());
    EXPECT_TRUE(wall.Reached());
}

TEST(FrameLoopTest, RunStopsAtQuitOrFrameLimit) {
    TestClock clock;
    Application::SetTargetFrameRate(0);
    int frames = 0;
    // Needs process lifetime because the first run ends with a shutdown, which would drop a
    // session registration before the second run.
    auto counter = PlayerLoop::Register(
        FramePhase::Update,
        [&] {
            if (++frames == 3) Application::Quit(7);
        },
        0, PlayerLoopLifetime::Process);
    EXPECT_EQ(Application::Run(), 7);
    EXPECT_EQ(frames, 3);
    Application::SetTargetFrameRate(0);
    // Starting from 10 keeps the counter from reaching 3 again, so only the limit of 2 frames can
    // end this run, and without a Quit the exit code is 0.
    frames = 10;
    EXPECT_EQ(Application::Run(2), 0);
    EXPECT_EQ(frames, 12);
}

TEST(FrameLoopTest, ExactFrameDeltaSumsToTheDoubleClocksAndFallsBackAfterAGap) {
    TestClock clock;
    Time::SetTimeScale(0.5f);
    ExactFrameDelta frameDelta;
    const double gameStart = Time::timeAsDouble();
    const double unscaledStart = Time::unscaledTimeAsDouble();
    double game = 0;
    double unscaled = 0;
    for (int frame = 0; frame < 30; ++frame) {
        clock.Advance(0.1);
        // Called once after each frame, since the exact difference is only given for consecutive
        // frames.
        const auto deltas = frameDelta.Next();
        game += deltas.game;
        unscaled += deltas.unscaled;
    }
    // Float deltas of 0.05 and 0.1 would miss by about 1e-8 each frame.
    EXPECT_NEAR(game, Time::timeAsDouble() - gameStart, 1e-12);
    EXPECT_NEAR(unscaled, Time::unscaledTimeAsDouble() - unscaledStart, 1e-12);

    // A frame went by without a call: this frame's float deltas, not the two frames' time.
    clock.Advance(0.1);
    clock.Advance(0.2);
    // The difference of the double clocks would be 0.3 here. The result must be the last frame's
    // 0.2, widened from float, hence the exact comparison below and the looser 1e-6 one.
    const auto afterGap = frameDelta.Next();
    EXPECT_EQ(afterGap.game, static_cast<double>(Time::deltaTime()));
    EXPECT_EQ(afterGap.unscaled, static_cast<double>(Time::unscaledDeltaTime()));
    EXPECT_NEAR(afterGap.unscaled, 0.2, 1e-6);

    // Counting again from consecutive frames.
    const double before = Time::unscaledTimeAsDouble();
    clock.Advance(0.1);
    // Exact equality holds because the delta is again the difference between the same two double
    // readings.
    EXPECT_EQ(frameDelta.Next().unscaled, Time::unscaledTimeAsDouble() - before);
}

TEST(FrameLoopTest, RunWithACaptureDeltaAdvancesExactlyThatMuchPerFrame) {
    TestClock clock;
    Application::SetTargetFrameRate(0);
    Time::SetCaptureDeltaTime(0.25);
    std::vector<double> times;
    auto recorder = PlayerLoop::Register(
        FramePhase::Update, [&] { times.push_back(Time::timeAsDouble()); }, 0, PlayerLoopLifetime::Process);
    EXPECT_EQ(Application::Run(4), 0);
    // 0.25 and its multiples are exact in binary, so the doubles can be compared directly. The
    // first entry is already 0.25 because time moves before Update runs.
    EXPECT_EQ(times, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(Time::captureDeltaTime(), 0.0);  // the run's shutdown ends it

    for (const double bad : {-0.1, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_THROW(Time::SetCaptureDeltaTime(bad), ArgumentOutOfRangeException) << bad;
}
