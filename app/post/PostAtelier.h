#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/coord/FaceParam.h"
#include "app/coord/PostBlurOptionData.h"
#include "app/coord/PostFilterOptionData.h"
#include "app/define/LayerDefine.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class AudioClip;
class GameObject;
class Material;
class RenderTexture;
class Shader;
}  // namespace Engine

namespace Tamsine {
class Avatar;
class Room;
namespace UI {
class PostDecoCanvas;
}
}  // namespace Tamsine

namespace Tamsine::Post {
class PostCameraManager;

// An offscreen set that renders one post picture: four avatar bodies, a room, the decoration
// canvas and the four cameras, all under one root far from everything else. Built once by
// PostAtelierCreator and updated in place for every picture. Main thread.
class PostAtelier {
public:
    static constexpr std::size_t AvatarCount = 4;

    // One avatar of a picture. Without item ids its body is hidden; without a position it
    // stands at (0, 0) with scale 1 and no rotation.
    struct AvatarParameter {
        std::optional<std::vector<std::string>> ItemIds;
        Coord::FaceParam FaceParam;
        std::optional<Coord::ClientAvatarPosition> ClientAvatarPosition;
    };
    // The room of a picture; room items with a renderer on one of the hidden layers are hidden
    // whole (space items never).
    struct RoomParameter {
        std::vector<std::string> ItemIds;
        Coord::PostBlurOptionData PostBlurOptionData;
        Coord::PostFilterOptionData PostFilterOptionData;
        std::vector<LayerDefine::LayerType> HideRoomLayerTypes;
    };

    using GetCategoryFunc = std::function<pb::ItemCategory(std::string_view)>;
    using GetFilterMaterialFunc =
        std::function<Engine::Rx::Observable<std::shared_ptr<Engine::Material>>(const std::string&)>;

    PostAtelier(GetCategoryFunc getCategory, GetFilterMaterialFunc getFilterMaterial,
                std::array<Avatar*, AvatarCount> avatarBodies, PostCameraManager* cameraManager,
                UI::PostDecoCanvas* canvas, Engine::GameObject* root, bool isSelf);
    // Disposes the rig.
    ~PostAtelier();
    PostAtelier(const PostAtelier&) = delete;
    PostAtelier& operator=(const PostAtelier&) = delete;

    // Shows a new picture: cancels the update in progress, switches the cameras off, dresses one
    // body per parameter (one after the other; parameters past the fourth are ignored) while the
    // room is rebuilt, and switches the cameras back on unless cancelled. Cancellation ends it
    // quietly; other errors of the avatar and room builders reach the caller.
    Engine::Task<void> UpdateItemsAsync(std::vector<AvatarParameter> avatarParams, RoomParameter roomParam,
                                        Engine::CancellationToken cancellationToken = {});
    // Lays the decorations out on the rig's canvas in order (an empty list clears it).
    Engine::Task<void> UpdateDecoItemsAsync(std::vector<Coord::ClientEquippedItem> decoItems,
                                            Engine::CancellationToken cancellationToken = {});
    void ClearCanvas();
    // Borrows a screen's deco canvas into the picture, over the rig's own, until disposed; then it
    // goes back under its former parent. Destroying the borrowed canvas ends the scope, which then
    // does nothing.
    Engine::Disposable RenderDecoToTextureScope(UI::PostDecoCanvas* decoCanvas);
    // Pauses the GIF stickers of the own canvas and of a borrowed one until disposed.
    Engine::Disposable DecoPauseScope();
    // Advances the GIF stickers of the own canvas and of a borrowed one.
    void UpdateDecoTime(float elapsed);
    // The borrowed canvas (null when none is borrowed).
    UI::PostDecoCanvas* RentalCanvas() const;

    // The picture (the camera manager's main texture).
    std::shared_ptr<Engine::RenderTexture> RenderTex() const;
    // The four bodies in slot order; null for one destroyed since.
    std::array<Avatar*, AvatarCount> AvatarBodies() const;
    // World position of the root ((0, 0, 0) once it is gone).
    Engine::Vector3 RootPos() const;
    // Replaces the render textures by pooled ones of size.x x size.y with a 32-bit depth buffer.
    void ChangeRenderTextureSize(Engine::Vector2Int size);
    void SetAvatarShader(const std::shared_ptr<Engine::Shader>& shader);
    // Local position of all four cameras.
    void SetCameraPosition(Engine::Vector3 position);
    // Background of "MainCam" until camera settings are applied again.
    void SetCameraBgColor(Engine::Color color);
    // Renders the picture once, now, and leaves the cameras off.
    void Shoot();
    // The sound of the room's first music item; null when there is none.
    std::shared_ptr<Engine::AudioClip> GetAudioItem() const;
    // Cancels the update in progress, disposes the cameras and destroys the root with everything
    // under it. Calling it again does nothing.
    void Dispose();

    // The room built last (null before the first, after a cancelled build and once disposed).
    Tamsine::Room* room() const { return room_.get(); }
    PostCameraManager* CameraManager() const;
    UI::PostDecoCanvas* Canvas() const;
    // Null once destroyed.
    Engine::GameObject* Root() const;
    bool IsSelf() const { return isSelf_; }

private:
    Engine::Task<void> UpdateAvatarItems(std::vector<AvatarParameter> avatarParams, bool self,
                                         Engine::CancellationToken token);
    Engine::Task<void> UpdateAvatar(std::size_t avatarIndex, AvatarParameter avatarParam, bool self,
                                    Engine::CancellationToken token);
    Engine::Task<void> UpdateRoomItems(RoomParameter roomParam, Engine::CancellationToken token);
    void HideRoomLayers(const std::vector<LayerDefine::LayerType>& hideRoomLayerTypes);

    GetCategoryFunc getCategory_;
    GetFilterMaterialFunc getFilterMaterial_;
    std::array<Engine::ObjectRef<Avatar>, AvatarCount> avatarBodies_;
    bool isSelf_;
    Engine::ObjectRef<PostCameraManager> cameraManager_;
    Engine::ObjectRef<UI::PostDecoCanvas> canvas_;
    Engine::ObjectRef<Engine::GameObject> root_;
    std::shared_ptr<Engine::ObjectRef<UI::PostDecoCanvas>> rentalCanvas_ =
        std::make_shared<Engine::ObjectRef<UI::PostDecoCanvas>>();
    std::unique_ptr<Tamsine::Room> room_;
    std::unique_ptr<Engine::CancellationTokenSource> updateSource_;
    // Cancelled when the rig is disposed, so work still running touches nothing destroyed.
    Engine::CancellationTokenSource disposeSource_;
    bool disposed_ = false;
};

}  // namespace Tamsine::Post
