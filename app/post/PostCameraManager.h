#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tween/Sequence.h"
#include "proto/post.pb.h"

namespace Engine {
class Camera;
class Material;
class RenderTexture;
class Transform;
}  // namespace Engine

namespace Tamsine::Post {
namespace Rendering {
class PostBlurBlendFrontCamera;
class PostEffectCamera;
}  // namespace Rendering

// The four cameras that draw a post picture into one render texture: the room's back layer, the
// avatars and the room, the room's front layer and the decoration canvas, in that order. Lives on
// the rig's root. Main thread.
class PostCameraManager : public Engine::MonoBehaviour {
public:
    using CreateRenderTextureFunc = std::function<std::shared_ptr<Engine::RenderTexture>()>;
    using BlurType = pb::BlurOption_BlurTypeEnum;

    static constexpr float OrthographicSize = 8.0f;
    static constexpr float NearClipPlane = -1.0f;
    static constexpr float FarClipPlane = 6.0f;

    Engine::Camera* BackgroundCamera() const;
    Engine::Camera* MainCamera() const;
    Engine::Camera* FrontCamera() const;
    Engine::Camera* CanvasCamera() const;
    // The picture: the target of the last pass.
    const std::shared_ptr<Engine::RenderTexture>& MainRenderTexture() const { return mainRenderTexture_; }
    const std::shared_ptr<Engine::RenderTexture>& BackRenderTexture() const { return backRenderTexture_; }
    BlurType CurrentBlurType() const { return currentBlurType_; }
    const std::shared_ptr<Engine::Material>& CurrentPostEffectMaterial() const { return currentPostEffectMaterial_; }

    // Once per manager (later calls do nothing): makes the four cameras under `root` in the
    // None settings and the main and back textures from the factory.
    void Init(Engine::Transform* root, CreateRenderTextureFunc createRenderTextureFunc);
    // Replaces both textures by new ones from the factory, keeping the blur type, its captured
    // image and the filter; the old ones go back to the pool.
    void ChangeRenderTexture(CreateRenderTextureFunc createRenderTextureFunc);
    // Switches the camera settings to the blur type, places the filter again and drops the
    // captured blur images; with `shouldCaptureBlurImage` the blurred room layer of the type is
    // captured once now and shown every frame instead of being blurred again.
    void SetPostBlurType(BlurType blurType, bool shouldCaptureBlurImage);
    // The colour filter (null: none), placed on the last pass before the decoration canvas.
    void SetPostEffectMaterial(std::shared_ptr<Engine::Material> postEffectMat);
    // Renders every camera whose object is active once, in GetCameras order, and leaves the
    // cameras switched off.
    void Shoot();
    // Switches the cameras off, drops the captured images and clears the textures' contents
    // (they stay assigned).
    void SetRenderDisable();
    void SetRenderEnable();
    void SetCameraEnable(bool isEnable);
    void SetCameraPosition(Engine::Vector3 position);
    void SetOrthographicSize(float orthoSize);
    // Stops a running size animation where it is and animates all four cameras' orthographic size
    // to `size` over `duration` seconds of frame time.
    Engine::Sequence DOOrthoSize(float size, float duration);
    // BackgroundCamera, MainCamera, FrontCamera, CanvasCamera (null for one that is gone).
    std::array<Engine::Camera*, 4> GetCameras() const;
    // The blur and overlay blend materials, loaded once.
    const std::shared_ptr<Engine::Material>& BlurEffectEffectMaterial();
    const std::shared_ptr<Engine::Material>& OverlayBlendMaterial();
    Rendering::PostEffectCamera* BackEffectCamera() const;
    Rendering::PostEffectCamera* MainEffectCamera() const;
    Rendering::PostBlurBlendFrontCamera* FrontBlurBlendFrontCamera() const;
    // Clears the cameras' targets and gives the textures back to the pool, once.
    void Dispose();

protected:
    void OnDestroy() override;

private:
    void ApplyCameraSettings();

    Engine::ObjectRef<Engine::Camera> backgroundCamera_;
    Engine::ObjectRef<Engine::Camera> mainCamera_;
    Engine::ObjectRef<Engine::Camera> frontCamera_;
    Engine::ObjectRef<Engine::Camera> canvasCamera_;
    Engine::ObjectRef<Rendering::PostEffectCamera> backEffectCamera_;
    Engine::ObjectRef<Rendering::PostEffectCamera> mainEffectCamera_;
    Engine::ObjectRef<Rendering::PostBlurBlendFrontCamera> frontBlurBlendFrontCamera_;
    std::shared_ptr<Engine::RenderTexture> mainRenderTexture_;
    std::shared_ptr<Engine::RenderTexture> backRenderTexture_;
    std::shared_ptr<Engine::Material> blurEffectMaterialCache_;
    std::shared_ptr<Engine::Material> overlayBlendMaterialCache_;
    bool isInitialized_ = false;
    BlurType currentBlurType_ = pb::BlurOption_BlurTypeEnum_NONE;
    std::shared_ptr<Engine::Material> currentPostEffectMaterial_;
    Engine::Sequence orthoAnimSeq_;
};

}  // namespace Tamsine::Post
