#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/tasks/Task.h"

namespace Engine::Platform {

enum class GalleryPermission { Denied = 0, Granted = 1, ShouldAsk = 2 };
ENGINE_ENUM(GalleryPermission, Denied, Granted, ShouldAsk)

enum class GalleryPermissionType { Read = 0, Write = 1 };
ENGINE_ENUM(GalleryPermissionType, Read, Write)

// The phone's photo gallery as the gallery-access package offers it: the permission state, the
// answer to a permission request, opening the phone's settings for the app, and a picker that
// answers with a file path or nothing (cancelled). Scripted by the setters, else by the settings
// "GalleryPermission" and "GalleryPermissionAnswer" (a state name, Granted by default),
// "GalleryCanOpenSettings" (default true) and "GalleryPickPath" (unset: the user cancels). A
// request's answer becomes the permission state. Every call is noted. Main thread.
class Gallery {
public:
    static Gallery& Instance();

    GalleryPermission CheckPermission(GalleryPermissionType type);
    // Asks the user; the answer comes back at once.
    GalleryPermission RequestPermission(GalleryPermissionType type);
    bool CanOpenSettings();
    void OpenSettings();
    // Completes in the next frame with the picked file's path, or nothing.
    Task<std::optional<std::string>> PickImage(std::string title, std::string mimeType);

    void SetPermission(GalleryPermission state) { permission_ = state; }
    void SetRequestAnswer(GalleryPermission answer) { requestAnswer_ = answer; }
    void SetCanOpenSettings(bool value) { canOpenSettings_ = value; }
    void SetPickAnswer(std::optional<std::string> path) { pickAnswer_ = std::move(path); }

    // "CheckPermission Read", "RequestPermission Read", "CanOpenSettings", "OpenSettings",
    // "PickImage image/*", in order.
    const std::vector<std::string>& Journal() const { return journal_; }
    // Back to the settings, with an empty journal.
    void Reset();

private:
    GalleryPermission Configured(const std::optional<GalleryPermission>& scripted, const char* setting) const;

    std::optional<GalleryPermission> permission_;
    std::optional<GalleryPermission> requestAnswer_;
    std::optional<bool> canOpenSettings_;
    std::optional<std::optional<std::string>> pickAnswer_;
    std::vector<std::string> journal_;
};

}  // namespace Engine::Platform
