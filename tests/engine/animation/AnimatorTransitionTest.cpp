/*
 * Checks how an Animator moves between the states of a controller and how it mixes poses during
 * fades and across layers. Each test starts a TestClock, then builds a Rig and a controller, joins
 * them with SetRuntimeAnimatorController and sets parameters or asks for a state. Stepping the
 * clock runs the animators, after which the test reads the state info or the head's x. Clip values
 * are chosen so that x alone tells which state or blend was written. Steps are 0.25 s, which a
 * float holds exactly, so the expected times and positions carry no rounding drift.
 */
#include <gtest/gtest.h>

#include "AnimationTestRig.h"
#include "engine/core/TestClock.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using namespace Engine::AnimationTesting;

namespace {

// Closed (looping, x 0) --trigger "Open"--> Opening (1 s, x 0 to 10) --exit time 1--> Opened (x 10)
// --bool "Shut"--> Closed; any state --int "Mode" == 3--> Broken (x -1).
struct Door {
    // Holds the states that the pointers below refer to, so those pointers are good for as long as
    // this controller lives. Declared first and initialised in place, it is ready before the
    // constructor body adds anything to it.
    std::shared_ptr<AnimatorController> controller = AnimatorController::Create("Door");
    AnimatorState* closed;
    AnimatorState* opening;
    AnimatorState* opened;
    AnimatorState* broken;

    Door() {
        controller->AddParameter("Open", AnimatorControllerParameterType::Trigger);
        controller->AddParameter("Shut", AnimatorControllerParameterType::Bool);
        controller->AddParameter("Mode", AnimatorControllerParameterType::Int);
        // The one parameter with a default other than zero, so a test can tell a copied default
        // from a value that was merely cleared. At 0.5 it also stays under the threshold of 1 that
        // TransitionDurationCrossFades puts on it.
        controller->AddParameter("Wind", AnimatorControllerParameterType::Float).defaultFloat = 0.5f;
        auto& machine = controller->AddLayer("Base Layer").stateMachine();
        // The first state added is the one the layer starts in; the tests rely on "Closed" being
        // current without a Play call. The addresses are kept while more states are added, so
        // AddState must leave earlier states where they are.
        closed = &machine.AddState("Closed", HeadXConstant("closed", 1, 0, true));
        opening = &machine.AddState("Opening", HeadXClip("opening", 1, 0, 10));
        opened = &machine.AddState("Opened", HeadXConstant("opened", 1, 10, true));
        broken = &machine.AddState("Broken", HeadXConstant("broken", 1, -1, true));
        closed->AddTransition(*opening).AddCondition(AnimatorConditionMode::If, 0, "Open");
        // Has an exit time and no condition, so the time alone decides: the state is left once it
        // has played one full cycle, with no parameter involved.
        auto& done = opening->AddTransition(*opened);
        done.SetHasExitTime(true);
        done.SetExitTime(1);
        opened->AddTransition(*closed).AddCondition(AnimatorConditionMode::If, 0, "Shut");
        auto& breaking = machine.AddAnyStateTransition(*broken);
        breaking.AddCondition(AnimatorConditionMode::Equals, 3, "Mode");
        // "Mode" stays at 3 after the transition is taken, so the condition holds on every later
        // update too. Without this setting "Broken" could be entered again each frame and its time
        // would not get past the start.
        breaking.SetCanTransitionToSelf(false);
    }
};

// Looks at the first layer only. While a fade runs, the current state is still the one being left,
// so a test that wants the target must ask GetNextAnimatorStateInfo instead.
bool Is(const Animator& animator, const char* state) { return animator.GetCurrentAnimatorStateInfo(0).IsName(state); }

}  // namespace

