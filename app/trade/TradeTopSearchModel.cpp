/*
 * Fills the trade search list one server page at a time and keeps the filter that shapes the
 * requests. A load builds its request from the applied filter, the only-can-trade switch and the
 * paging offset; the reply moves the offset on, and its listings become rows joined with master,
 * inventory, wish and follow data. Filter edits go to a temporary copy and reach the requests only
 * through ApplyTempFilterViewModel, after which the caller still has to ask for a load with init.
 * The load callbacks use the model itself, so the shared alive flag must turn false before the
 * model goes.
 */
#include "app/trade/TradeTopSearchModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/master/IItemMaster.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/ui/trade/TradeTopSearchListItem.h"
#include "app/trade/TradeTopSearchViewModel.h"
#include "app/user/AvatarData.h"
#include "app/user/ClientUserModel.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserItemData.h"
#include "app/user/UserWishModel.h"
#include "framework/core/R7Debug.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Trade {

TradeTopSearchModel::TradeTopSearchModel(GetClient getClient, const Master::IItemMaster* itemMaster,
                                         IReadOnlyInventoryModel* inventoryModel, const User::IReadOnlyAccount* account,
                                         UserFollowModel* userFollowModel, UserWishModel* userWishModel,
                                         UserFanModel* userFanModel,
                                         const ClientUser::IReadOnlyClientUserAvatarModel* userAvatarModel)
    : getClient(std::move(getClient)),
      itemMaster(itemMaster),
      inventoryModel(inventoryModel),
      account(account),
      userFollowModel(userFollowModel),
      userWishModel(userWishModel),
      userFanModel(userFanModel),
      userAvatarModel(userAvatarModel),
      filterViewModel(std::make_unique<TradeFilterViewModel>()) {}

TradeTopSearchModel::~TradeTopSearchModel() { Dispose(); }

void TradeTopSearchModel::Dispose() {
    *alive = false;
    // The flag is already false and the waiting reload dropped before the cancel, so whatever the
    // cancel wakes finds nothing left to start. A second call, such as the destructor's after an
    // explicit Dispose, changes nothing more.
    paging.pendingReload.reset();
    if (!cts.IsCancellationRequested()) cts.Cancel();
}

Engine::Task<void> TradeTopSearchModel::LoadSearchAsync(bool init, Engine::CancellationToken token) {
    // The callbacks capture this and may run only while alive is true. BuildRequest is called
    // inside the callback, not here, so a reload that had to wait carries the settings of the
    // moment it is sent.
    PagedListSource<pb::GetTradeListResponse> source{
        getClient, [this] { dataList.Clear(); },
        [this](Brivel::Net::IGrpcClient& client, std::shared_ptr<const Brivel::Net::RequestArgs> args) {
            return client.TradeService().GetTradeListAsync(BuildRequest(), std::move(args));
        },
        [this](const pb::GetTradeListResponse& page) { AddRows(page); }};
    return LoadPagedList(alive, &paging, std::move(source), init, token, cts.Token());
}

pb::GetTradeListRequest TradeTopSearchModel::BuildRequest() const {
    pb::GetTradeListRequest request;
    request.set_offset_id(paging.offsetId);
    request.set_sort_type(filterViewModel->IsAsc().Value() ? pb::GetTradeListRequest::ASC : pb::GetTradeListRequest::DESC);
    request.set_only_can_trade(onlyCanTrade.Value());
    const auto type = filterViewModel->FilterType().Value();
    // The filter type decides which restriction goes out: the wish list flag, the chosen ids, or
    // neither. Items still chosen under another type are not sent, and an item chosen twice is
    // sent twice.
    request.set_only_wish_list_item(type == TradeFilterType::OnlyExistWishList);
    if (type == TradeFilterType::SelectedItem)
        if (const auto& items = filterViewModel->SelectedItems().Value())
            for (const auto& item : *items)
                if (item) request.add_item_id_list(item->ItemId());
    return request;
}

