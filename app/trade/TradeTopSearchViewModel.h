#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/trade/TradeWishItemInfo.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/trade.pb.h"

namespace Tamsine::Proto {
class IItemMasterData;
}
namespace Tamsine::ClientUser {
class IReadOnlyClientUserModel;
}

namespace Tamsine::Trade {

// One listing as the search tab and the trading flow see it. Set once.
class TradeTopSearchViewModel {
public:
    using ItemData = std::shared_ptr<const Proto::IItemMasterData>;
    using UserCard = std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>;

    TradeTopSearchViewModel(std::int64_t tradeId, ItemData listedItemMasterData,
                            Engine::Rx::ReadOnlyReactiveProperty<bool> isWishListedItem,
                            Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> listedItemHavingCount,
                            std::vector<TradeWishItemInfo> wishItemMasterDataList,
                            pb::TradeOpenType::Enum listingTargetType, UserCard targetUserProfile,
                            UserCard listingUserProfile, std::int64_t expireAt)
        : tradeId(tradeId),
          listedItemMasterData(std::move(listedItemMasterData)),
          isWishListedItem(std::move(isWishListedItem)),
          listedItemHavingCount(std::move(listedItemHavingCount)),
          wishItemMasterDataList(std::move(wishItemMasterDataList)),
          listingTargetType(listingTargetType),
          targetUserProfile(std::move(targetUserProfile)),
          listingUserProfile(std::move(listingUserProfile)),
          expireAt(expireAt) {}

    const std::int64_t tradeId;
    // Null when the item master has no row for the listed item.
    const ItemData listedItemMasterData;
    const Engine::Rx::ReadOnlyReactiveProperty<bool> isWishListedItem;
    // -1 when not owned.
    const Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> listedItemHavingCount;
    const std::vector<TradeWishItemInfo> wishItemMasterDataList;
    const pb::TradeOpenType::Enum listingTargetType;
    // Only for a listing offered to one named user.
    const UserCard targetUserProfile;
    const UserCard listingUserProfile;
    // Server time, ms since 1970.
    const std::int64_t expireAt;
};

}  // namespace Tamsine::Trade