// No clock step is needed here: parameters can be read and written as soon as the controller is
// set. They are reached both by name and by hash, and the mixed use shows that both lead to the
// same value.
TEST(AnimatorTransitionTest, ParametersStartWithTheirDefaults) {
    TestClock clock;
    Rig rig;
    Door door;
    rig.animator->SetRuntimeAnimatorController(door.controller);
    EXPECT_EQ(rig.animator->parameterCount(), 4);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Wind"), 0.5f);
    // A trigger is read through GetBool, as a bool that starts out false.
    EXPECT_FALSE(rig.animator->GetBool("Open"));
    rig.animator->SetFloat("Wind", 2.5f);
    rig.animator->SetInteger(Animator::StringToHash("Mode"), 2);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat(Animator::StringToHash("Wind")), 2.5f);
    EXPECT_EQ(rig.animator->GetInteger("Mode"), 2);

    // Missing parameters and wrong kinds warn and change nothing.
    Testing::LogCapture log;
    // Three calls, three warnings: a bool written to a float, a write to a missing name and a read
    // of a missing name. The read still returns 0, and "Wind" keeps its 2.5.
    rig.animator->SetBool("Wind", true);
    rig.animator->SetFloat("Gust", 1);
    EXPECT_EQ(rig.animator->GetInteger("Gust"), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
    EXPECT_TRUE(log.Contains("'Gust' does not exist"));
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Wind"), 2.5f);
}

TEST(AnimatorTransitionTest, TriggerFiresOneTransitionAndIsConsumed) {
    TestClock clock;
    Rig rig;
    Door door;
    rig.animator->SetRuntimeAnimatorController(door.controller);
    clock.Advance(0.25);
    EXPECT_TRUE(Is(*rig.animator, "Closed"));

    // Setting the trigger only raises a flag. The state changes in the next update, which also
    // clears the flag because the transition used it up.
    rig.animator->SetTrigger("Open");
    EXPECT_TRUE(rig.animator->GetBool("Open"));
    clock.Advance(0.25);
    EXPECT_TRUE(Is(*rig.animator, "Opening"));
    EXPECT_FALSE(rig.animator->GetBool("Open"));

    // A trigger no transition of the current state tests stays set.
    rig.animator->SetTrigger("Open");
    // "Opening" is at 0.25 of its clip here, well before its exit time of 1, so the state does not
    // change and nothing tests "Open". The flag would wait for a later visit to "Closed" if
    // ResetTrigger did not clear it.
    clock.Advance(0.25);
    EXPECT_TRUE(rig.animator->GetBool("Open"));
    rig.animator->ResetTrigger("Open");
    EXPECT_FALSE(rig.animator->GetBool("Open"));
}

TEST(AnimatorTransitionTest, ExitTimeLeavesAStateAtItsEnd) {
    TestClock clock;
    Rig rig;
    Door door;
    rig.animator->SetRuntimeAnimatorController(door.controller);
    // Enters the state directly at its start, without the trigger. Three steps then give 0.75 s of
    // a 1 s clip, and x = 0.75 * 10 = 7.5.
    rig.animator->Play("Opening");
    clock.AdvanceFrames(3, 0.25);
    EXPECT_TRUE(Is(*rig.animator, "Opening"));
    EXPECT_FLOAT_EQ(rig.headX(), 7.5f);
    clock.Advance(0.25);  // reaches 1.0: leaves for "Opened"
    EXPECT_TRUE(Is(*rig.animator, "Opened"));
    // The new state starts at 0 in the update that enters it; no time is carried over from the
    // state left. Its own clip is then checked one step later.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 10.0f);

    // A bool is not consumed as a trigger is. "Shut" stays true in "Closed", which is harmless to
    // the check because no transition out of "Closed" tests it.
    rig.animator->SetBool("Shut", true);
    clock.Advance(0.25);
    EXPECT_TRUE(Is(*rig.animator, "Closed"));
}

TEST(AnimatorTransitionTest, AnyStateTransitionsAndIntConditions) {
    TestClock clock;
    Rig rig;
    Door door;
    rig.animator->SetRuntimeAnimatorController(door.controller);
    // A value next to the threshold shows that Equals compares exactly: 2 leaves the door closed
    // and 3 breaks it.
    rig.animator->SetInteger("Mode", 2);
    clock.Advance(0.25);
    EXPECT_TRUE(Is(*rig.animator, "Closed"));
    rig.animator->SetInteger("Mode", 3);
    clock.Advance(0.25);
    EXPECT_TRUE(Is(*rig.animator, "Broken"));
    // It may not restart the state it leads to: time goes on.
    clock.AdvanceFrames(2, 0.25);
    // The update that entered "Broken" left its time at 0, and two steps of 0.25 s in a 1 s clip
    // make 0.5. A restart on each update would read 0 here.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f);
}