void TradeTopSearchModel::AddRows(const pb::GetTradeListResponse& response) {
    // Paging follows the reply and not the number of rows added. A page of 130 listings gives 100
    // rows, yet the next request still starts at the server's next_offset_id.
    paging.offsetId = response.next_offset_id();
    paging.hasNext = response.has_next();
    const int count = std::min(response.trade_list_size(), MaxRowsOfPage);
    if (response.trade_list_size() > MaxRowsOfPage)
        Brivel::R7Debug::LogWarning("trade list page of " + std::to_string(response.trade_list_size()) +
                                    " listings: only the first " + std::to_string(MaxRowsOfPage) + " are shown");
    for (int i = 0; i < count; ++i) dataList.Add(ConvertRow(response.trade_list(i)));
}

std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> TradeTopSearchModel::ConvertRow(const pb::TradeInfo& info) {
    // Hands out the inventory entry's own count property, so a row can follow later changes. No
    // value means there is no inventory or no entry for that id.
    const auto ownedCount = [this](const std::string& itemId) -> std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> {
        if (!inventoryModel) return std::nullopt;
        const auto entry = inventoryModel->GetOrDefault(itemId);
        if (!entry) return std::nullopt;
        return Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>(entry->Count);
    };
    const auto& listedId = info.list_item_id();
    auto listed = itemMaster ? itemMaster->GetOrDefault(listedId) : nullptr;
    auto having = ownedCount(listedId);
    // The view model needs a property in any case, so a missing entry becomes a fixed -1. An
    // existing entry with count 0 shows 0, which keeps the two cases apart.
    if (!having) having = Engine::Rx::ReactiveProperty<std::int32_t>(-1);

    std::vector<TradeWishItemInfo> wanted;
    const int wantedCount = std::min(info.trade_item_id_list_size(), MaxWantedItemsOfListing);
    if (info.trade_item_id_list_size() > MaxWantedItemsOfListing)
        Brivel::R7Debug::LogWarning("trade listing wanting " + std::to_string(info.trade_item_id_list_size()) +
                                    " items: only the first " + std::to_string(MaxWantedItemsOfListing) + " are read");
    for (int i = 0; i < wantedCount; ++i) {
        const auto& wantedId = info.trade_item_id_list(i);
        // A wanted item without a master row keeps its place with null data, and unlike the listed
        // item its missing count stays empty instead of turning into -1.
        wanted.emplace_back(itemMaster ? itemMaster->GetOrDefault(wantedId) : nullptr, ownedCount(wantedId),
                            userAvatarModel ? userAvatarModel->GetEquippedItemCount(wantedId) : 0);
    }

    const std::string selfMid = account ? account->Mid() : std::string();
    // The test for an empty own id matters: without it, a signed-out user would match a target
    // whose mid is empty too.
    const bool isTargetSelf = info.has_target_user() && !selfMid.empty() && info.target_user().mid() == selfMid;
    // Builds the card for the target and for the lister alike. It is null when the reply lacks
    // that user or there is no fan model.
    const auto card = [&](bool present, const pb::UserProfileSummary& summary) -> TradeTopSearchViewModel::UserCard {
        if (!present || !userFanModel) return nullptr;
        std::shared_ptr<IToggleModel> following;
        std::shared_ptr<IToggleModel> followed;
        // The follow toggles are registered by mid, so a profile without one gets a card whose two
        // toggles are null.
        if (userFollowModel && !summary.mid().empty()) {
            following = userFollowModel->AddFollowingInfo(summary.mid(), summary.follow_relation());
            followed = userFollowModel->AddFollowedInfo(summary.mid(), summary.follow_relation());
        }
        const bool isSelf = !selfMid.empty() && summary.mid() == selfMid;
        return std::make_shared<ClientUser::ClientUserModel>(summary, userFanModel, std::move(following),
                                                             std::move(followed), isSelf);
    };

    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> wish;
    // The return value is not needed: if wish is still empty afterwards, the row gets a fixed
    // false.
    if (userWishModel) userWishModel->TryGetWishInfo(listedId, wish);
    if (!wish) wish = Engine::Rx::ReactiveProperty<bool>(false);

    auto viewModel = std::make_shared<const TradeTopSearchViewModel>(
        info.trade_id(), std::move(listed), *wish, *having, std::move(wanted), info.open_type(),
        card(info.has_target_user(), info.target_user()), card(info.has_listing_user(), info.listing_user()),
        info.expire_time());
    // The counter is not reset when the list is cleared, so rows of a reloaded list never repeat
    // the id of an earlier row: after rows 1 to 100, a reload begins at 101.
    return std::make_shared<UI::TradeTopSearchListItem::Data>(++id, std::move(viewModel), isTargetSelf);
}

