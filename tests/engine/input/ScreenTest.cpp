/*
 * Checks the simulated screen: its start-up values, the size setting read from the environment,
 * the setters with their limits, and the return to the start-up state. Screen is static, so each
 * test runs inside a TestClock, and a new clock after an old one finds the defaults again. Size,
 * safe area and orientation depend on each other: a new size resets the safe area, and a turn
 * swaps the sides. Size changes are also published to subscribers, which the tests collect in a
 * vector.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/rx/Disposable.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

// Sets the "ScreenSize" setting through its environment variable for one test.
class ScreenSizeSetting {
public:
    // The last argument makes setenv replace a value that is already in the environment.
    explicit ScreenSizeSetting(const char* value) { ::setenv("PLUMETTA_SCREENSIZE", value, 1); }
    // Removes the variable instead of restoring an earlier value, so a value set outside the test
    // run is gone afterwards.
    ~ScreenSizeSetting() { ::unsetenv("PLUMETTA_SCREENSIZE"); }
    // A copy would unset the variable on its own destruction while the first object still needs
    // it.
    ScreenSizeSetting(const ScreenSizeSetting&) = delete;
    ScreenSizeSetting& operator=(const ScreenSizeSetting&) = delete;
};

}  // namespace

TEST(ScreenTest, StartsAsAPortraitPhone) {
    TestClock clock;
    EXPECT_EQ(Screen::width(), 750);
    EXPECT_EQ(Screen::height(), 1334);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{750, 1334}));
    EXPECT_FLOAT_EQ(Screen::dpi(), 326);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 750, 1334));
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

TEST(ScreenTest, SizeComesFromTheSetting) {
    // Surrounding spaces and a capital X are accepted. A single number, a zero or negative side, a
    // side that is too large and plain words all fall back to 750x1334 with a warning.
    struct Case {
        const char* value;
        Resolution expected;
        bool warns;
    } cases[] = {
        {"1125x2436", {1125, 2436}, false}, {" 1080X1920 ", {1080, 1920}, false}, {"1125", {750, 1334}, true},
        {"0x100", {750, 1334}, true},       {"100x-5", {750, 1334}, true},        {"99999x100", {750, 1334}, true},
        {"wide x tall", {750, 1334}, true},
    };
    for (const auto& c : cases) {
        // Declared before the clock so that the variable is in place when the screen starts up;
        // destruction runs in reverse, so the clock ends before the variable goes.
        ScreenSizeSetting setting(c.value);
        Testing::LogCapture log;
        TestClock clock;
        EXPECT_EQ(Screen::currentResolution(), c.expected) << c.value;
        EXPECT_EQ(Screen::safeArea(), Rect(0, 0, c.expected.width, c.expected.height)) << c.value;
        EXPECT_EQ(log.Contains(LogType::Warning, "ScreenSize"), c.warns) << c.value;
        // The warning names the setting but must not repeat the value it was given.
        EXPECT_FALSE(log.Contains(c.value)) << c.value;
    }
}

TEST(ScreenTest, SetResolutionPublishesAndResetsTheSafeArea) {
    TestClock clock;
    std::vector<Resolution> changes;
    // Declared after the vector, so it is destroyed first, while the vector that the callback
    // writes to still exists.
    CompositeDisposable subscriptions{Screen::resolutionObservable().Subscribe([&](Resolution r) { changes.push_back(r); })};
    Screen::SetSafeArea({0, 68, 750, 1200});
    Screen::SetResolution(1125, 2436);
    EXPECT_EQ(Screen::width(), 1125);
    EXPECT_EQ(Screen::height(), 2436);
    // The inset set for the old size is not scaled or kept; the area is the whole new screen.
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1125, 2436));
    Screen::SetResolution(1125, 2436);  // no change
    // One entry: subscribing does not deliver the current size, and setting the same size again
    // publishes nothing.
    EXPECT_EQ(changes, (std::vector<Resolution>{{1125, 2436}}));

    EXPECT_THROW(Screen::SetResolution(0, 100), ArgumentOutOfRangeException);
    EXPECT_THROW(Screen::SetResolution(100, Screen::MaxSize + 1), ArgumentOutOfRangeException);
    // A refused size leaves the last good one in place.
    EXPECT_EQ(Screen::width(), 1125);
}

TEST(ScreenTest, SafeAreaMustLieWithinTheScreen) {
    TestClock clock;
    Screen::SetResolution(1125, 2436);
    Screen::SetSafeArea({0, 102, 1125, 2202});
    EXPECT_EQ(Screen::safeArea(), Rect(0, 102, 1125, 2202));
    // Against 1125x2436: a negative x, a width one pixel too large, a bottom edge at 2400 + 37 =
    // 2437, a negative width, and a NaN, which compares false with everything and so slips through
    // a check that only looks for values out of range.
    const Rect bad[] = {
        {-1, 0, 100, 100}, {0, 0, 1126, 100}, {0, 2400, 100, 37}, {10, 10, -5, 100}, {0, std::nanf(""), 10, 10},
    };
    for (const auto& area : bad) {
        EXPECT_THROW(Screen::SetSafeArea(area), ArgumentException) << area;
        EXPECT_EQ(Screen::safeArea(), Rect(0, 102, 1125, 2202)) << area;
    }
    // An empty area lies within the screen and is accepted.
    Screen::SetSafeArea({0, 0, 0, 0});
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 0, 0));
}

TEST(ScreenTest, TurningToLandscapeSwapsTheSides) {
    TestClock clock;
    std::vector<Resolution> changes;
    CompositeDisposable subscriptions{Screen::resolutionObservable().Subscribe([&](Resolution r) { changes.push_back(r); })};
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1334, 750}));
    // The screen is already in landscape, so this swaps nothing, and AutoRotation keeps the sides
    // as they are. Four calls therefore publish two changes.
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::AutoRotation);
    Screen::SetOrientation(ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{750, 1334}));
    EXPECT_EQ(changes, (std::vector<Resolution>{{1334, 750}, {750, 1334}}));
    // The cast makes a value that is no known orientation; it must be refused, not stored.
    EXPECT_THROW(Screen::SetOrientation(static_cast<ScreenOrientation>(9)), ArgumentOutOfRangeException);
}

TEST(ScreenTest, DpiSleepTimeoutAndFullScreenAreSettable) {
    TestClock clock;
    Screen::SetDpi(458);
    EXPECT_FLOAT_EQ(Screen::dpi(), 458);
    EXPECT_THROW(Screen::SetDpi(0), ArgumentOutOfRangeException);
    EXPECT_THROW(Screen::SetDpi(INFINITY), ArgumentOutOfRangeException);

    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    // NeverSleep is itself negative, so the setter cannot refuse by sign alone: -1 passes, while 0
    // and -3 throw.
    EXPECT_EQ(Screen::sleepTimeout(), -1);
    Screen::SetSleepTimeout(30);
    EXPECT_EQ(Screen::sleepTimeout(), 30);
    EXPECT_THROW(Screen::SetSleepTimeout(0), ArgumentOutOfRangeException);
    EXPECT_THROW(Screen::SetSleepTimeout(-3), ArgumentOutOfRangeException);

    Screen::SetFullScreen(false);
    EXPECT_FALSE(Screen::fullScreen());
}

TEST(ScreenTest, ShutdownRestoresTheStartUpScreen) {
    {
        TestClock clock;
        Screen::SetResolution(1080, 1920);
        // Has to follow SetResolution, which would reset the area to the whole screen.
        Screen::SetSafeArea({0, 10, 1080, 1900});
        Screen::SetDpi(400);
        Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
        Screen::SetFullScreen(false);
    }
    TestClock clock;
    EXPECT_EQ(Screen::currentResolution(), (Resolution{750, 1334}));
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 750, 1334));
    EXPECT_FLOAT_EQ(Screen::dpi(), 326);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(Screen::fullScreen());
}
