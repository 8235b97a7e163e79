// The outfit log of the post service: the caller's own and bookmarked posts with the bookmark
// counters, and setting and clearing bookmarks within the limit.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>
#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/SocialServiceHandlers.h"
#include "proto/post.grpc.pb.h"

namespace {

using namespace LocalServer;
using Filter = pb::GetPostListRequest;
using AddResult = pb::AddPostBookmarkResponse;
using DelResult = pb::DelPostBookmarkResponse;

// A solo post of `owner` made at `createTime`, bookmarked by its owner when `bookmark`.
nlohmann::json SoloOfSeed(const std::string& id, const std::string& owner, int createTime, bool bookmark = false) {
    // The owner is the mid in the image's soloV2 profile; there is no separate owner field. In
    // nlohmann's brace syntax a list of string-first pairs becomes an object, so the extra pair of
    // braces after imageList is what makes it an array with one image.
    return {{"postId", id},
            {"createTime", std::to_string(createTime)},
            {"isBookmark", bookmark},
            {"thumbUrl", "http://thumb/" + id},
            {"imageList", {{{"imageId", id + "-0"}, {"soloV2", {{"profile", {{"mid", owner}}}}}}}}};
}

// "me" owns p1..p4 (p2, p4 bookmarked) and the mix p5; "other" owns o1, bookmarked by "other".
nlohmann::json BookmarkSeed() {
    // A mix names two members: postProfile is "me" and originalPostProfile is "other". The tests
    // expect p5 in the log of "me", so the owner is the one in postProfile.
    nlohmann::json mix = {{"postId", "p5"},
                          {"createTime", "5"},
                          {"imageList",
                           {{{"imageId", "p5-0"},
                             {"mixV2", {{"postProfile", {{"mid", "me"}}}, {"originalPostProfile", {{"mid", "other"}}}}}}}}};
    // The limit of 3 with two bookmarks already set for "me" leaves room for exactly one more,
    // which the limit tests build on.
    return {{"accounts",
             {{{"uid", "me"}, {"signin", {{"profile", {{"mid", "me"}, {"name", "Me"}}}}}},
              {{"uid", "other"}, {"signin", {{"profile", {{"mid", "other"}, {"name", "Other"}}}}}}}},
            {"wire_posts",
             {SoloOfSeed("p1", "me", 1), SoloOfSeed("p2", "me", 2, true), SoloOfSeed("p3", "me", 3),
              SoloOfSeed("p4", "me", 4, true), mix, SoloOfSeed("o1", "other", 6, true)}},
            {"limits", {{"bookmark", 3}}}};
}

// The parts of a list reply that the tests compare. Ids and marks run in parallel, one entry per
// post. List fills in all five members, so -1 cannot be mistaken for a counter the server sent as
// 0.
struct Listed {
    std::vector<std::string> ids;
    std::vector<bool> marks;
    std::string lastId;
    int count = -1;
    int max = -1;
};

class PostBookmarkTest : public ::testing::Test {
protected:
    // Also called by tests that need another seed, which must shut the running server down first.
    // The stub and both tokens are made again here because they belong to the server being
    // replaced. Tokens are issued directly, without signing in.
    void StartWith(const nlohmann::json& seed) {
        server = std::make_unique<Server>(ServerOptions{});
        server->Start();
        ApplySeedText(*server, seed.dump());
        posts = pb::PostService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
        me = server->tokens().IssueToken("me", std::chrono::hours(24)).token;
        other = server->tokens().IssueToken("other", std::chrono::hours(24)).token;
    }
    void SetUp() override { StartWith(BookmarkSeed()); }
    void TearDown() override { server->Shutdown(); }

