#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "proto/trade.pb.h"

namespace Tamsine::Proto {
class IItemMasterData;
}
namespace Tamsine::ClientUser {
class IReadOnlyClientUserModel;
}

namespace Tamsine::Trade {

class TradeWishItemInfo;

// One of the user's own open listings, as the listings tab shows it. Set once.
class TradeTopListingViewModel {
public:
    using ItemData = std::shared_ptr<const Proto::IItemMasterData>;
    using UserCard = std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>;
    using WishItemList = std::vector<std::shared_ptr<const TradeWishItemInfo>>;

    TradeTopListingViewModel(std::int64_t tradeId, ItemData listingItem, WishItemList wishItems,
                             pb::TradeOpenType::Enum listingTargetType, UserCard targetUserProfile,
                             std::int64_t expireTime)
        : tradeId(tradeId),
          listingItem(std::move(listingItem)),
          wishItems(std::move(wishItems)),
          listingTargetType(listingTargetType),
          targetUserProfile(std::move(targetUserProfile)),
          expireTime(expireTime) {}

    const std::int64_t tradeId;
    // Null when the master has no row for the listed item.
    const ItemData listingItem;
    const WishItemList wishItems;
    const pb::TradeOpenType::Enum listingTargetType;
    // The named user of a private listing; null otherwise.
    const UserCard targetUserProfile;
    // Server time, ms since 1970, at which the listing closes.
    const std::int64_t expireTime;
};

}  // namespace Tamsine::Trade
