/*
 * Keeps the history entry that is open, sends its receipt call and applies the reply to the
 * inventory, the wallet and the entry. InitViewModel must come first, as a receipt without an
 * entry only reports NONE. The receipt runs as a coroutine that shares the alive flag with the
 * model and tests it again after the steps in which other code may have disposed the model.
 * Dispose is final: nothing sets the flag back to true.
 */
#include "app/trade/TradeHistoryModel.h"

#include <utility>

#include "app/master/IItemMaster.h"
#include "app/trade/TradeTopHistoryViewModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWalletModel.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Trade {

TradeHistoryModel::TradeHistoryModel(GetClient getClient, const Master::IItemMaster* itemMaster,
                                     IUserInventoryModel* inventoryModel, User::UserWalletModel* walletModel)
    : getClient(std::move(getClient)), itemMaster(itemMaster), inventoryModel(inventoryModel), walletModel(walletModel) {}

TradeHistoryModel::~TradeHistoryModel() { Dispose(); }

void TradeHistoryModel::Dispose() {
    // Lets the destructor follow an explicit Dispose without doing the work twice. The flag falls
    // before the cancel, since a cancelled call may resume at once and must find the model closed.
    if (!*alive) return;
    *alive = false;
    if (!cancellationTokenSource.IsCancellationRequested()) cancellationTokenSource.Cancel();
    if (viewModel) {
        viewModel->Dispose();
        viewModel.reset();
    }
    receiveErrorSubject.OnCompleted();
    notReceivedTradeCountSubject.OnCompleted();
}

void TradeHistoryModel::InitViewModel(const TradeTopHistoryViewModel& topHistoryViewModel) {
    if (!*alive) return;
    if (viewModel) viewModel->Dispose();
    viewModel = std::make_shared<TradeHistoryViewModel>(topHistoryViewModel);
    // The call of the previous entry is not cancelled here, but it no longer blocks a receipt of
    // the new one.
    receiveInFlight = false;
}

Engine::Task<std::vector<UserItemChange>> TradeHistoryModel::ReceiveAsync(Engine::CancellationToken cancellationToken) {
    return ReceiveCore(alive, this, cancellationToken);
}

// Static, with the flag passed by value, so the coroutine owns a share of it. After the await self
// may point to a destroyed model, and only the flag can tell.
Engine::Task<std::vector<UserItemChange>> TradeHistoryModel::ReceiveCore(std::shared_ptr<bool> alive,
                                                                        TradeHistoryModel* self,
                                                                        Engine::CancellationToken cancellationToken) {
    if (!*alive) co_return std::vector<UserItemChange>{};
    // Held through the await, so the reply is applied to the entry it was asked for, even if
    // InitViewModel has put another in place.
    const std::shared_ptr<TradeHistoryViewModel> entry = self->viewModel;
    if (entry && self->receiveInFlight) co_return std::vector<UserItemChange>{};
    std::shared_ptr<Brivel::Net::IGrpcClient> client = self->getClient ? self->getClient() : nullptr;
    if (!entry || !client) {
        self->receiveErrorSubject.OnNext(pb::ReceiveTradeItemResponse::NONE);
        co_return std::vector<UserItemChange>{};
    }
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource(
        {cancellationToken, self->cancellationTokenSource.Token()});
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::Default, linked.Token());
    pb::ReceiveTradeItemRequest request;
    request.set_trade_id(entry->TradeId());
    self->receiveInFlight = true;
    Engine::Task<Brivel::Net::RpcResult<pb::ReceiveTradeItemResponse>> sending =
        client->TradeService().ReceiveTradeItemAsync(std::move(request), std::move(args));
    const auto result = co_await sending;
    if (!*alive) co_return std::vector<UserItemChange>{};
    // InitViewModel meanwhile opened another entry, which may be receiving its own.
    if (self->viewModel == entry) self->receiveInFlight = false;
    if (result.HasError() || !result.Result || linked.IsCancellationRequested()) {
        self->receiveErrorSubject.OnNext(pb::ReceiveTradeItemResponse::NONE);
        co_return std::vector<UserItemChange>{};
    }
    const auto& response = *result.Result;
    if (response.result() != pb::ReceiveTradeItemResponse::SUCCESS) {
        self->receiveErrorSubject.OnNext(response.result());
        co_return std::vector<UserItemChange>{};
    }
    // Held apart: a listener of the inventory or the wallet may dispose the model.
    const auto countSubject = self->notReceivedTradeCountSubject;
    User::UserWalletModel* wallet = self->walletModel;
    std::vector<UserItemChange> changes;
    for (const pb::ItemIdAndAmount& item : response.item_list()) {
        // Listeners of the inventory may dispose the model during Upsert. The loop then stops and
        // returns what was applied so far: if that happens at the second of three items, two
        // records come back and the wallet is not updated.
        if (IUserInventoryModel* inventory = self->inventoryModel) {
            changes.push_back(inventory->Upsert(item));
            if (!*alive) co_return changes;
        } else {
            // Without an inventory nothing is stored; the record is made from the reply alone, and
            // its Master is null if there is no item master.
            UserItemChange change;
            change.Master = self->itemMaster ? self->itemMaster->GetOrDefault(item.item_id()) : nullptr;
            change.Count = item.amount();
            changes.push_back(std::move(change));
        }
    }
    if (wallet && response.has_wallet()) wallet->UpdateCoin(&response.wallet());
    if (!*alive) co_return changes;
    // Failures return earlier, so after one the entry stays as it was and can be tried again.
    entry->canReceive.SetValue(false);
    // Tested once more because subscribers of canReceive run before this line and may dispose the
    // model.
    if (*alive) countSubject.OnNext(response.not_received_count());
    co_return changes;
}

}  // namespace Tamsine::Trade
