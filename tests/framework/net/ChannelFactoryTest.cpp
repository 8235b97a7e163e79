/*
 * Feeds a table of address strings to CreateChannel and ParseChannelAddress. The first must return
 * a channel for an accepted address, or null plus one logged error that names the address; the
 * second must give the target and security flag of the accepted ones. The verdict rests on the
 * text alone, as creating a gRPC channel does not connect.
 */
#include <gtest/gtest.h>

#include <grpcpp/channel.h>

#include <string>

#include "tests/support/LogCapture.h"
#include "framework/net/ChannelFactory.h"

namespace {

using namespace Brivel::Net;

TEST(ChannelFactoryTest, AnAddressOpensAChannelByItsScheme) {
    struct Case {
        const char* address;
        bool opens;
        // Host and port with the scheme's default port filled in, 443 for https and 80 for http,
        // and a trailing slash dropped. Compared for accepted rows alone.
        const char* target;
        bool secure;
    };
    const Case cases[] = {
        {"https://game.example.com:443", true, "game.example.com:443", true},
        {"https://game.example.com", true, "game.example.com:443", true},
        {"HTTPS://Game.Example.com:8443/", true, "Game.Example.com:8443", true},
        {"https://10.0.0.8:50051", true, "10.0.0.8:50051", true},
        {"http://127.0.0.1:50051", true, "127.0.0.1:50051", false},
        {"http://127.8.9.10:1", true, "127.8.9.10:1", false},
        {"http://localhost:8080", true, "localhost:8080", false},
        {"http://LOCALHOST", true, "LOCALHOST:80", false},
        {"http://[::1]:50051", true, "[::1]:50051", false},
        // Plain text anywhere but loopback would send the token in the clear.
        {"http://game.example.com:80", false, "", false},
        {"http://10.0.0.8:50051", false, "", false},
        {"http://128.0.0.1:1", false, "", false},
        {"http://[::2]:1", false, "", false},
        {"http://localhost.example.com:1", false, "", false},
        {"http://127.0.0.1.example.com:1", false, "", false},
        // Not an address of a server API.
        {"", false, "", false},
        {"127.0.0.1:50051", false, "", false},
        {"dns:///127.0.0.1:50051", false, "", false},
        {"unix:/tmp/socket", false, "", false},
        {"ftp://127.0.0.1:21", false, "", false},
        {"https://", false, "", false},
        {"https://:443", false, "", false},
        {"https://host:0", false, "", false},
        {"https://host:65536", false, "", false},
        {"https://host:12x", false, "", false},
        {"https://host:", false, "", false},
        {"https://host/path", false, "", false},
        {"https://user@host:443", false, "", false},
        {"https://host:443?x=1", false, "", false},
        {"https://[::1:443", false, "", false},
        {"https://ho st:443", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Engine::Testing::LogCapture log;
        auto channel = CreateChannel(c.address);
        EXPECT_EQ(channel != nullptr, c.opens);
        // A refusal is logged once; an opened channel logs nothing.
        EXPECT_EQ(log.Count(Engine::LogType::Error), c.opens ? 0u : 1u);
        if (!c.opens) {
            EXPECT_TRUE(log.Contains(c.address));
        }
        auto parsed = ParseChannelAddress(c.address);
        if (c.opens) {
            // Asserted because the next lines dereference the result; a failure here ends the
            // whole table, not this row alone.
            ASSERT_TRUE(parsed);
            EXPECT_EQ(parsed->Target(), c.target);
            EXPECT_EQ(parsed->secure, c.secure);
        }
    }
}

}  // namespace
