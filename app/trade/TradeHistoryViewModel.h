/*
 * Gives readers a history entry through a read-only interface, while the model that owns the
 * concrete type can change canReceive and end its stream with Dispose.
 */
#pragma once

#include <cstdint>

#include "app/trade/IReadOnlyTradeHistoryViewModel.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::Trade {

// A declaration is enough for the constructor's reference parameter; the row's full type is needed
// only in the source file.
class TradeTopHistoryViewModel;

// One history entry opened for its receipt: a copy of the history row with the one value that
// changes, whether items still wait. Main thread.
class TradeHistoryViewModel final : public IReadOnlyTradeHistoryViewModel {
public:
    explicit TradeHistoryViewModel(const TradeTopHistoryViewModel& topHistoryViewModel);
    ~TradeHistoryViewModel() override;
    // Not copyable: the model, its readers and a running receipt share one object, and so see the
    // same canReceive.
    TradeHistoryViewModel(const TradeHistoryViewModel&) = delete;
    TradeHistoryViewModel& operator=(const TradeHistoryViewModel&) = delete;

    Engine::Rx::ReadOnlyReactiveProperty<bool> CanReceive() const override { return canReceive; }
    std::int64_t TradeId() const override { return tradeId; }
    // Like the other getters that return a reference, this one points into the entry, so the
    // caller must keep the entry alive while using it.
    const ItemData& ListedItemMasterData() const override { return listedItemMasterData; }
    const WishItemList& WishItemMasterDataList() const override { return wishItemMasterDataList; }
    pb::TradeOpenType::Enum ListingTargetType() const override { return listingTargetType; }
    const UserCard& TradedUserProfile() const override { return tradedUserProfile; }
    const ItemData& TradedItemMasterData() const override { return tradedItemMasterData; }
    pb::TradeHistoryStatus::Enum TradeStatus() const override { return tradeStatus; }
    std::int64_t TradeEndTime() const override { return tradeEndTime; }
    bool IsMyListingTrade() const override { return isMyListingTrade; }

    // Completes the subscribers of CanReceive.
    void Dispose() { canReceive.Dispose(); }

    // Public so that TradeHistoryModel can clear it after a successful receipt. Users of the
    // interface only get the read-only view.
    Engine::Rx::ReactiveProperty<bool> canReceive;

private:
    // Nothing in this class writes the fields from here on after construction.
    std::int64_t tradeId;
    ItemData listedItemMasterData;
    WishItemList wishItemMasterDataList;
    pb::TradeOpenType::Enum listingTargetType;
    UserCard tradedUserProfile;
    ItemData tradedItemMasterData;
    pb::TradeHistoryStatus::Enum tradeStatus;
    std::int64_t tradeEndTime;
    bool isMyListingTrade;
};

}  // namespace Tamsine::Trade
