#include "app/post/PostAtelier.h"

#include <utility>

#include "app/avatar/Avatar.h"
#include "app/post/PostCameraManager.h"
#include "app/post/PostDecoCanvas.h"
#include "app/room/Room.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Exceptions.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::Post {

PostAtelier::PostAtelier(GetCategoryFunc getCategory, GetFilterMaterialFunc getFilterMaterial,
                         std::array<Avatar*, AvatarCount> avatarBodies, PostCameraManager* cameraManager,
                         UI::PostDecoCanvas* canvas, Engine::GameObject* root, bool isSelf)
    : getCategory_(std::move(getCategory)),
      getFilterMaterial_(std::move(getFilterMaterial)),
      isSelf_(isSelf),
      cameraManager_(cameraManager),
      canvas_(canvas),
      root_(root) {
    for (std::size_t i = 0; i < AvatarCount; ++i) avatarBodies_[i] = Engine::ObjectRef<Avatar>(avatarBodies[i]);
}

PostAtelier::~PostAtelier() = default;

Engine::Task<void> PostAtelier::UpdateItemsAsync(std::vector<AvatarParameter>, RoomParameter, Engine::CancellationToken) {
    throw Engine::NotImplementedException("The post rig is not built yet.");
    co_return;
}
Engine::Task<void> PostAtelier::UpdateDecoItemsAsync(std::vector<Coord::ClientEquippedItem>, Engine::CancellationToken) {
    throw Engine::NotImplementedException("The post rig is not built yet.");
    co_return;
}
void PostAtelier::ClearCanvas() { throw Engine::NotImplementedException("The post rig is not built yet."); }
std::shared_ptr<Engine::RenderTexture> PostAtelier::RenderTex() const { return nullptr; }
std::array<Avatar*, PostAtelier::AvatarCount> PostAtelier::AvatarBodies() const {
    std::array<Avatar*, AvatarCount> bodies{};
    for (std::size_t i = 0; i < AvatarCount; ++i) bodies[i] = avatarBodies_[i].Get();
    return bodies;
}
Engine::Vector3 PostAtelier::RootPos() const { return {}; }
void PostAtelier::ChangeRenderTextureSize(Engine::Vector2Int) {
    throw Engine::NotImplementedException("The post rig is not built yet.");
}
void PostAtelier::SetAvatarShader(const std::shared_ptr<Engine::Shader>&) {
    throw Engine::NotImplementedException("The post rig is not built yet.");
}
void PostAtelier::SetCameraPosition(Engine::Vector3) {
    throw Engine::NotImplementedException("The post rig is not built yet.");
}
void PostAtelier::SetCameraBgColor(Engine::Color) {
    throw Engine::NotImplementedException("The post rig is not built yet.");
}
void PostAtelier::Shoot() { throw Engine::NotImplementedException("The post rig is not built yet."); }
std::shared_ptr<Engine::AudioClip> PostAtelier::GetAudioItem() const { return nullptr; }
void PostAtelier::Dispose() {}
PostCameraManager* PostAtelier::CameraManager() const { return cameraManager_.Get(); }
UI::PostDecoCanvas* PostAtelier::Canvas() const { return canvas_.Get(); }
Engine::GameObject* PostAtelier::Root() const { return root_.Get(); }
Engine::Task<void> PostAtelier::UpdateAvatarItems(std::vector<AvatarParameter>, bool, Engine::CancellationToken) {
    co_return;
}
Engine::Task<void> PostAtelier::UpdateAvatar(std::size_t, AvatarParameter, bool, Engine::CancellationToken) { co_return; }
Engine::Task<void> PostAtelier::UpdateRoomItems(RoomParameter, Engine::CancellationToken) { co_return; }
void PostAtelier::HideRoomLayers(const std::vector<LayerDefine::LayerType>&) {}

}  // namespace Tamsine::Post
