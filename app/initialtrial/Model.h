#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/itemshop/ListData.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/shop.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class IReadOnlyInventoryModel;
namespace Master {
class IBannedGiphyMaster;
class IItemMaster;
}  // namespace Master
}  // namespace Tamsine

namespace Tamsine::InitialTrial {

struct ShopDetailDisplayModel;

// The shops the server picks for a new account's first outfit, and the details opened so far.
// Main thread.
class Model : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using Shops = std::vector<std::shared_ptr<ItemShop::ListData>>;
    using DetailResult = pb::GetShopDetailResponse::ResultType;
    using Detail = std::pair<DetailResult, std::shared_ptr<const ShopDetailDisplayModel>>;

    // The references are borrowed and must outlive the model and the records it builds.
    Model(ClientGetter getClient, IReadOnlyInventoryModel& inventoryModel, const Master::IItemMaster& itemMaster,
          const Master::IBannedGiphyMaster& bannedGiphyMaster);
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    Engine::Rx::ReadOnlyReactiveProperty<Shops> ShopList() const { return shopList; }

    // Refreshes the list; empty when the call fails or there is no session. A call while a load
    // runs returns at once.
    Engine::Task<void> LoadListAsync();
    // The cached record as SUCCESS, else the server's. Only a SUCCESS record is cached: an ended
    // shop answers CLOSED on every opening. NONE without a record.
    Engine::Task<Detail> LoadDetailAsync(std::string shopId);
    std::shared_ptr<const ShopDetailDisplayModel> GetShopDetail(const std::string& shopId) const;
    bool IsLoadingList() const { return isLoadingList; }

    // Cancels the calls under way; later loads answer as failures.
    void Dispose() override;
    bool IsDisposed() const { return cts.IsCancellationRequested(); }

private:
    std::shared_ptr<Brivel::Net::IGrpcClient> Client() const;

    ClientGetter getClient;
    IReadOnlyInventoryModel& inventoryModel;
    const Master::IItemMaster& itemMaster;
    const Master::IBannedGiphyMaster& bannedGiphyMaster;
    bool isLoadingList = false;
    Engine::Rx::ReactiveProperty<Shops> shopList{Shops{}};
    std::map<std::string, std::shared_ptr<const ShopDetailDisplayModel>> shopDetailCache;
    Engine::CancellationTokenSource cts;
    // Calls resumed after the model is gone touch nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::InitialTrial
