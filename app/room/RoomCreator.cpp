#include "app/room/RoomCreator.h"

#include <exception>
#include <map>
#include <utility>

#include "app/asset/TemplateAsset.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/define/LayerDefine.h"
#include "app/master/IItemMaster.h"
#include "app/room/Room.h"
#include "app/room/RoomPrefabDelivery.h"
#include "app/room/RoomItemObject.h"
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace Tamsine {
namespace {

struct RoomCreatorManager {
    AssetHandler* assetLoader = nullptr;
    Master::IItemMaster* itemMaster = nullptr;
};

RoomCreatorManager& RoomManager() {
    static RoomCreatorManager manager;
    return manager;
}

// GetRoomItem's instances of loaded templates: inactive under one inactive holder, so they never
// draw or run, and kept per id while the template they came from is the one loaded.
struct RoomTemplateView {
    std::shared_ptr<TemplateAsset> prefab;
    Engine::ObjectRef<RoomItemObject> object;
};

struct RoomTemplateViews {
    Engine::ObjectRef<Engine::GameObject> holder;
    std::map<std::string, RoomTemplateView, std::less<>> views;
};

RoomTemplateViews& TemplateViewsRoomCreator() {
    static RoomTemplateViews views;
    return views;
}

Engine::Transform* TemplateHolderRoomCreator() {
    auto& views = TemplateViewsRoomCreator();
    if (!views.holder) {
        auto* holder = Engine::GameObject::Create("RoomItemTemplates");
        holder->SetActive(false);
        Engine::DontDestroyOnLoad(holder);
        views.holder = Engine::ObjectRef<Engine::GameObject>(holder);
        views.views.clear();
    }
    return views.holder->transform();
}

pb::ItemCategory CategoryOfRoomCreator(const std::string& itemId) {
    Master::IItemMaster* master = RoomManager().itemMaster;
    if (!master) return pb::ITEM_CATEGORY_NONE;
    const auto row = master->GetOrDefault(itemId);
    return row ? row->Category() : pb::ITEM_CATEGORY_NONE;
}

// An instance of the template under `parent` with its RoomItemObject; an instance without one is
// destroyed at once.
RoomItemObject* InstantiateRoomCreator(const TemplateAsset& prefab, Engine::Transform* parent) {
    Engine::GameObject* instance = prefab.Instantiate(parent);
    if (auto* object = instance->GetComponent<RoomItemObject>()) return object;
    Engine::Debug::LogWarning("Room item '" + prefab.id() + "' has no RoomItemObject; it is left out.");
    Engine::Object::DestroyImmediate(instance);
    return nullptr;
}

}  // namespace

void RoomCreator::SetManager(AssetHandler* assetLoader, Master::IItemMaster* itemMaster) {
    RoomManager() = {assetLoader, itemMaster};
    // Room renderers are put on these layers by name.
    LayerDefine::RegisterLayers();
}

AssetHandler* RoomCreator::AssetLoader() { return RoomManager().assetLoader; }
Master::IItemMaster* RoomCreator::ItemMaster() { return RoomManager().itemMaster; }

Engine::Task<std::unique_ptr<Room>> RoomCreator::CreateRoomAsync(std::vector<std::string> itemIds,
                                                                 Engine::Transform* root, bool isSelf,
                                                                 Engine::CancellationToken cancellationToken) {
    if (itemIds.size() > MaxRoomItemIds) {
        Engine::Debug::LogWarning("A room lists " + std::to_string(itemIds.size()) + " items; the first " +
                                  std::to_string(MaxRoomItemIds) + " are kept.");
        itemIds.resize(MaxRoomItemIds);
    }
    auto room = std::make_unique<Room>(root);
    for (auto& itemId : itemIds) {
        const pb::ItemCategory category = CategoryOfRoomCreator(itemId);
        auto create = CreateRoomItemAsync(root, itemId, isSelf, cancellationToken);
        RoomItemObject* object = co_await create;
        if (!object) continue;
        if (cancellationToken.IsCancellationRequested()) {
            Engine::Object::DestroyImmediate(object->gameObject());
            co_return nullptr;
        }
        room->Add(std::move(itemId), category, object);
    }
    co_return room;
}

Engine::Task<RoomItemObject*> RoomCreator::CreateRoomItemAsync(Engine::Transform* root, std::string itemId,
                                                               bool isSelf, Engine::CancellationToken cancellationToken) {
    const Engine::ObjectRef<Engine::Transform> rootRef(root);
    auto load = GetRoomPrefab(std::move(itemId), isSelf, cancellationToken);
    std::shared_ptr<TemplateAsset> prefab = co_await load;
    if (!prefab) co_return nullptr;
    // Nothing is made under a root that went while the template loaded.
    if (root && !rootRef) co_return nullptr;
    co_return InstantiateRoomCreator(*prefab, rootRef.Get());
}

Engine::Task<RoomItemObject*> RoomCreator::GetRoomItem(std::string itemId, Engine::CancellationToken cancellationToken) {
    auto load = GetRoomPrefab(itemId, true, cancellationToken);
    std::shared_ptr<TemplateAsset> prefab = co_await load;
    if (!prefab) co_return nullptr;
    Engine::Transform* holder = TemplateHolderRoomCreator();
    auto& views = TemplateViewsRoomCreator().views;
    if (auto found = views.find(itemId); found != views.end()) {
        if (found->second.prefab == prefab && found->second.object) co_return found->second.object.Get();
        if (auto* stale = found->second.object.Get()) Engine::Object::DestroyImmediate(stale->gameObject());
        views.erase(found);
    }
    RoomItemObject* object = InstantiateRoomCreator(*prefab, holder);
    if (object) views[itemId] = {prefab, Engine::ObjectRef<RoomItemObject>(object)};
    co_return object;
}

Engine::Task<std::shared_ptr<TemplateAsset>> RoomCreator::GetRoomPrefab(std::string itemId, bool isSelf,
                                                                        Engine::CancellationToken cancellationToken) {
    using Asset = std::shared_ptr<TemplateAsset>;
    AssetHandler* loader = RoomManager().assetLoader;
    if (!loader || cancellationToken.IsCancellationRequested()) co_return nullptr;
    auto waiting = AwaitRoomPrefabDeliveryAsync(isSelf ? loader->RoomSelfItem().LoadVariantAsync(itemId, "", true)
                                                       : loader->RoomItem().LoadVariantAsync(itemId, "", true),
                                                cancellationToken);
    Asset asset = co_await waiting;
    co_return asset;
}

Engine::Task<std::shared_ptr<TemplateAsset>> AwaitRoomPrefabDeliveryAsync(
    Engine::Rx::Observable<std::shared_ptr<TemplateAsset>> stream, Engine::CancellationToken cancellationToken) {
    using Asset = std::shared_ptr<TemplateAsset>;
    if (cancellationToken.IsCancellationRequested()) co_return nullptr;
    Engine::TaskCompletionSource<Asset> source;
    auto last = std::make_shared<Asset>();
    stream.Subscribe(
        [source, last](const Asset& asset) mutable {
            *last = asset;
            if (asset) source.TrySetResult(asset);
        },
        [source](std::exception_ptr error) mutable { source.TrySetException(std::move(error)); },
        [source, last]() mutable { source.TrySetResult(*last); });
    Engine::CancellationTokenRegistration registration =
        cancellationToken.Register([source]() mutable { source.TrySetResult(Asset()); });
    Engine::Task<Asset> waiting = source.GetTask();
    Asset asset = co_await waiting;
    co_return asset;
}

void RoomCreator::ResetForTest() {
    auto& views = TemplateViewsRoomCreator();
    if (auto* holder = views.holder.Get()) Engine::Object::DestroyImmediate(holder);
    views.holder = {};
    views.views.clear();
}

}  // namespace Tamsine
