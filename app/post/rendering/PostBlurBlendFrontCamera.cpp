/*
 * Blurs the front layer its camera has drawn and lays it over blendTexture_, with an optional
 * filter as the last step. OnRenderImage picks the path from renderState_: the blurred front alone
 * during a capture, the full Blend otherwise. CapturePreBlurredTexture renders the camera once in
 * the first state and keeps the result in preBlurredTexture_, which later passes use instead of
 * blurring the source again. The held image is destroyed here when it is reset, replaced by
 * another or the component goes.
 */
#include "app/post/rendering/PostBlurBlendFrontCamera.h"

#include <utility>

#include "app/utility/graphics/RenderTextureExtensions.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::Post::Rendering {
namespace {

// The engine object is destroyed at once, even if others still hold the pointer; they then see
// IsAlive() false. The reset makes a second call harmless, as when OnDestroy is followed by the
// destructor.
void DestroyCapturePostBlurBlend(std::shared_ptr<Engine::Texture2D>& texture) {
    if (texture && texture->IsAlive()) Engine::Object::DestroyImmediate(texture.get());
    texture.reset();
}

// A non-null pointer is not enough: an image destroyed elsewhere counts as absent, and Blend goes
// back to blurring the source.
bool LivePostBlurBlend(const std::shared_ptr<Engine::Texture2D>& texture) { return texture && texture->IsAlive(); }

}  // namespace

PostBlurBlendFrontCamera::~PostBlurBlendFrontCamera() { DestroyCapturePostBlurBlend(preBlurredTexture_); }

void PostBlurBlendFrontCamera::Awake() { camera_ = Engine::ObjectRef<Engine::Camera>(GetComponent<Engine::Camera>()); }
void PostBlurBlendFrontCamera::Start() { camera_ = Engine::ObjectRef<Engine::Camera>(GetComponent<Engine::Camera>()); }

Engine::Camera* PostBlurBlendFrontCamera::camera() const { return camera_.Get(); }

void PostBlurBlendFrontCamera::SetMaterials(std::shared_ptr<Engine::Material> blurEffectMat,
                                            std::shared_ptr<Engine::Material> overlayBlendMat) {
    blurEffectMaterial_ = std::move(blurEffectMat);
    overlayBlendMaterial_ = std::move(overlayBlendMat);
}

void PostBlurBlendFrontCamera::SetPostEffectMaterial(std::shared_ptr<Engine::Material> postEffect) {
    postEffectMaterial_ = std::move(postEffect);
}

void PostBlurBlendFrontCamera::CapturePreBlurredTexture() {
    ResetPreBlurredTexture();
    Engine::Camera* own = camera();
    if (!own) return;
    // Set before Render so that OnRenderImage takes the blur-only branch; otherwise the back
    // picture and the filter would be baked into the captured image.
    renderState_ = RenderState::FrontBlurOnly;
    try {
        own->Render();
        if (std::shared_ptr<Engine::RenderTexture> target = own->targetTexture())
            preBlurredTexture_ = RenderTextureExtensions::ToTexture(*target);
    } catch (...) {
        // Left in FrontBlurOnly after a failure, later frames would show the blurred front without
        // the back picture.
        renderState_ = RenderState::Blend;
        throw;
    }
    renderState_ = RenderState::Blend;
}

void PostBlurBlendFrontCamera::ResetPreBlurredTexture() { DestroyCapturePostBlurBlend(preBlurredTexture_); }

void PostBlurBlendFrontCamera::SetPreBlurredTexture(std::shared_ptr<Engine::Texture2D> texture) {
    if (texture == preBlurredTexture_) return;
    DestroyCapturePostBlurBlend(preBlurredTexture_);
    preBlurredTexture_ = std::move(texture);
}

void PostBlurBlendFrontCamera::OnRenderImage(Engine::RenderTexture& source, Engine::RenderTexture& destination) {
    if (renderState_ == RenderState::FrontBlurOnly) {
        Engine::FullScreenPass::Blit(source, destination, blurEffectMaterial_.get());
        return;
    }
    Blend(source, destination);
}

// Has to agree with Blend: its paths with a live pre-blurred image leave source untouched, the
// others blur it. A change to one needs the same change here.
bool PostBlurBlendFrontCamera::ReadsSource() const {
    return renderState_ == RenderState::FrontBlurOnly || !LivePostBlurBlend(preBlurredTexture_);
}

void PostBlurBlendFrontCamera::Blend(Engine::RenderTexture& source, Engine::RenderTexture& destination) {
    const bool preBlurred = LivePostBlurBlend(preBlurredTexture_);
    // Without a back picture there is nothing to lay the front over: the blurred front alone.
    if (!blendTexture_ || !blendTexture_->IsAlive()) {
        if (preBlurred)
            Engine::FullScreenPass::Blit(*preBlurredTexture_, destination);
        else
            Engine::FullScreenPass::Blit(source, destination, blurEffectMaterial_.get());
        return;
    }
    Engine::RenderTexture& back = *blendTexture_;
    // With no filter to run, the back is copied first and the image laid over it in the
    // destination, so the back texture itself stays unchanged.
    if (!postEffectMaterial_ && preBlurred) {
        Engine::FullScreenPass::Blit(back, destination);
        Engine::FullScreenPass::Blit(*preBlurredTexture_, destination, overlayBlendMaterial_.get());
        return;
    }
    // The blend is built in the back texture and filtered into the destination in one sweep.
    if (preBlurred) {
        Engine::FullScreenPass::BlitOverThen(*preBlurredTexture_, back, overlayBlendMaterial_.get(), destination,
                                             postEffectMaterial_.get());
        return;
    }
    // The blurred source needs a texture of its own before it can be laid over the back. The
    // caller's function decides its size if there is one; otherwise it matches the back, so a 1080
    // by 1920 back gives a 1080 by 1920 temporary.
    std::shared_ptr<Engine::RenderTexture> temporary =
        createRenderTextureFunc_ ? createRenderTextureFunc_()
                                 : Engine::RenderTexture::GetTemporary(back.width(), back.height());
    try {
        Engine::FullScreenPass::Blit(source, *temporary, blurEffectMaterial_.get());
        Engine::FullScreenPass::BlitOverThen(*temporary, back, overlayBlendMaterial_.get(), destination,
                                             postEffectMaterial_.get());
    } catch (...) {
        // The temporary is given back on failure too, before the error is passed on.
        Engine::RenderTexture::ReleaseTemporary(temporary);
        throw;
    }
    Engine::RenderTexture::ReleaseTemporary(temporary);
}

void PostBlurBlendFrontCamera::OnDestroy() { ResetPreBlurredTexture(); }

}  // namespace Tamsine::Post::Rendering
