#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine::Platform {

// The phone's screen of an app's notification settings. A scripted failure (the setting
// "NotificationSettingsFailure", or SetFailure) makes Open throw AndroidJavaException with that
// message, as the platform call would. Main thread.
class NotificationSettings {
public:
    static NotificationSettings& Instance();

    // The running app's package name: the setting "PackageName", else "com.plumetta.app".
    static std::string HostPackageName();

    void Open(const std::string& packageName);
    // The package names it was opened for (failed attempts too, in order).
    const std::vector<std::string>& OpenedFor() const { return openedFor_; }
    // Nothing: opening works.
    void SetFailure(std::optional<std::string> message) { failure_ = std::move(message); }
    // Back to the settings, with an empty journal.
    void Reset();

    // Whether the phone lets the app post notifications (the notification manager's
    // areNotificationsEnabled): the setting "NotificationsEnabled", true when unset, unless set here.
    bool AreNotificationsEnabled() const;
    void SetNotificationsEnabled(std::optional<bool> enabled) { notificationsEnabled_ = enabled; }

private:
    std::optional<bool> notificationsEnabled_;
    std::optional<std::optional<std::string>> failure_;
    std::vector<std::string> openedFor_;
};

}  // namespace Engine::Platform
