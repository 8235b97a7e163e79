/*
 * Checks when animation state hooks fire and with which normalised times. Recorder instances
 * append one line per hook to a vector owned by the test, and Runner builds the Idle/Run
 * controller that carries them. A test hands that controller to a Rig's animator, moves time
 * through TestClock and compares the whole vector, so both the order of hooks and their times are
 * fixed. Hooks are heard while the clock advances, which is why the entries are cleared between
 * steps. The last test goes the other way and lets a hook drive the animator.
 */
#include <gtest/gtest.h>

#include "AnimationTestRig.h"
#include "engine/core/TestClock.h"

using namespace Engine;
using namespace Engine::AnimationTesting;

namespace {

using Entries = std::vector<std::string>;

// Writes "<tag> enter|update|exit <state> <normalised time>" for each hook it hears.
class Recorder : public StateMachineBehaviour {
public:
    Recorder(std::string tag, Entries* entries) : tag_(std::move(tag)), entries_(entries) {}

    // Hands the hook's name to Note, so the three overrides differ only in that word; the animator
    // and the layer are not recorded.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override { Note("enter", info); }
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) override { Note("update", info); }
    void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) override { Note("exit", info); }

    // Counted per instance, so two instances that write into the same vector can still be told
    // apart.
    int updates = 0;

private:
    void Note(const char* hook, const AnimatorStateInfo& info) {
        // The hook is wrapped in std::string because comparing two const char pointers would
        // compare addresses, not letters.
        if (std::string(hook) == "update") ++updates;
        // A state other than the two that Runner adds shows up as "?", which makes a comparison
        // fail visibly.
        const char* name = info.IsName("Idle") ? "Idle" : info.IsName("Run") ? "Run" : "?";
        char time[16];
        // Two decimals keep the entries stable as text: 0.25 is written "0.25". snprintf cuts the
        // text at the buffer's size instead of writing past it.
        std::snprintf(time, sizeof time, "%.2f", info.normalizedTime());
        entries_->push_back(tag_ + " " + hook + " " + name + " " + time);
    }

    std::string tag_;
    // Not owned: the vector has to stay alive as long as a hook can still reach this instance.
    Entries* entries_;
};

struct Runner {
    std::shared_ptr<AnimatorController> controller = AnimatorController::Create();
    AnimatorState* idle;
    AnimatorState* run;

    explicit Runner(Entries* entries) {
        auto& machine = controller->AddLayer("Base Layer").stateMachine();
        // Idle holds the head at 0 and Run at 5. With these clips an Advance(0.25) adds 0.25 to
        // the normalised time, so the times in the entries read like seconds.
        idle = &machine.AddState("Idle", HeadXConstant("idle", 1, 0, true));
        run = &machine.AddState("Run", HeadXConstant("run", 1, 5, true));
        // Attached to the layer's state machine, this one hears the hooks of both states; the one
        // on the next line hears only Run's. Where both hear a hook, "layer" is expected before
        // "run".
        machine.AddStateMachineBehaviour<Recorder>(std::string("layer"), entries);
        run->AddStateMachineBehaviour<Recorder>(std::string("run"), entries);
    }
};

}  // namespace

