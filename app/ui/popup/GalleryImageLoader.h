#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/Gallery.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine {

class LayerHandler;

// Lets the user pick one picture from the phone's gallery, asking for the read permission first
// and offering the phone's settings when it was refused. Holds nothing but the screen facade,
// which must outlive the loader's calls. Main thread only.
class GalleryImageLoader {
public:
    enum class Status { Success = 0, Failed = 1, FailedByPermission = 2 };

    explicit GalleryImageLoader(LayerHandler& layerHandler) : layerHandler_(&layerHandler) {}

    // The picked picture as a non-readable texture with mipmaps; null when the permission was
    // refused, the user cancelled, or the file is no picture within the codecs' byte and pixel
    // caps. After an outright refusal the settings dialog has been shown.
    Engine::Task<std::shared_ptr<Engine::Texture2D>> GetTextureFromGallery();
    // Asks the user when the gallery says to; an answer that still says to ask is Failed.
    Status CheckPermission(Engine::Platform::GalleryPermissionType type);
    // Shows the dialog that leads to the phone's settings and completes once it is set up, without
    // waiting for a press.
    Engine::Task<void> OpenPopupForOpeningSettings();

    // The picture file as a texture; null (logged) when it cannot be read, is over the codecs'
    // caps or is not a PNG or JPEG.
    static std::shared_ptr<Engine::Texture2D> LoadPicture(const std::filesystem::path& file);

private:
    static Status PermissionOf(Engine::Platform::GalleryPermissionType type);
    static Engine::Task<std::shared_ptr<Engine::Texture2D>> PickCore(LayerHandler* layerHandler);
    static Engine::Task<void> OpenPopupCore(LayerHandler* layerHandler);

    LayerHandler* layerHandler_;
};

}  // namespace Tamsine
