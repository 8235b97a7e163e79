#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class IUserInventoryModel;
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
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Trade {

class IReadOnlyTradeCommonInfo;
class TradeCommonInfo;
class TradeHistoryModel;
class TradeListingModel;
class TradeTopHistoryModel;
class TradeTopListingModel;
class TradeTopSearchModel;
class TradeTradingModel;

// The one object through which the trade screens reach their data: the six trade models and the
// trade information, whose two tab counts it keeps current from whatever the models learn.
// Main thread.
class TradeModel {
public:
    using ClientFactory = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // The pointers are borrowed and must outlive the model; any may be null (the avatar model before
    // the own profile is known).
    TradeModel(const Master::IItemMaster* itemMaster, ClientFactory getClient, IUserInventoryModel* inventory,
               User::UserWalletModel* wallet, const User::IReadOnlyAccount* account, UserFollowModel* follow,
               UserWishModel* wish, UserFanModel* fan, const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar);
    ~TradeModel();
    TradeModel(const TradeModel&) = delete;
    TradeModel& operator=(const TradeModel&) = delete;

    TradeTopListingModel& TopListingModel() const { return *topListingModel; }
    TradeTopSearchModel& TopSearchModel() const { return *topSearchModel; }
    TradeTopHistoryModel& TopHistoryModel() const { return *topHistoryModel; }
    TradeListingModel& ListingModel() const { return *listingModel; }
    TradeTradingModel& TradingModel() const { return *tradingModel; }
    TradeHistoryModel& HistoryModel() const { return *historyModel; }

    // Null before the first successful load. Each load replaces it; whoever bound to an earlier
    // one keeps that one, whose counts no longer move.
    std::shared_ptr<const IReadOnlyTradeCommonInfo> TradeInfo() const;
    // True when new trade information came; false without a client, on a failed call or once
    // the bundle is disposed, keeping what was there.
    Engine::Task<bool> TryLoadTradeInfoAsync();
    // A fresh listing on the fee and terms of the current trade information; nothing before the
    // first load.
    void ClearListingModel();

    const User::IReadOnlyAccount* Account() const { return account; }
    bool IsDisposed() const { return disposed; }

    // Disposes the six models and ends a load in flight; safe to repeat.
    void Dispose();

private:
    static Engine::Task<bool> LoadCore(std::shared_ptr<bool> alive, TradeModel* self);
    void UpdateNotReceivedTradeCount(int count);
    void UpdateListingCount(int count);

    const Master::IItemMaster* itemMaster;
    ClientFactory getClient;
    IUserInventoryModel* inventory;
    User::UserWalletModel* wallet;
    const User::IReadOnlyAccount* account;
    UserFollowModel* follow;
    UserWishModel* wish;
    UserFanModel* fan;
    const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar;
    std::unique_ptr<TradeTopListingModel> topListingModel;
    std::unique_ptr<TradeTopSearchModel> topSearchModel;
    std::unique_ptr<TradeTopHistoryModel> topHistoryModel;
    std::unique_ptr<TradeListingModel> listingModel;
    std::unique_ptr<TradeTradingModel> tradingModel;
    std::unique_ptr<TradeHistoryModel> historyModel;
    std::shared_ptr<TradeCommonInfo> tradeInfo;
    Engine::CompositeDisposable subscriptions;
    Engine::CancellationTokenSource cancellation;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Trade
