#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/trade/TradeTopListingViewModel.h"
#include "app/user/UserItemData.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/trade.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}
namespace Tamsine {
class IUserInventoryModel;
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
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Trade {

// The listings tab: the user's own open listings, loaded whole, and their withdrawal, which gives
// the listed item and the fee back. Main thread.
class TradeTopListingModel {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using Listings = std::shared_ptr<const std::vector<std::shared_ptr<const TradeTopListingViewModel>>>;
    using CancelResult = pb::CancelTradeResponse::ResultType;

    // The server caps open listings far lower; a longer reply is cut, with a warning.
    static constexpr int MaxListings = 10;
    static constexpr int MaxWantedItemsOfListing = 5;

    // The pointers are borrowed and must outlive the model; any may be null.
    TradeTopListingModel(GetClient getClient, const Master::IItemMaster* itemMaster, IUserInventoryModel* userInventoryModel,
                         User::UserWalletModel* userWalletModel, const User::IReadOnlyAccount* account,
                         UserFollowModel* userFollowModel, UserFanModel* userFanModel,
                         const ClientUser::IReadOnlyClientUserAvatarModel* userAvatarModel);
    ~TradeTopListingModel();
    TradeTopListingModel(const TradeTopListingModel&) = delete;
    TradeTopListingModel& operator=(const TradeTopListingModel&) = delete;

    // Null until the first load answers.
    Engine::Rx::ReadOnlyReactiveProperty<Listings> ViewModel() const { return viewModel; }
    Engine::Rx::Observable<CancelResult> CancelErrorObservable() const { return cancelErrorSubject; }
    // The number of open listings after each load or withdrawal.
    Engine::Rx::Observable<int> ListingCountObservable() const { return listingCountSubject; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsLoading() const { return isLoading; }

    // One load at a time: a load while one runs is dropped. An error or a cancel changes nothing.
    Engine::Task<void> LoadListingAsync(Engine::CancellationToken token);
    // Withdraws the listing of that trade id; the card of that id goes on SUCCESS and on
    // NOT_FOUND_TRADE (it is gone on the server either way). Answers the returned items, each as
    // the change the inventory made, only those that added one or more. A second withdrawal of a
    // listing whose first is still answering is dropped (a double tap reports no failure).
    Engine::Task<std::vector<UserItemChange>> CancelListingAsync(std::int64_t tradeId, Engine::CancellationToken token);

    void Dispose();

private:
    static Engine::Task<void> LoadCore(std::shared_ptr<bool> alive, TradeTopListingModel* self,
                                       Engine::CancellationToken token);
    static Engine::Task<std::vector<UserItemChange>> CancelCore(std::shared_ptr<bool> alive, TradeTopListingModel* self,
                                                                std::int64_t tradeId, Engine::CancellationToken token);
    std::shared_ptr<const TradeTopListingViewModel> Convert(const pb::TradeInfo& info) const;

    GetClient getClient;
    const Master::IItemMaster* itemMaster;
    IUserInventoryModel* userInventoryModel;
    User::UserWalletModel* userWalletModel;
    const User::IReadOnlyAccount* account;
    UserFollowModel* userFollowModel;
    UserFanModel* userFanModel;
    const ClientUser::IReadOnlyClientUserAvatarModel* userAvatarModel;
    Engine::Rx::ReactiveProperty<Listings> viewModel{Listings()};
    Engine::Rx::Subject<CancelResult> cancelErrorSubject;
    Engine::Rx::Subject<int> listingCountSubject;
    Engine::Rx::ReactiveProperty<bool> isLoading{false};
    Engine::CancellationTokenSource cts;
    // Trade ids of the withdrawals waiting for their answer.
    std::set<std::int64_t> cancelling;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Trade
