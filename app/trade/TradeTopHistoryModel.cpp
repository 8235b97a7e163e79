/*
 * Fetches the trade history page by page and turns server entries into list rows.
 * LoadTradeHistoryAsync only supplies the steps to clear, send and add, and LoadPagedList runs
 * them. The steps share `paging`: AddRows stores the offset that the next request reads. Each page
 * ends with its two counts being published, after its rows are in the list.
 */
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

// May run twice, once by an explicit call and once from the destructor, so each step tolerates
// repetition.
void TradeTopHistoryModel::Dispose() {
    *alive = false;
    // Dropped before the cancel, so a load that ends through it finds no waiting reload to start.
    paging.pendingReload.reset();
    if (!cts.IsCancellationRequested()) cts.Cancel();
}

Engine::Task<void> TradeTopHistoryModel::LoadTradeHistoryAsync(bool init, Engine::CancellationToken token) {
    PagedListSource<pb::GetTradeHistoryListResponse> source{
        getClient, [this] { dataList.Clear(); },
        [this](Brivel::Net::IGrpcClient& client, std::shared_ptr<const Brivel::Net::RequestArgs> args) {
            // Offset and filter are read when the request is built, not when the load was asked
            // for, so a reload that had to wait goes out with the filter chosen meanwhile.
            pb::GetTradeHistoryListRequest request;
            request.set_offset_id(paging.offsetId);
            request.set_filter_type(filterType.Value());
            return client.TradeService().GetTradeHistoryListAsync(std::move(request), std::move(args));
        },
        [this](const pb::GetTradeHistoryListResponse& page) { AddRows(page); }};
    // The steps above capture `this` and may run only while the model exists; `alive` goes along
    // to tell.
    return LoadPagedList(alive, &paging, std::move(source), init, token, cts.Token());
}

void TradeTopHistoryModel::AddRows(const pb::GetTradeHistoryListResponse& response) {
    paging.offsetId = response.next_offset_id();
    paging.hasNext = response.has_next();
    // For a page of 120 entries the count is 100 and the last 20 are left out; the next request
    // still starts from the offset the server gave.
    const int count = std::min(response.trade_history_list_size(), MaxRowsOfPage);
    if (response.trade_history_list_size() > MaxRowsOfPage)
        Brivel::R7Debug::LogWarning("trade history page of " + std::to_string(response.trade_history_list_size()) +
                                    " entries: only the first " + std::to_string(MaxRowsOfPage) + " are shown");
    // `id` is raised before use and not reset when the list is cleared, so the first row gets 1
    // and rows after a reload never repeat an earlier number.
    for (int i = 0; i < count; ++i)
        dataList.Add(std::make_shared<UI::TradeTopHistoryListItem::Data>(++id, ConvertViewModel(response.trade_history_list(i))));
    // Held apart: a listener may dispose the model.
    const auto listingSubject = listingCountSubject;
    // The shared flag can be read even if the first listener destroys the model; the second count
    // is then not published.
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
    // Longer wish lists are cut without a warning: 7 ids give 5 items.
    const int wantedCount = std::min(info.trade_item_id_list_size(), MaxWantedItemsOfListing);
    for (int i = 0; i < wantedCount; ++i)
        wanted.push_back(MakeTradeWishItem(info.trade_item_id_list(i), itemMaster, inventoryModel, userAvatarModel));
    const std::string selfMid = account ? account->Mid() : std::string();
    // Without an account `selfMid` is empty, and the test for that keeps an entry with an empty
    // lister id from passing as the user's own.
    const bool isMine = info.has_listing_user() && !selfMid.empty() && info.listing_user().mid() == selfMid;
    // A protobuf getter returns a default message for an unset field, so the has-flag decides
    // whether the card is made from a summary or from null.
    const auto card = [&](bool present, const pb::UserProfileSummary& summary) {
        return MakeTradeUserCard(present ? &summary : nullptr, selfMid, userFollowModel, userFanModel);
    };
    // The two items and the three cards share their types, so swapped arguments would still
    // compile; the cards go in as target, lister, taker.
    return std::make_shared<const TradeTopHistoryViewModel>(
        info.trade_id(), item(info.list_item_id()), std::move(wanted), info.open_type(),
        card(info.has_target_user(), info.target_user()), card(info.has_listing_user(), info.listing_user()),
        card(info.has_trade_user(), info.trade_user()), item(info.trade_item_id()), info.can_receive(), info.status(),
        info.trade_end_time(), isMine);
}

}  // namespace Tamsine::Trade
