#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/JsonLineRecorder.h"
#include "engine/tasks/Task.h"

namespace Engine::Platform {

// How the user answered a runtime permission prompt.
enum class PermissionAnswer { Granted = 0, Denied = 1, DeniedAndDontAskAgain = 2 };
ENGINE_ENUM(PermissionAnswer, Granted, Denied, DeniedAndDontAskAgain)

// One request, as noted in the journal: whether a prompt was shown and the answer.
struct PermissionRequest {
    std::string permission;
    bool prompted = false;
    PermissionAnswer answer = PermissionAnswer::Denied;
};

// The phone's runtime permissions. A prompt is answered in the next frame from the permission's
// setting ("MicPermission" for Microphone: granted, denied or denied-forever; granted when unset;
// anything else is logged and taken as denied). A grant is remembered and answered at once without
// a prompt; so is a refusal after "denied-forever". A permission without a setting is one the app
// does not declare: denied at once, without a prompt. Every request is noted, in Journal() and as
// one JSON object per line of <persistent data>/platform/permissions.jsonl:
//   {"permission":"android.permission.RECORD_AUDIO","prompted":true,"answer":"granted"}
//
// The notification permission starts granted or not from the setting "NotificationPermission"
// (granted or missing, the default); its prompt gives the answer set by SetNextAnswer, granted when
// none is set. The phone's SDK level is the setting "SdkLevel" (34 when unset or not a number); the
// app reads it as the static field "SDK_INT" of "android.os.Build$VERSION" once RegisterBuildVersion
// has put that class on the bridge. Main thread.
class Permission {
public:
    static constexpr const char* Microphone = "android.permission.RECORD_AUDIO";
    static constexpr const char* PostNotifications = "android.permission.POST_NOTIFICATIONS";
    static constexpr int DefaultSdkLevel = 34;

    static Permission& Instance();

    bool HasUserAuthorizedPermission(const std::string& permission) const;
    Task<PermissionAnswer> RequestUserPermission(std::string permission);

    const std::vector<PermissionRequest>& Journal() const { return journal_; }
    bool IsIdle() const;
    std::filesystem::path RecordFile() const;
    // Forgets the answers, with an empty journal, the settings read afresh.
    void Reset();

    // The answer the next prompt for the permission gives, once; nothing: its usual answer.
    void SetNextAnswer(const std::string& permission, std::optional<PermissionAnswer> answer);
    // Grants or takes back a permission as the phone's settings screen would.
    void SetGranted(const std::string& permission, bool granted);

    int SdkLevel() const { return sdkLevel_; }
    void SetSdkLevel(int level) { sdkLevel_ = level; }
    // Keeps "android.os.Build$VERSION" on the bridge while the registration lives.
    static AndroidClassRegistration RegisterBuildVersion();

    // Called with the permission's name at every request, before it is answered; nothing: none.
    void SetAskedObserver(std::function<void(const std::string&)> observer) { askedObserver_ = std::move(observer); }

private:
    Permission();
    void Note(const PermissionRequest& request);
    void ReadSettings();

    std::map<std::string, PermissionAnswer> remembered_;
    std::map<std::string, PermissionAnswer> nextAnswers_;
    int sdkLevel_ = DefaultSdkLevel;
    std::function<void(const std::string&)> askedObserver_;
    std::vector<PermissionRequest> journal_;
    JsonLineRecorder recorder_{"permissions.jsonl"};
};

}  // namespace Engine::Platform
