#pragma once

namespace Tamsine::Inventory {

// Which list the inventory screens show: the user's own items or a user's wish list.
enum class InventoryMode { Inventory = 0, WishList = 1 };

}  // namespace Tamsine::Inventory
