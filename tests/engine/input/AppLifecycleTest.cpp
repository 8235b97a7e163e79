/*
 * Checks that focus and pause changes reach their subscribers, that losing either one lets go of
 * held input, and that a new TestClock starts from focused and not paused. The state is static, so
 * each test creates a TestClock first and drives AppLifecycle directly. Released input goes
 * through the normal event queue and is visible after the next clock advance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/TestClock.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/rx/Disposable.h"

using namespace Engine;

TEST(AppLifecycleTest, FocusAndPausePublishTheirChanges) {
    TestClock clock;
    EXPECT_TRUE(AppLifecycle::isFocused());
    EXPECT_FALSE(AppLifecycle::isPaused());
    std::vector<bool> focus, pause;
    CompositeDisposable subscriptions{AppLifecycle::focusObservable().Subscribe([&](bool f) { focus.push_back(f); }),
                                      AppLifecycle::pauseObservable().Subscribe([&](bool p) { pause.push_back(p); })};

    AppLifecycle::SetFocus(false);
    EXPECT_FALSE(AppLifecycle::isFocused());
    AppLifecycle::SetFocus(false);  // no change
    AppLifecycle::SetPause(true);
    EXPECT_TRUE(AppLifecycle::isPaused());
    AppLifecycle::SetPause(false);
    AppLifecycle::SetFocus(true);
    // Two entries from three SetFocus calls: the repeated false published nothing, and neither did
    // subscribing.
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(pause, (std::vector<bool>{true, false}));
}

TEST(AppLifecycleTest, LosingTheFocusOrPausingReleasesHeldInput) {
    for (bool pausing : {false, true}) {
        TestClock clock;
        InputEvents::PointerDown(0, {10, 10});
        InputEvents::KeyDown(KeyCode::A);
        // Delivers the press first, so that the finger and the key are really held when the focus
        // or pause changes.
        clock.Advance();
        if (pausing)
            AppLifecycle::SetPause(true);
        else
            AppLifecycle::SetFocus(false);
        clock.Advance();
        ASSERT_EQ(Input::touchCount(), 1) << "pausing " << pausing;
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled) << "pausing " << pausing;
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::A)) << "pausing " << pausing;
        // Coming back releases nothing more.
        AppLifecycle::SetPause(false);
        // In each pass one of these two calls changes nothing, because only the other state was
        // altered.
        AppLifecycle::SetFocus(true);
        InputEvents::PointerDown(1, {10, 10});
        // The new finger is Began in the first frame and Stationary in the second. A late release
        // would have ended it by then.
        clock.AdvanceFrames(2);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    }
}

TEST(AppLifecycleTest, ShutdownRestoresTheValuesQuietlyAndKeepsSubscriptions) {
    std::vector<bool> focus;
    // Declared outside the block so that the subscription outlives the first clock.
    CompositeDisposable subscriptions;
    {
        TestClock clock;
        AppLifecycle::focusObservable().Subscribe([&](bool f) { focus.push_back(f); }).AddTo(subscriptions);
        AppLifecycle::SetFocus(false);
        AppLifecycle::SetPause(true);
    }
    TestClock clock;
    EXPECT_TRUE(AppLifecycle::isFocused());
    EXPECT_FALSE(AppLifecycle::isPaused());
    // The return to focused was not published, otherwise a true would follow the false.
    EXPECT_EQ(focus, (std::vector<bool>{false}));
    AppLifecycle::SetFocus(false);
    // The second false proves two things: the value had gone back to true, and the old
    // subscription still listens.
    EXPECT_EQ(focus, (std::vector<bool>{false, false}));
}