TEST(AnimatorTransitionTest, ConditionKindsAgainstThresholds) {
    TestClock clock;
    // One parameter and one condition per row; taken tells whether the state may change. Greater
    // and Less are strict, so 1.0 against 1 and 2 against 2 both fail. A mode that does not fit
    // the parameter's type counts as not met: Equals on a float fails even for 1.0 against 1, and
    // Greater on a bool fails for true against 0.
    struct Case {
        AnimatorControllerParameterType type;
        AnimatorConditionMode mode;
        float threshold;
        float value;
        bool taken;
    } cases[] = {
        {AnimatorControllerParameterType::Float, AnimatorConditionMode::Greater, 1, 1.5f, true},
        {AnimatorControllerParameterType::Float, AnimatorConditionMode::Greater, 1, 1.0f, false},
        {AnimatorControllerParameterType::Float, AnimatorConditionMode::Less, 1, 0.5f, true},
        {AnimatorControllerParameterType::Float, AnimatorConditionMode::Equals, 1, 1.0f, false},
        {AnimatorControllerParameterType::Int, AnimatorConditionMode::Greater, 2, 3, true},
        {AnimatorControllerParameterType::Int, AnimatorConditionMode::Less, 2, 2, false},
        {AnimatorControllerParameterType::Int, AnimatorConditionMode::Equals, 2, 2, true},
        {AnimatorControllerParameterType::Int, AnimatorConditionMode::NotEqual, 2, 2, false},
        {AnimatorControllerParameterType::Int, AnimatorConditionMode::NotEqual, 2, 5, true},
        {AnimatorControllerParameterType::Bool, AnimatorConditionMode::If, 0, 1, true},
        {AnimatorControllerParameterType::Bool, AnimatorConditionMode::IfNot, 0, 1, false},
        {AnimatorControllerParameterType::Bool, AnimatorConditionMode::IfNot, 0, 0, true},
        {AnimatorControllerParameterType::Bool, AnimatorConditionMode::Greater, 0, 1, false},
    };
    // All rigs are built before the one clock step, so a single update decides every case. They
    // are held by pointer, which keeps each Rig at its address while the vector grows.
    std::vector<std::unique_ptr<Rig>> rigs;
    for (const auto& c : cases) {
        auto controller = AnimatorController::Create();
        controller->AddParameter("p", c.type);
        auto& machine = controller->AddLayer("Base Layer").stateMachine();
        // Neither state has a clip; conditions are tested without one.
        auto& from = machine.AddState("From");
        auto& to = machine.AddState("To");
        from.AddTransition(to).AddCondition(c.mode, c.threshold, "p");
        auto& rig = *rigs.emplace_back(std::make_unique<Rig>());
        rig.animator->SetRuntimeAnimatorController(controller);
        // The setter has to match the parameter's type, since a write of the wrong kind only warns
        // and leaves the default, and the case would then test that default.
        if (c.type == AnimatorControllerParameterType::Float) rig.animator->SetFloat("p", c.value);
        if (c.type == AnimatorControllerParameterType::Int) rig.animator->SetInteger("p", static_cast<int>(c.value));
        if (c.type == AnimatorControllerParameterType::Bool) rig.animator->SetBool("p", c.value != 0);
    }
    clock.Advance(0.25);
    for (std::size_t i = 0; i < rigs.size(); ++i)
        EXPECT_EQ(Is(*rigs[i]->animator, "To"), cases[i].taken)
            << "case " << i << ": " << Enums::ToString(cases[i].type) << " " << Enums::ToString(cases[i].mode);
}

// With an exit time below 1, a looping state may leave at that point of any cycle, here at 0.5,
// 1.5 and so on, and the condition must hold at that moment. "Go" comes at 0.75, too late for the
// first chance, so the state waits for 1.5 rather than leaving at once.
TEST(AnimatorTransitionTest, LoopingExitTimeBelowOneIsTestedEachCycle) {
    TestClock clock;
    Rig rig;
    auto controller = AnimatorController::Create();
    controller->AddParameter("Go", AnimatorControllerParameterType::Bool);
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    auto& idle = machine.AddState("Idle", HeadXConstant("idle", 1, 0, true));
    auto& next = machine.AddState("Next");
    auto& t = idle.AddTransition(next);
    t.SetHasExitTime(true);
    t.SetExitTime(0.5f);
    t.AddCondition(AnimatorConditionMode::If, 0, "Go");
    rig.animator->SetRuntimeAnimatorController(controller);
    clock.AdvanceFrames(3, 0.25);  // 0.75: the half of cycle one has passed without "Go"
    rig.animator->SetBool("Go", true);
    clock.AdvanceFrames(2, 0.25);  // 1.25: not yet
    EXPECT_TRUE(Is(*rig.animator, "Idle"));
    clock.Advance(0.25);  // 1.5: the half of cycle two
    EXPECT_TRUE(Is(*rig.animator, "Next"));
}

