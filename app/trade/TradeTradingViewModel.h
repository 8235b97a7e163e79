#pragma once

#include <cstdint>
#include <string>

#include "app/trade/IReadOnlyTradeTradingViewModel.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::Trade {

class TradeTopSearchViewModel;

// The state of one trading flow: the step and the chosen wanted item, over a copy of the search
// row it started from and the fee the user was shown. Main thread.
class TradeTradingViewModel final : public IReadOnlyTradeTradingViewModel {
public:
    TradeTradingViewModel(const TradeTopSearchViewModel& topSearchViewModel, std::int32_t tradingFee);
    ~TradeTradingViewModel() override;
    TradeTradingViewModel(const TradeTradingViewModel&) = delete;
    TradeTradingViewModel& operator=(const TradeTradingViewModel&) = delete;

    Engine::Rx::ReadOnlyReactiveProperty<TradeStepType> TradeStep() const override { return tradeStep; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> SelectedItemId() const override { return selectedItemId; }
    std::int64_t TradeId() const override { return tradeId; }
    const ItemData& ListedItemMasterData() const override { return listedItemMasterData; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsWishListedItem() const override { return isWishListedItem; }
    const WishItemList& WishItemMasterDataList() const override { return wishItemMasterDataList; }
    pb::TradeOpenType::Enum ListingTargetType() const override { return listingTargetType; }
    const UserCard& TargetUserProfile() const override { return targetUserProfile; }
    const UserCard& ListingUserProfile() const override { return listingUserProfile; }
    std::int64_t ExpireAt() const override { return expireAt; }
    std::int32_t TradingFee() const override { return tradingFee; }
    bool CanNext() const override;

    // Completes every subscriber of the step and the selection.
    void Dispose();

    Engine::Rx::ReactiveProperty<TradeStepType> tradeStep{TradeStepType::SelectItem};
    Engine::Rx::ReactiveProperty<std::string> selectedItemId{std::string()};

private:
    std::int64_t tradeId;
    ItemData listedItemMasterData;
    Engine::Rx::ReadOnlyReactiveProperty<bool> isWishListedItem;
    WishItemList wishItemMasterDataList;
    pb::TradeOpenType::Enum listingTargetType;
    UserCard targetUserProfile;
    UserCard listingUserProfile;
    std::int64_t expireAt;
    std::int32_t tradingFee;
};

}  // namespace Tamsine::Trade
