/*
 * Runs DOBezierPath under a test clock and checks where the transform is at chosen times, where
 * the path begins, and when the tween ends or is refused. Path points come in groups of three, the
 * segment's end first and then its two control points; a segment begins where the previous one
 * ended, and the first begins at the transform's own position. Inner positions are compared with a
 * tolerance, the final one without.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/PathTweens.h"
#include "engine/tween/Tweens.h"

namespace PathTweensTest {
namespace {

using namespace Engine;

// Streams the whole vector on a failure, so one wrong component is seen beside the other two.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

TEST(PathTweensTest, SpeedAlongThePathIsConstantWhateverTheControlPoints) {
    TestClock clock;
    GameObject* object = GameObject::Create("Mover");
    // Both control points at the start: the curve's own parameter crawls, then rushes (10 t^3).
    DOBezierPath(object->transform(), {{10, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 1).SetEase(Ease::Linear);
    clock.Advance(0.25);
    // Using time directly as the curve parameter would give 10 · 0.25³ ≈ 0.16 here. An even speed
    // along the length gives 2.5.
    ExpectNear(object->transform()->position(), {2.5f, 0, 0}, 0.1f);
    clock.Advance(0.25);
    ExpectNear(object->transform()->position(), {5, 0, 0}, 0.1f);
    clock.Advance(0.5);
    EXPECT_EQ(object->transform()->position(), Vector3(10, 0, 0));
}

TEST(PathTweensTest, SegmentsFollowEachOtherInThreeDimensionsFromWhereTheTransformIsAtStart) {
    TestClock clock;
    GameObject* object = GameObject::Create("Mover");
    // Two straight segments of length 10 each: up z, then up y.
    const std::vector<Vector3> path = {{5, 0, 10}, {5, 0, 10.0f / 3}, {5, 0, 20.0f / 3},
                                       {5, 10, 10}, {5, 10.0f / 3, 10}, {5, 20.0f / 3, 10}};
    // Control points at the thirds of a straight line keep its parameter even. They assume a start
    // at (5, 0, 0), which holds only once the object has been moved below.
    auto tween = DOBezierPath(object->transform(), path, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    // Moved during the delay: the path starts from here.
    object->transform()->SetPosition({5, 0, 0});
    // This step uses up the delay exactly. The next 0.5 s covers half of the total length of 20,
    // which is the joint between the segments; 0.25 s more adds 5 units up y.
    clock.Advance(0.5);
    clock.Advance(0.5);
    ExpectNear(object->transform()->position(), {5, 0, 10}, 0.01f);
    clock.Advance(0.25);
    ExpectNear(object->transform()->position(), {5, 5, 10}, 0.01f);
    clock.Advance(0.25);
    EXPECT_EQ(object->transform()->position(), Vector3(5, 10, 10));
    EXPECT_FALSE(tween.IsActive());
}

TEST(PathTweensTest, TheTweenTargetsTheTransformAndStopsWithIt) {
    TestClock clock;
    GameObject* object = GameObject::Create("Mover");
    auto tween = DOBezierPath(object->transform(), {{1, 1, 1}, {0, 1, 0}, {1, 0, 1}}, 1);
    clock.Advance(0.1);
    Object::DestroyImmediate(object);
    // One more frame runs before the check, so the test does not settle whether the tween ends at
    // the destruction or in the following step.
    clock.Advance(0.1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(PathTweensTest, BadArgumentsAreRefused) {
    TestClock clock;
    GameObject* object = GameObject::Create("Mover");
    EXPECT_THROW(DOBezierPath(nullptr, {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 1), ArgumentNullException);
    EXPECT_THROW(DOBezierPath(object->transform(), {}, 1), ArgumentException);
    // Two points do not fill a group of three.
    EXPECT_THROW(DOBezierPath(object->transform(), {{1, 0, 0}, {0, 0, 0}}, 1), ArgumentException);
    // The last argument may be left out, as in the calls above, but 0 is refused.
    EXPECT_THROW(DOBezierPath(object->transform(), {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 1, 0), ArgumentException);
    // A refused call must throw before it registers a tween, or the count would not be 0.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Object::DestroyImmediate(object);
}

}  // namespace
}  // namespace PathTweensTest
