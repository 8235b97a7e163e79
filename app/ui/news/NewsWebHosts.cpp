#include "app/ui/news/NewsWebHosts.h"

#include <optional>
#include <string>

#include "engine/core/Settings.h"
#include "engine/core/WebAddress.h"

namespace Tamsine::UI::News {

namespace {

char LowerOfNewsHosts(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerTextOfNewsHosts(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerOfNewsHosts(c);
    return out;
}

std::string_view TrimOfNewsHosts(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The lower-cased host of a whole http or https address; nothing for any other text, and for
// userinfo or a backslash before the host, which make the host shown differ from the one opened.
std::optional<std::string> HostOfNewsAddress(std::string_view url) {
    const std::optional<Engine::WebAddress> address = Engine::WebAddress::Parse(url);
    if (!address || address->userInfo) return std::nullopt;
    const std::string& host = address->authority.host;
    // An escaped host names what it decodes to, which the list never spells that way.
    if (host.find('%') != std::string::npos) return std::nullopt;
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
