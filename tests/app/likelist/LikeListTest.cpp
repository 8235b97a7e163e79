// The like list against the local server: pages by tail_id with one loading row, a failed page
// keeping the cursor, overlapping pages refused, the rows' follow toggles (the own row without
// buttons, toggles made earlier kept), a failed first page for another post, and the screen:
// its title and count, the empty-list text, reuse for another post, closing, and its picture.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/likelist/Model.h"
#include "app/likelist/Presenter.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/userlist/LikeListItem.h"
#include "app/ui/userlist/LikeListRows.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/IToggleModel.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/NativeText.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "proto/post.pb.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/app/user/UserServerFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace LikelistTesting {
namespace {

using AppTesting::StreamLog;
using Json = nlohmann::json;
using Tamsine::LikeList::Model;
using Tamsine::LikeList::Presenter;
using Tamsine::UI::LikeLoadingItemData;
using Tamsine::UI::UserListView;
using Tamsine::UI::LikeList::LikeListItem;
using Tamsine::UI::LikeList::LikeListItemData;

// Scripted outcomes, held calls and recorded requests are looked up by this full method name.
constexpr const char* LikeListMethod = "/pb.PostService/GetLikeList";
constexpr const char* TokenOfLikes = "likes-fixture-token";
// The caller's mid, as the server names the test token's account.
constexpr const char* SelfOfLikes = "test-user";

// Builds one seeded account from its mid: "f2" gets uid "u-f2" and player code "IDf2", which the
// row test reads back. A single mid passed in braces for the last argument becomes a one-element
// JSON array.
Json LikerAccount(const std::string& mid, const std::string& name, Json following = Json::array()) {
    return {{"uid", "u-" + mid},
            {"signin", {{"profile", {{"mid", mid}, {"name", name}, {"playerCode", "ID" + mid}}}}},
            {"following", std::move(following)}};
}

Json PostWithLikers(const std::string& id, Json likers) {
    return {{"postId", id},
            {"imageList", {{{"imageId", id + "-0"}, {"soloV2", {{"profile", {{"mid", "owner"}}}}}}}},
            {"likers", std::move(likers)}};
}

class LikeListFixture : public SocialTesting::SocialServerFixture {
protected:
    // The server starts empty here; a test that needs likers calls SeedLikes itself, which also
    // builds the model and the presenter.
    void SetUp() override { StartServer(TokenOfLikes); }
    // The presenter works on a reference to the model, so it goes first, and both go before the
    // server they ask.
    void TearDown() override {
        presenter.reset();
        model.reset();
        StopServer();
    }

    // Five likers of p1 in pages of two: the caller follows "f1" and "f3", "f2" and "f3" follow
    // the caller, the caller itself is the fourth. p2 has two others; p0 none.
    void SeedLikes() {
        // With like_page at 2, p1 arrives as f1 and f2, then f3 and the caller, then n4 alone. x2
        // likes p2 without having an account in the seed, and still has to appear as a row.
        const Json seed = {
            {"accounts",
             {LikerAccount("f1", "あかね"), LikerAccount("f2", "みどり", {SelfOfLikes}),
              LikerAccount("f3", "さくら", {SelfOfLikes}), LikerAccount("n4", "そら"), LikerAccount("x1", "うみ"),
              {{"uid", SelfOfLikes},
               {"signin", {{"profile", {{"mid", SelfOfLikes}, {"name", "Self"}}}}},
               {"following", {"f1", "f3"}}}}},
            {"wire_posts",
             {PostWithLikers("p1", {"f1", "f2", "f3", SelfOfLikes, "n4"}), PostWithLikers("p2", {"x1", "x2"}),
              PostWithLikers("p0", Json::array())}},
            {"users", {"f1", "f2", "f3", "n4", "x1"}},
            {"limits", {{"like_page", 2}}}};
        LocalServer::ApplySeedText(*server, seed.dump());
        // The model gets a callable that reads the fixture's core when it is called. It shares
        // serverFollows with the tests, so a toggle made there shows in its rows.
        model = std::make_unique<Model>([this] { return core; }, self, serverFollows, fans);
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, user, *model);
    }

