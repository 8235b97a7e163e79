/*
 * Builds sequences of tweens, intervals and callbacks, steps them with a test clock and checks
 * values and the order of events at known times. Timeline is the shared fixture for playback in
 * small frames, in one long frame and through a completing kill. The other tests build small
 * sequences for loops, nesting, destroyed targets, callbacks that kill or restart their own
 * sequence, and refused calls. A sequence is put together before its first frame, since adding to
 * a started one throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/Tasks.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

// The lambdas hold a reference, so the float must outlive the tween. The linear ease makes
// expected values plain fractions of the time.
Tween LinearTo(float& value, float end, float duration) {
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration).SetEase(Ease::Linear);
}

class Target : public Object {};

// x: A 0 → 1 over [0, 1], then C on to 3 over [1.5, 2.5]; y: B joined with A, 0 → 2 over [0, 0.5];
// z: D inserted at 0.25 with a delay of 0.25, 0 → 1 over [0.5, 1]; a callback at 1.5 after an interval.
struct Timeline {
    float x = 0, y = 0, z = 0;
    std::vector<std::string> events;
    Sequence sequence;

    // The callbacks capture this, so a Timeline must stay at its address while its sequence is
    // live; copying one would leave the callbacks writing to the first object's events.
    Timeline() {
        // Returns a callback that owns a copy of the name, because the parameter is gone by the
        // time the callback runs.
        auto note = [this](std::string what) { return [this, what] { events.push_back(what); }; };
        // The order of the calls sets the times: Join takes the start of the entry appended just
        // before it, and Append goes to the current end. Moving Join(B) below the interval would
        // therefore move B.
        sequence = Tweens::Sequence()
                       .Append(LinearTo(x, 1, 1).OnComplete(note("A")))
                       .Join(LinearTo(y, 2, 0.5f).OnComplete(note("B")))
                       .AppendInterval(0.5f)
                       .AppendCallback(note("callback"))
                       .Append(LinearTo(x, 3, 1).OnStart(note("C start")).OnComplete(note("C")))
                       .Insert(0.25f, LinearTo(z, 1, 0.5f).SetDelay(0.25f).OnComplete(note("D")))
                       .OnComplete(note("sequence"))
                       .OnKill(note("sequence kill"));
    }
};

}  // namespace

TEST(SequenceTest, EntriesRunAtTheirPlacesOnTheTimeline) {
    TestClock clock;
    Timeline line;
    // 1 for A, 0.5 for the interval and 1 for C. D ends at 1, inside that span, and adds nothing.
    EXPECT_FLOAT_EQ(line.sequence.Duration(), 2.5f);
    struct Expect {
        float x, y, z;
        std::vector<std::string> newEvents;
    };
    // One row per 0.25 s frame: the values after it and just the events that it added. D is
    // inserted at 0.25 and waits 0.25, so it is half way at 0.75.
    const std::vector<Expect> steps = {
        {0.25f, 1, 0, {}},                            // 0.25: D still in its delay
        {0.5f, 2, 0, {"B"}},                          // 0.5
        {0.75f, 2, 0.5f, {}},                         // 0.75
        {1, 2, 1, {"A", "D"}},                        // 1.0
        {1, 2, 1, {}},                                // 1.25: the interval
        {1, 2, 1, {"callback", "C start"}},           // 1.5: C starts from A's end
        {1.5f, 2, 1, {}},                             // 1.75
        {2, 2, 1, {}},                                // 2.0
        {2.5f, 2, 1, {}},                             // 2.25
        {3, 2, 1, {"C", "sequence", "sequence kill"}},  // 2.5
    };
    std::size_t seen = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("at " + std::to_string((i + 1) * 0.25));
        clock.Advance(0.25);
        EXPECT_FLOAT_EQ(line.x, steps[i].x);
        EXPECT_FLOAT_EQ(line.y, steps[i].y);
        EXPECT_FLOAT_EQ(line.z, steps[i].z);
        // Cuts off the events that earlier rows have already checked.
        std::vector<std::string> fresh(line.events.begin() + seen, line.events.end());
        EXPECT_EQ(fresh, steps[i].newEvents);
        seen = line.events.size();
    }
    EXPECT_FALSE(line.sequence.IsActive());
}

TEST(SequenceTest, OneLongFrameRunsEntriesInTimelineOrder) {
    TestClock clock;
    Timeline line;
    clock.Advance(2.0);
    EXPECT_FLOAT_EQ(line.x, 2);  // C started from the 1 that A left, then moved half way
    EXPECT_FLOAT_EQ(line.y, 2);
    EXPECT_FLOAT_EQ(line.z, 1);
    // B ends at 0.5 and A at 1, yet A comes first: within one frame entries run by their starting
    // place, each to its end. In the small frames above B was reported first.
    EXPECT_EQ(line.events, (std::vector<std::string>{"A", "B", "D", "callback", "C start"}));
}

TEST(SequenceTest, KillWithCompleteFinishesEveryEntry) {
    TestClock clock;
    Timeline line;
    auto waiter = Tasks::Create([&]() -> Task<void> {
        co_await line.sequence.ToTask();
        line.events.push_back("resumed");
    });
    clock.Advance(0.75);
    // B has finished by 0.75. The kill plays out the rest in timeline order, then the sequence's
    // own callbacks run, and the awaiting task resumes last.
    line.sequence.Kill(true);
    EXPECT_FLOAT_EQ(line.x, 3);
    EXPECT_FLOAT_EQ(line.z, 1);
    EXPECT_EQ(line.events, (std::vector<std::string>{"B", "A", "D", "callback", "C start", "C", "sequence",
                                                     "sequence kill", "resumed"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(SequenceTest, KillStopsTheNestedTweens) {
    TestClock clock;
    float x = 0;
    int killed = 0;
    auto child = LinearTo(x, 1, 1).OnKill([&] { ++killed; });
    auto sequence = Tweens::Sequence().Append(child);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the child counts as part of its sequence
    clock.Advance(0.25);
    sequence.Kill();
    // Killing the parent also runs the child's own OnKill, once.
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(child.IsActive());
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST(SequenceTest, LoopsRestartOrRunBackTheWholeTimeline) {
    struct Case {
        LoopType type;
        std::vector<float> x;  // at 0.5 s steps
        std::vector<int> callbacks;
    };
    // x 0 → 1 over one second, a callback half way.
    const std::vector<Case> cases = {
        {LoopType::Restart, {0.5f, 0, 0.5f, 1}, {1, 1, 2, 2}},
        {LoopType::Yoyo, {0.5f, 1, 0.5f, 0}, {1, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Enums::ToString(c.type));
        TestClock clock;
        float x = 0;
        int callbacks = 0, completed = 0;
        // The interval places the callback at 0.5, while Insert(0, ...) lays the tween under both
        // from the start.
        Tweens::Sequence()
            .AppendInterval(0.5f)
            .AppendCallback([&] { ++callbacks; })
            .Insert(0, LinearTo(x, 1, 1).OnComplete([&] { ++completed; }))
            .SetLoops(2, c.type);
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            clock.Advance(0.5);
            EXPECT_FLOAT_EQ(x, c.x[i]) << "at " << (i + 1) * 0.5;
            EXPECT_EQ(callbacks, c.callbacks[i]) << "at " << (i + 1) * 0.5;
        }
        // With Restart the nested tween reaches its end in both loops. With Yoyo the second loop
        // carries it back to its start, which does not count as completing.
        EXPECT_EQ(completed, c.type == LoopType::Restart ? 2 : 1);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST(SequenceTest, DelayEaseAndNestedLoops) {
    TestClock clock;
    float x = 0, y = 0, eased = 0;
    auto inner = Tweens::Sequence().Append(LinearTo(x, 1, 0.5f).SetLoops(2, LoopType::Yoyo));
    // On the clock, inner occupies [0.5, 1.5], with x up to 1 at 1.0 and back to 0 at 1.5; y
    // follows over [1.5, 2.5].
    Tweens::Sequence().Append(inner).Append(LinearTo(y, 1, 1)).SetDelay(0.5f);
    // The ease bends the time of the whole sequence: half way through, InQuad puts it at 0.25, and
    // the linear child shows just that.
    Tweens::Sequence().Append(LinearTo(eased, 1, 1)).SetEase(Ease::InQuad);
    clock.Advance(0.5);
    EXPECT_EQ(x, 0);
    EXPECT_FLOAT_EQ(eased, 0.25f);
    clock.Advance(0.5);
    EXPECT_FLOAT_EQ(x, 1);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(x, 0.5f);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    clock.Advance(0.5);
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST(SequenceTest, NestedTweenWithADestroyedTargetStopsAlone) {
    TestClock clock;
    auto target = std::make_shared<Target>();
    float x = 0, y = 0;
    int sequenceDone = 0;
    auto doomed = LinearTo(x, 1, 1).SetTarget(target.get());
    Tweens::Sequence().Append(doomed).Join(LinearTo(y, 1, 1)).OnComplete([&] { ++sequenceDone; });
    clock.Advance(0.25);
    Object::DestroyImmediate(target.get());
    // The sequence keeps its full length without the stopped tween: y reaches 1 at 1 s and the
    // sequence completes then.
    clock.AdvanceFrames(3, 0.25);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FALSE(doomed.IsActive());
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_EQ(sequenceDone, 1);
}

TEST(SequenceTest, CallbackKillingItsSequenceStopsTheStep) {
    TestClock clock;
    float x = 0;
    Sequence sequence;
    // The callback refers to the variable, which is assigned before the first frame runs it.
    // Callback and tween both sit at time 0, so x stays 0 only if the kill also stops the later
    // entries of the same step.
    sequence = Tweens::Sequence().AppendCallback([&] { sequence.Kill(); }).Append(LinearTo(x, 1, 1));
    clock.Advance(0.5);
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(sequence.IsActive());
}

TEST(SequenceTest, CallbackRestartingItsSequenceTakesOver) {
    TestClock clock;
    float x = 0;
    int rounds = 0;
    Sequence sequence;
    sequence = Tweens::Sequence()
                   .Append(LinearTo(x, 1, 1))
                   .AppendCallback([&] {
                       // The limit lets the sequence finish on its second round; restarting
                       // without one would repeat for good.
                       if (++rounds < 2) sequence.Restart();
                   })
                   .SetAutoKill(false);
    clock.AdvanceFrames(4, 0.25);
    // The fourth frame brings x to 1 and then runs the callback. The restart puts x back to 0, and
    // the rest of the interrupted step must not mark the sequence complete.
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(sequence.IsComplete());
    clock.AdvanceFrames(2, 0.25);
    EXPECT_FLOAT_EQ(x, 0.5f);
    clock.AdvanceFrames(2, 0.25);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(x, 1);
    EXPECT_TRUE(sequence.IsComplete());
}

TEST(SequenceTest, MisuseIsRefused) {
    TestClock clock;
    float x = 0;
    auto child = LinearTo(x, 1, 1);
    auto sequence = Tweens::Sequence().Append(child);

    // The sequence runs its tweens.
    EXPECT_THROW(child.Kill(), InvalidOperationException);
    EXPECT_THROW(child.Pause(), InvalidOperationException);
    EXPECT_THROW(child.SetLoops(2), InvalidOperationException);
    EXPECT_THROW(child.SetDelay(1), InvalidOperationException);
    // Unlike loops and delay, the ease leaves the child's length alone, and it may still be
    // changed inside a sequence.
    child.SetEase(Ease::InQuad);

    EXPECT_THROW(sequence.Append(child), ArgumentException);
    EXPECT_THROW(sequence.Append(sequence), ArgumentException);
    EXPECT_THROW(sequence.Append(Tween()), ArgumentNullException);
    // An endless tween has no end at which the next entry could be placed.
    EXPECT_THROW(sequence.Append(LinearTo(x, 1, 1).SetLoops(-1)), ArgumentException);
    EXPECT_THROW(sequence.Insert(-1, LinearTo(x, 1, 1)), ArgumentOutOfRangeException);
    EXPECT_THROW(sequence.AppendInterval(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(sequence.AppendCallback(nullptr), ArgumentNullException);
    EXPECT_THROW(sequence.SetLoops(2, LoopType::Incremental), ArgumentException);
    auto killed = LinearTo(x, 1, 1);
    killed.Kill();
    EXPECT_THROW(sequence.Append(killed), ArgumentException);

    auto running = LinearTo(x, 1, 1);
    // Starts both the standalone tween and the sequence. Adding to the started sequence is an
    // invalid operation; handing a started tween to a new sequence is a bad argument.
    clock.Advance(0.1);
    EXPECT_THROW(sequence.Append(LinearTo(x, 1, 1)), InvalidOperationException);  // started
    EXPECT_THROW(Tweens::Sequence().Append(running), ArgumentException);
    // A default-constructed Sequence is an empty handle, unlike the one Tweens::Sequence()
    // returns.
    EXPECT_THROW(Sequence().Append(LinearTo(x, 1, 1)), InvalidOperationException);
}

TEST(SequenceTest, PrependIntervalShiftsEverything) {
    TestClock clock;
    float x = 0;
    int called = 0;
    // Called last but placed first in time: the tween moves to [0.5, 1.5] and the callback to 1.5.
    auto sequence = Tweens::Sequence().Append(LinearTo(x, 1, 1)).AppendCallback([&] { ++called; }).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    clock.Advance(0.5);
    EXPECT_EQ(x, 0);
    clock.Advance(0.5);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(called, 0);
    clock.Advance(0.5);
    EXPECT_EQ(called, 1);
}