TEST(AnimatorTransitionTest, TransitionWithoutConditionsOrExitTimeIsNeverTaken) {
    TestClock clock;
    Rig rig;
    auto controller = AnimatorController::Create();
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    auto& a = machine.AddState("A");
    // The transition has a target but nothing that could ever allow it, so three steps, which
    // cover no clip at all, leave "A" current.
    a.AddTransition(machine.AddState("B"));
    rig.animator->SetRuntimeAnimatorController(controller);
    clock.AdvanceFrames(3, 0.25);
    EXPECT_TRUE(Is(*rig.animator, "A"));
}

TEST(AnimatorTransitionTest, CrossFadeBlendsLinearlyOverItsDuration) {
    TestClock clock;
    Rig rig;
    Door door;
    rig.animator->SetRuntimeAnimatorController(door.controller);
    // Lets the controller settle in "Closed" first, so that the fade starts from a state that has
    // already been played.
    clock.Advance(0.25);
    rig.animator->CrossFadeInFixedTime("Opened", 1.0f);
    // At once the fade is in progress; the current state is still the one being left.
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    EXPECT_TRUE(Is(*rig.animator, "Closed"));
    EXPECT_TRUE(rig.animator->GetNextAnimatorStateInfo(0).IsName("Opened"));

    // The fade lasts 1 s and goes from x 0 to x 10, so each step of 0.25 s adds a quarter: 10 *
    // 0.25 = 2.5, then 5 and 7.5.
    const float expected[] = {2.5f, 5.0f, 7.5f};
    for (float x : expected) {
        clock.Advance(0.25);
        EXPECT_FLOAT_EQ(rig.headX(), x);
        EXPECT_TRUE(rig.animator->IsInTransition(0));
    }
    EXPECT_FLOAT_EQ(rig.animator->GetAnimatorTransitionInfo(0).normalizedTime(), 0.75f);
    // The target plays on while it fades in. Its clip is 1 s long, so its time matches the fade's
    // 0.75 here, though the two are measured separately.
    EXPECT_FLOAT_EQ(rig.animator->GetNextAnimatorStateInfo(0).normalizedTime(), 0.75f);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 10.0f);
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    EXPECT_TRUE(Is(*rig.animator, "Opened"));
    // Once the fade is over the target has become the current state; there is no next state and
    // the transition info is back at 0.
    EXPECT_FALSE(rig.animator->GetNextAnimatorStateInfo(0).IsName("Opened"));
    EXPECT_FLOAT_EQ(rig.animator->GetAnimatorTransitionInfo(0).normalizedTime(), 0.0f);
}

TEST(AnimatorTransitionTest, CrossFadeInCyclesOfTheStateLeft) {
    TestClock clock;
    Rig rig;
    auto controller = AnimatorController::Create();
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    machine.AddState("Slow", HeadXConstant("slow", 2, 0, true));
    machine.AddState("High", HeadXConstant("high", 1, 8, true));
    rig.animator->SetRuntimeAnimatorController(controller);
    // The last argument is where the target starts, in its own cycles. After 0.5 s "High" is
    // therefore at 0.5 + 0.5 = 1.0, while the fade is half done and x is 8 * 0.5 = 4.
    rig.animator->CrossFade("High", 0.5f, 0, 0.5f);  // half of a 2 s cycle: 1 s
    clock.AdvanceFrames(2, 0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 4.0f);
    EXPECT_FLOAT_EQ(rig.animator->GetNextAnimatorStateInfo(0).normalizedTime(), 1.0f);
    clock.AdvanceFrames(2, 0.25);
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(rig.headX(), 8.0f);
}

