/*
 * Checks that a button subclass which overrides the per-frame methods and calls the base versions
 * is still updated once per frame and still clicks. Frames are advanced by hand on the test clock,
 * so the counts are exact.
 */
#include <gtest/gtest.h>

#include "EventTestScene.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/Button.h"

using namespace Engine;
using namespace EventTest;

namespace {

// A button that does some work every frame and, out of habit, calls its base first.
class TickingButton : public Button {
public:
    int updates = 0;
    int lateUpdates = 0;

protected:
    void Update() override {
        Button::Update();
        ++updates;
    }
    void LateUpdate() override {
        Button::LateUpdate();
        ++lateUpdates;
    }
};

}  // namespace

TEST(ButtonUpdateTest, ASubclassCallingTheBaseUpdateKeepsUpdatingAndClicking) {
    TestClock clock;
    EventScene scene;
    auto* button = EventScene::MakeImage("button", scene.root(), {100, 100, 200, 100})
                       ->gameObject()
                       ->AddComponent<TickingButton>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    clock.AdvanceFrames(5);
    EXPECT_EQ(button->updates, 5);
    EXPECT_EQ(button->lateUpdates, 5);

    InputSimulator input(clock);
    input.Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    // The tap may advance the clock by itself, so the count is read again here and only the three
    // frames that follow are measured.
    const int before = button->updates;
    clock.AdvanceFrames(3);
    EXPECT_EQ(button->updates, before + 3);
}
