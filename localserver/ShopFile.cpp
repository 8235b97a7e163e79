#include "localserver/ShopFile.h"

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>

namespace LocalServer {
namespace {

using Json = nlohmann::json;

constexpr std::size_t MaxIdLengthOfShops = 256;

[[noreturn]] void FailShops(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Ids are keys of the server's stores and come back in answers: visible ASCII, not empty.
void CheckIdOfShops(const std::string& id, const std::string& where) {
    if (id.empty() || id.size() > MaxIdLengthOfShops) FailShops(where, "must be 1 to 256 characters");
    for (unsigned char c : id)
        if (c <= 0x20 || c >= 0x7f) FailShops(where, "must be visible ASCII");
}

pb::ShopDetail DetailOfShops(const Json& value, const std::string& where) {
    if (!value.is_object()) FailShops(where, "is not an object");
    pb::ShopDetail detail;
    google::protobuf::util::JsonParseOptions options;
    options.ignore_unknown_fields = false;
    const auto status = google::protobuf::util::JsonStringToMessage(value.dump(), &detail, options);
    if (!status.ok()) FailShops(where, std::string(status.message()));
    CheckIdOfShops(detail.shop_id(), where + ".shopId");
    for (int i = 0; i < detail.rental_item_id_list_size(); ++i)
        CheckIdOfShops(detail.rental_item_id_list(i), where + ".rentalItemIdList[" + std::to_string(i) + "]");
    return detail;
}

ShopEntry EntryOfShops(const Json& entry, const std::string& where) {
    if (!entry.is_object()) FailShops(where, "is not an object");
    for (const auto& [key, value] : entry.items())
        if (key != "detail" && key != "withdrawn") FailShops(where, "unknown member " + key);
    if (!entry.contains("detail")) FailShops(where, "has no detail");
    ShopEntry shop;
    shop.detail = DetailOfShops(entry["detail"], where + ".detail");
    if (entry.contains("withdrawn")) {
        if (!entry["withdrawn"].is_boolean()) FailShops(where + ".withdrawn", "is not true or false");
        shop.withdrawn = entry["withdrawn"].get<bool>();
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
        const auto [taken, isNew] = indexOfId.emplace(shop.detail.shop_id(), i);
        if (!isNew)
            FailShops(at, "the shop id " + shop.detail.shop_id() + " is taken by " + where + "[" +
                              std::to_string(taken->second) + "]");
        shops.push_back(std::move(shop));
    }
    return shops;
}

std::vector<ShopEntry> ReadShopEntriesText(std::string_view json, const std::string& where) {
    const auto document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded()) FailShops(where, "is not JSON");
    return ReadShopEntries(document, where);
}

}  // namespace LocalServer
