#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/render/ImageEffect.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class Camera;
class Material;
class Texture2D;
}  // namespace Engine

namespace Tamsine::Post::Rendering {

// The pass after the front-room camera has drawn the room's front layer: blurs it and lays it over
// the picture of the avatars and the room's back (the blend texture), through the colour filter
// when there is one. Main thread.
class PostBlurBlendFrontCamera : public Engine::MonoBehaviour, public Engine::IImageEffect {
public:
    enum class RenderState { Blend = 0, FrontBlurOnly = 1 };
    using CreateRenderTextureFunc = std::function<std::shared_ptr<Engine::RenderTexture>()>;

    ~PostBlurBlendFrontCamera() override;

    Engine::Camera* camera() const;
    RenderState renderState() const { return renderState_; }
    const std::shared_ptr<Engine::RenderTexture>& blendTexture() const { return blendTexture_; }
    void SetBlendTexture(std::shared_ptr<Engine::RenderTexture> texture) { blendTexture_ = std::move(texture); }
    void SetCreateRenderTextureFunc(CreateRenderTextureFunc func) { createRenderTextureFunc_ = std::move(func); }
    const std::shared_ptr<Engine::Texture2D>& preBlurredTexture() const { return preBlurredTexture_; }
    const std::shared_ptr<Engine::Material>& blurEffectMaterial() const { return blurEffectMaterial_; }
    const std::shared_ptr<Engine::Material>& overlayBlendMaterial() const { return overlayBlendMaterial_; }
    const std::shared_ptr<Engine::Material>& postEffectMaterial() const { return postEffectMaterial_; }

    void SetMaterials(std::shared_ptr<Engine::Material> blurEffectMat, std::shared_ptr<Engine::Material> overlayBlendMat);
    // The colour filter of the front-blur picture (null: none).
    void SetPostEffectMaterial(std::shared_ptr<Engine::Material> postEffect);
    // Drops the pre-blurred image, renders the camera once in the FrontBlurOnly state and reads
    // its target back as the new pre-blurred image. The state is Blend again afterwards, also when
    // rendering or reading fails (the failure is passed on).
    void CapturePreBlurredTexture();
    void ResetPreBlurredTexture();
    // The pre-blurred image becomes `texture`; the one before is destroyed unless it is the same.
    void SetPreBlurredTexture(std::shared_ptr<Engine::Texture2D> texture);

    void OnRenderImage(Engine::RenderTexture& source, Engine::RenderTexture& destination) override;
    // Blending from the pre-blurred image leaves the freshly drawn front layer unused.
    bool ReadsSource() const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Blend(Engine::RenderTexture& source, Engine::RenderTexture& destination);

    RenderState renderState_ = RenderState::Blend;
    std::shared_ptr<Engine::RenderTexture> blendTexture_;
    CreateRenderTextureFunc createRenderTextureFunc_;
    Engine::ObjectRef<Engine::Camera> camera_;
    std::shared_ptr<Engine::Texture2D> preBlurredTexture_;
    std::shared_ptr<Engine::Material> blurEffectMaterial_;
    std::shared_ptr<Engine::Material> overlayBlendMaterial_;
    std::shared_ptr<Engine::Material> postEffectMaterial_;
};

}  // namespace Tamsine::Post::Rendering
