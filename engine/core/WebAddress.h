#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The authority of a web address: "host[:port]", or "[v6]:port" for an IPv6 literal.
struct WebAuthority {
    std::string host;         // as written, brackets kept for IPv6
    std::optional<int> port;  // 0..65535; none when the address names no port
};

// A whole http or https address taken apart. The parsers refuse blanks and control characters
// anywhere, a backslash in the authority (browsers read it as a slash, so the host would not be
// the one shown) and a port that is empty, not decimal or above 65535; the callers apply their own
// rules to what is left.
struct WebAddress {
    std::string scheme;                   // "http" or "https", lower case
    std::optional<std::string> userInfo;  // before the "@", without it
    WebAuthority authority;
    std::string rest;  // path, query and fragment as written, from the first "/", "?" or "#"

    // The port written, else the scheme's own.
    int Port() const { return authority.port.value_or(scheme == "https" ? 443 : 80); }

    static std::optional<WebAddress> Parse(std::string_view url);
    // An authority without userinfo.
    static std::optional<WebAuthority> ParseAuthority(std::string_view authority);
};

}  // namespace Engine
