/*
 * Splits an http or https address into its parts, or gives nullopt if a part breaks a rule. Parse
 * takes off the scheme, then the path and what follows, then the user info, and hands the
 * remaining authority to ParseAuthority, which can also be called alone. The host is copied as
 * written, without lower-casing.
 */
#include "engine/core/WebAddress.h"

namespace Engine {

namespace {

// Takes unsigned char so that bytes from 0x80 up are not negative and do not count as control
// characters.
bool IsBlankOrControlOfWebAddress(unsigned char c) { return c <= 0x20 || c == 0x7F; }

std::optional<int> PortOfWebAddress(std::string_view text) {
    // Five digits are enough for 65535 and keep the sum within int; leading zeros count, so 00080
    // is 80 but 000080 is refused.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<WebAuthority> WebAddress::ParseAuthority(std::string_view authority) {
    for (const unsigned char c : authority)
        if (IsBlankOrControlOfWebAddress(c) || c == '\\' || c == '@') return std::nullopt;
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    // Brackets are handled first because an IPv6 literal holds colons itself; close == 1 means
    // empty brackets.
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        const std::string_view after = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            hasPort = true;
            port = after.substr(1);
        }
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon, so an IPv6 literal without brackets ends up refused: its
        // further colons land in the port text.
        hasPort = true;
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.empty()) return std::nullopt;
    WebAuthority parsed{std::string(host), std::nullopt};
    if (hasPort) {
        parsed.port = PortOfWebAddress(port);
        if (!parsed.port) return std::nullopt;
    }
    return parsed;
}

std::optional<WebAddress> WebAddress::Parse(std::string_view url) {
    for (const unsigned char c : url)
        if (IsBlankOrControlOfWebAddress(c)) return std::nullopt;
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    WebAddress address;
    for (const char c : url.substr(0, schemeEnd))
        address.scheme += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (address.scheme != "http" && address.scheme != "https") return std::nullopt;
    std::string_view rest = url.substr(schemeEnd + 3);
    // The authority is cut off before the search for @, so an @ in the path or query is not taken
    // for user info.
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    if (authorityEnd != std::string_view::npos) address.rest = std::string(rest.substr(authorityEnd));
    // The last @ decides: in u@v@host the user info is u@v.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        address.userInfo = std::string(authority.substr(0, at));
        authority.remove_prefix(at + 1);
        if (address.userInfo->find('\\') != std::string::npos) return std::nullopt;
    }
    auto parsed = ParseAuthority(authority);
    if (!parsed) return std::nullopt;
    address.authority = std::move(*parsed);
    return address;
}

}  // namespace Engine
