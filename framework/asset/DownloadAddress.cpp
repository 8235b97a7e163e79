/*
 * Builds download addresses and decides which ones may be requested. Combine only joins text and
 * judges nothing, so its result has to go through IsAllowed before use, as CacheDownloader does.
 * IsAllowed takes https to any host and plain http to the local machine alone.
 */
#include "framework/asset/DownloadAddress.h"

#include <cctype>

#include "framework/core/StringExtension.h"

namespace Brivel::Asset {
namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCaseAddress(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool EqualsNoCaseAddress(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithNoCaseAddress(a, b);
}

// Four dotted decimal parts of 0..255, the first 127.
bool IsLoopbackV4Address(std::string_view host) {
    int parts = 0;
    std::size_t at = 0;
    while (parts < 4) {
        std::size_t digits = 0;
        int value = 0;
        // Stopping at three digits keeps value at 999 or less. In "127.0.0.1234" the last part
        // ends at 123, and the leftover 4 fails the end test below.
        while (at < host.size() && std::isdigit(static_cast<unsigned char>(host[at])) && digits < 3) {
            value = value * 10 + (host[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || value > 255) return false;
        if (parts == 0 && value != 127) return false;
        ++parts;
        if (parts < 4) {
            if (at >= host.size() || host[at] != '.') return false;
            ++at;
        }
    }
    return at == host.size();
}

bool IsLoopbackHostAddress(std::string_view host) {
    if (EqualsNoCaseAddress(host, "localhost") || host == "[::1]") return true;
    return IsLoopbackV4Address(host);
}

}  // namespace

std::string DownloadAddress::Combine(std::string_view baseUrl, std::string_view path) {
    // A path that is already a full address, or starts with a slash, is returned without the base.
    if (baseUrl.empty() || StringExtension::CustomStartsWith(path, "http")) return std::string(path);
    if (path.starts_with('/')) return std::string(path);
    std::string joined(baseUrl);
    if (!joined.ends_with('/')) joined += '/';
    joined += path;
    return joined;
}

bool DownloadAddress::IsAllowed(std::string_view address) {
    // Refuses spaces, control characters and DEL anywhere in the address.
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    bool secure;
    if (StartsWithNoCaseAddress(address, "https://"))
        secure = true;
    else if (StartsWithNoCaseAddress(address, "http://"))
        secure = false;
    else
        return false;
    // 8 and 7 are the lengths of the two scheme prefixes.
    const std::string_view rest = address.substr(secure ? 8 : 7);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // User names and backslashes make the host ambiguous between parsers.
    if (authority.find_first_of("@\\") != std::string_view::npos) return false;
    std::string_view host = authority;
    // A bracketed IPv6 host contains colons itself, so it ends at the bracket and not at the first
    // colon.
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view after = host.substr(close + 1);
        if (!after.empty() && after[0] != ':') return false;
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return false;
    const std::string_view port = authority.substr(host.size());
    if (!port.empty()) {
        // The slice includes its colon, so 2 to 6 characters mean one to five digits: ":8080"
        // passes and a lone ":" does not.
        if (port.size() < 2 || port.size() > 6) return false;
        for (const char c : port.substr(1))
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return secure || IsLoopbackHostAddress(host);
}

}  // namespace Brivel::Asset
