#include "app/trade/TradeTopHistoryModel.h"

#include <algorithm>
#include <utility>

#include "app/master/IItemMaster.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeUserCards.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/ui/trade/TradeTopHistoryListItem.h"
#include "app/user/ClientUserModel.h"
#include "app/user/IReadOnlyAccount.h"
#include "framework/core/R7Debug.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Trade {

TradeTopHistoryModel::TradeTopHistoryModel(GetClient getClient, const Master::IItemMaster* itemMaster,
                                           IReadOnlyInventoryModel* inventoryModel,
                                           const User::IReadOnlyAccount* account, UserFollowModel* userFollowModel,
                                           UserFanModel* userFanModel,
                                           const ClientUser::IReadOnlyClientUserAvatarModel* userAvatarModel)
    : getClient(std::move(getClient)),
      itemMaster(itemMaster),
      inventoryModel(inventoryModel),
      account(account),
      userFollowModel(userFollowModel),
      userFanModel(userFanModel),
      userAvatarModel(userAvatarModel) {}

TradeTopHistoryModel::~TradeTopHistoryModel() { Dispose(); }

void TradeTopHistoryModel::Dispose() {
    *alive = false;
    pendingReload.reset();
    if (!cts.IsCancellationRequested()) cts.Cancel();
}

Engine::Task<void> TradeTopHistoryModel::LoadTradeHistoryAsync(bool init, Engine::CancellationToken token) {
    return LoadCore(alive, this, init, token);
}

Engine::Task<void> TradeTopHistoryModel::LoadCore(std::shared_ptr<bool> alive, TradeTopHistoryModel* self, bool init,
                                                  Engine::CancellationToken token) {
    if (!*alive) co_return;
    if (self->isLoading.Value()) {
        // The rows of the running page belong to the old filter: its reload must not be lost.
        if (init) self->pendingReload = token;
        co_return;
    }
    // The reload that replaces a page is sent from inside that page's answer, while the client
    // still holds the answered call: with the same filter it would be refused as its duplicate.
    bool replacesAnsweredPage = false;
    while (true) {
        self->isLoading.SetValue(true);
        if (init) {
            self->dataList.Clear();
            self->hasNext = true;
            self->offsetId.clear();
        }
        std::shared_ptr<Brivel::Net::IGrpcClient> client = self->getClient ? self->getClient() : nullptr;
        if (self->hasNext && client && !token.IsCancellationRequested()) {
            auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({token, self->cts.Token()});
            const auto flags = replacesAnsweredPage
                                   ? Brivel::Net::RequestFlag::Default | Brivel::Net::RequestFlag::AllowDuplicate
                                   : Brivel::Net::RequestFlag::Default;
            auto args = std::make_shared<const Brivel::Net::RequestArgs>(flags, linked.Token());
            pb::GetTradeHistoryListRequest request;
            request.set_offset_id(self->offsetId);
            request.set_filter_type(self->filterType.Value());
            Engine::Task<Brivel::Net::RpcResult<pb::GetTradeHistoryListResponse>> sending =
                client->TradeService().GetTradeHistoryListAsync(std::move(request), std::move(args));
            const auto result = co_await sending;
            if (!*alive) co_return;
            // A reload asked for meanwhile replaces this page.
            if (!self->pendingReload && !result.HasError() && result.Result && !linked.IsCancellationRequested()) {
                self->AddRows(*result.Result);
                if (!*alive) co_return;
            }
        }
        if (!self->pendingReload) break;
        token = *self->pendingReload;
        self->pendingReload.reset();
        init = true;
        replacesAnsweredPage = true;
    }
    self->isLoading.SetValue(false);
}

void TradeTopHistoryModel::AddRows(const pb::GetTradeHistoryListResponse& response) {
    offsetId = response.next_offset_id();
    hasNext = response.has_next();
    const int count = std::min(response.trade_history_list_size(), MaxRowsOfPage);
    if (response.trade_history_list_size() > MaxRowsOfPage)
        Brivel::R7Debug::LogWarning("trade history page of " + std::to_string(response.trade_history_list_size()) +
                                    " entries: only the first " + std::to_string(MaxRowsOfPage) + " are shown");
    for (int i = 0; i < count; ++i)
        dataList.Add(std::make_shared<UI::TradeTopHistoryListItem::Data>(++id, ConvertViewModel(response.trade_history_list(i))));
    // Held apart: a listener may dispose the model.
    const auto listingSubject = listingCountSubject;
    const auto aliveNow = alive;
    notReceivedTradeCountSubject.OnNext(response.not_received_count());
    if (*aliveNow) listingSubject.OnNext(response.listing_count());
}

std::shared_ptr<const TradeTopHistoryViewModel> TradeTopHistoryModel::ConvertViewModel(
    const pb::TradeHistoryInfo& info) const {
    const auto item = [this](const std::string& itemId) -> TradeTopHistoryViewModel::ItemData {
        if (itemId.empty() || !itemMaster) return nullptr;
        return itemMaster->GetOrDefault(itemId);
    };
    TradeTopHistoryViewModel::WishItemList wanted;
    const int wantedCount = std::min(info.trade_item_id_list_size(), MaxWantedItemsOfListing);
    for (int i = 0; i < wantedCount; ++i)
        wanted.push_back(MakeTradeWishItem(info.trade_item_id_list(i), itemMaster, inventoryModel, userAvatarModel));
    const std::string selfMid = account ? account->Mid() : std::string();
    const bool isMine = info.has_listing_user() && !selfMid.empty() && info.listing_user().mid() == selfMid;
    const auto card = [&](bool present, const pb::UserProfileSummary& summary) {
        return MakeTradeUserCard(present ? &summary : nullptr, selfMid, userFollowModel, userFanModel);
    };
    return std::make_shared<const TradeTopHistoryViewModel>(
        info.trade_id(), item(info.list_item_id()), std::move(wanted), info.open_type(),
        card(info.has_target_user(), info.target_user()), card(info.has_listing_user(), info.listing_user()),
        card(info.has_trade_user(), info.trade_user()), item(info.trade_item_id()), info.can_receive(), info.status(),
        info.trade_end_time(), isMine);
}

}  // namespace Tamsine::Trade
