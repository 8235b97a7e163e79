#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class Texture;
}

namespace Tamsine::UI {

class ExRawImage;

// A user's thumbnail: the picture at an address, or the default texture when there is no address
// or the picture could not be had. The default hides the raw image's loading child.
class AvatarThumb : public Engine::MonoBehaviour {
public:
    AvatarThumb();
    ~AvatarThumb() override;

    ExRawImage* thumbImage() const { return thumbImage_.Get(); }
    void SetThumbImage(ExRawImage* image) { thumbImage_ = image; }
    const std::shared_ptr<Engine::Texture>& defaultThumb() const { return defaultThumb_; }
    void SetDefaultThumb(std::shared_ptr<Engine::Texture> texture) { defaultThumb_ = std::move(texture); }

    void SetThumbnail(const std::string& url);
    void SetThumbnail(std::shared_ptr<Engine::Texture> texture);

protected:
    void OnDestroy() override;

private:
    // Ends a running load, so that it cannot replace what is shown now.
    void CancelLoad(ExRawImage& image);
    void ShowDefault(ExRawImage& image);
    void ShowTexture(ExRawImage& image, std::shared_ptr<Engine::Texture> texture);

    Engine::ObjectRef<ExRawImage> thumbImage_;
    std::shared_ptr<Engine::Texture> defaultThumb_;
    Engine::SerialDisposable loadSubscription_;
};

}  // namespace Tamsine::UI