TEST(AnimatorTransitionTest, TransitionDurationCrossFades) {
    TestClock clock;
    Rig rig;
    Door door;
    // Added to the shared door before the controller is given to the animator. The trigger
    // transition out of "Closed" stays in place but cannot fire, since "Open" is not set.
    auto& slow = door.closed->AddTransition(*door.opened);
    slow.AddCondition(AnimatorConditionMode::Greater, 1, "Wind");
    slow.SetDuration(0.5f);
    rig.animator->SetRuntimeAnimatorController(door.controller);
    rig.animator->SetFloat("Wind", 3);
    clock.Advance(0.25);  // taken at the end of this update
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    // Transitions are tested after the state has been played, so the fade exists but has run for 0
    // s and x is still that of "Closed". The next step brings 0.25 of 0.5 s, so x = 5, and the
    // third completes it.
    EXPECT_FLOAT_EQ(rig.headX(), 0.0f);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 5.0f);
    clock.Advance(0.25);
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    EXPECT_TRUE(Is(*rig.animator, "Opened"));
}

TEST(AnimatorTransitionTest, PlayEndsACrossFade) {
    TestClock clock;
    Rig rig;
    Door door;
    rig.animator->SetRuntimeAnimatorController(door.controller);
    rig.animator->CrossFadeInFixedTime("Opened", 1.0f);
    clock.Advance(0.25);
    // Called a quarter of the way into the fade. Play drops both sides at once, before any further
    // step, so the next pose is the plain -1 of "Broken" with nothing of "Opened" blended in.
    rig.animator->Play("Broken", 0, 0);
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), -1.0f);
}

TEST(AnimatorTransitionTest, LayersOverrideAndAdd) {
    TestClock clock;
    // The upper clip reads 2 at 1 s. Override moves from the base towards it: 1 + (2 - 1) * 0.5 =
    // 1.5 at half weight. Additive adds its change since its first frame, 2 - 0: 1 + 2 * 0.5 = 2
    // at half weight.
    struct Case {
        AnimatorLayerBlendingMode mode;
        float weight;
        float expectedX;  // base holds 1; the upper layer's clip goes from 0 to 4 over 2 s, read at 1 s
    } cases[] = {
        {AnimatorLayerBlendingMode::Override, 1, 2.0f},    {AnimatorLayerBlendingMode::Override, 0.5f, 1.5f},
        {AnimatorLayerBlendingMode::Override, 0, 1.0f},    {AnimatorLayerBlendingMode::Additive, 1, 3.0f},
        {AnimatorLayerBlendingMode::Additive, 0.5f, 2.0f},
    };
    std::vector<std::unique_ptr<Rig>> rigs;
    for (const auto& c : cases) {
        auto controller = AnimatorController::Create();
        controller->AddLayer("Base Layer").stateMachine().AddState("Hold", HeadXConstant("hold", 2, 1));
        auto& upper = controller->AddLayer("Upper");
        upper.SetBlendingMode(c.mode);
        upper.stateMachine().AddState("Move", HeadXClip("move", 2, 0, 4));
        auto& rig = *rigs.emplace_back(std::make_unique<Rig>());
        rig.animator->SetRuntimeAnimatorController(controller);
        EXPECT_EQ(rig.animator->GetLayerWeight(1), 1.0f);
        // Weights are set on the animator, so this comes after the controller is set. Until then
        // the upper layer weighs 1, as the check above shows.
        rig.animator->SetLayerWeight(1, c.weight);
        rig.animator->SetLayerWeight(0, 0.25f);  // the first layer always weighs 1
    }
    clock.AdvanceFrames(4, 0.25);
    for (std::size_t i = 0; i < rigs.size(); ++i) {
        EXPECT_FLOAT_EQ(rigs[i]->headX(), cases[i].expectedX) << "case " << i;
        EXPECT_EQ(rigs[i]->animator->GetLayerWeight(0), 1.0f);
        EXPECT_EQ(rigs[i]->animator->GetLayerName(1), "Upper");
    }
}

TEST(AnimatorTransitionTest, UpperLayerChangesOnlyWhatItAnimates) {
    TestClock clock;
    Rig rig;
    auto base = HeadXConstant("base", 1, 3, true);
    // A second property that the upper layer has no curve for. At full weight "Look" replaces x
    // with 9, but the scale must keep the base layer's 2 and not fall back to a default.
    base->SetCurve<Transform>("Body", "m_LocalScale.y", AnimationCurve::Constant(0, 1, 2));
    auto controller = AnimatorController::Create();
    controller->AddLayer("Base Layer").stateMachine().AddState("Base", base);
    controller->AddLayer("Face").stateMachine().AddState("Look", HeadXConstant("look", 1, 9, true));
    rig.animator->SetRuntimeAnimatorController(controller);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 9.0f);
    EXPECT_FLOAT_EQ(rig.body->localScale().y, 2.0f);
}
