#include "app/config/WebUrlConfiguration.h"

#include <optional>

#include "app/config/ConfigurationReader.h"
#include "engine/core/SystemInfo.h"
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

std::optional<int> ParsePort(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port > 65535) return std::nullopt;
    return port;
}

// Nothing for an address that is not absolute, not http or https, has no host or holds blanks or
// control characters.
std::optional<UrlParts> SplitUrl(std::string_view address) {
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;
    const auto schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
    UrlParts parts;
    for (char c : address.substr(0, schemeEnd)) parts.scheme += IsAsciiLetter(c) ? static_cast<char>(c | 0x20) : c;
    if (parts.scheme != "http" && parts.scheme != "https") return std::nullopt;

    std::string_view rest = address.substr(schemeEnd + 3);
    const auto authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);

    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        parts.userInfo = std::string(authority.substr(0, at));
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty() || host == "[]") return std::nullopt;
    parts.host = std::string(host);
    if (!port.empty()) {
        parts.port = ParsePort(port);
        if (!parts.port) return std::nullopt;
    }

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
