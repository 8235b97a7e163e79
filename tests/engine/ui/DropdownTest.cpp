/*
 * Exercises a dropdown first through direct calls and then through simulated taps, checking its
 * value, its caption and the notifications it sends. A shared scene builds the dropdown and
 * records each notified value, so a silent change differs from an announced one. Tests that open
 * the list advance the clock after closing it, before they look for leftover objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventTestScene.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace EventTest;

namespace {

// A dropdown over (100, 600)-(400, 640) with three options and rows of 40 below it.
struct DropdownScene : EventScene {
    DropdownScene() {
        Image* background = MakeImage("dropdown", root(), {100, 600, 300, 40});
        dropdown = background->gameObject()->AddComponent<Dropdown>();
        caption = GameObject::CreateUI("Label", background->transform())->AddComponent<Text>();
        dropdown->SetCaptionText(caption);
        dropdown->AddOptions(std::vector<std::string>{"red", "green", "blue"});
        // Added after the options, so the record starts empty whatever the setup does. The
        // listener captures this, so the scene must stay where it was built.
        dropdown->onValueChanged().AddListener([this](int v) { values.push_back(v); });
    }
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> values;
};

}  // namespace

TEST(DropdownTest, TheValueStaysInsideTheOptionsAndTheCaptionShowsIt) {
    TestClock clock;
    DropdownScene scene;
    Dropdown& d = *scene.dropdown;
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(scene.caption->text(), "red");
    d.SetValue(2);
    d.SetValue(2);
    d.SetValue(7);
    d.SetValue(-3);
    // The second 2 changes nothing, 7 is clamped to 2 and is no change either, and -3 is clamped
    // to 0. Two notifications remain.
    EXPECT_EQ(scene.values, (std::vector<int>{2, 0}));
    d.SetValueWithoutNotify(1);
    EXPECT_EQ(d.value(), 1);
    EXPECT_EQ(scene.caption->text(), "green");
    EXPECT_EQ(scene.values.size(), 2u);

    d.SetOptions({Dropdown::OptionData("one")});
    // Index 1 no longer exists with a single option, so the value falls back to 0, without a
    // notification as the count below shows.
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(scene.caption->text(), "one");
    d.ClearOptions();
    EXPECT_EQ(scene.caption->text(), "");
    EXPECT_EQ(scene.values.size(), 2u);
}

TEST(DropdownTest, AClickOpensTheListAndChoosingARowSetsTheValue) {
    TestClock clock;
    DropdownScene scene;
    InputSimulator input(clock);
    input.Tap({200, 620});
    ASSERT_TRUE(scene.dropdown->IsExpanded());
    Transform* list = scene.dropdown->transform()->Find("Dropdown List");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->childCount(), 3u);

    input.Tap({200, 500});  // the third row: 600 - 2.5 rows of 40
    EXPECT_FALSE(scene.dropdown->IsExpanded());
    EXPECT_EQ(scene.values, std::vector<int>{2});
    EXPECT_EQ(scene.caption->text(), "blue");
    // The list counts as closed at once, but its object is expected to be gone only after the next
    // frame.
    clock.Advance();
    EXPECT_EQ(scene.dropdown->transform()->Find("Dropdown List"), nullptr);
}

TEST(DropdownTest, AClickBesideTheListOrSwitchingOffClosesItUnchanged) {
    TestClock clock;
    DropdownScene scene;
    InputSimulator input(clock);
    input.Tap({200, 620});
    // This point lies outside both the dropdown and its rows, so the tap can only dismiss the
    // list.
    input.Tap({600, 1200});
    EXPECT_FALSE(scene.dropdown->IsExpanded());
    EXPECT_TRUE(scene.values.empty());

    input.Tap({200, 620});
    ASSERT_TRUE(scene.dropdown->IsExpanded());
    scene.dropdown->gameObject()->SetActive(false);
    EXPECT_FALSE(scene.dropdown->IsExpanded());
    clock.Advance();
    EXPECT_EQ(GameObject::Find("Blocker"), nullptr);

    scene.dropdown->gameObject()->SetActive(true);
    // The object is active again, so the interactable flag alone has to stop the next tap.
    scene.dropdown->SetInteractable(false);
    input.Tap({200, 620});
    EXPECT_FALSE(scene.dropdown->IsExpanded());
}