    // Frames run while the answers are pumped: screens open and toggles send on frames.
    bool Settle(const std::function<bool()>& done) {
        // The condition is checked before a frame runs, so one that already holds costs no frame,
        // and again after it, so what the frame produced counts at once.
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    // Pumps until the task completes. On a timeout it records a failure and returns a default
    // value, because Result is read from a completed task only; a void task returns nothing. The
    // task is taken by value, so one kept in a variable has to be moved in.
    template <class T>
    T Wait(Engine::Task<T> task) {
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
    }
    // Queues an outcome that keeps a like list call unanswered until Release. It must be queued
    // before the call is made, since queued outcomes are taken in order, one per call.
    void Hold() {
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(LikeListMethod, held);
    }
    // Returns once the server holds the request. Without this wait a test could cancel, dispose or
    // release before the call had arrived, and would check a different case.
    bool WaitHeld() {
        return Settle([&] { return server->rpcScript().HeldCount(LikeListMethod) > 0; });
    }
    // Makes the next unscripted slot fail: queued after a plain outcome, as in the retry test on
    // the screen, it hits the second call instead of the first.
    void FailNext() {
        LocalServer::RpcOutcome failure;
        failure.code = grpc::StatusCode::UNAVAILABLE;
        server->rpcScript().Enqueue(LikeListMethod, failure);
    }
    // Failed and held calls count too, so a retry shows up as an additional call.
    std::size_t Calls() { return server->rpcScript().CallsOf(LikeListMethod).size(); }
    // Returns a copy of the request by its call index, from 0. An index past the end or a call
    // without a request gives an empty message, so the comparison in the test fails instead of
    // reading out of range.
    pb::GetLikeListRequest Sent(std::size_t index) {
        const auto calls = server->rpcScript().CallsOf(LikeListMethod);
        if (calls.size() <= index || !calls[index].request) return {};
        return dynamic_cast<const pb::GetLikeListRequest&>(*calls[index].request);
    }
    // The rows as "id:mid" and "id:loading".
    std::vector<std::string> Rows() const {
        // The ids are part of the text because loading rows draw from the same sequence as likers,
        // which leaves gaps the tests check. Rows of other types are left out.
        std::vector<std::string> rows;
        for (const auto& row : model->LikeDisplayData()) {
            if (auto like = std::dynamic_pointer_cast<LikeListItemData>(row))
                rows.push_back(std::to_string(like->id) + ":" + like->Mid);
            else if (std::dynamic_pointer_cast<LikeLoadingItemData>(row))
                rows.push_back(std::to_string(row->id) + ":loading");
        }
        return rows;
    }
    // Returns shared ownership, so the row stays valid if the model replaces its list; null when
    // no liker has this mid.
    std::shared_ptr<LikeListItemData> Row(const std::string& mid) const {
        for (const auto& row : model->LikeDisplayData())
            if (auto like = std::dynamic_pointer_cast<LikeListItemData>(row); like && like->Mid == mid) return like;
        return nullptr;
    }
    // Opens with a counting scope factory and with handlers that record taps in selected and
    // closings in closed. The extra frames let the list lay out its cells before a test looks at
    // them. Returns null if no screen is open.
    UserListView* OpenList(const std::string& postId, std::int64_t count) {
        Wait(presenter->Open(postId, count, scopes.Factory(), [this](const std::string& mid) { selected.push_back(mid); },
                             [this] { ++closed; }));
        clock.AdvanceFrames(3);
        return presenter->View();
    }
    // Every page of the open list loaded, as the list asks for them while its end is in view.
    bool AllPagesShown() {
        // HasNext alone would turn false before the loading flag has settled, so both are awaited.
        // A failed first page for another post leaves the same state, so this does not prove that
        // likers arrived.
        return Settle([&] { return !model->DataModel().HasNext && !model->IsLoading().Value(); });
    }
    // Asks the layers, not the presenter, so it can tell whether the list's screen is in front of
    // another of its kind or gone.
    UserListView* Shown() {
        return layers->GetFirst<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView);
    }
    // Finds the cell now bound to this liker among the active cells, skipping cells of other types
    // and cells without an item. Look it up again after frames have run rather than keep the
    // pointer, since a scroll list may bind a cell to another row.
    LikeListItem* CellOf(UserListView* view, const std::string& mid) {
        if (!view || !view->ScrollListView()) return nullptr;
        for (auto* cell : view->ScrollListView()->ActiveCells())
            if (auto* like = dynamic_cast<LikeListItem*>(cell); like && like->CurrentItem() && like->CurrentItem()->Mid == mid)
                return like;
        return nullptr;
    }

