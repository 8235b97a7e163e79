/*
 * Drives buttons in a small UI scene with simulated pointer input and checks when a click is
 * raised and who hears it. The tests build the clock first, then the scene and its buttons, and
 * the input simulator on that clock last. Listeners capture locals by reference, so the counters
 * and vectors they write to have to outlive the input that triggers them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EventTestScene.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;
using namespace EventTest;

namespace {

// Spans x 100..300 and y 100..200, so Inside at (150, 150) falls well within it.
const Rect Area{100, 100, 200, 100};
const Vector2 Inside{150, 150};

// The button is added to the image's own object, so the two share one rect.
Button* MakeButton(const std::string& name, Transform* parent, const Rect& area) {
    return EventScene::MakeImage(name, parent, area)->gameObject()->AddComponent<Button>();
}

// A button whose press handling is extended, as the app's buttons do.
class CountingButton : public Button {
public:
    int downs = 0;
    int ups = 0;
    // The base handler runs first and the count comes after it, so the override adds to the press
    // handling instead of replacing it.
    void OnPointerDown(PointerEventData& e) override {
        Button::OnPointerDown(e);
        ++downs;
    }
    void OnPointerUp(PointerEventData& e) override {
        Button::OnPointerUp(e);
        ++ups;
    }
};

}  // namespace

TEST(ButtonTest, TapRaisesOnClickOnce) {
    TestClock clock;
    EventScene scene;
    Button* button = MakeButton("button", scene.root(), Area);
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    InputSimulator input(clock);

    input.Tap(Inside);
    EXPECT_EQ(clicks, 1);
    // (500, 500) is beyond the area's far corner at (300, 200), so the count has to stay at 1.
    input.Tap({500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, NoClickWhenNotInteractableOrInactive) {
    TestClock clock;
    EventScene scene;
    Button* button = MakeButton("button", scene.root(), Area);
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    InputSimulator input(clock);

    button->SetInteractable(false);
    input.Tap(Inside);
    // Interactable is restored before the component is disabled, so the second tap is stopped by
    // the disabled state alone.
    button->SetInteractable(true);
    button->SetEnabled(false);
    input.Tap(Inside);

    EXPECT_EQ(clicks, 0);
}

TEST(ButtonTest, DerivedButtonsExtendThePressHandling) {
    TestClock clock;
    EventScene scene;
    auto* button = EventScene::MakeImage("button", scene.root(), Area)->gameObject()->AddComponent<CountingButton>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    InputSimulator input(clock);

    input.Tap(Inside);

    EXPECT_EQ(button->downs, 1);
    EXPECT_EQ(button->ups, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, TwoButtonsPressedByTwoFingersAtOnce) {
    TestClock clock;
    EventScene scene;
    Button* left = MakeButton("left", scene.root(), {0, 0, 300, 300});
    Button* right = MakeButton("right", scene.root(), {400, 0, 300, 300});
    std::vector<std::string> clicks;
    left->onClick().AddListener([&] { clicks.push_back("left"); });
    right->onClick().AddListener([&] { clicks.push_back("right"); });
    InputSimulator input(clock);

    input.Down(0, {100, 100});
    input.Down(1, {500, 100});
    // One frame passes with both fingers down, so the two presses really overlap before either is
    // lifted.
    input.Frame();
    // Finger 1 goes up while finger 0 still holds the left button; only the right one may click,
    // and the left press must survive it.
    input.Up(1);
    input.Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"right"});
    input.Up(0);
    input.Frame();

    EXPECT_EQ(clicks, (std::vector<std::string>{"right", "left"}));
}

TEST(ButtonTest, DraggingAListFromAButtonDoesNotClickIt) {
    TestClock clock;
    EventScene scene;
    Image* viewport = EventScene::MakeImage("list", scene.root(), {0, 0, 700, 600});
    auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    GameObject* content = GameObject::CreateUI("content", viewport->transform());
    static_cast<RectTransform*>(content->transform())->SetSizeDelta({700, 2000});
    scroll->SetContent(static_cast<RectTransform*>(content->transform()));
    Button* cell = MakeButton("cell", content->transform(), {100, 100, 200, 100});
    int clicks = 0;
    cell->onClick().AddListener([&] { ++clicks; });
    InputSimulator input(clock);

    // The pointer travels 100 along y between press and release, so the gesture belongs to the
    // list and the release must not click the cell.
    input.Drag({150, 150}, {150, 250}, 5);
    EXPECT_EQ(clicks, 0);
}

TEST(ButtonTest, ListenersCanBeRemoved) {
    TestClock clock;
    EventScene scene;
    Button* button = MakeButton("button", scene.root(), Area);
    std::vector<int> heard;
    const auto first = button->onClick().AddListener([&] { heard.push_back(1); });
    // Declared before the lambda because the lambda reads its own id through the reference; by the
    // time a tap runs it, the assignment below has filled it in.
    UIEvent<>::ListenerId second = 0;
    // The second listener removes the first for later clicks; this click still reaches the third.
    second = button->onClick().AddListener([&] {
        heard.push_back(2);
        button->onClick().RemoveListener(first);
        button->onClick().RemoveListener(second);
    });
    button->onClick().AddListener([&] { heard.push_back(3); });
    InputSimulator input(clock);

    input.Tap(Inside);
    input.Tap(Inside);
    // The first tap gives 1, 2, 3 although listener 2 removes two entries during the call; the
    // second tap reaches only listener 3.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(button->onClick().listenerCount(), 1u);
    button->onClick().RemoveAllListeners();
    EXPECT_EQ(button->onClick().listenerCount(), 0u);
    // The id was already removed during the first tap, so removing it again reports false.
    EXPECT_FALSE(button->onClick().RemoveListener(first));
}
