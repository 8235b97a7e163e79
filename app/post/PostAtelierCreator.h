#pragma once

#include "framework/asset/AssetCacheWaiter.h"

namespace Engine {
class Material;
}

namespace Tamsine::Master {
class IItemMaster;
}

namespace Tamsine::Post {

// Renders post pictures. Start-up hands it, once, the item master and the post-filter materials.
class PostAtelierCreator {
public:
    using PostFilterLoader = Brivel::Asset::AssetCacheWaiter<Engine::Material>;

    static void SetManager(Master::IItemMaster* itemMaster, PostFilterLoader* postFilterAssetLoader);
    static Master::IItemMaster* ItemMaster();
    static PostFilterLoader* PostFilterAssetLoader();
};

}  // namespace Tamsine::Post
