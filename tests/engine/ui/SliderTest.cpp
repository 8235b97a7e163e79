/*
 * Drives a slider with simulated taps and drags and through its setters, then checks its value,
 * the anchors of its fill and handle, and its change events. SliderScene builds the hierarchy and
 * appends what the listener receives to `values`, so a test can compare that list with the moves
 * it made. Every test creates its TestClock before the scene, and those with pointer input hand
 * the same clock to InputSimulator. Left to right, a pointer at x stands for (x - 100) / 400 of
 * the range, so x = 300 means 5.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EventTestScene.h"
#include "UiTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/Slider.h"

using namespace Engine;
using namespace EventTest;
using UiTest::RT;

namespace {

// A stretched child of `parent`.
RectTransform* StretchedChild(const char* name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RT(go)->SetAnchorMin({0, 0});
    RT(go)->SetAnchorMax({1, 1});
    RT(go)->SetSizeDelta({0, 0});
    return RT(go);
}

// A slider over the square (100, 100)-(500, 500) of the screen, 0..10, with a fill and a 20 px
// handle, each in a container stretched over the slider.
struct SliderScene : EventScene {
    SliderScene() {
        Image* background = MakeImage("slider", root(), {100, 100, 400, 400});
        slider = background->gameObject()->AddComponent<Slider>();
        RectTransform* fillArea = StretchedChild("Fill Area", background->transform());
        fill = StretchedChild("Fill", fillArea);
        // The fill takes no raycasts, so a press on it reaches the slider's background.
        fill->gameObject()->AddComponent<Image>()->SetRaycastTarget(false);
        RectTransform* handleArea = StretchedChild("Handle Slide Area", background->transform());
        GameObject* handleObject = GameObject::CreateUI("Handle", handleArea);
        handle = RT(handleObject);
        // Along the slider's axis the handle's two anchors coincide, so 20 is its width there.
        // Across the axis they span the container, so the 20 is added to its 400.
        handle->SetSizeDelta({20, 20});
        handleObject->AddComponent<Image>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetMaxValue(10);
        // Attached last, so the setup above leaves nothing in `values`. The lambda holds `this`,
        // so the scene must stay at its address while the slider can raise events.
        slider->onValueChanged().AddListener([this](float v) { values.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

}  // namespace

TEST(SliderTest, PressOutsideTheHandleJumpsToThePointer) {
    struct Case {
        Slider::Direction direction;
        float normalized;
    };
    const Case cases[] = {
        {Slider::Direction::LeftToRight, 0.25f},
        {Slider::Direction::RightToLeft, 0.75f},
        {Slider::Direction::BottomToTop, 0.75f},
        {Slider::Direction::TopToBottom, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Enums::ToString(c.direction));
        TestClock clock;
        SliderScene scene;
        scene.slider->SetDirection(c.direction);
        InputSimulator input(clock);

        // The point is 100 of 400 px from the left edge and 300 of 400 px above the bottom, giving
        // 0.25 and 0.75; the reversed directions read 1 minus that. At value 0 the handle sits on
        // an edge, so the tap misses it in all four directions.
        input.Tap({200, 400});

        EXPECT_FLOAT_EQ(scene.slider->normalizedValue(), c.normalized);
        EXPECT_FLOAT_EQ(scene.slider->value(), c.normalized * 10);
        EXPECT_EQ(scene.values, std::vector<float>{c.normalized * 10});
    }
}

TEST(SliderTest, FillAndHandleFollowTheValue) {
    TestClock clock;
    SliderScene scene;

    scene.slider->SetValue(2.5f);

    EXPECT_EQ(scene.fill->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(scene.fill->anchorMax(), Vector2(0.25f, 1));
    EXPECT_EQ(scene.handle->anchorMin(), Vector2(0.25f, 0));
    EXPECT_EQ(scene.handle->anchorMax(), Vector2(0.25f, 1));

    // Changing the direction alone moves the anchors: the value stays 2.5, and the fill now runs
    // from 1 - 0.25 to the right edge.
    scene.slider->SetDirection(Slider::Direction::RightToLeft);
    EXPECT_EQ(scene.fill->anchorMin(), Vector2(0.75f, 0));
    EXPECT_EQ(scene.fill->anchorMax(), Vector2(1, 1));
}

TEST(SliderTest, FilledImageTakesTheValueAsFillAmount) {
    TestClock clock;
    SliderScene scene;
    Image* image = scene.fill->GetComponent<Image>();
    image->SetType(Image::Type::Filled);
    scene.slider->SetFillRect(scene.fill);

    scene.slider->SetValue(4);

    // 4 of 10 goes into the fill amount, and the rect keeps its full width instead of shrinking to
    // 0.4.
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
    EXPECT_EQ(scene.fill->anchorMax(), Vector2(1, 1));
}

TEST(SliderTest, DraggingTheHandleKeepsWhereItWasTaken) {
    TestClock clock;
    SliderScene scene;
    scene.slider->SetValue(5);
    // Drops the 5 that SetValue reported, leaving the drag's events alone in the list.
    scene.values.clear();
    InputSimulator input(clock);

    // The handle's centre is at x = 300; take it 5 px right of it and move 100 px.
    input.Drag({305, 300}, {405, 300}, 4);

    // The 5 px grip offset is subtracted: (405 - 5 - 100) / 400 is 0.75. Jumping to the pointer
    // would give 7.625. Four moves raise four events, so the press itself raises none.
    EXPECT_FLOAT_EQ(scene.slider->value(), 7.5f);
    ASSERT_EQ(scene.values.size(), 4u);
    // Dragging follows from the first move, without a threshold.
    EXPECT_FLOAT_EQ(scene.values.front(), 5.625f);
}

TEST(SliderTest, DraggingPastTheEndsClamps) {
    TestClock clock;
    SliderScene scene;
    InputSimulator input(clock);

    input.Drag({300, 300}, {700, 300}, 2);
    EXPECT_FLOAT_EQ(scene.slider->value(), 10);
    input.Drag({300, 300}, {0, 300}, 2);
    EXPECT_FLOAT_EQ(scene.slider->value(), 0);
}

TEST(SliderTest, WholeNumbersRound) {
    TestClock clock;
    SliderScene scene;
    scene.slider->SetWholeNumbers(true);
    InputSimulator input(clock);

    input.Tap({377, 300});  // 6.925

    EXPECT_EQ(scene.slider->value(), 7);
    scene.slider->SetValue(2.5f);
    // Halves go to the even neighbour.
    EXPECT_EQ(scene.slider->value(), 2);
}

TEST(SliderTest, ValuesAreClampedAndRangeChangesReclamp) {
    TestClock clock;
    SliderScene scene;

    scene.slider->SetValue(12);
    EXPECT_EQ(scene.slider->value(), 10);
    scene.slider->SetValueWithoutNotify(3);
    EXPECT_EQ(scene.values, std::vector<float>{10});

    // Raising the minimum lifts the quietly set 3 to 4, and this correction does notify.
    scene.slider->SetMinValue(4);
    EXPECT_EQ(scene.slider->value(), 4);
    EXPECT_EQ(scene.values, (std::vector<float>{10, 4}));
    // With minimum and maximum equal, the normalized value is 0 and not the NaN of 0 / 0.
    scene.slider->SetMaxValue(4);
    EXPECT_EQ(scene.slider->normalizedValue(), 0);
}

TEST(SliderTest, NotInteractableSliderIgnoresThePointer) {
    TestClock clock;
    SliderScene scene;
    scene.slider->SetInteractable(false);
    InputSimulator input(clock);

    // On an interactable slider this press would jump to 2.5 and the drag would end at 7.5.
    input.Drag({200, 300}, {400, 300}, 2);

    EXPECT_EQ(scene.slider->value(), 0);
    EXPECT_TRUE(scene.values.empty());
}
