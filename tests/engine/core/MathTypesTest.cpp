/*
 * Checks the engine's math value types against results worked out by hand: scalar helpers,
 * vectors, rectangles and colours. The tests share no state and need no clock. They pin down
 * conventions that callers depend on, such as halves rounding to even, rectangles leaving out
 * their upper edges, == on vectors being tolerant, and float colours being clamped when they
 * become bytes. Changing one of these conventions should show up here as a single failing row or
 * line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Rect.h"
#include "engine/core/RectInt.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3Int.h"
#include "engine/core/Vector4.h"

using namespace Engine;

TEST(MathfTest, Table) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    // Integer results are cast so that all rows share one float type. PingPong(4, 3) climbs to 3
    // and comes back 1, giving 2. SmoothStep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    // LerpAngle adds half of the 20 degree short way to 350 and leaves 360 unwrapped. 90 is 26
    // from 64 but 38 from 128.
    const Case cases[] = {
        {"Clamp below", Mathf::Clamp(-1.0f, 0.0f, 5.0f), 0},
        {"Clamp01 above", Mathf::Clamp01(1.5f), 1},
        {"Lerp clamps t", Mathf::Lerp(10, 20, 1.5f), 20},
        {"LerpUnclamped", Mathf::LerpUnclamped(10, 20, 1.5f), 25},
        {"InverseLerp", Mathf::InverseLerp(10, 20, 15), 0.5f},
        {"InverseLerp outside", Mathf::InverseLerp(10, 20, 30), 1},
        {"InverseLerp equal ends", Mathf::InverseLerp(5, 5, 7), 0},
        {"Repeat negative", Mathf::Repeat(-1, 3), 2},
        {"Repeat", Mathf::Repeat(7.5f, 3), 1.5f},
        {"PingPong rising", Mathf::PingPong(1, 3), 1},
        {"PingPong falling", Mathf::PingPong(4, 3), 2},
        {"Round half to even down", Mathf::Round(2.5f), 2},
        {"Round half to even up", Mathf::Round(3.5f), 4},
        {"RoundToInt negative half", static_cast<float>(Mathf::RoundToInt(-2.5f)), -2},
        {"FloorToInt negative", static_cast<float>(Mathf::FloorToInt(-0.5f)), -1},
        {"CeilToInt", static_cast<float>(Mathf::CeilToInt(1.01f)), 2},
        {"Sign of zero", Mathf::Sign(0), 1},
        {"Sign negative", Mathf::Sign(-3), -1},
        {"MoveTowards step", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards arrives", Mathf::MoveTowards(9, 10, 3), 10},
        {"MoveTowards down", Mathf::MoveTowards(0, -10, 4), -4},
        {"DeltaAngle across zero", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle backwards", Mathf::DeltaAngle(10, 350), -20},
        {"LerpAngle short way", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"SmoothStep middle", Mathf::SmoothStep(0, 10, 0.5f), 5},
        {"SmoothStep eased", Mathf::SmoothStep(0, 1, 0.25f), 0.15625f},
        {"Deg2Rad", 180 * Mathf::Deg2Rad, Mathf::PI},
        {"NextPowerOfTwo", static_cast<float>(Mathf::NextPowerOfTwo(100)), 128},
        {"NextPowerOfTwo exact", static_cast<float>(Mathf::NextPowerOfTwo(64)), 64},
        {"ClosestPowerOfTwo", static_cast<float>(Mathf::ClosestPowerOfTwo(90)), 64},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;

    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // The tolerance grows with the operands: half a unit at a million is a smaller relative gap
    // than the 0.0001 refused at 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(256));
    // Zero needs its own check, because the usual bit test n & (n - 1) would accept it.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershoot) {
    float velocity = 0;
    float value = 0;
    float previous = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // The velocity is passed by reference and carried from frame to frame; resetting it inside
        // the loop would lose the smoothing. 120 steps of 1/60 s make two seconds, ample for a
        // smooth time of 0.3.
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        EXPECT_GE(value, previous);
        EXPECT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10, 0.01f);

    // The speed cap holds: 1 unit per second at most.
    velocity = 0;
    // With a top speed of 1 and a step of 0.5 s the value may move 0.5 at most, however far away
    // the target is.
    float capped = Mathf::SmoothDamp(0, 100, velocity, 0.1f, 1, 0.5f);
    EXPECT_LE(capped, 0.5f + 1e-4f);

    Vector2 v2Velocity;
    Vector2 v2;
    for (int frame = 0; frame < 60; ++frame) {
        v2 = Vector2::SmoothDamp(v2, {3, 4}, v2Velocity, 0.2f, Mathf::Infinity, 0.1f);
        // The offset from the target, projected on the direction of travel, stays negative until
        // the target is passed.
        EXPECT_LE(Vector2::Dot(v2 - Vector2(3, 4), Vector2(3, 4)), 1e-5f);  // never past the target
    }
    EXPECT_NEAR(Vector2::Distance(v2, {3, 4}), 0, 1e-3f);
}

TEST(VectorTest, ArithmeticConversionsAndHelpers) {
    Vector3 a{1, 2, 3};
    Vector3 b{4, -5, 6};
    EXPECT_TRUE(a + b == Vector3(5, -3, 9));
    // 1 * 4 - 2 * 5 + 3 * 6 = 12.
    EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 12);
    EXPECT_TRUE(Vector3::Cross(Vector3::right(), Vector3::up()) == Vector3::forward());
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5);
    // A vector this short has no dependable direction, so it normalizes to zero instead of being
    // divided by its tiny length.
    EXPECT_TRUE(Vector3(0, 0, 1e-7f).normalized() == Vector3::zero());
    EXPECT_TRUE(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4) == Vector3(4, 0, 0));
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3(1, 1, 0)), 45, 1e-4f);
    // The axis decides the sign: seen around forward, the turn from right to up is positive.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), Vector3::up(), Vector3::forward()), 90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::down()), -90, 1e-4f);
    EXPECT_TRUE(Vector3::Reflect({1, -1, 0}, Vector3::up()) == Vector3(1, 1, 0));

    // Equality tolerates 1e-5; Equals is exact.
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1.000001f, 1));
    EXPECT_FALSE(Vector2(1, 1).Equals(Vector2(1.000001f, 1)));
    EXPECT_FALSE(Vector2(1, 1) == Vector2(1.0001f, 1));

    // Widening and narrowing as the game engine does implicitly.
    Vector3 widened = Vector2(7, 8);
    // Narrowing drops z without a warning, while widening fills the new component with 0.
    Vector2 narrowed = Vector3(1, 2, 3);
    EXPECT_TRUE(widened == Vector3(7, 8, 0));
    EXPECT_TRUE(narrowed == Vector2(1, 2));
    Vector2 fromInt = Vector2Int(3, -4);
    EXPECT_TRUE(fromInt == Vector2(3, -4));
    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(Vector2Int::RoundToInt({2.5f, 3.5f}), Vector2Int(2, 4));
    EXPECT_EQ(Vector2Int::FloorToInt({-0.5f, 1.9f}), Vector2Int(-1, 1));
    EXPECT_EQ(Vector3Int::CeilToInt({0.1f, -0.1f, 2}), Vector3Int(1, 0, 2));
    Vector4 v4 = Vector3(1, 2, 3);
    EXPECT_TRUE(v4 == Vector4(1, 2, 3, 0));

    EXPECT_THROW(a[3], IndexOutOfRangeException);
    EXPECT_EQ(Vector2(1.5f, -2).ToString(), "(1.50, -2.00)");
    EXPECT_EQ(Vector3Int(1, 2, 3).ToString(), "(1, 2, 3)");
}

TEST(RectTest, EdgesContainsAndOverlaps) {
    Rect r(10, 20, 100, 50);
    EXPECT_FLOAT_EQ(r.xMax(), 110);
    EXPECT_FLOAT_EQ(r.yMax(), 70);
    EXPECT_TRUE(r.center() == Vector2(60, 45));
    EXPECT_TRUE(Rect::MinMaxRect(10, 20, 110, 70) == r);

    // Moving an edge keeps the opposite one.
    Rect moved = r;
    moved.SetXMin(0);
    // The right edge stays at 110, so moving the left one from 10 to 0 widens the rectangle by 10.
    EXPECT_FLOAT_EQ(moved.width(), 110);
    EXPECT_FLOAT_EQ(moved.xMax(), 110);
    moved.SetYMax(100);
    EXPECT_FLOAT_EQ(moved.height(), 80);
    EXPECT_FLOAT_EQ(moved.y(), 20);

    struct Case {
        Vector2 point;
        bool inside;
    };
    // The lower edges belong to the rectangle and the upper ones do not, so (10, 20) is inside
    // while x = 110 or y = 70 is outside. Rectangles laid side by side therefore never both claim
    // a point.
    const Case points[] = {{{10, 20}, true},  {{109.9f, 69.9f}, true}, {{110, 30}, false},
                           {{50, 70}, false}, {{9.9f, 30}, false},     {{60, 45}, true}};
    for (const auto& c : points) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;

    struct Overlap {
        Rect other;
        bool overlaps;
    };
    const Overlap others[] = {
        {Rect(100, 60, 20, 20), true},   // corner inside
        {Rect(110, 20, 10, 10), false},  // touching the right edge
        {Rect(0, 0, 200, 200), true},    // around
        {Rect(20, 30, 5, 5), true},      // inside
        {Rect(10, 70, 100, 5), false},   // touching the top
    };
    for (const auto& c : others) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other;
        // Overlap must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other;
    }

    // A negative size contains nothing unless inverse rectangles are allowed.
    Rect inverted(110, 70, -100, -50);
    // Runs from 110 back to 10 and from 70 back to 20, covering the same area as r, so (50, 50)
    // lies within it once inverse sizes are allowed.
    EXPECT_FALSE(inverted.Contains({50, 50}));
    EXPECT_TRUE(inverted.Contains({50, 50}, true));
    EXPECT_TRUE(inverted.Overlaps(Rect(20, 30, 5, 5), true));

    EXPECT_TRUE(Rect::NormalizedToPoint(r, {0.5f, 1}) == Vector2(60, 70));
    // (35 - 10) / 100 = 0.25 and (45 - 20) / 50 = 0.5.
    EXPECT_TRUE(Rect::PointToNormalized(r, {35, 45}) == Vector2(0.25f, 0.5f));
    EXPECT_EQ(r.ToString(), "(x:10.00, y:20.00, width:100.00, height:50.00)");
}

TEST(RectTest, IntegerRects) {
    RectInt r(0, 0, 4, 3);
    // The last cell of a 4 by 3 rectangle is (3, 2); x = 4 is already outside, as with float
    // rectangles.
    EXPECT_TRUE(r.Contains({3, 2}));
    EXPECT_FALSE(r.Contains({4, 2}));
    EXPECT_TRUE(r.Overlaps(RectInt(3, 2, 2, 2)));
    EXPECT_FALSE(r.Overlaps(RectInt(4, 0, 2, 2)));
    RectInt clamped(-2, 1, 10, 10);
    // The corner moves from (-2, 1) to (0, 1), and the size shrinks to what is left inside the
    // bounds: 4 - 0 wide and 3 - 1 high.
    clamped.ClampToBounds(r);
    EXPECT_EQ(clamped, RectInt(0, 1, 4, 2));
    EXPECT_TRUE(r.center() == Vector2(2, 1.5f));
}

TEST(ColorTest, FloatAndByteColours) {
    Color c(1, 0.5f, 0, 0.2f);
    Color32 bytes = c;
    // 0.5 * 255 = 127.5 rounds to 128, and 0.2 * 255 = 51.
    EXPECT_EQ(bytes, Color32(255, 128, 0, 51));
    Color32 clamped = Color(2, -1, 0.25f, 1);
    // Channels are clamped before scaling, so 2 and -1 end at 255 and 0 instead of wrapping
    // around; 63.75 rounds to 64.
    EXPECT_EQ(clamped, Color32(255, 0, 64, 255));
    Color back = Color32(51, 102, 255, 0);
    EXPECT_TRUE(back == Color(0.2f, 0.4f, 1, 0));

    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 3) == Color::white());
    EXPECT_TRUE(Color::red() * Color(0.5f, 1, 1, 0.5f) == Color(0.5f, 0, 0, 0.5f));
    EXPECT_TRUE(Color::white() * 0.5f == Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(Color::clear() == Color(0, 0, 0, 0));
    // Alpha is 127.5 here and gives 127: blending bytes cuts the fraction off, unlike the
    // conversion from float, which rounds.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 0.5f), Color32(100, 50, 25, 127));

    float h, s, v;
    Color::RGBToHSV(Color(0.2f, 0.8f, 0.4f), h, s, v);
    // Green is the largest channel and the spread is 0.8 - 0.2 = 0.6, so hue is (2 + 0.2 / 0.6) /
    // 6 = 0.3889. That is 140 degrees as a fraction of a full turn. Saturation is 0.6 / 0.8 =
    // 0.75.
    EXPECT_NEAR(h, 140.0f / 360.0f, 1e-4f);
    EXPECT_NEAR(s, 0.75f, 1e-4f);
    EXPECT_NEAR(v, 0.8f, 1e-4f);
    EXPECT_TRUE(Color::HSVToRGB(h, s, v) == Color(0.2f, 0.8f, 0.4f));
    EXPECT_EQ(Color(1, 0, 0.5f, 1).ToString(), "RGBA(1.000, 0.000, 0.500, 1.000)");
}
