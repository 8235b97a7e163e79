#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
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

namespace Tamsine::ItemShop {

// The archive of ended shops, loaded page by page after the last listed shop. Its calls are quiet:
// no loading mark and no published errors; a failed page simply adds nothing. Main thread.
class ItemClosedShopModel {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using SortType = pb::GetClosedShopListRequest::SortType;
    using Shops = std::vector<std::shared_ptr<ListData>>;

    // At most this many shops are kept of one page; the rest is dropped with one warning.
    static constexpr int MaxShopsOfPage = 200;

    explicit ItemClosedShopModel(ClientGetter getClient);
    ~ItemClosedShopModel();
    ItemClosedShopModel(const ItemClosedShopModel&) = delete;
    ItemClosedShopModel& operator=(const ItemClosedShopModel&) = delete;

    Engine::Rx::ReadOnlyReactiveProperty<Shops> ShopList() const { return shopList; }
    bool HasNext() const { return hasNext; }
    bool IsLoadingList() const { return isLoadingList; }
    SortType CurrentSortType() const { return currentSortType; }

    // Starts the list again from its first page in that order; a load still running is cancelled
    // and its page dropped.
    Engine::Task<void> LoadListAsync(SortType sortType, Engine::CancellationToken ct);
    // Appends the next page; nothing while a load runs or when no more shops follow.
    Engine::Task<void> MoreLoadListAsync();

    // Cancels the running load; later loads do nothing.
    void Dispose();

private:
    // One page after offsetShopId; empty when it failed or its token was cancelled meanwhile, and
    // then hasNext stays as it was.
    Engine::Task<Shops> LoadListDataAsync(SortType sortType, std::string offsetShopId, Engine::CancellationToken ct);
    Engine::Disposable LoadingScope();

    ClientGetter getClient;
    bool isLoadingList = false;
    bool hasNext = false;
    SortType currentSortType = pb::GetClosedShopListRequest::NONE;
    Engine::Rx::ReactiveProperty<Shops> shopList{Shops{}};
    std::optional<Engine::CancellationTokenSource> cts;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::ItemShop
