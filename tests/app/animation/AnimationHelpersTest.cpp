/*
 * Checks the helpers that turn animator playback into awaitable tasks, and the components that
 * pass clip events on as texts or sound requests. Each test builds a rig with a controller and
 * moves a test clock by hand, so animation time passes frame by frame under the test's control.
 * Tasks are polled between frames, while relayed events are collected in a vector and compared
 * once the clip has run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/utility/animation/AnimationEventInvoker.h"
#include "app/utility/animation/AnimationEventReceiver.h"
#include "app/utility/animation/AnimationEventTrigger.h"
#include "app/utility/animation/AnimatorExtension.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/Tasks.h"
#include "tests/engine/animation/AnimationTestRig.h"

using namespace Engine;
using namespace Engine::AnimationTesting;
using Tamsine::AnimatorExtension;

namespace {

// Seconds per frame: the one-second "Jump" takes ten frames at speed 1.
constexpr double Step = 0.1;

// "Idle" (default, looping) and "Jump" (one second, or looping), each moving the head.
std::shared_ptr<AnimatorController> IdleAndJump(bool jumpLoops = false) {
    auto controller = AnimatorController::Create();
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    machine.AddState("Idle", HeadXClip("idle", 1, 0, 0, true));
    machine.AddState("Jump", HeadXClip("jump", 1, 0, 10, jumpLoops));
    return controller;
}

// Counts in clip lengths, not seconds, and keeps growing in a looping state: 2 means that two
// cycles have passed.
float NormalizedTime(const Animator* animator) { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime(); }

// Frames until the task completes, at most `limit`.
int FramesUntil(TestClock& clock, const Task<void>& task, int limit = 100) {
    // The limit keeps a task that never ends from hanging the test. Reaching it is not reported
    // here, so callers check the task's own state afterwards.
    int frames = 0;
    while (!task.IsCompleted() && frames < limit) {
        clock.Advance(Step);
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(AnimatorExtensionTest, AnInactiveAnimatorCompletesAtOnceAndIsNotTouched) {
    TestClock clock;
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(IdleAndJump());
    GameObject* parent = GameObject::Create("Parent");
    // The animator's own object stays switched on and is inactive through its parent alone, so the
    // helper has to look at the whole hierarchy.
    rig.root->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    auto task = AnimatorExtension::PlayAsync(rig.animator, "Jump", 3.0f);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The speed of 3 asked for above was not applied, and the state below is still the default
    // one.
    EXPECT_EQ(rig.animator->speed(), 1.0f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(AnimatorExtension::IsPlaying(rig.animator));
    EXPECT_FALSE(AnimatorExtension::IsPlaying(nullptr));
    EXPECT_TRUE(AnimatorExtension::PlayAsync(nullptr, "Jump").IsCompleted());
    EXPECT_TRUE(AnimatorExtension::WaitAsync(rig.animator, "Idle").IsCompleted());
}

TEST(AnimatorExtensionTest, PlayEndsWhenTheNormalizedTimeReachesItsEnd) {
    // The expected frames follow from (end - start) / (speed * Step). From the half at double
    // speed that is 0.5 / 0.2 = 2.5, entered as 3; two cycles at speed 1 are 2 / 0.1 = 20.
    struct Case {
        const char* name;
        bool loops;
        float speed;
        float start;
        float end;
        int frames;
    };
    const Case cases[] = {
        {"whole state", false, 1, 0, 1, 10},
        {"to the half", false, 1, 0, 0.5f, 5},
        {"from the half at double speed", false, 2, 0.5f, 1, 3},
        {"a looping state past its first cycle", true, 1, 0, 1, 10},
        {"a looping state over two cycles", true, 1, 0, 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        Rig rig;
        rig.animator->SetRuntimeAnimatorController(IdleAndJump(c.loops));
        clock.Advance(Step);
        auto task = AnimatorExtension::PlayAsync(rig.animator, "Jump", c.speed, 0, c.start, c.end);
        // Speed and start time hold as soon as the call returns, before a frame has passed.
        EXPECT_EQ(rig.animator->speed(), c.speed);
        EXPECT_NEAR(NormalizedTime(rig.animator), c.start, 1e-6);
        // One frame either way is allowed below because 0.1 is not exact in floating point and
        // some cases end between two frames. For the whole state, 10 to 12 frames pass.
        const int frames = FramesUntil(clock, task);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        // The check runs before the frame's animation step, so the end is seen one frame late.
        EXPECT_LE(std::abs(frames - (c.frames + 1)), 1) << frames;
        // The time moves in whole frames and may overshoot the end, so this is a lower bound and
        // not an equality.
        EXPECT_GE(NormalizedTime(rig.animator), c.end);
        EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    }
}

TEST(AnimatorExtensionTest, ByHashPlaysTheSameState) {
    TestClock clock;
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(IdleAndJump());
    // The hash is taken from the full path with the layer's name, while the check below asks for
    // the short state name.
    auto task = AnimatorExtension::PlayAsync(rig.animator, Animator::StringToHash("Base Layer.Jump"));
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    FramesUntil(clock, task);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(AnimatorExtensionTest, CancellingEndsTheWaitCancelledAndDeactivatingEndsItQuietly) {
    TestClock clock;
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(IdleAndJump());
    CancellationTokenSource cancel;
    // The arguments after the name are speed 1, layer 0, start 0 and end 1, written out to reach
    // the token.
    auto cancelled = AnimatorExtension::PlayAsync(rig.animator, "Jump", 1, 0, 0, 1, cancel.Token());
    clock.AdvanceFrames(3, Step);
    cancel.Cancel();
    // No frame runs between Cancel and this check: the cancellation itself ends the task.
    EXPECT_TRUE(cancelled.IsCanceled());

    auto hidden = AnimatorExtension::PlayAsync(rig.animator, "Jump");
    clock.AdvanceFrames(3, Step);
    // Three of about ten frames have run, so the play is still under way and its end below can
    // come only from the deactivation.
    EXPECT_FALSE(hidden.IsCompleted());
    rig.root->SetActive(false);
    clock.Advance(Step);
    EXPECT_TRUE(hidden.IsCompletedSuccessfully());

    rig.root->SetActive(true);
    auto destroyed = AnimatorExtension::PlayAsync(rig.animator, "Jump");
    Object::Destroy(rig.root);
    // Two frames leave time for the destruction to take effect and for the wait to notice it.
    clock.AdvanceFrames(2, Step);
    EXPECT_TRUE(destroyed.IsCompletedSuccessfully());
}

TEST(AnimatorExtensionTest, WaitLastsWhileTheStateIsCurrent) {
    TestClock clock;
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(IdleAndJump());
    // "Idle" is current, so a wait for "Jump" has nothing to wait for and succeeds at once.
    EXPECT_TRUE(AnimatorExtension::WaitAsync(rig.animator, "Jump").IsCompletedSuccessfully());

    auto idle = AnimatorExtension::WaitAsync(rig.animator, "Idle");
    clock.AdvanceFrames(5, Step);
    // Five frames show that the wait does not end by itself while the looping state stays current.
    EXPECT_FALSE(idle.IsCompleted());
    rig.animator->Play("Jump");
    clock.Advance(Step);
    EXPECT_TRUE(idle.IsCompletedSuccessfully());

    CancellationTokenSource cancel;
    auto jump = AnimatorExtension::WaitAsync(rig.animator, "Base Layer.Jump", 0, cancel.Token());
    cancel.Cancel();
    EXPECT_TRUE(jump.IsCanceled());
}

TEST(AnimationEventInvokerTest, PlayShowsTheHiddenObjectAndRelaysTheClipsTexts) {
    TestClock clock;
    Rig rig;
    auto controller = AnimatorController::Create();
    auto clip = HeadXClip("pop", 0.5f, 0, 1);
    // Both events lie inside the half-second clip, at 0.2 and 0.4 seconds, so both are due before
    // the play ends.
    clip->AddEvent(MakeEvent(0.2f, "SendString", "sparkle"));
    clip->AddEvent(MakeEvent(0.4f, "SendString", "done"));
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    machine.AddState("Idle", HeadXConstant("idle", 1, 0, true));
    machine.AddState("Pop", clip);
    rig.animator->SetRuntimeAnimatorController(controller);
    auto* invoker = rig.root->AddComponent<Tamsine::AnimationEventInvoker>();
    std::vector<std::string> texts;
    auto subscription = invoker->StringObservable().Subscribe([&](const std::string& text) { texts.push_back(text); });
    // Hidden before the play, so PlayAsync has to activate the object itself before the animator
    // can enter the state.
    rig.root->SetActive(false);
    EXPECT_FALSE(invoker->IsPlaying());

    auto task = invoker->PlayAsync("Pop");
    EXPECT_TRUE(invoker->IsPlaying());
    // No animator was assigned to the invoker; it finds the one of the rig by itself.
    EXPECT_EQ(invoker->Animator(), rig.animator);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Pop"));
    FramesUntil(clock, task);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The comparison covers order and number: a text relayed twice would fail it too.
    EXPECT_EQ(texts, (std::vector<std::string>{"sparkle", "done"}));
}

TEST(AnimationEventTriggerTest, RelaysTheTextsOfItsObjectsClips) {
    TestClock clock;
    Rig rig;
    auto clip = HeadXClip("blink", 0.3f, 0, 1);
    clip->AddEvent(MakeEvent(0.1f, "SendString", "blink"));
    rig.animator->SetRuntimeAnimatorController(Playing(clip));
    auto* trigger = rig.root->AddComponent<Tamsine::AnimationEventTrigger>();
    // Unlike the invoker above, the trigger is told here which animator it belongs to.
    trigger->SetAnimator(rig.animator);
    std::vector<std::string> texts;
    auto subscription = trigger->StringObservable().Subscribe([&](const std::string& text) { texts.push_back(text); });
    // Four frames make 0.4 seconds, past both the event at 0.1 and the clip's length of 0.3.
    clock.AdvanceFrames(4, Step);
    EXPECT_EQ(texts, (std::vector<std::string>{"blink"}));
    EXPECT_EQ(trigger->Animator(), rig.animator);
}

TEST(AnimationEventReceiverTest, PlaySeReachesTheBoundSoundHandler) {
    struct Request {
        Tamsine::Audio::AudioGroup group;
        std::string name;
        bool loop;
        float delay;
    };
    TestClock clock;
    Rig rig;
    auto clip = HeadXClip("clap", 0.5f, 0, 1);
    clip->AddEvent(MakeEvent(0.1f, "PlaySe", "se_clap"));
    // An event with an empty name must not reach the handler; the count of one request below shows
    // that it was dropped.
    clip->AddEvent(MakeEvent(0.2f, "PlaySe", ""));
    rig.animator->SetRuntimeAnimatorController(Playing(clip));
    auto* receiver = rig.root->AddComponent<Tamsine::AnimationEventReceiver>();
    // With no handler bound the call must do nothing, and it is not kept for later: the single
    // request below is the clip's own.
    receiver->PlaySe("before binding");

    std::vector<Request> requests;
    Tamsine::AnimationEventReceiver::SetStaticMethod(
        [&](Tamsine::Audio::AudioGroup group, const std::string& name, bool loop, float delay) {
            requests.push_back({group, name, loop, delay});
        });
    // Six frames carry the half-second clip past both of its events.
    clock.AdvanceFrames(6, Step);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].group, Tamsine::Audio::AudioGroup::Se);
    EXPECT_EQ(requests[0].name, "se_clap");
    EXPECT_FALSE(requests[0].loop);
    EXPECT_EQ(requests[0].delay, 0.0f);
}
