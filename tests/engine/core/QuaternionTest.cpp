#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Exceptions.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"

using namespace Engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

std::array<std::uint32_t, 4> Bits(Quaternion q) {
    return {std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z),
            std::bit_cast<std::uint32_t>(q.w)};
}

const float s30 = 0.5f;
const float c30 = std::sqrt(3.0f) / 2.0f;

}  // namespace

// Euler(x, y, z) turns around z first, then x, then y. Each row is worked out by hand applying
// the three turns in that order; rows with two turns would give another result in any other order.
TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{30, 0, 0}, {0, 0, 1}, {0, -s30, c30}},
        // z: x -> y; then x: y -> z.
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
        // z: x -> y; then y leaves y alone.
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        // x: y -> z; then y: z -> x.
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
        // z: x -> y; x: y -> z; y: z -> x.
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        {{0, 0, 30}, {1, 0, 0}, {c30, s30, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.euler.ToString());
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
        Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::up()) *
                              Quaternion::AngleAxis(c.euler.x, Vector3::right()) *
                              Quaternion::AngleAxis(c.euler.z, Vector3::forward());
        EXPECT_TRUE(Quaternion::Euler(c.euler) == composed);
    }
}

TEST(QuaternionTest, EulerAnglesComeBackInZeroTo360) {
    struct Case {
        Vector3 euler;
        Vector3 expected;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 370, 0}, {350, 10, 0}},
        {{80, 200, 300}, {80, 200, 300}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 0, -45}, {45, 0, 315}},
        // Just below 0: 360 in float, which wraps to 0.
        {{0, 0, -1e-5f}, {0, 0, 0}},
        {{0, 0, 179.99f}, {0, 0, 179.99f}},
        {{0, 0, -179.99f}, {0, 0, 180.01f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.euler.ToString());
        const Quaternion q = Quaternion::Euler(c.euler);
        Vector3 back = q.eulerAngles();
        ExpectNear(back, c.expected, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The z angle alone is the same to the bit.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(q.eulerAngleZ()), std::bit_cast<std::uint32_t>(back.z));
    }
}

TEST(QuaternionTest, EulerAnglesAtGimbalLockStillDescribeTheRotation) {
    for (Vector3 euler : {Vector3(90, 30, 20), Vector3(-90, 10, 70), Vector3(270, 0, 45)}) {
        SCOPED_TRACE(euler.ToString());
        Quaternion q = Quaternion::Euler(euler);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        for (Vector3 v : {Vector3::right(), Vector3::up(), Vector3::forward()}) ExpectNear(back * v, q * v, 2e-3f);
        // The z angle alone, of this and of a quaternion three times as long.
        const Quaternion longer{3 * q.x, 3 * q.y, 3 * q.z, 3 * q.w};
        for (Quaternion r : {q, longer})
            EXPECT_EQ(std::bit_cast<std::uint32_t>(r.eulerAngleZ()), std::bit_cast<std::uint32_t>(r.eulerAngles().z));
    }
}

// A unit axis and a longer one along it give the same rotation to the bit.
TEST(QuaternionTest, AngleAxisOfAUnitAxisIsThatOfAnyLengthAlongIt) {
    for (Vector3 axis : {Vector3::right(), -Vector3::up(), Vector3::forward(), Vector3(0.6f, 0.8f, 0)})
        for (float angle : {0.0f, 1e-3f, 33.0f, -90.0f, 180.0f, 725.0f}) {
            SCOPED_TRACE(testing::Message() << axis << " by " << angle);
            const Quaternion unit = Quaternion::AngleAxis(angle, axis);
            EXPECT_EQ(Bits(unit), Bits(Quaternion::AngleAxis(angle, 4 * axis)));
            const float half = angle * Mathf::Deg2Rad * 0.5f;
            ExpectNear(unit * Vector3(1, 2, 3), Quaternion{axis.x * std::sin(half), axis.y * std::sin(half),
                                                           axis.z * std::sin(half), std::cos(half)} *
                                                    Vector3(1, 2, 3));
        }
}

