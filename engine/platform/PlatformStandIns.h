#pragma once

#include <memory>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace Engine::Platform {

class DateTimePickerPlugin;
class NativeTextPlugin;
class ShareSheetPlugin;

// The plug-in stand-ins the app reaches by host class name, registered for the whole run of the
// program (tests register their own instead): the date-time picker, the share sheet and the native
// text plug-in that draws every native text of the screens, and the
// build version with the SDK level of Permission. The services reached directly (Vibrator, Gallery,
// ...) need no registration. Main thread.
class PlatformStandIns {
public:
    // Registers them once; later calls return the same set.
    static PlatformStandIns& Install();

    DateTimePickerPlugin& picker() { return *picker_; }
    ShareSheetPlugin& shareSheet() { return *shareSheet_; }
    NativeTextPlugin& nativeText() { return *nativeText_; }

private:
    PlatformStandIns();

    std::shared_ptr<DateTimePickerPlugin> picker_;
    std::shared_ptr<ShareSheetPlugin> shareSheet_;
    std::shared_ptr<NativeTextPlugin> nativeText_;
    std::vector<AndroidClassRegistration> registrations_;
};

}  // namespace Engine::Platform
