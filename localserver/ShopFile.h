#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "proto/shop.pb.h"

namespace LocalServer {

// One shop the server knows: its detail as GetShopDetail answers it, what its list entry adds to
// the detail, the ticket type each ticket sale spends, what its draws give, and whether it was
// taken down (then it answers CLOSED without detail and is in no list). A trial shop is offered
// only to new accounts: it is in the INITIAL_TRIAL list alone, never in the normal list nor the
// archive of ended shops, and once ended its detail comes with the result CLOSED.
struct ShopEntry {
    pb::ShopDetail detail;
    // Laid under the detail's shop_id, shop_type, shop_name, start_time, end_time and is_gacha_w
    // in list answers: badges, new_badge, has_wish_item, model_post and the other marks.
    pb::ShopSummary summary;
    // Sale id -> the ticket type a TICKET, TICKET_MS or CHOICE_TICKET sale spends.
    std::map<std::string, pb::ShopTicketType::Enum> ticketTypes;
    // The prizes draws give, in turn and again from the first once all are given. Empty: the
    // shop's own prizes, avatar rows before room rows.
    std::vector<std::vector<std::string>> draws;
    bool withdrawn = false;
    bool trial = false;
};

// What a shops file holds: the shops in file order and the page size of the closed-shop list.
struct ShopFile {
    static constexpr int DefaultClosedPageSize = 20;
    static constexpr int MaxClosedPageSize = 200;
    std::vector<ShopEntry> shops;
    int closedPageSize = DefaultClosedPageSize;
};

// Draws per purchase a sale may name; more would make answers without bound.
constexpr std::int32_t MaxSpinCountOfShops = 1000;
// Items one prize may give together.
constexpr int MaxItemsPerPrizeOfShops = 4;

// Reads shop entries from a JSON array, each an object of:
//   "detail"    pb.ShopDetail in protobuf's JSON form (required),
//   "summary"   pb.ShopSummary fields the list entry adds (badgeList, newBadge, hasWishItem,
//               modelPost, isCompleted, isReprint; the detail's id, type, name, times and twin
//               mark are always the detail's),
//   "tickets"   {SALE_ID: ticket type name or number} for each ticket and choice-ticket sale:
//               N, R, SR or SSR for TICKET, MS_10 for TICKET_MS, CHOICE_N to CHOICE_SSR for
//               CHOICE_TICKET,
//   "draws"     [[ITEM_ID, ...], ...] prizes of 1 to 4 ids, given in turn,
//   "withdrawn" bool, default false,
//   "trial"     bool, default false: a shop of the initial trial (see ShopEntry).
// Every entry needs a detail with a `shopId` of 1 to 256 visible ASCII characters, rental, sale
// and draw item ids of the same form, sale ids no other sale of the shop has, spin counts of 0 to
// 1000 and prices of 0 or more, and a shop id no other entry has. Throws std::runtime_error
// naming the entry ("WHERE[i]...") on the first bad one.
std::vector<ShopEntry> ReadShopEntries(const nlohmann::json& entries, const std::string& where);
// The same from JSON text, as a file of entries holds it; also throws when it is not JSON.
std::vector<ShopEntry> ReadShopEntriesText(std::string_view json, const std::string& where);

// A shops file: {"shops": [entries as above], "closed_page_size": 1 to 200, default 20}. Both
// members are optional; any other throws, as does a bad entry ("WHERE: shops[i]...").
ShopFile ReadShopFileText(std::string_view json, const std::string& where);
// The same from a file, named in errors by its path; also throws when it cannot be read.
ShopFile ReadShopFile(const std::filesystem::path& file);

}  // namespace LocalServer
