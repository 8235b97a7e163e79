#include "app/config/WebUrlConfiguration.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "app/config/ConfigurationReader.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/WebAddress.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {
namespace {

constexpr std::string_view WebUrlRecordName = "WebUrlConfiguration";

// An absolute http or https address split into the parts it is rebuilt from.
struct UrlParts {
    UrlParts() = default;
    std::string scheme;    // lower case
    std::string userInfo;  // without the "@"
    std::string host;      // brackets kept for IPv6
    std::optional<int> port;
    std::string path;      // "/" at least
    std::string query;     // with its leading "?", or empty
    std::string fragment;  // with its leading "#", or empty
};

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Nothing for an address that is not absolute, not http or https, has no host or holds blanks or
// control characters.
std::optional<UrlParts> SplitUrl(std::string_view address) {
    const std::optional<Engine::WebAddress> parsed = Engine::WebAddress::Parse(address);
    if (!parsed) return std::nullopt;
    UrlParts parts;
    parts.scheme = parsed->scheme;
    parts.userInfo = parsed->userInfo.value_or(std::string());
    parts.host = parsed->authority.host;
    parts.port = parsed->authority.port;
    std::string_view rest = parsed->rest;
    const auto fragmentStart = rest.find('#');
    if (fragmentStart != std::string_view::npos) {
        parts.fragment = std::string(rest.substr(fragmentStart));
        rest = rest.substr(0, fragmentStart);
    }
    const auto queryStart = rest.find('?');
    if (queryStart != std::string_view::npos) {
        parts.query = std::string(rest.substr(queryStart));
        rest = rest.substr(0, queryStart);
    }
    parts.path = rest.empty() ? "/" : std::string(rest);
    return parts;
}

std::string JoinUrl(const UrlParts& parts) {
    std::string url = parts.scheme + "://";
    if (!parts.userInfo.empty()) url += parts.userInfo + "@";
    url += parts.host;
    const int defaultPort = parts.scheme == "https" ? 443 : 80;
    if (parts.port && *parts.port != defaultPort) url += ":" + std::to_string(*parts.port);
    return url + parts.path + parts.query + parts.fragment;
}

// The query grows by text; it starts with "?" whenever it is not empty.
void AppendToQuery(std::string& query, std::string_view text) {
    query += text;
    if (!query.empty() && query.front() != '?') query.insert(0, "?");
}

}  // namespace

WebUrlConfiguration WebUrlConfiguration::FromJson(std::string_view json) {
    WebUrlConfiguration configuration;
    const auto root = ConfigurationReader::Parse(json, WebUrlRecordName);
    if (!root) return configuration;
    const ConfigurationReader reader(*root, WebUrlRecordName);
    for (const auto& entry : reader.Records("items", "WebUrlConfiguration.Item")) {
        Item item;
        // An item of no known page kind could only ever answer Unknown; it is left out.
        if (!entry.Read("pageType", item.pageType)) {
            if (!entry.Has("pageType"))
                Brivel::R7Debug::LogWarning("The configuration " + std::string(WebUrlRecordName) +
                                            ": an item has no \"pageType\"; it is left out.");
            continue;
        }
        entry.Read("url", item.url);
        configuration.items_.push_back(std::move(item));
    }
    return configuration;
}

std::optional<WebUrlConfiguration> WebUrlConfiguration::FromJsonStrict(std::string_view json, std::string& why) {
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("items") || !root["items"].is_array()) {
        why = "is no JSON record {\"items\": [...]}";
        return std::nullopt;
    }
    for (const auto& [key, value] : root.items()) {
        if (key != "items") {
            why = "has an unknown key '" + key + "'";
            return std::nullopt;
        }
    }
    std::vector<Item> items;
    const auto& entries = root["items"];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        const std::string where = "items[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("pageType") || !entry["pageType"].is_string() ||
            !entry.contains("url") || !entry["url"].is_string()) {
            why = where + " needs the texts \"pageType\" and \"url\"";
            return std::nullopt;
        }
        for (const auto& [key, value] : entry.items()) {
            if (key != "pageType" && key != "url") {
                why = where + " has an unknown key '" + key + "'";
                return std::nullopt;
            }
        }
        const auto name = entry["pageType"].get<std::string>();
        const auto page = Engine::Enums::Parse<WebUrlPage>(name);
        if (!page || *page == WebUrlPage::Unknown) {
            why = where + " names no page kind: '" + name + "'";
            return std::nullopt;
        }
        items.emplace_back(*page, entry["url"].get<std::string>());
    }
    return WebUrlConfiguration(std::move(items));
}

std::shared_ptr<const WebUrlConfiguration> WebUrlConfiguration::Load(std::string_view path) {
    auto text = ConfigurationReader::LoadText(path, WebUrlRecordName);
    if (!text) return nullptr;
    return std::make_shared<const WebUrlConfiguration>(FromJson(*text));
}

bool WebUrlConfiguration::TryGet(WebUrlPage pageType, std::string& url) const {
    for (const auto& item : items_) {
        if (item.pageType == pageType) {
            url = item.url;
            return true;
        }
    }
    url.clear();
    return false;
}

std::string WebUrlConfiguration::GetUrlWithUserInfo(WebUrlPage pageType, std::string_view mid,
                                                    std::string_view userId, std::string_view name) const {
    std::string address;
    if (!TryGet(pageType, address) || address.empty()) return {};
    auto parts = SplitUrl(address);
    if (!parts) {
        Brivel::R7Debug::LogError("The web page " + Engine::Enums::ToString(pageType) +
                                  " has no absolute http or https address; it is not opened.");
        return {};
    }

    std::string& query = parts->query;
    if (!name.empty()) {
        // The page's own query values stay whole: the first added pair gets its separator.
        if (query.size() > 1 && query.back() != '&') query += '&';
        AppendToQuery(query, "name=" + UrlEncode(name));
    }
    if (!mid.empty()) AppendToQuery(query, "&mid=" + UrlEncode(mid));
    if (!userId.empty()) AppendToQuery(query, "&pid=" + UrlEncode(userId));
    AppendToQuery(query, "&os=" + UrlEncode(Engine::SystemInfo::operatingSystem()));
    AppendToQuery(query, "&app_ver=" + UrlEncode(Engine::SystemInfo::appVersion()));
    AppendToQuery(query, "&model=" + UrlEncode(Engine::SystemInfo::deviceModel()));
    return JoinUrl(*parts);
}

std::string WebUrlConfiguration::UrlEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string encoded;
    encoded.reserve(text.size());
    for (unsigned char c : text) {
        if (IsAsciiLetter(static_cast<char>(c)) || IsDigit(static_cast<char>(c)) || c == '!' || c == '(' ||
            c == ')' || c == '*' || c == '-' || c == '.' || c == '_') {
            encoded += static_cast<char>(c);
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0f];
        }
    }
    return encoded;
}

}  // namespace Tamsine
