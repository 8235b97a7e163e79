/*
 * Checks toggles alone and in groups: taps and setters change the state, and the tests compare the
 * states, the check mark's alpha and the order of change events. ToggleScene lays the toggles out
 * in a row, keeps them in the order they were added, and logs each listener call as text such as
 * "a=on". Center turns a toggle's index into the point to tap. An empty log matters as much as a
 * filled one, since several tests are about changes that must stay silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventTestScene.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace Engine;
using namespace EventTest;

namespace {

// Indices in `toggles`, States and Center all follow the order of the Add calls. Listeners hold
// `this`, so a scene must not be copied or moved once it has toggles.
struct ToggleScene : EventScene {
    // Toggle i sits at x = 100 * i + 10 with a check mark child.
    Toggle* Add(const std::string& name, ToggleGroup* group = nullptr, bool on = false) {
        // Taken before the push at the end, so the first toggle gets index 0.
        const int index = static_cast<int>(toggles.size());
        Image* background = MakeImage(name, root(), {100.0f * index + 10, 100, 80, 80});
        Image* check = MakeImage(name + "Check", background->transform(), {100.0f * index + 20, 110, 60, 60});
        // The check mark lies over the middle of the background, where the taps land; without
        // raycasts it lets them through to the object that carries the toggle.
        check->SetRaycastTarget(false);
        auto* toggle = background->gameObject()->AddComponent<Toggle>();
        toggle->SetGraphic(check);
        // The state is set before the group and the listener, so a toggle joins its group already
        // on and none of this setup reaches `changes`.
        toggle->SetIsOnWithoutNotify(on);
        if (group) toggle->SetGroup(group);
        // `name` is captured by value, as the caller's string may be gone by the time the event is
        // raised.
        toggle->onValueChanged().AddListener([this, name](bool value) {
            changes.push_back(name + (value ? "=on" : "=off"));
        });
        toggles.push_back(toggle);
        return toggle;
    }
    // The background starts at 100 * index + 10 and is 80 wide, so its middle is 40 further; index
    // 1 gives (150, 140).
    Vector2 Center(int index) const { return {100.0f * index + 50, 140}; }
    ToggleGroup* MakeGroup(bool allowSwitchOff) {
        auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
        group->SetAllowSwitchOff(allowSwitchOff);
        return group;
    }
    std::vector<bool> States() const {
        std::vector<bool> states;
        for (Toggle* t : toggles) states.push_back(t->isOn());
        return states;
    }
    // Plain pointers that the scene does not delete; the toggles belong to their game objects.
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

}  // namespace

TEST(ToggleTest, ClickFlipsTheValueAndTheCheckMark) {
    TestClock clock;
    ToggleScene scene;
    Toggle* toggle = scene.Add("a");
    // Without a transition the alpha jumps, so it can be compared exactly with 0 and 1 after each
    // tap.
    toggle->SetToggleTransition(Toggle::ToggleTransition::None);
    Graphic* check = toggle->graphic();
    InputSimulator input(clock);
    EXPECT_EQ(check->canvasRenderer()->GetAlpha(), 0.0f);

    input.Tap(scene.Center(0));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(check->canvasRenderer()->GetAlpha(), 1.0f);
    input.Tap(scene.Center(0));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(check->canvasRenderer()->GetAlpha(), 0.0f);

    EXPECT_EQ(scene.changes, (std::vector<std::string>{"a=on", "a=off"}));
}

TEST(ToggleTest, FadeTransitionFadesTheCheckMark) {
    TestClock clock;
    ToggleScene scene;
    Toggle* toggle = scene.Add("a");
    // Start shows the value at once; changes after it fade.
    clock.Advance();

    toggle->SetIsOn(true);
    // One frame lands strictly inside the fade; the 0.2 s that follow carry it past its end.
    clock.Advance();
    const float during = toggle->graphic()->canvasRenderer()->GetAlpha();
    EXPECT_GT(during, 0.0f);
    EXPECT_LT(during, 1.0f);
    clock.AdvanceSeconds(0.2);
    EXPECT_EQ(toggle->graphic()->canvasRenderer()->GetAlpha(), 1.0f);
}

TEST(ToggleTest, SetIsOnWithoutNotifyRaisesNothing) {
    TestClock clock;
    ToggleScene scene;
    Toggle* toggle = scene.Add("a");

    toggle->SetIsOnWithoutNotify(true);
    // The value is already true, so this notifying setter has no change to report.
    toggle->SetIsOn(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(scene.changes.empty());
}

TEST(ToggleTest, NotInteractableToggleIgnoresClicks) {
    TestClock clock;
    ToggleScene scene;
    Toggle* toggle = scene.Add("a");
    toggle->SetInteractable(false);
    InputSimulator input(clock);

    // The same point flips an interactable toggle in the click test.
    input.Tap(scene.Center(0));
    EXPECT_FALSE(toggle->isOn());
}

TEST(ToggleTest, GroupKeepsOneToggleOn) {
    TestClock clock;
    ToggleScene scene;
    ToggleGroup* group = scene.MakeGroup(false);
    scene.Add("a", group, true);
    scene.Add("b", group);
    scene.Add("c", group);
    InputSimulator input(clock);

    input.Tap(scene.Center(1));
    EXPECT_EQ(scene.States(), (std::vector<bool>{false, true, false}));
    // The toggle that gives way reports first: `a` goes off before `b` announces that it is on.
    EXPECT_EQ(scene.changes, (std::vector<std::string>{"a=off", "b=on"}));

    // Tapping the toggle that is on keeps it on (and says so).
    scene.changes.clear();
    input.Tap(scene.Center(1));
    EXPECT_EQ(scene.States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(scene.changes, std::vector<std::string>{"b=on"});
    EXPECT_EQ(group->GetFirstActiveToggle(), scene.toggles[1]);
    EXPECT_TRUE(group->AnyTogglesOn());
}

TEST(ToggleTest, GroupWithSwitchOffAllowsNone) {
    TestClock clock;
    ToggleScene scene;
    ToggleGroup* group = scene.MakeGroup(true);
    scene.Add("a", group);
    scene.Add("b", group);
    InputSimulator input(clock);

    input.Tap(scene.Center(0));
    // Even where none may be on, two may not: switching `b` on turns `a` off.
    input.Tap(scene.Center(1));
    EXPECT_EQ(scene.States(), (std::vector<bool>{false, true}));
    // This second tap on `b` is what allowing switch-off permits; in the group of the test above
    // it would stay on.
    input.Tap(scene.Center(1));
    EXPECT_EQ(scene.States(), (std::vector<bool>{false, false}));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(group->GetFirstActiveToggle(), nullptr);
}

TEST(ToggleTest, GroupWithoutSwitchOffTurnsTheFirstOnWhenStarting) {
    TestClock clock;
    ToggleScene scene;
    ToggleGroup* group = scene.MakeGroup(false);
    scene.Add("a", group);
    scene.Add("b", group);

    // No toggle was added as on; the first frame runs the start step, in which the group turns on
    // `a`, the first one added.
    clock.Advance();

    EXPECT_EQ(scene.States(), (std::vector<bool>{true, false}));
}

TEST(ToggleTest, EnsureValidStateKeepsOnlyTheFirstOn) {
    TestClock clock;
    ToggleScene scene;
    ToggleGroup* group = scene.MakeGroup(true);
    scene.Add("a");
    scene.Add("b", nullptr, true);
    scene.Add("c", nullptr, true);
    // `b` and `c` were switched on outside any group, where neither turns the other off, and are
    // then registered directly. The group thus receives two toggles that are on.
    for (Toggle* t : scene.toggles) group->RegisterToggle(t);

    // Allowing switch-off permits no toggle on, not several, so `c` goes off and `b`, registered
    // earlier, stays.
    group->EnsureValidState();

    EXPECT_EQ(scene.States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{scene.toggles[1]});
}

TEST(ToggleTest, SetAllTogglesOffEvenWithoutSwitchOff) {
    TestClock clock;
    ToggleScene scene;
    ToggleGroup* group = scene.MakeGroup(false);
    scene.Add("a", group, true);
    scene.Add("b", group);

    // Passing false keeps the listeners silent. All toggles go off although the group does not
    // allow that for a tap, and its setting still reads false afterwards.
    group->SetAllTogglesOff(false);

    EXPECT_EQ(scene.States(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(scene.changes.empty());
    EXPECT_FALSE(group->allowSwitchOff());
}

TEST(ToggleTest, QuietSwitchInAGroupSwitchesTheOthersQuietly) {
    TestClock clock;
    ToggleScene scene;
    ToggleGroup* group = scene.MakeGroup(false);
    scene.Add("a", group, true);
    Toggle* b = scene.Add("b", group);

    // The silence extends to the other members: `a` goes off as a result, and its listener is not
    // called either.
    b->SetIsOnWithoutNotify(true);

    EXPECT_EQ(scene.States(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(scene.changes.empty());
}

TEST(ToggleTest, DisabledToggleLeavesItsGroup) {
    TestClock clock;
    ToggleScene scene;
    ToggleGroup* group = scene.MakeGroup(false);
    Toggle* a = scene.Add("a", group, true);
    scene.Add("b", group);

    // Deactivating the object takes the toggle out of the group's list, and activating it puts it
    // back without another SetGroup call.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(group->toggles().size(), 1u);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(group->toggles().size(), 2u);
}

TEST(ToggleTest, NotifyToggleOnRejectsAToggleOfAnotherGroup) {
    TestClock clock;
    ToggleScene scene;
    ToggleGroup* group = scene.MakeGroup(false);
    Toggle* outsider = scene.Add("a");

    // `outsider` was added without a group, so this group does not know it and throws instead of
    // switching anything.
    EXPECT_THROW(group->NotifyToggleOn(outsider), ArgumentException);
}
