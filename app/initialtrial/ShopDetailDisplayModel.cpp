/*
 * Turns the server's detail of a trial shop into a record: the constructor copies id and name,
 * takes over the model posts and resolves item ids to master rows. The avatar and room lists draw
 * on one id budget, and overrunning it gives a single warning. HasItem asks the borrowed inventory
 * at call time, so its answer follows the current count.
 */
#include "app/initialtrial/ShopDetailDisplayModel.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IItemMaster.h"
#include "app/post/PostThumbInfo.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserItemData.h"
#include "framework/core/R7Debug.h"
#include "proto/shop.pb.h"

namespace Tamsine::InitialTrial {
namespace {

using RarityRows = google::protobuf::RepeatedPtrField<pb::ItemRaritySummary>;

void WarnDropped(const std::string& shopId, const std::string& what) {
    Brivel::R7Debug::LogWarning("trial shop " + shopId + ": " + what + " beyond the limit left out");
}

// Every id of the rows' item groups, in order, that the master knows with an accepted type.
// idsLeft is shared by both lists of a shop.
template <class AcceptType>
ShopDetailDisplayModel::ItemRows BuildItemRows(const RarityRows& rows, const Master::IItemMaster& itemMaster,
                                               AcceptType accept, int& idsLeft, bool& dropped) {
    ShopDetailDisplayModel::ItemRows result;
    for (const pb::ItemRaritySummary& row : rows)
        for (const pb::ShopItemInfo& group : row.shop_item_list())
            for (const std::string& id : group.item_list()) {
                // The test comes before the id is used, so exactly 500 ids drop nothing and the
                // 501st sets dropped.
                if (idsLeft == 0) {
                    dropped = true;
                    return result;
                }
                // Ids that are unknown or of another type also use up the budget, so it bounds the
                // lookups and not just the rows kept.
                --idsLeft;
                auto master = itemMaster.GetOrDefault(id);
                if (master && accept(master->Type())) result.push_back(std::move(master));
            }
    return result;
}

bool IsAvatarType(pb::ItemType type) { return type == pb::FACE || type == pb::AVATAR; }
bool IsRoomType(pb::ItemType type) { return type == pb::SCENE; }

}  // namespace

ShopDetailDisplayModel::ShopDetailDisplayModel(const pb::ShopDetail& detail, IReadOnlyInventoryModel& inventoryModel,
                                               const Master::IItemMaster& itemMaster,
                                               const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : shopId(detail.shop_id()),
      shopName(detail.shop_name()),
      modelList(ItemShop::DetailModelData::ListOf(detail, bannedGiphyMaster, MaxModelPosts)),
      inventoryModel(&inventoryModel) {
    int idsLeft = MaxItemIds;
    bool dropped = false;
    // The avatar list is built first and has first claim on the budget: if it reads 480 ids, 20
    // remain for the rooms.
    avatarDataList = BuildItemRows(detail.avatar_rarity_list(), itemMaster, IsAvatarType, idsLeft, dropped);
    roomDataList = BuildItemRows(detail.room_rarity_list(), itemMaster, IsRoomType, idsLeft, dropped);
    if (dropped) WarnDropped(shopId, "item ids");
}

bool ShopDetailDisplayModel::HasItem(const std::string& itemId) const {
    if (!inventoryModel) return false;
    const std::shared_ptr<UserItemData> entry = inventoryModel->GetOrDefault(itemId);
    // An entry can remain with a count of 0, so finding one does not prove ownership.
    return entry && entry->Count.Value() > 0;
}

}  // namespace Tamsine::InitialTrial
