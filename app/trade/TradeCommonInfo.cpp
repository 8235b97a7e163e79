/*
 * Splits a trade information reply into rules, held in plain fields that keep their received
 * values, and two counts, held in reactive properties that can be updated later.
 */
#include "app/trade/TradeCommonInfo.h"

namespace Tamsine::Trade {

TradeCommonInfo::TradeCommonInfo(const pb::GetTradeInfoResponse& tradeInfo)
    : listingFee(tradeInfo.listing_fee()),
      listingTermDay(tradeInfo.expire_days()),
      privateListingTermDay(tradeInfo.private_expire_days()),
      tradeFee(tradeInfo.trade_fee()),
      tradeOkSearchRange(tradeInfo.trade_ok_search_range()),
      isTradeRestricted(tradeInfo.is_trade_restricted()),
      historyExpireDays(tradeInfo.history_expire_days()),
      listingLimit(tradeInfo.listing_limit()) {
    // Replaces the initial 0 before anyone can subscribe.
    notReceivedTradeCount.SetValue(tradeInfo.not_received_count());
    listingCount.SetValue(tradeInfo.listing_count());
}

}  // namespace Tamsine::Trade
