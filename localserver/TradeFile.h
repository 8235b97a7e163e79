#pragma once

#include <cstdint>
#include <filesystem>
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
//   "page_size" listings per GetTradeList page, 1 to MaxPageSize, default DefaultPageSize.
// Every member is optional. A listing needs a positive trade id no other listing has, a lister
// mid, a listed item id, at most MaxWantedItems wanted items and an audience of PUBLIC to PRIVATE
// (PRIVATE with a target). Throws std::runtime_error naming the entry ("WHERE.listings[i]...") on
// the first bad one.
struct TradeFile {
    static constexpr int DefaultPageSize = 20;
    static constexpr int MaxPageSize = 100;
    static constexpr int MaxWantedItems = 5;
    pb::GetTradeInfoResponse info;
    std::vector<pb::TradeInfo> listings;
    int pageSize = DefaultPageSize;
};

TradeFile ReadTradeFileText(std::string_view json, const std::string& where);
TradeFile ReadTradeFile(const std::filesystem::path& file);

}  // namespace LocalServer
