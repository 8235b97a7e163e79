/*
 * Drives the feed models for favourites, hashtags, collabs, new arrivals, trends and single posts
 * against the local server and compares the requests sent, the ids listed and the paging cursor.
 * What the feeds have in common runs from one table, whose rows build a model and return a loader
 * for its first or next page; the tests after it cover what is special to one feed. Replies can be
 * scripted to fail or be held back, which lets a test cancel, clear or overlap loads while a
 * request is out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/post/FavoritePostModel.h"
#include "app/post/HashTagPostModel.h"
#include "app/post/MixListPostModel.h"
#include "app/post/NewArrivalPostModel.h"
#include "app/post/OnePostModel.h"
#include "app/post/TrendPostModel.h"
#include "localserver/RpcScript.h"
#include "tests/app/post/FeedFixture.h"

namespace PostListTesting {
namespace {

using namespace Tamsine::Post;
using Loader = std::function<Engine::Task<void>(bool isInit)>;

// The lambdas in feedCases are not members of the fixture, so the protected MakeFeed has to be
// made public for them.
class FeedModelsTest : public FeedFixture {
public:
    // For the table's rows.
    using FeedFixture::MakeFeed;

protected:
    // Runs one load and tells whether the loading indicator showed meanwhile.
    bool LoadShowing(const Loader& load, bool isInit) {
        // The subscription never lowers the flag, so it has to be cleared before each load or an
        // earlier one would count.
        loadingShown = false;
        Await(load(isInit));
        return loadingShown;
    }
};

// One feed's row. `make` builds the feed on the given test, points the second argument at it and
// returns a loader that takes true for the first page and false for the next. The loader keeps a
// reference to the feed, which the fixture owns, so it must not be used after TearDown.
struct FeedCase {
    const char* name;
    const char* method;
    Loader (*make)(FeedModelsTest&, Model*&);
    const char* firstRequest;
    const char* nextRequest;  // null: the feed has no next page
    Ids listed;               // after both pages
};

// The next request shows which cursor a feed keeps: the id of the last post of the first page, or
// its rank for trends. Favourites list p5 and p1 first, so the next request has offset_id "p1".
const FeedCase feedCases[] = {
    {"favourites", "/pb.PostService/GetFavoritePostList",
     [](FeedModelsTest& test, Model*& list) -> Loader {
         auto& feed = test.MakeFeed<FavoritePostModel>();
         list = &feed;
         return [&feed](bool isInit) { return isInit ? feed.Init() : feed.MoreLoadAsync(); };
     },
     "", "offset_id: \"p1\"", {"p5", "p1", "p3"}},
    {"hashtag", "/pb.PostService/SearchPost",
     [](FeedModelsTest& test, Model*& list) -> Loader {
         auto& feed = test.MakeFeed<HashTagPostModel>();
         list = &feed;
         return [&feed](bool isInit) { return feed.LoadAsync("summer", pb::SearchPostRequest::REG_DESC, isInit); };
     },
     "tag: \"summer\" sort_type: REG_DESC", "tag: \"summer\" sort_type: REG_DESC offset_id: \"p3\"",
     {"p5", "p3", "p1"}},
    {"collab", "/pb.PostService/GetCollabList",
     [](FeedModelsTest& test, Model*& list) -> Loader {
         // The parent comes on top of the page of two, so the first page is p1, m1, m2 and the
         // cursor is m2. The parent is asked for on the first page only.
         auto& feed = test.MakeFeed<MixListPostModel>();
         list = &feed;
         return [&feed](bool isInit) { return feed.LoadAsync("p1", pb::GetCollabListRequest::ALL, isInit); };
     },
     "parent_post_id: \"p1\" include_parent_post: true", "parent_post_id: \"p1\" offset_id: \"m2\"",
     {"p1", "m1", "m2", "u1"}},
    {"new arrivals", "/pb.PostService/GetNewPostList",
     [](FeedModelsTest& test, Model*& list) -> Loader {
         auto& feed = test.MakeFeed<NewArrivalPostModel>();
         list = &feed;
         return [&feed](bool isInit) { return feed.LoadAsync(isInit); };
     },
     "", "offset_id: \"p4\"", {"p5", "p4", "p3", "p2"}},
    {"trend", "/pb.PostService/GetTrendList",
     [](FeedModelsTest& test, Model*& list) -> Loader {
         // Trends page by rank: the first page ends with p5 at rank 20, so 20 is sent and p3 at
         // rank 30 follows.
         auto& feed = test.MakeFeed<TrendPostModel>();
         list = &feed;
         return [&feed](bool isInit) { return feed.LoadAsync(isInit); };
     },
     "", "offset_rank: 20", {"p1", "p5", "p3"}},
    {"one post", "/pb.PostService/GetPost",
     [](FeedModelsTest& test, Model*& list) -> Loader {
         auto& feed = test.MakeFeed<OnePostModel>();
         list = &feed;
         // This lambda is a coroutine and reaches `feed` through its own closure, so the Loader
         // has to outlive the task. The tests await the task while `load` is in scope.
         return [&feed](bool) -> Engine::Task<void> {
             Engine::Task<Model::PostInfoPtr> loading = feed.LoadPostAsync("p3");
             co_await loading;
         };
     },
     "post_id: \"p3\"", nullptr, {"p3"}},
};

// The requests of all rows pile up in one script, but each row has a method of its own, so
// RequestsOf gives just the two pages of the row at hand.
TEST_F(FeedModelsTest, EachFeedSendsItsFirstAndNextPageAndListsThemInOrder) {
    for (const auto& c : feedCases) {
        SCOPED_TRACE(c.name);
        Model* list = nullptr;
        const auto load = c.make(*this, list);
        EXPECT_TRUE(LoadShowing(load, true)) << "a first page shows the loading indicator";
        if (c.nextRequest) {
            EXPECT_FALSE(LoadShowing(load, false)) << "a next page does not";
        }
        Ids expected{c.firstRequest};
        if (c.nextRequest) expected.push_back(c.nextRequest);
        EXPECT_EQ(RequestsOf(c.method), expected);
        EXPECT_EQ(IdsOfList(*list), c.listed);
        EXPECT_FALSE(list->IsLoading().Value());
    }
}

// Loads a first page, has the same request refused, and checks that list and cursor are still
// those of the successful page.
TEST_F(FeedModelsTest, ARefusedFirstPageLeavesTheListAndItsCursor) {
    for (const auto& c : feedCases) {
        SCOPED_TRACE(c.name);
        Model* list = nullptr;
        const auto load = c.make(*this, list);
        Await(load(true));
        const auto before = IdsOfList(*list);
        // The scripted reply is used up by the next call of this method, so only the second load
        // fails.
        server->rpcScript().Enqueue(c.method, {grpc::StatusCode::INTERNAL, "broken"});
        Await(load(true));
        EXPECT_EQ(IdsOfList(*list), before);
        EXPECT_FALSE(list->IsLoading().Value());
        if (!c.nextRequest) continue;
        // The cursor is the first page's still.
        server->rpcScript().Reset();
        Await(load(false));
        EXPECT_EQ(RequestsOf(c.method), Ids{c.nextRequest});
    }
}

TEST_F(FeedModelsTest, ALoadCancelledWhileInFlightChangesNothing) {
    auto& trend = MakeFeed<TrendPostModel>();
    Await(trend.LoadAsync(true));
    // The last field holds the reply back until Release, so the cancel falls between request and
    // reply. Had the page been taken, p3 would be listed and the rank would be 30.
    server->rpcScript().Enqueue("/pb.PostService/GetTrendList", {grpc::StatusCode::OK, "", {}, {}, true});
    Engine::CancellationTokenSource cancel;
    auto loading = trend.LoadAsync(false, cancel.Token());
    // Gives the load time to send its request before it is cancelled.
    clock.AdvanceFrames(2);
    cancel.Cancel();
    server->rpcScript().Release("/pb.PostService/GetTrendList");
    Await(std::move(loading));
    EXPECT_EQ(IdsOfList(trend), (Ids{"p1", "p5"}));
    EXPECT_EQ(trend.CurrentOffsetRank(), 20);
    EXPECT_FALSE(trend.IsLoading().Value());
}

// An empty reply means different things: for a reload it empties the list and resets the cursor,
// for a next page it leaves both as they were.
TEST_F(FeedModelsTest, FavouritesReloadEmptyToNothingWhileAnEmptyNextPageChangesNothing) {
    auto& feed = MakeFeed<FavoritePostModel>();
    Await(feed.Init());
    ASSERT_EQ(IdsOfList(feed), (Ids{"p5", "p1"}));
    ASSERT_TRUE(feed.HasNext());
    // The model still believes in a next page, as HasNext came with the first one, so the next
    // load does go to the server and finds nothing.
    for (const auto* id : {"p3", "p1", "p5"}) server->social().Unfavorite(self, id);

    Await(feed.MoreLoadAsync());
    EXPECT_EQ(IdsOfList(feed), (Ids{"p5", "p1"})) << "an empty next page is not taken";
    EXPECT_EQ(feed.OffsetId(), "p1");

    Await(feed.ReloadAsync());
    EXPECT_TRUE(IdsOfList(feed).empty()) << "nothing is a favourite any more";
    EXPECT_EQ(feed.OffsetId(), "");
    EXPECT_FALSE(feed.HasNext());
    EXPECT_TRUE(feed.CanMoreLoad()) << "the list never tells the viewer it is complete";
    // CanMoreLoad stays true here, so it is HasNext that stops the request. The reset makes sure
    // that no earlier call is counted.
    server->rpcScript().Reset();
    Await(feed.MoreLoadAsync());
    EXPECT_TRUE(RequestsOf("/pb.PostService/GetFavoritePostList").empty()) << "no next page is asked for";
}

TEST_F(FeedModelsTest, ClearingTheFavouritesDropsTheNextPageInFlight) {
    auto& feed = MakeFeed<FavoritePostModel>();
    Await(feed.Init());
    server->rpcScript().Enqueue("/pb.PostService/GetFavoritePostList", {grpc::StatusCode::OK, "", {}, {}, true});
    auto next = feed.MoreLoadAsync();
    clock.AdvanceFrames(2);
    // The held reply would bring p3. If it were still applied, p3 would turn up in the list just
    // cleared and the cursor would move again.
    feed.Clear();
    server->rpcScript().Release("/pb.PostService/GetFavoritePostList");
    Await(std::move(next));
    EXPECT_TRUE(IdsOfList(feed).empty());
    EXPECT_EQ(feed.OffsetId(), "");
}

// The sort type is set when the load starts and is not rolled back when it fails, so for a while
// the list shows the old order under the new type. The reload then asks with REG_ASC and brings p1
// and p3.
TEST_F(FeedModelsTest, TheHashtagOrderChangesBeforeTheReplyAndStaysAfterAFailure) {
    auto& feed = MakeFeed<HashTagPostModel>();
    Await(feed.LoadAsync("summer", pb::SearchPostRequest::TREND, true));
    EXPECT_EQ(IdsOfList(feed), (Ids{"p5", "p3"})) << "most liked first";
    server->rpcScript().Enqueue("/pb.PostService/SearchPost", {grpc::StatusCode::INTERNAL, "broken"});
    auto loading = feed.LoadAsync("summer", pb::SearchPostRequest::REG_ASC, true);
    EXPECT_EQ(feed.CurrentSortType().Value(), pb::SearchPostRequest::REG_ASC) << "at once";
    Await(std::move(loading));
    EXPECT_EQ(feed.CurrentSortType().Value(), pb::SearchPostRequest::REG_ASC);
    EXPECT_EQ(IdsOfList(feed), (Ids{"p5", "p3"}));
    Await(feed.ReloadAsync());
    EXPECT_EQ(IdsOfList(feed), (Ids{"p1", "p3"}));
    EXPECT_TRUE(feed.CanMoreLoad());
    EXPECT_EQ(HashTagPostModel::SortTypeDict.at(pb::SearchPostRequest::REG_ASC), "古い順");
}

// The total of 3 counts m1, m2 and u1 but not the parent. Each listed post that is removed takes
// one off: m1 leaves 2, then p1 and m2 together leave 0. An id that is not listed takes nothing
// off.
TEST_F(FeedModelsTest, TheCollabTotalFollowsEachPageAndDropsWithEachRemoval) {
    auto& feed = MakeFeed<MixListPostModel>();
    Await(feed.LoadAsync("p1", pb::GetCollabListRequest::ALL, true));
    EXPECT_EQ(feed.TotalCollabCount().Value(), 3);
    events.OnNext({Model::PostEvent::OneOfCase::DeleteByPostId, "m1", {}, std::nullopt});
    EXPECT_EQ(feed.TotalCollabCount().Value(), 2);
    events.OnNext({Model::PostEvent::OneOfCase::DeleteByUserMid, {}, "other", std::nullopt});
    EXPECT_EQ(feed.TotalCollabCount().Value(), 0) << "the parent and m2 went with their owner";
    events.OnNext({Model::PostEvent::OneOfCase::DeleteByPostId, "not-listed", {}, std::nullopt});
    EXPECT_EQ(feed.TotalCollabCount().Value(), 0);

    auto& unknown = MakeFeed<MixListPostModel>();
    // The post id is kept although the server does not know it and nothing is listed.
    Await(unknown.LoadAsync("no-such-post", pb::GetCollabListRequest::MIX_ONLY, true));
    EXPECT_TRUE(IdsOfList(unknown).empty()) << "NOT_FOUND is ignored";
    EXPECT_EQ(unknown.CurrentPostId(), "no-such-post");
}

TEST_F(FeedModelsTest, OnePostReplacesTheListOrLeavesItOnNotFound) {
    auto& feed = MakeFeed<OnePostModel>();
    auto listed = Await(feed.LoadPostAsync("p2"));
    ASSERT_NE(listed, nullptr);
    // The load returns the very object that is in the list, not a copy.
    EXPECT_EQ(listed, feed.FindPostInfo("p2"));
    EXPECT_FALSE(feed.CanMoreLoad());
    EXPECT_EQ(Await(feed.LoadPostAsync("gone")), nullptr);
    EXPECT_EQ(IdsOfList(feed), (Ids{"p2"}));
    // Neither paging nor reloading changes this list; only LoadPostAsync replaces it.
    Await(feed.MoreLoadAsync());
    Await(feed.ReloadAsync());
    EXPECT_EQ(IdsOfList(feed), (Ids{"p2"}));
    EXPECT_EQ(Await(MakeFeed<OnePostModel>(false).LoadPostAsync("p2")), nullptr) << "no session";
}

// With all three posts at rank 10, the first page of two leaves the cursor at 10. The next page
// asks from rank 10, comes back empty and does not move the cursor, and that is what ends paging.
TEST_F(FeedModelsTest, ACursorThatDoesNotMoveEndsPaging) {
    auto& feed = MakeFeed<TrendPostModel>();
    server->feeds().SetTrend({{"p1", 10}, {"p2", 10}, {"p3", 10}});
    Await(feed.LoadAsync(true));
    EXPECT_TRUE(feed.CanMoreLoad());
    Await(feed.MoreLoadAsync());
    EXPECT_FALSE(feed.CanMoreLoad()) << "an empty page at the same rank";
    EXPECT_EQ(RequestsOf("/pb.PostService/GetTrendList"), (Ids{"", "offset_rank: 10"}));
}

TEST_F(FeedModelsTest, APageIsCutAtOneHundredPosts) {
    std::vector<std::string> many;
    for (int i = 0; i < 150; ++i) {
        many.push_back("n" + std::to_string(i));
        AddWirePost(SoloPost(many.back(), "other"));
    }
    server->feeds().SetNewPosts(many);
    // The server may now send all 150 posts in one page, so the cut at 100 has to come from the
    // model. It keeps the front of the page, n0 to n99.
    server->feeds().SetLimits(LocalServer::FeedLimits{2, 150});
    auto& feed = MakeFeed<NewArrivalPostModel>();
    Await(feed.LoadAsync(true));
    EXPECT_EQ(feed.PostInfos().Count(), 100);
    EXPECT_EQ(IdsOfList(feed).back(), "n99");
}

// A second LoadAsync does not cancel the first. Both are first pages, so each reply replaces the
// list: p5, p3 by likes, then p1, p3 by age, with the cursor at p3.
TEST_F(FeedModelsTest, TwoOverlappingDirectLoadsApplyInReplyOrder) {
    auto& feed = MakeFeed<HashTagPostModel>();
    auto first = feed.LoadAsync("summer", pb::SearchPostRequest::TREND, true);
    auto second = feed.LoadAsync("summer", pb::SearchPostRequest::REG_ASC, true);
    Await(std::move(first));
    Await(std::move(second));
    EXPECT_EQ(IdsOfList(feed), (Ids{"p1", "p3"})) << "the second page replaced the first";
    EXPECT_EQ(feed.OffsetId(), "p3");
}

}  // namespace
}  // namespace PostListTesting
