#include "app/room/RoomCreator.h"

namespace Tamsine {
namespace {

struct RoomCreatorManager {
    AssetHandler* assetLoader = nullptr;
    Master::ItemRepository* itemMaster = nullptr;
};

RoomCreatorManager& RoomManager() {
    static RoomCreatorManager manager;
    return manager;
}

}  // namespace

void RoomCreator::SetManager(AssetHandler* assetLoader, Master::ItemRepository* itemMaster) {
    RoomManager() = {assetLoader, itemMaster};
}

AssetHandler* RoomCreator::AssetLoader() { return RoomManager().assetLoader; }
Master::ItemRepository* RoomCreator::ItemMaster() { return RoomManager().itemMaster; }

}  // namespace Tamsine
