#include "app/initialtrial/Model.h"

namespace Tamsine::InitialTrial {

Model::Model(ClientGetter getClient, UserInventoryModel& inventory, const Master::IItemMaster& itemMaster,
             const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : getClient(std::move(getClient)), inventory(inventory), itemMaster(itemMaster), bannedGiphyMaster(bannedGiphyMaster) {}

Engine::Task<void> Model::LoadListAsync() {
    if (!disposed) listLoaded = true;
    co_return;
}

void Model::Dispose() {
    disposed = true;
    listLoaded = false;
}

}  // namespace Tamsine::InitialTrial