    // The mid must equal the one the seed uses for the caller, otherwise no row would be marked as
    // the caller's own.
    AppTesting::TestAccount self{SelfOfLikes, "uid", "Self"};
    // Declared before the model and the presenter, so it is destroyed after them. It is given the
    // core, so its toggles reach the local server as calls the tests can count.
    Tamsine::UserFollowModel serverFollows{[this] { return core; }, [](const std::string&) {}};
    std::unique_ptr<Model> model;
    std::unique_ptr<Presenter> presenter;
    std::vector<std::string> selected;
    int closed = 0;
};

using LikeListModelTest = LikeListFixture;

// Follows the ids through three pages: likers take 1 and 2, the loading row 3, the next likers 4
// and 5, the second loading row 6 and the last liker 7. Loading another post starts again at 1.
TEST_F(LikeListModelTest, PagesFollowTheTailWithOneLoadingRowAndIdsRunOnUntilANewFirstPage) {
    SeedLikes();
    ASSERT_TRUE(Wait(model->Load("p1")));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:f1", "2:f2"}));
    EXPECT_TRUE(model->DataModel().HasNext);
    EXPECT_EQ(model->DataModel().LastId, "f2");
    // An empty offset asks for the first page.
    EXPECT_EQ(Sent(0).offset_id(), "");
    EXPECT_EQ(Sent(0).post_id(), "p1");

    Hold();
    auto page = model->MoreLoad("p1", {});
    ASSERT_TRUE(WaitHeld());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:f1", "2:f2", "3:loading"}));
    EXPECT_TRUE(model->IsLoading().Value());
    // The end came into view again while the page loads: nothing more is asked, no second row.
    const auto before = Calls();
    // This second request has to complete while the first is still held, so it cannot be waiting
    // for that answer.
    Wait(model->MoreLoad("p1", {}));
    EXPECT_EQ(Calls(), before);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_TRUE(model->IsLoading().Value());
    server->rpcScript().Release(LikeListMethod);
    Wait(std::move(page));
    // The cursor is the last liker of the page before, f2, not the loading row shown after it.
    EXPECT_EQ(Sent(1).offset_id(), "f2");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:f1", "2:f2", "4:f3", "5:" + std::string(SelfOfLikes)}));
    EXPECT_FALSE(model->IsLoading().Value());

    Wait(model->MoreLoad("p1", {}));
    EXPECT_EQ(Rows().back(), "7:n4");
    EXPECT_FALSE(model->DataModel().HasNext);
    const auto atEnd = Calls();
    // With HasNext false the call completes without asking the server.
    Wait(model->MoreLoad("p1", {}));
    EXPECT_EQ(Calls(), atEnd);

    ASSERT_TRUE(Wait(model->Load("p2")));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:x1", "2:x2"}));
    EXPECT_EQ(model->DataModel().PostId, "p2");
}

