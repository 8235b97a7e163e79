#include <gtest/gtest.h>

#include "GestureTestScene.h"

using namespace GestureTest;

TEST(SwipeProcessorTest, OneFingerRunsFromBeginToEndWithTheTotalOfEarlierFrames) {
    GestureScene scene;
    scene.ListenSwipe();
    scene.Frame({Down(1, 100, 100)});
    scene.Frame({Move(1, 110, 95)});
    scene.Frame({Move(1, 130, 95)});
    scene.Frame({Up(1, 130, 95)});
    scene.Frame({});

    ASSERT_EQ(GestureScene::Statuses(scene.swipe), (std::vector<std::string>{"Begin", "Running", "Running", "End"}));
    const auto& e = scene.swipe;
    EXPECT_TRUE(e[0].PressedThisFrame());
    EXPECT_EQ(e[0].count, 1);
    EXPECT_EQ(e[0].startPosition, Vector2(100, 100));
    EXPECT_EQ(e[1].delta, Vector2(10, -5));
    EXPECT_EQ(e[1].totalDelta, Vector2(0, 0));
    EXPECT_EQ(e[2].delta, Vector2(20, 0));
    EXPECT_EQ(e[2].totalDelta, Vector2(10, -5));
    // The end repeats the last movement; the total includes it.
    EXPECT_TRUE(e[3].ReleasedThisFrame());
    EXPECT_EQ(e[3].count, 1);
    EXPECT_EQ(e[3].delta, Vector2(20, 0));
    EXPECT_EQ(e[3].totalDelta, Vector2(30, -5));
    for (const auto& x : e) EXPECT_EQ(x.startPosition, Vector2(100, 100));
}

TEST(SwipeProcessorTest, TwoFingersAverageAndTheFrameOneLiftsPublishesNothing) {
    GestureScene scene;
    scene.ListenSwipe();
    scene.Frame({Down(1, 100, 100)});
    scene.Frame({Move(1, 110, 100), Down(2, 300, 300)});
    scene.Frame({Move(1, 120, 100), Move(2, 300, 320)});
    scene.Frame({Move(1, 130, 100), Up(2, 300, 320)});
    scene.Frame({Move(1, 136, 100)});

    ASSERT_EQ(GestureScene::Statuses(scene.swipe), (std::vector<std::string>{"Begin", "Running", "Running", "Running"}));
    const auto& e = scene.swipe;
    EXPECT_EQ(e[1].count, 2);
    EXPECT_EQ(e[1].delta, Vector2(5, 0));  // the new finger moved 0
    EXPECT_EQ(e[2].count, 2);
    EXPECT_EQ(e[2].delta, Vector2(5, 10));
    EXPECT_EQ(e[2].totalDelta, Vector2(5, 0));
    EXPECT_EQ(e[3].count, 1);
    EXPECT_EQ(e[3].delta, Vector2(6, 0));
    EXPECT_EQ(e[3].totalDelta, Vector2(10, 10));
}

TEST(SwipeProcessorTest, OnlyAFingerComingDownNowStartsOne) {
    GestureScene scene;
    scene.Frame({Down(1, 100, 100)});
    scene.ListenSwipe();
    scene.Frames(3, {Move(1, 120, 100)});
    EXPECT_TRUE(scene.swipe.empty());
    // A second finger coming down while the first is entry 0 does not start one either.
    scene.Frame({Hold(1, 120, 100), Down(2, 50, 50)});
    EXPECT_TRUE(scene.swipe.empty());
    scene.Frame({Up(1, 120, 100), Up(2, 50, 50)});
    scene.Frame({Down(3, 10, 10)});
    ASSERT_EQ(GestureScene::Statuses(scene.swipe), (std::vector<std::string>{"Begin"}));
    EXPECT_EQ(scene.swipe[0].startPosition, Vector2(10, 10));
}

TEST(SwipeProcessorTest, ClearingIsRunStopsItQuietlyAndAFreshSwipeRunsAlone) {
    GestureScene scene;
    scene.ListenSwipe();
    scene.Frame({Down(1, 100, 100)});
    scene.Frame({Move(1, 110, 100)});
    ScreenInput::Swipe().SetIsRun(false);
    // The new finger starts a swipe before the old loop wakes up; only the new one goes on.
    scene.Frame({Down(2, 0, 0)});
    scene.Frame({Move(2, 5, 0)});
    scene.Frame({Up(2, 5, 0)});
    ASSERT_EQ(GestureScene::Statuses(scene.swipe),
              (std::vector<std::string>{"Begin", "Running", "Begin", "Running", "End"}));
    EXPECT_EQ(scene.swipe[3].delta, Vector2(5, 0));
    EXPECT_EQ(scene.swipe[3].startPosition, Vector2(0, 0));
}
