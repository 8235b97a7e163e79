/*
 * Answers lookups on one shop slot from the records its items hold at the moment of the call, so a
 * rarity or position can change after UpdateItemData. Null items, null records and records without
 * a master row are passed over or read as no rarity, while a bad index throws.
 */
#include "app/itemshop/ShopUserItemGroupData.h"

#include <stdexcept>

#include "app/network/proto/IItemMasterData.h"

namespace Tamsine::ItemShop {

const std::shared_ptr<ShopUserItemData>& ShopUserItemGroupData::GetItem(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= userItemData.size())
        throw std::out_of_range("shop slot item index " + std::to_string(index));
    return userItemData[static_cast<std::size_t>(index)];
}

std::shared_ptr<ShopUserItemData> ShopUserItemGroupData::GetWItem() const {
    if (userItemData.empty()) return nullptr;
    // Items [A, B] give B and [A] gives A; a third item would not be chosen.
    return userItemData.size() >= 2 ? userItemData[1] : userItemData[0];
}

pb::ItemRarity::Enum ShopUserItemGroupData::GetItemRarity() const {
    if (userItemData.empty() || !userItemData[0]) return pb::ItemRarity::NONE;
    const auto& record = userItemData[0]->UserItemData().Value();
    if (!record || !record->Master) return pb::ItemRarity::NONE;
    return record->Master->Rarity();
}

std::vector<std::int32_t> ShopUserItemGroupData::GetItemDataIndexList(const std::string& itemId) const {
    // Twins of one item give both positions, {0, 1}; no match gives an empty list.
    std::vector<std::int32_t> positions;
    for (std::size_t i = 0; i < userItemData.size(); ++i) {
        const auto& item = userItemData[i];
        if (!item) continue;
        const auto& record = item->UserItemData().Value();
        if (record && record->Master && record->Master->ItemId() == itemId)
            positions.push_back(static_cast<std::int32_t>(i));
    }
    return positions;
}

}  // namespace Tamsine::ItemShop
