#include <gtest/gtest.h>

#include <cmath>

#include "GestureTestScene.h"
#include "engine/input/InputSimulator.h"

using namespace GestureTest;

TEST(PinchProcessorTest, StartsOnlyWithExactlyTwoFingersInProgress) {
    struct Case {
        const char* name;
        std::vector<Finger> fingers;
        bool begins;
    };
    const Case cases[] = {
        {"one finger", {Down(1, 100, 100)}, false},
        {"two fingers", {Down(1, 100, 100), Down(2, 300, 500)}, true},
        {"three fingers", {Down(1, 100, 100), Down(2, 300, 500), Down(3, 50, 50)}, false},
        {"two of three in progress", {Up(1, 100, 100), Hold(2, 300, 500), Hold(3, 50, 50)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureScene scene;
        scene.ListenPinch();
        scene.Frame(c.fingers);
        ASSERT_EQ(scene.pinch.size(), c.begins ? 1u : 0u);
    }
}

TEST(PinchProcessorTest, BeginsAtTheMidpointOfTheStartPositionsAndReportsTheChangeOfDistance) {
    GestureScene scene;
    scene.ListenPinch();
    scene.Frame({Down(1, 100, 100), Down(2, 300, 100)});
    // Both move away from each other by 10 along their line: the distance grows by 20.
    scene.Frame({Move(1, 90, 100), Move(2, 310, 100)});
    // Turning about the midpoint keeps the distance.
    const float r = 110;
    const float a = 0.3f;
    scene.Frame({Move(1, 200 - r * std::cos(a), 100 - r * std::sin(a)), Move(2, 200 + r * std::cos(a), 100 + r * std::sin(a))});
    scene.Frame({Up(1, 200, 100), Hold(2, 300, 100)});
    scene.Frame({Hold(2, 300, 100)});

    ASSERT_EQ(GestureScene::Statuses(scene.pinch),
              (std::vector<std::string>{"Begin", "Running", "Running", "End"}));
    for (const auto& e : scene.pinch) EXPECT_EQ(e.startPosition, Vector2(200, 100));
    EXPECT_EQ(scene.pinch[0].delta, 0);
    EXPECT_FLOAT_EQ(scene.pinch[1].delta, 20);
    EXPECT_NEAR(scene.pinch[2].delta, 0, 1e-3);
    EXPECT_EQ(scene.pinch[3].delta, 0);
}

TEST(PinchProcessorTest, AThirdFingerEndsThePinchAndLiftingItStartsANewOne) {
    GestureScene scene;
    scene.ListenPinch();
    scene.Frame({Down(1, 100, 100), Down(2, 300, 100)});
    scene.Frame({Hold(1, 100, 100), Hold(2, 300, 100), Down(3, 500, 500)});
    ASSERT_EQ(GestureScene::Statuses(scene.pinch), (std::vector<std::string>{"Begin", "End"}));
    scene.Frames(2, {Hold(1, 100, 100), Hold(2, 300, 100), Hold(3, 500, 500)});
    EXPECT_EQ(scene.pinch.size(), 2u);

    scene.Frame({Hold(1, 120, 100), Hold(2, 300, 100), Up(3, 500, 500)});
    scene.Frame({Move(1, 100, 100), Hold(2, 300, 100)});
    ASSERT_EQ(GestureScene::Statuses(scene.pinch), (std::vector<std::string>{"Begin", "End", "Begin", "Running"}));
    EXPECT_EQ(scene.pinch[2].startPosition, Vector2(200, 100));
}

TEST(PinchProcessorTest, WithoutListenersNothingRunsSoALateListenerSeesANewBegin) {
    GestureScene scene;
    scene.Frame({Down(1, 100, 100), Down(2, 300, 100)});
    scene.Frame({Move(1, 90, 100), Move(2, 310, 100)});
    scene.ListenPinch();
    EXPECT_TRUE(scene.pinch.empty());
    scene.Frame({Move(1, 80, 100), Move(2, 320, 100)});
    ASSERT_EQ(GestureScene::Statuses(scene.pinch), (std::vector<std::string>{"Begin"}));
    // The start position is where the fingers first came down.
    EXPECT_EQ(scene.pinch[0].startPosition, Vector2(200, 100));
}

TEST(PinchProcessorTest, FollowsFingersOfThePlatformInput) {
    GestureScene scene;
    EnhancedTouch::ReplaceActiveTouches(std::nullopt);
    scene.ListenPinch();
    InputSimulator input(scene.clock);
    input.Drag({{1, {300, 600}, {250, 600}}, {2, {400, 600}, {450, 600}}}, 5);
    ASSERT_EQ(GestureScene::Statuses(scene.pinch),
              (std::vector<std::string>{"Begin", "Running", "Running", "Running", "Running", "Running", "End"}));
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(scene.pinch[i].delta, 20, 1e-3) << i;
}

TEST(PinchProcessorTest, FedEventsGoOutAsGivenAndAnyEventWithoutAGestureStartsOne) {
    GestureScene scene;
    PinchProcessor& pinch = ScreenInput::Pinch();
    EXPECT_FALSE(pinch.Feed({PinchStatus::Begin, {1, 2}, 5})) << "nobody listens";
    scene.ListenPinch();
    EXPECT_TRUE(pinch.Feed({PinchStatus::Begin, {1, 2}, 5}));
    EXPECT_TRUE(pinch.Feed({PinchStatus::Running, {1, 2}, -7.5f}));
    EXPECT_TRUE(pinch.Feed({PinchStatus::End, {1, 2}, 3}));
    // A lone event is a gesture of its own.
    EXPECT_TRUE(pinch.Feed({PinchStatus::Running, {0, 0}, 9}));
    ASSERT_EQ(GestureScene::Statuses(scene.pinch), (std::vector<std::string>{"Begin", "Running", "End", "Running"}));
    EXPECT_EQ(scene.pinch[0].startPosition, Vector2(1, 2));
    EXPECT_FLOAT_EQ(scene.pinch[1].delta, -7.5f);
    EXPECT_FLOAT_EQ(scene.pinch[2].delta, 3);
    EXPECT_FLOAT_EQ(scene.pinch[3].delta, 9);
}

TEST(PinchProcessorTest, WithTheHubOffNoFedGestureStartsButARunningOneGoesOnToItsEnd) {
    GestureScene scene;
    scene.ListenPinch();
    PinchProcessor& pinch = ScreenInput::Pinch();
    ScreenInput::Enable = false;
    for (PinchStatus status : {PinchStatus::Begin, PinchStatus::Running, PinchStatus::End})
        EXPECT_FALSE(pinch.Feed({status, {0, 0}, 10})) << Enums::ToString(status);
    EXPECT_TRUE(scene.pinch.empty());

    ScreenInput::Enable = true;
    EXPECT_TRUE(pinch.Feed({PinchStatus::Begin, {0, 0}, 0}));
    ScreenInput::Enable = false;
    EXPECT_TRUE(pinch.Feed({PinchStatus::Running, {0, 0}, 4}));
    EXPECT_TRUE(pinch.Feed({PinchStatus::End, {0, 0}, 0}));
    EXPECT_FALSE(pinch.Feed({PinchStatus::Begin, {0, 0}, 0})) << "after its end";
    EXPECT_EQ(GestureScene::Statuses(scene.pinch), (std::vector<std::string>{"Begin", "Running", "End"}));
    ScreenInput::Enable = true;
}

TEST(PinchProcessorTest, FedAndTouchGesturesNeverOverlapAndDisposingAbortsAFedOne) {
    GestureScene scene;
    scene.ListenPinch();
    PinchProcessor& pinch = ScreenInput::Pinch();
    scene.Frame({Down(1, 100, 100), Down(2, 300, 100)});
    EXPECT_FALSE(pinch.Feed({PinchStatus::Running, {0, 0}, 50})) << "while fingers pinch";
    scene.Frame({Up(1, 100, 100), Up(2, 300, 100)});
    scene.Frame({});
    ASSERT_EQ(GestureScene::Statuses(scene.pinch), (std::vector<std::string>{"Begin", "End"}));

    EXPECT_TRUE(pinch.Feed({PinchStatus::Begin, {0, 0}, 0}));
    scene.Frame({Down(3, 100, 100), Down(4, 300, 100)});
    scene.Frame({Move(3, 90, 100), Move(4, 310, 100)});
    EXPECT_EQ(scene.pinch.size(), 3u) << "fingers wait for the fed pinch";
    pinch.Dispose();
    EXPECT_FALSE(pinch.Feed({PinchStatus::Running, {0, 0}, 1}));
    EXPECT_EQ(GestureScene::Statuses(scene.pinch), (std::vector<std::string>{"Begin", "End", "Begin", "Abort"}));
}
