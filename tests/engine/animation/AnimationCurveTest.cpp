/*
 * Checks how a curve turns a time into a value and how its key list behaves under editing. Between
 * two keys the value comes from a Hermite segment, outside them from the wrap modes, and with
 * fewer than two keys from a fixed answer. The editing test relies on the list staying sorted with
 * one key per time, since the indices it passes and expects shift as keys move.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"

using namespace Engine;

TEST(AnimationCurveTest, HermiteSegmentsFollowTheTangents) {
    TestClock clock;
    // Values worked out by hand from h00 = 2s³-3s²+1, h10 = s³-2s²+s, h01 = -2s³+3s², h11 = s³-s²,
    // with the tangents scaled by the segment's length.
    const AnimationCurve flat({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0)});
    // Keyframe takes time, value, in-tangent and out-tangent. The segment is 2 s long, so the
    // slopes 2 and -1 enter as 4 and -2. At time 0.5, s is 0.25 and the sum is 0.140625 * 4 +
    // 0.15625 * 1 + -0.046875 * -2 = 0.8125.
    const AnimationCurve sloped({Keyframe(0, 0, 0, 2), Keyframe(2, 1, -1, 0)});
    const AnimationCurve threeKeys({Keyframe(0, 0, 0, 0), Keyframe(1, 2, 0, 0), Keyframe(3, 0, 0, 0)});
    struct Case {
        const AnimationCurve* curve;
        float time;
        float expected;
    } cases[] = {
        {&flat, 0.0f, 0.0f},      {&flat, 0.25f, 0.15625f}, {&flat, 0.5f, 0.5f},         {&flat, 1.0f, 1.0f},
        {&sloped, 0.5f, 0.8125f}, {&sloped, 1.0f, 1.25f},   {&sloped, 2.0f, 1.0f},       {&threeKeys, 0.5f, 1.0f},
        {&threeKeys, 1.0f, 2.0f}, {&threeKeys, 2.0f, 1.0f}, {&threeKeys, 1.5f, 1.6875f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
    TestClock clock;
    const float inf = std::numeric_limits<float>::infinity();
    // One infinite tangent on either side of a segment is enough: the first segment has it on its
    // left key, the second on its right key. Both hold the left value until the next key's own
    // time, so the comparisons can be exact.
    AnimationCurve curve({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0), Keyframe(2, 9, inf, 0)});
    EXPECT_EQ(curve.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(1.5f), 5.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 9.0f);
}

TEST(AnimationCurveTest, HelpersMakeLinesAndFlatEnds) {
    TestClock clock;
    const AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 30);
    EXPECT_NEAR(line.Evaluate(1.5f), 15.0f, 1e-4f);
    EXPECT_NEAR(line.Evaluate(2.7f), 27.0f, 1e-4f);
    const AnimationCurve constant = AnimationCurve::Constant(0, 4, 7);
    EXPECT_EQ(constant.Evaluate(2.2f), 7.0f);
    // Ease-in-out has flat tangents at both ends, so it gives the same 0.15625 at a quarter as the
    // hand-made flat curve.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f);
    EXPECT_EQ(line.keys().size(), 2u);
    EXPECT_EQ(line.startTime(), 1.0f);
    EXPECT_EQ(line.endTime(), 3.0f);
}

TEST(AnimationCurveTest, WrapModesOutsideTheKeys) {
    TestClock clock;
    // A line from (1, 10) to (3, 30): outside it, the wrap modes decide which time of the line counts.
    struct Case {
        WrapMode pre;
        WrapMode post;
        float time;
        float expected;
    } cases[] = {
        {WrapMode::ClampForever, WrapMode::ClampForever, 0.0f, 10.0f},
        {WrapMode::ClampForever, WrapMode::ClampForever, 5.0f, 30.0f},
        {WrapMode::Once, WrapMode::Once, 7.0f, 30.0f},
        {WrapMode::Clamp, WrapMode::Clamp, -3.0f, 10.0f},
        {WrapMode::Loop, WrapMode::Loop, 3.5f, 15.0f},
        {WrapMode::Loop, WrapMode::Loop, 4.0f, 20.0f},
        {WrapMode::Loop, WrapMode::Loop, 0.5f, 25.0f},
        {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 25.0f},
        {WrapMode::PingPong, WrapMode::PingPong, 4.5f, 15.0f},
        {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 15.0f},
        {WrapMode::Loop, WrapMode::ClampForever, 4.0f, 30.0f},
        {WrapMode::ClampForever, WrapMode::Loop, 0.5f, 10.0f},
    };
    // The line is 2 s long. Loop shifts a time by whole lengths, so 0.5 becomes 2.5 and gives 25;
    // PingPong mirrors it at the first key, so 0.5 becomes 1.5 and gives 15. The rows with two
    // different modes show that each side follows its own.
    for (const auto& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 10, 3, 30);
        curve.SetPreWrapMode(c.pre);
        curve.SetPostWrapMode(c.post);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4f)
            << Enums::ToString(c.pre) << "/" << Enums::ToString(c.post) << " at " << c.time;
    }
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    TestClock clock;
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(3), 0.0f);
    curve.AddKey(Keyframe(2, 6));
    EXPECT_EQ(curve.Evaluate(-10), 6.0f);
    EXPECT_EQ(curve.Evaluate(10), 6.0f);
}

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
    TestClock clock;
    AnimationCurve curve({Keyframe(2, 20), Keyframe(0, 0), Keyframe(2, 99)});
    ASSERT_EQ(curve.length(), 2u);
    EXPECT_EQ(curve[1].value, 20.0f);  // the first of two keys at one time stays

    EXPECT_EQ(curve.AddKey(Keyframe(1, 10)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 11)), -1);
    // Moving a key can change its index: key 0 goes from time 0 to 3, behind the keys at 1 and 2,
    // and the returned 2 is its new place. Indices held from before the move no longer fit.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 30)), 2);
    EXPECT_EQ(curve[0].time, 1.0f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 0)), 0);  // time taken: unchanged
    EXPECT_EQ(curve[0].time, 1.0f);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 2u);
    EXPECT_THROW(curve.RemoveKey(5), IndexOutOfRangeException);
    EXPECT_THROW(curve[9], IndexOutOfRangeException);
}
