/*
 * Creates avatars and the items they wear, as coroutines. SetManager() stores the loaders and
 * tables in function-local statics that later calls read, and puts the body template into a cache.
 * For a dressed avatar the skin is taken out of the ids, the items are loaded, and then the body
 * is made, coloured and given its items in order. The parent can be destroyed during a wait, so it
 * is tracked by an ObjectRef and tested again afterwards. A cancelled load gives null instead of
 * an exception; when creation fails, items already made are destroyed before the failure is passed
 * on.
 */
#include "app/avatar/AvatarCreator.h"

#include <exception>
#include <map>
#include <optional>
#include <utility>

#include "app/asset/AssetHelper.h"
#include "app/asset/TemplateAsset.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/AvatarItem.h"
#include "app/avatar/animation/AvatarAnimationResolver.h"
#include "app/avatar/animation/AvatarAnimationType.h"
#include "app/avatar/animation/AvatarFacialAnimationResolver.h"
#include "app/avatar/animation/AvatarFacialAnimations.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Quaternion.h"
#include "engine/rx/Factories.h"
#include "engine/scene/Transform.h"

namespace Tamsine {
namespace {

// Plain pointers that nothing here deletes, null until SetManager(); they must stay valid while
// avatars are being created.
struct AvatarCreatorManager {
    AssetHandler* assetLoader = nullptr;
    Audio::AudioPlayer* audioPlayer = nullptr;
    Master::IItemMaster* itemMaster = nullptr;
};

AvatarCreatorManager& AvatarManager() {
    static AvatarCreatorManager manager;
    return manager;
}

// Body templates by path; only loads that gave a template get in.
std::map<std::string, Engine::Template<Engine::GameObject>, std::less<>>& BodyTemplateCache() {
    static std::map<std::string, Engine::Template<Engine::GameObject>, std::less<>> cache;
    return cache;
}

// The facial clip table, loaded once by SetManager.
std::shared_ptr<AvatarFacialAnimationResolver>& FacialResolverAvatarCreator() {
    static std::shared_ptr<AvatarFacialAnimationResolver> resolver;
    return resolver;
}

void LoadFacialResolverAvatarCreator() {
    // The table must be registered before it can be loaded by its path.
    AvatarFacialAnimations::Register();
    FacialResolverAvatarCreator() =
        Engine::BuiltInObjects::Load<AvatarFacialAnimationResolver>(AvatarCreator::AVATAR_FACIAL_ANIMATION_RESOLVER);
}

// Every avatar's facial clip lookup: the table's clip, none before SetManager.
Avatar::FacialAnimationClipResolver FacialClipLookupAvatarCreator() {
    return [](AvatarFacialAnimationType type) -> std::shared_ptr<Engine::AnimationClip> {
        // Reads the shared table at each call instead of capturing it, so an avatar made before
        // SetManager() finds its clips once the table is loaded.
        const auto& resolver = FacialResolverAvatarCreator();
        return resolver ? resolver->GetClip(type) : nullptr;
    };
}

// How many of the ids left out a warning names.
constexpr std::size_t NamedOverflowIdsAvatarCreator = 16;

void DestroyItemsAvatarCreator(std::vector<std::unique_ptr<AvatarItem>>& items) {
    // Entries are null where an item gave no result or failed.
    for (auto& item : items)
        if (item) item->DestroyItem();
    items.clear();
}

// The item's template from the content, or none when the id is unknown, the load failed or the
// token was cancelled first. The loader's stream is left to run to its end.
Engine::Task<std::shared_ptr<TemplateAsset>> LoadPrefabAsync(std::string itemId, bool self,
                                                             Engine::CancellationToken token) {
    AssetHandler* loader = AvatarManager().assetLoader;
    if (!loader) co_return nullptr;
    using Asset = std::shared_ptr<TemplateAsset>;
    Engine::Rx::Observable<Asset> stream = self ? loader->AvatarSelfItem().LoadVariantAsync(itemId, "", true)
                                                : loader->AvatarItem().LoadVariantAsync(itemId, "", true);
    // The callbacks below hold copies of this source that share one result: whichever of
    // completion, error and cancellation comes first sets it, and later Try calls change nothing.
    Engine::TaskCompletionSource<Asset> source;
    // If the stream gives several values the last one counts, and if it ends without one the
    // result is null. The shared slot stays valid even when the stream outlasts this coroutine.
    auto last = std::make_shared<Asset>();
    stream.Subscribe([last](const Asset& asset) { *last = asset; },
                     [source](std::exception_ptr error) mutable { source.TrySetException(std::move(error)); },
                     [source, last]() mutable { source.TrySetResult(*last); });
    // Cancelling completes the wait with null and not with an exception, so the caller sees it as
    // an item that isn't there.
    Engine::CancellationTokenRegistration registration =
        token.Register([source]() mutable { source.TrySetResult(Asset()); });
    Engine::Task<Asset> waiting = source.GetTask();
    Asset asset = co_await waiting;
    co_return asset;
}


// The built-in body clip table (made once, kept by the built-in objects) as an avatar's lookup.
Avatar::AnimationClipResolver BodyAnimationClipResolver() {
    AvatarAnimationResolver::Register();
    auto resolver = Engine::BuiltInObjects::Load<AvatarAnimationResolver>(AvatarCreator::AVATAR_ANIMATION_RESOLVER);
    // Without the table the avatar gets an empty function, not a lookup that finds no clips.
    if (!resolver) return {};
    // The captured pointer keeps the table alive for as long as the lookup exists.
    return [resolver = resolver](AvatarAnimationType type) { return resolver->GetClip(type); };
}

Engine::Task<Avatar*> CreateBodyAvatarCreator(std::string path, Engine::Transform* parent, bool active,
                                              Engine::CancellationToken token) {
    // Tells after the wait whether the parent still exists, which the plain pointer can't.
    const Engine::ObjectRef<Engine::Transform> parentRef(parent);
    auto& cache = BodyTemplateCache();
    Engine::Template<Engine::GameObject> body;
    if (auto cached = cache.find(path); cached != cache.end()) {
        body = cached->second;
    } else {
        try {
            auto load = Engine::Template<Engine::GameObject>::LoadAsync(path, token);
            body = co_await load;
        } catch (const Engine::OperationCanceledException&) {
            co_return nullptr;
        }
        // An empty template isn't cached, so the next call tries again. If another creation cached
        // this path during the wait, emplace keeps that entry.
        if (body) cache.emplace(path, body);
    }
    if (!body) co_return nullptr;
    // Nothing is made under a parent that is gone.
    if (parent && !parentRef) co_return nullptr;

    // A null parent from the caller passes the check above and makes the avatar a scene root.
    Engine::GameObject* node = body.Instantiate(parentRef.Get());
    node->transform()->SetLocalPosition({0, 0, 0});
    Avatar* avatar = node->AddComponent<Avatar>();
    avatar->Init();
    avatar->SetupComponent(BodyAnimationClipResolver(), FacialClipLookupAvatarCreator(),
                           [](const std::string& clipPath) {
                               return AvatarCreator::LoadObjectAsync<Engine::AnimationClip>(clipPath);
                           },
                           [](const std::string& templatePath) { return AvatarCreator::LoadTemplateAsync(templatePath); });
    // Set last, when the lookups and loaders are already in place.
    avatar->SetSafeActive(active);
    co_return avatar;
}

}  // namespace

void AvatarCreator::SetManager(AssetHandler* assetLoader, Audio::AudioPlayer* audioPlayer,
                               Master::IItemMaster* itemMaster) {
    AvatarManager() = {assetLoader, audioPlayer, itemMaster};
    // Registration comes before the loads below, which find built-in objects by path. Once the
    // body template is cached, creating a body no longer has to wait for it.
    AvatarBody::Register();
    if (auto body = Engine::Template<Engine::GameObject>::Load(std::string(BODY_PATH)))
        BodyTemplateCache().insert_or_assign(std::string(BODY_PATH), std::move(body));
    LoadFacialResolverAvatarCreator();
}

AssetHandler* AvatarCreator::AssetLoader() { return AvatarManager().assetLoader; }
Audio::AudioPlayer* AvatarCreator::AudioPlayer() { return AvatarManager().audioPlayer; }
Master::IItemMaster* AvatarCreator::ItemMaster() { return AvatarManager().itemMaster; }

// Empties only the template cache; the managers and the facial clip table stay.
void AvatarCreator::ResetForTest() { BodyTemplateCache().clear(); }

// Gives null before an item master is set, so callers test the result before they read its
// category.
Master::IItemMaster::ItemData AvatarCreator::GetMaster(std::string_view itemId) {
    Master::IItemMaster* master = AvatarManager().itemMaster;
    return master ? master->GetOrDefault(itemId) : nullptr;
}

Engine::Task<Avatar*> AvatarCreator::CreateAsync(Engine::Transform* parent, bool active, bool pause,
                                                 Engine::CancellationToken cancellationToken) {
    (void)pause;
    return CreateBodyAvatarCreator(std::string(BODY_PATH), parent, active, std::move(cancellationToken));
}

Engine::Task<Avatar*> AvatarCreator::CreateAsync(Engine::Transform* parent, std::vector<std::string> itemIds,
                                                 bool active, bool self, bool pause,
                                                 Engine::CancellationToken cancellationToken) {
    (void)pause;
    const Engine::ObjectRef<Engine::Transform> parentRef(parent);
    if (itemIds.size() > MaxItemIds) {
        std::string message = "An avatar loads at most " + std::to_string(MaxItemIds) + " items; left out " +
                              std::to_string(itemIds.size() - MaxItemIds) + ":";
        // Names at most 16 of the ids left out: with 20 too many, the warning lists 16 and ends
        // with an ellipsis.
        for (std::size_t i = MaxItemIds; i < itemIds.size() && i < MaxItemIds + NamedOverflowIdsAvatarCreator; ++i)
            message += " " + AvatarItem::ShownId(itemIds[i]);
        if (itemIds.size() > MaxItemIds + NamedOverflowIdsAvatarCreator) message += " …";
        Engine::Debug::LogWarning(message);
        itemIds.resize(MaxItemIds);
    }

    std::optional<std::string> skinId;
    // Only the first skin is taken out, as it becomes a colour and not an object to load. Erasing
    // invalidates the iterator, so the loop must stop there. Further skin ids stay in the list and
    // come back from CreateItemAsync() as null.
    for (auto it = itemIds.begin(); it != itemIds.end(); ++it) {
        const auto master = GetMaster(*it);
        if (master && master->Category() == pb::SKIN) {
            skinId = *it;
            itemIds.erase(it);
            break;
        }
    }

    std::vector<Engine::Task<std::unique_ptr<AvatarItem>>> loads;
    loads.reserve(itemIds.size());
    for (const std::string& id : itemIds) loads.push_back(CreateItemOrNoneAsync(id, self, cancellationToken));
    std::vector<std::unique_ptr<AvatarItem>> items;
    std::exception_ptr failure;
    // Awaiting in the order of the ids keeps the items in that order, whichever load finishes
    // first. A failure doesn't end the loop: the remaining loads are still awaited, so their items
    // are in the list when it is cleaned up.
    for (auto& load : loads) {
        try {
            std::unique_ptr<AvatarItem> item = co_await load;
            items.push_back(std::move(item));
        } catch (...) {
            // Only the first failure is kept for the caller.
            if (!failure) failure = std::current_exception();
            items.push_back(nullptr);
        }
    }
    if (failure) {
        DestroyItemsAvatarCreator(items);
        std::rethrow_exception(failure);
    }
    // The items were instantiated without a parent, so they don't go with it and must be destroyed
    // here.
    if (parent && !parentRef) {
        DestroyItemsAvatarCreator(items);
        co_return nullptr;
    }

    std::optional<Avatar*> made;
    // Caught so that the items can be destroyed before the failure goes on to the caller.
    try {
        auto body = CreateBodyAvatarCreator(std::string(BODY_PATH), parentRef.Get(), active, cancellationToken);
        made = co_await body;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure || !made || !*made) {
        DestroyItemsAvatarCreator(items);
        if (failure) std::rethrow_exception(failure);
        co_return nullptr;
    }
    Avatar* avatar = *made;
    avatar->SetSkin(AssetHelper::GetColorId(skinId.value_or(std::string())));
    for (auto& item : items) {
        if (!item) continue;
        // Kept because the move leaves `item` null. The avatar may refuse the item, so this
        // pointer is only compared, and used once it is found in the worn list.
        AvatarItem* attached = item.get();
        avatar->AttachItem(std::move(item));
        // A refused item is gone already.
        for (const auto& worn : avatar->AttachItemList())
            if (worn.get() == attached) attached->SetSafeActive(active);
    }
    co_return avatar;
}

Engine::Task<std::unique_ptr<AvatarItem>> AvatarCreator::CreateItemAsync(std::string itemId, bool active, bool self,
                                                                        Engine::CancellationToken cancellationToken) {
    // Stays ITEM_CATEGORY_NONE when there is no master data for the id, and the item is loaded all
    // the same. A skin has no object of its own and gives null before any load.
    pb::ItemCategory category = pb::ITEM_CATEGORY_NONE;
    if (const auto master = GetMaster(itemId)) {
        if (master->Category() == pb::SKIN) co_return nullptr;
        category = master->Category();
    }
    auto load = LoadPrefabAsync(itemId, self, cancellationToken);
    std::shared_ptr<TemplateAsset> prefab = co_await load;
    if (!prefab) co_return nullptr;

    Engine::GameObject* instance = prefab->Instantiate(nullptr);
    instance->transform()->SetPositionAndRotation({0, 0, 0}, Engine::Quaternion::identity());
    std::unique_ptr<AvatarItem> item;
    // If the constructor throws, no AvatarItem exists to look after the instance, which would stay
    // in the scene.
    try {
        item = std::make_unique<AvatarItem>(instance, prefab->id(), category);
    } catch (...) {
        Engine::Object::Destroy(instance);
        throw;
    }
    item->SetSafeActive(active);
    co_return item;
}

Engine::Task<std::unique_ptr<AvatarItem>> AvatarCreator::CreateItemOrNoneAsync(
    std::string itemId, bool self, Engine::CancellationToken cancellationToken) {
    try {
        // The item is made inactive; CreateAsync() sets its final state once the avatar wears it.
        auto create = CreateItemAsync(std::move(itemId), false, self, cancellationToken);
        std::unique_ptr<AvatarItem> item = co_await create;
        co_return item;
    } catch (const Engine::OperationCanceledException&) {
        // Only cancellation turns into null; other exceptions reach CreateAsync(), which cleans up
        // and rethrows.
        co_return nullptr;
    }
}

Engine::Rx::Observable<std::shared_ptr<Engine::Object>> AvatarCreator::LoadBuiltInObjectAsync(const std::string& path) {
    // The load runs at each subscription, not at this call, and uses its own copy of the path.
    return Engine::Rx::Create<std::shared_ptr<Engine::Object>>(
        [path](const Engine::Rx::Observer<std::shared_ptr<Engine::Object>>& observer) {
            std::shared_ptr<Engine::Object> object;
            try {
                object = Engine::BuiltInObjects::Load<Engine::Object>(path);
            } catch (...) {
                observer.OnError(std::current_exception());
                return;
            }
            // Kept outside the try, so an exception from the observer's own handler isn't reported
            // back as a load error. A null object is sent on as a value.
            observer.OnNext(object);
            observer.OnCompleted();
        });
}

Engine::Rx::Observable<Engine::Template<Engine::GameObject>> AvatarCreator::LoadTemplateAsync(const std::string& path) {
    return Engine::Rx::Create<Engine::Template<Engine::GameObject>>(
        [path](const Engine::Rx::Observer<Engine::Template<Engine::GameObject>>& observer) {
            // An empty template is sent on like a loaded one and then completes, so the subscriber
            // has to test what it receives.
            observer.OnNext(Engine::Template<Engine::GameObject>::Load(path));
            observer.OnCompleted();
        });
}

}  // namespace Tamsine
