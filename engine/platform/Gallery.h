#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Texture2D;
}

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
// request's answer becomes the permission state. Saved pictures and videos land in
// <persistent data>/platform/album/<album>/ (a clashing name gets " (1)", " (2)", ... before its
// extension); the setting "GallerySaveFailure" (true) or SetSaveFailure makes every save fail.
// Every call is noted. Main thread.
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

    // (success, the saved file's path; empty on failure).
    using SaveCallback = std::function<void(bool, const std::string&)>;
    // The picture as PNG, encoded at once; the callback runs in the next frame. An album or file
    // name that is empty, ".", ".." or holds a path separator is refused (failure).
    void SaveImageToGallery(const Texture2D& texture, const std::string& album, const std::string& fileName,
                            SaveCallback callback);
    // A copy of an existing file; a missing one fails.
    void SaveVideoToGallery(const std::filesystem::path& existingFile, const std::string& album,
                            const std::string& fileName, SaveCallback callback);
    // <persistent data>/platform/album.
    static std::filesystem::path AlbumFolder();

    void SetPermission(GalleryPermission state) { permission_ = state; }
    void SetRequestAnswer(GalleryPermission answer) { requestAnswer_ = answer; }
    void SetCanOpenSettings(bool value) { canOpenSettings_ = value; }
    void SetPickAnswer(std::optional<std::string> path) { pickAnswer_ = std::move(path); }
    void SetSaveFailure(std::optional<bool> fail) { saveFailure_ = fail; }

    // "CheckPermission Read", "RequestPermission Read", "CanOpenSettings", "OpenSettings",
    // "PickImage image/*", "SaveImage Plumetta/a.png", "SaveVideo Plumetta/a.mp4", in order.
    const std::vector<std::string>& Journal() const { return journal_; }
    // Back to the settings, with an empty journal.
    void Reset();

private:
    GalleryPermission Configured(const std::optional<GalleryPermission>& scripted, const char* setting) const;
    using Writer = std::function<void(const std::filesystem::path&)>;
    void Save(const char* kind, const std::string& album, const std::string& fileName, const Writer& write,
              SaveCallback callback);

    std::optional<GalleryPermission> permission_;
    std::optional<GalleryPermission> requestAnswer_;
    std::optional<bool> canOpenSettings_;
    std::optional<std::optional<std::string>> pickAnswer_;
    std::optional<bool> saveFailure_;
    std::vector<std::string> journal_;
};

}  // namespace Engine::Platform
