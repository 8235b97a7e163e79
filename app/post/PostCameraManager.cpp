/*
 * Drives four cameras that compose one picture, choosing for each a layer mask, a clear mode and a
 * target texture from the current blur type. Init builds the cameras, their effect components and
 * two textures from the caller's factory. After that the blur type, the filter and the textures
 * are the shared state, and ApplyCameraSettings turns them into camera settings whenever the blur
 * type or the textures change. The filter follows the blur type, because the camera that draws the
 * room last differs between types. Textures go back to the pool when replaced or on Dispose, after
 * the cameras have let go of them.
 */
#include "app/post/PostCameraManager.h"

#include <utility>

#include "app/define/LayerDefine.h"
#include "app/post/rendering/PostBlurBlendFrontCamera.h"
#include "app/post/rendering/PostEffectCamera.h"
#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/render/BuiltinMaterials.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tamsine::Post {
namespace {

// Alpha is zero too, so parts of the texture that no camera draws stay transparent.
constexpr Engine::Color TransparentOfPostCameras{0, 0, 0, 0};

// Init pairs row i of the table below with slot i of its own array, so both must keep the same
// order.
struct CameraSetupOfPostCameras {
    const char* name;
    float depth;
};
// Drawing order within a frame: lowest depth first.
constexpr CameraSetupOfPostCameras CameraSetupsOfPostCameras[] = {
    {"BackRoomCam", -6}, {"MainCam", -5}, {"FrontRoomCam", -4}, {"CanvasCam", -3}};

// Builds a culling mask with one bit per named layer: layers numbered 0 and 5 give 1 | 32 = 33. A
// name without a layer yields a negative number and is skipped, since shifting by it would be
// undefined.
int MaskOfPostCameras(std::initializer_list<std::string_view> layers) {
    int mask = 0;
    for (auto layer : layers) {
        const int number = Engine::LayerMask::NameToLayer(layer);
        // The shift is unsigned because layer 31 would not fit in a signed 1.
        if (number >= 0) mask |= static_cast<int>(1u << number);
    }
    return mask;
}

// Off and pointing nowhere: a camera the blur type does not use.
void SwitchOffPostCameras(Engine::Camera* camera) {
    if (!camera) return;
    camera->gameObject()->SetActive(false);
    // With the target dropped, a later ChangeRenderTexture can give the old texture back while
    // this camera is idle.
    camera->SetTargetTexture(nullptr);
}

// Switches the object on again, since an earlier blur type may have switched it off. The
// background colour is left to the caller, as it matters only for a solid-colour clear.
void DrawPostCameras(Engine::Camera* camera, Engine::CameraClearFlags clear, int mask,
                     const std::shared_ptr<Engine::RenderTexture>& target) {
    if (!camera) return;
    camera->gameObject()->SetActive(true);
    camera->SetClearFlags(clear);
    camera->SetCullingMask(mask);
    camera->SetTargetTexture(target);
}

}  // namespace

// These getters give null before Init and once the object is destroyed, which is why callers in
// this class check the result.
Engine::Camera* PostCameraManager::BackgroundCamera() const { return backgroundCamera_.Get(); }
Engine::Camera* PostCameraManager::MainCamera() const { return mainCamera_.Get(); }
Engine::Camera* PostCameraManager::FrontCamera() const { return frontCamera_.Get(); }
Engine::Camera* PostCameraManager::CanvasCamera() const { return canvasCamera_.Get(); }
Rendering::PostEffectCamera* PostCameraManager::BackEffectCamera() const { return backEffectCamera_.Get(); }
Rendering::PostEffectCamera* PostCameraManager::MainEffectCamera() const { return mainEffectCamera_.Get(); }
Rendering::PostBlurBlendFrontCamera* PostCameraManager::FrontBlurBlendFrontCamera() const {
    return frontBlurBlendFrontCamera_.Get();
}

// Loaded on first use; the background and front effects then share this one material.
const std::shared_ptr<Engine::Material>& PostCameraManager::BlurEffectEffectMaterial() {
    if (!blurEffectMaterialCache_) blurEffectMaterialCache_ = Engine::BuiltinMaterials::Load(Engine::BuiltinMaterials::BlurEffectPath);
    return blurEffectMaterialCache_;
}

const std::shared_ptr<Engine::Material>& PostCameraManager::OverlayBlendMaterial() {
    if (!overlayBlendMaterialCache_)
        overlayBlendMaterialCache_ = Engine::BuiltinMaterials::Load(Engine::BuiltinMaterials::OverlayBlendPath);
    return overlayBlendMaterialCache_;
}

