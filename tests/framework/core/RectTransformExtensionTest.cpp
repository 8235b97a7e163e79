/*
 * Checks the helpers that place a RectTransform by alignment and by stretch presets. Both tests
 * walk a table of cases: the loop puts the position back, runs one helper and compares anchors,
 * pivot, size and position with the row. The two families treat the rest of the rect in opposite
 * ways: an alignment zeroes the position and keeps the size, a stretch keeps the position and
 * replaces the size. The rect comes from the fixture, so it is new for each test but shared by the
 * cases within one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/core/RectTransformExtension.h"

namespace Brivel {
namespace {

using Engine::RectTransform;
using Engine::TextAnchor;
using Engine::Vector2;

class RectTransformExtensionTest : public ::testing::Test {
protected:
    RectTransformExtensionTest() {
        // The downcast is unchecked, so it relies on CreateUI giving the object a RectTransform.
        rect = static_cast<RectTransform*>(Engine::GameObject::CreateUI("rect")->transform());
        // Position and size start away from zero, so that a helper that zeroes a value can be told
        // from one that leaves it alone.
        rect->SetAnchoredPosition({30, 40});
        rect->SetSizeDelta({7, 9});
    }
    Engine::TestClock clock;
    RectTransform* rect = nullptr;
};

struct AlignmentCase {
    TextAnchor anchor;
    Vector2 point;
};

TEST_F(RectTransformExtensionTest, AlignmentPutsAnchorsAndPivotOnThePointAndTheRectOnIt) {
    const AlignmentCase cases[] = {
        {TextAnchor::UpperLeft, {0, 1}},     {TextAnchor::UpperCenter, {0.5f, 1}},   {TextAnchor::UpperRight, {1, 1}},
        {TextAnchor::MiddleLeft, {0, 0.5f}}, {TextAnchor::MiddleCenter, {0.5f, 0.5f}}, {TextAnchor::MiddleRight, {1, 0.5f}},
        {TextAnchor::LowerLeft, {0, 0}},     {TextAnchor::LowerCenter, {0.5f, 0}},   {TextAnchor::LowerRight, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        // The previous case left the position at zero. Without this reset the later cases would
        // pass even if SetAlignment did not touch it.
        rect->SetAnchoredPosition({30, 40});
        RectTransformExtension::SetAlignment(rect, c.anchor);
        EXPECT_EQ(rect->anchorMin(), c.point);
        EXPECT_EQ(rect->anchorMax(), c.point);
        EXPECT_EQ(rect->pivot(), c.point);
        EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));
        // The size is set once in the fixture, so it has to survive all nine calls.
        EXPECT_EQ(rect->sizeDelta(), Vector2(7, 9));
    }
    // A value outside the handled anchors throws instead of falling back to some alignment.
    EXPECT_THROW(RectTransformExtension::SetAlignment(rect, static_cast<TextAnchor>(9)), Engine::ArgumentOutOfRangeException);
}

struct StretchCase {
    const char* name;
    // A lambda hides the differing argument lists, so that presets with and without a pivot fit
    // one table.
    std::function<void(RectTransform*)> preset;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta;
};

TEST_F(RectTransformExtensionTest, StretchPresetsSetAnchorsPivotAndSizeButKeepThePosition) {
    using E = RectTransformExtension;
    // The size is 0 on the axis where the anchors span the parent and the given thickness on the
    // other: TopStretch(r, 120) gives anchors (0, 1) to (1, 1) and size (0, 120). Without a pivot
    // argument the pivot sits centred on the anchored edge or line.
    const StretchCase cases[] = {
        {"Stretch", [](RectTransform* r) { E::Stretch(r); }, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}},
        {"Top", [](RectTransform* r) { E::TopStretch(r, 120); }, {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}},
        {"TopPivot", [](RectTransform* r) { E::TopStretch(r, {0, 0}, 120); }, {0, 1}, {1, 1}, {0, 0}, {0, 120}},
        {"Middle", [](RectTransform* r) { E::MiddleStretch(r, 50); }, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 50}},
        {"MiddlePivot", [](RectTransform* r) { E::MiddleStretch(r, {1, 1}, 50); }, {0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 50}},
        {"Bottom", [](RectTransform* r) { E::BottomStretch(r, 80); }, {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}},
        {"BottomPivot", [](RectTransform* r) { E::BottomStretch(r, {0.2f, 0.3f}, 80); }, {0, 0}, {1, 0}, {0.2f, 0.3f}, {0, 80}},
        {"Left", [](RectTransform* r) { E::LeftStretch(r, 60); }, {0, 0}, {0, 1}, {0, 0.5f}, {60, 0}},
        {"LeftPivot", [](RectTransform* r) { E::LeftStretch(r, {1, 0}, 60); }, {0, 0}, {0, 1}, {1, 0}, {60, 0}},
        {"Center", [](RectTransform* r) { E::CenterStretch(r, 40); }, {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {40, 0}},
        {"CenterPivot", [](RectTransform* r) { E::CenterStretch(r, {0, 1}, 40); }, {0.5f, 0}, {0.5f, 1}, {0, 1}, {40, 0}},
        {"Right", [](RectTransform* r) { E::RightStretch(r, 30); }, {1, 0}, {1, 1}, {1, 0.5f}, {30, 0}},
        {"RightPivot", [](RectTransform* r) { E::RightStretch(r, {0, 0}, 30); }, {1, 0}, {1, 1}, {0, 0}, {30, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rect->SetAnchoredPosition({30, 40});
        c.preset(rect);
        EXPECT_EQ(rect->anchorMin(), c.anchorMin);
        EXPECT_EQ(rect->anchorMax(), c.anchorMax);
        EXPECT_EQ(rect->pivot(), c.pivot);
        // The size left by the previous case must be overwritten on both axes: Left starts from
        // (0, 80) and has to reach (60, 0).
        EXPECT_EQ(rect->sizeDelta(), c.sizeDelta);
        EXPECT_EQ(rect->anchoredPosition(), Vector2(30, 40));
    }
    EXPECT_THROW(E::Stretch(nullptr), Engine::ArgumentNullException);
}

}  // namespace
}  // namespace Brivel
