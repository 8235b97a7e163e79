/*
 * Simulates the photo gallery with scripted answers and a real album folder on disk. Each answer
 * comes from a setter's value when there is one, else from a setting, else from a default. Both
 * kinds of save go through Save, which checks the names, picks a free path, runs the writer at
 * once and reports through AnswerNextFrame. Failures while saving are logged and turned into a
 * false result, so a caller learns of them only from the callback.
 */
#include "engine/platform/Gallery.h"

#include <string_view>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Settings.h"
#include "engine/platform/StandInFiles.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/Tasks.h"

namespace Engine::Platform {

namespace {

// Gives up on a name after this many clashes rather than probing the folder for ever.
constexpr int MaxNameSuffix = 9999;

// One plain file or folder name: never joined when it could climb out or nest.
bool IsPlainName(const std::string& name) {
    // "." and ".." hold no separator, so the search below would let them through.
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 makes the NUL part of the set; built from the bare literal, the view
    // would end before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

// The name itself when free, else "stem (n).ext" with the first free n.
std::optional<std::filesystem::path> FreePath(const std::filesystem::path& folder, const std::string& fileName) {
    std::error_code error;
    std::filesystem::path candidate = folder / fileName;
    // symlink_status does not follow links, so a link whose target is gone still counts as a taken
    // name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return candidate;
    const std::filesystem::path name(fileName);
    const std::string stem = name.stem().string();
    const std::string extension = name.extension().string();
    for (int n = 1; n <= MaxNameSuffix; ++n) {
        // Only the last extension is split off: "a.png" becomes "a (1).png", and "a.tar.gz"
        // becomes "a.tar (1).gz".
        candidate = folder / (stem + " (" + std::to_string(n) + ")" + extension);
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return candidate;
    }
    return std::nullopt;
}

// Takes its arguments by value because it resumes after Save has returned and the caller's objects
// may be gone. An empty callback is allowed.
Task<void> AnswerNextFrame(Gallery::SaveCallback callback, bool success, std::string path) {
    co_await Tasks::NextFrame();
    if (callback) callback(success, path);
}

}  // namespace

Gallery& Gallery::Instance() {
    static Gallery instance;
    return instance;
}

// A scripted state wins over the setting. A missing setting gives Granted silently, an unknown
// state name gives Granted with a warning.
GalleryPermission Gallery::Configured(const std::optional<GalleryPermission>& scripted, const char* setting) const {
    if (scripted) return *scripted;
    const auto configured = Settings::Get(setting);
    if (!configured) return GalleryPermission::Granted;
    if (auto state = Enums::Parse<GalleryPermission>(*configured)) return *state;
    Debug::LogWarning(std::string("Setting \"") + setting + "\" names no permission state; Granted is used.");
    return GalleryPermission::Granted;
}

GalleryPermission Gallery::CheckPermission(GalleryPermissionType type) {
    journal_.push_back("CheckPermission " + std::string(Enums::ToString(type)));
    return Configured(permission_, "GalleryPermission");
}

GalleryPermission Gallery::RequestPermission(GalleryPermissionType type) {
    journal_.push_back("RequestPermission " + std::string(Enums::ToString(type)));
    const GalleryPermission answer = Configured(requestAnswer_, "GalleryPermissionAnswer");
    // Stored as the scripted state, so later CheckPermission calls report this answer instead of
    // the setting "GalleryPermission" until SetPermission or Reset.
    permission_ = answer;
    return answer;
}

bool Gallery::CanOpenSettings() {
    journal_.push_back("CanOpenSettings");
    if (canOpenSettings_) return *canOpenSettings_;
    return Settings::GetBool("GalleryCanOpenSettings").value_or(true);
}

void Gallery::OpenSettings() { journal_.push_back("OpenSettings"); }

Task<std::optional<std::string>> Gallery::PickImage(std::string title, std::string mimeType) {
    journal_.push_back("PickImage " + mimeType);
    // Chosen before the frame wait, so a SetPickAnswer made during it does not alter this pick.
    // SetPickAnswer(nullopt) fills the outer optional only: the user cancels, whatever the setting
    // says.
    std::optional<std::string> answer = pickAnswer_ ? *pickAnswer_ : Settings::Get("GalleryPickPath");
    co_await Tasks::NextFrame();
    co_return answer;
}

std::filesystem::path Gallery::AlbumFolder() { return StandInFiles::Folder() / "album"; }

void Gallery::SaveImageToGallery(const Texture2D& texture, const std::string& album, const std::string& fileName,
                                 SaveCallback callback) {
    Save("SaveImage", album, fileName,
         [&texture](const std::filesystem::path& file) {
             const auto png = texture.EncodeToPNG();
             // Thrown inside Save's try block, so it ends as a failed save and not as an exception
             // to the caller.
             if (png.empty()) throw IOException("the picture could not be encoded");
             StandInFiles::WriteAtomically(file,
                                           std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
         },
         std::move(callback));
}

void Gallery::SaveVideoToGallery(const std::filesystem::path& existingFile, const std::string& album,
                                 const std::string& fileName, SaveCallback callback) {
    Save("SaveVideo", album, fileName,
         [&existingFile](const std::filesystem::path& file) {
             std::error_code error;
             if (!std::filesystem::is_regular_file(existingFile, error)) throw IOException("no such video file");
             // With copy_options::none an existing target is an error, so the copy never
             // overwrites a file.
             if (!std::filesystem::copy_file(existingFile, file, std::filesystem::copy_options::none, error)) {
                 std::filesystem::remove(file, error);
                 throw IOException("the video could not be copied");
             }
         },
         std::move(callback));
}

void Gallery::Save(const char* kind, const std::string& album, const std::string& fileName, const Writer& write,
                   SaveCallback callback) {
    // Noted before any check, so refused and failed saves appear in the journal as well.
    journal_.push_back(std::string(kind) + " " + album + "/" + fileName);
    bool success = false;
    std::string savedPath;
    const bool scriptedFailure = saveFailure_ ? *saveFailure_ : Settings::GetBool("GallerySaveFailure").value_or(false);
    if (scriptedFailure) {
        Debug::LogWarning(std::string(kind) + ": the album refused the file (scripted failure).");
    } else if (!IsPlainName(album) || !IsPlainName(fileName)) {
        Debug::LogWarning(std::string(kind) + ": an album or file name must be one plain name; nothing is saved.");
    } else {
        // Whatever throws in here leaves success false and savedPath empty, as both are set only
        // after the writer has returned.
        try {
            // The album name has passed IsPlainName, so the joined folder lies directly under
            // AlbumFolder.
            const auto folder = AlbumFolder() / album;
            StandInFiles::CreateOwnerOnlyFolder(folder);
            const auto file = FreePath(folder, fileName);
            if (!file) throw IOException("every variant of the file name is taken");
            write(*file);
            success = true;
            savedPath = file->string();
        } catch (const std::exception& error) {
            Debug::LogWarning(std::string(kind) + " failed: " + error.what());
        }
    }
    // Reached from every branch, so the callback also hears of refusals, and never runs inside the
    // save call itself. Forget lets the task go on without an owner.
    auto answer = AnswerNextFrame(std::move(callback), success, std::move(savedPath));
    answer.Forget();
}

// Clears the scripted values and the journal but leaves saved album files on disk.
void Gallery::Reset() {
    saveFailure_.reset();
    permission_.reset();
    requestAnswer_.reset();
    canOpenSettings_.reset();
    pickAnswer_.reset();
    journal_.clear();
}

}  // namespace Engine::Platform
