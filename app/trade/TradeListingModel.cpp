/*
 * Carries one listing from the choice of the item to the server's answer. A flow object holds the
 * choices and the current step; Clear creates it and must come first, as the selection methods do
 * nothing without one. IncreaseStepAsync moves the step forward and, at Confirm, checks the coins,
 * sends the request built from the flow and ends in Complete or an error event. The coroutines
 * share the alive flag and hold the flow they began with, so after an await they can tell whether
 * the model was disposed or another flow took over.
 */
#include "app/trade/TradeListingModel.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/master/IItemMaster.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/user/AvatarData.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserItemData.h"
#include "app/user/UserWalletModel.h"
#include "framework/core/R7Debug.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Trade {

// The token source is held by pointer because a cancelled source stays cancelled: Clear swaps in a
// fresh one for the next flow.
TradeListingModel::TradeListingModel(const Master::IItemMaster* itemMaster, GetClient getClient,
                                     IUserInventoryModel* inventoryModel, User::UserWalletModel* walletModel,
                                     const ClientUser::IReadOnlyClientUserAvatarModel* avatarModel)
    : itemMaster(itemMaster),
      getClient(std::move(getClient)),
      inventoryModel(inventoryModel),
      walletModel(walletModel),
      avatarModel(avatarModel),
      cancellationTokenSource(std::make_unique<Engine::CancellationTokenSource>()) {}

TradeListingModel::~TradeListingModel() { Dispose(); }

// Can run twice, by an explicit call and then by the destructor; the second run finds both
// pointers empty. The flag falls first because the cancel may resume a waiting call at once.
void TradeListingModel::Dispose() {
    *alive = false;
    if (cancellationTokenSource) {
        if (!cancellationTokenSource->IsCancellationRequested()) cancellationTokenSource->Cancel();
        cancellationTokenSource.reset();
    }
    if (viewModel) {
        viewModel->Dispose();
        viewModel.reset();
    }
}

void TradeListingModel::Clear(std::int32_t listingFee, std::int32_t listingTermDay, std::int32_t privateListingTermDay) {
    if (!*alive) return;
    // The new flow is in place before the old call is cancelled: a cancelled call may resume at
    // once, and must find its flow gone.
    auto oldSource = std::exchange(cancellationTokenSource, std::make_unique<Engine::CancellationTokenSource>());
    auto oldFlow = std::exchange(viewModel, std::make_shared<TradeListingViewModel>(listingFee, listingTermDay,
                                                                                    privateListingTermDay));
    // Must be reset here: the old call clears the flag only while its own flow is still the
    // current one.
    listingInFlight = false;
    if (oldSource && !oldSource->IsCancellationRequested()) oldSource->Cancel();
    if (oldFlow) oldFlow->Dispose();
}

void TradeListingModel::SelectListingItem(const std::string& itemId) {
    if (!viewModel) return;
    // Without an item master the choice becomes null, the same state UnselectListingItem leaves.
    viewModel->listingItem.SetValue(itemMaster ? itemMaster->GetOrDefault(itemId) : nullptr);
}

void TradeListingModel::UnselectListingItem() {
    if (viewModel) viewModel->listingItem.SetValue(nullptr);
}

void TradeListingModel::SelectWishItem(const std::string& itemId) {
    if (!viewModel) return;
    auto item = itemMaster ? itemMaster->GetOrDefault(itemId) : nullptr;
    // A record without its master row would read as the empty "add" slot and send no id.
    if (!item) {
        Brivel::R7Debug::LogWarning("trade listing: the wanted item " + itemId + " has no master row");
        return;
    }
    // Left empty when there is no inventory or no entry for the item, which is not the same as a
    // count of 0.
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> haveCount;
    if (inventoryModel)
        if (const auto entry = inventoryModel->GetOrDefault(itemId))
            haveCount = Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>(entry->Count);
    // A plain number taken at the moment of choosing; it does not follow later changes of the
    // avatar.
    const std::int32_t inUse = avatarModel ? avatarModel->GetEquippedItemCount(itemId) : 0;
    std::vector<std::shared_ptr<const TradeWishItemInfo>> items;
    // The published list is const and readers may still hold it, so it is copied, extended and
    // replaced by a new object. Nothing filters duplicates: choosing the same item twice gives two
    // entries.
    if (const auto& current = viewModel->wishItems.Value()) items = *current;
    items.push_back(std::make_shared<const TradeWishItemInfo>(std::move(item), std::move(haveCount), inUse));
    viewModel->wishItems.SetValue(
        std::make_shared<const std::vector<std::shared_ptr<const TradeWishItemInfo>>>(std::move(items)));
}

