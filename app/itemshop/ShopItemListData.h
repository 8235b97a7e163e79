#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/itemshop/ShopUserItemGroupData.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::ItemShop {

// One rarity row of a shop: its slots in the server's order and its rate, shown as sent.
struct ShopItemListData {
    ShopItemListData(pb::ItemRarity::Enum rarity, std::vector<ShopUserItemGroupData> itemGroupData, std::string rate)
        : rarity(rarity), itemGroupData(std::move(itemGroupData)), rate(std::move(rate)) {}

    pb::ItemRarity::Enum rarity;
    std::vector<ShopUserItemGroupData> itemGroupData;
    std::string rate;
};

}  // namespace Tamsine::ItemShop
