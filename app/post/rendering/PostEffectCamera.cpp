/*
 * Puts a captured image in place of what its camera drew, or runs the drawn picture through
 * material_. Changes to either go through UpdateEnabled, which switches the component off when
 * neither is there. CapturePreTexture renders with the material in effect, so the material is
 * already part of the captured image and OnRenderImage does not apply it again.
 */
#include "app/post/rendering/PostEffectCamera.h"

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

void DestroyCapturePostEffectCamera(std::shared_ptr<Engine::Texture2D>& texture) {
    if (texture && texture->IsAlive()) Engine::Object::DestroyImmediate(texture.get());
    texture.reset();
}

}  // namespace

PostEffectCamera::~PostEffectCamera() { DestroyCapturePostEffectCamera(preCapturedTexture_); }

// Taken on Awake as well as on Start: a capture may be asked for before the first frame.
void PostEffectCamera::Awake() {
    camera_ = Engine::ObjectRef<Engine::Camera>(GetComponent<Engine::Camera>());
    UpdateEnabled();
}
void PostEffectCamera::Start() { camera_ = Engine::ObjectRef<Engine::Camera>(GetComponent<Engine::Camera>()); }

Engine::Camera* PostEffectCamera::camera() const { return camera_.Get(); }

void PostEffectCamera::SetMaterial(std::shared_ptr<Engine::Material> material) {
    material_ = std::move(material);
    UpdateEnabled();
}

// Call after each change to material_ or preCapturedTexture_. An image destroyed elsewhere no
// longer counts, but that is noticed only at the next call.
void PostEffectCamera::UpdateEnabled() {
    const bool needed = material_ || (preCapturedTexture_ && preCapturedTexture_->IsAlive());
    if (enabled() != needed) SetEnabled(needed);
}

void PostEffectCamera::CapturePreTexture() {
    // Goes before Render: with the old image still held, OnRenderImage would copy it out and the
    // new capture would be the old picture. It also settles the enabled state for the early
    // returns below.
    ResetPreCapturedTexture();
    Engine::Camera* own = camera();
    if (!own) return;
    own->Render();
    std::shared_ptr<Engine::RenderTexture> target = own->targetTexture();
    if (!target) return;
    preCapturedTexture_ = RenderTextureExtensions::ToTexture(*target);
    UpdateEnabled();
}

void PostEffectCamera::ResetPreCapturedTexture() {
    DestroyCapturePostEffectCamera(preCapturedTexture_);
    UpdateEnabled();
}

void PostEffectCamera::SetPreCaptureTexture(std::shared_ptr<Engine::Texture2D> texture) {
    // Handing back the image it holds must not destroy it under its new owner.
    if (texture == preCapturedTexture_) return;
    DestroyCapturePostEffectCamera(preCapturedTexture_);
    preCapturedTexture_ = std::move(texture);
    UpdateEnabled();
}

void PostEffectCamera::OnRenderImage(Engine::RenderTexture& source, Engine::RenderTexture& destination) {
    // The captured image wins over the material when both are set.
    if (preCapturedTexture_ && preCapturedTexture_->IsAlive()) {
        Engine::FullScreenPass::Blit(*preCapturedTexture_, destination);
        return;
    }
    Engine::FullScreenPass::Blit(source, destination, material_.get());
}

// Unlike ResetPreCapturedTexture, this leaves the enabled state alone while the component is being
// torn down.
void PostEffectCamera::OnDestroy() { DestroyCapturePostEffectCamera(preCapturedTexture_); }

}  // namespace Tamsine::Post::Rendering