// The cursor may move only when a page has been added. If a failure or a cancel moved it, the
// likers of that page would be skipped for good.
TEST_F(LikeListModelTest, AFailedOrCancelledPageKeepsTheCursorAndAsksTheSamePageAgain) {
    SeedLikes();
    ASSERT_TRUE(Wait(model->Load("p1")));
    FailNext();
    Wait(model->MoreLoad("p1", {}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:f1", "2:f2"}));
    EXPECT_TRUE(model->DataModel().HasNext);
    EXPECT_EQ(model->DataModel().LastId, "f2");
    EXPECT_FALSE(model->IsMoreLoading());

    Hold();
    Engine::CancellationTokenSource cancel;
    auto cancelled = model->MoreLoad("p1", cancel.Token());
    ASSERT_TRUE(WaitHeld());
    // Cancelled before the release, so the answer comes back to a request that is no longer wanted
    // and must not add rows.
    cancel.Cancel();
    server->rpcScript().Release(LikeListMethod);
    Wait(std::move(cancelled));
    EXPECT_EQ(Rows().size(), 2u);

    Wait(model->MoreLoad("p1", {}));
    const auto calls = Calls();
    // The four calls are the first page, the failed page, the cancelled one and the one that
    // succeeds. The loop starts at 1 because call 0 has an empty offset.
    ASSERT_EQ(calls, 4u);
    for (std::size_t i = 1; i < calls; ++i) EXPECT_EQ(Sent(i).offset_id(), "f2") << i;
    // Three loading rows took 3 to 5.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:f1", "2:f2", "6:f3", "7:" + std::string(SelfOfLikes)}));
}

// Covers three ways an answer can come too late: the rows were disposed, a newer first page was
// asked for, or the model itself was destroyed.
TEST_F(LikeListModelTest, APageThatOutlivesItsRowsOrTheModelIsDropped) {
    SeedLikes();
    ASSERT_TRUE(Wait(model->Load("p1")));
    Hold();
    auto page = model->MoreLoad("p1", {});
    ASSERT_TRUE(WaitHeld());
    // The rows went (the list was left) while the page was on its way.
    model->Dispose();
    server->rpcScript().Release(LikeListMethod);
    Wait(std::move(page));
    EXPECT_TRUE(Rows().empty());
    // Dropping the page must still clear both loading flags, or later pages would be refused as
    // overlapping. The same model is loaded again below, so Dispose does not end its use.
    EXPECT_FALSE(model->IsMoreLoading());
    EXPECT_FALSE(model->IsLoading().Value());

    // A first page asked for again while the last one runs: only the latest one fills the rows.
    Hold();
    auto first = model->Load("p1");
    ASSERT_TRUE(WaitHeld());
    auto second = model->Load("p2");
    server->rpcScript().Release(LikeListMethod);
    // The overtaken load reports false although its own request did not fail, so a caller can tell
    // that its post is not the one shown.
    EXPECT_FALSE(Wait(std::move(first)));
    EXPECT_TRUE(Wait(std::move(second)));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:x1", "2:x2"}));
    EXPECT_EQ(model->DataModel().PostId, "p2");

    // The model ends while a page is on its way.
    ASSERT_TRUE(Wait(model->Load("p1")));
    Hold();
    auto orphan = model->MoreLoad("p1", {});
    ASSERT_TRUE(WaitHeld());
    // The presenter refers to the model and has to go first. After that the held answer finds no
    // model, and the task must still complete.
    presenter.reset();
    model.reset();
    server->rpcScript().Release(LikeListMethod);
    Wait(std::move(orphan));
}

// Whether old rows survive a failed first page depends on the post: a failed reload of p1 keeps
// p1's likers, while a failure for p2 must not leave them under p2's name.
TEST_F(LikeListModelTest, AFailedFirstPageEmptiesAnotherPostsRowsButKeepsItsOwn) {
    SeedLikes();
    ASSERT_TRUE(Wait(model->Load("p1")));
    FailNext();
    EXPECT_FALSE(Wait(model->Load("p1")));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:f1", "2:f2"}));
    FailNext();
    EXPECT_FALSE(Wait(model->Load("p2")));
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(model->DataModel().HasNext);
    // No page continues the forgotten post's cursor.
    const auto calls = Calls();
    // HasNext went false with the rows, and that stops this call; otherwise p1's cursor f2 would
    // be sent with p2's id.
    Wait(model->MoreLoad("p2", {}));
    EXPECT_EQ(Calls(), calls);
    // An unknown post fails as the server refuses it.
    EXPECT_FALSE(Wait(model->Load("nope")));
    EXPECT_FALSE(model->IsLoading().Value());
}

TEST_F(LikeListModelTest, RowsCarryTheLikerAndShareFollowTogglesAnEarlierToggleWins) {
    SeedLikes();
    // Followed elsewhere in this run, though the page says the caller does not follow "f2".
    serverFollows.AddFollowingInfo("f2", pb::FollowRelation::FOLLOWING);
    ASSERT_TRUE(Wait(model->Load("p1")));
    // f3 and the caller's own row are on the second page.
    Wait(model->MoreLoad("p1", {}));
    struct Case {
        const char* mid;
        bool following;
        bool followed;
        pb::FollowRelation::Enum relation;
    };
    // For f2 the two sources differ: the relation keeps the page's FOLLOWER, while the following
    // toggle is true from the earlier call. For f1 and f3 the relation and the toggles agree.
    for (const Case c : {Case{"f1", true, false, pb::FollowRelation::FOLLOWING},
                         Case{"f2", true, true, pb::FollowRelation::FOLLOWER},
                         Case{"f3", true, true, pb::FollowRelation::FRIEND}}) {
        SCOPED_TRACE(c.mid);
        const auto row = Row(c.mid);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->FollowRelation, c.relation);
        ASSERT_TRUE(row->OnFollowing && row->OnFollowed);
        EXPECT_EQ(row->OnFollowing->Value(), c.following);
        EXPECT_EQ(row->OnFollowed->Value(), c.followed);
        EXPECT_FALSE(row->IsMine);
    }
    EXPECT_EQ(Row("f2")->UserName, "みどり");
    EXPECT_EQ(Row("f2")->PlayerId, "IDf2");
    EXPECT_TRUE(Row(SelfOfLikes)->IsMine);

    // A tap on the follow button asks the server at once, unfollowing too.
    auto toggle = serverFollows.GetFollowingInfoModel("f1");
    ASSERT_NE(toggle, nullptr);
    // The row and serverFollows share one toggle, so the change made through the row is seen on
    // the toggle fetched above.
    Row("f1")->OnFollow("f1");
    EXPECT_TRUE(Settle([&] { return !toggle->IsOn().Value(); }));
    EXPECT_EQ(server->rpcScript().CallsOf("/pb.SocialService/Unfollow").size(), 1u);
    // No row has this mid; the call only has to return.
    model->DataModel().OnFollow("nobody");

    std::vector<std::string> tapped;
    auto subscription = model->ProfileObservable().Subscribe([&](const std::string& mid) { tapped.push_back(mid); });
    Row("f3")->OnSelect("f3");
    EXPECT_EQ(tapped, std::vector<std::string>{"f3"});
    // The handler writes to a local vector while the model lives on until TearDown, so the
    // subscription ends here.
    subscription.Dispose();
}

using LikeListPresenterTest = LikeListFixture;

TEST_F(LikeListPresenterTest, TheScreenShowsTheCallersCountPagesAtTheEndAndClosesWithItsScopes) {
    SeedLikes();
    // The count is unlike the five seeded likers on purpose of the check: the header must show the
    // number passed in, not the number of rows.
    UserListView* view = OpenList("p1", 1234);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(), view);
    EXPECT_EQ(view->header->mainText->text(), "いいね");
    EXPECT_EQ(view->header->subText->text(), "1234 いいね");
    EXPECT_FALSE(view->IsNoneObjectShown());
    EXPECT_EQ(scopes.held, 1);

    ASSERT_TRUE(AllPagesShown());
    // Five rows are the five likers, so no loading row is left behind.
    EXPECT_EQ(model->LikeDisplayData().Count(), 5);
    clock.AdvanceFrames(5);
    struct Case {
        const char* mid;
        const char* label;
    };
    // The four labels cover the four relations: the caller follows, is followed, both, or neither.
    // The caller's own row has an empty label.
    for (const Case c : {Case{"f1", "フォロー中"}, Case{"f2", "フォローバック"}, Case{"f3", "相互フォロー"},
                         Case{"n4", "フォローする"}, Case{SelfOfLikes, ""}}) {
        SCOPED_TRACE(c.mid);
        LikeListItem* cell = CellOf(view, c.mid);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->ShownFollowLabel(), c.label);
    }

    UiKitTest::Click(CellOf(view, "f3")->button.Get());
    EXPECT_EQ(selected, std::vector<std::string>{"f3"});
    // Past the app-wide lock that follows a tap.
    clock.AdvanceSeconds(0.5);
    // The follow button unfollows at once; the label follows the server's answer.
    UiKitTest::Click(CellOf(view, "f3")->followStatusBtn.Get());
    // f3 still follows the caller after the unfollow, so its label turns into the one f2 had, not
    // into the one for a stranger.
    EXPECT_TRUE(Settle([&] { return CellOf(view, "f3")->ShownFollowLabel() == "フォローバック"; }));

    presenter->Clear();
    clock.AdvanceFrames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(scopes.held, 0);
    EXPECT_EQ(presenter->View(), nullptr);
    // Taken after closing, so the late MoreLoad and the second Clear can be shown to send no
    // request and run no second close action.
    const auto calls = Calls();
    presenter->MoreLoad("p1");
    presenter->Clear();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Calls(), calls);
}

