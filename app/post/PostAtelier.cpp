/*
 * Dresses up to four avatar bodies and rebuilds a room under one root, then lets the rig's cameras
 * draw them as a picture. An update cancels the one before it, switches the cameras off, runs the
 * avatar and room work together and switches the cameras on again only if nothing cancelled it.
 * The rig holds its scene objects through references that turn null on destruction, so methods
 * fetch them anew and test them, above all after an await. Decoration canvases, the rig's own and
 * a borrowed one, are handled apart from that update. Disposal cancels running work before it
 * takes the scene apart.
 */
#include "app/post/PostAtelier.h"

#include <algorithm>
#include <exception>
#include <span>
#include <utility>

#include "app/asset/AssetHelper.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarItem.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostCameraManager.h"
#include "app/post/PostDecoCanvas.h"
#include "app/room/Room.h"
#include "app/room/RoomCreator.h"
#include "app/room/RoomItemObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Post {
namespace {

// Gets rid of loaded items that no body has taken over. Null entries are skipped, since a load may
// end without an item.
void DestroyItemsPostAtelier(std::vector<std::unique_ptr<AvatarItem>>& items) {
    for (auto& item : items)
        if (item) item->DestroyItem();
    items.clear();
}

// The first material of the stream; none when it ends without one or the token is cancelled.
Engine::Task<std::shared_ptr<Engine::Material>> FirstMaterialPostAtelier(
    Engine::Rx::Observable<std::shared_ptr<Engine::Material>> stream, Engine::CancellationToken token) {
    using Material = std::shared_ptr<Engine::Material>;
    // The callbacks and the cancellation below hold copies of one source, and the first of them to
    // set it wins. Later materials, errors or the end of the stream then change nothing.
    Engine::TaskCompletionSource<Material> source;
    stream.Subscribe([source](const Material& material) mutable { source.TrySetResult(material); },
                     [source](std::exception_ptr error) mutable { source.TrySetException(std::move(error)); },
                     [source]() mutable { source.TrySetResult(Material()); });
    // Cancellation completes the wait with a null material instead of an exception. Null therefore
    // also means "no material", and the caller has to look at its token to tell the two apart.
    Engine::CancellationTokenRegistration registration =
        token.Register([source]() mutable { source.TrySetResult(Material()); });
    Engine::Task<Material> waiting = source.GetTask();
    Material material = co_await waiting;
    co_return material;
}

bool ContainsPostAtelier(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

PostAtelier::PostAtelier(GetCategoryFunc getCategory, GetFilterMaterialFunc getFilterMaterial,
                         std::array<Avatar*, AvatarCount> avatarBodies, PostCameraManager* cameraManager,
                         UI::PostDecoCanvas* canvas, Engine::GameObject* root, bool isSelf)
    : getCategory_(std::move(getCategory)),
      getFilterMaterial_(std::move(getFilterMaterial)),
      isSelf_(isSelf),
      cameraManager_(cameraManager),
      canvas_(canvas),
      root_(root) {
    // The scene objects are held by reference, not owned: each reference answers null once its
    // object is destroyed.
    for (std::size_t i = 0; i < AvatarCount; ++i) avatarBodies_[i] = Engine::ObjectRef<Avatar>(avatarBodies[i]);
}

PostAtelier::~PostAtelier() { Dispose(); }

Engine::Task<void> PostAtelier::UpdateItemsAsync(std::vector<AvatarParameter> avatarParams, RoomParameter roomParam,
                                                 Engine::CancellationToken cancellationToken) {
    if (disposed_) co_return;
    // Read after every await before `this` is touched: a disposed rig may be gone.
    const Engine::CancellationToken disposed = disposeSource_.Token();
    // The earlier update may still be waiting on a load. Its linked token is cancelled here, so it
    // stops at its next check and does not dress the same bodies as this one.
    if (updateSource_ && !updateSource_->IsCancellationRequested()) updateSource_->Cancel();
    // A cancelled source stays cancelled, so each update needs its own.
    updateSource_ = std::make_unique<Engine::CancellationTokenSource>();
    // Four things can stop an update: the caller, a newer update, disposal of the rig and, added
    // below, destruction of the camera manager.
    std::vector<Engine::CancellationToken> tokens{cancellationToken, updateSource_->Token(), disposed};
    if (PostCameraManager* cameras = CameraManager()) {
        // The cameras stay off while bodies and room change, so that no half-built picture is
        // drawn.
        cameras->SetRenderDisable();
        // The manager lives on the root: its destruction is the root's.
        tokens.push_back(cameras->GetCancellationTokenOnDestroy());
    } else {
        co_return;
    }
    Engine::CancellationTokenSource linked = Engine::CancellationTokenSource::CreateLinkedTokenSource(tokens);
    const Engine::CancellationToken token = linked.Token();

    auto avatars = UpdateAvatarItems(std::move(avatarParams), isSelf_, token);
    auto room = UpdateRoomItems(std::move(roomParam), token);
    auto both = Engine::Tasks::WhenAll(avatars, room);
    try {
        co_await both;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    // The builders return normally when they notice a cancellation, so the end of the wait does
    // not prove success. The token is a local copy and can be read even if the rig is gone. A
    // cancelled update leaves the cameras off; a newer one switches them on when it is done.
    if (token.IsCancellationRequested()) co_return;
    if (PostCameraManager* cameras = CameraManager()) cameras->SetCameraEnable(true);
}

Engine::Task<void> PostAtelier::UpdateAvatarItems(std::vector<AvatarParameter> avatarParams, bool self,
                                                  Engine::CancellationToken token) {
    for (std::size_t i = 0; i < AvatarCount; ++i) {
        if (token.IsCancellationRequested()) co_return;
        // A body is hidden for a missing parameter or missing item ids, while an empty id list
        // still shows it. With two parameters of which the second has no ids, body 0 is dressed
        // and bodies 1 to 3 are hidden.
        const bool hidden = i >= avatarParams.size() || !avatarParams[i].ItemIds;
        if (hidden) {
            if (Avatar* body = avatarBodies_[i].Get()) body->SetSafeActive(false);
            continue;
        }
        auto update = UpdateAvatar(i, std::move(avatarParams[i]), self, token);
        co_await update;
        if (token.IsCancellationRequested()) co_return;
        // Shown only after dressing, so a slot hidden by the last picture does not appear with its
        // old items.
        if (Avatar* body = avatarBodies_[i].Get()) body->SetSafeActive(true);
    }
}

Engine::Task<void> PostAtelier::UpdateAvatar(std::size_t avatarIndex, AvatarParameter avatarParam, bool self,
                                             Engine::CancellationToken token) {
    // The caller has checked that the ids are present; an empty optional must not get here.
    std::vector<std::string> itemIds = std::move(*avatarParam.ItemIds);
    if (itemIds.size() > AvatarCreator::MaxItemIds) {
        Engine::Debug::LogWarning("A picture's avatar lists " + std::to_string(itemIds.size()) + " items; the first " +
                                  std::to_string(AvatarCreator::MaxItemIds) + " are kept.");
        itemIds.resize(AvatarCreator::MaxItemIds);
    }
    // The first id of category SKIN decides the colour and later ones are ignored. Without one,
    // the colour id is asked for with an empty string.
    std::optional<std::string> skinId;
    for (const auto& id : itemIds) {
        if (getCategory_ && getCategory_(id) == pb::SKIN) {
            skinId = id;
            break;
        }
    }
    Avatar* body = avatarBodies_[avatarIndex].Get();
    if (!body) co_return;
    body->SetSkin(AssetHelper::GetColorId(skinId.value_or(std::string())));

    // The ids are copied first because detaching changes the list they come from. For a body
    // wearing A and B and a picture listing B, C, C, A is detached, B stays on and C is loaded
    // once.
    std::vector<std::string> attached;
    for (const auto& item : body->AttachItemList()) attached.push_back(item->ItemId());
    std::vector<std::string> detach;
    for (const auto& id : attached)
        if (!ContainsPostAtelier(itemIds, id)) detach.push_back(id);
    if (!detach.empty()) body->DetachItem(std::span<const std::string>(detach));

    // Every missing item loads at once; an id listed twice loads once.
    std::vector<std::string> missing;
    for (const auto& id : itemIds)
        if (!ContainsPostAtelier(attached, id) && !ContainsPostAtelier(missing, id)) missing.push_back(id);
    std::vector<Engine::Task<std::unique_ptr<AvatarItem>>> loads;
    loads.reserve(missing.size());
    // All loads are started before the first is awaited, so they overlap instead of queuing.
    for (const auto& id : missing) loads.push_back(AvatarCreator::CreateItemOrNoneAsync(id, self, token));
    std::vector<std::unique_ptr<AvatarItem>> items;
    std::exception_ptr failure;
    // Every load is awaited even after one has failed. That way each item that did arrive ends up
    // in the list and can be destroyed before the first error is thrown on.
    for (auto& load : loads) {
        try {
            std::unique_ptr<AvatarItem> item = co_await load;
            items.push_back(std::move(item));
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) {
        DestroyItemsPostAtelier(items);
        std::rethrow_exception(failure);
    }
    // Checked before `this` is touched again: a disposed rig cancels the token.
    if (token.IsCancellationRequested() || !(body = avatarBodies_[avatarIndex].Get())) {
        DestroyItemsPostAtelier(items);
        co_return;
    }

    for (auto& item : items) {
        if (!item) continue;
        // Ownership moves to the body with the next call, so this pointer is only compared with
        // the worn items and is used only when found among them.
        AvatarItem* loaded = item.get();
        body->AttachItem(std::move(item));
        // A refused item is gone already.
        for (const auto& worn : body->AttachItemList())
            if (worn.get() == loaded) loaded->SetSafeActive(true);
    }
    // Kept items were attached before the new ones, whatever the picture says, so the order is set
    // again from the full id list.
    body->ReorderAllItems(itemIds);

    const Coord::ClientAvatarPosition position = avatarParam.ClientAvatarPosition.value_or(Coord::ClientAvatarPosition());
    body->SetPosition(position.X, position.Y, 0);
    body->SetScale(position.Scale);
    body->SetRotate(0, position.RotateY, position.RotateZ);
    // A body turned about Y wears the sprites made for that view.
    body->ApplyReverseItems(position.RotateY != 0);
    body->SetHeadRotateZ(position.HeadRotateZ);
    body->SetFaceParam(&avatarParam.FaceParam);
    body->SetSortingOrderOffset(position.Offset);
}

Engine::Task<void> PostAtelier::UpdateRoomItems(RoomParameter roomParam, Engine::CancellationToken token) {
    if (token.IsCancellationRequested()) co_return;
    if (room_) {
        // The reference to the old root is taken before the room is released, because the root is
        // reached through the room.
        Engine::ObjectRef<Engine::Transform> oldRoot(room_->Root());
        room_.reset();
        if (oldRoot) {
            Engine::Object::Destroy(oldRoot->gameObject());
            // Destroy takes effect later, not at the call. Waiting until the reference turns null
            // keeps the old and the new room from standing under the root together.
            auto gone = Engine::Tasks::WaitUntil([oldRoot] { return !oldRoot; }, token);
            try {
                co_await gone;
            } catch (const Engine::OperationCanceledException&) {
            }
            // The wait swallows its cancellation, so the token is tested here before any member is
            // used again.
            if (token.IsCancellationRequested()) co_return;
        }
    }

    // Stays null when the picture names no filter or the stream yields none. It is handed to the
    // cameras all the same, which replaces the filter of the picture before.
    std::shared_ptr<Engine::Material> material;
    if (const std::string& filterId = roomParam.PostFilterOptionData.FilterId(); !filterId.empty() && getFilterMaterial_) {
        auto first = FirstMaterialPostAtelier(getFilterMaterial_(filterId), token);
        material = co_await first;
        if (token.IsCancellationRequested()) co_return;
    }
    PostCameraManager* cameras = CameraManager();
    Engine::GameObject* root = Root();
    if (!cameras || !root) co_return;
    cameras->SetPostEffectMaterial(material);

    auto* roomRoot = Engine::GameObject::Create("RoomRoot", root->transform());
    roomRoot->transform()->SetLocalPosition({0, 0, 0});
    // The new root can be destroyed together with the rig during the await below; the reference
    // shows whether there is still something to remove.
    const Engine::ObjectRef<Engine::GameObject> roomRootRef(roomRoot);
    std::unique_ptr<Tamsine::Room> room;
    try {
        // Room templates always come through the plain loader, never the own-room cache.
        auto create = RoomCreator::CreateRoomAsync(roomParam.ItemIds, roomRoot->transform(), false, token);
        room = co_await create;
    } catch (...) {
        // Nothing else refers to the half-built root yet, so it is removed at once, before the
        // error goes on to the caller of the update.
        if (roomRootRef) Engine::Object::DestroyImmediate(roomRootRef.Get());
        throw;
    }
    if (!room || token.IsCancellationRequested()) {
        if (roomRootRef) Engine::Object::DestroyImmediate(roomRootRef.Get());
        co_return;
    }
    cameras = CameraManager();
    if (!cameras) co_return;
    cameras->SetPostBlurType(roomParam.PostBlurOptionData.BlurType(), true);
    // Stored before the layers are hidden, because HideRoomLayers reads the items from this
    // member.
    room_ = std::move(room);
    if (!roomParam.HideRoomLayerTypes.empty()) HideRoomLayers(roomParam.HideRoomLayerTypes);
}

void PostAtelier::HideRoomLayers(const std::vector<LayerDefine::LayerType>& hideRoomLayerTypes) {
    std::vector<int> hidden;
    for (const auto type : hideRoomLayerTypes) {
        const int layer = Engine::LayerMask::NameToLayer(LayerDefine::GetLayerName(type));
        // A layer name that is not registered gives a negative number and is left out, so it hides
        // nothing.
        if (layer >= 0) hidden.push_back(layer);
    }
    for (const auto& item : room_->RoomItems()) {
        if (item.Category() == pb::SPACE) continue;
        RoomItemObject* object = item.RoomItemObject();
        if (!object) continue;
        const auto& renderers = object->SpriteRenderers();
        // One renderer on a hidden layer is enough to hide the whole item. Of three renderers with
        // just the second on such a layer, all three are switched off.
        const bool onHiddenLayer = std::any_of(renderers.begin(), renderers.end(), [&hidden](const auto& renderer) {
            return renderer &&
                   std::find(hidden.begin(), hidden.end(), renderer->gameObject()->layer()) != hidden.end();
        });
        if (!onHiddenLayer) continue;
        for (const auto& renderer : renderers)
            if (renderer) renderer->gameObject()->SetActive(false);
    }
}

Engine::Task<void> PostAtelier::UpdateDecoItemsAsync(std::vector<Coord::ClientEquippedItem> decoItems,
                                                     Engine::CancellationToken cancellationToken) {
    UI::PostDecoCanvas* canvas = Canvas();
    if (disposed_ || !canvas) co_return;
    auto setup = canvas->SetupAsync(std::move(decoItems), cancellationToken);
    co_await setup;
}

void PostAtelier::ClearCanvas() {
    if (UI::PostDecoCanvas* canvas = Canvas()) canvas->ClearItems();
}

namespace {

// Puts a canvas under a parent and makes it fill that parent: anchors at opposite corners with no
// size difference. The local values are reset because they may come from another parent. It serves
// both for borrowing a canvas and for giving it back.
void PlaceDecoCanvasPostAtelier(UI::PostDecoCanvas& canvas, Engine::Transform* parent) {
    Engine::Transform* own = canvas.transform();
    own->SetParent(parent, false);
    own->SetLocalScale({1, 1, 1});
    own->SetLocalPosition({0, 0, 0});
    if (Engine::RectTransform* rect = canvas.rectTransform()) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
}

}  // namespace

Engine::Disposable PostAtelier::RenderDecoToTextureScope(UI::PostDecoCanvas* decoCanvas) {
    UI::PostDecoCanvas* own = Canvas();
    // Callers always receive a scope they can dispose of; with nothing to borrow or no rig to
    // borrow for, it does nothing.
    if (!decoCanvas || !own || disposed_) return Engine::Disposable::Create([] {});
    // The borrowed canvas becomes a sibling of the rig's own, so the same canvas camera draws
    // both.
    Engine::Transform* camCanvas = own->transform()->parent();
    const Engine::ObjectRef<Engine::Transform> formerParent(decoCanvas->transform()->parent());
    PlaceDecoCanvasPostAtelier(*decoCanvas, camCanvas);
    const Engine::ObjectRef<UI::PostDecoCanvas> borrowed(decoCanvas);
    *rentalCanvas_ = borrowed;
    // Shared with the scope, which may outlive the rig.
    auto slot = rentalCanvas_;
    // The flag is shared by copies of the callback, so a canvas is given back once at most.
    auto ended = std::make_shared<bool>(false);
    return Engine::Disposable::Create([borrowed, formerParent, slot, ended] {
        if (*ended) return;
        *ended = true;
        // Destroyed while borrowed: nothing to give back.
        UI::PostDecoCanvas* canvas = borrowed.Get();
        if (!canvas || canvas->gameObject()->IsBeingDestroyed()) return;
        PlaceDecoCanvasPostAtelier(*canvas, formerParent.Get());
        // The slot is emptied only if it still names this canvas. If canvas B was borrowed after
        // A, ending A's scope leaves B in place.
        if (slot->Get() == canvas) *slot = {};
    });
}

Engine::Disposable PostAtelier::DecoPauseScope() {
    // Covers the canvases present at this moment; one borrowed afterwards is not paused by this
    // scope.
    auto pauses = std::make_shared<Engine::CompositeDisposable>();
    if (UI::PostDecoCanvas* canvas = Canvas()) pauses->Add(canvas->PauseScope());
    if (UI::PostDecoCanvas* rental = RentalCanvas()) pauses->Add(rental->PauseScope());
    return Engine::Disposable::Create([pauses] { pauses->Dispose(); });
}

void PostAtelier::UpdateDecoTime(float elapsed) {
    if (UI::PostDecoCanvas* canvas = Canvas()) canvas->UpdateDecoTime(elapsed);
    if (UI::PostDecoCanvas* rental = RentalCanvas()) rental->UpdateDecoTime(elapsed);
}

UI::PostDecoCanvas* PostAtelier::RentalCanvas() const { return rentalCanvas_->Get(); }

std::shared_ptr<Engine::RenderTexture> PostAtelier::RenderTex() const {
    PostCameraManager* cameras = CameraManager();
    return cameras ? cameras->MainRenderTexture() : nullptr;
}

std::array<Avatar*, PostAtelier::AvatarCount> PostAtelier::AvatarBodies() const {
    std::array<Avatar*, AvatarCount> bodies{};
    for (std::size_t i = 0; i < AvatarCount; ++i) bodies[i] = avatarBodies_[i].Get();
    return bodies;
}

Engine::Vector3 PostAtelier::RootPos() const {
    Engine::GameObject* root = Root();
    return root ? root->transform()->position() : Engine::Vector3{};
}

void PostAtelier::ChangeRenderTextureSize(Engine::Vector2Int size) {
    PostCameraManager* cameras = CameraManager();
    if (!cameras) return;
    // The size is captured by value because the callback, not this method, creates the texture.
    cameras->ChangeRenderTexture([size] { return Engine::RenderTexture::GetTemporary(size.x, size.y, 32); });
}

void PostAtelier::SetAvatarShader(const std::shared_ptr<Engine::Shader>& shader) {
    for (Avatar* body : AvatarBodies())
        if (body) body->SetShader(shader);
}

void PostAtelier::SetCameraPosition(Engine::Vector3 position) {
    if (PostCameraManager* cameras = CameraManager()) cameras->SetCameraPosition(position);
}

void PostAtelier::SetCameraBgColor(Engine::Color color) {
    PostCameraManager* cameras = CameraManager();
    if (Engine::Camera* camera = cameras ? cameras->MainCamera() : nullptr) camera->SetBackgroundColor(color);
}

void PostAtelier::Shoot() {
    if (PostCameraManager* cameras = CameraManager()) cameras->Shoot();
}

std::shared_ptr<Engine::AudioClip> PostAtelier::GetAudioItem() const {
    if (!room_) return nullptr;
    for (const auto& item : room_->RoomItems()) {
        if (item.Category() != pb::MUSIC) continue;
        RoomItemObject* object = item.RoomItemObject();
        // The first music item settles the answer: if it has no object the result is null, and
        // later music items are not tried.
        return object ? object->SoundAsset() : nullptr;
    }
    return nullptr;
}

// The flag is set first, so a second call, such as the destructor's after an explicit one, returns
// at once. Running work is cancelled before anything is taken apart, then cameras and room go
// while the root still stands. The index is given back before the root is destroyed, so a new rig
// need not wait for the end of the frame.
void PostAtelier::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (updateSource_ && !updateSource_->IsCancellationRequested()) updateSource_->Cancel();
    disposeSource_.Cancel();
    if (PostCameraManager* cameras = CameraManager()) {
        cameras->SetCameraEnable(false);
        cameras->Dispose();
    }
    room_.reset();
    PostAtelierCreator::ReleaseRig(Root());
    if (Engine::GameObject* root = Root()) {
        // Nothing of the rig runs or draws until the end of the frame takes it.
        root->SetActive(false);
        Engine::Object::Destroy(root);
    }
}

PostCameraManager* PostAtelier::CameraManager() const { return cameraManager_.Get(); }
UI::PostDecoCanvas* PostAtelier::Canvas() const { return canvas_.Get(); }
Engine::GameObject* PostAtelier::Root() const { return root_.Get(); }

}  // namespace Tamsine::Post
