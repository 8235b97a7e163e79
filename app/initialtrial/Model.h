#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class UserInventoryModel;
namespace Master {
class IBannedGiphyMaster;
class IItemMaster;
}  // namespace Master
}  // namespace Tamsine

namespace Tamsine::InitialTrial {

// The first-use shop's list for a user who has not posted yet. Main thread.
class Model : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    Model(ClientGetter getClient, UserInventoryModel& inventory, const Master::IItemMaster& itemMaster,
          const Master::IBannedGiphyMaster& bannedGiphyMaster);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Completes once the list is ready for the shop screen.
    Engine::Task<void> LoadListAsync();
    bool IsListLoaded() const { return listLoaded; }

    // Forgets the list.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

private:
    ClientGetter getClient;
    UserInventoryModel& inventory;
    const Master::IItemMaster& itemMaster;
    const Master::IBannedGiphyMaster& bannedGiphyMaster;
    bool listLoaded = false;
    bool disposed = false;
};

}  // namespace Tamsine::InitialTrial