// The effect components need their cameras, and ApplyCameraSettings needs both the cameras and the
// textures, so it comes last.
void PostCameraManager::Init(Engine::Transform* root, CreateRenderTextureFunc createRenderTextureFunc) {
    if (isInitialized_) return;
    isInitialized_ = true;
    Engine::ObjectRef<Engine::Camera>* slots[] = {&backgroundCamera_, &mainCamera_, &frontCamera_, &canvasCamera_};
    for (int i = 0; i < 4; ++i) {
        auto* go = Engine::GameObject::Create(CameraSetupsOfPostCameras[i].name, root);
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(OrthographicSize);
        camera->SetNearClipPlane(NearClipPlane);
        camera->SetFarClipPlane(FarClipPlane);
        camera->SetDepth(CameraSetupsOfPostCameras[i].depth);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(TransparentOfPostCameras);
        *slots[i] = Engine::ObjectRef<Engine::Camera>(camera);
    }
    // The canvas camera clears nothing, so decorations land on the finished picture. Its mask and
    // clear mode are fixed here; ApplyCameraSettings later changes just its target.
    if (auto* canvas = CanvasCamera()) {
        canvas->SetClearFlags(Engine::CameraClearFlags::Nothing);
        canvas->SetCullingMask(MaskOfPostCameras({LayerDefine::UI}));
    }
    // The background effect keeps the blur material for good. The main effect starts without a
    // material and gets the filter from SetPostEffectMaterial.
    auto* backEffect = BackgroundCamera()->gameObject()->AddComponent<Rendering::PostEffectCamera>();
    backEffect->SetMaterial(BlurEffectEffectMaterial());
    backEffectCamera_ = Engine::ObjectRef<Rendering::PostEffectCamera>(backEffect);
    mainEffectCamera_ =
        Engine::ObjectRef<Rendering::PostEffectCamera>(MainCamera()->gameObject()->AddComponent<Rendering::PostEffectCamera>());
    auto* frontEffect = FrontCamera()->gameObject()->AddComponent<Rendering::PostBlurBlendFrontCamera>();
    frontEffect->SetMaterials(BlurEffectEffectMaterial(), OverlayBlendMaterial());
    frontBlurBlendFrontCamera_ = Engine::ObjectRef<Rendering::PostBlurBlendFrontCamera>(frontEffect);
    // An empty factory leaves both textures null until ChangeRenderTexture brings a working one.
    if (createRenderTextureFunc) {
        mainRenderTexture_ = createRenderTextureFunc();
        backRenderTexture_ = createRenderTextureFunc();
    }
    frontEffect->SetBlendTexture(backRenderTexture_);
    frontEffect->SetCreateRenderTextureFunc(createRenderTextureFunc);
    ApplyCameraSettings();
}

void PostCameraManager::ChangeRenderTexture(CreateRenderTextureFunc createRenderTextureFunc) {
    if (!createRenderTextureFunc) return;
    // Both new textures first: a factory that fails leaves the current ones in place.
    std::shared_ptr<Engine::RenderTexture> newMain = createRenderTextureFunc();
    std::shared_ptr<Engine::RenderTexture> newBack;
    try {
        newBack = createRenderTextureFunc();
    } catch (...) {
        // The first new texture is held nowhere else yet, so it goes back to the pool before the
        // error travels on.
        if (newMain) Engine::RenderTexture::ReleaseTemporary(newMain);
        throw;
    }
    // The old textures stay in locals until the cameras and the front effect point at the new
    // ones.
    std::shared_ptr<Engine::RenderTexture> oldMain = std::exchange(mainRenderTexture_, std::move(newMain));
    std::shared_ptr<Engine::RenderTexture> oldBack = std::exchange(backRenderTexture_, std::move(newBack));
    ApplyCameraSettings();
    if (auto* front = FrontBlurBlendFrontCamera()) {
        front->SetBlendTexture(backRenderTexture_);
        front->SetCreateRenderTextureFunc(createRenderTextureFunc);
    }
    // Released last, because the pool may hand a texture to another user as soon as it is back.
    if (oldMain) Engine::RenderTexture::ReleaseTemporary(oldMain);
    if (oldBack) Engine::RenderTexture::ReleaseTemporary(oldBack);
}

