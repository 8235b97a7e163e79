/*
 * Turns shops JSON into checked ShopEntry values and throws std::runtime_error at the first
 * problem. ReadShopFile limits the size and reads the bytes, ReadShopFileText parses them and
 * checks the top-level members, and ReadShopEntries walks the array, with EntryOfShops building
 * one shop at a time. The position in the document is passed down as `where` and grows on the way,
 * so an error names the exact member. Nothing is kept between calls, and a caller gets either the
 * whole result or an exception.
 */
#include "localserver/ShopFile.h"

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

#include "proto/shop_enum.pb.h"

namespace LocalServer {
namespace {

using Json = nlohmann::json;

constexpr std::size_t MaxIdLengthOfShops = 256;
// 64 * 1,048,576 = 67,108,864 bytes. The file is held in memory as a whole, so this bounds what
// one read can take.
constexpr std::uintmax_t MaxShopFileBytes = 64ull << 20;

// The single way out for bad input, giving messages the form "WHERE: WHAT". As it never returns,
// code after a failed check may rely on the check having held.
[[noreturn]] void FailShops(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Ids are keys of the server's stores and come back in answers: visible ASCII, not empty.
void CheckIdOfShops(const std::string& id, const std::string& where) {
    if (id.empty() || id.size() > MaxIdLengthOfShops) FailShops(where, "must be 1 to 256 characters");
    // Bytes 0x21 to 0x7e pass. Spaces, control characters, DEL and the bytes of any non-ASCII
    // UTF-8 character are refused.
    for (unsigned char c : id)
        if (c <= 0x20 || c >= 0x7f) FailShops(where, "must be visible ASCII");
}

// Goes through text: the parsed subtree is written out again and read by protobuf's own JSON
// parser, which applies the schema's field names, enum names and number ranges. A protobuf error
// is passed on with the position in front.
template <typename Message>
Message MessageOfShops(const Json& value, const std::string& where) {
    if (!value.is_object()) FailShops(where, "is not an object");
    Message message;
    google::protobuf::util::JsonParseOptions options;
    // A misspelled field fails the read; if it were ignored, the field would silently keep its
    // default.
    options.ignore_unknown_fields = false;
    const auto status = google::protobuf::util::JsonStringToMessage(value.dump(), &message, options);
    if (!status.ok()) FailShops(where, std::string(status.message()));
    return message;
}

// Sale ids are compared within one shop, since the set starts empty on each call; two shops may
// use the same sale id. The ticket types and the purchase lookup both go by sale id, so a repeat
// would leave it unclear which sale is meant.
void CheckSalesOfShops(const pb::ShopDetail& detail, const std::string& where) {
    std::set<std::string> saleIds;
    for (int i = 0; i < detail.sale_list_size(); ++i) {
        const auto& sale = detail.sale_list(i);
        const auto at = where + ".saleList[" + std::to_string(i) + "]";
        CheckIdOfShops(sale.sale_id(), at + ".saleId");
        if (!saleIds.insert(sale.sale_id()).second) FailShops(at + ".saleId", "the sale id " + sale.sale_id() + " repeats");
        if (sale.spin_count() < 0 || sale.spin_count() > MaxSpinCountOfShops)
            FailShops(at + ".spinCount", "must be 0 to " + std::to_string(MaxSpinCountOfShops));
        if (sale.price() < 0) FailShops(at + ".price", "is below 0");
        if (sale.discount_price() < 0) FailShops(at + ".discountPrice", "is below 0");
    }
}

// Goes down from rarity rows to prizes to item ids. A prize without items passes here, and the
// store skips it when it collects a shop's prizes.
void CheckPrizesOfShops(const google::protobuf::RepeatedPtrField<pb::ItemRaritySummary>& rows, const std::string& where) {
    for (int r = 0; r < rows.size(); ++r)
        for (int p = 0; p < rows[r].shop_item_list_size(); ++p)
            for (int k = 0; k < rows[r].shop_item_list(p).item_list_size(); ++k)
                CheckIdOfShops(rows[r].shop_item_list(p).item_list(k), where + "[" + std::to_string(r) + "].shopItemList[" +
                                                                           std::to_string(p) + "].itemList[" +
                                                                           std::to_string(k) + "]");
}

pb::ShopDetail DetailOfShops(const Json& value, const std::string& where) {
    auto detail = MessageOfShops<pb::ShopDetail>(value, where);
    CheckIdOfShops(detail.shop_id(), where + ".shopId");
    for (int i = 0; i < detail.rental_item_id_list_size(); ++i)
        CheckIdOfShops(detail.rental_item_id_list(i), where + ".rentalItemIdList[" + std::to_string(i) + "]");
    // The three checks below read the parsed message, so members left out of the JSON are seen as
    // empty lists and zeros.
    CheckSalesOfShops(detail, where);
    CheckPrizesOfShops(detail.avatar_rarity_list(), where + ".avatarRarityList");
    CheckPrizesOfShops(detail.room_rarity_list(), where + ".roomRarityList");
    return detail;
}

// The ticket types a sale type may spend.
bool SpendsOfShops(pb::ShopSaleType::Enum sale, pb::ShopTicketType::Enum ticket) {
    switch (sale) {
    case pb::ShopSaleType::TICKET:
        return ticket == pb::ShopTicketType::N || ticket == pb::ShopTicketType::R || ticket == pb::ShopTicketType::SR ||
               ticket == pb::ShopTicketType::SSR;
    case pb::ShopSaleType::TICKET_MS:
        return ticket == pb::ShopTicketType::MS_10;
    case pb::ShopSaleType::CHOICE_TICKET:
        // Compares enum numbers, so the choice ticket types must stay numbered without other types
        // between CHOICE_N and CHOICE_SSR.
        return ticket >= pb::ShopTicketType::CHOICE_N && ticket <= pb::ShopTicketType::CHOICE_SSR;
    default:
        // A sale that spends no tickets accepts no type, so naming one for a diamond sale is an
        // error.
        return false;
    }
}

// Must name the same sale types as the cases of SpendsOfShops. A type listed here alone would
// demand a ticket type that no value could satisfy.
bool IsTicketSaleOfShops(pb::ShopSaleType::Enum sale) {
    return sale == pb::ShopSaleType::TICKET || sale == pb::ShopSaleType::TICKET_MS || sale == pb::ShopSaleType::CHOICE_TICKET;
}

pb::ShopTicketType::Enum TicketTypeOfShops(const Json& value, const std::string& where) {
    pb::ShopTicketType::Enum type = pb::ShopTicketType::NONE;
    if (value.is_string()) {
        // The name NONE parses as well; TicketsOfShops then refuses it, because no sale spends it.
        if (!pb::ShopTicketType::Enum_Parse(value.get<std::string>(), &type)) FailShops(where, "is no ticket type");
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        // The range is checked before the cast to int. Otherwise 4294967297 could be cut down to 1
        // and pass as a real type.
        if (number < 0 || number > 1000 || !pb::ShopTicketType::Enum_IsValid(static_cast<int>(number)))
            FailShops(where, "is no ticket type");
        type = static_cast<pb::ShopTicketType::Enum>(number);
    } else {
        FailShops(where, "is no ticket type");
    }
    return type;
}

// Checks both directions: each named sale must exist and accept its ticket type, and each ticket
// sale must be named. With a TICKET sale "a" and a diamond sale "b", {"a": "SR"} passes, {} fails
// for the missing "a", and adding "b" fails whatever its type. A null `value` means that the entry
// has no tickets member.
std::map<std::string, pb::ShopTicketType::Enum> TicketsOfShops(const Json* value, const pb::ShopDetail& detail,
                                                               const std::string& where) {
    std::map<std::string, pb::ShopTicketType::Enum> types;
    if (value && !value->is_object()) FailShops(where, "is not an object");
    std::map<std::string, pb::ShopSaleType::Enum> saleTypes;
    for (const auto& sale : detail.sale_list()) saleTypes.emplace(sale.sale_id(), sale.sale_type());
    if (value) {
        for (const auto& [saleId, type] : value->items()) {
            const auto at = where + "." + saleId;
            const auto sale = saleTypes.find(saleId);
            if (sale == saleTypes.end()) FailShops(at, "is no sale of the shop");
            const auto ticket = TicketTypeOfShops(type, at);
            if (!SpendsOfShops(sale->second, ticket))
                FailShops(at, pb::ShopTicketType::Enum_Name(ticket) + " is not spent by a " +
                                  pb::ShopSaleType::Enum_Name(sale->second) + " sale");
            types.emplace(saleId, ticket);
        }
    }
    // Runs for a null `value` too, so leaving out the tickets member is fine just for shops
    // without ticket sales. A purchase could not tell which tickets to take for an unnamed sale.
    for (const auto& [saleId, type] : saleTypes)
        if (IsTicketSaleOfShops(type) && !types.contains(saleId))
            FailShops(where, "names no ticket type for the sale " + saleId);
    return types;
}

// An empty outer array is accepted and has the same effect as no draws member: the shop's own
// prizes are used. The ids are checked for form, not for belonging to the shop.
std::vector<std::vector<std::string>> DrawsOfShops(const Json& value, const std::string& where) {
    if (!value.is_array()) FailShops(where, "is not an array");
    std::vector<std::vector<std::string>> draws;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto at = where + "[" + std::to_string(i) + "]";
        const auto& prize = value[i];
        if (!prize.is_array() || prize.empty() || prize.size() > MaxItemsPerPrizeOfShops)
            FailShops(at, "is not an array of 1 to 4 item ids");
        std::vector<std::string> ids;
        for (std::size_t k = 0; k < prize.size(); ++k) {
            const auto idAt = at + "[" + std::to_string(k) + "]";
            if (!prize[k].is_string()) FailShops(idAt, "is not a string");
            ids.push_back(prize[k].get<std::string>());
            CheckIdOfShops(ids.back(), idAt);
        }
        draws.push_back(std::move(ids));
    }
    return draws;
}

ShopEntry EntryOfShops(const Json& entry, const std::string& where) {
    if (!entry.is_object()) FailShops(where, "is not an object");
    // Refusing unknown members keeps a misspelled "withdrawn" from leaving the shop on sale.
    for (const auto& [key, value] : entry.items())
        if (key != "detail" && key != "summary" && key != "tickets" && key != "draws" && key != "withdrawn" &&
            key != "trial")
            FailShops(where, "unknown member " + key);
    if (!entry.contains("detail")) FailShops(where, "has no detail");
    ShopEntry shop;
    // The detail is read first, because the ticket types below are checked against its sales.
    shop.detail = DetailOfShops(entry["detail"], where + ".detail");
    if (entry.contains("summary")) shop.summary = MessageOfShops<pb::ShopSummary>(entry["summary"], where + ".summary");
    shop.ticketTypes = TicketsOfShops(entry.contains("tickets") ? &entry["tickets"] : nullptr, shop.detail, where + ".tickets");
    if (entry.contains("draws")) shop.draws = DrawsOfShops(entry["draws"], where + ".draws");
    if (entry.contains("withdrawn")) {
        // Numbers and strings such as 1 or "true" are refused, not converted.
        if (!entry["withdrawn"].is_boolean()) FailShops(where + ".withdrawn", "is not true or false");
        shop.withdrawn = entry["withdrawn"].get<bool>();
    }
    if (entry.contains("trial")) {
        if (!entry["trial"].is_boolean()) FailShops(where + ".trial", "is not true or false");
        shop.trial = entry["trial"].get<bool>();
    }
    return shop;
}

}  // namespace

std::vector<ShopEntry> ReadShopEntries(const Json& entries, const std::string& where) {
    if (!entries.is_array()) FailShops(where, "is not an array");
    std::vector<ShopEntry> shops;
    std::map<std::string, std::size_t> indexOfId;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto at = where + "[" + std::to_string(i) + "]";
        auto shop = EntryOfShops(entries[i], at);
        // Reads the id before the shop is moved into the result. When the id is taken, emplace
        // leaves the map alone and `taken` points to the earlier entry, so entry 2 repeating entry
        // 0 is reported as taken by WHERE[0].
        const auto [taken, isNew] = indexOfId.emplace(shop.detail.shop_id(), i);
        if (!isNew)
            FailShops(at, "the shop id " + shop.detail.shop_id() + " is taken by " + where + "[" +
                              std::to_string(taken->second) + "]");
        shops.push_back(std::move(shop));
    }
    return shops;
}

