/*
 * Answers ownership and wear questions for one item from the values given at construction, reading
 * the owned count anew on each call.
 */
#include "app/trade/TradeWishItemInfo.h"

#include <utility>

#include "app/network/proto/IItemMasterData.h"

namespace Tamsine::Trade {

TradeWishItemInfo::TradeWishItemInfo(ItemData itemMasterData,
                                     std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> haveCount,
                                     std::int32_t avatarInUseCount)
    : itemMasterData(std::move(itemMasterData)), haveCount(std::move(haveCount)), avatarInUseCount(avatarInUseCount) {}

// A count of 1 gives false and 2 gives true; a missing count gives false.
bool TradeWishItemInfo::CanTrade() const { return haveCount.has_value() && haveCount->Value() > 1; }

std::int32_t TradeWishItemInfo::GetInventoryItemCount(std::string_view) const {
    // A missing count reads as 0 here, so callers that must tell the two apart need HaveCount.
    return haveCount ? haveCount->Value() : 0;
}

std::int32_t TradeWishItemInfo::GetAvatarEquippedCount(std::string_view) const { return avatarInUseCount; }

bool TradeWishItemInfo::IsInitItem(std::string_view) const { return itemMasterData && itemMasterData->IsInitItem(); }

}  // namespace Tamsine::Trade
