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

// One history entry as the history tab and the receipt screen see it. Set once.
class TradeTopHistoryViewModel {
public:
    using ItemData = std::shared_ptr<const Proto::IItemMasterData>;
    using UserCard = std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>;
    using WishItemList = std::vector<std::shared_ptr<const TradeWishItemInfo>>;

    TradeTopHistoryViewModel(std::int64_t tradeId, ItemData listedItemMasterData, WishItemList wishItemMasterDataList,
                             pb::TradeOpenType::Enum listingTargetType, UserCard targetUserProfile,
                             UserCard listingUserProfile, UserCard tradedUserProfile, ItemData tradedItemMasterData,
                             bool canReceive, pb::TradeHistoryStatus::Enum tradeStatus, std::int64_t tradeEndTime,
                             bool isMyListingTrade)
        : tradeId(tradeId),
          listedItemMasterData(std::move(listedItemMasterData)),
          wishItemMasterDataList(std::move(wishItemMasterDataList)),
          listingTargetType(listingTargetType),
          targetUserProfile(std::move(targetUserProfile)),
          listingUserProfile(std::move(listingUserProfile)),
          tradedUserProfile(std::move(tradedUserProfile)),
          tradedItemMasterData(std::move(tradedItemMasterData)),
          canReceive(canReceive),
          tradeStatus(tradeStatus),
          tradeEndTime(tradeEndTime),
          isMyListingTrade(isMyListingTrade) {}

    // What the user received on his own listing that was taken; else the listed item.
    const ItemData& ListShowItemMasterData() const {
        return tradeStatus == pb::TradeHistoryStatus::COMPLETED && isMyListingTrade ? tradedItemMasterData
                                                                                    : listedItemMasterData;
    }
    // The named user of a private listing that ended untaken; else the taker of the user's own
    // listing, or the lister of another's.
    const UserCard& TradedUserProfileSummary() const {
        if (listingTargetType == pb::TradeOpenType::PRIVATE &&
            (tradeStatus == pb::TradeHistoryStatus::CANCELED || tradeStatus == pb::TradeHistoryStatus::EXPIRED))
            return targetUserProfile;
        return isMyListingTrade ? tradedUserProfile : listingUserProfile;
    }

    const std::int64_t tradeId;
    // Null when the entry names no listed item or the master has no row for it.
    const ItemData listedItemMasterData;
    const WishItemList wishItemMasterDataList;
    const pb::TradeOpenType::Enum listingTargetType;
    // Null when the entry names none.
    const UserCard targetUserProfile;
    const UserCard listingUserProfile;
    // Null when nobody took the listing.
    const UserCard tradedUserProfile;
    // The wanted item that was given.
    const ItemData tradedItemMasterData;
    const bool canReceive;
    const pb::TradeHistoryStatus::Enum tradeStatus;
    // Server time, ms since 1970.
    const std::int64_t tradeEndTime;
    const bool isMyListingTrade;
};

}  // namespace Tamsine::Trade
