#pragma once

#include <cstdint>
#include <string_view>

namespace Tamsine {
class UserInventoryModel;
namespace ClientUser {
class IReadOnlyClientUserAvatarModel;
}
namespace Master {
class IItemMaster;
}
}  // namespace Tamsine

namespace Tamsine::Inventory {

// The counts behind IAvatarInventory for the models that see the user's own inventory and
// avatars. Each answers 0 (or false) without its source.
struct OwnedItemCounts {
    // How many the user owns now; never below 0.
    static std::int32_t Owned(UserInventoryModel* inventory, std::string_view itemId);
    // How many the user's avatars wear, the room left out.
    static std::int32_t Worn(const ClientUser::IReadOnlyClientUserAvatarModel* avatars, std::string_view itemId);
    static bool IsInitItem(const Master::IItemMaster* itemMaster, std::string_view itemId);
};

}  // namespace Tamsine::Inventory
