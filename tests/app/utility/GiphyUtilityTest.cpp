/*
 * Runs GiphyUtility against a local HTTP server and checks both the requests it sends and the
 * addresses it makes of the replies. The fixture installs a GIF service on the server, starts it
 * and points the static requester settings at it; some tests redirect those settings to a server
 * of their own. Calls return tasks, which Await finishes by pumping the clock while the server
 * replies. Failures are scripted per route, to tell calls that raise from calls that carry on with
 * less. The last tests cover the pure address functions and need no server.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <string>
#include <vector>

#include "app/utility/GiphyUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "framework/core/giphy/GiphyRequester.h"
#include "localserver/GifService.h"
#include "localserver/HttpServer.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using Engine::Testing::LogCapture;
using GiphyRequester::Type;
using LocalServer::FailureScript;
using LocalServer::RouteRequest;
using LocalServer::RouteResponse;
using Strings = std::vector<std::string>;

class GiphyUtilityTest : public testing::Test {
protected:
    void SetUp() override {
        service.Install(server);
        server.Start();
        UseServer(server);
    }
    void TearDown() override { server.Stop(); }

    // The settings are static, so this redirects the requests that follow. SetUp calls it for each
    // test, which undoes a redirect made by the one before.
    static void UseServer(const LocalServer::HttpServer& target) {
        GiphyRequester::GiphyRequester::SetSettings(GiphyRequester::GiphyRequesterSettings("test-key", target.BaseUrl()));
    }

    // Pumps the clock until the task is done, for at most 30 seconds. Result() raises the failure
    // of a failed task, which is what the EXPECT_THROW checks below rely on.
    template <class T>
    T Await(const Engine::Task<T>& task) {
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30.0)) << "no reply in time";
        return task.Result();
    }
    // Returns the request targets in order of arrival, so a test can compare the number and order
    // of requests in one step.
    Strings Targets(const LocalServer::HttpServer& of) const {
        Strings targets;
        for (const auto& request : of.Requests()) targets.push_back(request.target);
        return targets;
    }
    // The fixed front part of a rendition's address. It stops after "cid=", so tests compare it
    // with starts_with and leave the rest open.
    std::string Media(const std::string& id) const { return server.BaseUrl() + "/media/" + id + "/200w.gif?cid="; }

    Engine::TestClock clock;
    // Takes the same key that UseServer puts into the settings. Being declared before the server,
    // it is destroyed after it.
    LocalServer::GifService service{"test-key"};
    LocalServer::HttpServer server;
};

TEST_F(GiphyUtilityTest, SearchAsksForPagesOfFortyWithTheTextFormEncoded) {
    struct Case {
        const char* text;
        int page;
        const char* target;
    };
    // The offset is the page times 40, so page 2 starts at 80. A space becomes "+", other text
    // becomes UTF-8 escapes in lower-case hex, and "!" and "*" stay as they are.
    const Case cases[] = {
        {"plumetta", 0, "/v1/gifs/search?api_key=test-key&q=plumetta&limit=40&offset=0&rating=g&lang=en"},
        {"red gif", 2, "/v1/gifs/search?api_key=test-key&q=red+gif&limit=40&offset=80&rating=g&lang=en"},
        {"猫 & ねこ!*", 1,
         "/v1/gifs/search?api_key=test-key&q=%e7%8c%ab+%26+%e3%81%ad%e3%81%93!*&limit=40&offset=40&rating=g&lang=en"},
    };
    for (const auto& c : cases) {
        Await(GiphyUtility::Search(Type::Gif, c.text, c.page, {}));
        EXPECT_EQ(server.Requests().back().target, c.target);
    }
}

TEST_F(GiphyUtilityTest, SearchGivesTaggedAddressesOfEntriesThatHaveThem) {
    // Forty entries are asked for and five lack an address, which leaves 35. The list closes up
    // over the gaps, so index 7 holds gif008.
    const GiphyPage first = Await(GiphyUtility::Search(Type::Gif, "plumetta", 0, {}));
    // gif007, gif015, gif023, gif031 and gif039 have no fixed-width rendition.
    EXPECT_EQ(first.urls.size(), 35u);
    EXPECT_TRUE(first.hasMore);
    ASSERT_GE(first.urls.size(), 7u);
    EXPECT_TRUE(first.urls[0].starts_with(Media("gif000")));
    EXPECT_TRUE(first.urls[0].ends_with("&rid=200w.gif&ct=g&is_verified=True")) << first.urls[0];
    EXPECT_TRUE(first.urls[1].ends_with("&ct=g&is_verified=False")) << first.urls[1];  // not verified
    EXPECT_TRUE(first.urls[6].starts_with(Media("gif006")));
    EXPECT_TRUE(first.urls[6].ends_with("&is_verified=False")) << first.urls[6];  // no uploader
    EXPECT_TRUE(first.urls[7].starts_with(Media("gif008")));

    // The last page returns fewer than forty entries, which is how the end of the results is
    // recognised.
    const GiphyPage last = Await(GiphyUtility::Search(Type::Gif, "plumetta", 2, {}));
    EXPECT_EQ(last.urls.size(), 18u);
    EXPECT_FALSE(last.hasMore);
}

TEST_F(GiphyUtilityTest, AFullPageMayHaveMoreEvenWhenSomeEntriesLackAnAddress) {
    // Replies of q entries, every other one without a fixed-width address.
    LocalServer::HttpServer crafted;
    crafted.Route("/v1/", [](const RouteRequest& request) {
        // Reads the search text back out of the query, from behind "&q=" to the next "&"; the test
        // uses that text as the number of entries to return.
        const auto at = request.query.find("&q=") + 3;
        const int count = std::stoi(request.query.substr(at, request.query.find('&', at) - at));
        nlohmann::json data = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            nlohmann::json entry = {{"id", std::to_string(i)}};
            // Even entries get an address and odd ones have no images at all, so both 40 and 39
            // entries yield 20 addresses.
            if (i % 2 == 0) entry["images"]["fixed_width"]["url"] = "http://x/media/" + std::to_string(i) + "/200w.gif";
            data.push_back(entry);
        }
        return RouteResponse{200, nlohmann::json{{"data", data}}.dump(), "application/json"};
    });
    crafted.Start();
    UseServer(crafted);
    struct Case {
        const char* count;
        std::size_t urls;
        bool hasMore;
    };
    // The first two cases give the same 20 addresses but differ in hasMore: it follows the number
    // of entries in the reply, not the number of addresses kept.
    for (const Case c : {Case{"40", 20, true}, Case{"39", 20, false}, Case{"0", 0, false}}) {
        const GiphyPage page = Await(GiphyUtility::Search(Type::Gif, c.count, 0, {}));
        EXPECT_EQ(page.urls.size(), c.urls) << c.count;
        EXPECT_EQ(page.hasMore, c.hasMore) << c.count;
    }
    // The address has no query yet, so the tag is added with "?". The entry names no uploader and
    // counts as not verified.
    EXPECT_EQ(Await(GiphyUtility::Search(Type::Gif, "1", 0, {})).urls,
              Strings{"http://x/media/0/200w.gif?is_verified=False"});
    crafted.Stop();
}

TEST_F(GiphyUtilityTest, TrendingAndRandom) {
    // Without a page the request carries no offset; page 1 below adds offset=40 at the end.
    const GiphyPage stickers = Await(GiphyUtility::Trending(Type::Sticker, {}));
    EXPECT_EQ(server.Requests().back().target, "/v1/stickers/trending?api_key=test-key&limit=40&rating=g");
    EXPECT_EQ(stickers.urls.size(), 27u);  // stk007, stk015 and stk023 lack the rendition
    EXPECT_FALSE(stickers.hasMore);
    EXPECT_TRUE(stickers.urls[0].starts_with(Media("stk029")));
    Await(GiphyUtility::Trending(Type::Gif, {}, 1));
    EXPECT_EQ(server.Requests().back().target, "/v1/gifs/trending?api_key=test-key&limit=40&rating=g&offset=40");

    const std::string random = Await(GiphyUtility::Random(Type::Gif, {}));
    EXPECT_EQ(server.Requests().back().target, "/v1/gifs/random?api_key=test-key&tag=&rating=g");
    EXPECT_TRUE(random.starts_with(server.BaseUrl() + "/media/gif")) << random;
    // A random address is returned without the verified tag that search and trending add.
    EXPECT_EQ(random.find("is_verified"), std::string::npos);
}

TEST_F(GiphyUtilityTest, SearchAndTrendingFailWithoutAReply) {
    LogCapture log;
    FailureScript serverError;
    serverError.status = 500;
    FailureScript dropped;
    dropped.dropConnection = true;
    // Covers a reply with an error status and a connection that closes without one. Search and
    // trending raise the same exception for both, while Random returns an empty string.
    for (const FailureScript& script : {serverError, dropped}) {
        server.ScriptFailure("/v1/gifs/search", script);
        server.ScriptFailure("/v1/gifs/trending", script);
        server.ScriptFailure("/v1/gifs/random", script);
        auto search = GiphyUtility::Search(Type::Gif, "red", 0, {});
        EXPECT_THROW(Await(search), Engine::IOException);
        auto trending = GiphyUtility::Trending(Type::Gif, {});
        EXPECT_THROW(Await(trending), Engine::IOException);
        EXPECT_EQ(Await(GiphyUtility::Random(Type::Gif, {})), "");
    }
}

TEST_F(GiphyUtilityTest, CancellingWhileWaitingEndsTheCallCanceled) {
    Engine::CancellationTokenSource cts;
    auto search = GiphyUtility::Search(Type::Gif, "red", 0, cts.Token());
    auto lookup = GiphyUtility::GetGiphyUrlsById({"gif000"}, cts.Token());
    cts.Cancel();
    // Neither call has been awaited and no frame has run, so cancelling must end both tasks at
    // once.
    EXPECT_TRUE(search.IsCanceled());
    EXPECT_TRUE(lookup.IsCanceled());
}

TEST_F(GiphyUtilityTest, IdLookupsGoInBatchesOfTwentyEightOncePerId) {
    Strings ids;
    // Pads the number to three digits: 7 gives gif007 and 12 gives gif012.
    for (int i = 0; i < 30; ++i) ids.push_back("gif" + std::string(i < 10 ? "00" : "0") + std::to_string(i));
    // One repeated id and one the service does not know. The repeat is not sent again, so 32
    // entries become 31 ids in batches of 28 and 3.
    ids.push_back("gif000");
    ids.push_back("nope");
    const Strings urls = Await(GiphyUtility::GetGiphyUrlsById(ids, {}));

    std::string firstBatch;
    for (int i = 0; i < 28; ++i) firstBatch += (i ? "," : "") + ids[i];
    EXPECT_EQ(Targets(server), (Strings{"/v1/gifs?api_key=test-key&ids=" + firstBatch + "&rating=g",
                                        "/v1/gifs?api_key=test-key&ids=gif028,gif029,nope&rating=g"}));
    // Ids without a fixed-width address (gif007, gif015, gif023) and unknown ones are left out.
    ASSERT_EQ(urls.size(), 27u);
    EXPECT_TRUE(urls[0].starts_with(Media("gif000")));
    // Addresses keep the order of the ids asked for and close up over missing ones: gif008 moves
    // to index 7, and 30 known ids less 3 leave gif029 at index 26.
    EXPECT_TRUE(urls[7].starts_with(Media("gif008")));
    EXPECT_TRUE(urls[26].starts_with(Media("gif029")));
    EXPECT_TRUE(urls[0].ends_with("&is_verified=True"));
    EXPECT_TRUE(Await(GiphyUtility::GetGiphyUrlsById({}, {})).empty());
}

TEST_F(GiphyUtilityTest, ABatchWithoutAReplyLosesOnlyItsOwnIds) {
    LogCapture log;
    Strings ids;
    for (int i = 0; i < 30; ++i) ids.push_back("gif" + std::string(i < 10 ? "00" : "0") + std::to_string(i));

    // The second batch fails: the first batch's addresses are kept.
    LocalServer::HttpServer flaky;
    // Counted in the route handler and read by the test, hence atomic.
    std::atomic<int> calls{0};
    flaky.Route("/v1/", [&](const RouteRequest& request) {
        // The first batch is answered by the real service and the second with an error, so what is
        // kept must come from the first.
        if (++calls == 2) return RouteResponse{500, "{}", "application/json"};
        return service.Handle(request);
    });
    flaky.Start();
    UseServer(flaky);
    const Strings kept = Await(GiphyUtility::GetGiphyUrlsById(ids, {}));
    EXPECT_EQ(calls.load(), 2);
    ASSERT_EQ(kept.size(), 25u);  // 28 asked, gif007, gif015 and gif023 without an address
    EXPECT_TRUE(kept.back().starts_with(flaky.BaseUrl() + "/media/gif027/"));
    flaky.Stop();

    // The first batch's connection drops: the second batch is still looked up.
    UseServer(server);
    FailureScript dropped;
    dropped.dropConnection = true;
    // The failure applies once: the first batch is dropped and the second is answered normally.
    dropped.times = 1;
    server.ScriptFailure("/v1/gifs", dropped);
    const Strings later = Await(GiphyUtility::GetGiphyUrlsById(ids, {}));
    // Of 30 ids the first 28 are lost with their batch, which leaves gif028 and gif029.
    ASSERT_EQ(later.size(), 2u);
    EXPECT_TRUE(later[0].starts_with(Media("gif028")));
    EXPECT_TRUE(later[1].starts_with(Media("gif029")));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "A GIF lookup of 28 ids got no reply"));
}

TEST_F(GiphyUtilityTest, StoredEntriesMayBeAddressesOrIds) {
    LogCapture log;
    // Addresses are reduced to their id and looked up afresh, so the results carry the current
    // server's address and not the stored one. An entry without a slash that starts with "http" is
    // logged and dropped, and an address with an empty id is dropped too.
    const Strings urls = Await(GiphyUtility::GetGiphyUrls(
        {"https://old.example/media/gif001/200w.gif?cid=1&is_verified=False", "gif003", "httpnoslash",
         "http://old.example/media//200w.gif", "https://old.example/media/gone/200w.gif",
         // Another user's address whose id would add to the request is left out.
         "https://old.example/media/x,gif002&rating=r/200w.gif", "https://old.example/media/gif%2C9/200w.gif"},
        {}));
    // "gone" is a well-formed id, so it is asked for and simply gets no address. The ids
    // containing a comma, an ampersand or a percent escape never enter the request.
    EXPECT_EQ(server.Requests().back().target, "/v1/gifs?api_key=test-key&ids=gif001,gif003,gone&rating=g");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_TRUE(urls[0].starts_with(Media("gif001")));
    EXPECT_TRUE(urls[1].starts_with(Media("gif003")));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Illegal Giphy URL: httpnoslash"));

    EXPECT_TRUE(Await(GiphyUtility::GetGiphyUrls({}, {})).empty());
    EXPECT_TRUE(Await(GiphyUtility::GetGiphyUrls({"httpnoslash"}, {})).empty());
    // Still the one request from above: an empty list, or one with nothing usable in it, sends
    // none.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(GiphyUtilityAddressTest, GifIdsAreTheSecondToLastPathPiece) {
    LogCapture log;
    EXPECT_EQ(GiphyUtility::GetGiphyId("https://media.example/media/AbC123/200w.gif?cid=x"), "AbC123");
    EXPECT_EQ(GiphyUtility::GetGiphyId("id/file.gif"), "id");
    // An empty piece before the last slash is an id of length zero, which differs from the missing
    // value returned when there is no slash.
    EXPECT_EQ(GiphyUtility::GetGiphyId("/file.gif"), "");
    EXPECT_EQ(GiphyUtility::GetGiphyId("no-slash"), std::nullopt);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Illegal Giphy URL: no-slash"));
}

TEST(GiphyUtilityAddressTest, DownSampledAddresses) {
    struct Case {
        const char* url;
        const char* expected;
    };
    // The marker "_d" goes in front of each ".gif?" that lacks it, so the third address changes in
    // two places. An address without a "?" after ".gif" stays as it is.
    const Case cases[] = {
        {"http://h/media/a/200w.gif?cid=1", "http://h/media/a/200w_d.gif?cid=1"},
        {"http://h/media/a/200w_d.gif?cid=1", "http://h/media/a/200w_d.gif?cid=1"},
        {"http://h/a.gif?x=b.gif?", "http://h/a_d.gif?x=b_d.gif?"},
        {"http://h/media/a/200w.gif", "http://h/media/a/200w.gif"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GiphyUtility::GetDownSampledUrl(c.url), c.expected) << c.url;
        // Applying the function twice must give the same address, because a stored one may already
        // be down-sampled.
        EXPECT_EQ(GiphyUtility::GetDownSampledUrl(GiphyUtility::GetDownSampledUrl(c.url)), c.expected) << c.url;
    }
}

TEST(GiphyUtilityAddressTest, AddingAQueryParameter) {
    struct Case {
        const char* url;
        const char* key;
        const char* value;
        const char* expected;
    };
    // The existing query is decoded and written again: "%20" becomes "+", escapes turn lower-case
    // and the empty pair in "&&" disappears. A key already present gets the new value joined by an
    // encoded comma, and a fragment stays at the end.
    const Case cases[] = {
        {"http://h/a.gif?cid=abc", "is_verified", "True", "http://h/a.gif?cid=abc&is_verified=True"},
        {"http://h/a.gif", "is_verified", "False", "http://h/a.gif?is_verified=False"},
        {"http://h/a.gif?", "k", "v", "http://h/a.gif?k=v"},
        {"http://h/a.gif?x=a%20b&y=%E3%81%82&&z=1+2", "k", "v w", "http://h/a.gif?x=a+b&y=%e3%81%82&z=1+2&k=v+w"},
        {"http://h/a.gif?k=1#top", "k", "2", "http://h/a.gif?k=1%2c2#top"},
        {"http://h/a.gif?flag", "k", "v", "http://h/a.gif?flag&k=v"},
    };
    for (const auto& c : cases) {
        std::string url = c.url;
        // The address is changed in place, so each case works on its own copy.
        GiphyUtility::AddAdditionalParam(url, c.key, c.value);
        EXPECT_EQ(url, c.expected) << c.url;
    }
}

}  // namespace
}  // namespace Tamsine
