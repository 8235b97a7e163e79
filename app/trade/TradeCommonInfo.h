#pragma once

#include <cstdint>

#include "engine/rx/ReactiveProperty.h"
#include "proto/trade.pb.h"

namespace Tamsine::Trade {

// The trade rules and the two tab counts of one trade information reply, as the trade screens read them.
class IReadOnlyTradeCommonInfo {
public:
    virtual ~IReadOnlyTradeCommonInfo() = default;

    virtual std::int32_t ListingFee() const = 0;
    virtual std::int32_t ListingTermDay() const = 0;
    virtual std::int32_t PrivateListingTermDay() const = 0;
    virtual std::int32_t TradeFee() const = 0;
    // How many of the newest listings the search shows when only tradeable ones are asked for.
    virtual std::int32_t TradeOkSearchRange() const = 0;
    virtual bool IsTradeRestricted() const = 0;
    virtual std::int32_t HistoryExpireDays() const = 0;
    virtual std::int32_t ListingLimit() const = 0;
    // A late subscriber gets the current count first.
    virtual Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> NotReceivedTradeCount() const = 0;
    virtual Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> ListingCount() const = 0;
};

// Built from every reply that arrives, whatever its result field says. Main thread.
class TradeCommonInfo final : public IReadOnlyTradeCommonInfo {
public:
    explicit TradeCommonInfo(const pb::GetTradeInfoResponse& tradeInfo);

    std::int32_t ListingFee() const override { return listingFee; }
    std::int32_t ListingTermDay() const override { return listingTermDay; }
    std::int32_t PrivateListingTermDay() const override { return privateListingTermDay; }
    std::int32_t TradeFee() const override { return tradeFee; }
    std::int32_t TradeOkSearchRange() const override { return tradeOkSearchRange; }
    bool IsTradeRestricted() const override { return isTradeRestricted; }
    std::int32_t HistoryExpireDays() const override { return historyExpireDays; }
    std::int32_t ListingLimit() const override { return listingLimit; }
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> NotReceivedTradeCount() const override {
        return notReceivedTradeCount;
    }
    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> ListingCount() const override { return listingCount; }

    // Subscribers hear only a change.
    void UpdateNotReceivedTradeCount(std::int32_t count) { notReceivedTradeCount.SetValue(count); }
    void UpdateListingCount(std::int32_t count) { listingCount.SetValue(count); }

private:
    std::int32_t listingFee;
    std::int32_t listingTermDay;
    std::int32_t privateListingTermDay;
    std::int32_t tradeFee;
    std::int32_t tradeOkSearchRange;
    bool isTradeRestricted;
    std::int32_t historyExpireDays;
    std::int32_t listingLimit;
    Engine::Rx::ReactiveProperty<std::int32_t> notReceivedTradeCount{0};
    Engine::Rx::ReactiveProperty<std::int32_t> listingCount{0};
};

}  // namespace Tamsine::Trade
