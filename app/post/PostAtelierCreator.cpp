#include "app/post/PostAtelierCreator.h"

namespace Tamsine::Post {
namespace {

struct PostAtelierManager {
    Master::IItemMaster* itemMaster = nullptr;
    PostAtelierCreator::PostFilterLoader* postFilter = nullptr;
};

PostAtelierManager& AtelierManager() {
    static PostAtelierManager manager;
    return manager;
}

}  // namespace

void PostAtelierCreator::SetManager(Master::IItemMaster* itemMaster, PostFilterLoader* postFilterAssetLoader) {
    AtelierManager() = {itemMaster, postFilterAssetLoader};
}

Master::IItemMaster* PostAtelierCreator::ItemMaster() { return AtelierManager().itemMaster; }
PostAtelierCreator::PostFilterLoader* PostAtelierCreator::PostFilterAssetLoader() { return AtelierManager().postFilter; }

}  // namespace Tamsine::Post
