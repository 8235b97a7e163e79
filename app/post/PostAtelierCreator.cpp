#include "app/post/PostAtelierCreator.h"

#include "app/post/PostAtelier.h"
#include "engine/core/Exceptions.h"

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

Engine::Task<std::unique_ptr<PostAtelier>> PostAtelierCreator::CreateSetAsync(bool, Engine::CancellationToken) {
    throw Engine::NotImplementedException("The post rig is not built yet.");
    co_return nullptr;
}
pb::ItemCategory PostAtelierCreator::GetCategory(std::string_view) { return pb::ITEM_CATEGORY_NONE; }
Engine::Rx::Observable<std::shared_ptr<Engine::Material>> PostAtelierCreator::LoadPostFilterMaterialAsync(std::string) {
    throw Engine::NotImplementedException("The post rig is not built yet.");
}
int PostAtelierCreator::NextIndex() { return 0; }
void PostAtelierCreator::ResetForTest() {}

}  // namespace Tamsine::Post