TEST_F(LikeListPresenterTest, TheEmptyTextWaitsForTheLoadAndAReopenedScreenShowsTheNewPostInFront) {
    SeedLikes();
    Hold();
    // The scope factory and both handlers are empty here; opening has to work without them.
    auto opening = presenter->Open("p0", 0, {}, {}, {});
    ASSERT_TRUE(WaitHeld());
    clock.AdvanceFrames(3);
    UserListView* view = Shown();
    ASSERT_NE(view, nullptr);
    // No rows yet does not mean no likers: the empty text would be wrong while the first page is
    // on its way.
    EXPECT_FALSE(view->IsNoneObjectShown());
    server->rpcScript().Release(LikeListMethod);
    Wait(std::move(opening));
    EXPECT_TRUE(view->IsNoneObjectShown());

    // Another screen of the kind above it, then the list for another post: the same screen, in
    // front, with the new post's likers and count.
    Wait(layers->AddOverlappingAsync<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView));
    // Makes sure the other screen really is in front; otherwise the check that reopening brings
    // the list forward would pass without testing it.
    ASSERT_NE(Shown(), view);
    EXPECT_EQ(OpenList("p2", 2), view);
    EXPECT_EQ(Shown(), view);
    EXPECT_EQ(view->header->subText->text(), "2 いいね");
    EXPECT_FALSE(view->IsNoneObjectShown());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:x1", "2:x2"}));

    // A failed first page for a third post leaves no likers of p2 on the screen.
    FailNext();
    // The title count comes from the caller, so it changes to 5 even though the page fails and the
    // rows are emptied.
    OpenList("p1", 5);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(view->IsNoneObjectShown());
    EXPECT_EQ(view->header->subText->text(), "5 いいね");
}

