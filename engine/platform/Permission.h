#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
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
// Main thread.
class Permission {
public:
    static constexpr const char* Microphone = "android.permission.RECORD_AUDIO";

    static Permission& Instance();

    bool HasUserAuthorizedPermission(const std::string& permission) const;
    Task<PermissionAnswer> RequestUserPermission(std::string permission);

    const std::vector<PermissionRequest>& Journal() const { return journal_; }
    bool IsIdle() const;
    std::filesystem::path RecordFile() const;
    // Forgets the answers, with an empty journal.
    void Reset();

private:
    Permission() = default;
    void Note(const PermissionRequest& request);

    std::map<std::string, PermissionAnswer> remembered_;
    std::vector<PermissionRequest> journal_;
    JsonLineRecorder recorder_{"permissions.jsonl"};
};

}  // namespace Engine::Platform
