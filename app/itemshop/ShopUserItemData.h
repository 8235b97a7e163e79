#pragma once

#include <memory>
#include <string>

#include "app/user/UserItemData.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine {
class IReadOnlyInventoryModel;
}

namespace Tamsine::ItemShop {

// One item of a shop slot: the inventory's record of it (count -1 while not owned) and its wish
// flag, both shared with every other screen.
class ShopUserItemData {
public:
    using ItemRecord = std::shared_ptr<Tamsine::UserItemData>;

    // The record starts at the inventory's GetOrDefault(itemId). The inventory must outlive the item.
    ShopUserItemData(const std::string& itemId, IReadOnlyInventoryModel& inventoryModel,
                     Engine::Rx::ReadOnlyReactiveProperty<bool> isWish);

    // Where the record came from.
    IReadOnlyInventoryModel& InventoryModel() const { return *inventoryModel; }
    Engine::Rx::ReadOnlyReactiveProperty<ItemRecord> UserItemData() const { return userItemData; }
    // Sets the record and tells its observers, even when it is the record already held (its count
    // changed in place).
    void UpdateItemData(ItemRecord itemData);

    // Whether the item is worn in the detail's outfit preview; the slot view follows it.
    Engine::Rx::ReactiveProperty<bool> isEquipped{false};
    const Engine::Rx::ReadOnlyReactiveProperty<bool> isWish;

private:
    IReadOnlyInventoryModel* inventoryModel;
    Engine::Rx::ReactiveProperty<ItemRecord> userItemData;
};

}  // namespace Tamsine::ItemShop
