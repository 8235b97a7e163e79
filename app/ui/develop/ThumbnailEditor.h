#pragma once

#include <memory>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace Tamsine::UI {

// A developer screen that shows a camera's picture live through a pooled offscreen texture. The
// texture goes back to the pool on close and on destruction.
class ThumbnailEditor : public AbstractSubLayer {
public:
    static constexpr int TextureSize = 512;
    static constexpr int DepthBits = 32;

    Engine::ObjectRef<ExRawImage> rawAvatarRender;

    ~ThumbnailEditor() override;

    // Makes `avatarCamera` draw into a fresh texture shown in the image; a texture held before is
    // released first.
    void Setup(Engine::Camera* avatarCamera);
    // Nothing when no texture is held.
    void ReleaseRenderTexture();
    Engine::RenderTexture* RenderTexture() const { return renderTexture.get(); }

protected:
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    Engine::ObjectRef<Engine::Camera> avatarCamera;
    std::shared_ptr<Engine::RenderTexture> renderTexture;
};

}  // namespace Tamsine::UI
