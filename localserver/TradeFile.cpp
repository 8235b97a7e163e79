#include "localserver/TradeFile.h"

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <system_error>

namespace LocalServer {
namespace {

using Json = nlohmann::json;

constexpr std::size_t MaxIdLengthOfTrades = 256;
constexpr std::uintmax_t MaxTradeFileBytes = 64ull << 20;

[[noreturn]] void FailTrades(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Item ids and mids come back in answers and key the server's stores: visible ASCII, not empty.
void CheckIdOfTrades(const std::string& id, const std::string& where) {
    if (id.empty() || id.size() > MaxIdLengthOfTrades) FailTrades(where, "must be 1 to 256 characters");
    for (unsigned char c : id)
        if (c <= 0x20 || c >= 0x7f) FailTrades(where, "must be visible ASCII");
}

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
    if (listing.trade_item_id_list_size() > TradeFile::MaxWantedItems)
        FailTrades(where + ".tradeItemIdList", "holds more than " + std::to_string(TradeFile::MaxWantedItems) + " items");
    for (int i = 0; i < listing.trade_item_id_list_size(); ++i)
        CheckIdOfTrades(listing.trade_item_id_list(i), where + ".tradeItemIdList[" + std::to_string(i) + "]");
    const auto open = listing.open_type();
    if (open < pb::TradeOpenType::PUBLIC || open > pb::TradeOpenType::PRIVATE)
        FailTrades(where + ".openType", "must be PUBLIC, FRIEND, FOLLOWER or PRIVATE");
    if (open == pb::TradeOpenType::PRIVATE) CheckIdOfTrades(listing.target_user().mid(), where + ".targetUser.mid");
}

}  // namespace

TradeFile ReadTradeFileText(std::string_view json, const std::string& where) {
    const auto root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) FailTrades(where, "is not JSON");
    if (!root.is_object()) FailTrades(where, "is not an object");
    for (const auto& [key, value] : root.items())
        if (key != "info" && key != "listings" && key != "page_size") FailTrades(where + "." + key, "is not known");

    TradeFile file;
    if (const auto info = root.find("info"); info != root.end())
        file.info = MessageOfTrades<pb::GetTradeInfoResponse>(*info, where + ".info");
    file.info.set_result(pb::GetTradeInfoResponse::SUCCESS);

    if (const auto listings = root.find("listings"); listings != root.end()) {
        if (!listings->is_array()) FailTrades(where + ".listings", "is not an array");
        std::set<std::int64_t> ids;
        for (std::size_t i = 0; i < listings->size(); ++i) {
            const auto at = where + ".listings[" + std::to_string(i) + "]";
            auto listing = MessageOfTrades<pb::TradeInfo>((*listings)[i], at);
            CheckListingOfTrades(listing, at);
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
    return file;
}

TradeFile ReadTradeFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) FailTrades(file.string(), "cannot be read");
    if (size > MaxTradeFileBytes) FailTrades(file.string(), "is larger than 64 MiB");
    std::ifstream in(file, std::ios::binary);
    if (!in) FailTrades(file.string(), "cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ReadTradeFileText(text, file.string());
}

}  // namespace LocalServer
