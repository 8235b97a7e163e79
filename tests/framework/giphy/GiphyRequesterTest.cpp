/*
 * Calls the request functions against a local HTTP server and checks both directions, the exact
 * target that goes out and the record that comes back. The fixture starts the server and points
 * the shared settings at it; a test then makes a request, pumps a test clock until the reply is
 * there, and reads the record, the server's list of requests or the captured log. A failed request
 * ends as an empty reply with a warning in the log, while an enumeration value out of range throws
 * from the call itself. The mapping from JSON is also checked on its own, without a server.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/rx/TaskBridge.h"
#include "framework/core/giphy/GiphyRequester.h"
#include "localserver/GifService.h"
#include "localserver/HttpServer.h"
#include "tests/support/LogCapture.h"

namespace GiphyRequester {
namespace {

using Engine::Testing::LogCapture;
using LocalServer::FailureScript;
using Multiple = Reply<GiphyMultipleSearchRequest>;

// The settings are static and outlive a test, so SetUp writes them anew each time; a test may
// therefore replace them without putting them back.
class GiphyRequesterTest : public testing::Test {
protected:
    // The base address is given a trailing slash here, while a later test passes one without it
    // and still reaches its route, so both forms have to work.
    void SetUp() override {
        service.Install(server);
        server.Start();
        GiphyRequester::SetSettings(GiphyRequesterSettings("test-key", server.BaseUrl() + "/"));
    }
    void TearDown() override { server.Stop(); }

    // Turns the reply stream into a task and pumps the clock until it completes, with a limit of
    // 30. A timeout is noted with EXPECT because the ASSERT macros return without a value and
    // cannot be used in a function that returns one.
    template <class T>
    T Await(const Engine::Rx::Observable<T>& replies) {
        auto task = replies.ToTask();
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30.0)) << "no reply in time";
        return task.Result();
    }
    // Gives an empty text when nothing has arrived, so a comparison fails normally instead of
    // calling back() on an empty list.
    std::string LastTarget() const {
        auto requests = server.Requests();
        return requests.empty() ? std::string() : requests.back().target;
    }

    Engine::TestClock clock;
    // Must be the key used in the settings: the last test shows that a request with another key
    // gets no reply text.
    LocalServer::GifService service{"test-key"};
    LocalServer::HttpServer server;
};

// Compares whole targets, so the order of the parameters counts, and so does leaving one out:
// Trending without an offset sends none, and with 40 it puts offset=40 after the rating. The plus
// sign in the search text and the comma between ids go out as they are.
TEST_F(GiphyRequesterTest, RequestsHaveTheServicesExactShape) {
    struct Case {
        // The calls give different record types; a void function drops the result so that they fit
        // in one table.
        std::function<void()> send;
        const char* target;
    };
    const Case cases[] = {
        {[this] { Await(GiphyRequester::Search("red+gif", Type::Gif, 40, 80, "en", Rating::General)); },
         "/v1/gifs/search?api_key=test-key&q=red+gif&limit=40&offset=80&rating=g&lang=en"},
        {[this] { Await(GiphyRequester::Trending(Type::Sticker, 40, Rating::ParentalStronglyCautioned)); },
         "/v1/stickers/trending?api_key=test-key&limit=40&rating=pg-13"},
        {[this] { Await(GiphyRequester::Trending(Type::Gif, 40, Rating::General, 40)); },
         "/v1/gifs/trending?api_key=test-key&limit=40&rating=g&offset=40"},
        {[this] { Await(GiphyRequester::Translate("green", Type::Gif)); },
         "/v1/gifs/translate?api_key=test-key&s=green"},
        {[this] { Await(GiphyRequester::Random(Type::Sticker, "blue", Rating::Restricted)); },
         "/v1/stickers/random?api_key=test-key&tag=blue&rating=r"},
        {[this] { Await(GiphyRequester::GetByIDs({"gif001", "gif002"}, Rating::ParentalGuidanceSuggested)); },
         "/v1/gifs?api_key=test-key&ids=gif001,gif002&rating=pg"},
    };
    for (const auto& c : cases) {
        c.send();
        EXPECT_EQ(LastTarget(), c.target);
    }
}

TEST_F(GiphyRequesterTest, RepliesMapOntoRecords) {
    const Multiple reply = Await(GiphyRequester::GetByIDs({"gif000", "gif007"}, Rating::General));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->data.size(), 2u);
    const auto& first = reply->data[0];
    EXPECT_EQ(first.id, "gif000");
    EXPECT_EQ(first.type, "gif");
    EXPECT_EQ(first.is_sticker, 0);
    EXPECT_EQ(first.images.fixed_width.width, 200);  // sent as the text "200"
    // The check ends at the question mark, so the query that follows may vary.
    EXPECT_TRUE(first.images.fixed_width.url.starts_with(server.BaseUrl() + "/media/gif000/200w.gif?"));
    EXPECT_GT(first.images.original.size, 0);
    EXPECT_TRUE(first.user.is_verified);
    EXPECT_EQ(first.analytics.onsent.url, server.BaseUrl() + "/analytics/onsent");
    // A picture size without an address leaves an empty string and does not cost the record its
    // place.
    EXPECT_TRUE(reply->data[1].images.fixed_width.url.empty());
    EXPECT_EQ(reply->pagination.count, 2);
    EXPECT_EQ(reply->meta.status, 200);

    // Translate answers with a single object under data instead of a list, hence the other record
    // type.
    const Reply<GiphySingleSearchRequest> single = Await(GiphyRequester::Translate("green", Type::Gif));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->data.id, "gif001");
}

// Shows how far values are converted: the text "1" becomes 1, the number 7 becomes "7", 120.9 is
// cut to 120, and 3000000000 stops at the largest 32-bit integer. What cannot be converted, such
// as "x" for a height or a list for an id, leaves the default and the members beside it are still
// read.
TEST(GiphyRecordsTest, MembersMapByNameAndOddOnesAreLeftAtDefaults) {
    const auto reply = GiphyMultipleSearchRequest::FromJson(R"({
        "data": [
            {"id": "a", "is_sticker": "1", "title": 7, "images": {"fixed_width": {"width": 120.9, "url": "u", "height": "x"}},
             "user": {"is_verified": 1}, "unknown": {"deep": [1, 2]}},
            "not an object",
            {"id": ["wrong"], "images": [], "user": null}
        ],
        "pagination": {"total_count": 3000000000, "count": 3},
        "meta": {"status": "200", "msg": "OK"},
        "extra": true})");
    ASSERT_TRUE(reply);
    // The bare string in the list still takes up a place as an empty record, so the size is 3 and
    // later entries keep their index.
    ASSERT_EQ(reply->data.size(), 3u);
    EXPECT_EQ(reply->data[0].id, "a");
    EXPECT_EQ(reply->data[0].is_sticker, 1);
    EXPECT_EQ(reply->data[0].title, "7");
    EXPECT_EQ(reply->data[0].images.fixed_width.width, 120);
    EXPECT_EQ(reply->data[0].images.fixed_width.height, 0);
    EXPECT_EQ(reply->data[0].images.fixed_width.url, "u");
    EXPECT_TRUE(reply->data[0].user.is_verified);
    EXPECT_EQ(reply->data[1].id, "");
    EXPECT_EQ(reply->data[2].id, "");
    EXPECT_FALSE(reply->data[2].user.is_verified);
    EXPECT_EQ(reply->pagination.total_count, 2147483647);
    EXPECT_EQ(reply->meta.status, 200);

    // The third and fourth texts are valid JSON whose root is not an object. The last is well
    // formed with an object as root, yet its 16 nested arrays are refused as well.
    const std::string unreadable[] = {"", "not json", "[1, 2]", "\"text\"",
                                      R"({"data": [], "x": )" + std::string(16, '[') + std::string(16, ']') + "}"};
    for (const std::string& text : unreadable)
        EXPECT_FALSE(GiphyMultipleSearchRequest::FromJson(text)) << text;
    // The root is an object, so there is a record, even though data holds a list where one entry
    // is expected.
    EXPECT_TRUE(GiphySingleSearchRequest::FromJson(R"({"data": []})"));
}

// The key travels in the query of the request, so a warning may name the path but must not repeat
// the full address.
TEST_F(GiphyRequesterTest, FailedRequestsGiveNoRecordAndNeverShowTheKey) {
    struct Case {
        const char* name;
        FailureScript script;
    };
    FailureScript status;
    status.status = 500;
    FailureScript dropped;
    dropped.dropConnection = true;
    FailureScript notFound;
    notFound.status = 404;
    for (const Case& c : {Case{"server error", status}, Case{"dropped connection", dropped}, Case{"not found", notFound}}) {
        server.ScriptFailure("/v1/gifs/search", c.script);
        // Made anew in each pass, so a warning from the case before cannot satisfy this one.
        LogCapture log;
        const Multiple reply = Await(GiphyRequester::Search("red", Type::Gif, 40, 0, "en", Rating::General));
        EXPECT_FALSE(reply) << c.name;
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "/v1/gifs/search")) << c.name;
        EXPECT_FALSE(log.Contains("test-key")) << c.name;
        server.ClearFailures();
    }
}

TEST_F(GiphyRequesterTest, ABodyThatIsNoJsonObjectGivesNoRecord) {
    LocalServer::HttpServer other;
    other.Route("/v1/", [](const LocalServer::RouteRequest&) {
        return LocalServer::RouteResponse{200, "<html>busy</html>", "text/html"};
    });
    other.Start();
    GiphyRequester::SetSettings(GiphyRequesterSettings("test-key", other.BaseUrl()));
    // Spans two requests that fail at different stages: the first gets status 200 but an unusable
    // body, the second finds the server stopped.
    LogCapture log;
    EXPECT_FALSE(Await(GiphyRequester::Trending(Type::Gif, 40, Rating::General)));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "is not a JSON object"));
    other.Stop();
    // Nobody listens there any more.
    EXPECT_FALSE(Await(GiphyRequester::Trending(Type::Gif, 40, Rating::General)));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "failed"));
}

// The missing address is noticed before sending: the server has seen no request, yet the reply
// still completes and the warning names the setting to fill in.
TEST_F(GiphyRequesterTest, WithoutABaseAddressNothingIsSent) {
    GiphyRequester::SetSettings(GiphyRequesterSettings("test-key", ""));
    LogCapture log;
    EXPECT_FALSE(Await(GiphyRequester::Search("red", Type::Gif, 40, 0, "en", Rating::General)));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "GifBaseUrl"));
}

TEST_F(GiphyRequesterTest, LowerOperationsAndEnumerationTexts) {
    LogCapture log;
    // Get hands back the raw text as an optional. A missing text becomes "" and fails the
    // comparison; the nine characters compared are the opening up to the object under data.
    EXPECT_EQ(Await(GiphyRequester::Get(server.BaseUrl() + "/v1/gifs/translate?api_key=test-key&s=red"))
                  .value_or("")
                  .substr(0, 9),
              R"({"data":{)");
    EXPECT_FALSE(Await(GiphyRequester::Get(server.BaseUrl() + "/v1/gifs/translate?api_key=wrong&s=red")));

    EXPECT_EQ(GiphyRequester::TypeToString(Type::Sticker), "stickers");
    EXPECT_EQ(GiphyRequester::RatingToString(Rating::ParentalGuidanceSuggested), "pg");
    try {
        GiphyRequester::TypeToString(static_cast<Type>(2));
        // Reached when nothing was thrown; without it the test would pass silently in that case.
        ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "type");
        EXPECT_EQ(e.Message(), "Type not added");
    }
    try {
        // Nothing is awaited here: the rating is checked while the request is being built, so the
        // exception leaves Search directly and not through the reply.
        GiphyRequester::Search("x", Type::Gif, 40, 0, "en", static_cast<Rating>(9));
        ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "rating");
        EXPECT_EQ(e.Message(), "Rating not added");
    }
}

}  // namespace
}  // namespace GiphyRequester
