#include <gtest/gtest.h>

#include <functional>

#include "GestureTestScene.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "tests/support/LogCapture.h"

using namespace GestureTest;

TEST(ScreenInputTest, ProcessorsComeOnFirstRequestAndTheComponentHoldsTheTouchSupport) {
    TestClock clock;
    EXPECT_FALSE(EnhancedTouch::enabled());
    GameObject* holder = GameObject::Create("Screen Input");
    holder->AddComponent<ScreenInput>();
    EXPECT_TRUE(EnhancedTouch::enabled());

    RotateProcessor& rotate = ScreenInput::Rotate();
    PinchProcessor& pinch = ScreenInput::Pinch();
    EXPECT_EQ(&ScreenInput::Rotate(), &rotate);
    ASSERT_EQ(ScreenInput::Processors().size(), 2u);
    EXPECT_EQ(ScreenInput::Processors()[0].get(), &rotate);
    EXPECT_EQ(ScreenInput::Processors()[1].get(), &pinch);

    Object::DestroyImmediate(holder);
    EXPECT_FALSE(EnhancedTouch::enabled());
}

TEST(ScreenInputTest, DisposingMidGesturePublishesOneAbortAndNothingAfter) {
    struct Case {
        const char* name;
        std::function<void(GestureScene&)> listen;
        std::function<void()> dispose;
        std::function<std::vector<std::string>(GestureScene&)> statuses;
    };
    const Case cases[] = {
        {"pinch", [](GestureScene& s) { s.ListenPinch(); }, [] { ScreenInput::Pinch().Dispose(); },
         [](GestureScene& s) { return GestureScene::Statuses(s.pinch); }},
        {"rotate", [](GestureScene& s) { s.ListenRotate(); }, [] { ScreenInput::Rotate().Dispose(); },
         [](GestureScene& s) { return GestureScene::Statuses(s.rotate); }},
        {"swipe", [](GestureScene& s) { s.ListenSwipe(); }, [] { ScreenInput::Swipe().Dispose(); },
         [](GestureScene& s) { return GestureScene::Statuses(s.swipe); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureScene scene;
        c.listen(scene);
        scene.Frame({Down(1, 100, 100), Down(2, 300, 100)});
        scene.Frame({Move(1, 90, 100), Move(2, 310, 120)});
        c.dispose();
        c.dispose();
        scene.Frame({Move(1, 80, 100), Move(2, 320, 140)});
        scene.Frame({Up(1, 80, 100), Up(2, 320, 140)});
        scene.Frame({Down(3, 0, 0), Down(4, 10, 10)});
        EXPECT_EQ(c.statuses(scene), (std::vector<std::string>{"Begin", "Running", "Abort"}));
    }
}

TEST(ScreenInputTest, AbortRecordsCarryNothingButTheStatus) {
    GestureScene scene;
    scene.ListenSwipe();
    scene.Frame({Down(1, 100, 100)});
    scene.Frame({Move(1, 120, 130)});
    ScreenInput::Swipe().Dispose();
    ASSERT_EQ(scene.swipe.size(), 3u);
    const SwipeEventData& abort = scene.swipe[2];
    EXPECT_EQ(abort.count, 0);
    EXPECT_EQ(abort.startPosition, Vector2(0, 0));
    EXPECT_EQ(abort.delta, Vector2(0, 0));
    EXPECT_EQ(abort.totalDelta, Vector2(0, 0));
}

TEST(ScreenInputTest, AListenerDisposingOnBeginGetsOnlyTheAbort) {
    GestureScene scene;
    std::vector<std::string> seen;
    ScreenInput::Pinch()
        .Observable()
        .Subscribe([&](const PinchEventData& e) {
            seen.push_back(Enums::ToString(e.status));
            if (e.status == PinchStatus::Begin) ScreenInput::Pinch().Dispose();
        })
        .AddTo(scene.subscriptions);
    scene.Frame({Down(1, 100, 100), Down(2, 300, 100)});
    scene.Frames(2, {Move(1, 90, 100), Move(2, 310, 100)});
    EXPECT_EQ(seen, (std::vector<std::string>{"Begin", "Abort"}));
}

TEST(ScreenInputTest, EnableOffStartsNothingButLetsARunningSwipeEnd) {
    GestureScene scene;
    scene.ListenSwipe();
    ScreenInput::Enable = false;
    scene.Frame({Down(1, 100, 100)});
    scene.Frame({Up(1, 100, 100)});
    EXPECT_TRUE(scene.swipe.empty());

    ScreenInput::Enable = true;
    scene.Frame({Down(2, 100, 100)});
    ScreenInput::Enable = false;
    scene.Frame({Move(2, 100, 150)});
    scene.Frame({Up(2, 100, 150)});
    EXPECT_EQ(GestureScene::Statuses(scene.swipe), (std::vector<std::string>{"Begin", "Running", "End"}));
    ScreenInput::Enable = true;
}

TEST(ScreenInputTest, UnsubscribingLeavesTheGestureRunningToItsEnd) {
    GestureScene scene;
    std::vector<std::string> late;
    scene.ListenPinch();
    scene.Frame({Down(1, 100, 100), Down(2, 300, 100)});
    scene.subscriptions.Clear();
    scene.Frame({Move(1, 90, 100), Move(2, 310, 100)});
    ScreenInput::Pinch().Observable().Subscribe([&](const PinchEventData& e) { late.push_back(Enums::ToString(e.status)); }).AddTo(scene.subscriptions);
    scene.Frame({Move(1, 80, 100), Move(2, 320, 100)});
    scene.Frame({Up(1, 80, 100), Hold(2, 320, 100)});
    EXPECT_EQ(late, (std::vector<std::string>{"Running", "End"}));
}

TEST(ScreenInputTest, AGestureOutlivingItsComponentEndsWhenTheTouchesCannotBeRead) {
    GestureScene scene;
    scene.ListenSwipe();
    scene.Frame({Down(1, 100, 100)});
    Object::DestroyImmediate(GameObject::Find("Screen Input"));
    Testing::LogCapture log;
    scene.Frame({Move(1, 110, 100)});
    EXPECT_EQ(GestureScene::Statuses(scene.swipe), (std::vector<std::string>{"Begin", "End"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "Enhanced touch support"));
}
