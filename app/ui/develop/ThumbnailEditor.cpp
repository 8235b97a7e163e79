/*
 * Lends a camera a pooled texture and takes it back. Setup acquires and connects it; closing,
 * OnDestroy and the destructor all end in ReleaseRenderTexture, which empties renderTexture first,
 * so repeated calls do nothing.
 */
#include "app/ui/develop/ThumbnailEditor.h"

#include <utility>

namespace Tamsine::UI {

ThumbnailEditor::~ThumbnailEditor() { ReleaseRenderTexture(); }

void ThumbnailEditor::Setup(Engine::Camera* camera) {
    avatarCamera = camera;
    ReleaseRenderTexture();
    renderTexture = Engine::RenderTexture::GetTemporary(TextureSize, TextureSize, DepthBits);
    if (ExRawImage* image = rawAvatarRender.Get()) image->SetTexture(renderTexture);
    if (camera) camera->SetTargetTexture(renderTexture);
}

void ThumbnailEditor::ReleaseRenderTexture() {
    if (!renderTexture) return;
    std::shared_ptr<Engine::RenderTexture> released = std::exchange(renderTexture, nullptr);
    if (ExRawImage* image = rawAvatarRender.Get()) image->SetTexture(nullptr);
    // A camera that was given another target in the meantime keeps it; only one still drawing into
    // the released texture is reset.
    if (Engine::Camera* camera = avatarCamera.Get(); camera && camera->targetTexture() == released)
        camera->SetTargetTexture(nullptr);
    Engine::RenderTexture::ReleaseTemporary(released);
}

Engine::Task<void> ThumbnailEditor::OnClose(bool force) {
    ReleaseRenderTexture();
    return AbstractSubLayer::OnClose(force);
}

void ThumbnailEditor::OnDestroy() {
    AbstractSubLayer::OnDestroy();
    ReleaseRenderTexture();
}

}  // namespace Tamsine::UI
