/*
 * Tests the home feed, which shows either recommendations or the timeline depending on the visit
 * type. Recommendation requests carry the ids of viewed posts from a history in the local
 * database, and a page that arrives takes the sent ids out of it; the timeline pages by the last
 * listed post instead. Held replies let the tests act between request and reply. The last test
 * covers the start from scene arguments, where a post can be put above the first page.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/home/HomeSceneParam.h"
#include "app/post/HomePostModel.h"
#include "engine/core/Exceptions.h"
#include "localserver/RpcScript.h"
#include "tests/app/post/FeedFixture.h"

namespace PostListTesting {
namespace {

using Tamsine::Home::VisitType;
using Tamsine::Post::HomePostModel;

constexpr const char* meetUpMethod = "/pb.MeetUpService/MeetUp";
constexpr const char* timelineMethod = "/pb.MeetUpService/GetTimeline";

// Adds to the feeds an own post s1 with three likes, the recommendations p1 to p5 and a timeline
// of p5, p4, p3.
class HomePostModelTest : public FeedFixture {
protected:
    void SetUp() override {
        FeedFixture::SetUp();
        auto own = SoloPost("s1", self);
        own.mutable_like_state()->set_count(3);
        AddWirePost(own);
        server->feeds().SetMeetUp({"p1", "p2", "p3", "p4", "p5"});
        server->feeds().SetTimeline({"p5", "p4", "p3"});
    }
    void TearDown() override {
        // The models hold raw pointers into the database and the base fixture, so they have to go
        // first.
        homes.clear();
        FeedFixture::TearDown();
    }

    // The model gets pointers into the current `db`. A test that replaces `db` must clear `homes`
    // before it does.
    HomePostModel& MakeHome() {
        homes.push_back(std::make_unique<HomePostModel>(
            &db->ViewedPostIdsHistory(), &db->SelfPostLikeCountAccessor(), &follows, &fans, &favorites, &account,
            [this] { return session; }, events, db.get(), &db->TrackEventCountAccessor(), nullptr,
            [this](const std::string& text) { messages.push_back(text); }));
        return *homes.back();
    }

    // Holds back the next reply to `method` until Release. The status is OK, so the server's usual
    // page arrives then.
    void Hold(const char* method) { server->rpcScript().Enqueue(method, {grpc::StatusCode::OK, "", {}, {}, true}); }

    std::vector<std::unique_ptr<HomePostModel>> homes;
};

// The ids viewed before the request go out with it, and the server leaves those posts out: p1 and
// p2 are sent, p3 and p4 come back. The empty id is not recorded.
TEST_F(HomePostModelTest, ARecommendationPageSendsTheViewedIdsAndForgetsOnlyThoseSent) {
    auto& home = MakeHome();
    home.AddViewedList("p1");
    home.AddViewedList("p2");
    home.AddViewedList("");
    Hold(meetUpMethod);
    loadingShown = false;
    auto loading = home.LoadListAsync(VisitType::Recommend, true, false);
    clock.AdvanceFrames(2);
    // Added after the request was built, so it must survive the reply. Clearing the whole history
    // on success would lose it.
    home.AddViewedList("p9");
    server->rpcScript().Release(meetUpMethod);
    Await(std::move(loading));
    EXPECT_TRUE(loadingShown);
    EXPECT_EQ(RequestsOf(meetUpMethod),
              (Ids{"watch_post_infos { post_id: \"p1\" } watch_post_infos { post_id: \"p2\" } is_self_post_first: true"}));
    EXPECT_EQ(IdsOfList(home), (Ids{"p3", "p4"}));
    EXPECT_EQ(db->ViewedPostIdsHistory().GetAll(), Ids{"p9"}) << "viewed while the request was out";

    // A failed page sends the same ids again next time.
    server->rpcScript().Reset();
    // Only one failure is queued: the first of the two loads fails and keeps p9, the second sends
    // it again, succeeds and empties the history.
    server->rpcScript().Enqueue(meetUpMethod, {grpc::StatusCode::INTERNAL, "broken"});
    loadingShown = false;
    Await(home.LoadListAsync(VisitType::Recommend, false, false));
    Await(home.LoadListAsync(VisitType::Recommend, false, false));
    EXPECT_FALSE(loadingShown) << "a next page shows no indicator";
    EXPECT_EQ(RequestsOf(meetUpMethod), (Ids{"watch_post_infos { post_id: \"p9\" }", "watch_post_infos { post_id: \"p9\" }"}));
    EXPECT_TRUE(db->ViewedPostIdsHistory().GetAll().empty());
    EXPECT_TRUE(home.CanMoreLoad()) << "the recommendation feed can always load more";
}

TEST_F(HomePostModelTest, TheViewedHistorySurvivesARestartAndTheTimelineStoresNothing) {
    MakeHome().AddViewedList("p1");
    // The old model points into the database that the next line destroys.
    homes.clear();
    // Opening the same name again stands for a restart: p1 can only come from what was stored.
    db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("u");
    auto& home = MakeHome();
    EXPECT_EQ(db->ViewedPostIdsHistory().GetAll(), Ids{"p1"});
    Await(home.LoadListAsync(VisitType::Timeline, true, false));
    // The list now shows the timeline, so p5 is not recorded and the history still holds just p1.
    home.AddViewedList("p5");
    EXPECT_EQ(db->ViewedPostIdsHistory().GetAll(), Ids{"p1"});
}

// The first page ends with p4, which becomes the offset of the next request. That one brings p3
// and reports no further page.
TEST_F(HomePostModelTest, TheTimelineContinuesFromTheLastListedPost) {
    auto& home = MakeHome();
    Await(home.LoadListAsync(VisitType::Timeline, true, false));
    EXPECT_TRUE(home.CanMoreLoad());
    Await(home.MoreLoadAsync());
    EXPECT_EQ(RequestsOf(timelineMethod), (Ids{"", "offset_id: \"p4\""}));
    EXPECT_EQ(IdsOfList(home), (Ids{"p5", "p4", "p3"}));
    EXPECT_FALSE(home.CanMoreLoad()) << "has_next false";
    Await(home.ReloadAsync());
    EXPECT_EQ(RequestsOf(timelineMethod).back(), "") << "a reload starts from the top";
}

// A post that comes again is never listed twice. If it is among the last N, two here, it keeps its
// place; if it is further up, it moves to the end with the new page.
TEST_F(HomePostModelTest, APostAmongTheLastNStaysAndOneFurtherUpMovesToTheEnd) {
    auto& home = MakeHome();
    auto& feeds = server->feeds();
    feeds.SetMeetUp({"p1", "p2"});
    Await(home.LoadListAsync(VisitType::Recommend, true, false));
    EXPECT_TRUE(home.CanMoreLoad()) << "has_next false does not end the recommendations";
    feeds.SetMeetUp({"p1", "p3"});
    Await(home.LoadListAsync(VisitType::Recommend, false, false));
    EXPECT_EQ(IdsOfList(home), (Ids{"p1", "p2", "p3"})) << "p1 was among the last two";
    // The list is p1, p2, p3, so its last two are p2 and p3. p1 lies above them and moves down,
    // and p4 follows it.
    feeds.SetMeetUp({"p1", "p4"});
    Await(home.LoadListAsync(VisitType::Recommend, false, false));
    EXPECT_EQ(IdsOfList(home), (Ids{"p2", "p3", "p1", "p4"})) << "p1 was further up";
}

TEST_F(HomePostModelTest, AReloadKeepsTheOldPostsUntilTheReplyAndTellsOneCount) {
    auto& home = MakeHome();
    Await(home.LoadListAsync(VisitType::Recommend, true, false));
    std::vector<std::int32_t> counts;
    auto count = home.PostGroupInfosCountRp();
    auto watching = count.Subscribe([&](std::int32_t value) { counts.push_back(value); });
    server->feeds().SetMeetUp({"p5"});
    Hold(meetUpMethod);
    auto reloading = home.ReloadAsync();
    clock.AdvanceFrames(2);
    EXPECT_EQ(IdsOfList(home), (Ids{"p1", "p2"})) << "still shown while the page is out";
    server->rpcScript().Release(meetUpMethod);
    Await(std::move(reloading));
    EXPECT_EQ(IdsOfList(home), Ids{"p5"});
    // The 2 is the value on subscribing, the 1 follows the reply. A 0 between them would mean that
    // the list was emptied and refilled in two visible steps.
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 1}));
    watching.Dispose();
}

// The reply comes after Dispose and must be dropped whole. p1 stays in the history, so it is not
// lost for later requests.
TEST_F(HomePostModelTest, APageArrivingAfterDisposeChangesNeitherTheListNorTheHistory) {
    auto& home = MakeHome();
    home.AddViewedList("p1");
    Hold(meetUpMethod);
    auto loading = home.LoadListAsync(VisitType::Recommend, true, false);
    clock.AdvanceFrames(2);
    home.Dispose();
    server->rpcScript().Release(meetUpMethod);
    Await(std::move(loading));
    EXPECT_TRUE(IdsOfList(home).empty());
    EXPECT_EQ(db->ViewedPostIdsHistory().GetAll(), Ids{"p1"});
    EXPECT_FALSE(home.IsLoading().Value());
}

TEST_F(HomePostModelTest, ARequiredUpdateIsToldAndThePageStillAdded) {
    auto& home = MakeHome();
    int told = 0;
    auto watching = home.NeedUpdateObservable().Subscribe([&](const Engine::Rx::Unit&) { ++told; });
    server->feeds().SetClientUpdateRequired(true);
    Await(home.LoadListAsync(VisitType::Recommend, true, false));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(IdsOfList(home), (Ids{"p1", "p2"}));
    watching.Dispose();
}

TEST_F(HomePostModelTest, AnotherKindFailsWithoutARequest) {
    auto& home = MakeHome();
    // Both the call and the await stand inside the try, so the exception is caught whichever of
    // them throws it.
    try {
        Await(home.LoadListAsync(VisitType::FreeWord, true, false));
        FAIL() << "accepted";
    } catch (const Engine::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "visitType");
    }
    EXPECT_FALSE(home.IsLoading().Value());
    EXPECT_TRUE(RequestsOf(meetUpMethod).empty());
    EXPECT_TRUE(RequestsOf(timelineMethod).empty());
}

// Each successful call returns the stored count and stores the current one in its place. For s1
// that gives 0 while storing 3, then 3 while storing 5 after the count is raised, then 5.
TEST_F(HomePostModelTest, ThePreviousLikeCountOfAnOwnPostIsTheOneStoredBefore) {
    auto& home = MakeHome();
    server->feeds().SetMeetUp({"s1", "p1"});
    Await(home.LoadListAsync(VisitType::Recommend, true, false));
    // Starting at -1 shows that the method writes 0 even when it returns false.
    std::int64_t previous = -1;
    EXPECT_FALSE(home.TryGetPreviousLikeCount("p1", previous)) << "another user's post";
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(home.TryGetPreviousLikeCount("", previous));
    EXPECT_TRUE(home.TryGetPreviousLikeCount("s1", previous));
    EXPECT_EQ(previous, 0) << "nothing stored yet";
    home.FindPostInfo("s1")->likeCount.SetValue(5);
    EXPECT_TRUE(home.TryGetPreviousLikeCount("s1", previous));
    EXPECT_EQ(previous, 3);
    EXPECT_TRUE(home.TryGetPreviousLikeCount("s1", previous));
    EXPECT_EQ(previous, 5) << "a second call gives the current count";
}

TEST_F(HomePostModelTest, ReturningFromTheOutfitScenePutsItsPostOnTop) {
    using namespace Tamsine::Home;
    auto posted = std::make_shared<const pb::PostInfo>(SoloPost("new", self));
    // A row gives the scene arguments and what should follow: the toast flag, the shop id, the
    // post on top and whether the request asks for own posts first. That last flag is set just in
    // the rows where no post is put on top.
    const struct {
        const char* name;
        HomePostModel::SceneArgs args;
        bool toast;
        const char* shop;
        const char* top;  // null: the page alone
        bool selfFirst;
    } cases[] = {
        {"solo", {{HomeSceneParam::SoloPostFinishedParamKey, SoloPostFinishedParam{posted}}}, true, "", "new", false},
        {"solo without post", {{HomeSceneParam::SoloPostFinishedParamKey, SoloPostFinishedParam{}}}, false, "", nullptr,
         true},
        {"collab", {{HomeSceneParam::CollabFinishedParamKey, CollabFinishedParam{"p1", "other", true, posted}}}, false,
         "", "new", false},
        {"back to a shop", {{HomeSceneParam::ReturnFromCoordParamKey, ReturnFromCoordParam{"", "shop-1"}}}, false,
         "shop-1", nullptr, true},
        {"back to a post", {{HomeSceneParam::ReturnFromCoordParamKey, ReturnFromCoordParam{"p5", "shop-2"}}}, false,
         "shop-2", "p5", false},
        {"back to a lost post", {{HomeSceneParam::ReturnFromCoordParamKey, ReturnFromCoordParam{"gone", ""}}}, false,
         "", nullptr, true},
        {"a wrong type first",
         {{HomeSceneParam::SoloPostFinishedParamKey, std::string("new")},
          {HomeSceneParam::SoloPostFinishedParamKey, SoloPostFinishedParam{posted}},
          {HomeSceneParam::ReturnFromCoordParamKey, 5},
          {HomeSceneParam::CollabFinishedParamKey, 1.5},
          {HomeSceneParam::CollabFinishedParamKey, CollabFinishedParam{"p1", "other", false, posted}},
          {HomeSceneParam::ReturnFromCoordParamKey, ReturnFromCoordParam{"", "shop-3"}}},
         false, "", nullptr, true},
        {"none", {}, false, "", nullptr, true},
    };
    // In the row "a wrong type first" the first entry for each key has the wrong type. The
    // well-typed entries after it have no effect, so the result is the same as without arguments.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->rpcScript().Reset();
        auto& home = MakeHome();
        home.AddPostInfo(SoloPost("old", "other"));
        const auto [toast, shop] = Await(home.LoadListFromCoordAsync(c.args, VisitType::Recommend));
        EXPECT_EQ(toast, c.toast);
        EXPECT_EQ(shop, c.shop);
        // The top post comes first and is left out of the page below it, so it is expected once.
        // For "back to a post" that makes p5, p1, p2.
        Ids expected;
        if (c.top) expected.push_back(c.top);
        for (const auto* id : {"p1", "p2"})
            if (!c.top || std::string(c.top) != id) expected.push_back(id);
        EXPECT_EQ(IdsOfList(home), expected) << "the old list is gone";
        EXPECT_EQ(RequestsOf(meetUpMethod), Ids{c.selfFirst ? "is_self_post_first: true" : ""});
        // `homes` keeps the models of earlier rows until TearDown, so each is disposed before the
        // next row starts.
        home.Dispose();
    }
}

}  // namespace
}  // namespace PostListTesting
