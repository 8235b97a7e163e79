/*
 * Turns a shop answer into the data behind a shop's detail: rows of avatar and room items with
 * their wish state, plus counts that follow the user's changes. The constructor does most of the
 * work: BuildRows makes the two lists within fixed limits, then subscriptions keep the owned count
 * and the like count current. Those subscriptions sit in one collection, which Dispose, also
 * called by the destructor, ends once.
 */
#include "app/itemshop/DetailData.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IItemMaster.h"
#include "app/post/PostThumbInfo.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/rx/Operators.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::ItemShop {
namespace {

using RarityRows = google::protobuf::RepeatedPtrField<pb::ItemRaritySummary>;

std::int64_t NotNegative(std::int64_t count) { return std::max<std::int64_t>(count, 0); }

void WarnDropped(const std::string& shopId, const std::string& what) {
    Brivel::R7Debug::LogWarning("shop " + shopId + ": " + what + " beyond the limit left out");
}

// The rows of one list, keeping the slots whose first item is of an accepted type.
template <class AcceptType>
std::vector<ShopItemListData> BuildRows(const std::string& shopId, const RarityRows& rows,
                                        const char* listName, UserInventoryModel& inventoryModel,
                                        const Master::IItemMaster& itemMaster, AcceptType acceptType,
                                        const auto& wishOf) {
    std::vector<ShopItemListData> result;
    bool dropped = false;
    // The slot limit is shared by all rows of the list. With 2 left and rows of 3 and 4 accepted
    // slots, the first row keeps 2, and the second stops at its first accepted slot and yields no
    // row.
    int slotsLeft = DetailData::MaxSlots;
    const int rowCount = std::min(rows.size(), DetailData::MaxRarityRows);
    dropped = rows.size() > rowCount;
    for (int r = 0; r < rowCount; ++r) {
        const auto& row = rows.Get(r);
        std::vector<ShopUserItemGroupData> groups;
        for (const auto& slot : row.shop_item_list()) {
            if (slot.item_list_size() == 0) continue;
            // The first item decides for the whole slot; a slot whose first item the master lacks
            // is skipped. These tests come before the limit test, so skipped slots use up none of
            // it.
            const auto master = itemMaster.GetOrDefault(slot.item_list(0));
            if (!master || !acceptType(master->Type())) continue;
            if (slotsLeft == 0) {
                dropped = true;
                break;
            }
            --slotsLeft;
            const int itemCount = std::min(slot.item_list_size(), DetailData::MaxItemsPerSlot);
            if (slot.item_list_size() > itemCount) dropped = true;
            ShopUserItemGroupData::Items items;
            items.reserve(static_cast<std::size_t>(itemCount));
            for (int i = 0; i < itemCount; ++i) {
                const std::string& id = slot.item_list(i);
                items.push_back(std::make_shared<ShopUserItemData>(id, inventoryModel, wishOf(id)));
            }
            groups.emplace_back(std::move(items));
        }
        if (!groups.empty()) result.emplace_back(row.rarity(), std::move(groups), row.rate());
    }
    // However many cuts were made, a list logs one warning.
    if (dropped) WarnDropped(shopId, std::string(listName) + " rows, slots or slot items");
    return result;
}

bool IsAvatarType(pb::ItemType type) { return type == pb::FACE || type == pb::AVATAR; }
bool IsRoomType(pb::ItemType type) { return type == pb::SCENE; }

}  // namespace

