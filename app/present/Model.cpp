/*
 * Answers the item questions of the avatar inventory interface by handing each to OwnedItemCounts
 * with the one borrowed pointer it concerns: the inventory for owned copies, the avatar model for
 * worn ones, the item master for initial items. Pointers are passed on unchecked, null included,
 * and no count is cached.
 */
#include "app/present/Model.h"

#include <utility>

#include "app/inventory/OwnedItemCounts.h"

namespace Tamsine::Present {

Model::Model(ClientFactory getClient, const Master::IItemMaster* itemMaster, const Master::ISettingMaster* setting,
             UserInventoryModel* inventory, User::UserWalletModel* wallet,
             const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar)
    : getClient(std::move(getClient)),
      itemMaster(itemMaster),
      setting(setting),
      inventory(inventory),
      wallet(wallet),
      ownAvatar(ownAvatar) {}

std::int32_t Model::GetInventoryItemCount(std::string_view itemId) const {
    return Inventory::OwnedItemCounts::Owned(inventory, itemId);
}

std::int32_t Model::GetAvatarEquippedCount(std::string_view itemId) const {
    return Inventory::OwnedItemCounts::Worn(ownAvatar, itemId);
}

bool Model::IsInitItem(std::string_view itemId) const { return Inventory::OwnedItemCounts::IsInitItem(itemMaster, itemId); }

}  // namespace Tamsine::Present
