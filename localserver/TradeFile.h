#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "proto/trade.pb.h"

namespace LocalServer {

// What a trades file holds, a JSON object of:
//   "info"      pb.GetTradeInfoResponse in protobuf's JSON form: what GetTradeInfo answers (its
//               result is always SUCCESS),
//   "listings"  [pb.TradeInfo in protobuf's JSON form, ...]: the open and expired listings; each
//               names its lister by `listingUser.mid` (the rest of the card is the server's, as the
//               caller sees that user) and, for PRIVATE, its target by `targetUser.mid`,
//   "page_size" rows per GetTradeList and GetTradeHistoryList page, 1 to MaxPageSize, default
//               DefaultPageSize,
//   "fees"      {"listing": N, "trade": N}: the diamonds Listing and Trade charge (and expect as
//               the request's fee), each by default the info's; 0 or more,
//   "untradeable" ["ITEM", ...]: items that may be neither listed nor wanted,
//   "history"   {"MID": [pb.TradeHistoryInfo in protobuf's JSON form, ...]}: each user's history
//               entries, naming users by `listingUser.mid`, `tradeUser.mid` and `targetUser.mid`.
// Every member is optional. A listing needs a positive trade id no other listing has, a lister
// mid, a listed item id, at most MaxWantedItems wanted items and an audience of PUBLIC to PRIVATE
// (PRIVATE with a target). A history entry needs the same, a trade id not repeated in its user's
// list, a status of COMPLETED to EXPIRED (COMPLETED with a taker and the item given), and its
// user as lister or taker. The info's fees are 0 or more. Throws std::runtime_error naming the
// entry ("WHERE.listings[i]...", "WHERE.history.MID[i]...") on the first bad one.
struct TradeFile {
    static constexpr int DefaultPageSize = 20;
    static constexpr int MaxPageSize = 100;
    static constexpr int MaxWantedItems = 5;
    pb::GetTradeInfoResponse info;
    std::vector<pb::TradeInfo> listings;
    int pageSize = DefaultPageSize;
    std::optional<std::int32_t> listingFee;
    std::optional<std::int32_t> tradeFee;
    std::set<std::string> untradeable;
    std::map<std::string, std::vector<pb::TradeHistoryInfo>> history;

    std::int32_t ChargedListingFee() const { return listingFee.value_or(info.listing_fee()); }
    std::int32_t ChargedTradeFee() const { return tradeFee.value_or(info.trade_fee()); }
};

// Whether `id` may stand as an item id or mid in a trades file: 1 to 256 visible ASCII characters.
bool IsTradeFileId(const std::string& id);

TradeFile ReadTradeFileText(std::string_view json, const std::string& where);
TradeFile ReadTradeFile(const std::filesystem::path& file);

}  // namespace LocalServer