// If a failed page were asked again while the end stays in view, an unreachable server would be
// called over and over.
TEST_F(LikeListPresenterTest, AFailedNextPageIsAskedAgainOnlyWhenTheEndComesIntoViewAnew) {
    SeedLikes();
    // The plain outcome is for the first page, so the failure queued next falls on the second.
    server->rpcScript().Enqueue(LikeListMethod, {});
    FailNext();
    UserListView* view = OpenList("p1", 5);
    ASSERT_NE(view, nullptr);
    // The call count is part of the condition because loading is also false between the first page
    // and the second.
    ASSERT_TRUE(Settle([&] { return Calls() == 2 && !model->IsLoading().Value(); }));
    clock.AdvanceFrames(30);
    // The loading row went, and with the end still in view nothing is asked again by itself.
    EXPECT_EQ(Calls(), 2u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:f1", "2:f2"}));
    EXPECT_FALSE(view->IsNoneObjectShown());

    // Stands in for the end coming into view anew. It becomes the third call, index 2, and repeats
    // the cursor f2.
    presenter->MoreLoad("p1");
    ASSERT_TRUE(AllPagesShown());
    EXPECT_EQ(Sent(2).offset_id(), "f2");
    EXPECT_EQ(model->LikeDisplayData().Count(), 5);
}

TEST_F(LikeListPresenterTest, ANegativeCountShowsZeroAndADisposedPresenterOpensNothing) {
    struct Case {
        std::int64_t given;
        const char* shown;
    };
    // The smallest value cannot be negated in 64 bits, so it checks that the clamp to zero does
    // not go through negation. The largest prints its 19 digits without separators.
    for (const Case c : {Case{-3, "0 いいね"}, Case{INT64_MIN, "0 いいね"}, Case{0, "0 いいね"},
                         Case{INT64_MAX, "9223372036854775807 いいね"}}) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(Presenter::CountText(c.given), c.shown);
    }
    SeedLikes();
    presenter->Dispose();
    // The task has to complete even though nothing opens; no scope is handed out and no request is
    // sent.
    Wait(presenter->Open("p1", 1, scopes.Factory(), {}, {}));
    EXPECT_EQ(presenter->View(), nullptr);
    EXPECT_EQ(scopes.handedOut, 0);
    EXPECT_EQ(Calls(), 0u);
}