// The returned reference holds only until the next call of this method or of
// ApplyTempFilterViewModel, since both destroy the copy it points to.
const IReadOnlyTradeFilterViewModel& TradeTopSearchModel::InitTempFilterViewModel() {
    if (tempFilterViewModel) tempFilterViewModel->Dispose();
    // The cast picks the constructor that takes the read-only interface; without it, overload
    // resolution would prefer the copy constructor.
    tempFilterViewModel =
        std::make_unique<TradeFilterViewModel>(static_cast<const IReadOnlyTradeFilterViewModel&>(*filterViewModel));
    return *tempFilterViewModel;
}

void TradeTopSearchModel::SetTempAsc(bool isAsc) {
    if (tempFilterViewModel) tempFilterViewModel->SetAsc(isAsc);
}

void TradeTopSearchModel::ChangeTempFilterType(TradeFilterType type) {
    if (tempFilterViewModel) tempFilterViewModel->SetFilterType(type);
}

void TradeTopSearchModel::AddTempSelectedItem(const std::string& itemId) {
    if (!tempFilterViewModel || !itemMaster) return;
    auto item = itemMaster->GetOrDefault(itemId);
    if (!item) {
        Brivel::R7Debug::LogWarning("trade filter: the picked item " + itemId + " has no master row");
        return;
    }
    // The published list is const and may be shared with the applied filter, so a change copies
    // it, edits the copy and publishes that. A null list counts as empty.
    std::vector<std::shared_ptr<const Proto::IItemMasterData>> items;
    if (const auto& current = tempFilterViewModel->SelectedItems().Value()) items = *current;
    items.push_back(std::move(item));
    tempFilterViewModel->SetSelectedItems(std::make_shared<const std::vector<std::shared_ptr<const Proto::IItemMasterData>>>(std::move(items)));
}

void TradeTopSearchModel::RemoveTempSelectedItem(const std::string& itemId) {
    if (!tempFilterViewModel) return;
    std::vector<std::shared_ptr<const Proto::IItemMasterData>> items;
    // Removing A from A, B, A leaves B. Null entries are kept, as they have no id to compare.
    if (const auto& current = tempFilterViewModel->SelectedItems().Value())
        for (const auto& item : *current)
            if (!item || item->ItemId() != itemId) items.push_back(item);
    tempFilterViewModel->SetSelectedItems(std::make_shared<const std::vector<std::shared_ptr<const Proto::IItemMasterData>>>(std::move(items)));
}

void TradeTopSearchModel::ClearTempAll() {
    if (tempFilterViewModel) tempFilterViewModel->ClearAll();
}

void TradeTopSearchModel::ApplyTempFilterViewModel() {
    if (!tempFilterViewModel) return;
    // The values are copied into the existing object instead of swapping the pointers, so
    // references from AppliedFilter and subscriptions to the applied filter stay valid.
    filterViewModel->SetAsc(tempFilterViewModel->IsAsc().Value());
    filterViewModel->SetFilterType(tempFilterViewModel->FilterType().Value());
    filterViewModel->SetSelectedItems(tempFilterViewModel->SelectedItems().Value());
    tempFilterViewModel->Dispose();
    tempFilterViewModel.reset();
}

}  // namespace Tamsine::Trade
