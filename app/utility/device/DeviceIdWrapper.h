#pragma once

#include <string>

namespace Tamsine {

// The device's identifier and model, for sign-in and the wake-up call.
class DeviceIdWrapper {
public:
    static std::string DeviceUniqueIdentifier();
    static std::string GetDeviceName();
};

// The device's language.
class LanguageUtils {
public:
    // GetAndroidDeviceLanguage.
    static std::string GetDeviceLanguage();
    // The language code of the device's default locale ("ja").
    static std::string GetAndroidDeviceLanguage();
    static std::string GetIosDeviceLanguage() { return {}; }
};

}  // namespace Tamsine
