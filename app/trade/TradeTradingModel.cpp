/*
 * Runs one trade against a listing, from choosing the item to give, through confirmation, to the
 * server's answer. InitViewModel opens a flow; IncreaseTradeStepAsync moves it on and, at Confirm,
 * checks the coins and sends the trade through TradeCore. A success updates inventory and wallet
 * and publishes the history entry, while failures go out through the error subject. Flow and model
 * can both be replaced or disposed during the wait, so the coroutines hold the flow and the alive
 * flag themselves and check them again after it.
 */
#include "app/trade/TradeTradingModel.h"

#include <utility>

#include "app/master/IItemMaster.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeTopSearchViewModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWalletModel.h"
#include "engine/core/Decimal.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Trade {

TradeTradingModel::TradeTradingModel(GetClient getClient, const Master::IItemMaster* itemMaster,
                                     IUserInventoryModel* inventoryModel, User::UserWalletModel* walletModel)
    : getClient(std::move(getClient)), itemMaster(itemMaster), inventoryModel(inventoryModel), walletModel(walletModel) {}

TradeTradingModel::~TradeTradingModel() { Dispose(); }

void TradeTradingModel::Dispose() {
    // Makes a repeated call harmless, as the destructor calls this again. The flag turns false
    // before the cancel, so a trade that resumes because of it leaves without touching the model.
    if (!*alive) return;
    *alive = false;
    if (!cancellationTokenSource.IsCancellationRequested()) cancellationTokenSource.Cancel();
    if (viewModel) {
        viewModel->Dispose();
        viewModel.reset();
    }
    tradeErrorSubject.OnCompleted();
    onLackCoinSubject.OnCompleted();
    onTradeHistorySubject.OnCompleted();
}

void TradeTradingModel::InitViewModel(const TradeTopSearchViewModel& topSearchViewModel, std::int32_t tradingFee) {
    if (!*alive) return;
    if (viewModel) viewModel->Dispose();
    // Each flow needs an object of its own, even for the same listing: the coroutines recognise a
    // replaced flow by comparing this pointer.
    viewModel = std::make_shared<TradeTradingViewModel>(topSearchViewModel, tradingFee);
    // The trade of the previous flow, if still running, answers into a flow nobody shows.
    tradeInFlight = false;
}

void TradeTradingModel::SelectItem(const std::string& itemId) {
    if (!viewModel) return;
    // Choosing the selected item again clears the choice: A then A gives an empty id, A then B
    // gives B.
    viewModel->selectedItemId.SetValue(viewModel->selectedItemId.Value() == itemId ? std::string() : itemId);
}

void TradeTradingModel::DecreaseTradeStep() {
    if (!viewModel) return;
    const auto step = viewModel->tradeStep.Value();
    if (step == TradeStepType::None) return;
    // Relies on the step values being consecutive in flow order with None the lowest; a new step
    // must keep to that.
    viewModel->tradeStep.SetValue(static_cast<TradeStepType>(static_cast<std::int32_t>(step) - 1));
}

bool TradeTradingModel::IsProgressing() const {
    if (!viewModel) return false;
    const auto step = viewModel->tradeStep.Value();
    return step == TradeStepType::SelectItem || step == TradeStepType::Confirm;
}

bool TradeTradingModel::CheckCoin() const {
    if (!walletModel || !viewModel) return false;
    // Coins equal to the fee are enough: 100 coins pay a fee of 100. Without a wallet the answer
    // is false, so a confirmation ends in the lack-of-coin notice.
    return walletModel->GetTotalCoin() >= Engine::Decimal(viewModel->TradingFee());
}

Engine::Task<std::vector<UserItemChange>> TradeTradingModel::IncreaseTradeStepAsync(
    Engine::CancellationToken cancellationToken) {
    return IncreaseCore(alive, this, cancellationToken);
}

Engine::Task<std::vector<UserItemChange>> TradeTradingModel::IncreaseCore(std::shared_ptr<bool> alive,
                                                                         TradeTradingModel* self,
                                                                         Engine::CancellationToken cancellationToken) {
    const std::shared_ptr<TradeTradingViewModel> flow = self->viewModel;
    // A press while a trade awaits its answer is dropped without a notice, which keeps a double
    // tap from sending the trade twice.
    if (!flow || self->tradeInFlight) co_return std::vector<UserItemChange>{};
    const auto step = flow->tradeStep.Value();
    if (step != TradeStepType::Confirm) {
        // None and Complete end the flow: there is no step after them.
        if (step == TradeStepType::SelectItem) flow->tradeStep.SetValue(TradeStepType::Confirm);
        co_return std::vector<UserItemChange>{};
    }
    if (!self->CheckCoin()) {
        self->onLackCoinSubject.OnNext(Engine::Rx::Unit{});
        co_return std::vector<UserItemChange>{};
    }
    Engine::Task<std::vector<UserItemChange>> trading = self->TryTradeAsync(cancellationToken);
    std::vector<UserItemChange> changes = co_await trading;
    // A flow replaced meanwhile (another listing opened) or a disposed model hears nothing of it.
    if (!*alive || self->viewModel != flow) co_return changes;
    // An empty list is TradeCore's sign of failure, since a success always puts one change in it.
    // After a failure the step stays as it is, and the user can confirm again.
    if (!changes.empty()) flow->tradeStep.SetValue(TradeStepType::Complete);
    co_return changes;
}

