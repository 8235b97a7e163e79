/*
 * Binds one shop item to the inventory's record of its id at construction, then republishes
 * whichever record UpdateItemData is given.
 */
#include "app/itemshop/ShopUserItemData.h"

#include <utility>

#include "app/user/UserInventoryModel.h"

namespace Tamsine::ItemShop {

ShopUserItemData::ShopUserItemData(const std::string& itemId, IReadOnlyInventoryModel& inventoryModel,
                                   Engine::Rx::ReadOnlyReactiveProperty<bool> isWish)
    : isWish(std::move(isWish)),
      inventoryModel(&inventoryModel),
      userItemData(inventoryModel.GetOrDefault(itemId)) {}

void ShopUserItemData::UpdateItemData(ItemRecord itemData) {
    // A null record is stored as is; GetItemRarity and GetItemDataIndexList check for it.
    userItemData.SetValueAndForceNotify(itemData);
}

}  // namespace Tamsine::ItemShop
