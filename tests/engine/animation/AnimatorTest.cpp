/*
 * Checks the animator from starting a state to writing the pose. The usual path is to give a rig's
 * animator a controller, choose a state with Play or leave the default one, step the clock, and
 * read the head's x together with the state info. Play changes the state info at once, but the
 * pose is written by the next update, whether that comes from the clock or from a manual call.
 * Other tests cover speeds, switched-off and inactive objects, default values, late binding and
 * changes to the set of animators during a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AnimationTestRig.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using namespace Engine::AnimationTesting;

namespace {

// "Walk": 2 s moving the head from x 0 to 4; "Spin": a looping 1 s clip from 0 to 1.
std::shared_ptr<AnimatorController> WalkController() {
    auto controller = AnimatorController::Create("Walker");
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    // Added first, which makes "Walk" the default state. It moves 2 units per second, so a frame
    // of 0.25 s at normal speed adds 0.5 to x; the expected values below follow from that.
    machine.AddState("Walk", HeadXClip("walk", 2, 0, 4));
    machine.AddState("Spin", HeadXClip("spin", 1, 0, 1, true));
    return controller;
}

}  // namespace

TEST(AnimatorTest, StringToHashIsTheCrc32OfTheText) {
    TestClock clock;
    // Reference values from zlib's crc32, read as signed 32-bit numbers.
    struct Case {
        const char* text;
        int hash;
    } cases[] = {{"", 0},
                 {"Idle", 2081823275},
                 {"Base Layer.Idle", 1432961145},
                 {"Open", 71445658},
                 {"VariableAction1", -1402031035},
                 {"ウェイト", -1641375431}};
    // The hash is the unsigned CRC read as a signed int, so a value with its top bit set comes out
    // negative: 2892936261 becomes -1402031035.
    for (const auto& c : cases) EXPECT_EQ(Animator::StringToHash(c.text), c.hash) << c.text;
}

TEST(AnimatorTest, ClipMovesTheChildAtItsPathFrameByFrame) {
    TestClock clock;
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(WalkController());
    // The eighth frame reaches 2 s and x = 4. The last two go past the end, and after ten frames
    // the normalised time is 2.5 / 2 = 1.25.
    const float expected[] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.0f, 4.0f};
    for (float x : expected) {
        clock.Advance(0.25);
        EXPECT_FLOAT_EQ(rig.headX(), x) << "frame " << Time::frameCount();
    }
    // A clip that does not loop holds its end while the normalised time goes on.
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Walk"));
    // A state answers to its short name and to the name with its layer in front; the two have
    // different hashes, as the last two checks show.
    EXPECT_TRUE(info.IsName("Base Layer.Walk"));
    EXPECT_FALSE(info.IsName("Spin"));
    EXPECT_FLOAT_EQ(info.normalizedTime(), 1.25f);
    EXPECT_FLOAT_EQ(info.length(), 2.0f);
    EXPECT_FALSE(info.loop());
    EXPECT_EQ(info.shortNameHash(), Animator::StringToHash("Walk"));
    EXPECT_EQ(info.fullPathHash(), Animator::StringToHash("Base Layer.Walk"));
}

TEST(AnimatorTest, PlayAtANormalisedTimeTakesEffectAtOnce) {
    TestClock clock;
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(WalkController());
    clock.Advance(0.25);
    rig.animator->Play("Walk", 0, 0.5f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f);
    // Half of the 2 s clip is 1 s, and this frame takes it to 1.25 s: x = 2.5 and a normalised
    // time of 0.625.
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 2.5f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.625f);

    // By hash, with the layer found by the animator.
    rig.animator->Play(Animator::StringToHash("Spin"), -1, 0.25f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Spin"));
    // Without a time, a state that already plays goes on.
    clock.Advance(0.25);
    rig.animator->Play("Spin");
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f);
    // Takes seconds instead of a fraction: 1 s into the 2 s clip is 0.5.
    rig.animator->PlayInFixedTime("Walk", 0, 1.0f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f);
}

TEST(AnimatorTest, MissingStatesAndLayersAreReported) {
    TestClock clock;
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(WalkController());
    Testing::LogCapture log;
    // A bad state name or layer in Play only logs a warning and leaves the current state playing.
    // The queries further down throw for a layer that is out of range.
    rig.animator->Play("Run");
    rig.animator->Play("Walk", 3);
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_THROW(rig.animator->GetCurrentAnimatorStateInfo(1), ArgumentOutOfRangeException);
    EXPECT_THROW(rig.animator->IsInTransition(-1), ArgumentOutOfRangeException);
    EXPECT_EQ(rig.animator->GetLayerIndex("Base Layer"), 0);
    EXPECT_EQ(rig.animator->GetLayerIndex("Upper"), -1);
    EXPECT_TRUE(rig.animator->HasState(0, Animator::StringToHash("Spin")));
    EXPECT_FALSE(rig.animator->HasState(0, Animator::StringToHash("Run")));
}

TEST(AnimatorTest, SpeedsMultiply) {
    TestClock clock;
    struct Case {
        float animatorSpeed;
        float stateSpeed;
        float expectedX;  // after 0.5 s
    } cases[] = {{1, 1, 1.0f}, {2, 1, 2.0f}, {1, 0.5f, 0.5f}, {2, 1.5f, 3.0f}, {0, 1, 0.0f}};
    std::vector<std::unique_ptr<Rig>> rigs;
    for (const auto& c : cases) {
        auto& rig = *rigs.emplace_back(std::make_unique<Rig>());
        // A controller of its own for each rig, because the speed is set on the state inside it
        // and would otherwise apply to the other rigs as well.
        auto controller = WalkController();
        controller->layers()[0]->stateMachine().states()[0]->SetSpeed(c.stateSpeed);
        rig.animator->SetRuntimeAnimatorController(controller);
        rig.animator->SetSpeed(c.animatorSpeed);
    }
    // All rigs share the clock. In 0.5 s the plain clip reaches x = 1, so speeds 2 and 1.5 give 1
    // * 2 * 1.5 = 3, and an animator speed of 0 leaves x at 0.
    clock.AdvanceFrames(2, 0.25);
    for (std::size_t i = 0; i < rigs.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_FLOAT_EQ(rigs[i]->headX(), c.expectedX) << c.animatorSpeed << " x " << c.stateSpeed;
        const AnimatorStateInfo info = rigs[i]->animator->GetCurrentAnimatorStateInfo(0);
        // The info reports the two factors apart: the state's own speed here, the animator's as
        // the multiplier below.
        EXPECT_EQ(info.speed(), c.stateSpeed);
        EXPECT_EQ(info.speedMultiplier(), c.animatorSpeed);
    }
}

TEST(AnimatorTest, NegativeSpeedPlaysBackwards) {
    TestClock clock;
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(WalkController());
    rig.animator->Play("Walk", 0, 1.0f);
    rig.animator->SetSpeed(-1);
    // Starts at 2 s and goes back 0.5 s, to 1.5 s: x = 3 and a normalised time of 0.75.
    clock.AdvanceFrames(2, 0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 3.0f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.75f);
}

TEST(AnimatorTest, LoopingStateCountsCyclesAndSamplesTheFraction) {
    TestClock clock;
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(WalkController());
    rig.animator->Play("Spin", 0, 0);
    clock.AdvanceFrames(9, 0.25);  // 2.25 s of a 1 s loop
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.normalizedTime(), 2.25f);
    EXPECT_TRUE(info.loop());
    EXPECT_FLOAT_EQ(rig.headX(), 0.25f);
    // Reaches 3.0 cycles exactly. A looping clip samples the fraction, 0, and so shows its start
    // and not its end value of 1, whereas a clip that does not loop would hold the end.
    clock.AdvanceFrames(3, 0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 0.0f);  // exactly at the start of the fourth cycle
}

TEST(AnimatorTest, ManualUpdateWhileSwitchedOff) {
    TestClock clock;
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(WalkController());
    rig.animator->SetEnabled(false);
    // A switched-off animator ignores the clock, yet its state can still be read and it can be
    // stepped by hand.
    clock.AdvanceFrames(4, 0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 0.0f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);

    rig.animator->Update(0.5f);
    EXPECT_FLOAT_EQ(rig.headX(), 1.0f);
    rig.animator->SetSpeed(2);
    // The animator's speed applies to manual steps too: 0.25 s at speed 2 adds 0.5 s, which makes
    // 1 s and x = 2.
    rig.animator->Update(0.25f);
    EXPECT_FLOAT_EQ(rig.headX(), 2.0f);
    // A step of 0 writes the pose of the current time.
    rig.head->SetLocalPosition(Vector3(9, 0, 0));
    rig.animator->Update(0);
    EXPECT_FLOAT_EQ(rig.headX(), 2.0f);
    clock.AdvanceFrames(2, 0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 2.0f);

    // Switched on again it goes on from where it is.
    rig.animator->SetEnabled(true);
    // One frame at speed 2 adds 0.5 s to the 1 s reached by hand, giving x = 3. The frames that
    // passed while it was off are not made up for.
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 3.0f);
}

TEST(AnimatorTest, InactiveObjectsDoNotAnimate) {
    TestClock clock;
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(WalkController());
    rig.root->SetActive(false);
    clock.AdvanceFrames(2, 0.25);
    // Unlike a switched-off animator, one on an inactive object ignores manual steps as well. None
    // of this time counts, so the first active frame starts from 0 and gives x = 0.5.
    rig.animator->Update(0.5f);
    EXPECT_FLOAT_EQ(rig.headX(), 0.0f);
    rig.root->SetActive(true);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 0.5f);
}

TEST(AnimatorTest, UnscaledModeIgnoresTheTimeScale) {
    TestClock clock;
    Rig scaled;
    Rig unscaled;
    scaled.animator->SetRuntimeAnimatorController(WalkController());
    unscaled.animator->SetRuntimeAnimatorController(WalkController());
    unscaled.animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Time::SetTimeScale(0.5f);
    // Two frames are 0.5 s of real time but 0.25 s of scaled time, hence x = 1 against 0.5.
    clock.AdvanceFrames(2, 0.25);
    EXPECT_FLOAT_EQ(scaled.headX(), 0.5f);
    EXPECT_FLOAT_EQ(unscaled.headX(), 1.0f);
}

TEST(AnimatorTest, PropertiesOfStatesNotPlayingGoBackToTheirDefaults) {
    TestClock clock;
    Rig rig;
    // Set before the animator first runs, so that x = 7 becomes the default it later returns to.
    rig.head->SetLocalPosition(Vector3(7, 1, 2));
    auto controller = AnimatorController::Create();
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    machine.AddState("Still");  // plays nothing
    machine.AddState("Walk", HeadXClip("walk", 2, 0, 4));
    rig.animator->SetRuntimeAnimatorController(controller);
    rig.animator->Play("Walk");
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 0.5f);
    // Channels the clip leaves alone keep what the code sets.
    rig.head->SetLocalPosition(Vector3(rig.headX(), 5, 2));
    rig.animator->Play("Still");
    clock.Advance(0.25);
    // Only x goes back, because only x is animated by a clip of this controller. The 5 written to
    // y by hand survives.
    EXPECT_EQ(rig.head->localPosition(), Vector3(7, 5, 2));

    // Rebind puts the defaults back and starts over in the default state.
    rig.animator->Play("Walk", 0, 0.5f);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 2.5f);
    // Takes effect without a clock step: x is already 7 and the state already the default when
    // they are read below.
    rig.animator->Rebind();
    EXPECT_FLOAT_EQ(rig.headX(), 7.0f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Still"));
}

TEST(AnimatorTest, MissingPartsOfTheHierarchyAreSkipped) {
    TestClock clock;
    Rig rig;
    auto clip = HeadXClip("walk", 2, 0, 4);
    clip->SetCurve<Transform>("Body/Tail", "m_LocalPosition.x", AnimationCurve::Constant(0, 2, 3));
    // One curve names a child that does not exist, this one a property that does not. Both are
    // passed over without a log entry, and the valid curve of the same clip still plays.
    clip->SetCurve<Transform>("Body/Head", "m_NoSuchProperty", AnimationCurve::Constant(0, 2, 3));
    auto controller = AnimatorController::Create();
    controller->AddLayer("Base Layer").stateMachine().AddState("Walk", clip);
    rig.animator->SetRuntimeAnimatorController(controller);
    Testing::LogCapture log;
    clock.Advance(0.5);
    EXPECT_FLOAT_EQ(rig.headX(), 1.0f);
    EXPECT_EQ(log.Count(), 0u);
}

TEST(AnimatorTest, ControllerChangesStartOver) {
    TestClock clock;
    Rig rig;
    auto controller = WalkController();
    rig.animator->SetRuntimeAnimatorController(controller);
    rig.animator->Play("Spin", 0, 0.5f);
    clock.Advance(0.25);
    // A state added later: the animator starts again in the default state.
    controller->layers()[0]->stateMachine().AddState("Rest");
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);
    rig.animator->SetRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(rig.animator->isInitialized());
    EXPECT_EQ(rig.animator->layerCount(), 0);
    clock.Advance(0.25);  // nothing to play, nothing to fail
}

TEST(AnimatorTest, BindsTheHierarchyAtItsFirstUpdate) {
    TestClock clock;
    // As a template builder does: the animator and its controller first, the children after.
    GameObject* root = GameObject::Create("Avatar");
    auto* animator = root->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(WalkController());
    Transform* head =
        GameObject::Create("Head", GameObject::Create("Body", root->transform())->transform())->transform();
    head->SetLocalPosition(Vector3(0, 3, 0));
    // The path "Body/Head" did not exist when the controller was set. Looking it up that early
    // would find nothing to move, so the binding has to wait for this update.
    clock.Advance(0.25);
    EXPECT_EQ(head->localPosition(), Vector3(0.5f, 3, 0));
}

namespace {

// Runs `action` on the clip event "Act".
class EventAction : public MonoBehaviour, public AnimationEventTarget {
public:
    EventAction() {
        RegisterAnimationEvent("Act", [this] {
            // The component exists before a test assigns the action, and calling an empty
            // std::function throws.
            if (action) action();
        });
    }
    std::function<void()> action;
};

}  // namespace

TEST(AnimatorTest, AnimatorsMadeOrDestroyedByAHookDuringTheFrame) {
    TestClock clock;
    Rig first;
    Rig doomed;
    auto clip = HeadXClip("act", 2, 0, 4);
    clip->AddEvent(MakeEvent(0.1f, "Act"));
    first.animator->SetRuntimeAnimatorController(Playing(clip));
    doomed.animator->SetRuntimeAnimatorController(WalkController());
    std::unique_ptr<Rig> made;
    // Runs inside the first animator's update, at the event at 0.1, so animators are removed and
    // added while the frame is still going through them. The event is passed in the first frame
    // only, which matters because the hook must not destroy the same animator twice.
    first.root->AddComponent<EventAction>()->action = [&] {
        Object::DestroyImmediate(doomed.animator);
        made = std::make_unique<Rig>();
        made->animator->SetRuntimeAnimatorController(WalkController());
    };

    // The order counts here: the first rig's animator was made before the doomed one and updates
    // ahead of it, so the doomed head has not moved when its animator is destroyed.
    clock.Advance(0.25);
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(first.headX(), 0.5f);
    // The destroyed one is skipped; the new one waits for the next frame.
    EXPECT_FLOAT_EQ(doomed.headX(), 0.0f);
    EXPECT_FLOAT_EQ(made->headX(), 0.0f);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(first.headX(), 1.0f);
    // Only the animator was destroyed. The object and its head live on, so the position can still
    // be read, but the rig's animator pointer must not be used any more.
    EXPECT_FLOAT_EQ(doomed.headX(), 0.0f);
    EXPECT_FLOAT_EQ(made->headX(), 0.5f);
}
