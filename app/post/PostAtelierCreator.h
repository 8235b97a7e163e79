#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/AssetCacheWaiter.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class GameObject;
class Material;
}  // namespace Engine

namespace Tamsine::Master {
class IItemMaster;
}

namespace Tamsine::Post {
class PostAtelier;

// Builds post picture rigs. Start-up hands it, once, the item master and the post-filter
// materials. Main thread.
class PostAtelierCreator {
public:
    using PostFilterLoader = Brivel::Asset::AssetCacheWaiter<Engine::Material>;

    // Built-in template of the rig's decoration canvas.
    static constexpr std::string_view DecoCanvasPrefabPath = "UI/Post/PostDecoCanvas";
    // Rigs are numbered 0..MaxRigIndex-1, each taking the next number no living rig holds; rig n's
    // root stands at (n x RigSpacing, RigHeight, 0).
    static constexpr int MaxRigIndex = 100;
    static constexpr float RigSpacing = 1000.0f;
    static constexpr float RigHeight = 3000.0f;

    static void SetManager(Master::IItemMaster* itemMaster, PostFilterLoader* postFilterAssetLoader);
    static Master::IItemMaster* ItemMaster();
    static PostFilterLoader* PostFilterAssetLoader();

    // A new rig under a new root "AvatarRoot{n}": four bare bodies (hidden until dressed; their
    // items load from the own-avatar content when `isSelf`), the cameras with post-sized
    // textures and the decoration canvas. Null, with the root destroyed, when the bodies cannot
    // be made or the token is cancelled first; null with a warning when every index is held.
    static Engine::Task<std::unique_ptr<PostAtelier>> CreateSetAsync(bool isSelf,
                                                                     Engine::CancellationToken cancellationToken = {});
    // The item master's category of the id; ITEM_CATEGORY_NONE when it is unknown.
    static pb::ItemCategory GetCategory(std::string_view id);
    // A filter id names an asset only as letters, digits, "_" and "-", 1 to this many of them.
    static constexpr std::size_t MaxFilterIdLength = 64;
    static bool IsFilterId(std::string_view filterId);
    // The filter's material once (not prioritised), then completion; an error without a loader.
    // An id that is not a filter id gives nothing (the picture shows unfiltered).
    static Engine::Rx::Observable<std::shared_ptr<Engine::Material>> LoadPostFilterMaterialAsync(std::string filterId);

    // The index the next rig takes when no living rig holds it.
    static int NextIndex();
    // A disposed rig gives its index back (its root may live on until the end of the frame).
    static void ReleaseRig(const Engine::GameObject* root);
    // Test hook: the next rig takes index 0 and every index counts as free.
    static void ResetForTest();
};

}  // namespace Tamsine::Post
