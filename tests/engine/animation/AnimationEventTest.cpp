/*
 * Checks when clip events fire, in which order, and who receives them. A test puts events on a
 * clip, plays it through the rig's animator and steps the clock; the handlers of the log component
 * then record what arrived. A frame covers the stretch from the old time to the new one, with the
 * new time included and the old one left out, except that a fresh start also includes its starting
 * time. That rule is what keeps an event from being lost or fired twice between frames.
 */
#include <gtest/gtest.h>

#include <limits>

#include "AnimationTestRig.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using namespace Engine::AnimationTesting;

namespace {

using Entries = std::vector<std::string>;

}  // namespace

TEST(AnimationEventTest, EachEventFiresOnceWhenItsTimeIsPassed) {
    TestClock clock;
    Rig rig;
    auto* log = rig.root->AddComponent<EventLog>();
    auto clip = HeadXClip("act", 2, 0, 1);
    // Added out of time order on purpose: the firing order must come from the event times, not
    // from the order of these calls.
    clip->AddEvent(MakeEvent(1.1f, "Say", "late"));
    clip->AddEvent(MakeEvent(0.3f, "Say", "early"));
    clip->AddEvent(MakeEvent(0.4f, "Mark"));
    clip->AddEvent(MakeEvent(2.0f, "Say", "end"));
    rig.animator->SetRuntimeAnimatorController(Playing(clip));

    clock.Advance(0.25);
    EXPECT_TRUE(log->entries.empty());
    clock.Advance(0.25);  // 0.5 passes 0.3 and 0.4, in time order
    EXPECT_EQ(log->entries, (Entries{"Say:early", "Mark"}));
    clock.AdvanceFrames(6, 0.25);  // to 2.0, the end itself included
    EXPECT_EQ(log->entries, (Entries{"Say:early", "Mark", "Say:late", "Say:end"}));
    clock.AdvanceFrames(4, 0.25);  // holding the end fires nothing more
    EXPECT_EQ(log->entries.size(), 4u);
}

TEST(AnimationEventTest, LoopingClipFiresOncePerCycleAcrossTheBoundary) {
    TestClock clock;
    Rig rig;
    auto* log = rig.root->AddComponent<EventLog>();
    auto clip = HeadXClip("loop", 1, 0, 1, true);
    clip->AddEvent(MakeEvent(0, "Say", "start"));
    clip->AddEvent(MakeEvent(0.5f, "Say", "half"));
    rig.animator->SetRuntimeAnimatorController(Playing(clip));

    clock.Advance(0.25);  // a fresh start includes time 0
    EXPECT_EQ(log->entries, (Entries{"Say:start"}));
    // Nine frames from 0.25 pass 0.5, 1.0, 1.5, 2.0 and 2.5. The event at 0 therefore comes round
    // at 1.0 and 2.0, and the one at 0.5 fires in each of the three cycles.
    clock.AdvanceFrames(9, 0.25);  // to 2.5
    EXPECT_EQ(log->entries, (Entries{"Say:start", "Say:half", "Say:start", "Say:half", "Say:start", "Say:half"}));

    // One long frame spanning the boundary meets both events in order.
    log->entries.clear();
    // The event at 2.5 already fired as the end of the last frame, so it must not fire again as
    // the start of this one. The frame meets 3.0 and then 3.5, its own end.
    clock.Advance(1.0);  // 2.5 to 3.5
    EXPECT_EQ(log->entries, (Entries{"Say:start", "Say:half"}));
}

TEST(AnimationEventTest, PlayStartsAtItsTimeAndFiresTheEventThere) {
    TestClock clock;
    Rig rig;
    auto* log = rig.root->AddComponent<EventLog>();
    auto clip = HeadXClip("act", 1, 0, 1);
    clip->AddEvent(MakeEvent(0, "Say", "zero"));
    clip->AddEvent(MakeEvent(0.5f, "Say", "half"));
    rig.animator->SetRuntimeAnimatorController(Playing(clip));
    rig.animator->Play("Act", 0, 0.5f);  // before the first update: the start at 0 never plays
    clock.Advance(0.25);
    EXPECT_EQ(log->entries, (Entries{"Say:half"}));

    log->entries.clear();
    rig.animator->Play("Act", 0, 0);  // a restart fires the event at 0 again
    clock.Advance(0.25);
    clock.Advance(0.25);
    EXPECT_EQ(log->entries, (Entries{"Say:zero", "Say:half"}));
}

