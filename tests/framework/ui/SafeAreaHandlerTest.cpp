/*
 * Checks how a screen's safe area is turned into insets in canvas units and into anchors, and how
 * these are applied to elements. The handler takes the canvas size, the screen size and the safe
 * rectangle in screen pixels. Reduction then pulls an element's anchors inward, while Expansion
 * moves its offsets outward by the chosen insets. Expected values are worked out from the
 * rectangle's position and size, with y counted from the bottom.
 */
#include <gtest/gtest.h>

#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/SafeAreaHandler.h"

namespace Brivel::UI {
namespace {

using Engine::Rect;
using Engine::Vector2;

class SafeAreaHandlerTest : public ::testing::Test {
protected:
    // Anchored to the full parent with zero offsets, so any offset read after Expansion comes from
    // Expansion alone.
    Engine::RectTransform* Element(Vector2 scale = {1, 1}) {
        auto* go = Engine::GameObject::CreateUI("element");
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        rect->SetLocalScale({scale.x, scale.y, 1});
        return rect;
    }
    Engine::TestClock clock;
};

TEST_F(SafeAreaHandlerTest, ANotchedPhoneGivesInsetsInCanvasUnitsAndFractionalAnchors) {
    // The width ratio 750 / 1125 = 0.6667 is larger than the height ratio 0.5476 and scales both
    // axes. The bottom is 102 * 0.6667 = 68, and the top is (2436 - 102 - 2202) * 0.6667 = 88.
    SafeAreaHandler handler({750, 1334}, {1125, 2436}, Rect(0, 102, 1125, 2202));
    EXPECT_NEAR(handler.SafeAreaSize().Top, 88, 1e-3);
    EXPECT_NEAR(handler.SafeAreaSize().Bottom, 68, 1e-3);
    EXPECT_NEAR(handler.SafeAreaSize().Left, 0, 1e-3);
    EXPECT_NEAR(handler.SafeAreaSize().Right, 0, 1e-3);
    EXPECT_NEAR(handler.anchorMin().x, 0, 1e-6);
    // Anchors are fractions of the screen and take no part in the canvas scaling: 102 / 2436 =
    // 0.04187 at the bottom, (102 + 2202) / 2436 = 0.94581 at the top.
    EXPECT_NEAR(handler.anchorMin().y, 0.0418719f, 1e-6);
    EXPECT_NEAR(handler.anchorMax().x, 1, 1e-6);
    EXPECT_NEAR(handler.anchorMax().y, 0.9458128f, 1e-6);

    auto* content = Element();
    handler.Reduction(content);
    EXPECT_NEAR(content->anchorMin().y, 0.0418719f, 1e-6);
    EXPECT_NEAR(content->anchorMax().y, 0.9458128f, 1e-6);
    EXPECT_EQ(content->anchorMin().x, 0);
    EXPECT_EQ(content->anchorMax().x, 1);
}

TEST_F(SafeAreaHandlerTest, TheLargerRatioScalesTheInsets) {
    // A wide screen: the width ratio (1.0) beats the height ratio (0.5).
    SafeAreaHandler handler({1000, 1000}, {1000, 2000}, Rect(10, 20, 970, 1900));
    // With the smaller ratio these would all be halved. Right is 1000 - 10 - 970 = 20, and top is
    // 2000 - 20 - 1900 = 80.
    EXPECT_NEAR(handler.SafeAreaSize().Left, 10, 1e-3);
    EXPECT_NEAR(handler.SafeAreaSize().Bottom, 20, 1e-3);
    EXPECT_NEAR(handler.SafeAreaSize().Right, 20, 1e-3);
    EXPECT_NEAR(handler.SafeAreaSize().Top, 80, 1e-3);
}

TEST_F(SafeAreaHandlerTest, WithoutInsetsReductionOnlyPullsAnchorsIntoTheScreenAndExpansionChangesNothing) {
    SafeAreaHandler handler({750, 1334}, {750, 1334}, Rect(0, 0, 750, 1334));
    EXPECT_EQ(handler.SafeAreaSize(), SafeAreaSize(0, 0, 0, 0));
    EXPECT_EQ(handler.anchorMin(), Vector2(0, 0));
    EXPECT_EQ(handler.anchorMax(), Vector2(1, 1));

    auto* rect = Element();
    // One coordinate of each anchor lies outside 0 to 1 and one inside, which shows that the outer
    // ones are pulled to the edge and the inner ones are kept.
    rect->SetAnchorMin({-0.5f, 0.25f});
    rect->SetAnchorMax({0.75f, 1.5f});
    handler.Reduction(rect);
    EXPECT_EQ(rect->anchorMin(), Vector2(0, 0.25f));
    EXPECT_EQ(rect->anchorMax(), Vector2(0.75f, 1));

    auto* other = Element();
    handler.Expansion(other, ExpansionDirection::All);
    EXPECT_EQ(other->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(other->offsetMax(), Vector2(0, 0));
}

TEST_F(SafeAreaHandlerTest, AnEmptySafeAreaLeavesTheLayoutAlone) {
    SafeAreaHandler handler({750, 1334}, {750, 1334}, Rect(0, 0, 0, 0));
    auto* rect = Element();
    // An anchor outside the screen makes the difference visible: a full screen area would pull it
    // to 0, as in the test above. Applying the empty area would also collapse the element to a
    // point.
    rect->SetAnchorMin({-0.5f, 0});
    handler.Reduction(rect);
    EXPECT_EQ(rect->anchorMin(), Vector2(-0.5f, 0));
}

// offsetMin and offsetMax are the offsets expected after one Expansion of an element that starts
// at zero.
struct ExpansionCase {
    const char* name;
    ExpansionDirection direction;
    Vector2 scale;
    Vector2 offsetMin;
    Vector2 offsetMax;
};

class SafeAreaExpansionTest : public SafeAreaHandlerTest, public ::testing::WithParamInterface<ExpansionCase> {};

// Insets: left 10, bottom 20, right 30, top 40 (canvas = screen).
TEST_P(SafeAreaExpansionTest, ExpansionAddsTheNamedInsetsDividedByTheElementsScale) {
    // Right is 1000 - 10 - 960 = 30, and top is 1000 - 20 - 940 = 40.
    SafeAreaHandler handler({1000, 1000}, {1000, 1000}, Rect(10, 20, 960, 940));
    const auto& c = GetParam();
    auto* rect = Element(c.scale);
    // Left and bottom are subtracted from offsetMin, right and top are added to offsetMax. At
    // scale 2 the left inset of 10 becomes 5, because the element's scale enlarges it again on
    // screen.
    handler.Expansion(rect, c.direction);
    EXPECT_NEAR(rect->offsetMin().x, c.offsetMin.x, 1e-4);
    EXPECT_NEAR(rect->offsetMin().y, c.offsetMin.y, 1e-4);
    EXPECT_NEAR(rect->offsetMax().x, c.offsetMax.x, 1e-4);
    EXPECT_NEAR(rect->offsetMax().y, c.offsetMax.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeAreaExpansionTest,
    ::testing::Values(ExpansionCase{"None", ExpansionDirection::None, {1, 1}, {0, 0}, {0, 0}},
                      ExpansionCase{"Top", ExpansionDirection::Top, {1, 1}, {0, 0}, {0, 40}},
                      ExpansionCase{"Bottom", ExpansionDirection::Bottom, {1, 1}, {0, -20}, {0, 0}},
                      ExpansionCase{"Right", ExpansionDirection::Right, {1, 1}, {0, 0}, {30, 0}},
                      ExpansionCase{"Left", ExpansionDirection::Left, {1, 1}, {-10, 0}, {0, 0}},
                      ExpansionCase{"All", ExpansionDirection::All, {1, 1}, {-10, -20}, {30, 40}},
                      ExpansionCase{"ScaleTwoGetsHalf", ExpansionDirection::All, {2, 2}, {-5, -10}, {15, 20}},
                      ExpansionCase{"ScaleZeroCountsAsOne", ExpansionDirection::All, {0, 0}, {-10, -20}, {30, 40}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SafeAreaHandlerTest, ExpandingTwiceStretchesTwice) {
    SafeAreaHandler handler({1000, 1000}, {1000, 1000}, Rect(0, 0, 1000, 960));
    auto* rect = Element();
    handler.Expansion(rect, ExpansionDirection::Top);
    // Expansion adds to the offsets it finds and keeps no record of earlier calls, so the top
    // inset of 40 counts twice and gives 80. A caller that wants it once must call it once or
    // reset the offsets.
    handler.Expansion(rect, ExpansionDirection::Top);
    EXPECT_NEAR(rect->offsetMax().y, 80, 1e-4);
    // Zero is replaced by 1 because the insets are divided by this value. A negative scale keeps
    // its sign.
    EXPECT_EQ(SafeAreaHandler::GetSafeScale(0), 1);
    EXPECT_EQ(SafeAreaHandler::GetSafeScale(-2), -2);
}

}  // namespace
}  // namespace Brivel::UI
