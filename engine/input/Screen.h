#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/core/Rect.h"
#include "engine/rx/Observable.h"

namespace Engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };
ENGINE_ENUM(ScreenOrientation, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation)

// The screen's size in pixels.
struct Resolution {
    int width = 0;
    int height = 0;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The phone's screen, simulated: a portrait screen of 750 x 1334 pixels at 326 dpi unless the
// setting "ScreenSize" ("<width>x<height>", read at start-up and after every engine shutdown) says
// otherwise. The window layer and tests change it; the engine shutdown puts back the start-up values.
// Main thread only.
class Screen {
public:
    static constexpr int DefaultWidth = 750;
    static constexpr int DefaultHeight = 1334;
    static constexpr float DefaultDpi = 326;
    // Either side of the screen, at most.
    static constexpr int MaxSize = 16384;

    static int width();
    static int height();
    // ArgumentOutOfRangeException for a side outside 1 to MaxSize. A new size puts the safe area
    // back to the full screen and publishes on resolutionObservable.
    static void SetResolution(int width, int height);
    static Resolution currentResolution();
    // The size after each change.
    static Rx::Observable<Resolution> resolutionObservable();

    static float dpi();
    // ArgumentOutOfRangeException unless finite and above 0.
    static void SetDpi(float dpi);

    // The part of the screen where content is fully visible (no notch, no rounded corner), in
    // pixels from the bottom-left corner; the full screen unless set.
    static Rect safeArea();
    // ArgumentException unless the rectangle has no negative side and lies within the screen.
    static void SetSafeArea(const Rect& area);

    // Turning between portrait and landscape swaps width and height; AutoRotation keeps them.
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);

    static bool fullScreen();
    static void SetFullScreen(bool fullScreen);

    // Seconds without a touch before the screen dims, or a SleepTimeout value (SystemSetting at
    // start-up). ArgumentOutOfRangeException for 0 and for other negative values.
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

}  // namespace Engine