TEST(AnimationEventTest, HandlersReceiveTheirParameter) {
    TestClock clock;
    Rig rig;
    auto* log = rig.root->AddComponent<EventLog>();
    auto clip = HeadXClip("act", 1, 0, 1);
    AnimationEvent count(0.1f, "Count");
    count.intParameter = 7;
    AnimationEvent level(0.2f, "Level");
    level.floatParameter = 0.5f;
    AnimationEvent whole(0.3f, "Whole");
    whole.stringParameter = "w";
    whole.intParameter = 3;
    // The list is given in reverse time order, yet the handlers run at 0.1, 0.2 and 0.3.
    clip->SetEvents({whole, level, count});
    AnimationEvent seen;
    // The log has no handler of its own for "Whole", so this one is added before the clock moves.
    // It takes the entire event rather than one parameter and leaves no entry in the log.
    log->RegisterAnimationEventWithEvent("Whole", [&](const AnimationEvent& e) { seen = e; });
    rig.animator->SetRuntimeAnimatorController(Playing(clip));
    clock.Advance(0.5);
    EXPECT_EQ(log->entries, (Entries{"Count:7", "Level:0.500000"}));
    EXPECT_EQ(seen, whole);
}

TEST(AnimationEventTest, EveryTargetOnTheObjectHearsTheEvent) {
    TestClock clock;
    Rig rig;
    auto* first = rig.root->AddComponent<EventLog>();
    auto* second = rig.root->AddComponent<EventLog>();
    second->SetEnabled(false);  // switched-off targets hear it too
    // Sits on "Body", below the animator's object. Events go to the targets on the animator's own
    // object and not down to its children, so this log stays empty.
    auto* child = rig.body->gameObject()->AddComponent<EventLog>();
    auto clip = HeadXClip("act", 1, 0, 1);
    clip->AddEvent(MakeEvent(0.1f, "Mark"));
    rig.animator->SetRuntimeAnimatorController(Playing(clip));
    clock.Advance(0.25);
    EXPECT_EQ(first->entries, (Entries{"Mark"}));
    EXPECT_EQ(second->entries, (Entries{"Mark"}));
    EXPECT_TRUE(child->entries.empty());
}

TEST(AnimationEventTest, UnhandledEventsAreErrorsAndThrowingHandlersAreContained) {
    TestClock clock;
    Rig rig;
    auto* log = rig.root->AddComponent<EventLog>();
    log->RegisterAnimationEvent("Boom", [] { throw InvalidOperationException("boom"); });
    auto clip = HeadXClip("act", 1, 0, 1);
    clip->AddEvent(MakeEvent(0.1f, "Nobody"));
    clip->AddEvent(MakeEvent(0.2f, "Boom"));
    clip->AddEvent(MakeEvent(0.3f, "Mark"));
    rig.animator->SetRuntimeAnimatorController(Playing(clip));
    Testing::LogCapture capture;
    // One frame passes all three events. The missing handler and the exception are logged, and
    // "Mark" still arrives, so a failing event does not stop those after it.
    clock.Advance(0.5);
    EXPECT_TRUE(capture.Contains(LogType::Error, "'Nobody' has no handler on 'Avatar'"));
    EXPECT_TRUE(capture.Contains(LogType::Exception, "boom"));
    EXPECT_EQ(log->entries, (Entries{"Mark"}));
}

TEST(AnimationEventTest, BackwardsPlayMeetsEventsInReverse) {
    TestClock clock;
    Rig rig;
    auto* log = rig.root->AddComponent<EventLog>();
    auto clip = HeadXClip("act", 1, 0, 1);
    clip->AddEvent(MakeEvent(0.25f, "Say", "a"));
    clip->AddEvent(MakeEvent(0.75f, "Say", "b"));
    rig.animator->SetRuntimeAnimatorController(Playing(clip));
    // Backwards play has to begin at the end: from time 1, one step of 1 s at speed -1 runs down
    // to 0 and meets 0.75 before 0.25.
    rig.animator->Play("Act", 0, 1);
    rig.animator->SetSpeed(-1);
    clock.Advance(1.0);
    EXPECT_EQ(log->entries, (Entries{"Say:b", "Say:a"}));
}

TEST(AnimationEventTest, ClipRefusesBadEventTimes) {
    TestClock clock;
    auto clip = AnimationClip::Create("c");
    EXPECT_THROW(clip->AddEvent(MakeEvent(-1, "Mark")), ArgumentException);
    // NaN needs its own case because it compares false with everything, so a plain "less than
    // zero" test would let it through.
    EXPECT_THROW(clip->AddEvent(MakeEvent(std::numeric_limits<float>::quiet_NaN(), "Mark")), ArgumentException);
    clip->AddEvent(MakeEvent(3, "Mark"));
    EXPECT_FLOAT_EQ(clip->length(), 3.0f);  // events count towards the length
}