// allItemCount is computed from both lists, so the class must declare them before it: members are
// initialized in declaration order. Negative like and comment counts become 0.
DetailData::DetailData(std::string postId, const pb::ShopDetail& info, UserInventoryModel& inventoryModel,
                       UserWishModel& wishModel, const Master::IItemMaster& itemMaster,
                       const Master::IBannedGiphyMaster& bannedGiphyMaster, std::shared_ptr<IToggleModel> likeModel,
                       std::int64_t likeCount, std::int64_t commentCount)
    : postId(std::move(postId)),
      shopId(info.shop_id()),
      shopName(info.shop_name()),
      shopType(info.shop_type()),
      startTime(info.start_time()),
      endTime(info.end_time()),
      badgeInfo(info.shop_badge()),
      saleInfos(info.sale_list().begin(), info.sale_list().end()),
      spinGaugeBonusData(info.has_spin_gauge() ? &info.spin_gauge() : nullptr),
      scheduleId(info.shop_sch_id()),
      isGachaW(info.is_gacha_w()),
      rentalItemIds(info.rental_item_id_list().begin(), info.rental_item_id_list().end()),
      rentalEndTime(info.rental_end_time()),
      modelList(DetailModelData::ListOf(info, bannedGiphyMaster, MaxModelPosts)),
      avatarDataList(BuildRows(info.shop_id(), info.avatar_rarity_list(), "avatar", inventoryModel, itemMaster,
                               IsAvatarType, [&wishModel](const std::string& id) { return GetWishInfoModel(id, wishModel); })),
      roomDataList(BuildRows(info.shop_id(), info.room_rarity_list(), "room", inventoryModel, itemMaster, IsRoomType,
                             [&wishModel](const std::string& id) { return GetWishInfoModel(id, wishModel); })),
      allItemCount(GetAllItemCount()),
      likeModel(std::move(likeModel)),
      likeCount(NotNegative(likeCount)),
      commentCount(NotNegative(commentCount)) {
    // The gauge is reached by address, which holds because the destructor runs Dispose while the
    // members still exist.
    disposables.Add(Engine::Disposable::Create([gauge = &spinGaugeBonusData] { gauge->Dispose(); }));

    // Every record publishes when subscribed: count once all are subscribed, then on each change.
    struct OwnedCount {
        std::vector<std::shared_ptr<ShopUserItemData>> items;
        Engine::Rx::ReactiveProperty<std::int32_t> count;
        bool ready = false;
        void Recount() {
            // Subscribing to N items publishes N times at once. Until ready is set those calls
            // return here, and one Recount after the loop does the work.
            if (!ready) return;
            std::int32_t owned = 0;
            for (const auto& item : items) {
                // An item without a record counts as not owned, as does one with a count of 0:
                // counts of 2 and 0 and a missing record give 1. Items are counted, not pieces,
                // and an id listed twice counts twice.
                const auto& record = item->UserItemData().Value();
                if (record && record->Count.Value() > 0) ++owned;
            }
            count.SetValue(owned);
        }
    };
    auto owned = std::make_shared<OwnedCount>(OwnedCount{{}, allOwnedItemCount});
    for (const auto* list : {&avatarDataList, &roomDataList})
        for (const auto& row : *list)
            for (const auto& group : row.itemGroupData)
                for (const auto& item : group.UserItemData()) owned->items.push_back(item);
    for (const auto& item : owned->items)
        disposables.Add(item->UserItemData().Subscribe(
            [weak = std::weak_ptr(owned)](const ShopUserItemData::ItemRecord&) {
                if (auto state = weak.lock()) state->Recount();
            }));
    owned->ready = true;
    owned->Recount();
    // The subscriptions hold the state weakly; the detail's disposables keep it.
    disposables.Add(Engine::Disposable::Create([owned] { owned->items.clear(); }));

    // The member must be named through this: the parameter of the same name has been moved from
    // and is empty.
    if (this->likeModel) {
        // Skip(1) drops the value published on subscribing, so only later toggles move the count;
        // without it a post already liked, with 10 likes, would go to 11. The count stops at 0 and
        // at the type's maximum instead of overflowing.
        disposables.Add(this->likeModel->IsOn().Skip(1).Subscribe([count = this->likeCount](bool isOn) mutable {
            const std::int64_t now = count.Value();
            if (isOn)
                count.SetValue(now == std::numeric_limits<std::int64_t>::max() ? now : now + 1);
            else
                count.SetValue(now > 0 ? now - 1 : 0);
        }));
    }
}

DetailData::~DetailData() { Dispose(); }

bool DetailData::IsShopClosed() const {
    // An end time of 0 means the shop never closes. The comparison is strict: with endTime 1000
    // the shop is open at 1000 and closed at 1001.
    return endTime != 0 && endTime < TimeUtility::GetCurrentUnixTimestampMillis();
}

void DetailData::Dispose() {
    if (disposed) return;
    disposed = true;
    disposables.Dispose();
}

// Counts what the lists kept after the type filter and the limits, so it can be lower than the
// number of items the server sent.
std::int32_t DetailData::GetAllItemCount() const {
    std::int32_t count = 0;
    for (const auto* list : {&avatarDataList, &roomDataList})
        for (const auto& row : *list)
            for (const auto& group : row.itemGroupData) count += static_cast<std::int32_t>(group.UserItemData().size());
    return count;
}

Engine::Rx::ReadOnlyReactiveProperty<bool> DetailData::GetWishInfoModel(const std::string& itemId,
                                                                        UserWishModel& wishModel) {
    // An item unknown to the wish model is entered as not wished, so the caller gets a property in
    // either case.
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> wishInfo;
    if (wishModel.TryGetWishInfo(itemId, wishInfo) && wishInfo) return *wishInfo;
    return wishModel.AddWishInfoReturnReactiveProperty(itemId, false);
}

}  // namespace Tamsine::ItemShop
