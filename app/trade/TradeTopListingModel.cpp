/*
 * Loads the user's own listings and cancels single ones, publishing the list and then its length.
 * Both operations are coroutines that carry the `alive` flag beside a raw `self`, and test the
 * flag after a wait or a notification before using `self` again. A cancel first books the returned
 * items and the wallet, then removes the card from the list, and reports an error code last. Both
 * operations replace the list with a new vector instead of editing the published one.
 */
#include "app/trade/TradeTopListingModel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/master/IItemMaster.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeUserCards.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/user/ClientUserModel.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWalletModel.h"
#include "framework/core/R7Debug.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Trade {

TradeTopListingModel::TradeTopListingModel(GetClient getClient, const Master::IItemMaster* itemMaster,
                                           IUserInventoryModel* userInventoryModel,
                                           User::UserWalletModel* userWalletModel,
                                           const User::IReadOnlyAccount* account, UserFollowModel* userFollowModel,
                                           UserFanModel* userFanModel,
                                           const ClientUser::IReadOnlyClientUserAvatarModel* userAvatarModel)
    : getClient(std::move(getClient)),
      itemMaster(itemMaster),
      userInventoryModel(userInventoryModel),
      userWalletModel(userWalletModel),
      account(account),
      userFollowModel(userFollowModel),
      userFanModel(userFanModel),
      userAvatarModel(userAvatarModel) {}

TradeTopListingModel::~TradeTopListingModel() { Dispose(); }

void TradeTopListingModel::Dispose() {
    // The destructor calls this again after an explicit Dispose; the second call ends here.
    if (!*alive) return;
    *alive = false;
    if (!cts.IsCancellationRequested()) cts.Cancel();
}

Engine::Task<void> TradeTopListingModel::LoadListingAsync(Engine::CancellationToken token) {
    return LoadCore(alive, this, token);
}

// `alive` is taken by value, so the coroutine owns a share of the flag and can read it after the
// model is gone.
Engine::Task<void> TradeTopListingModel::LoadCore(std::shared_ptr<bool> alive, TradeTopListingModel* self,
                                                  Engine::CancellationToken token) {
    // A load asked for while another runs is dropped, not queued.
    if (!*alive || self->isLoading.Value()) co_return;
    std::shared_ptr<Brivel::Net::IGrpcClient> client = self->getClient ? self->getClient() : nullptr;
    if (!client) co_return;
    // Set only once a client is there, so the early exits above cannot leave the loading state on.
    self->isLoading.SetValue(true);
    // The request stops when either the caller's token or the model's own source is cancelled, the
    // latter by Dispose.
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({token, self->cts.Token()});
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::Default, linked.Token());
    Engine::Task<Brivel::Net::RpcResult<pb::GetMyTradeListResponse>> sending =
        client->TradeService().GetMyTradeListAsync(google::protobuf::Empty(), std::move(args));
    const auto result = co_await sending;
    if (!*alive) co_return;
    // After an error or a cancel the old list stays as it is and no error is published; only the
    // loading state is reset.
    if (!result.HasError() && result.Result && !linked.IsCancellationRequested()) {
        const auto& response = *result.Result;
        auto listings = std::make_shared<std::vector<std::shared_ptr<const TradeTopListingViewModel>>>();
        // This capped number is also what gets published as the listing count, so it matches the
        // cards shown, not the total the server sent.
        const int count = std::min(response.trade_list_size(), MaxListings);
        if (response.trade_list_size() > MaxListings)
            Brivel::R7Debug::LogWarning("own trade list of " + std::to_string(response.trade_list_size()) +
                                        " listings: only the first " + std::to_string(MaxListings) + " are shown");
        for (int i = 0; i < count; ++i) listings->push_back(self->Convert(response.trade_list(i)));
        // Held apart: a listener may dispose the model.
        const auto countSubject = self->listingCountSubject;
        self->viewModel.SetValue(std::move(listings));
        if (*alive) countSubject.OnNext(count);
    }
    // Reset last, so a load started by a listener of the new list or count is still turned away by
    // the check at the top.
    if (*alive) self->isLoading.SetValue(false);
}

std::shared_ptr<const TradeTopListingViewModel> TradeTopListingModel::Convert(const pb::TradeInfo& info) const {
    TradeTopListingViewModel::WishItemList wanted;
    // The wish list is cut without a warning here, unlike the list of listings.
    const int wantedCount = std::min(info.trade_item_id_list_size(), MaxWantedItemsOfListing);
    for (int i = 0; i < wantedCount; ++i)
        wanted.push_back(MakeTradeWishItem(info.trade_item_id_list(i), itemMaster, userInventoryModel, userAvatarModel));
    const std::string selfMid = account ? account->Mid() : std::string();
    // Without an item master the listed item is null, and a listing that names no target user gets
    // its card made from null.
    return std::make_shared<const TradeTopListingViewModel>(
        info.trade_id(), itemMaster ? itemMaster->GetOrDefault(info.list_item_id()) : nullptr, std::move(wanted),
        info.open_type(),
        MakeTradeUserCard(info.has_target_user() ? &info.target_user() : nullptr, selfMid, userFollowModel, userFanModel),
        info.expire_time());
}

