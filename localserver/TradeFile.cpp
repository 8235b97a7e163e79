/*
 * Reads the JSON text of a trades file into a TradeFile and refuses it at the first bad value.
 * ReadTradeFile loads the bytes and hands them to ReadTradeFileText, which walks the members one
 * after another. Listings and history entries go through protobuf's own JSON parser and then
 * through checks that the message types cannot express. A path such as "WHERE.listings[2]" is
 * built up on the way down, so that the error names the exact place.
 */
#include "localserver/TradeFile.h"

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <stdexcept>
#include <system_error>

namespace LocalServer {
namespace {

using Json = nlohmann::json;

constexpr std::size_t MaxIdLengthOfTrades = 256;
// 64 shifted left by 20 bits is 67108864 bytes, or 64 MiB.
constexpr std::uintmax_t MaxTradeFileBytes = 64ull << 20;

// Since this never returns, the checks that call it need no else branch: the code after a check
// may rely on it having passed.
[[noreturn]] void FailTrades(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Item ids and mids come back in answers and key the server's stores: visible ASCII, not empty.
void CheckIdOfTrades(const std::string& id, const std::string& where) {
    // Length is tested first, so that a failure of IsTradeFileId below can only mean a bad
    // character and the message fits.
    if (id.empty() || id.size() > MaxIdLengthOfTrades) FailTrades(where, "must be 1 to 256 characters");
    if (!IsTradeFileId(id)) FailTrades(where, "must be visible ASCII");
}

std::int32_t FeeOfTrades(const Json& value, const std::string& where) {
    // An integer above the int64 range turns negative in the conversion and is refused by the
    // first comparison. A number written as 3.0 is a float to the parser and is refused as well.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
        value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        FailTrades(where, "must be a whole number from 0 to 2147483647");
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

// Turns the JSON value back into text and lets protobuf parse that, so field names and enum names
// follow protobuf's JSON rules. Unknown fields are errors, which keeps a misspelled name from
// being silently dropped.
template <typename Message>
Message MessageOfTrades(const Json& value, const std::string& where) {
    if (!value.is_object()) FailTrades(where, "is not an object");
    Message message;
    google::protobuf::util::JsonParseOptions options;
    options.ignore_unknown_fields = false;
    const auto status = google::protobuf::util::JsonStringToMessage(value.dump(), &message, options);
    if (!status.ok()) FailTrades(where, std::string(status.message()));
    return message;
}

void CheckListingOfTrades(const pb::TradeInfo& listing, const std::string& where) {
    if (listing.trade_id() <= 0) FailTrades(where + ".tradeId", "must be above 0");
    CheckIdOfTrades(listing.listing_user().mid(), where + ".listingUser.mid");
    CheckIdOfTrades(listing.list_item_id(), where + ".listItemId");
    // Only the upper limit is checked, so a listing with no wanted items passes.
    if (listing.trade_item_id_list_size() > TradeFile::MaxWantedItems)
        FailTrades(where + ".tradeItemIdList", "holds more than " + std::to_string(TradeFile::MaxWantedItems) + " items");
    for (int i = 0; i < listing.trade_item_id_list_size(); ++i)
        CheckIdOfTrades(listing.trade_item_id_list(i), where + ".tradeItemIdList[" + std::to_string(i) + "]");
    const auto open = listing.open_type();
    // The range test relies on PUBLIC being the lowest and PRIVATE the highest of the four
    // audiences, with no other value between them.
    if (open < pb::TradeOpenType::PUBLIC || open > pb::TradeOpenType::PRIVATE)
        FailTrades(where + ".openType", "must be PUBLIC, FRIEND, FOLLOWER or PRIVATE");
    if (open == pb::TradeOpenType::PRIVATE) CheckIdOfTrades(listing.target_user().mid(), where + ".targetUser.mid");
}

// `mid` is the key under which the entry stands in "history"; the last check ties the entry to
// that user.
void CheckEntryOfTrades(const pb::TradeHistoryInfo& entry, const std::string& mid, const std::string& where) {
    if (entry.trade_id() <= 0) FailTrades(where + ".tradeId", "must be above 0");
    CheckIdOfTrades(entry.listing_user().mid(), where + ".listingUser.mid");
    CheckIdOfTrades(entry.list_item_id(), where + ".listItemId");
    if (entry.trade_item_id_list_size() > TradeFile::MaxWantedItems)
        FailTrades(where + ".tradeItemIdList", "holds more than " + std::to_string(TradeFile::MaxWantedItems) + " items");
    for (int i = 0; i < entry.trade_item_id_list_size(); ++i)
        CheckIdOfTrades(entry.trade_item_id_list(i), where + ".tradeItemIdList[" + std::to_string(i) + "]");
    const auto open = entry.open_type();
    if (open < pb::TradeOpenType::PUBLIC || open > pb::TradeOpenType::PRIVATE)
        FailTrades(where + ".openType", "must be PUBLIC, FRIEND, FOLLOWER or PRIVATE");
    if (open == pb::TradeOpenType::PRIVATE) CheckIdOfTrades(entry.target_user().mid(), where + ".targetUser.mid");
    const auto status = entry.status();
    if (status < pb::TradeHistoryStatus::COMPLETED || status > pb::TradeHistoryStatus::EXPIRED)
        FailTrades(where + ".status", "must be COMPLETED, CANCELED or EXPIRED");
    // Only a completed trade has a taker and an item given in return, so canceled and expired
    // entries may leave both out.
    if (status == pb::TradeHistoryStatus::COMPLETED) {
        CheckIdOfTrades(entry.trade_user().mid(), where + ".tradeUser.mid");
        CheckIdOfTrades(entry.trade_item_id(), where + ".tradeItemId");
    }
    if (entry.listing_user().mid() != mid && entry.trade_user().mid() != mid)
        FailTrades(where, "names " + mid + " neither as lister nor as taker");
}

}  // namespace

bool IsTradeFileId(const std::string& id) {
    if (id.empty() || id.size() > MaxIdLengthOfTrades) return false;
    // Both bounds are exclusive: '!' (0x21) to '~' (0x7e) pass, while the space, control
    // characters and the bytes of non-ASCII UTF-8 characters fail.
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

TradeFile ReadTradeFileText(std::string_view json, const std::string& where) {
    // With exceptions turned off the parser returns a discarded value for bad text, so the error
    // can carry `where` like the others.
    const auto root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) FailTrades(where, "is not JSON");
    if (!root.is_object()) FailTrades(where, "is not an object");
    // Unknown members are refused before anything is read; otherwise a misspelled "page_size"
    // would quietly leave the default in force.
    for (const auto& [key, value] : root.items())
        if (key != "info" && key != "listings" && key != "page_size" && key != "fees" && key != "untradeable" &&
            key != "history")
            FailTrades(where + "." + key, "is not known");

    TradeFile file;
    if (const auto info = root.find("info"); info != root.end())
        file.info = MessageOfTrades<pb::GetTradeInfoResponse>(*info, where + ".info");
    // Set after the parse, so it replaces whatever result the file gives and also holds when
    // "info" is absent.
    file.info.set_result(pb::GetTradeInfoResponse::SUCCESS);
    if (file.info.listing_fee() < 0) FailTrades(where + ".info.listingFee", "must be 0 or more");
    if (file.info.trade_fee() < 0) FailTrades(where + ".info.tradeFee", "must be 0 or more");

    if (const auto listings = root.find("listings"); listings != root.end()) {
        if (!listings->is_array()) FailTrades(where + ".listings", "is not an array");
        std::set<std::int64_t> ids;
        for (std::size_t i = 0; i < listings->size(); ++i) {
            const auto at = where + ".listings[" + std::to_string(i) + "]";
            auto listing = MessageOfTrades<pb::TradeInfo>((*listings)[i], at);
            CheckListingOfTrades(listing, at);
            // insert reports false in `second` when the id was there already, which is how a
            // repeated trade id is found.
            if (!ids.insert(listing.trade_id()).second)
                FailTrades(at + ".tradeId", "the trade id " + std::to_string(listing.trade_id()) + " repeats");
            file.listings.push_back(std::move(listing));
        }
    }

    if (const auto size = root.find("page_size"); size != root.end()) {
        if (!size->is_number_integer() || size->get<std::int64_t>() < 1 || size->get<std::int64_t>() > TradeFile::MaxPageSize)
            FailTrades(where + ".page_size", "must be a whole number from 1 to " + std::to_string(TradeFile::MaxPageSize));
        file.pageSize = static_cast<int>(size->get<std::int64_t>());
    }

    if (const auto fees = root.find("fees"); fees != root.end()) {
        if (!fees->is_object()) FailTrades(where + ".fees", "is not an object");
        for (const auto& [key, value] : fees->items()) {
            if (key == "listing")
                file.listingFee = FeeOfTrades(value, where + ".fees.listing");
            else if (key == "trade")
                file.tradeFee = FeeOfTrades(value, where + ".fees.trade");
            else
                FailTrades(where + ".fees." + key, "is not known");
        }
    }

    if (const auto untradeable = root.find("untradeable"); untradeable != root.end()) {
        if (!untradeable->is_array()) FailTrades(where + ".untradeable", "is not an array");
        for (std::size_t i = 0; i < untradeable->size(); ++i) {
            const auto at = where + ".untradeable[" + std::to_string(i) + "]";
            if (!(*untradeable)[i].is_string()) FailTrades(at, "is not a string");
            const auto id = (*untradeable)[i].get<std::string>();
            CheckIdOfTrades(id, at);
            // The member is a set, so an item named twice is kept once and is no error.
            file.untradeable.insert(id);
        }
    }

    if (const auto history = root.find("history"); history != root.end()) {
        if (!history->is_object()) FailTrades(where + ".history", "is not an object");
        for (const auto& [mid, entries] : history->items()) {
            const auto of = where + ".history." + mid;
            CheckIdOfTrades(mid, of);
            if (!entries.is_array()) FailTrades(of, "is not an array");
            // The ids are collected afresh for each user, because one trade may rightly stand in
            // the history of both its lister and its taker.
            std::set<std::int64_t> ids;
            // Made before the loop, so a user with an empty array still gets an empty list.
            auto& list = file.history[mid];
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const auto at = of + "[" + std::to_string(i) + "]";
                auto entry = MessageOfTrades<pb::TradeHistoryInfo>(entries[i], at);
                CheckEntryOfTrades(entry, mid, at);
                if (!ids.insert(entry.trade_id()).second)
                    FailTrades(at + ".tradeId", "the trade id " + std::to_string(entry.trade_id()) + " repeats");
                list.push_back(std::move(entry));
            }
        }
    }
    return file;
}

TradeFile ReadTradeFile(const std::filesystem::path& file) {
    std::error_code error;
    // The overload with an error code does not throw on a missing file, so the failure is reported
    // in the same form as the others.
    const auto size = std::filesystem::file_size(file, error);
    if (error) FailTrades(file.string(), "cannot be read");
    // Checked before reading, so that an oversized file is not loaded into memory. A file of
    // exactly 64 MiB still passes.
    if (size > MaxTradeFileBytes) FailTrades(file.string(), "is larger than 64 MiB");
    std::ifstream in(file, std::ios::binary);
    if (!in) FailTrades(file.string(), "cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ReadTradeFileText(text, file.string());
}

}  // namespace LocalServer
