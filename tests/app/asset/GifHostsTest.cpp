/*
 * Checks which addresses GifHosts lets a GIF be loaded from, and how GifLoader applies that rule
 * and the size caps to posted GIFs while unposted loads of the same address still work. The first
 * tests ask GifHosts directly, with explicit arguments or through settings and the preferences
 * file. The others drive a real loader against a local server that counts its requests, so a
 * refusal, a cache hit and a shared download can be told apart. Settings come from environment
 * variables and are reloaded after each change, and learned hosts outlive a test unless they are
 * reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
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
#include "engine/storage/PlayerPrefs.h"
#include "localserver/GifEncoder.h"
#include "localserver/HttpServer.h"

namespace Tamsine {
namespace GifHostsTesting {

namespace fs = std::filesystem;

TEST(GifHostsTest, OnlyTheListedHostsWithTheServicesSchemeAndPortAreAllowed) {
    // Starts with no learned hosts, so the answers rest on the three columns of the table alone.
    GifHosts::ResetLearned();
    // The first three fields are the arguments of IsAllowed: the address asked for, the service's
    // address and the host setting. The service's address fixes the scheme, so with an https
    // service the entry media.example:80 does not admit an http address. An entry without a port
    // means the scheme's own: media.example matches :443, while :444 must be written out.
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

// A GIF of `count` full frames in two alternating colours.
std::string FramesGif(int width, int height, int count) {
    // Each frame holds one colour index per pixel, 0 for even frames and 1 for odd ones, so
    // neighbouring frames always differ. The width is widened to size_t before the product is
    // formed.
    std::vector<LocalServer::GifFrame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back({std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, static_cast<std::uint8_t>(i % 2)), 5});
    return LocalServer::EncodeGif(width, height, {{255, 0, 0}, {0, 0, 255}}, frames);
}

// The GIF grown to exactly `size` bytes by an application extension before its trailer.
std::string PaddedGif(std::string gif, std::size_t size) {
    // The extension's introducer, label and closing empty block.
    if (size < gif.size() + 5) throw std::invalid_argument("too small to pad");
    // The 3 bytes taken off are introducer, label and closing block. What is left counts the
    // length bytes of the blocks as well as their data, and is at least 2.
    std::size_t left = size - gif.size() - 3;
    std::string comment = "\x21\xFF";
    // A block takes up to 256 bytes, its length byte and at most 255 of data. With 257 left, a
    // block of 256 would leave 1, so 255 is taken and the next block gets 2: a length of 1 and one
    // x. The remainder is therefore never 1 at the top of the loop.
    while (left > 0) {
        std::size_t block = std::min<std::size_t>(256, left);
        // A block of one byte would be the closing empty block.
        if (left - block == 1) block = 255;
        comment += static_cast<char>(block - 1);
        comment.append(block - 1, 'x');
        left -= block;
    }
    comment += '\0';
    // Goes in before the last byte, the trailer, so the padding stays inside the GIF and the
    // frames before it are untouched.
    gif.insert(gif.size() - 1, comment);
    return gif;
}

// The service's media host, learned from a reply, still loads stored stickers in a later run.
TEST(GifHostsTest, LearnedHostsAreStoredForLaterRunsAndBounded) {
    Engine::ScopedPaths paths;
    setenv("PLUMETTA_GIFBASEURL", "https://api.gifs.example", 1);
    Engine::Settings::Reload();
    GifHosts::ResetLearned();
    const std::string media = "https://media.gifs.example/media/a/200w.gif";
    // The service is api.gifs.example, and its sibling host is not allowed merely because it
    // shares a domain. It has to be noted first.
    EXPECT_FALSE(GifHosts::IsAllowed(media));
    GifHosts::NoteServiceAddress(media);
    GifHosts::NoteServiceAddress("http://plain.gifs.example/a.gif");
    EXPECT_TRUE(GifHosts::IsAllowed(media));

    // A later run reads the preferences file afresh.
    const fs::path file = Engine::PlayerPrefs::filePath();
    // Pointing the preferences at another file makes the learned host vanish, and going back
    // restores it. This shows that the host lives in the file and not just in memory.
    Engine::PlayerPrefs::SetFilePath(file.parent_path() / "elsewhere.json");
    EXPECT_FALSE(GifHosts::IsAllowed(media));
    Engine::PlayerPrefs::SetFilePath(file);
    EXPECT_TRUE(GifHosts::IsAllowed(media));
    EXPECT_FALSE(GifHosts::IsAllowed("http://plain.gifs.example/a.gif")) << "another scheme is never learned";

    // At most 32 hosts are kept: the first ones.
    for (int i = 0; i < 40; ++i) GifHosts::NoteServiceAddress("https://m" + std::to_string(i) + ".example/a.gif");
    int allowed = 0;
    for (int i = 0; i < 40; ++i) allowed += GifHosts::IsAllowed("https://m" + std::to_string(i) + ".example/a.gif");
    // The media host already holds one of the 32 places and the http host took none, so m0 to m30
    // fill the other 31 and m31 to m39 are dropped. Dropping the oldest instead would lose media
    // and m0.
    EXPECT_EQ(allowed, 31);
    EXPECT_TRUE(GifHosts::IsAllowed("https://m0.example/a.gif"));

    GifHosts::ResetLearned();
    EXPECT_FALSE(GifHosts::IsAllowed(media));
    unsetenv("PLUMETTA_GIFBASEURL");
    Engine::Settings::Reload();
}

// Fixture for loads through a real GifLoader. Load makes a posted load, LoadOwn an unposted one,
// and Start begins either without waiting, so that two loads can overlap.
class GifHostsLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        small = LocalServer::EncodeSolidGif(10, 6, {{255, 0, 0}}, 5);
        wide = LocalServer::EncodeSolidGif(600, 4, {{0, 255, 0}}, 5);
        // Pairs around each limit: 512 and 513 on a side, 200 and 201 frames, PostedGifMaxBytes
        // and one byte more. The file over the byte limit is small in every other way, so only its
        // size can refuse it. The map is filled before the server starts and not changed
        // afterwards.
        bodies = {
            {"/g/edge.gif", PaddedGif(FramesGif(512, 512, 2), GifLoader::PostedGifMaxBytes)},
            {"/g/frames200.gif", FramesGif(4, 4, 200)},
            {"/g/big.gif", PaddedGif(small, GifLoader::PostedGifMaxBytes + 1)},
            {"/g/wide513.gif", FramesGif(513, 4, 1)},
            {"/g/tall513.gif", FramesGif(4, 513, 1)},
            {"/g/frames201.gif", FramesGif(4, 4, 201)},
        };
        server.Route("/g/", [this](const LocalServer::RouteRequest& request) {
            ++hits;
            // The exact path is looked up before the name is searched for "wide", so wide513.gif
            // gets its own body and not the 600-pixel one. Any other path under /g/ gets the small
            // GIF.
            const auto body = bodies.find(request.path);
            if (body != bodies.end()) return LocalServer::RouteResponse{200, body->second, "image/gif"};
            return LocalServer::RouteResponse{200, request.path.find("wide") != std::string::npos ? wide : small,
                                              "image/gif"};
        });
        server.Route("/gone/", [](const LocalServer::RouteRequest&) {
            return LocalServer::RouteResponse{404, "", "text/plain"};
        });
        server.Start();
        // Set after the server has started, since the address contains its port. The reload has to
        // follow both environment changes, and the loader is made last.
        setenv("PLUMETTA_GIFBASEURL", server.BaseUrl().c_str(), 1);
        unsetenv("PLUMETTA_GIFHOSTS");
        Engine::Settings::Reload();
        GifHosts::ResetLearned();
        loader = MakeLoader();
    }
    // Each loader uses the same cache folder but starts with nothing in memory, so a second one
    // shows what the disk alone can serve.
    std::unique_ptr<GifLoader> MakeLoader() {
        return std::make_unique<GifLoader>(client, "", paths.temporaryCachePath() / "gif", 10,
                                           Brivel::Asset::ParallelLoadParam{5, 5, 0, 0});
    }
    // Keeps each value and not just the last, so a test can tell a single null answer from no
    // answer and from two.
    struct Answer {
        std::vector<std::shared_ptr<GifData>> values;
        bool completed = false;
    };
    std::shared_ptr<Answer> Start(const std::string& url, bool posted) {
        // The callbacks share ownership of the answer, so it stays valid however long a load runs
        // after the caller has let go of it.
        auto answer = std::make_shared<Answer>();
        (posted ? loader->LoadPostedAsync(url) : loader->LoadAsync(url))
            .Subscribe([answer](const std::shared_ptr<GifData>& data) { answer->values.push_back(data); },
                       [answer] { answer->completed = true; });
        return answer;
    }
    void RunUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 3000 && !done(); ++frame) {
            clock.PumpUntil(done, 0.01);
            clock.Advance();
        }
        // When the frames run out, done is checked once more and the test fails instead of
        // hanging.
        EXPECT_TRUE(done());
    }
    // The one answer of an unposted load, once it came.
    std::shared_ptr<GifData> LoadOwn(const std::string& url) {
        auto answer = Start(url, false);
        RunUntil([&] { return answer->completed; });
        EXPECT_EQ(answer->values.size(), 1u) << url;
        return answer->values.empty() ? nullptr : answer->values[0];
    }
    // The memory cache is keyed by the file name derived from the address, not by the address
    // itself.
    std::size_t CachedInMemory(const std::string& url) const {
        const std::string name = GifLoader::FileName(url);
        return static_cast<std::size_t>(std::count_if(loader->dataCache().begin(), loader->dataCache().end(),
                                                      [&](const auto& entry) { return entry.first == name; }));
    }
    std::size_t StoredCopies() const {
        std::size_t count = 0;
        // With the error code a missing cache folder counts as 0 copies instead of throwing. Tests
        // compare this count before and after a load.
        std::error_code ec;
        for (fs::recursive_directory_iterator it(paths.temporaryCachePath() / "gif", ec), end; !ec && it != end;
             it.increment(ec))
            count += it->is_regular_file();
        return count;
    }
    void TearDown() override {
        // The loader goes before the server it fetches from. The variable is then removed and the
        // settings reloaded, so that later tests do not see this server's address.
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
        // The callbacks hold references to the two locals above, so the subscription must end
        // before this method returns, also when the frames ran out.
        subscription.Dispose();
        return answer;
    }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    std::string small;
    std::string wide;
    std::atomic<int> hits{0};
    std::map<std::string, std::string> bodies;
    LocalServer::HttpServer server{LocalServer::HttpServerOptions{}};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<GifLoader> loader;
};

TEST_F(GifHostsLoaderTest, APostedGifLoadsFromTheServiceHostAndNothingElseIsFetched) {
    const std::string base = server.BaseUrl();
    // The neighbouring port, or 1 when the server has the highest port, 65535, so the number stays
    // valid.
    const std::string otherPort = "http://127.0.0.1:" + std::to_string(server.port() == 65535 ? 1 : server.port() + 1);
    // Each address differs from the service's in one respect that matters: the port, a file
    // scheme, https on the same host and port, or a host that merely begins with localhost.
    const std::vector<std::string> refusals{otherPort + "/g/a.gif", "file:///g/a.gif",
                                            "https://127.0.0.1:" + std::to_string(server.port()) + "/g/a.gif",
                                            "http://localhost.example/g/a.gif"};
    for (const std::string& refused : refusals) {
        EXPECT_EQ(Load(refused), nullptr) << refused;
        // The refusal comes before any request is queued, and the hit count after the loop shows
        // that nothing reached the server.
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

TEST_F(GifHostsLoaderTest, APostedGifOverTheCapsIsRefusedAndNotKeptWhileAnUnpostedLoadStillShowsIt) {
    const std::string base = server.BaseUrl();
    struct Case {
        const char* path;
        bool posted;  // shown to a posted load
    };
    const Case cases[] = {
        {"/g/edge.gif", true},         // 512 x 512, exactly 2 MiB
        {"/g/frames200.gif", true},
        {"/g/big.gif", false},         // one byte over 2 MiB
        {"/g/wide513.gif", false},
        {"/g/tall513.gif", false},
        {"/g/frames201.gif", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string url = base + c.path;
        // Taken afresh for each case, because earlier cases leave copies behind.
        const std::size_t copies = StoredCopies();
        const std::shared_ptr<GifData> posted = Load(url);
        EXPECT_EQ(server.RequestCount(c.path), 1u);
        if (c.posted) {
            ASSERT_NE(posted, nullptr);
            EXPECT_FALSE(posted->Frames.empty());
            EXPECT_EQ(StoredCopies(), copies + 1);
            continue;
        }
        EXPECT_EQ(posted, nullptr);
        EXPECT_EQ(CachedInMemory(url), 0u) << "not kept in memory";
        EXPECT_EQ(StoredCopies(), copies) << "not stored";
        // Asked again, it is fetched again: nothing kept served it.
        EXPECT_EQ(Load(url), nullptr);
        EXPECT_EQ(server.RequestCount(c.path), 2u);

        // The user's own load shows it as before, and a posted load is not given that one.
        const std::shared_ptr<GifData> own = LoadOwn(url);
        ASSERT_NE(own, nullptr);
        EXPECT_FALSE(own->Frames.empty());
        EXPECT_EQ(Load(url), nullptr);
        // The sum is 1 for the first posted load, 1 for the second and 1 for the user's own. The
        // posted load after that is refused from what is already held, with no fourth request.
        EXPECT_EQ(server.RequestCount(c.path), 3u);
    }
    // As before, an unposted GIF of 201 images keeps about a hundred of them.
    const std::shared_ptr<GifData> many = LoadOwn(base + "/g/frames201.gif");
    ASSERT_NE(many, nullptr);
    EXPECT_LE(many->Frames.size(), static_cast<std::size_t>(GifData::MaxFrameCount));
    EXPECT_GE(many->Frames.size(), static_cast<std::size_t>(GifData::MaxFrameCount) - 1);

    // The copies the unposted loads stored: read again by a new loader, refused to a posted load
    // and kept for the user's own.
    loader = MakeLoader();
    const std::size_t copies = StoredCopies();
    const int before = hits.load();
    for (const char* path : {"/g/wide513.gif", "/g/frames201.gif"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Load(base + path), nullptr);
        const std::shared_ptr<GifData> own = LoadOwn(base + path);
        ASSERT_NE(own, nullptr);
        EXPECT_FALSE(own->Frames.empty());
    }
    EXPECT_EQ(hits.load(), before) << "both read from their copies";
    // The refused posted loads must not delete these files, or the user's own loads would have to
    // fetch them again.
    EXPECT_EQ(StoredCopies(), copies);
}

TEST_F(GifHostsLoaderTest, LoadsJoiningEachOtherGetWhatTheirOwnCapsAllow) {
    const std::string url = server.BaseUrl() + "/g/frames201.gif";
    // An unposted load joins a posted one the caps refuse: it loads again for itself.
    auto posted = Start(url, true);
    auto own = Start(url, false);
    RunUntil([&] { return posted->completed && own->completed; });
    ASSERT_EQ(posted->values.size(), 1u);
    EXPECT_EQ(posted->values[0], nullptr);
    ASSERT_EQ(own->values.size(), 1u);
    ASSERT_NE(own->values[0], nullptr);
    EXPECT_FALSE(own->values[0]->Frames.empty());
    // One request for the posted load and one for the unposted load, which cannot use a body the
    // caps turned down.
    EXPECT_EQ(server.RequestCount("/g/frames201.gif"), 2u);

    // A posted load joins an unposted one: it is not given what the caps refuse.
    const std::string other = server.BaseUrl() + "/g/tall513.gif";
    auto first = Start(other, false);
    auto second = Start(other, true);
    RunUntil([&] { return first->completed && second->completed; });
    ASSERT_EQ(first->values.size(), 1u);
    EXPECT_NE(first->values[0], nullptr);
    ASSERT_EQ(second->values.size(), 1u);
    EXPECT_EQ(second->values[0], nullptr);
    // The unposted load takes the body whole, so the posted one can be judged from the same
    // download and needs no request of its own.
    EXPECT_EQ(server.RequestCount("/g/tall513.gif"), 1u);

    // Within the caps, both share one download.
    const std::string fine = server.BaseUrl() + "/g/frames200.gif";
    auto a = Start(fine, true);
    auto b = Start(fine, false);
    RunUntil([&] { return a->completed && b->completed; });
    ASSERT_EQ(a->values.size(), 1u);
    ASSERT_EQ(b->values.size(), 1u);
    EXPECT_NE(a->values[0], nullptr);
    // The same GifData object, not two equal ones: the GIF was decoded once and shared.
    EXPECT_EQ(a->values[0], b->values[0]);
    EXPECT_EQ(server.RequestCount("/g/frames200.gif"), 1u);

    // A posted load that failed on no cap: the joined one is answered by it, not fetched again.
    const std::string gone = server.BaseUrl() + "/gone/a.gif";
    auto lost = Start(gone, true);
    auto lostOwn = Start(gone, false);
    RunUntil([&] { return lost->completed && lostOwn->completed; });
    // Exactly one null value each. An empty list would mean the load completed without answering,
    // and a second value would mean it answered twice.
    EXPECT_EQ(lost->values, std::vector<std::shared_ptr<GifData>>{nullptr});
    EXPECT_EQ(lostOwn->values, std::vector<std::shared_ptr<GifData>>{nullptr});
    // A 404 would be the same for either load, so a second request could gain nothing. Only a
    // refusal by the caps makes the unposted load try for itself.
    EXPECT_EQ(server.RequestCount("/gone/a.gif"), 1u);
}

}  // namespace GifHostsTesting
}  // namespace Tamsine
