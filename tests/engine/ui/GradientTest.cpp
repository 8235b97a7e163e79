/*
 * Checks how a gradient turns colour and alpha keys into a colour at a given time, through tests
 * that mostly start from the same three-colour ramp. The ramp fades from opaque to clear while its
 * colour changes, so a single evaluated colour shows both key lists at work.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/ui/Gradient.h"

namespace Engine {
namespace {

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

Gradient RedGreenBlue() {
    Gradient g;
    // Given out of order: kept by time.
    g.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.0f}, {Color::green(), 0.5f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    return g;
}

TEST(GradientTest, ANewGradientIsOpaqueWhite) {
    const Gradient g;
    ExpectColor(g.Evaluate(0), Color::white());
    ExpectColor(g.Evaluate(0.7f), Color::white());
}

TEST(GradientTest, BlendsBetweenKeysAndHoldsTheEnds) {
    // Colour and alpha blend separately. At 0.25 the colour is halfway from red (0) to green
    // (0.5), while alpha has gone a quarter of the way from 1 to 0, giving 0.75. A NaN time reads
    // as the start.
    Gradient g = RedGreenBlue();
    struct Case {
        float time;
        Color expected;
    } cases[] = {
        {-1.0f, {1, 0, 0, 1}}, {0.0f, {1, 0, 0, 1}},       {0.25f, {0.5f, 0.5f, 0, 0.75f}},
        {0.5f, {0, 1, 0, 0.5f}}, {0.75f, {0, 0.5f, 0.5f, 0.25f}}, {1.0f, {0, 0, 1, 0}},
        {2.0f, {0, 0, 1, 0}},   {std::nanf(""), {1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        ExpectColor(g.Evaluate(c.time), c.expected);
    }
    // Keys that do not reach the ends hold their values out to them.
    g.SetColorKeys({{Color::red(), 0.2f}, {Color::blue(), 0.8f}});
    // The colour keys were replaced alone, so the alpha ramp still runs: 1 - 0.1 = 0.9.
    ExpectColor(g.Evaluate(0.1f), {1, 0, 0, 0.9f});
    ExpectColor(g.Evaluate(0.9f), {0, 0, 1, 0.1f});
}

TEST(GradientTest, FixedModeTakesTheKeyAtTheEndOfEachStretch) {
    Gradient g = RedGreenBlue();
    g.SetMode(GradientMode::Fixed);
    ExpectColor(g.Evaluate(0.0f), {1, 0, 0, 1});
    // 0.3 takes the next key in each list: green at 0.5, and alpha 0 from the key at 1.
    ExpectColor(g.Evaluate(0.3f), {0, 1, 0, 0});
    ExpectColor(g.Evaluate(0.5f), {0, 1, 0, 0});
    ExpectColor(g.Evaluate(0.51f), {0, 0, 1, 0});
}

TEST(GradientTest, EqualityAndKeyLimits) {
    EXPECT_EQ(RedGreenBlue(), RedGreenBlue());
    Gradient other = RedGreenBlue();
    other.SetAlphaKeys({{1.0f, 0.0f}});
    EXPECT_NE(other, RedGreenBlue());
    other = RedGreenBlue();
    other.SetMode(GradientMode::Fixed);
    EXPECT_NE(other, RedGreenBlue());

    Gradient g;
    EXPECT_THROW(g.SetColorKeys({}), ArgumentException);
    EXPECT_THROW(g.SetAlphaKeys(std::vector<GradientAlphaKey>(9)), ArgumentException);
    EXPECT_NO_THROW(g.SetAlphaKeys(std::vector<GradientAlphaKey>(8)));
    EXPECT_EQ(g.colorKeys().size(), 2u) << "a refused change leaves the keys";
}

}  // namespace
}  // namespace Engine
