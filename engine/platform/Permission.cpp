#include "engine/platform/Permission.h"

#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Settings.h"
#include "engine/tasks/Tasks.h"

namespace Engine::Platform {

namespace {

// The permissions the app declares, and the setting that answers each prompt.
std::optional<std::string> AnswerSetting(const std::string& permission) {
    if (permission == Permission::Microphone) return "MicPermission";
    return std::nullopt;
}

PermissionAnswer PromptAnswer(const std::string& setting) {
    const std::string value = Settings::GetOr(setting, "granted");
    if (value == "granted") return PermissionAnswer::Granted;
    if (value == "denied") return PermissionAnswer::Denied;
    if (value == "denied-forever") return PermissionAnswer::DeniedAndDontAskAgain;
    Debug::LogWarning("Setting \"" + setting + "\" is not granted, denied or denied-forever; the request is denied.");
    return PermissionAnswer::Denied;
}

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

bool Permission::HasUserAuthorizedPermission(const std::string& permission) const {
    const auto it = remembered_.find(permission);
    return it != remembered_.end() && it->second == PermissionAnswer::Granted;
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
    const auto setting = AnswerSetting(permission);
    const auto known = remembered_.find(permission);
    if (!setting || known != remembered_.end()) {
        const PermissionAnswer answer = setting ? known->second : PermissionAnswer::Denied;
        Note({permission, false, answer});
        co_return answer;
    }
    const PermissionAnswer answer = PromptAnswer(*setting);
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
    journal_.clear();
}

}  // namespace Engine::Platform
