#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/itemshop/ShopUserItemData.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::ItemShop {

// One slot of a rarity row: one item, two for a twin draw.
class ShopUserItemGroupData {
public:
    using Items = std::vector<std::shared_ptr<ShopUserItemData>>;

    explicit ShopUserItemGroupData(Items userItemData) : userItemData(std::move(userItemData)) {}

    const Items& UserItemData() const { return userItemData; }
    // Throws std::out_of_range for an index outside the slot.
    const std::shared_ptr<ShopUserItemData>& GetItem(std::int32_t index) const;
    // The second item of a twin slot, else the first; null for an empty slot.
    std::shared_ptr<ShopUserItemData> GetWItem() const;
    // The rarity of the first item's master row; NONE without one.
    pb::ItemRarity::Enum GetItemRarity() const;
    // The positions, ascending, of the items whose current record is of itemId.
    std::vector<std::int32_t> GetItemDataIndexList(const std::string& itemId) const;

private:
    Items userItemData;
};

}  // namespace Tamsine::ItemShop
