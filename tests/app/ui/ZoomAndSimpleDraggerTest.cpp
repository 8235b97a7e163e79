/*
 * Drives a drag handler and a zoom handler by calling their event methods directly with hand-built
 * pointer and pinch data, then reads the moved or scaled rectangle back. Both test tables build
 * fresh objects for each case, so no position or scale carries over from one case to the next. The
 * expected values are limits worked out from sizes, pivots and insets, and they hold only while
 * the rectangles are built as they are here.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ui/deco/RectZoom.h"
#include "app/ui/deco/SimpleDragger.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/input/PinchProcessor.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEventData.h"

namespace ZoomAndSimpleDraggerTesting {

using Engine::Vector2;

// With both anchors on the parent's centre, the size delta is the real size and the anchored
// position runs from the parent's centre to the pivot.
Engine::RectTransform* MakeRectOfZoomTest(const std::string& name, Engine::Transform* parent, Vector2 size, Vector2 pivot) {
    auto* rect = static_cast<Engine::RectTransform*>(Engine::GameObject::CreateUI(name, parent)->transform());
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    return rect;
}

// The range of 300 by 200 less insets of 10 spans -140 to 140 and -90 to 90. The pivot decides how
// much of the 100 by 50 rectangle lies beyond it: a lower-left pivot stops at 140 - 100 = 40 and
// 90 - 50 = 40, an upper-right one at -140 + 100 = -40 and -90 + 50 = -40.
TEST(SimpleDraggerTest, KeepsTheRectangleInsideTheRangeLessTheInsets) {
    struct Case {
        const char* name;
        Vector2 pivot;
        Vector2 to;
        Vector2 expected;
    } cases[] = {
        {"centre pivot inside", {0.5f, 0.5f}, {20, -30}, {20, -30}},
        {"lower-left pivot far up right", {0, 0}, {1000, 1000}, {40, 40}},
        {"lower-left pivot far down left", {0, 0}, {-1000, -1000}, {-140, -90}},
        {"upper-right pivot far up right", {1, 1}, {1000, 1000}, {140, 90}},
        {"upper-right pivot far down left", {1, 1}, {-1000, -1000}, {-40, -40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::TestClock clock;
        Engine::Screen::SetResolution(750, 1334);
        // The canvas gets the same size as the screen, so a pointer step of 20 pixels is a step of
        // 20 canvas units.
        Tamsine::CanvasExtension::SetStaticValues({750, 1334});
        Engine::GameObject* root = Engine::GameObject::CreateUI("Root");
        auto* range = MakeRectOfZoomTest("range", root->transform(), {300, 200}, {0.5f, 0.5f});
        auto* dragged = MakeRectOfZoomTest("dragged", root->transform(), {100, 50}, c.pivot);
        auto* dragger = dragged->gameObject()->AddComponent<Tamsine::SimpleDragger>();
        dragger->rectRange = range;
        dragger->offsetLeft = dragger->offsetRight = dragger->offsetTop = dragger->offsetBottom = 10;
        Engine::PointerEventData data;
        // Canvas positions are screen points less the canvas centre.
        data.SetPosition({375, 667});
        // The drag begins at the canvas centre, canvas position zero, so an unclamped drag ends
        // exactly at the case's target.
        dragger->OnBeginDrag(data);
        data.SetPosition({375 + c.to.x, 667 + c.to.y});
        dragger->OnDrag(data);
        const Engine::Vector3 at = dragged->localPosition();
        EXPECT_NEAR(at.x, c.expected.x, 1e-3);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3);
        // The canvas size is static and would outlive this test, so it is zeroed after each case.
        Tamsine::CanvasExtension::SetStaticValues({0, 0});
    }
}

// The free travel is (scale - 1) times the picture's size, centred on its rest position. At scale
// 2 that is 400 across, so x runs from -200 to 200, and 300 down, so y runs from -300 to 0 around
// -150. The last case stays within both limits and simply adds its delta: -150 + 20 = -130.
TEST(RectZoomTest, PansOnlyAsFarAsThePictureStillCoversItsFrame) {
    struct Case {
        float scale;
        Vector2 delta;
        Vector2 expected;
    } cases[] = {
        // At scale 1 the picture cannot move.
        {1, {50, 50}, {0, -150}},
        {1, {-50, -50}, {0, -150}},
        // At scale 2 it moves half its width either way, and from its centre at the frame's top to
        // a whole height down.
        {2, {1000, 1000}, {200, 0}},
        {2, {-1000, -1000}, {-200, -300}},
        {2, {30, 20}, {30, -130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.delta.x));
        Engine::TestClock clock;
        Engine::GameObject* frame = Engine::GameObject::CreateUI("Frame");
        auto* picture = MakeRectOfZoomTest("picture", frame->transform(), {400, 300}, {0.5f, 0.5f});
        // Anchored to the frame's top, the centre pivot rests half the picture's height down,
        // which is the -150 set below.
        picture->SetAnchorMin({0.5f, 1});
        picture->SetAnchorMax({0.5f, 1});
        picture->SetAnchoredPosition({0, -150});
        picture->SetLocalScale({c.scale, c.scale, 1});
        auto* zoom = frame->AddComponent<Tamsine::UI::RectZoom>();
        zoom->targetRect = picture;
        Engine::PointerEventData data;
        data.SetDelta(c.delta);
        zoom->OnDrag(data);
        EXPECT_EQ(picture->anchoredPosition(), Vector2(0, -150)) << "nothing moves before it is enabled";
        zoom->SetEnable(true);
        zoom->OnDrag(data);
        EXPECT_EQ(picture->anchoredPosition(), c.expected);
    }
}

TEST(RectZoomTest, PinchesScaleWithinOneAndTheMaximum) {
    Engine::TestClock clock;
    Engine::GameObject* frame = Engine::GameObject::CreateUI("Frame");
    auto* picture = MakeRectOfZoomTest("picture", frame->transform(), {400, 300}, {0.5f, 0.5f});
    // A depth scale unlike the other two shows that pinching leaves z alone.
    picture->SetLocalScale({1, 1, 0.5f});
    auto* zoom = frame->AddComponent<Tamsine::UI::RectZoom>();
    zoom->targetRect = picture;
    zoom->maxScale = 3;
    zoom->SetEnable(true);
    using Tamsine::Input::PinchStatus;
    // A pinch of 50 takes the scale from 1 to 1.5; the next one, of 500, is held at the maximum of
    // 3.
    zoom->OnPinch({PinchStatus::Running, {}, 50});
    EXPECT_EQ(picture->localScale(), Engine::Vector3(1.5f, 1.5f, 0.5f));
    zoom->OnPinch({PinchStatus::Running, {}, 500});
    EXPECT_EQ(picture->localScale().x, 3);
    // A large inward pinch stops at 1 instead of going negative, also when its status is Abort.
    zoom->OnPinch({PinchStatus::Abort, {}, -900});
    EXPECT_EQ(picture->localScale().x, 1);
}

}  // namespace ZoomAndSimpleDraggerTesting
