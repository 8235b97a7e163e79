/*
 * Answers from values scripted on one shared instance and falls back to the settings, read at each
 * call, where nothing is scripted.
 */
#include "engine/platform/NotificationSettings.h"

#include "engine/core/Settings.h"
#include "engine/platform/AndroidJavaException.h"

namespace Engine::Platform {

NotificationSettings& NotificationSettings::Instance() {
    static NotificationSettings instance;
    return instance;
}

std::string NotificationSettings::HostPackageName() { return Settings::GetOr("PackageName", "com.plumetta.app"); }

void NotificationSettings::Open(const std::string& packageName) {
    openedFor_.push_back(packageName);
    // Two nested optionals: an unset outer one defers to the setting, while an outer one holding
    // an empty inner one makes opening succeed even if the setting names a failure.
    const auto failure = failure_ ? *failure_ : Settings::Get("NotificationSettingsFailure");
    if (failure) throw AndroidJavaException(*failure);
}

bool NotificationSettings::AreNotificationsEnabled() const {
    if (notificationsEnabled_) return *notificationsEnabled_;
    return Settings::GetBool("NotificationsEnabled").value_or(true);
}

void NotificationSettings::Reset() {
    failure_.reset();
    notificationsEnabled_.reset();
    openedFor_.clear();
}

}  // namespace Engine::Platform
