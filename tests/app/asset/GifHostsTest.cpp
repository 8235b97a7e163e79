#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/GifData.h"
#include "app/asset/GifHosts.h"
#include "app/asset/GifLoader.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "localserver/GifEncoder.h"
#include "localserver/HttpServer.h"

namespace Tamsine {
namespace GifHostsTesting {

TEST(GifHostsTest, OnlyTheListedHostsWithTheServicesSchemeAndPortAreAllowed) {
    GifHosts::ResetLearned();
    struct Case {
        const char* url;
        const char* base;
        const char* setting;
        bool allowed;
    };
    const Case cases[] = {
        // The default list: the service's own host.
        {"https://gifs.example/media/a/200w.gif", "https://gifs.example", "", true},
        {"https://GIFS.example:443/media/a/200w.gif", "https://gifs.example", "", true},
        {"https://gifs.example:8443/media/a/200w.gif", "https://gifs.example", "", false},
        {"http://gifs.example/media/a/200w.gif", "https://gifs.example", "", false},
        {"https://other.example/media/a/200w.gif", "https://gifs.example", "", false},
        {"https://gifs.example.evil.example/a.gif", "https://gifs.example", "", false},
        {"https://user@gifs.example/a.gif", "https://gifs.example", "", false},
        {"file:///etc/passwd", "https://gifs.example", "", false},
        {"gifs.example/a.gif", "https://gifs.example", "", false},
        {"", "https://gifs.example", "", false},
        // A loopback service allows its http host and port, and no other port.
        {"http://127.0.0.1:5123/media/a/giphy.gif", "http://127.0.0.1:5123", "", true},
        {"http://127.0.0.1:5124/media/a/giphy.gif", "http://127.0.0.1:5123", "", false},
        // No service address: nothing.
        {"https://gifs.example/a.gif", "", "", false},
        // The setting replaces the default list; ports default to the scheme's.
        {"https://media.example/a.gif", "https://api.example", "api.example, media.example", true},
        {"https://media.example:443/a.gif", "https://api.example", "media.example", true},
        {"https://media.example:444/a.gif", "https://api.example", "media.example", false},
        {"https://media.example:444/a.gif", "https://api.example", "media.example:444", true},
        {"https://api.example/a.gif", "https://api.example", "media.example", false},
        {"http://media.example/a.gif", "https://api.example", "media.example:80", false},
        {"https://media.example/a.gif", "https://api.example", "media.example:99999,bad host", false},
    };
    for (const Case& c : cases) EXPECT_EQ(GifHosts::IsAllowed(c.url, c.base, c.setting), c.allowed) << c.url << " | " << c.setting;
}

class GifHostsLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        small = LocalServer::EncodeSolidGif(10, 6, {{255, 0, 0}}, 5);
        wide = LocalServer::EncodeSolidGif(600, 4, {{0, 255, 0}}, 5);
        server.Route("/g/", [this](const LocalServer::RouteRequest& request) {
            ++hits;
            return LocalServer::RouteResponse{200, request.path.find("wide") != std::string::npos ? wide : small,
                                              "image/gif"};
        });
        server.Start();
        setenv("PLUMETTA_GIFBASEURL", server.BaseUrl().c_str(), 1);
        unsetenv("PLUMETTA_GIFHOSTS");
        Engine::Settings::Reload();
        GifHosts::ResetLearned();
        loader = std::make_unique<GifLoader>(client, "", paths.temporaryCachePath() / "gif", 10,
                                             Brivel::Asset::ParallelLoadParam{5, 5, 0, 0});
    }
    void TearDown() override {
        loader.reset();
        server.Stop();
        unsetenv("PLUMETTA_GIFBASEURL");
        Engine::Settings::Reload();
    }
    // The one answer of a posted-GIF load, once it came.
    std::shared_ptr<GifData> Load(const std::string& url) {
        bool completed = false;
        std::shared_ptr<GifData> answer;
        Engine::Disposable subscription = loader->LoadPostedAsync(url).Subscribe(
            [&](const std::shared_ptr<GifData>& data) { answer = data; }, [&] { completed = true; });
        for (int frame = 0; frame < 3000 && !completed; ++frame) {
            clock.PumpUntil([&] { return completed; }, 0.01);
            clock.Advance();
        }
        EXPECT_TRUE(completed) << url;
        subscription.Dispose();
        return answer;
    }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    std::string small;
    std::string wide;
    std::atomic<int> hits{0};
    LocalServer::HttpServer server{LocalServer::HttpServerOptions{}};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<GifLoader> loader;
};

TEST_F(GifHostsLoaderTest, APostedGifLoadsFromTheServiceHostAndNothingElseIsFetched) {
    const std::string base = server.BaseUrl();
    const std::string otherPort = "http://127.0.0.1:" + std::to_string(server.port() == 65535 ? 1 : server.port() + 1);
    const std::vector<std::string> refusals{otherPort + "/g/a.gif", "file:///g/a.gif",
                                            "https://127.0.0.1:" + std::to_string(server.port()) + "/g/a.gif",
                                            "http://localhost.example/g/a.gif"};
    for (const std::string& refused : refusals) {
        EXPECT_EQ(Load(refused), nullptr) << refused;
        EXPECT_TRUE(loader->requests().empty()) << refused;
    }
    EXPECT_EQ(hits.load(), 0);

    const std::shared_ptr<GifData> shown = Load(base + "/g/a.gif");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->Frames.empty());
    // Wider than a posted GIF may be: fetched, but not shown.
    EXPECT_EQ(Load(base + "/g/wide.gif"), nullptr);

    // The setting narrows the list to what it names.
    setenv("PLUMETTA_GIFHOSTS", "media.example", 1);
    Engine::Settings::Reload();
    EXPECT_EQ(Load(base + "/g/b.gif"), nullptr);
    unsetenv("PLUMETTA_GIFHOSTS");
    Engine::Settings::Reload();
}

}  // namespace GifHostsTesting
}  // namespace Tamsine
