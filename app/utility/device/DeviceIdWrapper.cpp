/*
 * Answers identity and language queries by asking the engine's DeviceIdentity singleton on each
 * call; nothing is cached here, and GetDeviceLanguage takes the Android route without checking the
 * platform.
 */
#include "app/utility/device/DeviceIdWrapper.h"

#include "engine/platform/DeviceIdentity.h"

namespace Tamsine {

std::string DeviceIdWrapper::DeviceUniqueIdentifier() {
    return Engine::Platform::DeviceIdentity::Instance().DeviceUniqueIdentifier();
}

std::string DeviceIdWrapper::GetDeviceName() { return Engine::Platform::DeviceIdentity::Instance().DeviceModel(); }

std::string LanguageUtils::GetDeviceLanguage() { return GetAndroidDeviceLanguage(); }

std::string LanguageUtils::GetAndroidDeviceLanguage() { return Engine::Platform::DeviceIdentity::Instance().Language(); }

}  // namespace Tamsine