// Rebuilds the list without the entries of this id, so an item chosen twice loses both. Entries
// without a master row have no id to compare and are kept. A new list is published even if nothing
// matched.
void TradeListingModel::UnselectWishItem(const std::string& itemId) {
    if (!viewModel) return;
    std::vector<std::shared_ptr<const TradeWishItemInfo>> items;
    if (const auto& current = viewModel->wishItems.Value())
        for (const auto& info : *current)
            if (!info || !info->ItemMasterData() || info->ItemMasterData()->ItemId() != itemId) items.push_back(info);
    viewModel->wishItems.SetValue(
        std::make_shared<const std::vector<std::shared_ptr<const TradeWishItemInfo>>>(std::move(items)));
}

// Leaves the chosen user in place when the target changes; BuildRequest decides whether that user
// is sent.
void TradeListingModel::SelectListingTarget(pb::TradeOpenType::Enum listingTargetType) {
    if (viewModel) viewModel->listingTarget.SetValue(listingTargetType);
}

void TradeListingModel::SelectTargetUser(std::shared_ptr<const ClientUser::IReadOnlyClientUserModel> clientUserModel) {
    if (viewModel) viewModel->selectedUser.SetValue(std::move(clientUserModel));
}

void TradeListingModel::DecreaseStep() {
    if (!viewModel) return;
    const auto step = viewModel->listingStep.Value();
    // None is the lower end; without this return the subtraction would go below it. The arithmetic
    // relies on the steps having consecutive numbers, so a new step must keep them so.
    if (step == ListingStepType::None) return;
    viewModel->listingStep.SetValue(static_cast<ListingStepType>(static_cast<std::int32_t>(step) - 1));
}

// Compares by the order of the enum, so a step added between SelectListingItem and Confirm counts
// as in progress too.
bool TradeListingModel::IsInProgress() const {
    if (!viewModel) return false;
    const auto step = viewModel->listingStep.Value();
    return step >= ListingStepType::SelectListingItem && step <= ListingStepType::Confirm;
}

// A missing wallet also gives false, so Confirm then reports a lack of coins and sends nothing.
// Exactly the fee is enough: 100 coins pay a fee of 100.
bool TradeListingModel::CheckCoin() const {
    if (!walletModel || !viewModel) return false;
    return walletModel->GetTotalCoin() >= Engine::Decimal(viewModel->listingFee);
}

Engine::Task<void> TradeListingModel::IncreaseStepAsync(Engine::CancellationToken cancellationToken) {
    return IncreaseCore(alive, this, cancellationToken);
}

Engine::Task<void> TradeListingModel::IncreaseCore(std::shared_ptr<bool> alive, TradeListingModel* self,
                                                   Engine::CancellationToken cancellationToken) {
    const std::shared_ptr<TradeListingViewModel> flow = self->viewModel;
    // While a listing is being sent, further calls return here, so pressing Confirm twice does not
    // send it twice.
    if (!flow || self->listingInFlight) co_return;
    const auto step = flow->listingStep.Value();
    if (step != ListingStepType::Confirm) {
        // None and Complete end the flow: there is no step after them.
        if (step >= ListingStepType::SelectListingItem && step < ListingStepType::Confirm)
            flow->listingStep.SetValue(static_cast<ListingStepType>(static_cast<std::int32_t>(step) + 1));
        co_return;
    }
    // Checked before anything is sent; the step stays at Confirm, so the user can come back to it
    // with enough coins.
    if (!self->CheckCoin()) {
        self->onLackCoinSubject.OnNext(Engine::Rx::Unit{});
        co_return;
    }
    Engine::Task<ListingResult> sending = self->ListingAsync(cancellationToken);
    const ListingResult result = co_await sending;
    // A flow replaced meanwhile (the screen opened anew) or a disposed model hears nothing of it.
    if (!*alive || self->viewModel != flow) co_return;
    // Only success moves the step. Any other result, including NONE for a failed call, goes to the
    // error stream and leaves the flow at Confirm for another try.
    if (result == pb::ListingResponse::SUCCESS)
        flow->listingStep.SetValue(ListingStepType::Complete);
    else
        self->listingErrorSubject.OnNext(result);
}