TEST_F(LikeListPresenterTest, EachOpeningEndsOnceAndADisposeWhileLoadingLeavesNoScreen) {
    SeedLikes();
    StreamLog<Engine::Rx::Unit> ended(presenter->ClosedObservable());
    // With nothing open there is no opening to end, so the stream stays silent.
    presenter->Close();
    EXPECT_TRUE(ended.values.empty());

    // Asked twice before the screen came: one screen, showing the later post; the earlier
    // opening ends without its close action and never takes a scope.
    auto first = presenter->Open("p1", 5, scopes.Factory(), {}, [this] { ++closed; });
    auto second = presenter->Open("p2", 2, scopes.Factory(), {}, [this] { ++closed; });
    Wait(std::move(first));
    Wait(std::move(second));
    UserListView* view = presenter->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(), view);
    EXPECT_EQ(view->header->subText->text(), "2 いいね");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1:x1", "2:x2"}));
    EXPECT_EQ(presenter->PostId(), "p2");
    EXPECT_EQ(scopes.handedOut, 1);
    // The one event belongs to the overtaken opening. Its close action did not run, which is why
    // closed is still 0.
    EXPECT_EQ(ended.values.size(), 1u);
    EXPECT_EQ(closed, 0);

    clock.AdvanceFrames(30);
    UiKitTest::Click(view->header->backButton.Get());
    clock.AdvanceFrames(60);
    // The back button ends the second opening: its action runs once, the stream gets its second
    // event and the scope is given back.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ended.values.size(), 2u);
    EXPECT_EQ(scopes.held, 0);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(presenter->PostId(), "");
    EXPECT_EQ(Shown(), nullptr);

    // Disposed while the first page is on its way: the screen closes, the page changes nothing.
    Hold();
    auto pending = presenter->Open("p1", 5, scopes.Factory(), {}, [this] { ++closed; });
    ASSERT_TRUE(WaitHeld());
    // The screen is already up while its first page is held, so Dispose has something to close.
    ASSERT_NE(presenter->View(), nullptr);
    presenter->Dispose();
    // Checked before any frame runs: Dispose itself runs the close action, emits the event and
    // completes the stream.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(ended.values.size(), 3u);
    EXPECT_TRUE(ended.completed);
    server->rpcScript().Release(LikeListMethod);
    Wait(std::move(pending));
    clock.AdvanceFrames(60);
    EXPECT_EQ(presenter->View(), nullptr);
    EXPECT_EQ(Shown(), nullptr);
    // Still 1 from the second opening: the third was disposed before its first page came and had
    // taken no scope.
    EXPECT_EQ(scopes.handedOut, 1);
    EXPECT_EQ(scopes.held, 0);
}

TEST_F(LikeListPresenterTest, APresenterDestroyedByItsClosingHandlerLeavesNoScreen) {
    SeedLikes();
    // The helper gets three steps, to build, open and close a presenter, and destroys it from
    // within its own closing handler. The frames afterwards let the screen finish closing before
    // the layers are checked.
    AppTesting::ExpectDestroyFromClosingHandlerIsSafe<Presenter>(
        [&] { return std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, user, *model); },
        [&](Presenter& list) { return list.Open("p1", 3, scopes.Factory(), {}, {}); },
        [](Presenter& list) { list.Close(); });
    clock.AdvanceFrames(60);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(scopes.held, 0);
}

class LikeListPictureTest : public ScreenText::ViewPictures<LikeListFixture> {
protected:
    LikeListPictureTest() : ViewPictures("likelist_") {}
    void SetUp() override {
        ViewPictures::SetUp();
        // When the picture base skips the test, the server is not started; TearDown tests the
        // server pointer for the same reason.
        if (IsSkipped()) return;
        LikeListFixture::SetUp();
    }
    void TearDown() override {
        if (server) LikeListFixture::TearDown();
        ViewPictures::TearDown();
    }
};

TEST_F(LikeListPictureTest, TheListShowsItsTitleCountAndLikersWithTheirFollowLabels) {
    SeedLikes();
    UserListView* view = OpenList("p1", 5);
    ASSERT_NE(view, nullptr);
    // The follow labels of f3 and n4 are on later pages, so the picture has to wait for them.
    ASSERT_TRUE(AllPagesShown());
    const auto picture = Shot("likers");
    EXPECT_TRUE(ScreenText::Shows(picture, {"いいね", "5 いいね", "あかね", "みどり", "さくら", "フォロー中",
                                            "フォローバック", "相互フォロー", "フォローする"}));
}

}  // namespace
}  // namespace LikelistTesting
