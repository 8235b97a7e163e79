#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/TimeSpan.h"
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

// Where a listing stands. None: the flow was left; Complete: the server took the listing.
enum class ListingStepType : std::int32_t {
    None = 0,
    SelectListingItem = 1,
    SelectWishItems = 2,
    SelectTargetUser = 3,
    Confirm = 4,
    Complete = 5,
};
ENGINE_ENUM(ListingStepType, None, SelectListingItem, SelectWishItems, SelectTargetUser, Confirm, Complete)

// A listing in the making, as the listing screen reads it.
class IReadOnlyTradeListingViewModel {
public:
    using ListingStepType = Trade::ListingStepType;
    using ItemData = std::shared_ptr<const Proto::IItemMasterData>;
    // Replaced whole on every change, so a new list object always publishes.
    using WishItemList = std::shared_ptr<const std::vector<std::shared_ptr<const TradeWishItemInfo>>>;
    using UserCard = std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>;

    virtual ~IReadOnlyTradeListingViewModel() = default;

    virtual Engine::Rx::ReadOnlyReactiveProperty<ListingStepType> ListingStep() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<ItemData> ListingItem() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<WishItemList> WishItems() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<pb::TradeOpenType::Enum> ListingTarget() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<UserCard> SelectedUser() const = 0;
    virtual std::int32_t ListingFee() const = 0;
    // How long the listing stays open for the chosen audience.
    virtual Engine::TimeSpan ListingTermTimeSpan() const = 0;
    // Whether the current step has what the next one needs.
    virtual bool CanNextStep() const = 0;
};

}  // namespace Tamsine::Trade
