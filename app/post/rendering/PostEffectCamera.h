#pragma once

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

// The pass after one post camera has drawn: a captured image in place of the camera's own, else
// the image through the material, else the image as it is. Main thread.
class PostEffectCamera : public Engine::MonoBehaviour, public Engine::IImageEffect {
public:
    ~PostEffectCamera() override;

    // The camera on the same object (null when it has none).
    Engine::Camera* camera() const;
    const std::shared_ptr<Engine::Material>& material() const { return material_; }
    // The component runs only while it has a material or a captured image: a plain copy would
    // only cost the camera a detour through a temporary texture.
    void SetMaterial(std::shared_ptr<Engine::Material> material);
    const std::shared_ptr<Engine::Texture2D>& preCapturedTexture() const { return preCapturedTexture_; }

    // Drops the captured image, renders the camera once now through the material and reads its
    // target back as the new captured image. Without a camera or a target nothing is captured.
    void CapturePreTexture();
    // Destroys the captured image.
    void ResetPreCapturedTexture();
    // The captured image becomes `texture`; the one before is destroyed unless it is the same.
    void SetPreCaptureTexture(std::shared_ptr<Engine::Texture2D> texture);

    void OnRenderImage(Engine::RenderTexture& source, Engine::RenderTexture& destination) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateEnabled();

    Engine::ObjectRef<Engine::Camera> camera_;
    std::shared_ptr<Engine::Material> material_;
    std::shared_ptr<Engine::Texture2D> preCapturedTexture_;
};

}  // namespace Tamsine::Post::Rendering