TEST(StateMachineBehaviourTest, EnterUpdateAndExitInOrder) {
    TestClock clock;
    Entries entries;
    Runner runner(&entries);
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(runner.controller);

    clock.Advance(0.25);
    // One advance gives two entries: the state enters at its starting time, 0.00, and is then
    // updated at the time reached, 0.25.
    EXPECT_EQ(entries, (Entries{"layer enter Idle 0.00", "layer update Idle 0.25"}));

    entries.clear();
    // A fade of 0.5 s takes two steps of 0.25 s, so the first step shows both states alive and the
    // second shows the end of the fade.
    rig.animator->CrossFadeInFixedTime("Run", 0.5f);
    clock.Advance(0.25);
    // The state faded to enters at once; both sides update during the fade.
    EXPECT_EQ(entries, (Entries{"layer enter Run 0.00", "run enter Run 0.00", "layer update Idle 0.50",
                                "layer update Run 0.25", "run update Run 0.25"}));

    entries.clear();
    clock.Advance(0.25);  // the fade ends: the side left exits
    // Idle kept its time running through the fade, 0.25 to 0.50 to 0.75, and exits with the last
    // value. It gets no update in the step in which it exits.
    EXPECT_EQ(entries, (Entries{"layer exit Idle 0.75", "layer update Run 0.50", "run update Run 0.50"}));

    entries.clear();
    // Play has no fade: Run exits at 0.50, the time it had already reached, and Idle enters again
    // from 0 within the same step.
    rig.animator->Play("Idle", 0, 0);
    clock.Advance(0.25);
    EXPECT_EQ(entries,
              (Entries{"layer exit Run 0.50", "run exit Run 0.50", "layer enter Idle 0.00", "layer update Idle 0.25"}));
}

TEST(StateMachineBehaviourTest, StatesPlayedAndLeftBetweenUpdatesAreNotHeardOf) {
    TestClock clock;
    Entries entries;
    Runner runner(&entries);
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(runner.controller);
    rig.animator->Play("Run", 0, 0);
    rig.animator->Play("Idle", 0, 0.5f);
    clock.Advance(0.25);
    // Only the last Play before the update counts. Idle starts at the requested 0.5 and reaches
    // 0.75, while Run, replaced before time moved, neither enters nor exits.
    EXPECT_EQ(entries, (Entries{"layer enter Idle 0.50", "layer update Idle 0.75"}));
}

TEST(StateMachineBehaviourTest, EachAnimatorHasItsOwnInstances) {
    TestClock clock;
    Entries entries;
    Runner runner(&entries);
    Rig first;
    Rig second;
    first.animator->SetRuntimeAnimatorController(runner.controller);
    second.animator->SetRuntimeAnimatorController(runner.controller);
    auto* a = first.animator->GetBehaviour<Recorder>();
    auto* b = second.animator->GetBehaviour<Recorder>();
    // Both pointers are read further down, so a missing instance must end the test here.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(first.animator->GetBehaviours<Recorder>().size(), 2u);  // the layer's and Run's

    second.animator->SetEnabled(false);
    clock.AdvanceFrames(2, 0.25);
    // Two frames give two updates on the enabled animator. The disabled one stays at 0 although
    // both were given the same controller, so the count is not shared.
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(b->updates, 0);

    // Changing the controller destroys the old instances.
    const ObjectRef<Recorder> old(a);
    // From here on the raw pointer must not be read; the ObjectRef taken before the call is what
    // can still tell that the object is gone.
    first.animator->SetRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(old);
    EXPECT_EQ(first.animator->GetBehaviour<Recorder>(), nullptr);
}

TEST(StateMachineBehaviourTest, HooksMayPlayOtherStates) {
    TestClock clock;
    // Leaves "Idle" for "Run" from its own update once it has played half a cycle.
    class Jumper : public StateMachineBehaviour {
    public:
        void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) override {
            // At steps of 0.25 the first update sees 0.25 and does nothing, and the second sees
            // 0.50 and jumps. The name check keeps Run from being restarted by its own updates.
            if (info.IsName("Idle") && info.normalizedTime() >= 0.5f) animator.Play("Run", layer, 0);
        }
    };
    auto controller = AnimatorController::Create();
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    machine.AddState("Idle", HeadXConstant("idle", 1, 0, true));
    machine.AddState("Run", HeadXConstant("run", 1, 5, true));
    machine.AddStateMachineBehaviour<Jumper>();
    Rig rig;
    rig.animator->SetRuntimeAnimatorController(controller);
    clock.AdvanceFrames(2, 0.25);
    // The state info already reports Run after the hook's call, one update ahead of the pose.
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_FLOAT_EQ(rig.headX(), 0.0f);  // the pose follows at the next update
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(rig.headX(), 5.0f);
}
