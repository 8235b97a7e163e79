/*
 * Holds the choices of one listing flow and judges from them whether the current step is complete
 * and how long the listing would run.
 */
#include "app/trade/TradeListingViewModel.h"

#include <algorithm>
#include <vector>

#include "app/trade/TradeWishItemInfo.h"

namespace Tamsine::Trade {

TradeListingViewModel::TradeListingViewModel(std::int32_t listingFee, std::int32_t listingTermDay,
                                             std::int32_t privateListingTermDay)
    : wishItems(std::make_shared<const std::vector<std::shared_ptr<const TradeWishItemInfo>>>()),
      listingFee(listingFee),
      listingTermDay(listingTermDay),
      privateListingTermDay(privateListingTermDay) {}

TradeListingViewModel::~TradeListingViewModel() = default;

Engine::TimeSpan TradeListingViewModel::ListingTermTimeSpan() const {
    // The audience is read at the call, so the term follows a change to or from PRIVATE. With
    // terms 7 and 3, PUBLIC gives 7 days and PRIVATE 3.
    const std::int32_t days = listingTarget.Value() == pb::TradeOpenType::PRIVATE ? privateListingTermDay : listingTermDay;
    // The server's day count, held to what a span can hold.
    const std::int64_t held = std::clamp<std::int64_t>(days, Engine::TimeSpan::MinValue.Days(), Engine::TimeSpan::MaxValue.Days());
    return Engine::TimeSpan::FromTicks(held * Engine::TimeSpan::TicksPerDay);
}

bool TradeListingViewModel::CanNextStep() const {
    switch (listingStep.Value()) {
        case ListingStepType::SelectListingItem:
            return listingItem.Value() != nullptr;
        // A null list counts as empty, so at least one wish is needed to go on.
        case ListingStepType::SelectWishItems: {
            const auto& items = wishItems.Value();
            return items && !items->empty();
        }
        case ListingStepType::SelectTargetUser:
            // A named user is required for PRIVATE alone; other audiences pass without one.
            return listingTarget.Value() != pb::TradeOpenType::PRIVATE || selectedUser.Value() != nullptr;
        case ListingStepType::Confirm:
            return true;
        // Any other step, None included, has nothing to advance to.
        default:
            return false;
    }
}

void TradeListingViewModel::Dispose() {
    listingStep.Dispose();
    listingItem.Dispose();
    wishItems.Dispose();
    listingTarget.Dispose();
    selectedUser.Dispose();
}

}  // namespace Tamsine::Trade
