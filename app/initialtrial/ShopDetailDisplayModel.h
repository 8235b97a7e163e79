#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/itemshop/DetailModelData.h"
#include "app/network/proto/IItemMasterData.h"

namespace pb {
class ShopDetail;
}

namespace Tamsine {
class IReadOnlyInventoryModel;
namespace Master {
class IBannedGiphyMaster;
class IItemMaster;
}  // namespace Master
}  // namespace Tamsine

namespace Tamsine::InitialTrial {

// One initial-trial shop as its detail screen and the outfit scene read it. Built once from the
// server's detail, then read-only.
struct ShopDetailDisplayModel {
    using ItemRows = std::vector<std::shared_ptr<const Proto::IItemMasterData>>;

    // Model posts and item ids read from one shop; the rest is dropped with a warning.
    static constexpr int MaxModelPosts = 20;
    static constexpr int MaxItemIds = 500;

    ShopDetailDisplayModel() = default;
    // The inventory is borrowed and must outlive the record.
    ShopDetailDisplayModel(const pb::ShopDetail& detail, IReadOnlyInventoryModel& inventoryModel,
                           const Master::IItemMaster& itemMaster, const Master::IBannedGiphyMaster& bannedGiphyMaster);

    // The user owns at least one of the item; false without an inventory.
    bool HasItem(const std::string& itemId) const;

    // Sent with the post it makes.
    std::string shopId;
    std::string shopName;
    // One entry per model post with a usable picture, in the server's order.
    std::vector<ItemShop::DetailModelData> modelList;
    IReadOnlyInventoryModel* inventoryModel = nullptr;
    // Master rows of the shop's avatar (face or avatar) and room items; repeats kept.
    ItemRows avatarDataList;
    ItemRows roomDataList;
};

}  // namespace Tamsine::InitialTrial
