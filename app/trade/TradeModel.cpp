/*
 * Builds the six trade models on shared dependencies, loads the trade information and routes the
 * counts the models report into it. The constructor puts each model's disposal and the count
 * subscriptions into one collection, so Dispose ends them together. A load runs as a static
 * coroutine that holds a copy of the alive flag and can tell after its wait whether the model may
 * still be touched. ClearListingModel depends on such a load, since it takes the fee and terms
 * from its result.
 */
#include "app/trade/TradeModel.h"

#include <utility>
#include <vector>

#include "app/network/proto/EmptyExtension.h"
#include "app/trade/TradeCommonInfo.h"
#include "app/trade/TradeHistoryModel.h"
#include "app/trade/TradeListingModel.h"
#include "app/trade/TradeTopHistoryModel.h"
#include "app/trade/TradeTopListingModel.h"
#include "app/trade/TradeTopSearchModel.h"
#include "app/trade/TradeTradingModel.h"
#include "app/user/UserInventoryModel.h"
#include "engine/rx/Observable.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"
#include "proto/trade.pb.h"

namespace Tamsine::Trade {

namespace {

// Hands the model to the collection, which disposes it with the bundle.
template <class Model>
void OwnOfBundle(const std::unique_ptr<Model>& model, Engine::CompositeDisposable& subscriptions) {
    // The collection gets a plain pointer and calls Dispose through it, while the unique_ptr
    // member stays the owner. The model objects therefore still exist after Dispose, until this
    // TradeModel is destroyed.
    Model* owned = model.get();
    subscriptions.Add(Engine::Disposable::Create([owned] { owned->Dispose(); }));
}

}  // namespace

TradeModel::TradeModel(const Master::IItemMaster* itemMaster, ClientFactory getClient, IUserInventoryModel* inventory,
                       User::UserWalletModel* wallet, const User::IReadOnlyAccount* account, UserFollowModel* follow,
                       UserWishModel* wish, UserFanModel* fan,
                       const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar)
    : itemMaster(itemMaster),
      getClient(std::move(getClient)),
      inventory(inventory),
      wallet(wallet),
      account(account),
      follow(follow),
      wish(wish),
      fan(fan),
      ownAvatar(ownAvatar) {
    // The parameter getClient was moved from in the initializer list, so the models must copy the
    // member, reached through this->.
    topListingModel = std::make_unique<TradeTopListingModel>(this->getClient, itemMaster, inventory, wallet, account,
                                                             follow, fan, ownAvatar);
    OwnOfBundle(topListingModel, subscriptions);
    topSearchModel = std::make_unique<TradeTopSearchModel>(this->getClient, itemMaster, inventory, account, follow,
                                                           wish, fan, ownAvatar);
    OwnOfBundle(topSearchModel, subscriptions);
    topHistoryModel = std::make_unique<TradeTopHistoryModel>(this->getClient, itemMaster, inventory, account, follow,
                                                             fan, ownAvatar);
    OwnOfBundle(topHistoryModel, subscriptions);
    listingModel = std::make_unique<TradeListingModel>(itemMaster, this->getClient, inventory, wallet, ownAvatar);
    OwnOfBundle(listingModel, subscriptions);
    tradingModel = std::make_unique<TradeTradingModel>(this->getClient, itemMaster, inventory, wallet);
    OwnOfBundle(tradingModel, subscriptions);
    historyModel = std::make_unique<TradeHistoryModel>(this->getClient, itemMaster, inventory, wallet);
    OwnOfBundle(historyModel, subscriptions);

    // Both history models can report this count, and the latest report from either one wins.
    // Capturing this is sound because the destructor disposes the subscription first.
    subscriptions.Add(topHistoryModel->NotReceivedTradeCountObservable()
                          .Merge(historyModel->NotReceivedTradeCountObservable())
                          .Subscribe([this](int count) { UpdateNotReceivedTradeCount(count); }));
    subscriptions.Add(
        topListingModel->ListingCountObservable().Subscribe([this](int count) { UpdateListingCount(count); }));
    subscriptions.Add(
        topHistoryModel->ListingCountObservable().Subscribe([this](int count) { UpdateListingCount(count); }));
    // A new listing sets no count of its own: the listing flow reloads the listings tab, whose
    // reply carries the true number (a fixed 1 would hide the user's other listings).
}

TradeModel::~TradeModel() { Dispose(); }

std::shared_ptr<const IReadOnlyTradeCommonInfo> TradeModel::TradeInfo() const { return tradeInfo; }

void TradeModel::UpdateNotReceivedTradeCount(int count) {
    // A count that comes before the first load has nowhere to go and is dropped.
    if (tradeInfo) tradeInfo->UpdateNotReceivedTradeCount(count);
}

void TradeModel::UpdateListingCount(int count) {
    if (tradeInfo) tradeInfo->UpdateListingCount(count);
}

Engine::Task<bool> TradeModel::TryLoadTradeInfoAsync() { return LoadCore(alive, this); }

Engine::Task<bool> TradeModel::LoadCore(std::shared_ptr<bool> alive, TradeModel* self) {
    // The flag is tested before self is touched, here and again after the wait.
    if (!*alive) co_return false;
    std::shared_ptr<Brivel::Net::IGrpcClient> client = self->getClient ? self->getClient() : nullptr;
    if (!client) co_return false;
    const Engine::CancellationToken token = self->cancellation.Token();
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(token);
    Engine::Task<Brivel::Net::RpcResult<pb::GetTradeInfoResponse>> sending =
        client->TradeService().GetTradeInfoAsync(EmptyExtension::Default(), std::move(args));
    const auto result = co_await sending;
    // The flag comes first because self may be gone by now. The token is a local copy, so reading
    // it does not need self.
    if (!*alive || token.IsCancellationRequested()) co_return false;
    if (result.HasError() || !result.Result) co_return false;
    // A new object is made instead of changing the old one, and it is stored only on success, so a
    // failed load leaves the earlier information in place.
    self->tradeInfo = std::make_shared<TradeCommonInfo>(*result.Result);
    co_return true;
}

void TradeModel::ClearListingModel() {
    if (!tradeInfo || disposed) return;
    listingModel->Clear(tradeInfo->ListingFee(), tradeInfo->ListingTermDay(), tradeInfo->PrivateListingTermDay());
}

void TradeModel::Dispose() {
    if (disposed) return;
    // Set before the teardown, so a Dispose reached again from one of the callbacks returns at
    // once.
    disposed = true;
    *alive = false;
    subscriptions.Dispose();
    // The alive flag is already false here, so a load that resumes because of this cancel returns
    // false without storing its reply.
    if (!cancellation.IsCancellationRequested()) cancellation.Cancel();
}

}  // namespace Tamsine::Trade
