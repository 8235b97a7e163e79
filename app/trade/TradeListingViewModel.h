#pragma once

#include <cstdint>

#include "app/trade/IReadOnlyTradeListingViewModel.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::Trade {

// The state of one listing flow: the step, the item to list, the wanted items, the audience with
// its named user, and the fee and terms the user was shown. Main thread.
class TradeListingViewModel final : public IReadOnlyTradeListingViewModel {
public:
    TradeListingViewModel(std::int32_t listingFee, std::int32_t listingTermDay, std::int32_t privateListingTermDay);
    ~TradeListingViewModel() override;
    TradeListingViewModel(const TradeListingViewModel&) = delete;
    TradeListingViewModel& operator=(const TradeListingViewModel&) = delete;

    Engine::Rx::ReadOnlyReactiveProperty<ListingStepType> ListingStep() const override { return listingStep; }
    Engine::Rx::ReadOnlyReactiveProperty<ItemData> ListingItem() const override { return listingItem; }
    Engine::Rx::ReadOnlyReactiveProperty<WishItemList> WishItems() const override { return wishItems; }
    Engine::Rx::ReadOnlyReactiveProperty<pb::TradeOpenType::Enum> ListingTarget() const override {
        return listingTarget;
    }
    Engine::Rx::ReadOnlyReactiveProperty<UserCard> SelectedUser() const override { return selectedUser; }
    std::int32_t ListingFee() const override { return listingFee; }
    Engine::TimeSpan ListingTermTimeSpan() const override;
    bool CanNextStep() const override;

    // Completes every subscriber.
    void Dispose();

    Engine::Rx::ReactiveProperty<ListingStepType> listingStep{ListingStepType::SelectListingItem};
    Engine::Rx::ReactiveProperty<ItemData> listingItem{ItemData()};
    Engine::Rx::ReactiveProperty<WishItemList> wishItems;
    Engine::Rx::ReactiveProperty<pb::TradeOpenType::Enum> listingTarget{pb::TradeOpenType::PUBLIC};
    Engine::Rx::ReactiveProperty<UserCard> selectedUser{UserCard()};
    std::int32_t listingFee;
    std::int32_t listingTermDay;
    std::int32_t privateListingTermDay;
};

}  // namespace Tamsine::Trade
