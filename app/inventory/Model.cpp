/*
 * Builds the rows behind the inventory and wish-list screens. LoadInventory or LoadWishList fills
 * allItems, and ChangeCategory derives from it the displayItems that GetData and GetCount serve,
 * so a load alone does not change the shown rows. CreateRow joins an item's master data with the
 * owned entry and the wish flag. LoadInventory, LoadWishList and Dispose each raise
 * wishLoadGeneration, which makes an older load still waiting for its reply leave the lists alone.
 */
#include "app/inventory/Model.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/coord/model/CoordListItemData.h"
#include "app/filter/IFilter.h"
#include "app/inventory/OwnedItemCounts.h"
#include "app/master/IItemMaster.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/IToggleModel.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"
#include "framework/net/UserItemServiceRpcClient.h"

namespace Tamsine::Inventory {
namespace {

// The first ids of a reply list, up to the cap.
std::vector<std::string> CappedIds(const google::protobuf::RepeatedPtrField<std::string>& ids) {
    // A reply of 1500 ids is cut to the first 1000; one of 3 ids is copied whole.
    const int count = std::min(ids.size(), Model::MaxWishReplyIds);
    return {ids.begin(), ids.begin() + count};
}

}  // namespace

Model::Model(ClientFactory getClient, const Master::IItemMaster* itemMaster, UserInventoryModel* inventory,
             UserWishModel* wish, const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar)
    : getClient(std::move(getClient)), itemMaster(itemMaster), inventory(inventory), wish(wish), ownAvatar(ownAvatar) {}

// A LoadWishList still waiting holds a copy of this flag and reads it before it touches any member
// again.
Model::~Model() { *alive = false; }

Model::ItemPtr Model::CreateWishItemData(const std::string& itemId, bool isWish, ItemShow countOption,
                                         ItemShow wishOption) {
    // This indexes the whole inventory for a single row; code that makes many rows builds the
    // index once and calls CreateRow.
    return CreateRow(itemId, OwnedById(), isWish, countOption, wishOption);
}

Model::OwnedIndex Model::OwnedById() const {
    OwnedIndex owned;
    if (!inventory) return owned;
    // Null entries and entries without master data are skipped, because the key is the master's
    // item id.
    for (std::shared_ptr<UserItemData>& item : inventory->AllItems()) {
        // The first entry of an id is the one a row shows.
        if (item && item->Master) owned.try_emplace(item->Master->ItemId(), std::move(item));
    }
    return owned;
}

Model::ItemPtr Model::CreateRow(const std::string& itemId, const OwnedIndex& owned, bool isWish, ItemShow countOption,
                                ItemShow wishOption) {
    if (!itemMaster || itemId.empty()) return nullptr;
    const Master::IItemMaster::ItemData master = itemMaster->GetOrDefault(itemId);
    if (!master) return nullptr;
    // With a wish model the row uses the item's shared flag, which this call also sets to isWish.
    // Without one the row gets a flag of its own.
    Engine::Rx::ReadOnlyReactiveProperty<bool> wishFlag =
        wish ? wish->AddWishInfoReturnReactiveProperty(itemId, isWish) : Engine::Rx::ReactiveProperty<bool>(isWish);
    Engine::Rx::ReadOnlyReactiveProperty<int> count;
    std::int64_t acquisitionTime = 0;
    std::int64_t lastUseTime = 0;
    // An item the user does not own keeps the default count and zero for both times.
    if (const auto entry = owned.find(itemId); entry != owned.end()) {
        count = entry->second->Count;
        acquisitionTime = entry->second->AcquisitionTime;
        lastUseTime = entry->second->LastUseTime;
    }
    return std::make_shared<UI::CoordListItemData>(
        master->ItemId(), std::vector<pb::ItemMaster::ThemeInfo>(master->ThemeInfos().begin(), master->ThemeInfos().end()),
        master->Category(), master->Rarity(), std::move(count), master->StartedTime(), acquisitionTime, lastUseTime,
        std::move(wishFlag), countOption | wishOption | ItemShow::Bg, false, false);
}

void Model::LoadInventory() {
    // A wish list still loading must not replace these rows when it arrives.
    ++wishLoadGeneration;
    Items rows;
    const OwnedIndex owned = OwnedById();
    for (const auto& [itemId, item] : owned) {
        // An entry whose copies are all gone is no item to show.
        if (item->Count.Value() <= 0) continue;
        const pb::ItemCategory category = item->Master->Category();
        if (!ItemTypeExtension::IsDisplayCategory(category) || ItemTypeExtension::IsPlaceType(category)) continue;
        // The present wish state is looked up first because CreateRow writes the value it is given
        // into the shared flag. Passing a plain false would clear the user's wishes just by
        // opening the inventory.
        std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> flag;
        const bool isWish = wish && wish->TryGetWishInfo(itemId, flag) && flag && flag->Value();
        const ItemShow countOption = IsInitItem(itemId) ? ItemShow::None : ItemShow::Count;
        if (ItemPtr row = CreateRow(itemId, owned, isWish, countOption, ItemShow::WishIcon)) rows.push_back(std::move(row));
    }
    // The index is an unordered map, so without this sort the row order would be arbitrary. Ids
    // compare as text: "item10" comes before "item2".
    std::stable_sort(rows.begin(), rows.end(), [](const ItemPtr& a, const ItemPtr& b) { return a->ItemId() < b->ItemId(); });
    allItems = std::move(rows);
}

Engine::Task<bool> Model::LoadWishList(std::string mid, bool excludeAcquired,
                                       std::optional<std::vector<std::string>> excludeIds,
                                       Engine::CancellationToken cancellation) {
    const std::uint64_t generation = ++wishLoadGeneration;
    const std::pair<std::string, bool> key{mid, excludeAcquired};
    // A call whose token is already cancelled does not join. It goes on without sending a request
    // and ends in the failure branch, which empties the lists.
    if (const auto running = runningWishLoads.find(key);
        running != runningWishLoads.end() && !cancellation.IsCancellationRequested()) {
        // The running load takes over the newest generation, or its reply would count as
        // overtaken. If it started as 1 and this call raised the counter to 2, it now carries 2
        // and may fill the lists, with this caller's exclusions.
        running->second->generation = generation;
        running->second->excludeIds = std::move(excludeIds);
        running->second->cancellation = cancellation;
        Engine::TaskCompletionSource<bool> joined;
        running->second->joiners.push_back(joined);
        Engine::Task<bool> answer = joined.GetTask();
        // The model may be gone when this wait ends, so only the local answer is used afterwards.
        const bool loaded = co_await answer;
        co_return loaded;
    }
    const std::shared_ptr<bool> living = alive;
    auto load = std::make_shared<WishLoad>();
    load->generation = generation;
    load->excludeIds = std::move(excludeIds);
    load->cancellation = cancellation;
    // Every return below calls this first; a joiner left without a result would wait forever.
    const auto answerJoiners = [load](bool loaded) {
        for (auto& joiner : load->joiners) joiner.TrySetResult(loaded);
        load->joiners.clear();
    };
    std::shared_ptr<Brivel::Net::IGrpcClient> client = getClient ? getClient() : nullptr;
    Brivel::Net::RpcResult<pb::GetWishListResponse> result;
    if (client && !cancellation.IsCancellationRequested()) {
        runningWishLoads[key] = load;
        // The request and its arguments are built anew on each pass, since both are moved into the
        // call and the token may have changed.
        while (true) {
            pb::GetWishListRequest request;
            request.set_mid(mid);
            request.set_exclude_acquired_list(excludeAcquired);
            auto args = std::make_shared<const Brivel::Net::RequestArgs>(
                Brivel::Net::RequestFlag::None, Brivel::Net::ErrorNotifyRule::Ignore, load->cancellation);
            // A joiner may replace load->cancellation during the wait, so the token this request
            // was sent with is kept for the test below.
            const Engine::CancellationToken sentWith = load->cancellation;
            Engine::Task<Brivel::Net::RpcResult<pb::GetWishListResponse>> call =
                client->UserItemService().GetWishListAsync(std::move(request), std::move(args));
            result = co_await call;
            // Once the model is destroyed even runningWishLoads is out of reach; the joiners are
            // answered through load, which this coroutine shares.
            if (!*living) {
                answerJoiners(false);
                co_return false;
            }
            // Cancelled for the caller who started it, but a live joiner still wants the list.
            const bool joinerWaits = result.Cancelled() && sentWith.IsCancellationRequested() &&
                                     !load->cancellation.IsCancellationRequested() &&
                                     load->generation == wishLoadGeneration;
            // If the first caller cancels after a second has joined with a live token, the request
            // goes out again with the second token. Without a joiner both tokens are the same, so
            // a cancelled call ends the loop.
            if (!joinerWaits) break;
        }
        // The entry goes before the reply is handled, so an equal load started from here on sends
        // its own request instead of joining a finished one.
        if (const auto own = runningWishLoads.find(key); own != runningWishLoads.end() && own->second == load)
            runningWishLoads.erase(own);
    }
    // A later load owns the lists now.
    if (load->generation != wishLoadGeneration) {
        answerJoiners(false);
        co_return false;
    }
    // Only the latest load gets this far, so a failure cannot clear the lists of a newer one. A
    // cancelled token counts as failure even when a reply has arrived.
    if (load->cancellation.IsCancellationRequested() || result.HasError() || !result.Result) {
        // Rows of an earlier list must not show under this one's title.
        allItems.reset();
        wishListData.reset();
        answerJoiners(false);
        co_return false;
    }
    pb::GetWishListResponse& reply = *result.Result;
    // Only what the model reads is kept, capped.
    pb::GetWishListResponse kept;
    for (std::string& id : CappedIds(reply.wish_item_list())) kept.add_wish_item_list(std::move(id));
    for (std::string& id : CappedIds(reply.acquired_list())) kept.add_acquired_list(std::move(id));
    // A negative limit from the server is stored as 0.
    kept.set_max_wish_count(std::max(0, reply.max_wish_count()));
    std::unordered_set<std::string> excluded;
    if (load->excludeIds) excluded.insert(load->excludeIds->begin(), load->excludeIds->end());
    Items rows;
    const OwnedIndex owned = OwnedById();
    // Excluded ids and ids the master does not know produce no row: of five listed ids, with one
    // excluded and one unknown, three rows remain. The kept reply still holds all five.
    for (const std::string& itemId : kept.wish_item_list()) {
        if (excluded.contains(itemId)) continue;
        if (ItemPtr row = CreateRow(itemId, owned, true, ItemShow::None, ItemShow::WishToggle))
            rows.push_back(std::move(row));
    }
    wishListData = std::move(kept);
    allItems = std::move(rows);
    // The joiners are answered after the lists are in place, so they find the new rows when they
    // continue.
    answerJoiners(true);
    co_return true;
}

std::optional<Model::Items> Model::AcquiredList() {
    // No reply gives nullopt, while a reply without acquired items gives an empty list.
    if (!wishListData) return std::nullopt;
    Items rows;
    const OwnedIndex owned = OwnedById();
    for (const std::string& itemId : wishListData->acquired_list()) {
        if (ItemPtr row = CreateRow(itemId, owned, false, ItemShow::None, ItemShow::WishToggle))
            rows.push_back(std::move(row));
    }
    return rows;
}

void Model::ChangeCategory(pb::ItemCategory category, const Filter::IFilter& filter, bool isShowAvatarInUseLabel) {
    currentCategory = category;
    Items rows;
    if (allItems) {
        if (category == pb::ITEM_CATEGORY_NONE) {
            rows = *allItems;
        } else {
            // The shown list shares its row objects with allItems, so an option set on a row stays
            // on it when the category changes.
            for (const ItemPtr& row : *allItems)
                if (row->Category() == category) rows.push_back(row);
        }
    }
    // Wish-list rows skip this block and keep the server's order, unfiltered and without the
    // in-use mark.
    if (mode == InventoryMode::Inventory) {
        rows = filter.ExecuteSort(filter.ExecuteFilter(rows), nullptr, nullptr);
        // The rows are kept across calls: a mark of an earlier call that no longer holds goes.
        for (const ItemPtr& row : rows) {
            if (isShowAvatarInUseLabel && IsAvatarInUse(row->ItemId()))
                row->AddOptions(ItemShow::AvatarInUse);
            else
                row->RemoveOptions(ItemShow::AvatarInUse);
        }
    }
    displayItems = std::move(rows);
}

Model::ItemPtr Model::GetData(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= displayItems.size()) return nullptr;
    return displayItems[static_cast<std::size_t>(index)];
}

