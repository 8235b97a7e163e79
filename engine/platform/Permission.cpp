/*
 * Plays the phone's permission prompt from scripted answers and remembers the ones that stand. A
 * request runs the observer, then looks for a remembered answer, then for a one-time next answer,
 * and last for the permission's setting; Note writes the outcome to the journal and the recorder.
 * Requests, SetGranted and the authorization check share remembered_, where the mere presence of
 * an entry means no prompt.
 */
#include "engine/platform/Permission.h"

#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Settings.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/tasks/Tasks.h"

namespace Engine::Platform {

namespace {

// The permissions the app declares, and the setting that answers each prompt (none: granted).
bool IsDeclared(const std::string& permission) {
    return permission == Permission::Microphone || permission == Permission::PostNotifications;
}

std::optional<std::string> AnswerSetting(const std::string& permission) {
    if (permission == Permission::Microphone) return "MicPermission";
    return std::nullopt;
}

PermissionAnswer PromptAnswer(const std::optional<std::string>& setting) {
    if (!setting) return PermissionAnswer::Granted;
    // An unset setting grants, but text that matches none of the three words, such as "Denied"
    // with a capital, ends in a refusal.
    const std::string value = Settings::GetOr(*setting, "granted");
    if (value == "granted") return PermissionAnswer::Granted;
    if (value == "denied") return PermissionAnswer::Denied;
    if (value == "denied-forever") return PermissionAnswer::DeniedAndDontAskAgain;
    Debug::LogWarning("Setting \"" + *setting + "\" is not granted, denied or denied-forever; the request is denied.");
    return PermissionAnswer::Denied;
}

// "android.os.Build$VERSION": the SDK level as its static field.
class PermissionBuildVersion final : public AndroidClassImplementation {
public:
    AndroidValue CallStatic(const std::string& method, std::span<const AndroidValue>) override {
        throw AndroidJavaException("java.lang.NoSuchMethodError: " + method);
    }
    AndroidValue GetStatic(const std::string& field) override {
        // Only this field is answered here, from the shared instance at each read; other names go
        // to the base class.
        if (field != "SDK_INT") return AndroidClassImplementation::GetStatic(field);
        return static_cast<std::int32_t>(Permission::Instance().SdkLevel());
    }
};

// Gives the same words PromptAnswer reads, so a recorded answer can be used as a setting's value.
const char* AnswerName(PermissionAnswer answer) {
    switch (answer) {
        case PermissionAnswer::Granted: return "granted";
        case PermissionAnswer::Denied: return "denied";
        case PermissionAnswer::DeniedAndDontAskAgain: return "denied-forever";
    }
    return "denied";
}

}  // namespace

Permission& Permission::Instance() {
    static Permission instance;
    return instance;
}

Permission::Permission() { ReadSettings(); }

// Only a grant can be preset. It becomes a remembered entry, so a request for notifications is
// answered without a prompt; "missing" adds no entry and leaves the first request to prompt.
void Permission::ReadSettings() {
    const std::string notification = Settings::GetOr("NotificationPermission", "missing");
    if (notification == "granted") {
        remembered_[PostNotifications] = PermissionAnswer::Granted;
    } else if (notification != "missing") {
        Debug::LogWarning("Setting \"NotificationPermission\" is not granted or missing; it is missing.");
    }
    sdkLevel_ = Settings::GetInt("SdkLevel").value_or(DefaultSdkLevel);
}

bool Permission::HasUserAuthorizedPermission(const std::string& permission) const {
    const auto it = remembered_.find(permission);
    // An entry may also hold a refusal for good, so finding one is not enough.
    return it != remembered_.end() && it->second == PermissionAnswer::Granted;
}

void Permission::SetNextAnswer(const std::string& permission, std::optional<PermissionAnswer> answer) {
    // One answer is kept per permission: a second call before the request replaces the first.
    if (answer) nextAnswers_[permission] = *answer;
    else nextAnswers_.erase(permission);
}

void Permission::SetGranted(const std::string& permission, bool granted) {
    // Erases the entry instead of storing Denied, because a stored refusal would keep the next
    // request from prompting.
    if (granted) remembered_[permission] = PermissionAnswer::Granted;
    else remembered_.erase(permission);
}

AndroidClassRegistration Permission::RegisterBuildVersion() {
    return AndroidBridge::Register("android.os.Build$VERSION", std::make_shared<PermissionBuildVersion>());
}

void Permission::Note(const PermissionRequest& request) {
    journal_.push_back(request);
    nlohmann::ordered_json record;
    record["permission"] = request.permission;
    record["prompted"] = request.prompted;
    record["answer"] = AnswerName(request.answer);
    recorder_.Append(record);
}

Task<PermissionAnswer> Permission::RequestUserPermission(std::string permission) {
    if (askedObserver_) {
        auto observer = askedObserver_;
        observer(permission);
    }
    // Looked up after the observer has run, so a grant it makes through SetGranted already counts
    // for this request.
    const auto known = remembered_.find(permission);
    if (!IsDeclared(permission) || known != remembered_.end()) {
        // A remembered answer wins even for an undeclared permission; an undeclared one without an
        // entry is refused.
        const PermissionAnswer answer = known != remembered_.end() ? known->second : PermissionAnswer::Denied;
        Note({permission, false, answer});
        co_return answer;
    }
    PermissionAnswer answer;
    if (auto next = nextAnswers_.find(permission); next != nextAnswers_.end()) {
        answer = next->second;
        // Used up by this request; the next prompt falls back to the setting unless another answer
        // is set.
        nextAnswers_.erase(next);
    } else {
        answer = PromptAnswer(AnswerSetting(permission));
    }
    // Noted and remembered before the wait for the next frame, so code running meanwhile already
    // sees the outcome.
    Note({permission, true, answer});
    // A plain refusal may be asked again; a grant and a refusal for good stand.
    if (answer != PermissionAnswer::Denied) remembered_[permission] = answer;
    // The user answers the prompt after it is shown.
    co_await Tasks::NextFrame();
    co_return answer;
}

bool Permission::IsIdle() const { return recorder_.IsIdle(); }

std::filesystem::path Permission::RecordFile() const { return recorder_.File(); }

void Permission::Reset() {
    remembered_.clear();
    nextAnswers_.clear();
    journal_.clear();
    // Has to follow the clearing, which would otherwise wipe the grant the settings preset.
    ReadSettings();
}

}  // namespace Engine::Platform
