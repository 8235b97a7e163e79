#include "app/room/RoomCreator.h"

#include "app/asset/TemplateAsset.h"
#include "app/room/Room.h"
#include "app/room/RoomItemObject.h"
#include "engine/core/Exceptions.h"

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

Engine::Task<std::unique_ptr<Room>> RoomCreator::CreateRoomAsync(std::vector<std::string>, Engine::Transform*, bool,
                                                                 Engine::CancellationToken) {
    throw Engine::NotImplementedException("Rooms are not built yet.");
    co_return nullptr;
}

Engine::Task<RoomItemObject*> RoomCreator::CreateRoomItemAsync(Engine::Transform*, std::string, bool,
                                                               Engine::CancellationToken) {
    throw Engine::NotImplementedException("Rooms are not built yet.");
    co_return nullptr;
}

Engine::Task<RoomItemObject*> RoomCreator::GetRoomItem(std::string, Engine::CancellationToken) {
    throw Engine::NotImplementedException("Rooms are not built yet.");
    co_return nullptr;
}

Engine::Task<std::shared_ptr<TemplateAsset>> RoomCreator::GetRoomPrefab(std::string, bool, Engine::CancellationToken) {
    throw Engine::NotImplementedException("Rooms are not built yet.");
    co_return nullptr;
}

void RoomCreator::ResetForTest() {}

}  // namespace Tamsine