std::vector<ShopEntry> ReadShopEntriesText(std::string_view json, const std::string& where) {
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // is then reported in this file's own message form.
    const auto document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded()) FailShops(where, "is not JSON");
    return ReadShopEntries(document, where);
}

ShopFile ReadShopFileText(std::string_view json, const std::string& where) {
    const auto document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded()) FailShops(where, "is not JSON");
    if (!document.is_object()) FailShops(where, "is not an object");
    for (const auto& [key, value] : document.items())
        if (key != "shops" && key != "closed_page_size") FailShops(where, "unknown member " + key);
    ShopFile file;
    if (document.contains("shops")) file.shops = ReadShopEntries(document["shops"], where + ": shops");
    if (document.contains("closed_page_size")) {
        const auto& size = document["closed_page_size"];
        // The type test comes first because get() on a string or array would throw the JSON
        // library's own exception. The value is compared in 64 bits before the cast to int, and
        // 20.0 is refused since it is a floating-point number.
        if (!size.is_number_integer() || size.get<std::int64_t>() < 1 || size.get<std::int64_t>() > ShopFile::MaxClosedPageSize)
            FailShops(where + ": closed_page_size", "must be a whole number from 1 to 200");
        file.closedPageSize = static_cast<int>(size.get<std::int64_t>());
    }
    return file;
}

ShopFile ReadShopFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload reports a missing file without throwing, so the failure gets the
    // same message form as the others.
    const auto size = std::filesystem::file_size(file, error);
    if (error) FailShops(file.string(), "cannot be read");
    if (size > MaxShopFileBytes) FailShops(file.string(), "is larger than 64 MiB");
    // Binary mode passes the bytes on unchanged, without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) FailShops(file.string(), "cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ReadShopFileText(text, file.string());
}

}  // namespace LocalServer
