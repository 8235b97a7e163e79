#include "app/room/RoomCreator.h"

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

}  // namespace

void RoomCreator::SetManager(AssetHandler* assetLoader, Master::IItemMaster* itemMaster) {
    RoomManager() = {assetLoader, itemMaster};
}

AssetHandler* RoomCreator::AssetLoader() { return RoomManager().assetLoader; }
Master::IItemMaster* RoomCreator::ItemMaster() { return RoomManager().itemMaster; }

}  // namespace Tamsine
