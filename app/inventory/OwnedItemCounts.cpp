/*
 * Answers how many of an item the user owns or wears, and whether the item master marks it as an
 * init item, directly from the sources passed in and with no state kept.
 */
#include "app/inventory/OwnedItemCounts.h"

#include <algorithm>
#include <string>

#include "app/master/IItemMaster.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"

namespace Tamsine::Inventory {

std::int32_t OwnedItemCounts::Owned(UserInventoryModel* inventory, std::string_view itemId) {
    if (!inventory || itemId.empty()) return 0;
    // An id the inventory never had answers with its placeholder's -1.
    return std::max(0, inventory->PossessCount(std::string(itemId)));
}

std::int32_t OwnedItemCounts::Worn(const ClientUser::IReadOnlyClientUserAvatarModel* avatars, std::string_view itemId) {
    if (!avatars || itemId.empty()) return 0;
    // Negative answers become 0, as in Owned: -1 gives 0, 2 stays 2.
    return std::max(0, avatars->GetEquippedItemCount(std::string(itemId)));
}

bool OwnedItemCounts::IsInitItem(const Master::IItemMaster* itemMaster, std::string_view itemId) {
    if (!itemMaster || itemId.empty()) return false;
    const Master::IItemMaster::ItemData master = itemMaster->GetOrDefault(itemId);
    // The row is tested first, so an empty one gives false instead of being dereferenced.
    return master && master->IsInitItem();
}

}  // namespace Tamsine::Inventory
