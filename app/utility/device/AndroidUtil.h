#pragma once

#include <cstdint>

namespace Tamsine {

// What the app asks of the Android platform directly (here its stand-ins in engine/platform).
class AndroidUtil {
public:
    static void Vibrate(std::int64_t milliseconds);
    static bool IsAndroid() { return true; }
    // The phone's notification settings screen for this app. A failure is logged
    // ("Failed to open settings: " and its message), never raised.
    static void OpenSettings();
};

// The iPhone's counterparts; on Android they do nothing.
class IOSUtil {
public:
    static void PlaySystemSound(int id) {}
    static void OpenNotificationSetting() {}
};

}  // namespace Tamsine
