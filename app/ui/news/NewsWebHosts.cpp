#include "app/ui/news/NewsWebHosts.h"

#include <optional>
#include <string>

#include "engine/core/Settings.h"

namespace Tamsine::UI::News {

namespace {

char LowerOfNewsHosts(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerTextOfNewsHosts(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerOfNewsHosts(c);
    return out;
}

bool StartsWithNoCaseOfNewsHosts(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (LowerOfNewsHosts(text[i]) != prefix[i]) return false;
    return true;
}

std::string_view TrimOfNewsHosts(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The lower-cased host of a whole http or https address; nothing for any other text. A browser
// ends the authority at a backslash too, so "https://a.test\@b.test" is a page on a.test.
std::optional<std::string> HostOfNewsAddress(std::string_view url) {
    std::size_t start = 0;
    if (StartsWithNoCaseOfNewsHosts(url, "https://")) start = 8;
    else if (StartsWithNoCaseOfNewsHosts(url, "http://")) start = 7;
    else return std::nullopt;
    for (const unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return std::nullopt;
    std::string_view authority = url.substr(start);
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty() && port.front() != ':') return std::nullopt;
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    if (!port.empty()) {
        port.remove_prefix(1);
        for (const char c : port)
            if (c < '0' || c > '9') return std::nullopt;
    }
    // An escaped host names what it decodes to, which the list never spells that way.
    if (host.empty() || host.find('%') != std::string_view::npos) return std::nullopt;
    return LowerTextOfNewsHosts(host);
}

}  // namespace

bool NewsWebHosts::Allows(std::string_view url) {
    return Allows(url, Engine::Settings::GetOr(SettingName, ""));
}

bool NewsWebHosts::Allows(std::string_view url, std::string_view hostsSetting) {
    const std::optional<std::string> host = HostOfNewsAddress(url);
    if (!host) return false;
    if (TrimOfNewsHosts(hostsSetting).empty()) return true;
    std::string_view list = hostsSetting;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view entry = TrimOfNewsHosts(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (!entry.empty() && LowerTextOfNewsHosts(entry) == *host) return true;
    }
    return false;
}

bool NewsWebHosts::IsRestricted() { return !TrimOfNewsHosts(Engine::Settings::GetOr(SettingName, "")).empty(); }

}  // namespace Tamsine::UI::News
