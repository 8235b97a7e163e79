/*
 * Checks the easing curves, both called directly and through Ease, which picks a curve by its
 * TweenType. One table of curves drives the parameterized tests, which look at ends, midpoint and
 * dispatch. The plain tests below cover what the midpoint cannot show: unknown types, values
 * outside the usual range, the separate arcs of the bounce and the two halves of the in-out
 * curves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "framework/core/Tweener.h"

namespace Brivel::Tween {
namespace {

// One row of the curve table: the type given to Ease, the function it must lead to, and the
// expected value at t = 0.5.
struct CurveCase {
    TweenType type;
    float (*curve)(float);
    float atHalf;
    // The curve tests t = 0 and t = 1 itself and hits them exactly.
    bool exactEnds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CurveCase. Failures then print the curve's name and not the raw bytes of the struct.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << Engine::Enums::ToString(c.type); }

// Values at 0.5 from the closed forms of the curves, worked out in full precision.
const CurveCase curveCases[] = {
    {TweenType::InSine, Tweener::EaseInSine, 0.292893219f, false},
    {TweenType::OutSine, Tweener::EaseOutSine, 0.707106781f, false},
    {TweenType::InOutSine, Tweener::EaseInOutSine, 0.5f, false},
    {TweenType::InQuad, Tweener::EaseInQuad, 0.25f, false},
    {TweenType::OutQuad, Tweener::EaseOutQuad, 0.75f, false},
    {TweenType::InOutQuad, Tweener::EaseInOutQuad, 0.5f, false},
    {TweenType::InCubic, Tweener::EaseInCubic, 0.125f, false},
    {TweenType::OutCubic, Tweener::EaseOutCubic, 0.875f, false},
    {TweenType::InOutCubic, Tweener::EaseInOutCubic, 0.5f, false},
    {TweenType::InQuart, Tweener::EaseInQuart, 0.0625f, false},
    {TweenType::OutQuart, Tweener::EaseOutQuart, 0.9375f, false},
    {TweenType::InOutQuart, Tweener::EaseInOutQuart, 0.5f, false},
    {TweenType::InQuint, Tweener::EaseInQuint, 0.03125f, false},
    {TweenType::OutQuint, Tweener::EaseOutQuint, 0.96875f, false},
    {TweenType::InOutQuint, Tweener::EaseInOutQuint, 0.5f, false},
    {TweenType::InExpo, Tweener::EaseInExpo, 0.03125f, true},
    {TweenType::OutExpo, Tweener::EaseOutExpo, 0.96875f, true},
    {TweenType::InOutExpo, Tweener::EaseInOutExpo, 0.5f, true},
    {TweenType::InCirc, Tweener::EaseInCirc, 0.133974596f, false},
    {TweenType::OutCirc, Tweener::EaseOutCirc, 0.866025404f, false},
    {TweenType::InOutCirc, Tweener::EaseInOutCirc, 0.5f, false},
    {TweenType::InElastic, Tweener::EaseInElastic, -0.015625f, true},
    {TweenType::OutElastic, Tweener::EaseOutElastic, 1.015625f, true},
    {TweenType::InOutElastic, Tweener::EaseInOutElastic, 0.5f, true},
    {TweenType::InBack, Tweener::EaseInBack, -0.0876975f, false},
    {TweenType::OutBack, Tweener::EaseOutBack, 1.0876975f, false},
    {TweenType::InOutBack, Tweener::EaseInOutBack, 0.5f, false},
    {TweenType::InBounce, Tweener::EaseInBounce, 0.234375f, false},
    {TweenType::OutBounce, Tweener::EaseOutBounce, 0.765625f, false},
    {TweenType::InOutBounce, Tweener::EaseInOutBounce, 0.5f, false},
};

class TweenerCurveTest : public testing::TestWithParam<CurveCase> {};

TEST_P(TweenerCurveTest, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    const CurveCase& c = GetParam();
    // Curves that test for 0 and 1 must return them exactly. The others compute their ends in
    // float arithmetic and may miss by a rounding error.
    if (c.exactEnds) {
        EXPECT_EQ(c.curve(0), 0.0f);
        EXPECT_EQ(c.curve(1), 1.0f);
    } else {
        EXPECT_NEAR(c.curve(0), 0.0f, 1e-6f);
        EXPECT_NEAR(c.curve(1), 1.0f, 1e-6f);
    }
    // In and out curves mirror each other, so their values here add up to 1: for the bounce,
    // 0.234375 + 0.765625.
    EXPECT_FLOAT_EQ(c.curve(0.5f), c.atHalf);
}

// The in-out curves share the value 0.5 at their midpoint, so a mix-up among them shows only at
// other times. Comparing Ease with the curve itself at several times catches it.
TEST_P(TweenerCurveTest, EaseDispatchesToTheNamedCurve) {
    const CurveCase& c = GetParam();
    for (float t : {-0.25f, 0.0f, 0.1f, 0.37f, 0.5f, 0.73f, 0.99f, 1.0f, 1.5f})
        // Circular curves have no value outside [0, 1]: NaN there, from both.
        EXPECT_THAT(Tweener::Ease(c.type, t), testing::NanSensitiveFloatEq(c.curve(t))) << "t = " << t;
}

INSTANTIATE_TEST_SUITE_P(AllCurves, TweenerCurveTest, testing::ValuesIn(curveCases),
                         [](const testing::TestParamInfo<CurveCase>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, which the enum names satisfy.
                             return Engine::Enums::ToString(info.param.type);
                         });

TEST(TweenerTest, UnsetLinearAndUnknownTypesGiveTimeUnchanged) {
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.5f}) {
        EXPECT_EQ(Tweener::Ease(TweenType::Unset, t), t);
        EXPECT_EQ(Tweener::Ease(TweenType::Linear, t), t);
        // Numbers without a curve, above or below the named ones, act like Linear and do not
        // throw.
        EXPECT_EQ(Tweener::Ease(static_cast<TweenType>(99), t), t);
        EXPECT_EQ(Tweener::Ease(static_cast<TweenType>(-1), t), t);
    }
}

TEST(TweenerTest, CurvesAreNotClamped) {
    // Overshoot of the back and elastic curves passes through, as do times outside [0, 1].
    EXPECT_LT(Tweener::EaseInBack(0.5f), 0.0f);
    // By symmetry this passes 1 by as much as EaseInBack falls below 0, about 0.088.
    EXPECT_GT(Tweener::EaseOutBack(0.5f), 1.0f);
    // This is more than half of the EaseInBack value, which would be about -0.044: the in-out form
    // uses a larger overshoot.
    EXPECT_FLOAT_EQ(Tweener::EaseInOutBack(0.25f), -0.0996818438f);
    EXPECT_FLOAT_EQ(Tweener::EaseInQuad(2.0f), 4.0f);
    // The curve is 1 - (1 - t)^2, so t = -1 gives 1 - 4 = -3.
    EXPECT_FLOAT_EQ(Tweener::EaseOutQuad(-1.0f), -3.0f);
}

TEST(TweenerTest, BounceTakesEachOfItsFourArcs) {
    struct Point {
        float t;
        float value;
    };
    // One time within each arc. The first is plain 7.5625 t^2, so 0.2 gives 7.5625 * 0.04 =
    // 0.3025, and the later arcs are shifted and raised copies of it.
    const Point points[] = {
        {0.2f, 0.3025f},       // first arc
        {0.5f, 0.765625f},     // second: 7.5625 (0.5 - 0.54545456)^2 + 0.75
        {0.8f, 0.94f},         // third
        {0.95f, 0.98453125f},  // fourth
    };
    for (const auto& p : points) EXPECT_FLOAT_EQ(Tweener::EaseOutBounce(p.t), p.value) << "t = " << p.t;
    // Each arc ends where the ball touches the ground.
    EXPECT_NEAR(Tweener::EaseOutBounce(0.36363637f), 1.0f, 1e-6f);
    // This is 2 / 2.75, the end of the second arc: 7.5625 * (0.72727 - 0.54545)^2 + 0.75 comes to
    // 1. The time before it is 1 / 2.75.
    EXPECT_NEAR(Tweener::EaseOutBounce(0.72727275f), 1.0f, 1e-6f);
}

TEST(TweenerTest, InOutCurvesJoinTheirTwoHalves) {
    struct Point {
        TweenType type;
        float t;
        float value;
    };
    // In these rows the first half is the in curve at double speed and half height, the second the
    // out curve above 0.5. For the quad, 0.25 gives 0.25 / 2 = 0.125 and 0.75 gives 0.5 + 0.75 / 2
    // = 0.875.
    const Point points[] = {
        {TweenType::InOutQuad, 0.25f, 0.125f},   {TweenType::InOutQuad, 0.75f, 0.875f},
        {TweenType::InOutCubic, 0.25f, 0.0625f}, {TweenType::InOutCubic, 0.75f, 0.9375f},
        {TweenType::InOutSine, 0.25f, 0.146446609f}, {TweenType::InOutExpo, 0.25f, 0.015625f},
        {TweenType::InOutBounce, 0.25f, 0.1171875f}, {TweenType::InOutBounce, 0.75f, 0.8828125f},
    };
    for (const auto& p : points)
        EXPECT_FLOAT_EQ(Tweener::Ease(p.type, p.t), p.value) << Engine::Enums::ToString(p.type) << " at " << p.t;
}

}  // namespace
}  // namespace Brivel::Tween
