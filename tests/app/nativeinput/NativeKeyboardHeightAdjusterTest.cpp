/*
 * Feeds keyboard heights to the adjuster and reads back the root panel's position and whether the
 * outside detector is active. A height comes in as screen pixels, either through Report() or from
 * the loopback keyboard once the field has focus, and leaves as a lift in canvas units, half as
 * large at scale 2. The clock is advanced after a report, a focus or a tap, before the panel is
 * read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/nativeinput/NativeKeyboardHeightAdjuster.h"
#include "app/ui/control/TapDetector.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/NativeMessages.h"
#include "engine/ui/PointerEventData.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::TestKeyboardAdjuster {
namespace {

// A canvas at scale 2: a root panel holding the field, the outside detector behind it.
class NativeKeyboardHeightAdjusterTest : public ::testing::Test {
protected:
    NativeKeyboardHeightAdjusterTest() {
        // Both ratios agree, 1500 / 750 and 2668 / 1334, so the scale is 2 whichever side Expand
        // goes by.
        Engine::Screen::SetResolution(1500, 2668);
        auto* canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
        scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetScreenMatchMode(Engine::CanvasScaler::ScreenMatchMode::Expand);
        scaler->SetReferenceResolution({750, 1334});
        outside = Engine::GameObject::CreateUI("Outside", canvas->transform())->AddComponent<UI::TapDetector>();
        panel = static_cast<Engine::RectTransform*>(Engine::GameObject::CreateUI("Panel", canvas->transform())->transform());
        field = Engine::GameObject::CreateUI("Field", panel)->AddComponent<Brivel::Input::NativeEditText>();
        adjuster = canvasObject->AddComponent<NativeKeyboardHeightAdjuster>();
        // The references are set before the first frame runs, and the canvas is updated by force
        // so that its scale is known by then.
        adjuster->selfCanvas = canvas;
        adjuster->rootRect = panel;
        adjuster->editText = field;
        adjuster->keyboardUnFocusDetector = outside;
        Engine::Canvas::ForceUpdateCanvases();
        clock.AdvanceFrames(2);
    }
    // Takes the route of the native side: a message addressed by the field's receiver name, with
    // the height as text.
    void Report(const char* height) {
        Engine::NativeMessages::Send(field->ReceiverName(), "OnHeightChanged", height);
        clock.Advance();
    }

    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    // The initializer calls native->Register(), so native must stay declared above this member.
    std::vector<Engine::Platform::AndroidClassRegistration> registrations = native->Register();
    Engine::Canvas* canvas = nullptr;
    Engine::RectTransform* panel = nullptr;
    UI::TapDetector* outside = nullptr;
    Brivel::Input::NativeEditText* field = nullptr;
    NativeKeyboardHeightAdjuster* adjuster = nullptr;
};

TEST_F(NativeKeyboardHeightAdjusterTest, TheKeyboardHeightLiftsTheRootInCanvasUnits) {
    ASSERT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    Report("600");
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 300);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 0);
    EXPECT_TRUE(outside->gameObject()->activeSelf());
    // Height zero means a closed keyboard: the root returns to 0 and the detector is switched off,
    // so it no longer catches taps.
    Report("0");
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 0);
    EXPECT_FALSE(outside->gameObject()->activeSelf());
}

TEST_F(NativeKeyboardHeightAdjusterTest, FocusingLiftsAndATapOutsideClosesTheKeyboard) {
    // 0.4 of 2668 is 1067.2, taken as 1067 whole pixels, which at scale 2 lifts the panel by
    // 533.5.
    field->Focus();
    clock.Advance();
    // The on-screen keyboard's 0.4 of 2668 pixels.
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 1067 / 2.0f);
    ASSERT_TRUE(outside->gameObject()->activeSelf());

    // Drops the calls that focusing made, so that back() below can only come from the tap.
    native->ClearCalls();
    Engine::PointerEventData tap;
    tap.SetPosition({10, 10});
    // Pressed and released at one point, so the gesture has no drag in it.
    tap.SetPressPosition({10, 10});
    outside->OnPointerDown(tap);
    outside->OnPointerUp(tap);
    ASSERT_FALSE(native->Calls().empty());
    EXPECT_EQ(native->Calls().back().method, "unFocus");
    clock.Advance();
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 0);
    EXPECT_FALSE(outside->gameObject()->activeSelf());
}

TEST_F(NativeKeyboardHeightAdjusterTest, NothingIsHeardAfterTheAdjusterIsGone) {
    // The frame after Destroy lets the removal finish before the report. The field still exists
    // and receives the height, but the panel must stay put.
    Engine::Object::Destroy(adjuster);
    clock.Advance();
    Report("600");
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 0);
}

}  // namespace
}  // namespace Tamsine::TestKeyboardAdjuster
