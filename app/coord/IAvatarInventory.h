#pragma once

#include <cstdint>
#include <string_view>

namespace Tamsine {

// How many of an item the user owns and wears, for any screen that lists items.
class IAvatarInventory {
public:
    virtual ~IAvatarInventory() = default;

    virtual std::int32_t GetInventoryItemCount(std::string_view itemId) const = 0;
    // As the implementing class counts the avatars that wear it.
    virtual std::int32_t GetAvatarEquippedCount(std::string_view itemId) const = 0;
    // An initial item always counts as available.
    virtual bool IsInitItem(std::string_view itemId) const = 0;

    // Owned, but every owned copy is worn. Counted in 64 bits: the counts come from the server.
    bool IsAvatarInUse(std::string_view itemId) const {
        const std::int64_t owned = GetInventoryItemCount(itemId);
        return owned >= 1 && owned - GetAvatarEquippedCount(itemId) < 1;
    }
    bool HasEnoughItems(std::string_view itemId, std::int32_t needCount) const {
        if (IsInitItem(itemId)) return true;
        return static_cast<std::int64_t>(GetInventoryItemCount(itemId)) - GetAvatarEquippedCount(itemId) >= needCount;
    }
};

}  // namespace Tamsine
