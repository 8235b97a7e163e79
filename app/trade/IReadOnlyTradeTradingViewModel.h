#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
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

// Where taking a listing stands. None: the flow was left; Complete: the server made the trade.
enum class TradeStepType : std::int32_t {
    None = 0,
    SelectItem = 1,
    Confirm = 2,
    Complete = 3,
};
ENGINE_ENUM(TradeStepType, None, SelectItem, Confirm, Complete)

// Another user's listing being taken, as the trading screen reads it.
class IReadOnlyTradeTradingViewModel {
public:
    using TradeStepType = Trade::TradeStepType;
    using ItemData = std::shared_ptr<const Proto::IItemMasterData>;
    using WishItemList = std::vector<std::shared_ptr<const TradeWishItemInfo>>;
    using UserCard = std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>;

    virtual ~IReadOnlyTradeTradingViewModel() = default;

    virtual Engine::Rx::ReadOnlyReactiveProperty<TradeStepType> TradeStep() const = 0;
    // The wanted item the user gives; empty while none is chosen.
    virtual Engine::Rx::ReadOnlyReactiveProperty<std::string> SelectedItemId() const = 0;
    virtual std::int64_t TradeId() const = 0;
    // Null when the item master has no row for the listed item.
    virtual const ItemData& ListedItemMasterData() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<bool> IsWishListedItem() const = 0;
    // The listing's wanted items with what the user owns of each.
    virtual const WishItemList& WishItemMasterDataList() const = 0;
    virtual pb::TradeOpenType::Enum ListingTargetType() const = 0;
    // Only for a listing offered to one named user.
    virtual const UserCard& TargetUserProfile() const = 0;
    virtual const UserCard& ListingUserProfile() const = 0;
    // Server time, ms since 1970.
    virtual std::int64_t ExpireAt() const = 0;
    // Diamonds the trade costs, as the user was shown.
    virtual std::int32_t TradingFee() const = 0;
    // Whether the current step has what the next one needs.
    virtual bool CanNext() const = 0;
};

}  // namespace Tamsine::Trade
