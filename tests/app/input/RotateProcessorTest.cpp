#include <gtest/gtest.h>

#include <cmath>

#include "GestureTestScene.h"

using namespace GestureTest;

namespace {

// Finger 2 at `degrees` from finger 1, which stays at (200, 200).
Vector2 At(float degrees, float radius = 100) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return {200 + radius * static_cast<float>(std::cos(r)), 200 + radius * static_cast<float>(std::sin(r))};
}

}  // namespace

TEST(RotateProcessorTest, GetDegreeRunsFromMinus180To180) {
    EXPECT_FLOAT_EQ(RotateProcessor::GetDegree({0, 0}, {1, 0}), 0);
    EXPECT_FLOAT_EQ(RotateProcessor::GetDegree({0, 0}, {0, 1}), 90);
    EXPECT_FLOAT_EQ(RotateProcessor::GetDegree({0, 0}, {-1, 0}), 180);
    EXPECT_FLOAT_EQ(RotateProcessor::GetDegree({0, 0}, {0, -1}), -90);
    EXPECT_FLOAT_EQ(RotateProcessor::GetDegree({5, 5}, {4, 6}), 135);
}

TEST(RotateProcessorTest, EachFrameTheStepIsUnsignedAndTheTotalCarriesTheDirection) {
    struct Case {
        const char* name;
        float from;
        float to;
        float step;
        float total;
    };
    const Case cases[] = {
        {"counter-clockwise", 10, 30, 20, 20},
        {"clockwise", 30, 10, 20, -20},
        {"below the horizontal", -10, -30, 20, -20},
        {"across 0 clockwise", 5, -5, 10, -10},
        {"across 0 counter-clockwise", -5, 5, 10, 10},
        {"across 180 counter-clockwise", 170, -170, 20, 20},
        {"across 180 clockwise", -170, 170, 20, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureScene scene;
        scene.ListenRotate();
        const Vector2 start = At(c.from), end = At(c.to);
        scene.Frame({Down(1, 200, 200), Down(2, start.x, start.y)});
        scene.Frame({Hold(1, 200, 200), Move(2, end.x, end.y)});
        ASSERT_EQ(GestureScene::Statuses(scene.rotate), (std::vector<std::string>{"Begin", "Running"}));
        EXPECT_EQ(scene.rotate[0].startPosition, Vector2(200, 200) + (start - Vector2(200, 200)) * 0.5f);
        EXPECT_NEAR(scene.rotate[1].delta, c.step, 1e-3);
        EXPECT_NEAR(scene.rotate[1].total, c.total, 1e-3);
    }
}

TEST(RotateProcessorTest, TheTotalAddsUpAndEndKeepsItWhenAFingerLifts) {
    GestureScene scene;
    scene.ListenRotate();
    scene.Frame({Down(1, 200, 200), Down(2, 300, 200)});
    for (float degrees : {30.0f, 60.0f, 45.0f}) {
        const Vector2 p = At(degrees);
        scene.Frame({Hold(1, 200, 200), Move(2, p.x, p.y)});
    }
    scene.Frame({Hold(1, 200, 200), Up(2, 250, 250)});
    ASSERT_EQ(GestureScene::Statuses(scene.rotate),
              (std::vector<std::string>{"Begin", "Running", "Running", "Running", "End"}));
    EXPECT_NEAR(scene.rotate[3].delta, 15, 1e-3);
    EXPECT_NEAR(scene.rotate[3].total, 45, 1e-3);
    EXPECT_EQ(scene.rotate[4].delta, 0);
    EXPECT_NEAR(scene.rotate[4].total, 45, 1e-3);
}

TEST(RotateProcessorTest, PinchAndRotateRunTogetherOnTheSameFingers) {
    GestureScene scene;
    scene.ListenPinch();
    scene.ListenRotate();
    scene.Frame({Down(1, 200, 200), Down(2, 300, 200)});
    const Vector2 p = At(90, 150);
    scene.Frame({Hold(1, 200, 200), Move(2, p.x, p.y)});
    ASSERT_EQ(scene.pinch.size(), 2u);
    ASSERT_EQ(scene.rotate.size(), 2u);
    EXPECT_NEAR(scene.pinch[1].delta, 50, 1e-3);
    EXPECT_NEAR(scene.rotate[1].total, 90, 1e-3);
}
