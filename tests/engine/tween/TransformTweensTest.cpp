/*
 * Checks that the transform shortcuts tween the right property from its current value, target
 * their transform and refuse null. Stage gives each test a UI object under a shifted parent, and a
 * table pairs each shortcut with a reader and the values expected half way and at the end. Further
 * tests cover the direction of rotation, killing by target and destroying the object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

// A UI object under a parent moved to (10, 0, 0), so world and local positions differ.
struct Stage {
    // The members are initialised in this order and each needs the one before it. The cast relies
    // on CreateUI giving the object a RectTransform.
    GameObject* parent = GameObject::CreateUI("Parent");
    GameObject* object = GameObject::CreateUI("Object", parent->transform());
    RectTransform* rect = static_cast<RectTransform*>(object->transform());

    Stage() {
        // The parent moves first and the child's local position is set afterwards, so the child
        // ends at local (0, 0, 0) and world (10, 0, 0).
        parent->transform()->SetPosition({10, 0, 0});
        rect->SetLocalPosition({0, 0, 0});
        rect->SetSizeDelta({100, 50});
    }
};

}  // namespace

TEST(TransformTweensTest, EachShortcutTweensItsProperty) {
    struct Case {
        std::string name;
        std::function<Tween(RectTransform*)> start;
        std::function<Vector3(RectTransform*)> read;
        Vector3 half, end;
    };
    // The half values follow from the start values in Stage: DOMove goes from world x 10 to 12 and
    // passes 11, DOLocalMove starts from local 0, and DOSizeDelta goes from (100, 50) to (200, 0)
    // through (150, 25).
    const std::vector<Case> cases = {
        {"DOMove", [](RectTransform* t) { return DOMove(t, {12, 4, 0}, 1); },
         [](RectTransform* t) { return t->position(); }, {11, 2, 0}, {12, 4, 0}},
        {"DOLocalMove", [](RectTransform* t) { return DOLocalMove(t, {2, 4, 6}, 1); },
         [](RectTransform* t) { return t->localPosition(); }, {1, 2, 3}, {2, 4, 6}},
        {"DOScale", [](RectTransform* t) { return DOScale(t, {3, 0, 1}, 1); },
         [](RectTransform* t) { return t->localScale(); }, {2, 0.5f, 1}, {3, 0, 1}},
        {"DOScale uniform", [](RectTransform* t) { return DOScale(t, 2.0f, 1); },
         [](RectTransform* t) { return t->localScale(); }, {1.5f, 1.5f, 1.5f}, {2, 2, 2}},
        {"DOAnchorPos", [](RectTransform* t) { return DOAnchorPos(t, {20, -40}, 1); },
         [](RectTransform* t) { return Vector3(t->anchoredPosition()); }, {10, -20, 0}, {20, -40, 0}},
        {"DOSizeDelta", [](RectTransform* t) { return DOSizeDelta(t, {200, 0}, 1); },
         [](RectTransform* t) { return Vector3(t->sizeDelta()); }, {150, 25, 0}, {200, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        // A new stage for each case, so no shortcut starts from values that an earlier one left
        // behind.
        Stage stage;
        auto tween = c.start(stage.rect).SetEase(Ease::Linear);
        clock.Advance(0.5);
        EXPECT_EQ(c.read(stage.rect), c.half) << c.read(stage.rect);
        clock.Advance(0.5);
        EXPECT_EQ(c.read(stage.rect), c.end) << c.read(stage.rect);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST(TransformTweensTest, LocalRotateTakesTheShortWayRound) {
    TestClock clock;
    Stage stage;
    stage.rect->SetLocalEulerAngles({0, 0, 350});
    DOLocalRotate(stage.rect, {0, 0, 30}, 1).SetEase(Ease::Linear);
    clock.Advance(0.25);  // 350 + 40 · 0.25 = 360
    // The long way round would be at 350 - 320 · 0.25 = 270 here. Comparing rotations by the angle
    // between them avoids telling 360 from 0.
    EXPECT_LT(Quaternion::Angle(stage.rect->localRotation(), Quaternion::Euler(0, 0, 0)), 0.01f);
    clock.Advance(0.75);
    EXPECT_LT(Quaternion::Angle(stage.rect->localRotation(), Quaternion::Euler(0, 0, 30)), 0.01f);
}

TEST(TransformTweensTest, ShortcutsTargetTheirTransform) {
    TestClock clock;
    Stage stage;
    int killed = 0;
    auto move = DOLocalMove(stage.rect, {4, 0, 0}, 1).SetEase(Ease::Linear).OnKill([&] { ++killed; });
    auto size = DOSizeDelta(stage.rect, {0, 0}, 1);
    auto other = DOScale(stage.parent->transform(), 2.0f, 1);
    clock.Advance(0.5);
    // The target is the transform itself. The two tweens on it are counted and brought to their
    // ends, while the one on the parent's transform goes on.
    EXPECT_EQ(Tweens::Kill(stage.rect, true), 2);
    EXPECT_EQ(stage.rect->localPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(other.IsActive());

    // Destroying the object stops the tweens of its transform without completing them.
    auto later = DOLocalMove(stage.parent->transform(), {0, 0, 0}, 1);
    // Both remaining tweens target the parent's transform: one has been running, the other has not
    // had its first frame yet. Both must be gone after the next frame.
    Object::DestroyImmediate(stage.parent);
    clock.Advance(0.5);
    EXPECT_FALSE(other.IsActive());
    EXPECT_FALSE(later.IsActive());
    EXPECT_FALSE(later.IsComplete());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(TransformTweensTest, NullTransformIsRefused) {
    TestClock clock;
    EXPECT_THROW(DOMove(nullptr, {}, 1), ArgumentNullException);
    EXPECT_THROW(DOAnchorPos(nullptr, {}, 1), ArgumentNullException);
    // The null check must come before a tween is registered.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
