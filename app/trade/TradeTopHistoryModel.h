#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/trade/PagedListLoad.h"
#include "app/trade/TradeTopHistoryViewModel.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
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

// The history tab: the trades the user took part in, page by page under one filter, and the
// not-received and open-listing counts each page carries. Main thread.
class TradeTopHistoryModel {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using Filter = pb::GetTradeHistoryListRequest::FilterType;
    using RowCollection =
        Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;

    // Entries come from the server: a longer page is cut, with a warning.
    static constexpr int MaxRowsOfPage = 100;
    static constexpr int MaxWantedItemsOfListing = 5;

    // The pointers are borrowed and must outlive the model; any may be null.
    TradeTopHistoryModel(GetClient getClient, const Master::IItemMaster* itemMaster, IReadOnlyInventoryModel* inventoryModel,
                         const User::IReadOnlyAccount* account, UserFollowModel* userFollowModel,
                         UserFanModel* userFanModel, const ClientUser::IReadOnlyClientUserAvatarModel* userAvatarModel);
    ~TradeTopHistoryModel();
    TradeTopHistoryModel(const TradeTopHistoryModel&) = delete;
    TradeTopHistoryModel& operator=(const TradeTopHistoryModel&) = delete;

    Engine::Rx::ReadOnlyReactiveProperty<Filter> FilterType() const { return filterType; }
    const RowCollection& DataList() const { return dataList; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsLoading() const { return paging.isLoading; }
    // Once per page that answers.
    Engine::Rx::Observable<int> NotReceivedTradeCountObservable() const { return notReceivedTradeCountSubject; }
    Engine::Rx::Observable<int> ListingCountObservable() const { return listingCountSubject; }

    // One page: with `init` the list starts again from the first page. A more-load while a page
    // loads is dropped; a reload then waits and starts when the running page ends (only the last
    // one asked), so a filter chosen meanwhile is not lost. After the last page, and without a
    // client, nothing is sent.
    Engine::Task<void> LoadTradeHistoryAsync(bool init, Engine::CancellationToken token);
    // Publishes only on a change.
    void ChangeFilterType(Filter type) { filterType.SetValue(type); }
    std::shared_ptr<const TradeTopHistoryViewModel> ConvertViewModel(const pb::TradeHistoryInfo& info) const;

    void Dispose();

private:
    void AddRows(const pb::GetTradeHistoryListResponse& response);

    GetClient getClient;
    const Master::IItemMaster* itemMaster;
    IReadOnlyInventoryModel* inventoryModel;
    const User::IReadOnlyAccount* account;
    UserFollowModel* userFollowModel;
    UserFanModel* userFanModel;
    const ClientUser::IReadOnlyClientUserAvatarModel* userAvatarModel;
    Engine::Rx::ReactiveProperty<Filter> filterType{pb::GetTradeHistoryListRequest::ALL};
    std::uint64_t id = 0;
    RowCollection dataList;
    PagedListState paging;
    Engine::Rx::Subject<int> notReceivedTradeCountSubject;
    Engine::Rx::Subject<int> listingCountSubject;
    Engine::CancellationTokenSource cts;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Trade