TEST(QuaternionTest, CompositionInverseAndAngleAxis) {
    Quaternion a = Quaternion::Euler(10, 40, 70);
    Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    ExpectNear(b * Vector3::right(), {0, 0, -1});
    // `a * b` turns by b first.
    Vector3 v{0.3f, -2, 5};
    ExpectNear((a * b) * v, a * (b * v));
    EXPECT_TRUE(a * Quaternion::Inverse(a) == Quaternion::identity());
    ExpectNear(Quaternion::Inverse(a) * (a * v), v);

    float angle;
    Vector3 axis;
    Quaternion::AngleAxis(120, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120, 1e-3f);
    ExpectNear(axis, Vector3(1, 1, 0).normalized());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), b), 90, 1e-3f);
    // A zero axis gives no rotation.
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero()) == Quaternion::identity());
}

TEST(QuaternionTest, LookAndFromToRotations) {
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(look * Vector3::forward(), {1, 0, 0});
    ExpectNear(look * Vector3::up(), {0, 1, 0});
    Quaternion tilted = Quaternion::LookRotation({0, 0, 1}, {1, 1, 0});
    ExpectNear(tilted * Vector3::forward(), {0, 0, 1});
    ExpectNear(tilted * Vector3::up(), Vector3(1, 1, 0).normalized());
    // Looking straight up: forward goes up and the right axis stays.
    Quaternion up = Quaternion::LookRotation(Vector3::up());
    ExpectNear(up * Vector3::forward(), Vector3::up());
    ExpectNear(up * Vector3::right(), Vector3::right());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());

    for (auto [from, to] : {std::pair{Vector3(1, 0, 0), Vector3(0, 1, 0)}, std::pair{Vector3(1, 2, 3), Vector3(-3, 0, 1)},
                            std::pair{Vector3(0, 0, 1), Vector3(0, 0, -1)}}) {
        ExpectNear(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized());
    }
}

// A small turn is not lost where the dot product of the two directions rounds to 1: the rotation
// found turns by the angle between them, about their common normal.
TEST(QuaternionTest, FromToRotationKeepsSmallAngles) {
    struct Case {
        Vector3 from;
        Vector3 normal;  // unit, perpendicular to `from`
    };
    const Case directions[] = {
        {{1, 0, 0}, {0, 0, 1}},
        {{0, -2, 0}, {0, 0, -1}},
        {{1, 1, 0}, {0, 0, 1}},
        {{3, 4, 0}, {0.8f, -0.6f, 0}},
    };
    for (const Case& c : directions)
        for (double degrees : {1e-4, 3e-4, 1e-3, 1e-2, 0.05, 0.08, 0.081, 0.09, 0.1}) {
            // `to` is `from` turned about the normal, worked out in double.
            const double radians = degrees * 3.14159265358979323846 / 180;
            const Vector3 u = c.from.normalized(), n = c.normal;
            const Vector3 side = Vector3::Cross(n, u);
            const Vector3 to(static_cast<float>(u.x * std::cos(radians) + side.x * std::sin(radians)),
                             static_cast<float>(u.y * std::cos(radians) + side.y * std::sin(radians)),
                             static_cast<float>(u.z * std::cos(radians) + side.z * std::sin(radians)));
            const Quaternion q = Quaternion::FromToRotation(c.from, to);
            const double vector = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
            const double turned = 2 * std::atan2(vector, double(q.w)) * 180 / 3.14159265358979323846;
            SCOPED_TRACE(testing::Message() << "from " << c.from << " by " << degrees << " degrees");
            // Within 1 %, or a few float steps of the unit directions for the smallest angles.
            ASSERT_GT(vector, 0);
            EXPECT_NEAR(turned, degrees, degrees * 0.01 + 2e-5);
            // About the normal, in its direction.
            ExpectNear(Vector3(static_cast<float>(q.x / vector), static_cast<float>(q.y / vector),
                               static_cast<float>(q.z / vector)),
                       n, 0.1f);
            ExpectNear(q * u, to, 1e-6f);
        }
}

