/*
 * Drives a facial player with a simulated clock and checks which of two animator states shows a
 * clip, when the loop end is reported, and what becomes of callbacks, pauses and seeks. Except for
 * the test on a bare head, the tests build a rig that joins a clock, a head with an eye, an
 * animator and the player. They fill its clip table, send a request and advance the clock before
 * they look at the animator. The target frame rate is shared process state, so the rig saves it,
 * sets its own and puts the old one back.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/animation/AvatarFacialAnimations.h"
#include "app/avatar/animation/FacialAnimation.h"
#include "app/avatar/animation/FacialStateMachine.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/core/Application.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace FacialAnimationTesting {

using Engine::AnimationClip;
using Engine::GameObject;
using Tamsine::AvatarFacialAnimations;
using Tamsine::FacialAnimation;
using Tamsine::FacialStateMachine;
using Type = Tamsine::AvatarFacialAnimationType;

// A clip on "b_eye" of the given length, its name and loop flag.
std::shared_ptr<AnimationClip> EyeClip(std::string name, float length, bool loop) {
    auto clip = AnimationClip::Create(std::move(name));
    // The scale runs in a straight line from 1 at the start to 0.5 at the clip's end, so at
    // normalized time t it is 1 - 0.5 * t. Half way through, a clip of any length gives 0.75,
    // which lets a test read the time off the bone.
    clip->SetCurve<Engine::Transform>("b_eye", "m_LocalScale.y", Engine::AnimationCurve::Linear(0, 1, length, 0.5f));
    clip->SetLooping(loop);
    return clip;
}

// A head bone "b_head" with "b_eye" below it, the built-in head controller on its animator and
// a facial player over it whose lookup answers from `clips`.
struct Head {
    // Declared first and so destroyed last: the other members are torn down while the clock still
    // exists.
    Engine::TestClock clock;
    // Read in the initializer, before the constructor body sets the test's own rate; reading it
    // later would save the wrong value.
    int savedFrameRate = Engine::Application::targetFrameRate();
    // Has to stay above the eye and the animator, whose initializers use it.
    GameObject* head = GameObject::Create("b_head");
    Engine::Transform* eye = GameObject::Create("b_eye", head->transform())->transform();
    Engine::Animator* animator = head->AddComponent<Engine::Animator>();
    // Read through the lookup when it is asked, so a test can fill the map after the rig is built.
    // A type missing here yields null, which is the case of a request without a clip.
    std::map<Type, std::shared_ptr<AnimationClip>> clips;
    std::unique_ptr<FacialAnimation> facial;
    int loopEnds = 0;
    std::vector<float> loopEndTimes;

    explicit Head(int frameRate = 60) {
        Engine::Application::SetTargetFrameRate(frameRate);
        animator->SetRuntimeAnimatorController(AvatarFacialAnimations::MakeHeadController());
        auto lookup = [this](Type type) -> std::shared_ptr<AnimationClip> {
            const auto found = clips.find(type);
            return found == clips.end() ? nullptr : found->second;
        };
        facial = std::make_unique<FacialAnimation>(head->transform(), lookup);
        // The handler reads the time while the report is being made, which is what the loop-end
        // tests compare. Both lambdas capture this, so a rig must stay at the address where it was
        // built.
        facial->StateBehaviour()->OnLoopEndObservable().Subscribe([this](Engine::Rx::Unit) {
            ++loopEnds;
            loopEndTimes.push_back(facial->StateBehaviour()->NormalizedTime());
        });
    }
    ~Head() {
        // The player goes before the head it works on. The head may be null when a test has
        // destroyed it itself.
        facial.reset();
        if (head) Engine::Object::DestroyImmediate(head);
        Engine::Application::SetTargetFrameRate(savedFrameRate);
    }

    bool Playing(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
    std::string CurrentClip() const {
        // A layer without clips and an entry whose clip is null both read as an empty name, so a
        // comparison fails cleanly instead of dereferencing null.
        const auto infos = animator->GetCurrentAnimatorClipInfo(0);
        return infos.empty() || !infos.front().clip ? "" : infos.front().clip->name();
    }
    float EyeY() const { return eye->localScale().y; }
};

TEST(FacialAnimationTest, ClipsAlternateBetweenTheTwoStatesStartingWithTheSecond) {
    Head rig;
    rig.clips[Type::SMILE] = EyeClip("smile", 1, false);
    rig.clips[Type::UMM] = EyeClip("umm", 1, false);
    ASSERT_NE(rig.facial->StateBehaviour(), nullptr);
    EXPECT_EQ(rig.animator->runtimeAnimatorController(), rig.facial->RootAnimOverride());
    // State numbers count from 0: number 1 is VariableAction2 and 0 is VariableAction1. The value
    // tells which state the next clip will take, so it flips with an accepted clip: 1 at first, 0
    // after smile, 1 again after umm.
    EXPECT_EQ(rig.facial->NextStateNo(), 1);

    rig.facial->Play(Type::SMILE, 0, false, nullptr);
    rig.clock.Advance();
    EXPECT_TRUE(rig.Playing("VariableAction2"));
    EXPECT_EQ(rig.CurrentClip(), "smile");
    EXPECT_EQ(rig.facial->RootAnimOverride()->GetClip("Facial_9_Wait")->name(), "smile");
    EXPECT_EQ(rig.facial->NextStateNo(), 0);

    rig.facial->Play(Type::UMM, 0, false, nullptr);
    rig.clock.Advance();
    EXPECT_TRUE(rig.Playing("VariableAction1"));
    EXPECT_EQ(rig.CurrentClip(), "umm");
    EXPECT_EQ(rig.facial->NextStateNo(), 1);
    EXPECT_EQ(rig.facial->LastPlayType(), Type::UMM);
    EXPECT_FALSE(rig.facial->LastPlayLoop());
}

TEST(FacialAnimationTest, AskingForTheLoopingTypeAgainChangesNothing) {
    Head rig;
    rig.clips[Type::WAIT] = EyeClip("wait", 2, true);
    rig.facial->Play(Type::WAIT, 0, true, nullptr);
    rig.clock.AdvanceFrames(30);
    // Checked below to be above 0.2: more than 0.4 s of the 2 s clip has then run, so a restart by
    // the repeated request would make a difference.
    const float timeBefore = rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime();

    int called = 0;
    rig.facial->Play(Type::WAIT, 0, true, [&] { ++called; });
    // The first run ends near 2 s and restarts itself in state 0, which leaves 1 as the next
    // number; its second end, near 4 s, is not reached. Had the repeated request been played, it
    // would have added one more switch and the number would be 0.
    rig.clock.AdvanceSeconds(3);
    // Still the first run's state, never restarted by the request, and its callback not kept.
    EXPECT_EQ(rig.facial->NextStateNo(), 1) << "restarted once by its own loop end";
    EXPECT_EQ(called, 0);
    EXPECT_GT(timeBefore, 0.2f);

    // Once, or another type, does start again.
    rig.facial->Play(Type::WAIT, 0, false, [&] { ++called; });
    // The request differs in its loop flag, so it starts the 2 s clip from the beginning, and 2.1
    // s is enough to pass its loop end.
    rig.clock.AdvanceSeconds(2.1);
    EXPECT_EQ(called, 1);
}

// The loop end comes one frame, at the app's frame rate, before the clip's end. Frames of 0.02 s
// put a 2 s clip at 0.98 after 98 frames and 0.99 after 99.
struct LoopEndCase {
    int frameRate;
    int framesBeforeReport;  // the report comes in the frame after these
};
class FacialLoopEndTest : public testing::TestWithParam<LoopEndCase> {};

TEST_P(FacialLoopEndTest, ReportedOneFrameBeforeTheEndAndRestartedInTheOtherState) {
    const LoopEndCase c = GetParam();
    Head rig(c.frameRate);
    rig.clips[Type::WAIT] = EyeClip("wait", 2, true);
    rig.facial->Play(Type::WAIT, 0, true, nullptr);
    rig.clock.AdvanceFrames(c.framesBeforeReport, 0.02);
    EXPECT_EQ(rig.loopEnds, 0);
    EXPECT_TRUE(rig.Playing("VariableAction2"));

    rig.clock.Advance(0.02);
    // Must stop the test when no report came, because the first recorded time is read below.
    ASSERT_EQ(rig.loopEnds, 1);
    // One frame's duration divided by the clip's 2 s. The guard applies the rule for a missing
    // frame rate and also avoids a division by zero.
    const float threshold = 1 - (1.0f / (c.frameRate > 0 ? c.frameRate : 60)) / 2;
    EXPECT_GE(rig.loopEndTimes[0], threshold);
    // One frame earlier, 0.01 in normalized time, the clip was still below the limit. At 60 frames
    // per second that is 0.99 against about 0.992, so the report came in the first frame that
    // qualified.
    EXPECT_LT(rig.loopEndTimes[0] - 0.02f / 2, threshold);
    // The restart went into the first state; the next clip goes into the second again.
    EXPECT_EQ(rig.facial->NextStateNo(), 1);
    rig.clock.Advance(0.02);
    EXPECT_TRUE(rig.Playing("VariableAction1"));
    EXPECT_EQ(rig.CurrentClip(), "wait");
    // A value near 0 shows that the clip began again in the new state instead of carrying on from
    // about 1.
    EXPECT_LT(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.05f);

    // And again one pass later, from the first state this time.
    rig.clock.AdvanceSeconds(2);
    EXPECT_EQ(rig.loopEnds, 2);
    EXPECT_TRUE(rig.Playing("VariableAction2"));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FacialLoopEndTest,
                         testing::Values(LoopEndCase{30, 98},   // 1 - (1/30)/2 ≈ 0.983: at 0.99
                                         LoopEndCase{60, 99},   // ≈ 0.992: at 1.00
                                         LoopEndCase{0, 99}));  // no frame rate counts as 60

TEST(FacialAnimationTest, NoLoopEndWhileTheCrossFadeRuns) {
    Head rig;
    // So short that its loop-end point (0.083 s in) lies inside the 0.2 s fade.
    rig.clips[Type::SMILE] = EyeClip("blink", 0.1f, true);
    int finished = 0;
    rig.facial->Play(Type::SMILE, 0.2f, false, [&] { ++finished; });
    rig.clock.Advance();
    ASSERT_TRUE(rig.animator->IsInTransition(0));
    // The check stands before the step, so the step that ends the fade is not checked in the loop;
    // that is the one in which the report is due. The fade lasts twice as long as the clip, so the
    // loop-end point has been passed by then.
    while (rig.animator->IsInTransition(0)) {
        EXPECT_EQ(rig.loopEnds, 0) << "during the fade";
        rig.clock.Advance();
    }
    EXPECT_EQ(rig.loopEnds, 1) << "the first update after the fade";
    // The callback follows the request's loop flag, which is false, although the clip itself is
    // marked as looping.
    EXPECT_EQ(finished, 1);
}

TEST(FacialAnimationTest, AClipFadedInIsMeasuredByItsOwnLength) {
    Head rig;
    rig.clips[Type::WAIT] = EyeClip("wait", 2, true);
    rig.facial->Play(Type::WAIT, 0.2f, true, nullptr);
    rig.clock.Advance();
    ASSERT_TRUE(rig.animator->IsInTransition(0));
    // Entered while the 1 s face it leaves still counts as current.
    EXPECT_FLOAT_EQ(rig.facial->StateBehaviour()->ClipLengthArray()[1], 2);
}

TEST(FacialAnimationTest, OneShotCallsBackOnceAtItsLoopEnd) {
    Head rig;
    rig.clips[Type::SMILE] = EyeClip("smile", 1, false);
    int finished = 0;
    rig.facial->Play(Type::SMILE, 0, false, [&] { ++finished; });
    // At 60 frames per second the loop end of a 1 s clip lies at about 0.983 s, so 0.9 s falls
    // short of it and 1.1 s is past it.
    rig.clock.AdvanceSeconds(0.9);
    EXPECT_EQ(finished, 0);
    rig.clock.AdvanceSeconds(0.2);
    EXPECT_EQ(finished, 1);
    rig.clock.AdvanceSeconds(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(rig.facial->NextStateNo(), 0) << "a one-shot does not restart";
}

TEST(FacialAnimationTest, ATypeWithoutAClipCallsBackAtOnceAndKeepsTheFace) {
    Head rig;
    rig.clips[Type::WAIT] = EyeClip("wait", 2, true);
    rig.facial->Play(Type::WAIT, 0, true, nullptr);
    rig.clock.AdvanceSeconds(0.5);

    int finished = 0;
    rig.facial->Play(Type::SUCK_BLOOD_FACE1, 0, false, [&] { ++finished; });
    // No clock step lies between the request and this check, so the callback ran inside Play.
    EXPECT_EQ(finished, 1) << "at once, not never";
    EXPECT_EQ(rig.facial->LastPlayType(), Type::SUCK_BLOOD_FACE1);
    // The face goes on with what it showed, but the looping clip no longer restarts itself.
    rig.clock.AdvanceSeconds(3);
    EXPECT_TRUE(rig.Playing("VariableAction2"));
    // Still 0 from the wait clip: neither the request without a clip nor the loop end passed near
    // 2 s has taken another state.
    EXPECT_EQ(rig.facial->NextStateNo(), 0);
    EXPECT_EQ(finished, 1);

    // A looping request without a clip has no callback to call.
    rig.facial->Play(Type::SUCK_BLOOD_FACE2, 0, true, nullptr);
    EXPECT_TRUE(rig.facial->LastPlayLoop());
}

TEST(FacialAnimationTest, ACallbackMayStartTheNextClipOrDestroyThePlayer) {
    Head rig;
    rig.clips[Type::SMILE] = EyeClip("smile", 0.5f, false);
    rig.clips[Type::UMM] = EyeClip("umm", 0.5f, false);
    std::vector<std::string> order;
    // The callback sends a new request while the player is still handling the loop end. The player
    // has to let go of the finished callback before calling it; clearing it afterwards would drop
    // the one just stored for umm.
    rig.facial->Play(Type::SMILE, 0, false, [&] {
        order.push_back("smile");
        rig.facial->Play(Type::UMM, 0, false, [&] {
            order.push_back("umm");
            // Destroys the player from inside its own callback, so the player may not touch its
            // members once the call returns.
            rig.facial.reset();
        });
    });
    rig.clock.AdvanceSeconds(2);
    EXPECT_EQ(order, (std::vector<std::string>{"smile", "umm"}));
    EXPECT_EQ(rig.facial, nullptr);
}

TEST(FacialAnimationTest, ACallbackComingAtOnceMayDestroyThePlayer) {
    Head rig;
    // Here the player goes away while its Play is still on the stack.
    rig.facial->Play(Type::SUCK_BLOOD_FACE3, 0, false, [&] { rig.facial.reset(); });
    EXPECT_EQ(rig.facial, nullptr);
    // Further frames would expose a subscription that still reaches for the destroyed player.
    rig.clock.AdvanceFrames(3);
}

TEST(FacialAnimationTest, PlayPauseFreezesTheClipAtTheTimeAndIgnoresLaterClips) {
    Head rig;
    rig.clips[Type::UMM] = EyeClip("umm", 1, false);
    // The clip is handed over directly, without the lookup. The time is normalized, which for a 1
    // s clip equals seconds.
    rig.facial->PlayPause(EyeClip("seek", 1, false), 0.5f);
    EXPECT_TRUE(rig.facial->IsPaused());
    EXPECT_EQ(rig.facial->NextStateNo(), 0);
    rig.clock.Advance();
    rig.clock.Advance();
    const float frozen = rig.facial->StateBehaviour()->NormalizedTime();
    EXPECT_GE(frozen, 0.5f);
    // Allows the seek to overshoot by two steps of 0.016 and one frame at 60 per second, so the
    // upper limit is about 0.549.
    EXPECT_LT(frozen, 0.5f + 0.016f * 2 + 1.0f / 60);
    EXPECT_EQ(rig.facial->GetPlaySpeed(), 0);
    // Ties the reported time to the pose: frozen at exactly 0.5, the eye would stand at 0.75.
    EXPECT_NEAR(rig.EyeY(), 1 - 0.5f * frozen, 1e-3f);

    rig.clock.AdvanceSeconds(1);
    EXPECT_FLOAT_EQ(rig.facial->StateBehaviour()->NormalizedTime(), frozen);
    rig.facial->Play(Type::UMM, 0, false, nullptr);
    EXPECT_EQ(rig.facial->NextStateNo(), 0) << "clips do not change while paused";

    rig.facial->Pause(false);
    EXPECT_EQ(rig.facial->GetPlaySpeed(), 1) << "the end of the pause gives the speed back";
    rig.facial->Play(Type::UMM, 0, false, nullptr);
    rig.clock.Advance();
    EXPECT_EQ(rig.CurrentClip(), "umm");
}

TEST(FacialAnimationTest, PlayPauseSeeksTheNewClipNotTheOneBefore) {
    Head rig;
    rig.clips[Type::WAIT] = EyeClip("wait", 2, true);
    rig.facial->Play(Type::WAIT, 0, true, nullptr);
    rig.clock.AdvanceSeconds(1.6);
    // At about 0.8 the old clip is already past the target of 0.5. A seek that read the outgoing
    // state's time would count as finished at once and freeze the new clip near its start.
    ASSERT_GT(rig.facial->StateBehaviour()->NormalizedTime(), 0.75f);

    rig.facial->PlayPause(EyeClip("seek", 1, false), 0.5f);
    rig.clock.AdvanceFrames(2);
    EXPECT_EQ(rig.CurrentClip(), "seek");
    EXPECT_GE(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f);
    EXPECT_LT(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.55f);
}

// The seek cannot reach its target when the head does not move: it stops instead of spinning.
struct StuckSeekCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    float speed;
    bool switchedOff;
    bool withClip;
    float target;
};
class FacialPlayPauseBoundTest : public testing::TestWithParam<StuckSeekCase> {};

TEST_P(FacialPlayPauseBoundTest, EndsWithinItsBound) {
    const StuckSeekCase c = GetParam();
    Head rig;
    rig.facial->SetPlaySpeed(c.speed);
    if (c.switchedOff) rig.animator->SetEnabled(false);
    rig.facial->PlayPause(c.withClip ? EyeClip("seek", 1, false) : nullptr, c.target);
    rig.clock.AdvanceFrames(2);
    // Giving up on the seek still ends in the pause, so the head does not run on.
    EXPECT_EQ(rig.facial->GetPlaySpeed(), 0);
    EXPECT_LT(rig.facial->StateBehaviour()->NormalizedTime(), c.target);
    // At most the clip's length over the step, plus one step, of seeking.
    EXPECT_LE(rig.facial->StateBehaviour()->NormalizedTime(), (1 / 0.016f + 2) * 0.016f + 2.0f / 60);
}

INSTANTIATE_TEST_SUITE_P(Cases, FacialPlayPauseBoundTest,
                         testing::Values(StuckSeekCase{"SpeedZero", 0, false, true, 0.5f},
                                         StuckSeekCase{"Backwards", -1, false, true, 0.5f},
                                         StuckSeekCase{"SwitchedOff", 1, true, true, 0.5f},
                                         StuckSeekCase{"NoClip", 1, false, false, 0.5f},
                                         StuckSeekCase{"TargetPastTheBound", 1, false, true, 5}),
                         [](const testing::TestParamInfo<StuckSeekCase>& info) { return info.param.name; });

TEST(FacialAnimationTest, PauseSwitchesTheHeadOffAndDisposeEndsTheLoop) {
    Head rig;
    rig.clips[Type::WAIT] = EyeClip("wait", 1, true);
    rig.facial->Play(Type::WAIT, 0, true, nullptr);
    rig.facial->Pause(true);
    EXPECT_FALSE(rig.animator->enabled());
    rig.facial->Pause(false);
    EXPECT_TRUE(rig.animator->enabled());

    rig.facial->Dispose();
    rig.clock.AdvanceSeconds(2.5);
    EXPECT_EQ(rig.facial->NextStateNo(), 0) << "no restart after Dispose";
    // A seek in progress ends with it.
    rig.facial->PlayPause(EyeClip("seek", 1, false), 0.5f);
    // Comes before any frame has passed. The seek sets the speed to 0 in later frames, so a speed
    // still at 1 shows that it was ended.
    rig.facial->Dispose();
    rig.clock.AdvanceFrames(2);
    EXPECT_EQ(rig.facial->GetPlaySpeed(), 1);
}

TEST(FacialAnimationTest, AHeadWithoutAnimatorPlaysNothingAndCallsBack) {
    Engine::TestClock clock;
    GameObject* bare = GameObject::Create("b_head");
    // This lookup has a clip for any type, so the immediate callback below comes from the missing
    // animator and not from a missing clip.
    FacialAnimation facial(bare->transform(), [](Type) { return EyeClip("smile", 1, false); });
    int finished = 0;
    facial.Play(Type::SMILE, 0, false, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    facial.PlayPause(EyeClip("seek", 1, false), 0.5f);
    clock.AdvanceFrames(2);
    EXPECT_EQ(facial.GetPlaySpeed(), 0);
    // The player is a local that is destroyed after this line, so its destructor runs when the
    // head is already gone.
    Engine::Object::DestroyImmediate(bare);
}

TEST(FacialAnimationTest, AHeadDestroyedMidClipEndsItsLoopAndLaterRequestsCallBack) {
    Head rig;
    rig.clips[Type::WAIT] = EyeClip("wait", 1, true);
    rig.clips[Type::SMILE] = EyeClip("smile", 1, false);
    rig.facial->Play(Type::WAIT, 0, true, nullptr);
    rig.clock.AdvanceSeconds(0.5);
    // The eye and the animator belong to this head, so the rig's helpers that read them must not
    // be used from here on.
    Engine::Object::Destroy(rig.head);
    rig.clock.AdvanceSeconds(2);
    int finished = 0;
    // The table does hold a smile clip; it is the lost head that makes the callback come at once.
    rig.facial->Play(Type::SMILE, 0, false, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    rig.facial->PlayPause(EyeClip("seek", 1, false), 0.5f);
    rig.clock.AdvanceFrames(2);
    // Tells the rig's destructor that there is no head left to destroy.
    rig.head = nullptr;
}

}  // namespace FacialAnimationTesting
