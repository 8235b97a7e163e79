#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "proto/shop.pb.h"

namespace LocalServer {

// One shop the server knows: its detail as GetShopDetail answers it, and whether it was taken
// down (then it answers CLOSED without detail).
struct ShopEntry {
    pb::ShopDetail detail;
    bool withdrawn = false;
};

// Reads shop entries, each `{"detail": <pb.ShopDetail in protobuf's JSON form>, "withdrawn":
// <bool, default false>}`, from a JSON array. Every entry needs a detail with a `shopId` of 1 to
// 256 visible ASCII characters, rental item ids of the same form, and a shop id no other entry
// has. Throws std::runtime_error naming the entry ("WHERE[i]...") on the first bad one.
std::vector<ShopEntry> ReadShopEntries(const nlohmann::json& entries, const std::string& where);
// The same from JSON text, as a file of entries holds it; also throws when it is not JSON.
std::vector<ShopEntry> ReadShopEntriesText(std::string_view json, const std::string& where);

}  // namespace LocalServer
