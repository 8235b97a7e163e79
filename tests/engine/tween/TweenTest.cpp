/*
 * Covers the life of a single tween under a test clock: start, delay, loops, pause, completion,
 * kill, restart and shutdown. Most tests drive a local float through a getter and setter, step the
 * clock and compare the value with the ease at that time. Event lists record the order of
 * callbacks and of tasks that await the tween. Other tests deal with destroyed targets, throwing
 * or reentrant callbacks, other value types and refused arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"
#include "engine/tween/Tweens.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace TweenTests {
namespace {

// Leaves the ease at its default for tests that set their own. The float is held by reference and
// must outlive the tween.
Tween FloatTo(float& value, float end, float duration) {
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
}

Tween LinearTo(float& value, float end, float duration) { return FloatTo(value, end, duration).SetEase(Ease::Linear); }

// Something to destroy under a running tween. The tests hold it in a shared_ptr, because SetTarget
// and SetLink refuse an instance on the stack.
class Target : public Object {};

}  // namespace

TEST(TweenTest, StartsAtTheNextAnimationPhaseAndReadsItsStartThen) {
    TestClock clock;
    float value = 0;
    auto tween = LinearTo(value, 10, 1);
    // A new tween counts as playing before its first frame.
    EXPECT_TRUE(tween.IsPlaying());
    value = 2;  // read when the tween starts, not when it is made
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(value, 2 + 8 * 0.25f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.25f);

    // Made in this frame's Update: it already runs in this frame's Animation phase.
    float other = 0;
    Tween made;
    auto reg = PlayerLoop::Register(FramePhase::Update, [&] {
        // The check keeps later frames from making another tween.
        if (!made) made = LinearTo(other, 1, 1);
    });
    clock.Advance(0.5);
    // The whole 0.5 s frame counts for the new tween, although it was made during that frame.
    EXPECT_FLOAT_EQ(other, 0.5f);
}

TEST(TweenTest, LastFrameLandsExactlyOnTheEndAndCompletesThere) {
    TestClock clock;
    float value = 0.1f;
    int completed = 0;
    auto tween = FloatTo(value, 0.7f, 0.3f).SetEase(Ease::OutBack).OnComplete([&] { ++completed; });
    clock.AdvanceFrames(17);
    // After 17 frames OutBack is still above its end, at about 0.703, so the last frame has to
    // come down onto 0.7.
    EXPECT_NE(value, 0.7f);
    EXPECT_EQ(completed, 0);
    clock.Advance();  // 18 frames of 1/60 s make 0.3 s
    // Eighteen rounded frame times need not add up to 0.3f bit for bit. The tween must still
    // finish in this frame and show the end value itself, not a nearby result of the curve.
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsActive());
    clock.AdvanceFrames(3);
    EXPECT_EQ(completed, 1);
}

TEST(TweenTest, DelayPostponesTheStartAndTheStartValue) {
    TestClock clock;
    float value = 0;
    std::vector<std::string> events;
    auto tween = LinearTo(value, 10, 1).SetDelay(0.2f).OnStart([&] { events.push_back("start@" + std::to_string(value)); });
    // 0.15 s of the 0.2 s delay. Until the delay is over nothing is written, OnStart stays silent
    // and Elapsed, which leaves the delay out, reads 0.
    clock.AdvanceFrames(3, 0.05);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tween.Elapsed(), 0);
    value = 5;
    clock.Advance(0.05);  // the delay ends exactly here
    // The start value is read when the delay ends, so the 5 written during the delay is the one
    // that counts.
    EXPECT_EQ(events, std::vector<std::string>{"start@5.000000"});
    EXPECT_FLOAT_EQ(value, 5);
    clock.Advance(0.15);  // the part of a frame after the delay counts
    EXPECT_FLOAT_EQ(value, 5 + 5 * 0.15f);

    // A delay that ends inside a frame: the rest of that frame already moves the tween.
    float late = 0;
    LinearTo(late, 1, 1).SetDelay(0.1f);
    clock.Advance(0.25);
    // 0.25 - 0.1 = 0.15 s of movement; dropping the rest of the frame would leave 0.
    EXPECT_FLOAT_EQ(late, 0.15f);
}

TEST(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        Ease ease;
        std::vector<float> expected;  // at 0.25 s steps up to 2 s (two loops of 1 s)
    };
    // The entry at 1 s shows the boundary rule: Restart is already back at 0, Yoyo turns at 10,
    // and Incremental goes on from 10 towards 20. At 2 s no loop follows, so Restart stays at 10.
    const std::vector<Case> cases = {
        {LoopType::Restart, Ease::Linear, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10}},
        {LoopType::Yoyo, Ease::Linear, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}},
        // Back along the same curve.
        {LoopType::Yoyo, Ease::OutQuad, {4.375f, 7.5f, 9.375f, 10, 9.375f, 7.5f, 4.375f, 0}},
        {LoopType::Incremental, Ease::Linear, {2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Enums::ToString(c.type) + " " + Enums::ToString(c.ease));
        TestClock clock;
        float value = 0;
        int completed = 0;
        auto tween = FloatTo(value, 10, 1).SetEase(c.ease).SetLoops(2, c.type).OnComplete([&] { ++completed; });
        EXPECT_FLOAT_EQ(tween.Duration(), 2);
        // Without loops: the length of a single pass.
        EXPECT_FLOAT_EQ(tween.Duration(false), 1);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            clock.AdvanceFrames(5, 0.05);
            EXPECT_NEAR(value, c.expected[i], 1e-5) << "at " << (i + 1) * 0.25 << " s";
            // Completion belongs to the last loop; the end of the first one must not report it.
            EXPECT_EQ(completed, i + 1 == c.expected.size() ? 1 : 0);
        }
    }
}

TEST(TweenTest, InfiniteLoopsRunUntilCompletedAtTheEndOfTheCurrentLoop) {
    TestClock clock;
    float value = 0;
    auto tween = LinearTo(value, 10, 1).SetLoops(-1, LoopType::Restart);
    EXPECT_EQ(tween.Duration(), std::numeric_limits<float>::infinity());
    // 21 frames of 0.5 s make 10.5 s, ten full loops and half of the eleventh.
    clock.AdvanceFrames(21, 0.5);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(value, 5);
    // Time within the current loop, not the 10.5 s since the start.
    EXPECT_FLOAT_EQ(tween.Elapsed(false), 0.5f);
    // There is no last loop to jump to, so the current one is finished and its end value written.
    tween.Complete();
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(tween.IsActive());
}

TEST(TweenTest, UnscaledTweensMoveWhileTimeIsStopped) {
    TestClock clock;
    float game = 0, unscaled = 0;
    LinearTo(game, 1, 1);
    LinearTo(unscaled, 1, 1).SetUpdate(true);
    // Stops scaled time only. Five frames of 0.1 s still bring the unscaled tween to 0.5.
    Time::SetTimeScale(0);
    clock.AdvanceFrames(5, 0.1);
    EXPECT_EQ(game, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    Time::SetTimeScale(2);
    clock.Advance(0.1);
    // At double speed the 0.1 s frame counts as 0.2 s for the scaled tween, while the unscaled one
    // gains 0.1.
    EXPECT_FLOAT_EQ(game, 0.2f);
    EXPECT_FLOAT_EQ(unscaled, 0.6f);
}

TEST(TweenTest, KillWithoutCompleteStopsWhereItIs) {
    TestClock clock;
    float value = 0;
    std::vector<std::string> events;
    auto tween = LinearTo(value, 10, 1)
                     .OnComplete([&] { events.push_back("complete"); })
                     .OnKill([&] { events.push_back("kill"); });
    // Takes its own copy of the handle and reaches the await before the kill below.
    auto waiter = Tasks::Create([&, tween]() -> Task<void> {
        co_await tween.ToTask();
        events.push_back("resumed");
    });
    clock.AdvanceFrames(2, 0.25);
    tween.Kill();
    // No frame passes between the kill and this check, so the awaiting task resumes within Kill,
    // after OnKill. OnComplete stays silent.
    EXPECT_EQ(events, (std::vector<std::string>{"kill", "resumed"}));
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsComplete());
    tween.Kill(true);  // already killed: nothing
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(events.size(), 2u);
    // To the awaiting task a kill is a normal end, not an error.
    EXPECT_TRUE(waiter.IsCompletedSuccessfully());
}

TEST(TweenTest, KillWithCompleteJumpsToTheEndThenCallsBack) {
    struct Case {
        const char* name;
        bool started;
        bool autoKill;
    };
    // The three states differ in whether a start value has been read and whether completing alone
    // would remove the tween.
    for (const Case c : {Case{"running", true, true}, Case{"not started yet", false, true},
                         Case{"kept when complete", true, false}}) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        float value = 1;
        std::vector<std::string> events;
        auto tween = LinearTo(value, 10, 1)
                         .SetAutoKill(c.autoKill)
                         .OnStart([&] { events.push_back("start"); })
                         .OnComplete([&] { events.push_back("complete"); })
                         .OnKill([&] { events.push_back("kill"); });
        auto waiter = Tasks::Create([&, tween]() -> Task<void> {
            co_await tween.ToTask();
            events.push_back("resumed");
        });
        if (c.started) clock.Advance(0.5);
        tween.Kill(true);
        EXPECT_EQ(value, 10);
        // The list is the same for the tween that had not started: the kill starts it first, so
        // OnStart still comes before OnComplete.
        EXPECT_EQ(events, (std::vector<std::string>{"start", "complete", "kill", "resumed"}));
        EXPECT_TRUE(tween.IsComplete());
        // SetAutoKill(false) keeps a tween that completes, but not one that is killed.
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST(TweenTest, CompleteKeptTweenCanRestartAndRewind) {
    TestClock clock;
    float value = 0;
    int completed = 0, started = 0;
    auto tween = LinearTo(value, 10, 1).SetAutoKill(false).OnStart([&] { ++started; }).OnComplete([&] { ++completed; });
    // Completes a tween that has had no frame yet, so its start value of 0 is read here; the
    // restart below returns to it.
    tween.Complete();
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    // A completed tween hands out a finished task even though it is still active, so awaiting it
    // does not wait for another run.
    EXPECT_TRUE(tween.ToTask().IsCompleted());
    clock.Advance(0.5);
    EXPECT_EQ(value, 10);

    tween.Restart();  // back at the start values read the first time
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(tween.IsComplete());
    // Asked for after the restart, so this task belongs to the new run and stays open until that
    // run completes.
    auto again = tween.ToTask();
    EXPECT_FALSE(again.IsCompleted());
    clock.Advance(0.5);
    EXPECT_FLOAT_EQ(value, 5);
    clock.Advance(0.5);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(completed, 2);
    // A restart does not report OnStart again, while OnComplete runs once per completed run.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(again.IsCompleted());

    tween.Rewind();
    EXPECT_EQ(value, 0);
    // Rewind goes back to the start and also pauses, unlike Restart; time passes without effect
    // until Play.
    EXPECT_FALSE(tween.IsPlaying());
    clock.Advance(0.5);
    EXPECT_EQ(value, 0);
    tween.Play();
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // With SetAutoKill(false) the tween stays in the count after completing, until it is killed.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST(TweenTest, PauseHoldsTheTweenWhereItIs) {
    TestClock clock;
    float value = 0;
    auto tween = LinearTo(value, 1, 1);
    clock.Advance(0.25);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    // A full second, longer than the 0.75 s the tween has left, so a pause that leaked time would
    // show.
    clock.AdvanceFrames(4, 0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // Two quarters of a second; the paused second is not counted.
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.5f);
}

TEST(TweenTest, DestroyedTargetStopsTheTweenWithoutCompleting) {
    TestClock clock;
    auto target = std::make_shared<Target>();
    auto owner = std::make_shared<Target>();
    float byTarget = 0, byLink = 0, free = 0;
    std::vector<std::string> events;
    // The target and the link are watched in the same way here; the two callbacks tell which one
    // ended its tween.
    auto targeted = LinearTo(byTarget, 1, 1)
                        .SetTarget(target.get())
                        .OnComplete([&] { events.push_back("complete"); })
                        .OnKill([&] { events.push_back("target kill"); });
    auto linked = LinearTo(byLink, 1, 1).SetLink(owner.get()).OnKill([&] { events.push_back("link kill"); });
    auto untouched = LinearTo(free, 1, 1);
    clock.Advance(0.25);

    Object::DestroyImmediate(target.get());
    Object::Destroy(owner.get());  // at the end of this frame: still alive for this frame's tweens
    clock.Advance(0.25);
    // The target was gone before this frame, so its tween took no step. The linked owner goes at
    // the end of the frame, so its tween still moved to 0.5 and is dropped in the next one.
    EXPECT_FLOAT_EQ(byTarget, 0.25f);
    EXPECT_FLOAT_EQ(byLink, 0.5f);
    EXPECT_FALSE(targeted.IsActive());
    EXPECT_TRUE(linked.IsActive());
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(byLink, 0.5f);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FLOAT_EQ(free, 0.75f);
    // No "complete": a tween that loses its target is killed where it stands.
    EXPECT_EQ(events, (std::vector<std::string>{"target kill", "link kill"}));

    // Completing a tween whose target is gone only kills it.
    auto gone = std::make_shared<Target>();
    float value = 0;
    auto late = LinearTo(value, 1, 1).SetTarget(gone.get());
    Object::DestroyImmediate(gone.get());
    late.Kill(true);
    // The end value is not written to an object that no longer exists, even though completion was
    // asked for.
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(late.IsComplete());
}

TEST(TweenTest, KillByTargetAndKillAll) {
    TestClock clock;
    auto a = std::make_shared<Target>();
    auto b = std::make_shared<Target>();
    float a1 = 0, a2 = 0, b1 = 0, none = 0;
    LinearTo(a1, 1, 1).SetTarget(a.get());
    LinearTo(a2, 1, 1).SetTarget(a.get());
    LinearTo(b1, 1, 1).SetTarget(b.get());
    LinearTo(none, 1, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 4);
    // Returns how many tweens it ended. None has had a frame yet, and asking for completion still
    // writes their end values.
    EXPECT_EQ(Tweens::Kill(a.get(), true), 2);
    EXPECT_EQ(a1, 1);
    EXPECT_EQ(a2, 1);
    // The killed tweens no longer count for their target, so a second call finds nothing.
    EXPECT_EQ(Tweens::Kill(a.get()), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    clock.Advance(0.5);
    EXPECT_FLOAT_EQ(b1, 0.5f);
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    clock.Advance(0.5);
    // KillAll was called without completing, so the value stays where the last frame left it.
    EXPECT_FLOAT_EQ(none, 0.5f);
}

TEST(TweenTest, TargetMustBeObservable) {
    TestClock clock;
    // Lives on the stack without a shared_ptr, so the tween would have no way to notice its end;
    // both setters must refuse it.
    Target unowned;
    float value = 0;
    auto tween = LinearTo(value, 1, 1);
    EXPECT_THROW(tween.SetTarget(&unowned), ArgumentException);
    EXPECT_THROW(tween.SetLink(&unowned), ArgumentException);
    // Null is accepted and means no target. The refused calls above have not harmed the tween,
    // which runs on as usual.
    tween.SetTarget(nullptr);
    clock.Advance(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST(TweenTest, ThrowingCallbacksAreLoggedAndOthersGoOn) {
    TestClock clock;
    // Set up before the frames that throw, so that their log entries are captured.
    Testing::LogCapture log;
    float noisy = 0, broken = 0, fine = 0;
    int updates = 0;
    auto noisyTween = LinearTo(noisy, 1, 1).OnUpdate([&] {
        ++updates;
        throw InvalidOperationException("update failed");
    });
    auto brokenTween = Tweens::To([&] { return broken; }, [&](float) -> void { throw InvalidOperationException("setter failed"); },
                                  1.0f, 1.0f);
    LinearTo(fine, 1, 1);
    clock.AdvanceFrames(2, 0.25);
    // The exception ends neither the tween nor its callback: both run again in the next frame.
    EXPECT_EQ(updates, 2);
    EXPECT_FLOAT_EQ(noisy, 0.5f);
    EXPECT_TRUE(noisyTween.IsActive());
    EXPECT_FALSE(brokenTween.IsActive());  // a failing setter ends its tween
    EXPECT_FLOAT_EQ(fine, 0.5f);
    EXPECT_TRUE(log.Contains(LogType::Exception, "update failed"));
    EXPECT_TRUE(log.Contains(LogType::Exception, "setter failed"));
}

TEST(TweenTest, KillingAndCreatingInsideCallbacksIsSafe) {
    TestClock clock;
    float a = 0, b = 0, c = 0, next = 0;
    Tween ta, tb;
    // The callback kills a tween that is still waiting for its turn in the same frame, then
    // completes its own tween while that one is being updated. Both handles are captured by
    // reference and filled before the first frame.
    ta = LinearTo(a, 1, 1).OnUpdate([&] {
        tb.Kill();
        ta.Kill(true);
    });
    // Made after ta, so its turn in a frame comes later; the check that b stays 0 depends on this
    // order.
    tb = LinearTo(b, 1, 1);
    // Creates a tween while the frame's tweens are still being run.
    LinearTo(c, 1, 1).OnComplete([&] { LinearTo(next, 1, 1); });
    clock.Advance(0.25);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // killed before its turn in the frame
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    clock.Advance(0.75);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(next, 0);  // made during the Animation phase: starts next frame
    // Only the tween made in the callback is left; the other three have ended.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    clock.Advance(0.5);
    EXPECT_FLOAT_EQ(next, 0.5f);
}

TEST(TweenTest, AwaitingTheTaskResumesInTheFrameOfCompletion) {
    TestClock clock;
    float value = 0;
    std::vector<std::string> events;
    auto waiter = Tasks::Create([&]() -> Task<void> {
        auto tween = LinearTo(value, 1, 0.5f).OnComplete([&] { events.push_back("complete"); });
        co_await tween.ToTask();
        events.push_back("resumed at " + std::to_string(value));
        co_await LinearTo(value, 3, 0.5f).AsyncWaitForCompletion();
        events.push_back("second at " + std::to_string(value));
    });
    // 0.4 s of the 0.5 s tween, so neither the callback nor the awaiting task may have run.
    clock.AdvanceFrames(4, 0.1);
    EXPECT_TRUE(events.empty());
    clock.Advance(0.1);
    // Both happen in the one frame that ends the tween, callback first, and the task already sees
    // the end value.
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "resumed at 1.000000"}));
    // The second tween is made as the task resumes and starts with the next frame, so five frames
    // of 0.1 s finish it exactly. Resuming a frame late would leave it short of 3.
    clock.AdvanceFrames(5, 0.1);
    EXPECT_EQ(events.back(), "second at 3.000000");
    EXPECT_TRUE(waiter.IsCompletedSuccessfully());
    // An empty handle gives a finished task, so awaiting it does not hang.
    EXPECT_TRUE(Tween().ToTask().IsCompleted());
}

TEST(TweenTest, ShutdownDropsEveryTweenQuietly) {
    int callbacks = 0;
    bool resumed = false;
    // These outlive the block below, so they can be examined after its clock is gone.
    Task<void> waiter;
    Tween tween;
    float value = 0;
    {
        // The end of this clock's scope is the shutdown under test, with the tween half way and a
        // task still awaiting it.
        TestClock clock;
        tween = LinearTo(value, 1, 1).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
        waiter = Tasks::Create([&]() -> Task<void> {
            // Either way of resuming would set the flag: a normal return sets it below, an
            // exception in the handler.
            try {
                co_await tween.ToTask();
            } catch (...) {
                resumed = true;  // an abandoned await is never resumed, not even with an error
                throw;
            }
            resumed = true;
        });
        clock.Advance(0.5);
        EXPECT_EQ(Tweens::ActiveCount(), 1);
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(resumed);
    // The task ends as canceled although its body did not run on.
    EXPECT_TRUE(waiter.IsCanceled());

    // The next run starts clean with correct frame times.
    TestClock clock;
    float next = 0;
    LinearTo(next, 1, 1);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(next, 0.25f);
    // The old tween wrote nothing during the new run; its float still holds the value from before
    // the shutdown.
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST(TweenTest, VectorAndColorTweensLerpEachComponent) {
    TestClock clock;
    Vector2 v2(0, 10);
    Vector3 v3(1, 2, 3);
    Color color(1, 0, 0, 0);
    double precise = 0;
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(4, 2), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(3, 2, -1), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color(0, 1, 0.5f, 1), 1.0f).SetEase(Ease::OutBack);
    Tweens::To([&] { return precise; }, [&](double v) { precise = v; }, 1e9, 1.0f).SetEase(Ease::Linear);
    clock.Advance(0.25);
    // A quarter of the way each component has its own course: v2.y falls from 10 to 8, and v3.z
    // falls from 3 to 2 on its way to -1.
    EXPECT_FLOAT_EQ(v2.x, 1);
    EXPECT_FLOAT_EQ(v2.y, 8);
    EXPECT_FLOAT_EQ(v3.x, 1.5f);
    EXPECT_FLOAT_EQ(v3.y, 2);
    EXPECT_FLOAT_EQ(v3.z, 2);
    EXPECT_DOUBLE_EQ(precise, 2.5e8);
    clock.AdvanceFrames(2, 0.25);
    // OutBack overshoots: at 0.75 the colour has gone past its end, unclamped.
    const float e = EaseEvaluate(Ease::OutBack, 0.75f);
    ASSERT_GT(e, 1);
    // e is about 1.064, so red falls below 0 to about -0.064 and green rises above 1; a clamp to
    // 0..1 would break both.
    EXPECT_FLOAT_EQ(color.r, 1 - e);
    EXPECT_FLOAT_EQ(color.g, e);
    EXPECT_FLOAT_EQ(color.b, 0.5f * e);
    EXPECT_FLOAT_EQ(color.a, e);
    clock.Advance(0.25);
    // After the overshoot the last frame writes the end colour itself.
    EXPECT_TRUE(color.Equals(Color(0, 1, 0.5f, 1)));
    EXPECT_TRUE(v3.Equals(Vector3(3, 2, -1)));
}

TEST(TweenTest, ZeroDurationEndsAtItsFirstStep) {
    TestClock clock;
    float value = 0;
    int completed = 0;
    // Endless loops of no length would have no end to reach, so the first step must finish the
    // tween in spite of SetLoops(-1).
    auto tween = FloatTo(value, 5, 0).SetLoops(-1).OnComplete([&] { ++completed; });
    // Making the tween writes nothing, even with zero duration; the value changes in the first
    // frame.
    EXPECT_EQ(value, 0);
    clock.Advance();
    EXPECT_EQ(value, 5);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST(TweenTest, MisuseIsRefused) {
    TestClock clock;
    float value = 0;
    auto get = [&] { return value; };
    auto set = [&](float v) { value = v; };
    EXPECT_THROW(Tweens::To(get, set, 1.0f, -1.0f), ArgumentOutOfRangeException);
    // NaN is not less than 0, so a check for negative durations alone would let it pass.
    EXPECT_THROW(Tweens::To(get, set, 1.0f, NAN), ArgumentOutOfRangeException);
    // The value type is spelled out because it cannot be deduced from nullptr.
    EXPECT_THROW(Tweens::To<float>(nullptr, set, 1.0f, 1.0f), ArgumentNullException);
    EXPECT_THROW(Tweens::To<float>(get, nullptr, 1.0f, 1.0f), ArgumentNullException);
    auto tween = Tweens::To(get, set, 1.0f, 1.0f);
    EXPECT_THROW(tween.SetDelay(-0.5f), ArgumentOutOfRangeException);
    // -1 asks for endless loops, so -2 is the first count refused below it.
    EXPECT_THROW(tween.SetLoops(-2), ArgumentOutOfRangeException);

    // An empty handle refuses settings; controls and queries are harmless.
    Tween empty;
    EXPECT_THROW(empty.SetEase(Ease::Linear), InvalidOperationException);
    empty.Kill();
    empty.Complete();
    EXPECT_FALSE(empty.IsActive());

    // A killed tween ignores settings.
    tween.Kill();
    // The calls still return a usable handle, so a chain on a killed tween runs through without
    // throwing, unlike one on an empty handle.
    tween.SetDelay(1).SetEase(Ease::InBack).Play();
    EXPECT_FALSE(tween.IsPlaying());
}

}  // namespace TweenTests
