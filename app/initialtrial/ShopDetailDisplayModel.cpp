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

// The first picture of each post that can be read; posts without one are left out.
std::vector<ItemShop::DetailModelData> BuildModelList(const pb::ShopDetail& detail,
                                                      const Master::IBannedGiphyMaster& bannedGiphyMaster) {
    std::vector<ItemShop::DetailModelData> models;
    const int count = std::min(detail.model_post_list_size(), ShopDetailDisplayModel::MaxModelPosts);
    if (detail.model_post_list_size() > count) WarnDropped(detail.shop_id(), "model posts");
    for (int i = 0; i < count; ++i) {
        const pb::PostInfo& post = detail.model_post_list(i);
        if (post.image_list_size() == 0) continue;
        std::shared_ptr<Post::PostThumbInfo> thumb;
        try {
            thumb = std::make_shared<Post::PostThumbInfo>(post.image_list(0), bannedGiphyMaster);
        } catch (const std::exception&) {
            continue;
        }
        models.emplace_back(std::move(thumb));
    }
    return models;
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
                if (idsLeft == 0) {
                    dropped = true;
                    return result;
                }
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
      modelList(BuildModelList(detail, bannedGiphyMaster)),
      inventoryModel(&inventoryModel) {
    int idsLeft = MaxItemIds;
    bool dropped = false;
    avatarDataList = BuildItemRows(detail.avatar_rarity_list(), itemMaster, IsAvatarType, idsLeft, dropped);
    roomDataList = BuildItemRows(detail.room_rarity_list(), itemMaster, IsRoomType, idsLeft, dropped);
    if (dropped) WarnDropped(shopId, "item ids");
}

bool ShopDetailDisplayModel::HasItem(const std::string& itemId) const {
    if (!inventoryModel) return false;
    const std::shared_ptr<UserItemData> entry = inventoryModel->GetOrDefault(itemId);
    return entry && entry->Count.Value() > 0;
}

}  // namespace Tamsine::InitialTrial
