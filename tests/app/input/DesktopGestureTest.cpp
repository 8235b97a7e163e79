/*
 * Plays mouse and keyboard input into the gesture listeners and compares the events they publish.
 * Each input helper of DesktopScene sends one input and then advances the clock, so the order of
 * the calls is the order in which the gestures see them. A test first starts listening, then plays
 * its input and reads the collected events, which run from Begin over Running to End. The left Alt
 * key separates the gestures: pinch and rotate need it together with the button, swipe needs it
 * up. Operating system and present devices are shared static settings that decide which input is
 * read, so a test changes them before it listens.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GestureTestScene.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputEvents.h"
#include "engine/input/KeyCode.h"

using namespace GestureTest;

namespace {

// The desktop window: a mouse and a keyboard, no touch screen.
struct DesktopScene : GestureScene {
    // The flags stand for touch screen, mouse and keyboard in that order. This body runs after the
    // base constructor, so its settings are the ones that hold.
    DesktopScene() {
        InputDevices::SetPresent(false, true, true);
        SystemInfo::SetOperatingSystem("Linux 6.1 Debian GNU/Linux 12");
    }
    void Mouse(Vector2 at) {
        InputEvents::MouseMove(at);
        clock.Advance();
    }
    void Press(Vector2 at) {
        InputEvents::MouseDown(0, at);
        clock.Advance();
    }
    void Release() {
        // Released where the mouse already is, so that letting go adds no movement of its own.
        InputEvents::MouseUp(0, position());
        clock.Advance();
    }
    void Alt(bool down) {
        if (down)
            InputEvents::KeyDown(KeyCode::LeftAlt);
        else
            InputEvents::KeyUp(KeyCode::LeftAlt);
        clock.Advance();
    }
    static Vector2 position() {
        const Vector3 p = Engine::Input::mousePosition();
        return {p.x, p.y};
    }
};

}  // namespace

// Button alone publishes nothing; Alt going down begins the pinch at the mouse position. Releasing
// the button ends it, and the move after that is ignored.
TEST(DesktopGestureTest, PinchIsAltWithTheButtonAndTheMouseMovementSignedByX) {
    DesktopScene scene;
    scene.ListenPinch();
    scene.Press({100, 100});
    EXPECT_TRUE(scene.pinch.empty());
    scene.Alt(true);
    scene.Mouse({130, 140});
    scene.Mouse({124, 132});
    scene.Release();
    scene.Mouse({200, 200});

    ASSERT_EQ(GestureScene::Statuses(scene.pinch), (std::vector<std::string>{"Begin", "Running", "Running", "End"}));
    EXPECT_EQ(scene.pinch[0].startPosition, Vector2(100, 100));
    // The step (30, 40) has length 50 and x grows, giving +50. The next step (-6, -8) has length
    // 10 and x shrinks, giving -10.
    EXPECT_FLOAT_EQ(scene.pinch[1].delta, 50);
    EXPECT_FLOAT_EQ(scene.pinch[2].delta, -10);
    EXPECT_EQ(scene.pinch[3].delta, 0);
}

// The pivot is (300, 300), where Alt went down, not (400, 300), where the button was pressed. Seen
// from it the mouse goes from 0 degrees at the press to 90 at (300, 400) and 180 at (200, 300).
// Letting go of Alt ends the turn with the button still down, and End keeps the total.
TEST(DesktopGestureTest, RotateTurnsAboutThePivotFixedWhenAltWentDown) {
    DesktopScene scene;
    scene.ListenRotate();
    scene.Mouse({300, 300});
    scene.Alt(true);
    scene.Mouse({400, 300});
    EXPECT_TRUE(scene.rotate.empty());
    scene.Press({400, 300});
    scene.Mouse({300, 400});
    scene.Mouse({200, 300});
    scene.Alt(false);

    ASSERT_EQ(GestureScene::Statuses(scene.rotate), (std::vector<std::string>{"Begin", "Running", "Running", "End"}));
    for (const auto& e : scene.rotate) EXPECT_EQ(e.startPosition, Vector2(300, 300));
    EXPECT_NEAR(scene.rotate[1].delta, 90, 1e-3);
    EXPECT_NEAR(scene.rotate[2].total, 180, 1e-3);
    EXPECT_NEAR(scene.rotate[3].total, 180, 1e-3);
}

// Alt and button are each used here, but never together. The attempt without the button must leave
// nothing behind that would block the real one at the end.
TEST(DesktopGestureTest, RotateWithoutTheButtonPublishesNothing) {
    DesktopScene scene;
    scene.ListenRotate();
    scene.Alt(true);
    scene.Mouse({10, 10});
    scene.Alt(false);
    scene.Press({20, 20});
    scene.Release();
    EXPECT_TRUE(scene.rotate.empty());
    // And the processor is free again.
    scene.Alt(true);
    scene.Press({20, 20});
    EXPECT_EQ(GestureScene::Statuses(scene.rotate), (std::vector<std::string>{"Begin"}));
}

TEST(DesktopGestureTest, SwipeDragsTheLeftButtonAndItsTotalIncludesTheFrame) {
    DesktopScene scene;
    scene.ListenSwipe();
    scene.Press({100, 100});
    scene.Mouse({110, 100});
    scene.Mouse({110, 120});
    scene.Release();

    ASSERT_EQ(GestureScene::Statuses(scene.swipe), (std::vector<std::string>{"Begin", "Running", "Running", "End"}));
    const auto& e = scene.swipe;
    EXPECT_EQ(e[0].startPosition, Vector2(100, 100));
    EXPECT_EQ(e[1].delta, Vector2(10, 0));
    EXPECT_EQ(e[1].totalDelta, Vector2(10, 0));
    EXPECT_EQ(e[2].delta, Vector2(0, 20));
    EXPECT_EQ(e[2].totalDelta, Vector2(10, 20));
    EXPECT_EQ(e[3].count, 1);
    // End repeats the last movement without adding it again: the total stays (10, 20) and does not
    // become (10, 40).
    EXPECT_EQ(e[3].delta, Vector2(0, 20));
    EXPECT_EQ(e[3].totalDelta, Vector2(10, 20));
}

// Alt held at the press keeps the swipe from starting at all. Pressed in the middle, it ends the
// swipe although the button is still down.
TEST(DesktopGestureTest, SwipeDoesNotStartWithAltAndEndsWhenAltGoesDown) {
    DesktopScene scene;
    scene.ListenSwipe();
    scene.Alt(true);
    scene.Press({100, 100});
    scene.Release();
    EXPECT_TRUE(scene.swipe.empty());
    scene.Alt(false);
    scene.Press({100, 100});
    scene.Alt(true);
    EXPECT_EQ(GestureScene::Statuses(scene.swipe), (std::vector<std::string>{"Begin", "End"}));
}

// The system name decides, not the devices: the mouse is present but its press is ignored, while a
// touch begins the swipe even though no touch screen is reported.
TEST(DesktopGestureTest, OnAPhoneSystemTheSwipeReadsTouchesEvenWithAMouse) {
    DesktopScene scene;
    SystemInfo::SetOperatingSystem("Android OS 14 / API-34");
    scene.ListenSwipe();
    scene.Press({100, 100});
    EXPECT_TRUE(scene.swipe.empty());
    scene.Frame({Down(1, 50, 50)});
    EXPECT_EQ(GestureScene::Statuses(scene.swipe), (std::vector<std::string>{"Begin"}));
}

// Two touches and a mouse press would suit swipe and pinch, yet neither starts when a mouse is
// present without a keyboard.
TEST(DesktopGestureTest, WithoutAKeyboardNoVariantRuns) {
    GestureScene scene;
    InputDevices::SetPresent(false, true, false);
    scene.ListenSwipe();
    scene.ListenPinch();
    scene.Frame({Down(1, 50, 50), Down(2, 80, 80)});
    InputEvents::MouseDown(0, {10, 10});
    scene.clock.Advance();
    EXPECT_TRUE(scene.swipe.empty());
    EXPECT_TRUE(scene.pinch.empty());
}
