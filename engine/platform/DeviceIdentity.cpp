/*
 * Answers questions about the device from Settings and SystemInfo, passing every answer through
 * Note, which journals it on the way out.
 */
#include "engine/platform/DeviceIdentity.h"

#include "engine/core/Settings.h"
#include "engine/core/SystemInfo.h"

namespace Engine::Platform {

DeviceIdentity& DeviceIdentity::Instance() {
    static DeviceIdentity instance;
    return instance;
}

std::string DeviceIdentity::Note(std::string what, std::string answer) {
    // The journal gets a copy of answer, since the same string is returned; what is not needed
    // again and is moved.
    journal_.push_back({std::move(what), answer});
    return answer;
}

std::string DeviceIdentity::DeviceUniqueIdentifier() {
    auto configured = Settings::Get("DeviceId");
    return Note("DeviceUniqueIdentifier", configured ? *configured : SystemInfo::deviceUniqueIdentifier());
}

std::string DeviceIdentity::DeviceModel() { return Note("DeviceModel", SystemInfo::deviceModel()); }

std::string DeviceIdentity::Language() { return Note("Language", SystemInfo::languageCode()); }

}  // namespace Engine::Platform
