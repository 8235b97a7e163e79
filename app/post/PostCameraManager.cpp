#include "app/post/PostCameraManager.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace Tamsine::Post {

Engine::Camera* PostCameraManager::BackgroundCamera() const { return backgroundCamera_.Get(); }
Engine::Camera* PostCameraManager::MainCamera() const { return mainCamera_.Get(); }
Engine::Camera* PostCameraManager::FrontCamera() const { return frontCamera_.Get(); }
Engine::Camera* PostCameraManager::CanvasCamera() const { return canvasCamera_.Get(); }

void PostCameraManager::Init(Engine::Transform*, CreateRenderTextureFunc) {
    throw Engine::NotImplementedException("The post cameras are not built yet.");
}
void PostCameraManager::ChangeRenderTexture(CreateRenderTextureFunc) {
    throw Engine::NotImplementedException("The post cameras are not built yet.");
}
void PostCameraManager::SetPostBlurType(BlurType, bool) {
    throw Engine::NotImplementedException("The post cameras are not built yet.");
}
void PostCameraManager::SetPostEffectMaterial(std::shared_ptr<Engine::Material>) {
    throw Engine::NotImplementedException("The post cameras are not built yet.");
}
void PostCameraManager::Shoot() { throw Engine::NotImplementedException("The post cameras are not built yet."); }
void PostCameraManager::SetRenderDisable() {
    throw Engine::NotImplementedException("The post cameras are not built yet.");
}
void PostCameraManager::SetRenderEnable() { throw Engine::NotImplementedException("The post cameras are not built yet."); }
void PostCameraManager::SetCameraEnable(bool) {
    throw Engine::NotImplementedException("The post cameras are not built yet.");
}
void PostCameraManager::SetCameraPosition(Engine::Vector3) {
    throw Engine::NotImplementedException("The post cameras are not built yet.");
}
void PostCameraManager::SetOrthographicSize(float) {
    throw Engine::NotImplementedException("The post cameras are not built yet.");
}
std::array<Engine::Camera*, 4> PostCameraManager::GetCameras() const {
    return {BackgroundCamera(), MainCamera(), FrontCamera(), CanvasCamera()};
}
void PostCameraManager::Dispose() {}
void PostCameraManager::OnDestroy() { Dispose(); }
void PostCameraManager::ApplyCameraSettings() {}

}  // namespace Tamsine::Post
