/*
 * Checks the switchable touch list of EnhancedTouch, the script-supplied list that can stand in
 * for it, and deep link delivery. Touches are queued through InputEvents and show up after the
 * clock advances, whereas deep links reach their subscribers inside the Activate call. Enable
 * count, replacement list and device presence are static state, which a new TestClock finds reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/input/DeepLink.h"
#include "engine/input/EnhancedTouch.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputEvents.h"

using namespace Engine;

TEST(EnhancedTouchTest, ReadingNeedsItSwitchedOnAndSwitchingIsCounted) {
    TestClock clock;
    EXPECT_THROW(EnhancedTouch::activeTouches(), InvalidOperationException);
    EnhancedTouch::Enable();
    EnhancedTouch::Enable();
    // Two enables and one disable leave a count of one, so reading still works.
    EnhancedTouch::Disable();
    EXPECT_TRUE(EnhancedTouch::enabled());
    EXPECT_NO_THROW(EnhancedTouch::activeTouches());
    EnhancedTouch::Disable();
    // One disable too many. The count stops at zero, so the single Enable below is enough to
    // switch it on again.
    EnhancedTouch::Disable();
    EXPECT_FALSE(EnhancedTouch::enabled());
    EnhancedTouch::Enable();
    EXPECT_TRUE(EnhancedTouch::enabled());
}

TEST(EnhancedTouchTest, AnEndedTouchStaysForTheFrameItEnded) {
    TestClock clock;
    EnhancedTouch::Enable();
    InputEvents::PointerDown(4, {10, 20});
    clock.Advance();
    auto touches = EnhancedTouch::activeTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_TRUE(touches[0].began());
    EXPECT_TRUE(touches[0].isInProgress());

    // Move and release are queued together and fold into one frame: the touch is Ended, yet still
    // reports the move from x 10 to 15 as a delta of 5.
    InputEvents::PointerMove(4, {15, 20});
    InputEvents::PointerUp(4, {15, 20});
    clock.Advance();
    touches = EnhancedTouch::activeTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].deltaPosition, Vector2(5, 0));
    EXPECT_TRUE(touches[0].ended());
    EXPECT_FALSE(touches[0].isInProgress());
    // The ended touch was listed for one frame and is gone in the next.
    clock.Advance();
    EXPECT_TRUE(EnhancedTouch::activeTouches().empty());
}

TEST(EnhancedTouchTest, AReplacedListHoldsUntilDroppedOrShutdown) {
    {
        TestClock clock;
        EnhancedTouch::Enable();
        Touch scripted;
        scripted.fingerId = 9;
        scripted.phase = TouchPhase::Canceled;
        // While a replacement is set, it hides the real touches. Finger 1 below is still tracked,
        // and appears as soon as the replacement is dropped, without another frame.
        EnhancedTouch::ReplaceActiveTouches(std::vector<Touch>{scripted});
        InputEvents::PointerDown(1, {0, 0});
        clock.Advance();
        ASSERT_EQ(EnhancedTouch::activeTouches().size(), 1u);
        EXPECT_EQ(EnhancedTouch::activeTouches()[0].fingerId, 9);
        EnhancedTouch::ReplaceActiveTouches(std::nullopt);
        ASSERT_EQ(EnhancedTouch::activeTouches().size(), 1u);
        EXPECT_EQ(EnhancedTouch::activeTouches()[0].fingerId, 1);
        // An empty list is a replacement too, unlike nullopt: left in place, it would hide finger
        // 2 under the next clock.
        EnhancedTouch::ReplaceActiveTouches(std::vector<Touch>{});
        InputDevices::SetPresent(false, true, true);
    }
    TestClock clock;
    EXPECT_FALSE(EnhancedTouch::enabled());
    // The presence set under the first clock is gone: a touchscreen, but no mouse or keyboard.
    EXPECT_TRUE(InputDevices::touchscreen());
    EXPECT_FALSE(InputDevices::mouse());
    EXPECT_FALSE(InputDevices::keyboard());
    EnhancedTouch::Enable();
    InputEvents::PointerDown(2, {0, 0});
    clock.Advance();
    EXPECT_EQ(EnhancedTouch::activeTouches().size(), 1u);
}

TEST(DeepLinkTest, ActivationReachesEverySubscriberAtOnce) {
    TestClock clock;
    std::vector<std::string> first, second;
    auto a = DeepLink::activatedObservable().Subscribe([&](const std::string& link) { first.push_back(link); });
    auto b = DeepLink::activatedObservable().Subscribe([&](const std::string& link) { second.push_back(link); });
    // No clock advance is needed; the links are recorded before Activate returns.
    DeepLink::Activate("plumetta://post/1");
    // Disposing the first subscription leaves the second one listening, so the next link is
    // recorded once.
    a.Dispose();
    DeepLink::Activate("plumetta://post/2");
    b.Dispose();
    EXPECT_EQ(first, (std::vector<std::string>{"plumetta://post/1"}));
    EXPECT_EQ(second, (std::vector<std::string>{"plumetta://post/1", "plumetta://post/2"}));
}