Engine::Task<TradeListingModel::ListingResult> TradeListingModel::ListingAsync(Engine::CancellationToken cancellationToken) {
    return ListingCore(alive, this, cancellationToken);
}

// Reads viewModel without a null test, so the caller must have checked it, as ListingCore does.
// The request is complete before the await, so later changes of the flow do not alter it.
pb::ListingRequest TradeListingModel::BuildRequest() const {
    pb::ListingRequest request;
    if (const auto& item = viewModel->listingItem.Value()) request.set_listing_item_id(item->ItemId());
    const auto target = viewModel->listingTarget.Value();
    request.set_open_type(target);
    // A user chosen earlier stays in the flow when the target changes, say from PRIVATE to
    // FOLLOWER; this test keeps that user out of the request.
    if (target == pb::TradeOpenType::PRIVATE)
        if (const auto& user = viewModel->selectedUser.Value()) request.set_target_mid(user->Basic().Mid());
    request.set_fee(viewModel->listingFee);
    if (const auto& items = viewModel->wishItems.Value())
        for (const auto& info : *items)
            if (info && info->ItemMasterData()) request.add_trade_item_id_list(info->ItemMasterData()->ItemId());
    return request;
}

Engine::Task<TradeListingModel::ListingResult> TradeListingModel::ListingCore(std::shared_ptr<bool> alive,
                                                                             TradeListingModel* self,
                                                                             Engine::CancellationToken cancellationToken) {
    // The token source is null after Dispose, and the lines below dereference it.
    if (!*alive || !self->viewModel || !self->cancellationTokenSource) co_return pb::ListingResponse::NONE;
    std::shared_ptr<Brivel::Net::IGrpcClient> client = self->getClient ? self->getClient() : nullptr;
    if (!client) co_return pb::ListingResponse::NONE;
    // Joins the caller's token with the model's, so the call is cancelled by the caller as well as
    // by Clear or Dispose.
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource(
        {cancellationToken, self->cancellationTokenSource->Token()});
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::Default, linked.Token());
    const std::shared_ptr<TradeListingViewModel> flow = self->viewModel;
    // Noted before the call, because the choice can change while the answer is awaited and the
    // inventory must lose the item that was actually sent.
    const std::string listedId = flow->listingItem.Value() ? flow->listingItem.Value()->ItemId() : std::string();
    self->listingInFlight = true;
    Engine::Task<Brivel::Net::RpcResult<pb::ListingResponse>> sending =
        client->TradeService().ListingAsync(self->BuildRequest(), std::move(args));
    const auto result = co_await sending;
    if (!*alive) co_return pb::ListingResponse::NONE;
    // A Clear meanwhile started another flow, which may be sending its own listing.
    if (self->viewModel == flow) self->listingInFlight = false;
    // Comes after the flag was reset, so a failed call does not block the next attempt.
    if (result.HasError() || !result.Result || linked.IsCancellationRequested()) co_return pb::ListingResponse::NONE;
    const auto& response = *result.Result;
    if (response.result() == pb::ListingResponse::SUCCESS) {
        // The server holds the listed copy now.
        if (self->inventoryModel && !listedId.empty()) self->inventoryModel->Upsert(listedId, -1);
        if (self->walletModel && response.has_wallet()) self->walletModel->UpdateCoin(&response.wallet());
        // Sent after the inventory and the wallet were updated, so a listener that reads them sees
        // the new values. The step moves to Complete only later, in IncreaseCore.
        self->onListingSubject.OnNext(Engine::Rx::Unit{});
    }
    co_return response.result();
}

}  // namespace Tamsine::Trade