int Model::GetCount() const { return static_cast<int>(displayItems.size()); }

int Model::GetWishCount() const { return allItems ? static_cast<int>(allItems->size()) : 0; }

int Model::GetMaxWishCount() const { return wishListData ? wishListData->max_wish_count() : 0; }

std::shared_ptr<IToggleModel> Model::GetWishInfoModel(const std::string& itemId) const {
    return wish ? wish->GetWishInfoModel(itemId) : nullptr;
}

void Model::LoadOwnedItems(const std::vector<std::string>& excludeIds) {
    ownedItemIds.clear();
    if (!inventory) return;
    for (const auto& [itemId, entry] : inventory->AllItemEntries()) {
        // Entries without master data are kept here, unlike in OwnedById, because the id comes
        // from the entry's key.
        if (!entry || entry->Count.Value() <= 0) continue;
        if (std::find(excludeIds.begin(), excludeIds.end(), itemId) != excludeIds.end()) continue;
        ownedItemIds.push_back(itemId);
    }
}

void Model::ResetWishItems(const std::string& mid) {
    wishItemIds.clear();
    wishListMid = mid;
}

void Model::Dispose() {
    // The mode and the current category are not reset, so a model filled again goes on with the
    // last ones.
    ownedItemIds.clear();
    wishItemIds.clear();
    wishListMid.clear();
    displayItems.clear();
    allItems.reset();
    wishListData.reset();
    // A load still running changes nothing after this.
    ++wishLoadGeneration;
}

std::int32_t Model::GetInventoryItemCount(std::string_view itemId) const {
    return OwnedItemCounts::Owned(inventory, itemId);
}

std::int32_t Model::GetAvatarEquippedCount(std::string_view itemId) const {
    return OwnedItemCounts::Worn(ownAvatar, itemId);
}

bool Model::IsInitItem(std::string_view itemId) const { return OwnedItemCounts::IsInitItem(itemMaster, itemId); }

}  // namespace Tamsine::Inventory
