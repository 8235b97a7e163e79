/*
 * Checks geometry helpers for UI rectangles: hit tests, overlap, canvas scale, screen rectangles,
 * pointer distances and small setters. The fixture builds either a root rectangle with known world
 * edges or a canvas whose scale follows the screen size. Tests then compare the helpers' results
 * with numbers worked out from those inputs. Where the scale matters, the screen resolution is set
 * before the canvas is built.
 */
#include <gtest/gtest.h>

#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerEventData.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;
using Corners = RectTransformUtil::Corners;

// Bottom-left, top-left, top-right, bottom-right of an unrotated rectangle.
Corners Box(float x0, float y0, float x1, float y1) { return {{{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}}}; }

// The builders create scene objects through the engine and hand back plain pointers, which the
// tests never delete.
class RectTransformUtilTest : public ::testing::Test {
protected:
    // A root rectangle (no canvas) whose world rect is exactly the given box.
    RectTransform* Rect(float x0, float y0, float x1, float y1) {
        auto* rect = static_cast<RectTransform*>(Engine::GameObject::CreateUI("rect")->transform());
        // With the pivot at the bottom-left, the position is that corner and the size extends
        // right and up. Rect(100, 100, 300, 200) is thus 200 by 100, placed at (100, 100).
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({x1 - x0, y1 - y0});
        rect->SetPosition({x0, y0, 0});
        return rect;
    }
    static Engine::PointerEventData PointerAt(Vector2 position) {
        Engine::PointerEventData data;
        data.SetPosition(position);
        return data;
    }
    // An overlay canvas scaled with the screen against `reference`, expanding.
    Engine::Canvas* ScaledCanvas(Vector2 reference) {
        auto* go = Engine::GameObject::CreateUI("canvas");
        auto* canvas = go->AddComponent<Engine::Canvas>();
        auto* scaler = go->AddComponent<Engine::CanvasScaler>();
        scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetScreenMatchMode(Engine::CanvasScaler::ScreenMatchMode::Expand);
        scaler->SetReferenceResolution(reference);
        return canvas;
    }
    Engine::TestClock clock;
};

TEST_F(RectTransformUtilTest, PointsInsideAQuadrilateral) {
    const Corners box = Box(0, 0, 100, 50);
    EXPECT_TRUE(RectTransformUtil::IsPointInsideRect({50, 25, 0}, box));
    EXPECT_TRUE(RectTransformUtil::IsPointInsideRect({1, 49, 99}, box));  // z is ignored
    EXPECT_FALSE(RectTransformUtil::IsPointInsideRect({150, 25, 0}, box));
    EXPECT_FALSE(RectTransformUtil::IsPointInsideRect({50, -1, 0}, box));
    // The corners run bottom, left, top, right, the same turning direction as Box. The point (5,
    // 5) lies in the diamond's bounding box but outside its edges, so a plain min/max test would
    // wrongly accept it.
    const Corners diamond = {{{50, 0, 0}, {0, 50, 0}, {50, 100, 0}, {100, 50, 0}}};
    EXPECT_TRUE(RectTransformUtil::IsPointInsideRect({50, 50, 0}, diamond));
    EXPECT_FALSE(RectTransformUtil::IsPointInsideRect({5, 5, 0}, diamond));
}

// The bars cross in the square from 40 to 60 on both axes, yet neither has a corner in the other.
// Testing corners alone would miss this, so the edges must be considered as well.
TEST_F(RectTransformUtilTest, APlusSignOverlapsWithoutACornerInsideEither) {
    const Corners tall = Box(40, 0, 60, 100);
    const Corners wide = Box(0, 40, 100, 60);
    for (const auto& c : tall) EXPECT_FALSE(RectTransformUtil::IsPointInsideRect(c, wide));
    for (const auto& c : wide) EXPECT_FALSE(RectTransformUtil::IsPointInsideRect(c, tall));
    EXPECT_TRUE(RectTransformUtil::IsRectCross(tall, wide));
    EXPECT_TRUE(RectTransformUtil::IsRectCross(wide, tall));
    EXPECT_FALSE(RectTransformUtil::IsRectCross(Box(0, 0, 10, 10), Box(20, 20, 30, 30)));

    // The same cross goes through real transforms, followed by a pair sharing the 40 to 50 square
    // and a pair with a gap of 10 in x.
    EXPECT_TRUE(RectTransformUtil::IsOverlapping(*Rect(40, 0, 60, 100), *Rect(0, 40, 100, 60)));
    EXPECT_TRUE(RectTransformUtil::IsOverlapping(*Rect(0, 0, 50, 50), *Rect(40, 40, 90, 90)));
    EXPECT_FALSE(RectTransformUtil::IsOverlapping(*Rect(0, 0, 50, 50), *Rect(60, 0, 90, 50)));
}

