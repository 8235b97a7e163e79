/*
 * Decides whether an address may be loaded by reducing it, the service address and the listed
 * hosts to origins of scheme, lower-case host and explicit port, then comparing those. The learned
 * hosts live in the player preferences as one comma-separated text: NoteServiceAddress rewrites
 * it, IsAllowed parses it when the setting is empty and the service's own host does not match, and
 * ResetLearned deletes it. No state is kept here between calls. An address that yields no origin
 * is refused, and so is everything while the service address yields none.
 */
#include "app/asset/GifHosts.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <tuple>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Settings.h"
#include "engine/core/WebAddress.h"
#include "engine/storage/PlayerPrefs.h"

namespace Tamsine {

namespace {

// The port is the resolved one, so an address that leaves out the default port equals one that
// spells it. The ordering serves std::set, which also drops duplicates.
struct Origin {
    std::string scheme;
    std::string host;
    int port = 0;
    friend bool operator<(const Origin& a, const Origin& b) {
        return std::tie(a.scheme, a.host, a.port) < std::tie(b.scheme, b.host, b.port);
    }
};

std::string LowerOfGifHosts(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view TrimOfGifHosts(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

int DefaultPortOfGifHosts(std::string_view scheme) { return scheme == "https" ? 443 : 80; }

// "host[:port]" or "[v6]:port" with a port from 1; nothing for anything else.
std::optional<Origin> OriginOfGifAuthority(const Engine::WebAuthority& authority, std::string scheme) {
    if (authority.port == 0) return std::nullopt;
    // Worked out before the next line moves scheme away; without a port in the address it is 443
    // for https and 80 otherwise.
    const int port = authority.port.value_or(DefaultPortOfGifHosts(scheme));
    return Origin{std::move(scheme), LowerOfGifHosts(authority.host), port};
}

std::optional<Origin> AuthorityOfGifHosts(std::string_view authority, std::string_view scheme) {
    const std::optional<Engine::WebAuthority> parsed = Engine::WebAddress::ParseAuthority(authority);
    if (!parsed) return std::nullopt;
    return OriginOfGifAuthority(*parsed, std::string(scheme));
}

// Only http and https addresses without userinfo have an origin here.
std::optional<Origin> OriginOfGifHosts(std::string_view url) {
    const std::optional<Engine::WebAddress> address = Engine::WebAddress::Parse(url);
    if (!address || address->userInfo) return std::nullopt;
    return OriginOfGifAuthority(address->authority, address->scheme);
}

// Learned hosts are kept in the preferences, so that a sticker stored in an earlier run on the
// service's media host still loads before the service has answered in this one.
constexpr std::string_view LearnedKeyOfGifHosts = "GifHosts.Learned";
constexpr std::size_t MaxLearnedOfGifHosts = 32;

// The port is written even when it is the default, so the stored text does not depend on default
// ports.
std::string TextOfGifHosts(const Origin& origin) {
    return origin.scheme + "://" + origin.host + ":" + std::to_string(origin.port);
}

std::set<Origin> LearnedOfGifHosts() {
    std::set<Origin> learned;
    const std::string stored = Engine::PlayerPrefs::GetString(LearnedKeyOfGifHosts);
    std::string_view list = stored;
    // The limit is tested on the size of the set, so entries that do not parse, or repeat an
    // earlier one, do not use it up.
    while (!list.empty() && learned.size() < MaxLearnedOfGifHosts) {
        const std::size_t comma = list.find(',');
        if (const std::optional<Origin> origin = OriginOfGifHosts(list.substr(0, comma))) learned.insert(*origin);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return learned;
}

std::string BaseUrlOfGifHosts() { return Engine::Settings::GetOr("GifBaseUrl", ""); }

}  // namespace

bool GifHosts::IsAllowed(std::string_view url) {
    return IsAllowed(url, BaseUrlOfGifHosts(), Engine::Settings::GetOr("GifHosts", ""));
}

bool GifHosts::IsAllowed(std::string_view url, std::string_view baseUrl, std::string_view hostsSetting) {
    const std::optional<Origin> base = OriginOfGifHosts(baseUrl);
    const std::optional<Origin> target = OriginOfGifHosts(url);
    if (!base || !target || target->scheme != base->scheme) return false;
    const auto same = [&](const Origin& allowed) { return allowed.host == target->host && allowed.port == target->port; };
    // A setting of nothing but spaces selects the default list. Any other text replaces that list
    // whole, so the service's own host must then be named in it to pass.
    if (TrimOfGifHosts(hostsSetting).empty()) {
        if (same(*base)) return true;
        // A host learned under another scheme stays stored but does not count while the service
        // uses this one.
        const std::set<Origin> learned = LearnedOfGifHosts();
        return std::any_of(learned.begin(), learned.end(),
                           [&](const Origin& host) { return host.scheme == base->scheme && same(host); });
    }
    std::string_view list = hostsSetting;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view entry = TrimOfGifHosts(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        // An entry carries no scheme, so its default port follows the service's: a bare host means
        // port 443 under https.
        if (const std::optional<Origin> allowed = AuthorityOfGifHosts(entry, base->scheme); allowed && same(*allowed))
            return true;
    }
    return false;
}

void GifHosts::NoteServiceAddress(std::string_view url) {
    const std::optional<Origin> base = OriginOfGifHosts(BaseUrlOfGifHosts());
    const std::optional<Origin> target = OriginOfGifHosts(url);
    if (!base || !target || target->scheme != base->scheme) return;
    std::set<Origin> learned = LearnedOfGifHosts();
    // A full list takes no newcomer and drops no old host. Returning here also spares a write when
    // the host is already known.
    if (learned.contains(*target) || learned.size() >= MaxLearnedOfGifHosts) return;
    learned.insert(*target);
    std::string text;
    for (const Origin& origin : learned) text += (text.empty() ? "" : ",") + TextOfGifHosts(origin);
    try {
        Engine::PlayerPrefs::SetString(LearnedKeyOfGifHosts, text);
        Engine::PlayerPrefs::Save();
    } catch (const Engine::IOException&) {
        Engine::Debug::LogWarning("The GIF service's hosts could not be stored; they are known for this run only.");
    }
}

void GifHosts::ResetLearned() {
    Engine::PlayerPrefs::DeleteKey(LearnedKeyOfGifHosts);
}

}  // namespace Tamsine