// The order matters: camera settings and filter are in place for the new type before a capture is
// taken.
void PostCameraManager::SetPostBlurType(BlurType blurType, bool shouldCaptureBlurImage) {
    currentBlurType_ = blurType;
    ApplyCameraSettings();
    SetPostEffectMaterial(currentPostEffectMaterial_);
    if (auto* back = BackEffectCamera()) {
        // Dropped even when the type stays the same, so calling again with the same type takes a
        // fresh capture.
        back->ResetPreCapturedTexture();
        if (blurType == pb::BlurOption_BlurTypeEnum_BACK_BLUR && shouldCaptureBlurImage) back->CapturePreTexture();
    }
    if (auto* front = FrontBlurBlendFrontCamera()) {
        front->ResetPreBlurredTexture();
        if (blurType == pb::BlurOption_BlurTypeEnum_FRONT_BLUR && shouldCaptureBlurImage) front->CapturePreBlurredTexture();
    }
}

void PostCameraManager::SetPostEffectMaterial(std::shared_ptr<Engine::Material> postEffectMat) {
    // SetPostBlurType passes this very member in; the by-value parameter is a copy, so moving it
    // back is harmless.
    currentPostEffectMaterial_ = std::move(postEffectMat);
    auto* main = MainEffectCamera();
    auto* front = FrontBlurBlendFrontCamera();
    // The filter sits on the pass that finishes the room: the main camera for no blur or back
    // blur, the front camera for front blur. The other effect gets null, otherwise the filter
    // would be applied twice.
    switch (currentBlurType_) {
    case pb::BlurOption_BlurTypeEnum_NONE:
    case pb::BlurOption_BlurTypeEnum_BACK_BLUR:
        if (main) main->SetMaterial(currentPostEffectMaterial_);
        if (front) front->SetPostEffectMaterial(nullptr);
        break;
    case pb::BlurOption_BlurTypeEnum_FRONT_BLUR:
        if (main) main->SetMaterial(nullptr);
        if (front) front->SetPostEffectMaterial(currentPostEffectMaterial_);
        break;
    // Another type value leaves the placement as it was, though the material is remembered.
    default:
        break;
    }
}

void PostCameraManager::ApplyCameraSettings() {
    using Engine::CameraClearFlags;
    const int back = MaskOfPostCameras({LayerDefine::RoomBack});
    const int front = MaskOfPostCameras({LayerDefine::RoomFront});
    const int avatars = MaskOfPostCameras({LayerDefine::Default});
    const bool backUsed = currentBlurType_ == pb::BlurOption_BlurTypeEnum_BACK_BLUR;
    const bool frontUsed = currentBlurType_ == pb::BlurOption_BlurTypeEnum_FRONT_BLUR;
    // Inside these two conditions `back` and `front` are effect components that hide the masks of
    // the same name. A captured image is kept only while its own blur type is current, so a mere
    // texture change does not lose it.
    if (auto* back = BackEffectCamera(); back && !backUsed) back->ResetPreCapturedTexture();
    if (auto* front = FrontBlurBlendFrontCamera(); front && !frontUsed) front->ResetPreBlurredTexture();
    switch (currentBlurType_) {
    case pb::BlurOption_BlurTypeEnum_BACK_BLUR:
        // The back layer gets a pass of its own, so the blur on this camera leaves avatars and
        // front layer sharp.
        DrawPostCameras(BackgroundCamera(), CameraClearFlags::SolidColor, back, mainRenderTexture_);
        if (auto* camera = BackgroundCamera()) camera->SetBackgroundColor(TransparentOfPostCameras);
        // Draws over the back layer the background camera left in the texture.
        DrawPostCameras(MainCamera(), CameraClearFlags::Nothing, avatars | front, mainRenderTexture_);
        SwitchOffPostCameras(FrontCamera());
        break;
    case pb::BlurOption_BlurTypeEnum_FRONT_BLUR:
        SwitchOffPostCameras(BackgroundCamera());
        // Avatars and back layer go to the back texture, which the front effect holds as its blend
        // texture. The front camera then draws its layer alone and writes to the main texture, so
        // the picture ends up there in this type too.
        DrawPostCameras(MainCamera(), CameraClearFlags::SolidColor, avatars | back, backRenderTexture_);
        if (auto* camera = MainCamera()) camera->SetBackgroundColor(TransparentOfPostCameras);
        DrawPostCameras(FrontCamera(), CameraClearFlags::SolidColor, front, mainRenderTexture_);
        if (auto* camera = FrontCamera()) camera->SetBackgroundColor(TransparentOfPostCameras);
        break;
    default:
        // One pass draws the avatars and the whole room, ordered by sorting order.
        SwitchOffPostCameras(BackgroundCamera());
        DrawPostCameras(MainCamera(), CameraClearFlags::SolidColor, avatars | back | front, mainRenderTexture_);
        if (auto* camera = MainCamera()) camera->SetBackgroundColor(TransparentOfPostCameras);
        SwitchOffPostCameras(FrontCamera());
        break;
    }
    // Whatever the blur type, the last room pass ends in the main texture, so the decorations go
    // there.
    if (auto* canvas = CanvasCamera()) canvas->SetTargetTexture(mainRenderTexture_);
}