// The width ratio is 1080 / 750 = 1.44 and the height ratio 1920 / 1334 = 1.43928. Expand takes
// the smaller, so the whole reference area still fits on the screen.
TEST_F(RectTransformUtilTest, TheScaleFactorExpandsToTheSmallerRatio) {
    Engine::Screen::SetResolution(1080, 1920);
    Engine::Canvas* canvas = ScaledCanvas({750, 1334});
    auto* element = Engine::GameObject::CreateUI("element", canvas->transform())->transform();
    EXPECT_NEAR(RectTransformUtil::GetScaleFactor(*static_cast<RectTransform*>(element)), 1.4392804f, 1e-6);
    // A rectangle under no canvas has no scaler to consult and counts as unscaled.
    EXPECT_EQ(RectTransformUtil::GetScaleFactor(*Rect(0, 0, 1, 1)), 1.0f);
}

TEST_F(RectTransformUtilTest, AnotherScalerSettingIsLoggedAndCountsAsOne) {
    // The capture has to exist before GetScaleFactor runs, since that call writes the error.
    Engine::Testing::LogCapture capture;
    Engine::Canvas* canvas = ScaledCanvas({750, 1334});
    canvas->GetComponent<Engine::CanvasScaler>()->SetScreenMatchMode(
        Engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    auto* element = static_cast<RectTransform*>(Engine::GameObject::CreateUI("e", canvas->transform())->transform());
    EXPECT_EQ(RectTransformUtil::GetScaleFactor(*element), 1.0f);
    EXPECT_TRUE(capture.Contains(Engine::LogType::Error,
                                 "UiScaleMode:ScaleWithScreenSize MatchMode:MatchWidthOrHeight の計算は対応していません"));
}

// The scale is 2 (1000 / 500 and 1600 / 800), so the 100 by 50 element covers 200 by 100 pixels
// around (500, 800). Its left edge is 500 - 100 = 400. Its top edge is at 850 from the bottom,
// which is 1600 - 850 = 750 from the top.
TEST_F(RectTransformUtilTest, TheScreenRectOfAnOverlayElementIsMeasuredFromTheTop) {
    Engine::Screen::SetResolution(1000, 1600);
    Engine::Canvas* canvas = ScaledCanvas({500, 800});
    auto* element = static_cast<RectTransform*>(Engine::GameObject::CreateUI("e", canvas->transform())->transform());
    element->SetSizeDelta({100, 50});
    Engine::Canvas::ForceUpdateCanvases();
    // These stop the test early if the canvas has not placed the element at the screen centre,
    // since the expected rectangle rests on that.
    ASSERT_NEAR(element->position().x, 500, 1e-3);
    ASSERT_NEAR(element->position().y, 800, 1e-3);

    const Engine::Rect screen = RectTransformUtil::GetScreenRect(*element);
    EXPECT_NEAR(screen.x(), 400, 1e-3);
    EXPECT_NEAR(screen.y(), 750, 1e-3);
    EXPECT_NEAR(screen.width(), 200, 1e-3);
    EXPECT_NEAR(screen.height(), 100, 1e-3);
}

// The Left functions measure how far the pointer is past the right edge, and the Right functions
// how far it is past the left one. Up and down use the top and bottom edges directly. A side that
// is not passed gives 0, not a negative distance.
TEST_F(RectTransformUtilTest, PointerSidesArePairedWithTheOppositeEdges) {
    RectTransform* rect = Rect(100, 100, 300, 200);
    // x = 330 is 30 past the right edge at 300, while y = 150 lies within the height.
    const auto right = PointerAt({330, 150});
    EXPECT_TRUE(RectTransformUtil::IsLeftSideOver(*rect, right));
    EXPECT_FLOAT_EQ(RectTransformUtil::LeftSideDelta(*rect, right), 30);
    EXPECT_FALSE(RectTransformUtil::IsRightSideOver(*rect, right));
    EXPECT_FLOAT_EQ(RectTransformUtil::RightSideDelta(*rect, right), 0);
    EXPECT_FALSE(RectTransformUtil::Contains(*rect, right));

    // Both axes are outside at once and are measured separately: 100 - 90 = 10 to the left and 100
    // - 80 = 20 below.
    const auto leftBelow = PointerAt({90, 80});
    EXPECT_TRUE(RectTransformUtil::IsRightSideOver(*rect, leftBelow));
    EXPECT_FLOAT_EQ(RectTransformUtil::RightSideDelta(*rect, leftBelow), 10);
    EXPECT_TRUE(RectTransformUtil::IsDownsideOver(*rect, leftBelow));
    EXPECT_FLOAT_EQ(RectTransformUtil::DownsideDelta(*rect, leftBelow), 20);
    EXPECT_FALSE(RectTransformUtil::IsUpsideOver(*rect, leftBelow));
    EXPECT_FLOAT_EQ(RectTransformUtil::UpsideDelta(*rect, leftBelow), 0);

    const auto above = PointerAt({200, 250});
    EXPECT_TRUE(RectTransformUtil::IsUpsideOver(*rect, above));
    EXPECT_FLOAT_EQ(RectTransformUtil::UpsideDelta(*rect, above), 50);
    EXPECT_TRUE(RectTransformUtil::Contains(*rect, PointerAt({300, 200})));  // edges count
}

// Extents are half the size, so a 100 by 100 rectangle has extents of 50. Containment allows a
// shared edge, as at x = 100, but not x = 110.
TEST_F(RectTransformUtilTest, BoundsAndContainment) {
    RectTransform* outer = Rect(0, 0, 100, 100);
    const Engine::Bounds bounds = RectTransformUtil::GetBounds(*outer);
    EXPECT_EQ(bounds.center, Vector3(50, 50, 0));
    EXPECT_EQ(bounds.extents, Vector3(50, 50, 0));
    EXPECT_TRUE(RectTransformUtil::Contains(*outer, *Rect(10, 10, 100, 90)));
    EXPECT_FALSE(RectTransformUtil::Contains(*outer, *Rect(10, 10, 110, 90)));
}

TEST_F(RectTransformUtilTest, SmallSetters) {
    RectTransform* rect = Rect(0, 0, 10, 10);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    // The arguments are left, top, right and bottom insets. The right and top ones are stored
    // negated because offsetMax is measured from the upper-right anchor, so 3 and 2 become (-3,
    // -2).
    RectTransformUtil::SetStretchedRectOffset(*rect, 1, 2, 3, 4);
    EXPECT_EQ(rect->offsetMin(), Vector2(1, 4));
    EXPECT_EQ(rect->offsetMax(), Vector2(-3, -2));
    // Only the x part of offsetMax changes; the top inset of 2 must survive.
    RectTransformUtil::SetStretchedRectRight(*rect, 7);
    EXPECT_EQ(rect->offsetMax(), Vector2(-7, -2));

    rect->SetAnchoredPosition({5, 6});
    // With the flag the value is added, 5 + 10 = 15. Without it, on the next line, 3 replaces the
    // old 6.
    RectTransformUtil::SetAnchoredPositionX(*rect, 10, true);
    RectTransformUtil::SetAnchoredPositionY(*rect, 3);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(15, 3));
    rect->SetSizeDelta({20, 30});
    RectTransformUtil::SetWidth(*rect, 50);
    RectTransformUtil::SetHeight(*rect, 60);
    EXPECT_EQ(rect->sizeDelta(), Vector2(50, 60));
}

}  // namespace
}  // namespace Tamsine
