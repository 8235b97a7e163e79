/*
 * Compares the easing curves with a second set of formulas, first as bare function calls and then
 * through tweens stepped by a test clock. Reference supplies the expected value in double
 * precision and leans on ReferenceOutBounce for the three bounce curves. The library works in
 * float, so inner points are compared within a small tolerance, while the two ends must match
 * exactly. The broad tests walk the enum's members, so a new curve joins them by itself but needs
 * a case in Reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/TestClock.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

constexpr double pi = std::numbers::pi;

// Four parabolas that meet at height 1. 7.5625 is 2.75², so the first arc reaches 1 at t = 1/2.75;
// later arcs are centred on their low point and lifted by its height. For t = 0.5 the second arc
// applies: 0.5 - 1.5/2.75 ≈ -0.04545, squared and scaled gives 0.015625, plus 0.75 makes 0.765625.
double ReferenceOutBounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// The curves written the classic way (shifting t in place), independently of the library's forms.
// Expo and elastic only come close at the ends, where they are pinned, as in their classic forms.
double Reference(Ease ease, double t) {
    const double s = 1.70158;
    // The ends are settled before the switch because some formulas miss them: InExpo at 0 would
    // give 2^-10, about 0.001, instead of 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return -std::cos(t * pi / 2) + 1;
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return -0.5 * (std::cos(pi * t) - 1);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        // Doubling t splits the curve at its middle, and the second half shifts t again to measure
        // from its own origin. For t = 0.75: 1.5, then 0.5, then -0.5 · (0.5 · -1.5 - 1) = 0.875.
        case Ease::InOutQuad:
            t *= 2;
            if (t < 1) return 0.5 * t * t;
            t -= 1;
            return -0.5 * (t * (t - 2) - 1);
        case Ease::InCubic: return t * t * t;
        // The shift puts t in -1..0. An odd power keeps the minus sign, so adding 1 is enough: t =
        // 0.5 gives -0.125 + 1 = 0.875.
        case Ease::OutCubic: t -= 1; return t * t * t + 1;
        case Ease::InOutCubic:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t + 2);
        case Ease::InQuart: return t * t * t * t;
        // An even power loses the sign of the shifted t, so the result is negated instead: t = 0.5
        // gives -(0.0625 - 1) = 0.9375.
        case Ease::OutQuart: t -= 1; return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t;
            t -= 2;
            return -0.5 * (t * t * t * t - 2);
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: t -= 1; return t * t * t * t * t + 1;
        case Ease::InOutQuint:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t * t * t + 2);
        case Ease::InExpo: return std::pow(2, 10 * (t - 1));
        case Ease::OutExpo: return -std::pow(2, -10 * t) + 1;
        case Ease::InOutExpo:
            t *= 2;
            if (t < 1) return 0.5 * std::pow(2, 10 * (t - 1));
            t -= 1;
            return 0.5 * (-std::pow(2, -10 * t) + 2);
        case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc: t -= 1; return std::sqrt(1 - t * t);
        case Ease::InOutCirc:
            t *= 2;
            if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5 * (std::sqrt(1 - t * t) + 1);
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: t -= 1; return t * t * ((s + 1) * t + s) + 1;
        case Ease::InOutBack: {
            // Both halves are scaled by 0.5, which would also shrink the overshoot, so the
            // constant is raised here to about 2.595.
            const double s2 = s * 1.525;
            t *= 2;
            if (t < 1) return 0.5 * (t * t * ((s2 + 1) * t - s2));
            t -= 2;
            return 0.5 * (t * t * ((s2 + 1) * t + s2) + 2);
        }
        case Ease::InElastic: {
            // The shift of a quarter period makes the sine -1 where the shifted t is 0, so the
            // curve arrives at 1 without a jump.
            const double p = 0.3, shift = p / 4;
            t -= 1;
            return -(std::pow(2, 10 * t) * std::sin((t - shift) * 2 * pi / p));
        }
        case Ease::OutElastic: {
            const double p = 0.3, shift = p / 4;
            return std::pow(2, -10 * t) * std::sin((t - shift) * 2 * pi / p) + 1;
        }
        case Ease::InOutElastic: {
            const double p = 0.3 * 1.5, shift = p / 4;
            t *= 2;
            // t now runs from -1 to 1 and its sign picks the half. Both branches give 0.5 at t =
            // 0, so the halves join.
            t -= 1;
            if (t < 0) return -0.5 * (std::pow(2, 10 * t) * std::sin((t - shift) * 2 * pi / p));
            return std::pow(2, -10 * t) * std::sin((t - shift) * 2 * pi / p) * 0.5 + 1;
        }
        case Ease::InBounce: return 1 - ReferenceOutBounce(1 - t);
        case Ease::OutBounce: return ReferenceOutBounce(t);
        case Ease::InOutBounce:
            // The first half is the mirrored bounce at half height: t = 0.25 gives (1 - 0.765625)
            // · 0.5 = 0.1171875.
            if (t < 0.5) return (1 - ReferenceOutBounce(1 - 2 * t)) * 0.5;
            return ReferenceOutBounce(2 * t - 1) * 0.5 + 0.5;
    }
    // Reached by an enum value that has no case above. -1 is far below what the curves yield, so
    // such a value fails the comparison.
    return -1;
}

std::string NameOf(Ease ease) { return Enums::ToString(ease); }

}  // namespace

TEST(EaseTest, EveryCurveMatchesItsFormula) {
    // Linear plus ten families of three. Without this check an empty member list would let the
    // loop pass with nothing compared.
    ASSERT_EQ(Enums::Members<Ease>().size(), 31u);
    for (const auto& member : Enums::Members<Ease>()) {
        SCOPED_TRACE(std::string(member.name));
        // 0.45, 0.5 and 0.55 surround the seam of the in-out curves. The library gets t rounded to
        // float while Reference gets the double, so the tolerance covers that rounding too.
        for (double t : {0.05, 0.1, 0.25, 0.3, 0.45, 0.5, 0.55, 0.7, 0.75, 0.9, 0.95})
            EXPECT_NEAR(EaseEvaluate(member.value, static_cast<float>(t)), Reference(member.value, t), 2e-6) << "t=" << t;
    }
}

TEST(EaseTest, EndsAreExactAndInputIsClamped) {
    for (const auto& member : Enums::Members<Ease>()) {
        SCOPED_TRACE(std::string(member.name));
        EXPECT_EQ(EaseEvaluate(member.value, 0.0f), 0.0f);
        EXPECT_EQ(EaseEvaluate(member.value, 1.0f), 1.0f);
        EXPECT_EQ(EaseEvaluate(member.value, -0.5f), 0.0f);
        EXPECT_EQ(EaseEvaluate(member.value, 2.0f), 1.0f);
        // NaN compares false with everything, so a plain t <= 0 test would let it through; the
        // result must still be 0.
        EXPECT_EQ(EaseEvaluate(member.value, NAN), 0.0f);
    }
}

TEST(EaseTest, OvershootingCurvesLeaveTheUnitRange) {
    EXPECT_LT(EaseEvaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_NEAR(EaseEvaluate(Ease::OutBack, 0.7f), 1.0 + 2.70158 * std::pow(-0.3, 3) + 1.70158 * 0.09, 1e-6);
    // 2^-1 · sin(π/6) + 1 = 1.25; InElastic at 0.9 mirrors it at -0.25.
    EXPECT_GT(EaseEvaluate(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_LT(EaseEvaluate(Ease::InElastic, 0.9f), 0.0f);
    // Bounce stays inside and touches 1 at its bounces.
    EXPECT_NEAR(EaseEvaluate(Ease::OutBounce, static_cast<float>(1 / 2.75)), 1.0, 1e-6);
    EXPECT_NEAR(EaseEvaluate(Ease::OutBounce, 0.5f), 0.765625, 1e-6);
}

// A tween 0 → 10 over one second in frames of 0.05 s shows 10 · ease(t) at every quarter second.
TEST(EaseTest, TweenValuesFollowTheCurveFrameByFrame) {
    for (const auto& member : Enums::Members<Ease>()) {
        SCOPED_TRACE(NameOf(member.value));
        TestClock clock;
        float value = 0;
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(member.value);
        for (int quarter = 1; quarter <= 4; ++quarter) {
            // Five frames make a quarter second, so rounding from summed frame times enters too.
            // The tolerance is ten times that of the bare curves because the value range is 10.
            clock.AdvanceFrames(5, 0.05);
            const double t = quarter * 0.25;
            EXPECT_NEAR(value, 10 * Reference(member.value, t), 2e-5) << "t=" << t;
        }
        EXPECT_EQ(value, 10.0f);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST(EaseTest, DefaultEaseIsOutQuad) {
    TestClock clock;
    float value = 0;
    // No ease is set, so the value after a quarter second reveals the default: Linear would show
    // 0.25 and InQuad 0.0625.
    auto tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    clock.AdvanceFrames(5, 0.05);
    EXPECT_NEAR(value, 0.4375, 1e-6);  // 1 - 0.75²
}
