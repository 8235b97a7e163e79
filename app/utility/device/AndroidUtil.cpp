/*
 * Passes vibration and settings requests to the platform singletons. In OpenSettings the service
 * lookup, the package name and the opening itself all sit inside the try, so a std::exception from
 * any of them ends in the log.
 */
#include "app/utility/device/AndroidUtil.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/NotificationSettings.h"
#include "engine/platform/Vibrator.h"

namespace Tamsine {

void AndroidUtil::Vibrate(std::int64_t milliseconds) { Engine::Platform::Vibrator::Instance().Vibrate(milliseconds); }

void AndroidUtil::OpenSettings() {
    try {
        auto& settings = Engine::Platform::NotificationSettings::Instance();
        settings.Open(Engine::Platform::NotificationSettings::HostPackageName());
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Failed to open settings: " + Engine::ExceptionMessage(e));
    }
}

}  // namespace Tamsine
