#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/coord/IAvatarInventory.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::Proto {
class IItemMasterData;
}

namespace Tamsine::Trade {

// One wanted item of a listing with what the signed-in user has of it. Answers for its own item
// whatever id it is asked about. Immutable: lists of it are replaced whole.
class TradeWishItemInfo final : public IAvatarInventory {
public:
    using ItemData = std::shared_ptr<const Proto::IItemMasterData>;

    // A null item is the empty "add" slot; no count when the user's inventory is not attached.
    TradeWishItemInfo(ItemData itemMasterData,
                      std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> haveCount,
                      std::int32_t avatarInUseCount);

    const ItemData& ItemMasterData() const { return itemMasterData; }
    const std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>>& HaveCount() const { return haveCount; }
    std::int32_t AvatarInUseCount() const { return avatarInUseCount; }

    // The user owns it twice or more, so one copy can go.
    bool CanTrade() const;

    std::int32_t GetInventoryItemCount(std::string_view itemId) const override;
    std::int32_t GetAvatarEquippedCount(std::string_view itemId) const override;
    bool IsInitItem(std::string_view itemId) const override;
    using IAvatarInventory::IsAvatarInUse;
    // Owned, and every owned copy worn.
    bool IsAvatarInUse() const { return IAvatarInventory::IsAvatarInUse({}); }

private:
    ItemData itemMasterData;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> haveCount;
    std::int32_t avatarInUseCount;
};

}  // namespace Tamsine::Trade
