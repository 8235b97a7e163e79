/*
 * Runs a local server's feed calls over loopback gRPC and compares the pages they return with a
 * small seeded world. Seed builds that world as JSON text; the fixture starts a server with a
 * fixed token, applies the seed and opens a stub for each of two services. Most calls go through
 * Ask, which attaches the token and expects an OK status, and IdsIn then reduces a reply to its
 * post ids. The server must be started before its address is used for the channel. Both page
 * limits are 2, so short lists are enough to show a first page, a following page and an end.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <memory>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/SocialStore.h"
#include "proto/meetup.grpc.pb.h"
#include "proto/post.grpc.pb.h"

namespace FeedServiceTesting {

using namespace LocalServer;

// Handed to the server as its test token and sent by Ask, so both sides use the same text.
constexpr const char* token = "feed-token";
// The account that calls with the token act for. Seed spells the same uid out in its accounts
// entry, so a change here needs a change there.
constexpr const char* self = "test-user";

// A solo post of `owner` with `likes` likes, as a seed entry.
std::string WirePostOfSeed(const std::string& id, const std::string& owner, int likes = 0) {
    // The id also names the post's single image with "-0" behind it, so "p1" gets the image
    // "p1-0". The values are pasted into the JSON unescaped and must hold no quotes or
    // backslashes.
    return R"({"postId": ")" + id + R"(", "likeState": {"count": ")" + std::to_string(likes) +
           R"("}, "imageList": [{"imageId": ")" + id + R"(-0", "soloV2": {"profile": {"mid": ")" + owner + R"("}}}]})";
}

// The id "gone" stands in the meetup, trend and collab lists but has no wire post, so each of
// these has to cope with an id that leads nowhere. The trend is written out of rank order, so a
// right answer needs sorting. The expected pages below are worked out by hand from these lists,
// and a change here shifts them.
std::string Seed() {
    std::string posts;
    const struct {
        const char* id;
        const char* owner;
        int likes;
    } wire[] = {{"p1", "other", 5}, {"p2", self, 1}, {"p3", "other", 9}, {"p4", self, 0},
                {"p5", "other", 2}, {"m1", "other", 0}, {"m2", "other", 0}, {"u1", "other", 0}};
    // The comma goes in front of every post but the first, since JSON allows none after the last.
    for (const auto& post : wire) posts += (posts.empty() ? "" : ",") + WirePostOfSeed(post.id, post.owner, post.likes);
    return R"({"wire_posts": [)" + posts + R"(],
      "meetup": ["p1", "gone", "p2", "p3", "p4", "p5"],
      "timeline": ["p5", "p4", "p3"],
      "new_posts": ["p5", "p4", "p3", "p2", "p1"],
      "trend": [{"id": "p3", "rank": 30}, {"id": "p1", "rank": 10}, {"id": "gone", "rank": 15},
                {"id": "p5", "rank": 20}],
      "hashtags": [{"id": 7, "tag": "summer", "count": 3, "posts": ["p5", "p3", "p1"]}],
      "collabs": {"p1": {"mix": ["m1", "m2"], "mash_up": ["u1", "gone"]}},
      "client_update_required": true,
      "giphy_trend": ["stk003", "https://media.example/media/stk001/200w.gif", "stk010", "gif004", "stk020"],
      "accounts": [{"uid": "test-user", "signin": {"profile": {"mid": "test-user"}}, "favorites": ["p3", "p1"]}],
      "limits": {"meetup_page": 2, "feed_page": 2}})";
}

// Each test gets its own server, so watched reports and favourites changed by one test can't reach
// another.
class FeedServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerOptions options;
        options.testToken = token;
        server = std::make_unique<Server>(options);
        server->Start();
        // The seed is in place before the stubs exist, so no call of a test can meet a half-filled
        // world.
        ApplySeedText(*server, Seed());
        const auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        meetUp = pb::MeetUpService::NewStub(channel);
        posts = pb::PostService::NewStub(channel);
    }
    void TearDown() override { server->Shutdown(); }

    // Response is named by the caller because it can't be deduced from the arguments; the other
    // types are. Call is a pointer to a stub method, which lets one helper serve both services.
    template <class Response, class Request, class Stub, class Call>
    Response Ask(Stub& stub, Call call, const Request& request) {
        Response response;
        auto context = LocalServerTesting::CallContext(token);
        const auto status = ((*stub).*call)(context.get(), request, &response);
        // A failed call is recorded but doesn't end the test, and the response is returned as it
        // stands, so the checks after it may fail too.
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }

    // Works on any list whose items have a post_id, and keeps the order of the reply, which is
    // what the tests compare.
    template <class Repeated>
    static std::vector<std::string> IdsIn(const Repeated& list) {
        std::vector<std::string> ids;
        for (const auto& post : list) ids.push_back(post.post_id());
        return ids;
    }

    // `watched` is what this one call reports, not the whole history. The server adds it to
    // earlier reports, so the order of calls within a test changes the results.
    pb::MeetUpResponse MeetUp(const std::vector<std::string>& watched, bool selfFirst) {
        pb::MeetUpRequest request;
        for (const auto& id : watched) request.add_watch_post_infos()->set_post_id(id);
        request.set_is_self_post_first(selfFirst);
        return Ask<pb::MeetUpResponse>(meetUp, &pb::MeetUpService::Stub::MeetUp, request);
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::MeetUpService::Stub> meetUp;
    std::unique_ptr<pb::PostService::Stub> posts;
};

using Ids = std::vector<std::string>;

// The meetup list without "gone" is p1, p2, p3, p4, p5, of which p2 and p4 are the caller's.
TEST_F(FeedServiceTest, RecommendationsLeaveOutWhatTheCallerReportedWatchedAndCanPutOwnPostsFirst) {
    auto first = MeetUp({}, false);
    EXPECT_EQ(IdsIn(first.post_list()), (Ids{"p1", "p2"})) << "an id without a post is left out";
    EXPECT_TRUE(first.has_next());
    EXPECT_TRUE(first.client_update_required());

    // p2 comes again although the first call sent it: being sent doesn't count as watched, only
    // being reported does.
    EXPECT_EQ(IdsIn(MeetUp({}, true).post_list()), (Ids{"p2", "p4"})) << "own posts first";
    // Only reported ids are left out, and they stay left out.
    EXPECT_EQ(IdsIn(MeetUp({"p1", "p2"}, false).post_list()), (Ids{"p3", "p4"}));
    // This call reports p3 and p4 alone, yet p1 and p2 don't return, which shows that the earlier
    // report is remembered. Only p5 is left, so there is no next page.
    const auto last = MeetUp({"p3", "p4"}, false);
    EXPECT_EQ(IdsIn(last.post_list()), (Ids{"p5"}));
    EXPECT_FALSE(last.has_next());
}

// The offset is the id of the last post received and the page starts behind it: after p4 only p3
// remains. An id that isn't in the timeline gives an empty last page rather than starting again
// from the top.
TEST_F(FeedServiceTest, TheTimelinePagesAfterTheLastListedPost) {
    const auto call = &pb::MeetUpService::Stub::GetTimeline;
    const struct {
        const char* offset;
        Ids ids;
        bool hasNext;
    } cases[] = {{"", {"p5", "p4"}, true}, {"p4", {"p3"}, false}, {"p3", {}, false}, {"unknown", {}, false}};
    for (const auto& c : cases) {
        pb::GetTimelineRequest request;
        request.set_offset_id(c.offset);
        const auto page = Ask<pb::GetTimelineResponse>(meetUp, call, request);
        EXPECT_EQ(IdsIn(page.post_list()), c.ids) << c.offset;
        EXPECT_EQ(page.has_next(), c.hasNext) << c.offset;
    }
}

// The seeded order is p3, p1, oldest first. Adding p5, removing p1 and adding it again gives p3,
// p5, p1, which reads p1, p5, p3 from the newest. The three changes are asserted because the pages
// below depend on each of them.
TEST_F(FeedServiceTest, FavouritesComeNewestFirstInTheOrderOfFavouriting) {
    auto& social = server->social();
    ASSERT_EQ(social.Favorite(self, "p5"), 1) << "after the seeded p3 and p1";
    ASSERT_EQ(social.Unfavorite(self, "p1"), 1);
    ASSERT_EQ(social.Favorite(self, "p1"), 1) << "a post favourited again is the newest";
    const auto call = &pb::PostService::Stub::GetFavoritePostList;
    auto first = Ask<pb::GetFavoritePostListResponse>(posts, call, pb::GetFavoritePostListRequest{});
    EXPECT_EQ(IdsIn(first.post_info()), (Ids{"p1", "p5"}));
    EXPECT_TRUE(first.post_info(0).is_favorite());
    EXPECT_TRUE(first.has_next());
    EXPECT_EQ(first.next_offset_id(), "p5");
    pb::GetFavoritePostListRequest next;
    // Pages on with the id the server handed out, as a client would, so the test also proves that
    // this id is accepted as an offset.
    next.set_offset_id(first.next_offset_id());
    const auto last = Ask<pb::GetFavoritePostListResponse>(posts, call, next);
    EXPECT_EQ(IdsIn(last.post_info()), (Ids{"p3"}));
    EXPECT_FALSE(last.has_next());
}

// The tag lists p5, p3, p1 from newest to oldest, with 2, 9 and 5 likes. By likes that makes p3,
// p1, p5, and oldest first it makes p1, p3, p5. An offset is looked up in the sorted order, so p1
// leads to p5 under TREND.
TEST_F(FeedServiceTest, AHashtagSearchSortsByLikesNewestOrOldest) {
    const struct {
        pb::SearchPostRequest::SortType sort;
        const char* offset;
        Ids ids;
        bool hasNext;
    } cases[] = {
        {pb::SearchPostRequest::TREND, "", {"p3", "p1"}, true},
        {pb::SearchPostRequest::TREND, "p1", {"p5"}, false},
        {pb::SearchPostRequest::REG_DESC, "", {"p5", "p3"}, true},
        {pb::SearchPostRequest::REG_ASC, "", {"p1", "p3"}, true},
        {pb::SearchPostRequest::REG_ASC, "p3", {"p5"}, false},
    };
    for (const auto& c : cases) {
        pb::SearchPostRequest request;
        request.set_tag("summer");
        request.set_sort_type(c.sort);
        request.set_offset_id(c.offset);
        const auto page = Ask<pb::SearchPostResponse>(posts, &pb::PostService::Stub::SearchPost, request);
        EXPECT_EQ(IdsIn(page.post_list()), c.ids) << c.sort << " " << c.offset;
        EXPECT_EQ(page.has_next(), c.hasNext) << c.sort << " " << c.offset;
        // back() on an empty list is undefined, so a row without ids would have no next offset to
        // compare.
        if (!c.ids.empty()) {
            EXPECT_EQ(page.next_offset_id(), c.ids.back());
        }
    }
    // A tag nobody used is no error: Ask still expects an OK status, and the list is just empty.
    pb::SearchPostRequest unknown;
    unknown.set_tag("winter");
    EXPECT_EQ(Ask<pb::SearchPostResponse>(posts, &pb::PostService::Stub::SearchPost, unknown).post_list_size(), 0);
}

// ALL puts the mixes before the mash-ups and drops "gone", giving m1, m2, u1. The count covers
// everything the filter lets through, not what is left after the offset: behind m2 one post
// remains, but the count stays 3.
TEST_F(FeedServiceTest, ACollabListFiltersCountsAndSendsItsParentOnRequest) {
    const struct {
        const char* parent;
        pb::GetCollabListRequest::FilterType filter;
        const char* offset;
        bool includeParent;
        pb::GetCollabListResponse::ResultType result;
        Ids ids;
        bool hasNext;
        int count;
    } cases[] = {
        {"p1", pb::GetCollabListRequest::ALL, "", true, pb::GetCollabListResponse::SUCCESS, {"m1", "m2"}, true, 3},
        {"p1", pb::GetCollabListRequest::ALL, "m2", false, pb::GetCollabListResponse::SUCCESS, {"u1"}, false, 3},
        {"p1", pb::GetCollabListRequest::MIX_ONLY, "m1", false, pb::GetCollabListResponse::SUCCESS, {"m2"}, false, 2},
        {"p1", pb::GetCollabListRequest::MASH_UP_ONLY, "", true, pb::GetCollabListResponse::SUCCESS, {"u1"}, false, 1},
        {"p2", pb::GetCollabListRequest::ALL, "", true, pb::GetCollabListResponse::SUCCESS, {}, false, 0},
        {"gone", pb::GetCollabListRequest::ALL, "", true, pb::GetCollabListResponse::NOT_FOUND, {}, false, 0},
    };
    for (const auto& c : cases) {
        pb::GetCollabListRequest request;
        request.set_parent_post_id(c.parent);
        request.set_filter_type(c.filter);
        request.set_offset_id(c.offset);
        request.set_include_parent_post(c.includeParent);
        const auto page = Ask<pb::GetCollabListResponse>(posts, &pb::PostService::Stub::GetCollabList, request);
        const auto name = std::string(c.parent) + " " + std::to_string(c.filter) + " " + c.offset;
        EXPECT_EQ(page.result(), c.result) << name;
        EXPECT_EQ(IdsIn(page.post_list()), c.ids) << name;
        EXPECT_EQ(page.has_next(), c.hasNext) << name;
        EXPECT_EQ(page.collab_count(), c.count) << name;
        // A parent without collabs is still found and sent, as p2 shows. An unknown parent is
        // reported in the result field of an OK reply, and then no parent can be sent even when
        // asked for.
        const bool parentSent = c.includeParent && c.result == pb::GetCollabListResponse::SUCCESS;
        EXPECT_EQ(page.has_parent_post_info(), parentSent) << name;
        if (parentSent) {
            EXPECT_EQ(page.parent_post_info().post_id(), c.parent);
        }
    }
}

// Behind p4 the new posts are p3, p2, p1, so a page of two leaves p1 for the next.
TEST_F(FeedServiceTest, NewArrivalsPageByTheLastIdAndTheTrendByTheLastRank) {
    pb::GetNewPostListRequest news;
    news.set_offset_id("p4");
    const auto arrivals = Ask<pb::GetNewPostListResponse>(posts, &pb::PostService::Stub::GetNewPostList, news);
    EXPECT_EQ(IdsIn(arrivals.post_info()), (Ids{"p3", "p2"}));
    EXPECT_EQ(arrivals.next_offset_id(), "p2");
    EXPECT_TRUE(arrivals.has_next());

    // By rank the trend is p1 at 10, p5 at 20 and p3 at 30, as "gone" at 15 is skipped. A page
    // takes ranks strictly above the offset, so 10 starts at p5. An empty page gives the offset
    // back as its tail rank, which keeps a client that goes on asking in place.
    const struct {
        int offset;
        Ids ids;
        int tail;
        bool hasNext;
    } cases[] = {{0, {"p1", "p5"}, 20, true}, {10, {"p5", "p3"}, 30, false}, {20, {"p3"}, 30, false},
                 {30, {}, 30, false}, {INT32_MIN, {"p1", "p5"}, 20, true}, {INT32_MAX, {}, INT32_MAX, false}};
    for (const auto& c : cases) {
        pb::GetTrendListRequest request;
        request.set_offset_rank(c.offset);
        const auto page = Ask<pb::GetTrendListResponse>(posts, &pb::PostService::Stub::GetTrendList, request);
        EXPECT_EQ(IdsIn(page.post_list()), c.ids) << c.offset;
        EXPECT_EQ(page.tail_rank(), c.tail) << c.offset;
        EXPECT_EQ(page.has_next(), c.hasNext) << c.offset;
    }
}

// The offset is an index into the five entries and needn't be a multiple of the page size: 1 gives
// the second and third. A negative offset acts like 0. INT32_MAX must give an empty page, which a
// sum of offset and page size in 32 bits would break by overflowing.
TEST_F(FeedServiceTest, TheStickerTrendPagesByHowManyEntriesCameSoFar) {
    const struct {
        int offset;
        Ids entries;
        bool hasNext;
    } cases[] = {{0, {"stk003", "https://media.example/media/stk001/200w.gif"}, true},
                 {2, {"stk010", "gif004"}, true},
                 {4, {"stk020"}, false},
                 {1, {"https://media.example/media/stk001/200w.gif", "stk010"}, true},
                 {5, {}, false},
                 {INT32_MAX, {}, false},
                 {INT32_MIN, {"stk003", "https://media.example/media/stk001/200w.gif"}, true}};
    for (const auto& c : cases) {
        pb::GetGiphyTrendListRequest request;
        request.set_offset(c.offset);
        const auto page =
            Ask<pb::GetGiphyTrendListResponse>(posts, &pb::PostService::Stub::GetGiphyTrendList, request);
        EXPECT_EQ(Ids(page.giphy_list().begin(), page.giphy_list().end()), c.entries) << c.offset;
        EXPECT_EQ(page.has_next(), c.hasNext) << c.offset;
    }
}

// The four seeds are a text in place of a list, a number, an empty text and a text with a space.
// Each must be refused while loading, and the server needn't be started for that.
TEST(FeedSeedTest, TheStickerTrendTakesVisibleAsciiTextsOnly) {
    for (const char* seed : {R"({"giphy_trend": "stk001"})", R"({"giphy_trend": [7]})", R"({"giphy_trend": [""]})",
                             R"({"giphy_trend": ["a b"]})"}) {
        Server server;
        EXPECT_THROW(ApplySeedText(server, seed), std::runtime_error) << seed;
    }
}

TEST_F(FeedServiceTest, FeedsNeedAToken) {
    pb::MeetUpResponse response;
    auto context = LocalServerTesting::CallContext();
    // Calls the stub directly, because Ask would count the refusal as a failure.
    EXPECT_EQ(meetUp->MeetUp(context.get(), {}, &response).error_code(), grpc::StatusCode::UNAUTHENTICATED);
}

}  // namespace FeedServiceTesting
