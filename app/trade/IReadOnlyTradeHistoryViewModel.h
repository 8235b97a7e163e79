#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "proto/trade.pb.h"

namespace Tamsine::ClientUser {
class IReadOnlyClientUserModel;
}
namespace Tamsine::Proto {
class IItemMasterData;
}

namespace Tamsine::Trade {

class TradeWishItemInfo;

// One history entry as the receipt screen reads it.
class IReadOnlyTradeHistoryViewModel {
public:
    using ItemData = std::shared_ptr<const Proto::IItemMasterData>;
    using WishItemList = std::vector<std::shared_ptr<const TradeWishItemInfo>>;
    using UserCard = std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>;

    virtual ~IReadOnlyTradeHistoryViewModel() = default;

    // Items of the entry wait to be received.
    virtual Engine::Rx::ReadOnlyReactiveProperty<bool> CanReceive() const = 0;
    virtual std::int64_t TradeId() const = 0;
    virtual const ItemData& ListedItemMasterData() const = 0;
    virtual const WishItemList& WishItemMasterDataList() const = 0;
    virtual pb::TradeOpenType::Enum ListingTargetType() const = 0;
    // The counterpart the screen shows; may be null.
    virtual const UserCard& TradedUserProfile() const = 0;
    // The wanted item given in a completed trade.
    virtual const ItemData& TradedItemMasterData() const = 0;
    virtual pb::TradeHistoryStatus::Enum TradeStatus() const = 0;
    // Server time, ms since 1970.
    virtual std::int64_t TradeEndTime() const = 0;
    // The user was the lister.
    virtual bool IsMyListingTrade() const = 0;
};

}  // namespace Tamsine::Trade