    // A limit of 0 leaves the page size to the server, which returns all five posts of "me" in one
    // page. The call and its result must both succeed, so tests look only at the contents.
    Listed List(const std::string& token, Filter::FilterType filter, int limit = 0, const std::string& lastId = {},
                const std::string& mid = {}) {
        pb::GetPostListRequest request;
        request.set_filter_type(filter);
        request.set_limit(limit);
        request.set_last_id(lastId);
        request.set_mid(mid);
        pb::GetPostListResponse response;
        auto context = LocalServerTesting::CallContext(token);
        const auto status = posts->GetPostList(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        EXPECT_EQ(response.result(), pb::GetPostListResponse::SUCCESS);
        // Copies the counters exactly as sent, so a list that carries none shows 0 for both.
        Listed listed{{}, {}, response.last_id(), response.bookmark_post_count(), response.max_bookmark_post_count()};
        for (const auto& post : response.post_info()) {
            listed.ids.push_back(post.post_id());
            listed.marks.push_back(post.is_bookmark());
        }
        return listed;
    }
    // Returns a plain int so that Add and Del, whose result enums are different types, can be
    // compared against one column of expected values.
    int Add(const std::string& postId, const std::string& token) {
        pb::AddPostBookmarkRequest request;
        request.set_post_id(postId);
        pb::AddPostBookmarkResponse response;
        auto context = LocalServerTesting::CallContext(token);
        const auto status = posts->AddPostBookmark(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    int Del(const std::string& postId, const std::string& token) {
        pb::DelPostBookmarkRequest request;
        request.set_post_id(postId);
        pb::DelPostBookmarkResponse response;
        auto context = LocalServerTesting::CallContext(token);
        const auto status = posts->DelPostBookmark(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::PostService::Stub> posts;
    std::string me;
    std::string other;
};

TEST_F(PostBookmarkTest, LogIsTheCallersOwnPostsWithItsFlagsAndCounters) {
    // The request's mid does not widen the log to another member's posts.
    const auto mine = List(me, Filter::LOG, 0, {}, "other");
    // Newest first by createTime, 5 down to 1. The marks below follow the same order, with p4 and
    // p2 set.
    EXPECT_EQ(mine.ids, (std::vector<std::string>{"p5", "p4", "p3", "p2", "p1"}));
    EXPECT_EQ(mine.marks, (std::vector<bool>{false, true, false, true, false}));
    // An empty last id means that no further page follows.
    EXPECT_EQ(mine.lastId, "");
    EXPECT_EQ(mine.count, 2);
    EXPECT_EQ(mine.max, 3);

    const auto bookmarked = List(me, Filter::LOG_BOOKMARK);
    EXPECT_EQ(bookmarked.ids, (std::vector<std::string>{"p4", "p2"}));
    EXPECT_EQ(bookmarked.marks, (std::vector<bool>{true, true}));
    EXPECT_EQ(bookmarked.count, 2);

    const auto theirs = List(other, Filter::LOG_BOOKMARK);
    EXPECT_EQ(theirs.ids, std::vector<std::string>{"o1"});
    EXPECT_EQ(theirs.count, 1);

    // Other lists carry no counters, and a post's flag is the caller's, not its seed's.
    const auto all = List(me, Filter::ALL, 0, {}, "me");
    EXPECT_EQ(all.marks, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(all.count, 0);
    EXPECT_EQ(all.max, 0);
    pb::GetPostRequest get;
    get.set_post_id("p2");
    pb::GetPostResponse seen;
    // p2 is seeded as bookmarked by its owner, but here "other" looks at it and must see it
    // without the mark.
    auto context = LocalServerTesting::CallContext(other);
    ASSERT_TRUE(posts->GetPost(context.get(), get, &seen).ok());
    EXPECT_FALSE(seen.post_info().is_bookmark());
}

TEST_F(PostBookmarkTest, PagesByTheLimitWithAnEmptyLastIdOnTheLastPage) {
    // A filter and limit with the full run of pages expected from the first request to the last.
    struct Case {
        Filter::FilterType filter;
        int limit;
        std::vector<std::vector<std::string>> pages;
    };
    // The limit of 5 fits the log exactly and must give a single page, not a full one followed by
    // an empty one. The limit of 4 leaves one post over for a second page.
    const std::vector<Case> cases = {
        {Filter::LOG, 2, {{"p5", "p4"}, {"p3", "p2"}, {"p1"}}},
        {Filter::LOG, 5, {{"p5", "p4", "p3", "p2", "p1"}}},
        {Filter::LOG, 4, {{"p5", "p4", "p3", "p2"}, {"p1"}}},
        {Filter::LOG_BOOKMARK, 1, {{"p4"}, {"p2"}}},
        {Filter::LOG_BOOKMARK, 2, {{"p4", "p2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.filter) + " limit " + std::to_string(c.limit));
        std::string lastId;
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            // Passes on the last id from the previous answer, as a client would; the first request
            // sends an empty one.
            const auto page = List(me, c.filter, c.limit, lastId);
            EXPECT_EQ(page.ids, c.pages[i]);
            // More follows exactly when this is not the last page.
            EXPECT_EQ(page.lastId, i + 1 < c.pages.size() ? c.pages[i].back() : "");
            // The counter is the total number of bookmarks, whatever the filter or page size, so
            // it stays 2 even on a page with one post.
            EXPECT_EQ(page.count, 2);
            lastId = page.lastId;
        }
    }
}

TEST_F(PostBookmarkTest, BookmarksMoveWithinTheLimitOnOwnPostsOnly) {
    // The steps build on each other, so their order matters: countAfter is the number of bookmarks
    // once this step and all those before it have run.
    struct Step {
        const char* what;
        bool add;
        std::string postId;
        int result;
        int countAfter;
    };
    // The set starts as p2, p4. Adding p1 fills it, and adding p3 pushes out p2, leaving p4, p1,
    // p3. Adding p4 again changes nothing and pushes nothing out. Clearing p2, which is no longer
    // set, still succeeds because the post is the caller's own, while foreign and unknown posts
    // give NOT_FOUND. Clearing p1 leaves two, and p2 then takes the free place.
    const std::vector<Step> steps = {
        {"a new one", true, "p1", AddResult::SUCCESS, 3},
        {"past the limit: the oldest (p2) gives way", true, "p3", AddResult::SUCCESS, 3},
        {"one already set, at the limit", true, "p4", AddResult::SUCCESS, 3},
        {"another's post", true, "o1", AddResult::NOT_FOUND, 3},
        {"an unknown post", true, "nope", AddResult::NOT_FOUND, 3},
        {"clearing another's", false, "o1", DelResult::NOT_FOUND, 3},
        {"clearing an unknown one", false, "nope", DelResult::NOT_FOUND, 3},
        {"clearing the replaced one", false, "p2", DelResult::SUCCESS, 3},
        {"clearing one", false, "p1", DelResult::SUCCESS, 2},
        {"clearing it again", false, "p1", DelResult::SUCCESS, 2},
        {"room again", true, "p2", AddResult::SUCCESS, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.add ? Add(step.postId, me) : Del(step.postId, me), step.result);
        EXPECT_EQ(List(me, Filter::LOG).count, step.countAfter);
    }
    const auto bookmarked = List(me, Filter::LOG_BOOKMARK);
    // Listed by the age of the posts, not by when they were bookmarked: p2 was added last and
    // still comes last.
    EXPECT_EQ(bookmarked.ids, (std::vector<std::string>{"p4", "p3", "p2"}));
    // The other account's bookmarks are its own.
    EXPECT_EQ(List(other, Filter::LOG_BOOKMARK).ids, std::vector<std::string>{"o1"});
}

TEST_F(PostBookmarkTest, DeletedPostLeavesTheBookmarks) {
    pb::DeletePostRequest request;
    request.set_post_id("p4");
    pb::DeletePostResponse response;
    auto context = LocalServerTesting::CallContext(me);
    ASSERT_TRUE(posts->DeletePost(context.get(), request, &response).ok());
    ASSERT_EQ(response.result(), pb::DeletePostResponse::SUCCESS);
    // Deleting p4 must also drop its bookmark from the counter, not just hide the post from the
    // list; p2 alone remains.
    const auto bookmarked = List(me, Filter::LOG_BOOKMARK);
    EXPECT_EQ(bookmarked.ids, std::vector<std::string>{"p2"});
    EXPECT_EQ(bookmarked.count, 1);
}

TEST_F(PostBookmarkTest, DefaultLimitIsTen) {
    auto seed = BookmarkSeed();
    // Without the limits member the server falls back on its own default, which is what this test
    // measures.
    seed.erase("limits");
    seed["wire_posts"] = nlohmann::json::array();
    // Eleven posts, n0 to n10, one more than the default limit, all without a bookmark so that the
    // count starts at zero.
    for (int i = 0; i < 11; ++i) seed["wire_posts"].push_back(SoloOfSeed("n" + std::to_string(i), "me", i));
    // StartWith replaces the server but does not shut it down, so this has to come first.
    server->Shutdown();
    StartWith(seed);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Add("n" + std::to_string(i), me), AddResult::SUCCESS) << i;
    // The eleventh bookmark succeeds and the count stays at 10, because n0, the first one set,
    // makes room for it.
    EXPECT_EQ(Add("n10", me), AddResult::SUCCESS);
    const auto log = List(me, Filter::LOG);
    EXPECT_EQ(log.count, 10);
    EXPECT_EQ(log.max, 10);
    // Looks for single ids and not for the whole list, since the question is only which bookmark
    // was dropped and which was kept.
    const auto marks = List(me, Filter::LOG_BOOKMARK).ids;
    EXPECT_EQ(std::count(marks.begin(), marks.end(), "n0"), 0) << "the oldest bookmark gives way";
    EXPECT_EQ(std::count(marks.begin(), marks.end(), "n10"), 1);
}

// With any other limit tested here a new bookmark replaces the oldest one and succeeds. At zero
// there is no place to free, so this is the case that answers OVER_LIMIT.
TEST_F(PostBookmarkTest, ALimitOfZeroRefusesEveryBookmark) {
    auto seed = BookmarkSeed();
    seed["limits"]["bookmark"] = 0;
    server->Shutdown();
    StartWith(seed);
    EXPECT_EQ(Add("p1", me), AddResult::OVER_LIMIT);
    EXPECT_EQ(List(me, Filter::LOG).max, 0);
}

TEST_F(PostBookmarkTest, ScriptForcesResultsAndRepliesWithoutTouchingTheBookmarks) {
    auto& script = server->rpcScript();
    // A forced result takes the place of the handler's own for the next call of that method. p1
    // and p2 would both succeed otherwise, so FAILED can only come from the script.
    script.ForceNextResult(PostServiceHandler::AddPostBookmarkMethod, AddResult::FAILED);
    script.ForceNextResult(PostServiceHandler::DelPostBookmarkMethod, DelResult::FAILED);
    EXPECT_EQ(Add("p1", me), AddResult::FAILED);
    EXPECT_EQ(Del("p2", me), DelResult::FAILED);
    // Had the forced calls reached the store, p1 would be in this list and p2 would be gone.
    EXPECT_EQ(List(me, Filter::LOG_BOOKMARK).ids, (std::vector<std::string>{"p4", "p2"}));
    // One forced answer each: the next calls are the store's again.
    EXPECT_EQ(Add("p1", me), AddResult::SUCCESS);

    // A forced reply replaces the whole message. The negative count and the invented last id are
    // values the store would not produce, which proves that nothing was merged in or corrected on
    // the way.
    auto reply = std::make_shared<pb::GetPostListResponse>();
    reply->set_result(pb::GetPostListResponse::SUCCESS);
    reply->set_bookmark_post_count(-4);
    reply->set_last_id("made-up");
    script.ForceNextReply(PostServiceHandler::GetPostListMethod, reply);
    const auto forced = List(me, Filter::LOG);
    EXPECT_TRUE(forced.ids.empty());
    EXPECT_EQ(forced.count, -4);
    EXPECT_EQ(forced.lastId, "made-up");
    // The forced reply is used up by one call, and the full log is back.
    EXPECT_EQ(List(me, Filter::LOG).ids.size(), 5u);
}

TEST_F(PostBookmarkTest, BookmarkCallsNeedAToken) {
    pb::AddPostBookmarkRequest request;
    request.set_post_id("p1");
    pb::AddPostBookmarkResponse response;
    // A context made without a token. The post is one that "me" could bookmark, so the missing
    // token is the only reason for the refusal.
    auto context = LocalServerTesting::CallContext();
    EXPECT_EQ(posts->AddPostBookmark(context.get(), request, &response).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    // Asked with a valid token, the count is still the seeded 2, so the refused call set no
    // bookmark.
    EXPECT_EQ(List(me, Filter::LOG).count, 2);
}

}  // namespace
