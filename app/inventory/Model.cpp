#include "app/inventory/Model.h"

#include <algorithm>
#include <utility>

#include "app/inventory/OwnedItemCounts.h"

#include "app/user/UserInventoryModel.h"

namespace Tamsine::Inventory {

Model::Model(ClientFactory getClient, const Master::IItemMaster* itemMaster, UserInventoryModel* inventory,
             UserWishModel* wish, const ClientUser::IReadOnlyClientUserAvatarModel* ownAvatar)
    : getClient(std::move(getClient)), itemMaster(itemMaster), inventory(inventory), wish(wish), ownAvatar(ownAvatar) {}

void Model::LoadOwnedItems(const std::vector<std::string>& excludeIds) {
    ownedItemIds.clear();
    if (!inventory) return;
    for (const auto& [itemId, entry] : inventory->AllItemEntries()) {
        if (!entry || entry->Count.Value() <= 0) continue;
        if (std::find(excludeIds.begin(), excludeIds.end(), itemId) != excludeIds.end()) continue;
        ownedItemIds.push_back(itemId);
    }
}

void Model::ResetWishItems(const std::string& mid) {
    wishItemIds.clear();
    wishListMid = mid;
}

void Model::Dispose() {
    ownedItemIds.clear();
    wishItemIds.clear();
    wishListMid.clear();
}

std::int32_t Model::GetInventoryItemCount(std::string_view itemId) const {
    return OwnedItemCounts::Owned(inventory, itemId);
}

std::int32_t Model::GetAvatarEquippedCount(std::string_view itemId) const {
    return OwnedItemCounts::Worn(ownAvatar, itemId);
}

bool Model::IsInitItem(std::string_view itemId) const { return OwnedItemCounts::IsInitItem(itemMaster, itemId); }

}  // namespace Tamsine::Inventory
