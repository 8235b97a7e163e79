#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/itemshop/DetailModelData.h"
#include "app/network/proto/IItemMasterData.h"

namespace Tamsine::InitialTrial {

// The initial-trial shop the outfit scene is opened for.
struct ShopDetailDisplayModel {
    // Sent with the post it makes.
    std::string shopId;
    // The item rows the shop offers.
    std::vector<std::shared_ptr<const Proto::IItemMasterData>> avatarDataList;
    std::vector<std::shared_ptr<const Proto::IItemMasterData>> roomDataList;
    // Its model posts; may be empty.
    std::vector<ItemShop::DetailModelData> modelList;
};

}  // namespace Tamsine::InitialTrial
