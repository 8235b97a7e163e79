#include "engine/platform/Gallery.h"

#include "engine/core/Debug.h"
#include "engine/core/Settings.h"
#include "engine/tasks/Tasks.h"

namespace Engine::Platform {

Gallery& Gallery::Instance() {
    static Gallery instance;
    return instance;
}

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
    std::optional<std::string> answer = pickAnswer_ ? *pickAnswer_ : Settings::Get("GalleryPickPath");
    co_await Tasks::NextFrame();
    co_return answer;
}

void Gallery::Reset() {
    permission_.reset();
    requestAnswer_.reset();
    canOpenSettings_.reset();
    pickAnswer_.reset();
    journal_.clear();
}

}  // namespace Engine::Platform