// Render is called by hand in array order, which matches the depth order of the table; the later
// passes rely on what earlier ones left in the textures.
void PostCameraManager::Shoot() {
    SetCameraEnable(true);
    for (Engine::Camera* camera : GetCameras())
        if (camera && camera->gameObject()->activeInHierarchy()) camera->Render();
    SetCameraEnable(false);
}

// The cameras stop first, so that they do not draw into the textures after the clear.
void PostCameraManager::SetRenderDisable() {
    SetCameraEnable(false);
    if (auto* back = BackEffectCamera()) back->ResetPreCapturedTexture();
    if (auto* front = FrontBlurBlendFrontCamera()) front->ResetPreBlurredTexture();
    const Engine::Color32 cleared{0, 0, 0, 0};
    if (mainRenderTexture_) mainRenderTexture_->Clear(cleared);
    if (backRenderTexture_) backRenderTexture_->Clear(cleared);
}

void PostCameraManager::SetRenderEnable() { SetCameraEnable(true); }

// Toggles the camera component and not its object. The object's active state records which cameras
// the blur type uses, so enabling here does not bring back an unused one.
void PostCameraManager::SetCameraEnable(bool isEnable) {
    for (Engine::Camera* camera : GetCameras())
        if (camera) camera->SetEnabled(isEnable);
}

// The position is relative to the root given to Init; all four move together so that their layers
// stay aligned.
void PostCameraManager::SetCameraPosition(Engine::Vector3 position) {
    for (Engine::Camera* camera : GetCameras())
        if (camera) camera->transform()->SetLocalPosition(position);
}

void PostCameraManager::SetOrthographicSize(float orthoSize) {
    for (Engine::Camera* camera : GetCameras())
        if (camera) camera->SetOrthographicSize(orthoSize);
}

// The four animations are joined and so run side by side; if the sizes drifted apart, the layers
// would no longer line up.
Engine::Sequence PostCameraManager::DOOrthoSize(float size, float duration) {
    if (orthoAnimSeq_ && orthoAnimSeq_.IsActive()) orthoAnimSeq_.Kill(false);
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    for (Engine::Camera* camera : GetCameras()) {
        if (!camera) continue;
        // The closures hold a reference that turns null with the camera, so a camera destroyed
        // midway reads as 0 and is no longer written to.
        const Engine::ObjectRef<Engine::Camera> ref(camera);
        sequence.Join(Engine::Tweens::To<float>(
            [ref] { return ref ? ref->orthographicSize() : 0.0f; },
            [ref](float value) {
                if (Engine::Camera* live = ref.Get()) live->SetOrthographicSize(value);
            },
            size, duration));
    }
    sequence.SetLink(gameObject());
    orthoAnimSeq_ = sequence;
    return sequence;
}

std::array<Engine::Camera*, 4> PostCameraManager::GetCameras() const {
    return {BackgroundCamera(), MainCamera(), FrontCamera(), CanvasCamera()};
}

void PostCameraManager::Dispose() {
    // The canvas camera too: a camera left pointing at a texture given back would draw into
    // whoever takes it next.
    for (Engine::Camera* camera : GetCameras())
        if (camera) camera->SetTargetTexture(nullptr);
    // Resetting the pointers below makes a second call, such as OnDestroy after an explicit
    // Dispose, release nothing again.
    if (mainRenderTexture_) Engine::RenderTexture::ReleaseTemporary(mainRenderTexture_);
    if (backRenderTexture_) Engine::RenderTexture::ReleaseTemporary(backRenderTexture_);
    mainRenderTexture_.reset();
    backRenderTexture_.reset();
}

// The size animation is stopped before the textures are given up, since it still writes to the
// cameras.
void PostCameraManager::OnDestroy() {
    if (orthoAnimSeq_ && orthoAnimSeq_.IsActive()) orthoAnimSeq_.Kill(false);
    Dispose();
}

}  // namespace Tamsine::Post
