// Taking whole http and https addresses and bare authorities apart: scheme, userinfo, host and
// port, and the addresses refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/WebAddress.h"

namespace WebAddressTesting {

using Engine::WebAddress;

// Runs each row through WebAddress::Parse. Where the parse should fail, the remaining columns are
// filler and are not compared.
TEST(WebAddressTest, WholeAddressesSplitIntoSchemeUserInfoHostPortAndRest) {
    struct Case {
        const char* url;
        bool parses;
        const char* scheme;
        std::optional<std::string> userInfo;
        const char* host;
        // The port as written in the address, or nullopt when there is none. A written 0 is a real
        // value and must not be taken for a missing port.
        std::optional<int> port;
        // What Port() returns: the written port if there is one, otherwise 443 for https or 80 for
        // http. With ":0" it stays 0 and does not fall back to 443.
        int effectivePort;
        // Everything from the first '/', '?' or '#' after the authority, delimiter included. It is
        // empty when the address ends with the host.
        const char* rest;
    };
    const Case cases[] = {
        {"https://a.test/p?q=1#f", true, "https", std::nullopt, "a.test", std::nullopt, 443, "/p?q=1#f"},
        {"HTTP://A.Test", true, "http", std::nullopt, "A.Test", std::nullopt, 80, ""},
        {"http://a.test?x", true, "http", std::nullopt, "a.test", std::nullopt, 80, "?x"},
        {"http://a.test#top", true, "http", std::nullopt, "a.test", std::nullopt, 80, "#top"},
        {"https://a.test:0/", true, "https", std::nullopt, "a.test", 0, 0, "/"},
        {"https://a.test:65535/", true, "https", std::nullopt, "a.test", 65535, 65535, "/"},
        {"https://a.test:08080/", true, "https", std::nullopt, "a.test", 8080, 8080, "/"},
        {"https://a.test:000080/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://a.test:65536/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://a.test:/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://a.test:8x/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://a.test:-1/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://a:b:80/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"http://[::1]:8080/x", true, "http", std::nullopt, "[::1]", 8080, 8080, "/x"},
        {"http://[::1]/", true, "http", std::nullopt, "[::1]", std::nullopt, 80, "/"},
        {"http://[::1/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"http://[]/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"http://[::1]x/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://me:pw@a.test/", true, "https", "me:pw", "a.test", std::nullopt, 443, "/"},
        {"https://a@b@c.test/", true, "https", "a@b", "c.test", std::nullopt, 443, "/"},
        {"https://@a.test/", true, "https", "", "a.test", std::nullopt, 443, "/"},
        {"https://a.test\\@b.test/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://a.test\\b/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://a.test/\\path", true, "https", std::nullopt, "a.test", std::nullopt, 443, "/\\path"},
        {"https:///path", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://me@/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://:80/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"ftp://a.test/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"javascript:alert(1)", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"//a.test/", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"a.test", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://a.test/a b", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {"https://a.test/\n", false, "", std::nullopt, "", std::nullopt, 0, ""},
        {" https://a.test/", false, "", std::nullopt, "", std::nullopt, 0, ""},
    };
    for (const Case& c : cases) {
        // Adds the address to any failure message, since the expectations below are the same lines
        // for every row.
        SCOPED_TRACE(c.url);
        const std::optional<WebAddress> address = WebAddress::Parse(c.url);
        // A fatal check: on a mismatch the test ends here, before an empty optional could be
        // dereferenced below.
        ASSERT_EQ(address.has_value(), c.parses);
        if (!address) continue;
        EXPECT_EQ(address->scheme, c.scheme);
        EXPECT_EQ(address->userInfo, c.userInfo);
        EXPECT_EQ(address->authority.host, c.host);
        EXPECT_EQ(address->authority.port, c.port);
        EXPECT_EQ(address->Port(), c.effectivePort);
        EXPECT_EQ(address->rest, c.rest);
    }
}

TEST(WebAddressTest, ABareAuthorityHasNoUserInfoBlankOrBackslash) {
    struct Case {
        const char* authority;
        bool parses;
        const char* host;
        std::optional<int> port;
    };
    // The port rules match those for whole addresses: a colon with no digits and a value above
    // 65535 both refuse the entire authority rather than dropping the port.
    const Case cases[] = {
        {"a.test", true, "a.test", std::nullopt},
        {"a.test:8443", true, "a.test", 8443},
        {"[fe80::1]:443", true, "[fe80::1]", 443},
        {"me@a.test", false, "", std::nullopt},
        {"a.test\\b", false, "", std::nullopt},
        {"a .test", false, "", std::nullopt},
        {"a.test:", false, "", std::nullopt},
        {"a.test:99999", false, "", std::nullopt},
        {"", false, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.authority);
        const auto authority = WebAddress::ParseAuthority(c.authority);
        ASSERT_EQ(authority.has_value(), c.parses);
        if (!authority) continue;
        EXPECT_EQ(authority->host, c.host);
        // With no scheme there is no default to fill in, so "a.test" leaves the port at nullopt.
        EXPECT_EQ(authority->port, c.port);
    }
}

}  // namespace WebAddressTesting
