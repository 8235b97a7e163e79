/*
 * Turns the routes document into a list of checked entries and picks the build an app version is
 * served from. Parse checks the size and the outer shape, then hands each element to RoutesItem;
 * the first problem ends the whole parse with a FormatException, so a caller gets the full list or
 * nothing. First and SelectDefault scan from the front, which makes document order the priority,
 * and they return pointers into items that last only while that vector is unchanged.
 */
#include "framework/asset/ManifestRoutes.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/OutsideJson.h"

namespace Brivel::Asset {

namespace {

[[noreturn]] void RefuseRoutes(const std::string& reason) {
    throw Engine::FormatException("The manifest routes are not valid: " + reason + ".");
}

std::string RoutesText(const nlohmann::json& value, const char* member, std::size_t index) {
    if (value.is_null()) return {};
    if (!value.is_string()) RefuseRoutes("\"" + std::string(member) + "\" of item " + std::to_string(index) + " is not a text");
    return value.get<std::string>();
}

ManifestItem RoutesItem(const nlohmann::json& json, std::size_t index) {
    if (!json.is_object()) RefuseRoutes("item " + std::to_string(index) + " is not an object");
    ManifestItem item;
    if (auto it = json.find("type"); it != json.end() && !it->is_null()) {
        if (!it->is_number_integer()) RefuseRoutes("\"type\" of item " + std::to_string(index) + " is not a whole number");
        // An unsigned value above the int64 range would wrap in the signed read below:
        // 18446744073709551615 becomes -1 and would pass the range test, so it is caught here.
        const bool tooLarge = it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX);
        const auto value = it->get<std::int64_t>();
        if (tooLarge || value < INT32_MIN || value > INT32_MAX) RefuseRoutes("\"type\" of item " + std::to_string(index) + " is out of range");
        // The number is not compared with the named kinds: a 9 is kept, ToJson writes it back as
        // 9, and SelectDefault passes over it.
        item.type = static_cast<ManifestType>(static_cast<std::int32_t>(value));
    }
    if (auto it = json.find("hash"); it != json.end()) item.hash = RoutesText(*it, "hash", index);
    // Empty means no hash and is let through, since First and SelectDefault skip such an entry.
    if (!item.hash.empty() && !ManifestRoutes::IsValidHash(item.hash))
        RefuseRoutes("\"hash\" of item " + std::to_string(index) + " is not hexadecimal digits");
    if (auto it = json.find("version"); it != json.end()) item.version = RoutesText(*it, "version", index);
    if (auto it = json.find("targets"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) RefuseRoutes("\"targets\" of item " + std::to_string(index) + " is not an array");
        for (const auto& target : *it) item.targets.push_back(RoutesText(target, "targets", index));
    }
    return item;
}

}  // namespace

ManifestRoutes ManifestRoutes::Parse(std::string_view text) {
    // Measured before parsing, so an oversized text costs no parsing work.
    if (text.size() > MaxBytes) RefuseRoutes("the document is larger than 64 KiB");
    nlohmann::json json;
    try {
        json = Engine::OutsideJson::Parse(text);
    } catch (const nlohmann::json::exception& e) {
        RefuseRoutes(std::string("it is not JSON (") + e.what() + ")");
    }
    if (!json.is_object()) RefuseRoutes("the document is not an object");
    ManifestRoutes routes;
    if (auto it = json.find("items"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) RefuseRoutes("\"items\" is not an array");
        if (it->size() > MaxItems) RefuseRoutes("it holds more than " + std::to_string(MaxItems) + " items");
        routes.items.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) routes.items.push_back(RoutesItem((*it)[i], i));
    }
    return routes;
}

bool ManifestRoutes::IsValidHash(std::string_view hash) {
    return !hash.empty() && std::all_of(hash.begin(), hash.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

std::string ManifestRoutes::ToJson() const {
    // ordered_json keeps members in insertion order, where plain json would sort them by name and
    // put hash first.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& item : this->items) {
        nlohmann::ordered_json entry;
        entry["type"] = static_cast<std::int32_t>(item.type);
        entry["hash"] = item.hash;
        entry["version"] = item.version;
        entry["targets"] = item.targets;
        items.push_back(std::move(entry));
    }
    nlohmann::ordered_json document;
    document["items"] = std::move(items);
    return document.dump();
}

const ManifestItem* ManifestRoutes::First(ManifestType type) const {
    for (const auto& item : items)
        if (item.type == type && !item.hash.empty()) return &item;
    return nullptr;
}

// With a Default entry a1 ahead of a Version entry b2 for "1.2", the version "1.2" gets b2 and
// "1.2.0" gets a1: the Version scan covers the whole list before Default is considered.
const ManifestItem* ManifestRoutes::SelectDefault(std::string_view appVersion) const {
    for (const auto& item : items)
        if (item.type == ManifestType::Version && item.version == appVersion && !item.hash.empty()) return &item;
    return First(ManifestType::Default);
}

}  // namespace Brivel::Asset