Engine::Task<std::vector<UserItemChange>> TradeTopListingModel::CancelListingAsync(std::int64_t tradeId,
                                                                                   Engine::CancellationToken token) {
    return CancelCore(alive, this, tradeId, token);
}

// Returns the inventory changes to show. An empty result does not mean failure, since a success
// may bring no items; failures are told through the error subject. Calls on a disposed model and
// repeated calls for a running cancel return empty without an error.
Engine::Task<std::vector<UserItemChange>> TradeTopListingModel::CancelCore(std::shared_ptr<bool> alive,
                                                                           TradeTopListingModel* self,
                                                                           std::int64_t tradeId,
                                                                           Engine::CancellationToken token) {
    if (!*alive) co_return std::vector<UserItemChange>{};
    std::shared_ptr<Brivel::Net::IGrpcClient> client = self->getClient ? self->getClient() : nullptr;
    // Without a loaded list or a client nothing is sent, and listeners get NONE, the same code as
    // for a failed request.
    if (!self->viewModel.Value() || !client) {
        self->cancelErrorSubject.OnNext(pb::CancelTradeResponse::NONE);
        co_return std::vector<UserItemChange>{};
    }
    // insert reports false when this id is already being cancelled, so a double tap sends one
    // request; cancels of different listings can run side by side.
    if (!self->cancelling.insert(tradeId).second) co_return std::vector<UserItemChange>{};
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({token, self->cts.Token()});
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::Default, linked.Token());
    pb::CancelTradeRequest request;
    request.set_trade_id(tradeId);
    Engine::Task<Brivel::Net::RpcResult<pb::CancelTradeResponse>> sending =
        client->TradeService().CancelTradeAsync(std::move(request), std::move(args));
    const auto result = co_await sending;
    if (!*alive) co_return std::vector<UserItemChange>{};
    // Released before the result is judged, so a failed cancel can be tried again.
    self->cancelling.erase(tradeId);
    // A cancelled token counts as failure even if an answer has arrived, and its items are then
    // not booked here.
    if (result.HasError() || !result.Result || linked.IsCancellationRequested()) {
        self->cancelErrorSubject.OnNext(pb::CancelTradeResponse::NONE);
        co_return std::vector<UserItemChange>{};
    }
    const auto& response = *result.Result;
    // Held apart: a listener of the inventory, the wallet or the list may dispose the model.
    const auto errorSubject = self->cancelErrorSubject;
    const auto countSubject = self->listingCountSubject;
    std::vector<UserItemChange> returned;
    if (response.result() == pb::CancelTradeResponse::SUCCESS) {
        // Copied to locals because a listener told by Upsert may destroy the model while the loop
        // still needs the inventory. The loop does not test `alive`, so every returned item is
        // booked even then.
        IUserInventoryModel* inventory = self->userInventoryModel;
        User::UserWalletModel* wallet = self->userWalletModel;
        if (inventory)
            for (const auto& item : response.item_list()) {
                UserItemChange change = inventory->Upsert(item);
                // Changes with a count below 1 are booked but not reported: counts of 2, 0 and 1
                // return two changes.
                if (change.Count >= 1) returned.push_back(std::move(change));
            }
        if (wallet && response.has_wallet() && *alive) wallet->UpdateCoin(&response.wallet());
    }
    const auto code = response.result();
    // NOT_FOUND_TRADE removes the card as well, since the server no longer has that trade; unlike
    // SUCCESS it still ends in an error notice below.
    if ((code == pb::CancelTradeResponse::SUCCESS || code == pb::CancelTradeResponse::NOT_FOUND_TRADE) && *alive) {
        // By id: a reload meanwhile may have moved or dropped cards.
        if (const auto& current = self->viewModel.Value()) {
            auto kept = std::make_shared<std::vector<std::shared_ptr<const TradeTopListingViewModel>>>();
            // Null cards have no id to compare and are kept.
            for (const auto& card : *current)
                if (!card || card->tradeId != tradeId) kept->push_back(card);
            // Publishes only if a card was really removed: 4 cards with one match give 3 and a
            // count of 3, while a list that a reload has already freed of the card stays
            // untouched.
            if (kept->size() != current->size()) {
                // Taken before `kept` is moved away. `current` is not to be used after SetValue,
                // which replaces the list it refers to.
                const int count = static_cast<int>(kept->size());
                self->viewModel.SetValue(std::move(kept));
                if (*alive) countSubject.OnNext(count);
            }
        }
    }
    if (code != pb::CancelTradeResponse::SUCCESS && *alive) errorSubject.OnNext(code);
    // Handed back even if a listener disposed the model meanwhile, because the items are already
    // in the inventory.
    co_return returned;
}

}  // namespace Tamsine::Trade
