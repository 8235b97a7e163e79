#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/trade/PagedListLoad.h"
#include "app/trade/TradeFilterViewModel.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/trade.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}
namespace Tamsine {
class IReadOnlyInventoryModel;
class UserFanModel;
class UserFollowModel;
class UserWishModel;
namespace ClientUser {
class IReadOnlyClientUserAvatarModel;
}
namespace Master {
class IItemMaster;
}
namespace User {
class IReadOnlyAccount;
}
}  // namespace Tamsine

namespace Tamsine::Trade {

// The search tab's paged list of other users' listings, its only-can-trade switch, the applied
// filter and the filter screen's working copy of it. Main thread.
class TradeTopSearchModel {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using RowCollection =
        Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;

    // Listings come from other users: a page or a listing longer than this is cut, with a warning.
    static constexpr int MaxRowsOfPage = 100;
    static constexpr int MaxWantedItemsOfListing = 5;

    // The pointers are borrowed and must outlive the model; any but the item master may be null.
    TradeTopSearchModel(GetClient getClient, const Master::IItemMaster* itemMaster, IReadOnlyInventoryModel* inventoryModel,
                        const User::IReadOnlyAccount* account, UserFollowModel* userFollowModel,
                        UserWishModel* userWishModel, UserFanModel* userFanModel,
                        const ClientUser::IReadOnlyClientUserAvatarModel* userAvatarModel);
    ~TradeTopSearchModel();
    TradeTopSearchModel(const TradeTopSearchModel&) = delete;
    TradeTopSearchModel& operator=(const TradeTopSearchModel&) = delete;

    Engine::Rx::ReadOnlyReactiveProperty<bool> OnlyCanTrade() const { return onlyCanTrade; }
    const RowCollection& DataList() const { return dataList; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsLoading() const { return paging.isLoading; }
    // Whether the applied filter differs from the defaults; the current answer first.
    Engine::Rx::Observable<bool> IsFilterApplied() const { return filterViewModel->IsChangedFromDefaultValue(); }
    const IReadOnlyTradeFilterViewModel& AppliedFilter() const { return *filterViewModel; }

    // One page: with `init` the list starts again from the first page. A more-load while a page
    // loads is dropped; a reload then waits and starts when the running page ends (only the last
    // one asked), so the list never shows rows of an older setting. After the last page, and
    // without a client, nothing is sent.
    Engine::Task<void> LoadSearchAsync(bool init, Engine::CancellationToken token);
    void ChangeOnlyCanTrade() { onlyCanTrade.SetValue(!onlyCanTrade.Value()); }

    // The working copy of the filter screen, made anew from the applied filter.
    const IReadOnlyTradeFilterViewModel& InitTempFilterViewModel();
    void SetTempAsc(bool isAsc);
    void ChangeTempFilterType(TradeFilterType type);
    // Appended at the end, also when already chosen; an id the item master does not know is not added.
    void AddTempSelectedItem(const std::string& itemId);
    // Every entry of that id goes.
    void RemoveTempSelectedItem(const std::string& itemId);
    void ClearTempAll();
    // The working copy becomes the applied filter and is forgotten. Nothing without one.
    void ApplyTempFilterViewModel();
    bool HasTempFilterViewModel() const { return tempFilterViewModel != nullptr; }

    void Dispose();

private:
    pb::GetTradeListRequest BuildRequest() const;
    void AddRows(const pb::GetTradeListResponse& response);
    std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> ConvertRow(const pb::TradeInfo& info);

    GetClient getClient;
    const Master::IItemMaster* itemMaster;
    IReadOnlyInventoryModel* inventoryModel;
    const User::IReadOnlyAccount* account;
    UserFollowModel* userFollowModel;
    UserWishModel* userWishModel;
    UserFanModel* userFanModel;
    const ClientUser::IReadOnlyClientUserAvatarModel* userAvatarModel;
    Engine::Rx::ReactiveProperty<bool> onlyCanTrade{true};
    std::unique_ptr<TradeFilterViewModel> filterViewModel;
    std::unique_ptr<TradeFilterViewModel> tempFilterViewModel;
    std::uint64_t id = 0;
    Engine::CancellationTokenSource cts;
    RowCollection dataList;
    PagedListState paging;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Trade
