/*
 * Fills an entry from a history row in its constructor and keeps no reference to the row itself.
 */
#include "app/trade/TradeHistoryViewModel.h"

#include "app/trade/TradeTopHistoryViewModel.h"

namespace Tamsine::Trade {

// Members are initialized in the order the header declares them, which this list follows; a new
// field belongs in both places.
TradeHistoryViewModel::TradeHistoryViewModel(const TradeTopHistoryViewModel& row)
    : canReceive(row.canReceive),
      tradeId(row.tradeId),
      listedItemMasterData(row.listedItemMasterData),
      wishItemMasterDataList(row.wishItemMasterDataList),
      listingTargetType(row.listingTargetType),
      // The same counterpart the history row shows.
      tradedUserProfile(row.TradedUserProfileSummary()),
      tradedItemMasterData(row.tradedItemMasterData),
      tradeStatus(row.tradeStatus),
      tradeEndTime(row.tradeEndTime),
      isMyListingTrade(row.isMyListingTrade) {}

TradeHistoryViewModel::~TradeHistoryViewModel() = default;

}  // namespace Tamsine::Trade