TEST(QuaternionTest, FromToRotationOfParallelZeroAndOppositeDirections) {
    for (auto [from, to] : {std::pair{Vector3(1, 0, 0), Vector3(5, 0, 0)}, std::pair{Vector3(1, 2, 3), Vector3(2, 4, 6)},
                            std::pair{Vector3(0, 0, 0), Vector3(0, 1, 0)}, std::pair{Vector3(0, 1, 0), Vector3(0, 0, 0)}}) {
        const Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_TRUE(q == Quaternion::identity()) << from << " to " << to << ": " << q;
        EXPECT_NEAR(q.w, 1, 1e-6f);
    }
    for (Vector3 from : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 2, 3)}) {
        const Quaternion q = Quaternion::FromToRotation(from, -from);
        ExpectNear(q * from.normalized(), -from.normalized());
        EXPECT_NEAR(q.w, 0, 1e-6f) << from;
    }
}

TEST(QuaternionTest, SlerpAndRotateTowards) {
    Quaternion from = Quaternion::identity();
    Quaternion to = Quaternion::Euler(0, 90, 0);
    ExpectNear(Quaternion::Slerp(from, to, 0.5f) * Vector3::forward(), {std::sqrt(0.5f), 0, std::sqrt(0.5f)});
    EXPECT_TRUE(Quaternion::Slerp(from, to, 2.0f) == to);
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30)), 30, 1e-2f);
    EXPECT_TRUE(Quaternion::RotateTowards(from, to, 120) == to);
}

TEST(MatrixTest, TrsComposesScaleRotationTranslation) {
    Vector3 position{1, 2, 3};
    Quaternion rotation = Quaternion::Euler(0, 0, 90);
    Vector3 scale{2, 3, 4};
    Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    // (1, 1, 1) scaled (2, 3, 4), turned 90 degrees around z (x -> y, y -> -x), moved.
    ExpectNear(m.MultiplyPoint3x4({1, 1, 1}), {1 - 3, 2 + 2, 3 + 4});
    ExpectNear(m.MultiplyPoint({1, 1, 1}), {-2, 4, 7});
    ExpectNear(m.MultiplyVector({1, 1, 1}), {-3, 2, 4});
    ExpectNear(m.GetPosition(), position);
    EXPECT_TRUE(m == Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale));
    EXPECT_NEAR(m.determinant(), 24, 1e-3f);
    ExpectNear(m.lossyScale(), scale);
    EXPECT_FLOAT_EQ(m(1, 3), 2);
    EXPECT_FLOAT_EQ(m.GetColumn(3).y, 2);
}

TEST(MatrixTest, InverseUndoesTheTransform) {
    Matrix4x4 m = Matrix4x4::TRS({5, -2, 7}, Quaternion::Euler(30, 60, 10), {2, -1, 0.5f});
    Matrix4x4 inv = m.inverse();
    EXPECT_TRUE(inv * m == Matrix4x4::identity());
    EXPECT_TRUE(m * inv == Matrix4x4::identity());
    ExpectNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4({3, 4, 5})), {3, 4, 5});
    EXPECT_TRUE(m.transpose().transpose() == m);
    EXPECT_LT(m.determinant(), 0);  // one negative scale mirrors

    // Singular: no inverse, a zero matrix.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_TRUE(flat.inverse() == Matrix4x4::zero());
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
    EXPECT_FALSE(m.isIdentity());
}

TEST(MatrixTest, ProjectionsAndProjectivePoints) {
    Matrix4x4 ortho = Matrix4x4::Ortho(-10, 10, -5, 5, 0.3f, 100);
    ExpectNear(ortho.MultiplyPoint({10, 5, -0.3f}), {1, 1, -1});
    ExpectNear(ortho.MultiplyPoint({-10, -5, -100}), {-1, -1, 1});
    Matrix4x4 perspective = Matrix4x4::Perspective(90, 2, 1, 10);
    ExpectNear(perspective.MultiplyPoint({2, 1, -1}), {1, 1, -1});
    ExpectNear(perspective.MultiplyPoint({0, 0, -10}), {0, 0, 1});
    EXPECT_THROW(ortho[16], IndexOutOfRangeException);
}
