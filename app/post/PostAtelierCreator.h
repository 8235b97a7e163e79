#pragma once

#include "framework/asset/AssetCacheWaiter.h"

namespace Engine {
class Material;
}

namespace Tamsine::Master {
class ItemRepository;
}

namespace Tamsine::Post {

// Renders post pictures. Start-up hands it, once, the item master and the post-filter materials.
class PostAtelierCreator {
public:
    using PostFilterLoader = Brivel::Asset::AssetCacheWaiter<Engine::Material>;

    static void SetManager(Master::ItemRepository* itemMaster, PostFilterLoader* postFilterAssetLoader);
    static Master::ItemRepository* ItemMaster();
    static PostFilterLoader* PostFilterAssetLoader();
};

}  // namespace Tamsine::Post