Engine::Task<std::vector<UserItemChange>> TradeTradingModel::TryTradeAsync(Engine::CancellationToken cancellationToken) {
    return TradeCore(alive, this, cancellationToken);
}

Engine::Task<std::vector<UserItemChange>> TradeTradingModel::TradeCore(std::shared_ptr<bool> alive,
                                                                      TradeTradingModel* self,
                                                                      Engine::CancellationToken cancellationToken) {
    if (!*alive) co_return std::vector<UserItemChange>{};
    const std::shared_ptr<TradeTradingViewModel> flow = self->viewModel;
    std::shared_ptr<Brivel::Net::IGrpcClient> client = self->getClient ? self->getClient() : nullptr;
    if (!flow || !client) {
        self->tradeErrorSubject.OnNext(pb::TradeResponse::NONE);
        co_return std::vector<UserItemChange>{};
    }
    // Either the caller's token or Dispose stops the request. The source is a local of the
    // coroutine, so it lives across the wait and can be asked again afterwards.
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource(
        {cancellationToken, self->cancellationTokenSource.Token()});
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::Default, linked.Token());
    pb::TradeRequest request;
    request.set_trade_id(flow->TradeId());
    request.set_fee(flow->TradingFee());
    // Copied before the wait, because the selection can change while the server answers; the
    // inventory must lose the item that was sent, not the one selected by then.
    const std::string givenId = flow->selectedItemId.Value();
    request.set_trade_item_id(givenId);
    const std::string listedId = flow->ListedItemMasterData() ? flow->ListedItemMasterData()->ItemId() : std::string();
    // Set only once the early exits are passed, so that they cannot leave it true, and before
    // sending, so that it covers the whole wait.
    self->tradeInFlight = true;
    Engine::Task<Brivel::Net::RpcResult<pb::TradeResponse>> sending =
        client->TradeService().TradeAsync(std::move(request), std::move(args));
    const auto result = co_await sending;
    // Must come first after the wait: once the flag is false, self may already be destroyed.
    if (!*alive) co_return std::vector<UserItemChange>{};
    // InitViewModel meanwhile started another flow, which may be sending its own trade.
    if (self->viewModel == flow) self->tradeInFlight = false;
    // NONE stands for having no answer to use, be it an error, an empty result or a cancel; a
    // refusal by the server is passed on below with its own code.
    if (result.HasError() || !result.Result || linked.IsCancellationRequested()) {
        self->tradeErrorSubject.OnNext(pb::TradeResponse::NONE);
        co_return std::vector<UserItemChange>{};
    }
    const auto& response = *result.Result;
    if (response.result() != pb::TradeResponse::SUCCESS) {
        self->tradeErrorSubject.OnNext(response.result());
        co_return std::vector<UserItemChange>{};
    }
    // Held apart: a listener of the inventory or the wallet may dispose the model.
    const auto historySubject = self->onTradeHistorySubject;
    User::UserWalletModel* wallet = self->walletModel;
    std::vector<UserItemChange> changes;
    if (IUserInventoryModel* inventory = self->inventoryModel) {
        // Giving A for B takes one A and adds one B, but only the change of B is returned, as the
        // item received.
        inventory->Upsert(givenId, -1);
        changes.push_back(inventory->Upsert(listedId, 1));
    } else {
        // Without an inventory the change is put together by hand, so the result is still not
        // empty and the flow can reach Complete.
        UserItemChange listed;
        listed.Master = self->itemMaster ? self->itemMaster->GetOrDefault(listedId) : flow->ListedItemMasterData();
        listed.Count = 1;
        changes.push_back(std::move(listed));
    }
    // The inventory update may have run listeners that disposed the model, hence the new check of
    // the flag and the wallet pointer read beforehand. The coins come from the server's wallet and
    // are not computed from the fee.
    if (wallet && response.has_wallet() && *alive) wallet->UpdateCoin(&response.wallet());
    // Without an entry there is nothing to open: an empty history screen would only confuse.
    if (response.has_trade_history() && *alive) historySubject.OnNext(response.trade_history());
    co_return changes;
}

}  // namespace Tamsine::Trade
