// The follower and following lists against the local server: both first pages in one call, each
// list paging on its own cursor with one loading row, a page kept to the list it was asked for,
// the failed-page and the reload rules, blocks, the rows' follow buttons and menus, and the
// screen: tabs, sort, the empty-list object, closing while a page loads, and its picture.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/followlist/FollowListDataModel.h"
#include "app/followlist/Model.h"
#include "app/followlist/Presenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/SortSelector.h"
#include "app/ui/followlist/FollowListItem.h"
#include "app/ui/layer/OverlayMenu.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/userlist/FollowLoadingItem.h"
#include "app/ui/userlist/UserListView.h"
#include "app/utility/IToggleModel.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "proto/social.pb.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/app/user/UserServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace FollowlistTesting {
namespace {

using AppTesting::StreamLog;
using Json = nlohmann::json;
using Tamsine::FollowList::FollowListDataModel;
using Tamsine::FollowList::Model;
using Tamsine::FollowList::Presenter;
using Tamsine::FollowList::RowCollection;
using Tamsine::FollowList::TabStatus;
using Tamsine::UI::FollowLoadingItem;
using Tamsine::UI::UserListView;
using Tamsine::UI::FollowList::FollowListItem;

// The full method name is the key for both scripting answers and counting calls, so a different
// spelling would script nothing and count zero.
constexpr const char* FollowListMethod = "/pb.SocialService/GetFollowList";
constexpr const char* TokenOfFollows = "follows-fixture-token";
// The caller's mid, as the server names the test token's account.
constexpr const char* SelfOfFollows = "test-user";

// The follows argument lists the mids this person follows, not those who follow them. A null
// fanclub leaves the key out of the seed altogether.
Json Person(const std::string& mid, const std::string& name, Json follows, Json fanclub = nullptr) {
    Json person = {{"mid", mid}, {"name", name}, {"thumb", ""}, {"online", "OTHER"}, {"follows", std::move(follows)}};
    if (!fanclub.is_null()) person["fanclub"] = std::move(fanclub);
    return person;
}

// Shared by the model, screen and picture tests. SeedFollows fills the server and builds the model
// and the presenter, so a test calls it first; until then both pointers are null. Hold and
// FailNext script coming calls, Calls and Sent read back what reached the server, and Rows turns a
// list into text that can be compared in one line.
class FollowListFixture : public SocialTesting::SocialServerFixture {
protected:
    void SetUp() override { StartServer(TokenOfFollows); }
    // The presenter refers to the model, so it goes first. Both go before the server stops, so
    // that neither is left with a client whose server has ended.
    void TearDown() override {
        presenter.reset();
        model.reset();
        StopServer();
    }

    // The caller follows f1 (who follows back), f2 (whose fan club the caller joined) and n1 (who
    // does not follow back), in that order; u1..u5 and f1 follow the caller. "lonely" follows
    // nobody and has three followers. Pages of four.
    void SeedFollows(int pageSize = 4) {
        // With pages of four, the caller's six followers need two pages (four and two) while the
        // three followed users fit in one. People who follow nobody get Json::array(), because
        // empty braces would make a null value instead of an empty list.
        const Json seed = {
            {"accounts",
             {{{"uid", SelfOfFollows},
               {"signin", {{"profile", {{"mid", SelfOfFollows}, {"name", "Self"}, {"playerCode", "self01"}}}}},
               {"following", {"f1", "f2", "n1"}},
               {"fanclubs", {{"f2", "JOINED"}}}}}},
            {"people",
             {Person("u1", "あかね", {SelfOfFollows}), Person("u2", "みどり", {SelfOfFollows}),
              Person("u3", "さくら", {SelfOfFollows}), Person("u4", "そら", {SelfOfFollows}),
              Person("u5", "うみ", {SelfOfFollows}), Person("f1", "ひかり", {SelfOfFollows, "lonely"}),
              Person("f2", "かえで", Json::array(), Json{{"members", {SelfOfFollows}}}), Person("n1", "つばさ", Json::array()),
              Person("lonely", "ひとり", Json::array()), Person("l2", "ふたば", {"lonely"}),
              Person("l3", "みつき", {"lonely"})}},
            {"limits", {{"follow_page", pageSize}}}};
        LocalServer::ApplySeedText(*server, seed.dump());
        model = std::make_unique<Model>([this] { return core; }, self, serverFollows, fans);
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, *model);
    }

    // Pumps until the condition holds and returns false if the limit is reached. The condition is
    // tested before and after the clock step, so one that is already true costs no frame, and work
    // that finishes in that step is seen at once.
    bool Settle(const std::function<bool()>& done) {
        return clock.PumpUntil([&] {
            if (done()) return true;
            clock.Advance();
            return done();
        }, 30);
    }
    // Takes the task by value, so a task kept in a variable has to be moved in. A timeout records
    // a failure and returns a default value, false for a Load, instead of blocking on Result; a
    // void task is simply waited for.
    template <class T>
    T Wait(Engine::Task<T> task) {
        EXPECT_TRUE(Settle([&] { return task.IsCompleted(); })) << "no answer in time";
        if constexpr (!std::is_void_v<T>) return task.IsCompleted() ? task.Result() : T{};
    }
    // Scripted outcomes queue up and are used one per call, so two Hold calls keep back the next
    // two requests.
    void Hold() {
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(FollowListMethod, held);
    }
    // A request reaches the server some time after the call that sends it. Tests wait here before
    // they cancel, dispose or release, so that the request is surely on its way when they act.
    bool WaitHeld() {
        return Settle([&] { return server->rpcScript().HeldCount(FollowListMethod) > 0; });
    }
    // Lets go what is held at this moment; a Hold still waiting in the queue keeps its effect on a
    // later call.
    void Release() { server->rpcScript().Release(FollowListMethod); }
    void FailNext() {
        LocalServer::RpcOutcome failure;
        failure.code = grpc::StatusCode::UNAVAILABLE;
        server->rpcScript().Enqueue(FollowListMethod, failure);
    }
    // Counts requests that have arrived, including those still held.
    std::size_t Calls() { return server->rpcScript().CallsOf(FollowListMethod).size(); }
    // Returns a copy, since the list of calls is a local. An index past the end gives an empty
    // request, whose default fields can look like real ones, so tests check the count where that
    // matters.
    pb::GetFollowListRequest Sent(std::size_t index) {
        const auto calls = server->rpcScript().CallsOf(FollowListMethod);
        if (calls.size() <= index || !calls[index].request) return {};
        return dynamic_cast<const pb::GetFollowListRequest&>(*calls[index].request);
    }
    // The rows of a list as "id:mid" and "id:loading".
    static std::vector<std::string> Rows(RowCollection& rows) {
        // The number is the id stored in the row, not its position, so gaps stay visible: "4:u3"
        // followed by "6:u2" tells that a loading row took 5. Rows of any other kind are left out.
        std::vector<std::string> shown;
        for (const auto& row : rows) {
            if (auto user = std::dynamic_pointer_cast<FollowListItem::Data>(row))
                shown.push_back(std::to_string(user->id) + ":" + user->Mid);
            else if (std::dynamic_pointer_cast<FollowLoadingItem::Data>(row))
                shown.push_back(std::to_string(row->id) + ":loading");
        }
        return shown;
    }
    std::vector<std::string> Followers() { return Rows(model->FollowerDisplayData()); }
    std::vector<std::string> Following() { return Rows(model->FollowingDisplayData()); }
    // Null when the list has no such user; loading rows are passed over because the cast fails for
    // them.
    std::shared_ptr<FollowListItem::Data> Row(RowCollection& rows, const std::string& mid) {
        for (const auto& row : rows)
            if (auto user = std::dynamic_pointer_cast<FollowListItem::Data>(row); user && user->Mid == mid) return user;
        return nullptr;
    }

    // Waits for the first load only. When that page does not fill the screen, the next request
    // starts at once, so a test that needs the whole list also calls AllPagesShown. The result of
    // the wait is not checked here; callers test the returned view for null.
    UserListView* OpenList(const std::string& mid, TabStatus tab) {
        presenter->Open(mid, "Self", tab, scopes.Factory(), [this] { ++viewsAdded; }, [this] { ++closed; });
        Settle([&] { return presenter->View() && !model->IsLoading().Value(); });
        clock.AdvanceFrames(3);
        return presenter->View();
    }
    // Pages until the shown list has no further page and nothing loads.
    bool AllPagesShown(TabStatus tab) {
        // Both conditions are needed: between two pages nothing may be loading while more is still
        // to come. A failed page clears the has-next flag too, so true means that paging has
        // ended, not that all the rows arrived.
        return Settle([&] {
            const auto& data = model->DataModel();
            const bool more = tab == TabStatus::Follower ? data.FollowerHasNext : data.FollowingHasNext;
            return !more && !model->IsLoading().Value();
        });
    }
    // Asks the layers instead of the presenter, so a view that stayed on screen after the
    // presenter let go of it would be found.
    UserListView* Shown() {
        return layers->GetFirst<UserListView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::UserListView);
    }
    // Looks through the active cells, so a row that is in the data but has no cell gives null, as
    // does a null view. The waits in the tests call this anew on each check instead of keeping a
    // cell across frames.
    FollowListItem* CellOf(UserListView* view, const std::string& mid) {
        if (!view || !view->ScrollListView()) return nullptr;
        for (auto* cell : view->ScrollListView()->ActiveCells())
            if (auto* row = dynamic_cast<FollowListItem*>(cell); row && row->CurrentItem() && row->CurrentItem()->Mid == mid)
                return row;
        return nullptr;
    }
    // The tab's enum value serves as the index into the tab items, so the enum and the tabs on
    // screen must keep the same order. A failed ASSERT leaves just this helper, and the calling
    // test goes on.
    void TapTab(UserListView* view, TabStatus tab) {
        ASSERT_TRUE(view && view->tabSelector);
        const auto& tabs = view->tabSelector->TabItems();
        ASSERT_EQ(tabs.size(), 2u);
        UiKitTest::Click(tabs[static_cast<std::size_t>(tab)]->button.Get());
        clock.AdvanceSeconds(0.5);
    }
    Tamsine::UI::OverlayMenu* Menu() {
        return layers->GetFirst<Tamsine::UI::OverlayMenu>(Tamsine::LayerType::Front, Tamsine::SubLayerType::OverlayMenu);
    }
    // The view of the open menu that shows, or null.
    const Tamsine::UI::OverlayMenu::OverlayView* ShownMenuView() {
        // The menu holds its views side by side and shows one by making it active, so the type of
        // the active view tells which menu the user sees. The pointer leads into the menu and is
        // valid no longer than the menu itself.
        Tamsine::UI::OverlayMenu* menu = Menu();
        if (!menu) return nullptr;
        for (const auto& view : menu->views)
            if (view.view && view.view->activeSelf()) return &view;
        return nullptr;
    }

    AppTesting::TestAccount self{SelfOfFollows, "uid", "Self"};
    // Declared before serverFollows, whose callback appends to it, so it is destroyed after it.
    std::vector<std::string> toasts;
    // Members are built before SetUp starts the server, so the client is handed over as a function
    // that reads core when called, not as the value it has at construction.
    Tamsine::UserFollowModel serverFollows{[this] { return core; },
                                           [this](const std::string& text) { toasts.push_back(text); }};
    std::unique_ptr<Model> model;
    std::unique_ptr<Presenter> presenter;
    int viewsAdded = 0;
    int closed = 0;
};

using FollowListModelTest = FollowListFixture;

TEST_F(FollowListModelTest, OneCallBringsBothFirstPagesAndEachListPagesOnItsOwnCursor) {
    SeedFollows();
    ASSERT_TRUE(Wait(model->Load(SelfOfFollows)));
    ASSERT_EQ(Calls(), 1u);
    EXPECT_EQ(Sent(0).mid(), SelfOfFollows);
    EXPECT_EQ(Sent(0).list_type(), pb::BOTH_LIST);
    EXPECT_EQ(Sent(0).offset_id(), "");
    EXPECT_EQ(Sent(0).order_type(), pb::GetFollowListRequest::DESC);
    // Newest follow first: f1 followed the caller after u1..u5.
    EXPECT_EQ(Followers(), (std::vector<std::string>{"1:f1", "2:u5", "3:u4", "4:u3"}));
    EXPECT_EQ(Following(), (std::vector<std::string>{"1:n1", "2:f2", "3:f1"}));
    const auto& data = model->DataModel();
    EXPECT_TRUE(data.FollowerHasNext);
    // The first page holds f1, u5, u4 and u3, so the cursor is u3, and u2 and u1 are still to
    // come. The following list has three users for a page of four and therefore no further page.
    EXPECT_EQ(data.FollowerLastId, "u3");
    EXPECT_FALSE(data.FollowingHasNext);
    EXPECT_EQ(model->Mid(), SelfOfFollows);

    // The page goes to the list it was asked for, with that list's loading row, though the
    // following tab is shown meanwhile.
    model->SetCurrentTab(TabStatus::Follower);
    // The hold keeps the page open long enough to switch tabs and trigger again while it runs.
    Hold();
    auto page = model->MoreLoad(SelfOfFollows, {});
    ASSERT_TRUE(WaitHeld());
    model->SetCurrentTab(TabStatus::Following);
    // The loading row takes the next id, 5, in the follower list; the following list keeps its
    // three rows although its tab is now the current one.
    EXPECT_EQ(Followers().back(), "5:loading");
    EXPECT_EQ(Following().size(), 3u);
    // A trigger while the page runs asks nothing.
    Wait(model->MoreLoad(SelfOfFollows, {}));
    EXPECT_EQ(Calls(), 2u);
    EXPECT_TRUE(model->IsLoading().Value());
    Release();
    Wait(std::move(page));
    // The list type was fixed when the page was asked for. Had the model read the current tab
    // later, this page would have gone to the following list.
    EXPECT_EQ(Sent(1).list_type(), pb::FOLLOWER_LIST);
    EXPECT_EQ(Sent(1).offset_id(), "u3");
    // The loading row is gone and its id is not used again, so the new rows are 6 and 7.
    EXPECT_EQ(Followers(), (std::vector<std::string>{"1:f1", "2:u5", "3:u4", "4:u3", "6:u2", "7:u1"}));
    EXPECT_EQ(Following().size(), 3u);
    EXPECT_FALSE(data.FollowerHasNext);
    EXPECT_FALSE(model->IsLoading().Value());
    // Neither list has more: no further request.
    for (TabStatus tab : {TabStatus::Follower, TabStatus::Following}) {
        model->SetCurrentTab(tab);
        Wait(model->MoreLoad(SelfOfFollows, {}));
    }
    EXPECT_EQ(Calls(), 2u);
}

// Two ways for a page to end without rows. A cancelled one leaves the cursor and the has-next flag
// alone, so the same page can be asked for again; a failed one clears the flag, which stops
// further requests until Load sets it anew.
TEST_F(FollowListModelTest, AFailedPageEndsPagingUntilTheNextLoadAnAbandonedOneChangesNothing) {
    SeedFollows();
    ASSERT_TRUE(Wait(model->Load(SelfOfFollows)));
    model->SetCurrentTab(TabStatus::Follower);

    Hold();
    Engine::CancellationTokenSource cancel;
    auto abandoned = model->MoreLoad(SelfOfFollows, cancel.Token());
    ASSERT_TRUE(WaitHeld());
    // Cancelled first and released afterwards, so the server's answer comes to a request that
    // nobody wants any more.
    cancel.Cancel();
    Release();
    Wait(std::move(abandoned));
    // Four rows also mean that the loading row was taken out again.
    EXPECT_EQ(Followers().size(), 4u);
    EXPECT_TRUE(model->DataModel().FollowerHasNext);
    EXPECT_EQ(model->DataModel().FollowerLastId, "u3");

    FailNext();
    Wait(model->MoreLoad(SelfOfFollows, {}));
    EXPECT_EQ(Followers().size(), 4u);
    EXPECT_FALSE(model->DataModel().FollowerHasNext);
    EXPECT_FALSE(model->IsMoreLoading());
    EXPECT_FALSE(model->IsLoading().Value());
    // The count is taken after the failure, so the three triggers that follow must add nothing to
    // it.
    const auto calls = Calls();
    for (int i = 0; i < 3; ++i) Wait(model->MoreLoad(SelfOfFollows, {}));
    EXPECT_EQ(Calls(), calls);

    // A full load pages anew; row ids start again.
    ASSERT_TRUE(Wait(model->Load(SelfOfFollows)));
    EXPECT_TRUE(model->DataModel().FollowerHasNext);
    Wait(model->MoreLoad(SelfOfFollows, {}));
    // The cancelled and the failed page each used up an id for a loading row. u2 has 6 again
    // because Load set the counter back and this page's loading row took 5.
    EXPECT_EQ(Followers(), (std::vector<std::string>{"1:f1", "2:u5", "3:u4", "4:u3", "6:u2", "7:u1"}));
}

TEST_F(FollowListModelTest, APageOvertakenByAReloadIsDroppedWithItsLoadingRow) {
    SeedFollows();
    ASSERT_TRUE(Wait(model->Load(SelfOfFollows)));
    model->SetCurrentTab(TabStatus::Follower);
    // The order changes, and while the reload is on its way the old list asks for its next page.
    model->SetCurrentOrder(pb::GetFollowListRequest::ASC);
    // The hold catches the reload, which is sent first; the page asked for after it is not held
    // and can be answered earlier.
    Hold();
    auto reload = model->Load(SelfOfFollows);
    ASSERT_TRUE(WaitHeld());
    auto page = model->MoreLoad(SelfOfFollows, {});
    EXPECT_EQ(Followers().back(), "5:loading");
    Release();
    EXPECT_TRUE(Wait(std::move(reload)));
    Wait(std::move(page));
    // The first load, the reload and the page make three calls. The page did go out, with the old
    // cursor u3, and its answer is what has to be dropped.
    ASSERT_EQ(Calls(), 3u);
    EXPECT_EQ(Sent(2).offset_id(), "u3");
    // No descending rows join the ascending ones, and no loading row is left.
    EXPECT_EQ(Followers(), (std::vector<std::string>{"1:u1", "2:u2", "3:u3", "4:u4"}));
    EXPECT_TRUE(model->DataModel().FollowerHasNext);
    EXPECT_FALSE(model->IsMoreLoading());
    EXPECT_FALSE(model->IsLoading().Value());
    Wait(model->MoreLoad(SelfOfFollows, {}));
    // The cursor now comes from the ascending page u1 to u4, so the next request starts after u4
    // and brings u5 and f1.
    const auto last = Sent(Calls() - 1);
    EXPECT_EQ(last.order_type(), pb::GetFollowListRequest::ASC);
    EXPECT_EQ(last.offset_id(), "u4");
    EXPECT_EQ(Followers(), (std::vector<std::string>{"1:u1", "2:u2", "3:u3", "4:u4", "6:u5", "7:f1"}));
}

// Dispose empties the model but does not end its use: a Load after it works as before. An answer
// to a request from before the Dispose must not bring rows back.
TEST_F(FollowListModelTest, ADisposeWhileLoadingLeavesTheListsEmptyAndOtherUsersPagesWait) {
    SeedFollows();
    Hold();
    auto first = model->Load(SelfOfFollows);
    ASSERT_TRUE(WaitHeld());
    model->Dispose();
    Release();
    // Load returns false when a Dispose overtook it, although the server answered without an
    // error.
    EXPECT_FALSE(Wait(std::move(first)));
    EXPECT_TRUE(Followers().empty());
    EXPECT_TRUE(Following().empty());
    EXPECT_FALSE(model->IsLoading().Value());

    ASSERT_TRUE(Wait(model->Load(SelfOfFollows)));
    model->SetCurrentTab(TabStatus::Follower);
    Hold();
    auto page = model->MoreLoad(SelfOfFollows, {});
    ASSERT_TRUE(WaitHeld());
    model->Dispose();
    Release();
    Wait(std::move(page));
    EXPECT_TRUE(Followers().empty());
    EXPECT_FALSE(model->IsMoreLoading());
    // The id counter goes back to zero with the rows.
    EXPECT_EQ(model->DataModel().FollowerListIndex(), 0u);

    // Another user's trigger never continues the loaded user's cursor.
    ASSERT_TRUE(Wait(model->Load(SelfOfFollows)));
    const auto calls = Calls();
    // The loaded lists belong to the caller, so the cursor u3 means nothing for another mid; the
    // trigger is ignored instead of being sent with it.
    Wait(model->MoreLoad("lonely", {}));
    EXPECT_EQ(Calls(), calls);

    // The model ends while a page is on its way.
    Hold();
    auto orphan = model->MoreLoad(SelfOfFollows, {});
    ASSERT_TRUE(WaitHeld());
    // The presenter goes first because it refers to the model. The page's task must still complete
    // after that, without touching the destroyed model.
    presenter.reset();
    model.reset();
    Release();
    Wait(std::move(orphan));
}

TEST_F(FollowListModelTest, RowsCarryTheUserAndRegisterTheServersRelationAndABlockRemovesThemFromBoth) {
    SeedFollows();
    // An earlier screen thought the caller follows u1: the page's relation takes over.
    auto stale = serverFollows.AddFollowingInfo("u1", pb::FollowRelation::FOLLOWING);
    ASSERT_TRUE(Wait(model->Load(SelfOfFollows)));
    model->SetCurrentTab(TabStatus::Follower);
    // u1 and u2 are on the second follower page, so the checks on the old entry and on u2 need it
    // loaded.
    Wait(model->MoreLoad(SelfOfFollows, {}));
    EXPECT_FALSE(stale->IsOn().Value());
    // following means that the caller follows the user, followed that the user follows the caller;
    // f1 has both, and the other cases have one of them.
    struct Case {
        const char* mid;
        bool following;
        bool followed;
        pb::FanclubJoinStatus::Enum fan;
    };
    for (const Case c : {Case{"f1", true, true, pb::FanclubJoinStatus::NONE},
                         Case{"f2", true, false, pb::FanclubJoinStatus::JOINED},
                         Case{"n1", true, false, pb::FanclubJoinStatus::NONE},
                         Case{"u2", false, true, pb::FanclubJoinStatus::NONE}}) {
        SCOPED_TRACE(c.mid);
        // A user in both lists, such as f1, is checked on the row in the following list; u2
        // appears among the followers alone.
        auto row = Row(model->FollowingDisplayData(), c.mid);
        if (!row) row = Row(model->FollowerDisplayData(), c.mid);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->OnFollowing && row->OnFollowed);
        EXPECT_EQ(row->OnFollowing->Value(), c.following);
        EXPECT_EQ(row->OnFollowed->Value(), c.followed);
        EXPECT_EQ(row->FanStatus.Value(), c.fan);
        EXPECT_FALSE(row->IsMine);
    }
    EXPECT_EQ(Row(model->FollowerDisplayData(), "u2")->UserName, "みどり");

    std::vector<std::string> tapped;
    auto subscription = model->ProfileObservable().Subscribe([&](const std::string& mid) { tapped.push_back(mid); });
    Row(model->FollowerDisplayData(), "u4")->OnSelect("u4");
    EXPECT_EQ(tapped, std::vector<std::string>{"u4"});
    subscription.Dispose();

    // f1 is in both lists; a block takes it from both, and the counters stay.
    model->RemoveFollowingUser("f1");
    model->RemoveFollowerUser("f1");
    model->RemoveFollowerUser("nobody");
    // The remaining rows keep their ids, so after f1 is gone the followers start at 2.
    EXPECT_EQ(Following(), (std::vector<std::string>{"1:n1", "2:f2"}));
    EXPECT_EQ(Followers().front(), "2:u5");
    // Six follower rows and one loading row have taken ids, which makes 7; removing a row does not
    // lower the count.
    EXPECT_EQ(model->DataModel().FollowerListIndex(), 7u);
}

// No server: the data model's own rules for odd answers.
class FollowListDataModelTest : public SocialTesting::SocialFixture {
protected:
    FollowListDataModel data{account, follows, fans};
    // Builds entries m0, m1 and so on, with the last one as the cursor: three entries give m0 to
    // m2 and the last id m2. Without entries the cursor is empty.
    static pb::FollowList Page(pb::FollowListType type, int entries, bool hasNext) {
        pb::FollowList page;
        page.set_list_type(type);
        for (int i = 0; i < entries; ++i) page.add_list()->mutable_profile()->set_mid("m" + std::to_string(i));
        page.set_last_id(entries ? "m" + std::to_string(entries - 1) : "");
        page.set_has_next(hasNext);
        return page;
    }
};

TEST_F(FollowListDataModelTest, AMissingListIsEmptyWithoutAFurtherPage) {
    const auto followers = Page(pb::FOLLOWER_LIST, 2, true);
    const auto following = Page(pb::FOLLOWING_LIST, 3, true);
    data.Init("self", &followers, &following, TabStatus::Follower);
    ASSERT_TRUE(data.FollowerHasNext && data.FollowingHasNext);
    // The first Init filled both lists, so this one also shows that a null page clears the rows,
    // cursor and flag left from before instead of keeping them.
    data.Init("self", nullptr, &following, TabStatus::Follower);
    EXPECT_EQ(data.FollowerData().Count(), 0);
    EXPECT_FALSE(data.FollowerHasNext);
    EXPECT_EQ(data.FollowerLastId, "");
    EXPECT_TRUE(data.FollowingHasNext);
    data.Init("self", &followers, nullptr, TabStatus::Follower);
    EXPECT_EQ(data.FollowingData().Count(), 0);
    EXPECT_FALSE(data.FollowingHasNext);
    EXPECT_EQ(data.FollowerData().Count(), 2);
}

// The limit is inclusive: 200 entries pass without a word, and the 201st is the first to be
// dropped and to cause the warning.
TEST_F(FollowListDataModelTest, APageOverTwoHundredEntriesKeepsTwoHundredWithAWarning) {
    struct Case {
        int entries;
        int kept;
        bool warned;
    };
    for (const Case c : {Case{200, 200, false}, Case{201, 200, true}, Case{5000, 200, true}}) {
        SCOPED_TRACE(c.entries);
        // Created inside the loop so that a case sees its own warnings and not those of the case
        // before.
        Engine::Testing::LogCapture log;
        const auto followers = Page(pb::FOLLOWER_LIST, c.entries, false);
        data.Init("self", &followers, nullptr, TabStatus::Follower);
        EXPECT_EQ(data.FollowerData().Count(), c.kept);
        // Entries over the limit take no ids either, so the counter matches the rows kept.
        EXPECT_EQ(data.FollowerListIndex(), static_cast<std::uint64_t>(c.kept));
        EXPECT_EQ(log.Contains(Engine::LogType::Warning, "follow list page"), c.warned);
    }
    // The own row is marked; a page of an unknown type adds nothing.
    auto mine = Page(pb::FOLLOWING_LIST, 1, false);
    mine.mutable_list(0)->mutable_profile()->set_mid("self");
    // BOTH_LIST is a value for requests that ask for two lists. As the type of a single page it
    // names neither list, so its three entries go nowhere.
    const auto odd = Page(pb::BOTH_LIST, 3, true);
    data.Init("self", &odd, &mine, TabStatus::Following);
    EXPECT_EQ(data.FollowerData().Count(), 0);
    ASSERT_EQ(data.FollowingData().Count(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<FollowListItem::Data>(data.FollowingData()[0])->IsMine);
}

TEST_F(FollowListDataModelTest, AnEntryWithoutAMidIsLeftOutWithAWarning) {
    auto followers = Page(pb::FOLLOWER_LIST, 3, false);
    // The entry in the middle loses its mid, so m2 arrives only if the loop goes on after leaving
    // one out.
    followers.mutable_list(1)->mutable_profile()->set_mid("");
    followers.mutable_list(1)->mutable_profile()->set_name("nobody");
    Engine::Testing::LogCapture log;
    data.Init("self", &followers, nullptr, TabStatus::Follower);
    ASSERT_EQ(data.FollowerData().Count(), 2);
    // The skipped entry uses no id: m0 and m2 make the counter 2.
    EXPECT_EQ(data.FollowerListIndex(), 2u);
    for (int i = 0; i < 2; ++i) {
        const auto row = std::dynamic_pointer_cast<FollowListItem::Data>(data.FollowerData()[i]);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Mid, i == 0 ? "m0" : "m2");
        EXPECT_FALSE(row->IsMine);
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "without a mid"));
}

using FollowListScreenTest = FollowListFixture;

// An empty list looks the same before an answer and after an empty one. The hold separates the
// two, so the empty object has to depend on the loading state as well as on the row count.
TEST_F(FollowListScreenTest, AnEmptyFollowingTabShowsTheEmptyObjectOnlyOnceTheLoadHasEnded) {
    SeedFollows();
    Hold();
    presenter->Open("lonely", "ひとり", TabStatus::Following, {}, {}, {});
    ASSERT_TRUE(WaitHeld());
    clock.AdvanceFrames(3);
    UserListView* view = Shown();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsNoneObjectShown());
    Release();
    ASSERT_TRUE(Settle([&] { return !model->IsLoading().Value(); }));
    clock.AdvanceFrames(5);
    EXPECT_TRUE(view->IsNoneObjectShown());
    EXPECT_EQ(presenter->CurrentTabStatus(), TabStatus::Following);

    // The follower tab: three rows that fit, no further page and no request.
    TapTab(view, TabStatus::Follower);
    clock.AdvanceFrames(10);
    EXPECT_EQ(presenter->CurrentTabStatus(), TabStatus::Follower);
    EXPECT_EQ(model->CurrentTab(), TabStatus::Follower);
    EXPECT_FALSE(view->IsNoneObjectShown());
    // Follows run newest first, so l3 and l2 come before f1. Three rows are fewer than the page of
    // four, so the server reports no further page and the count stays at one.
    EXPECT_EQ(Followers(), (std::vector<std::string>{"1:l3", "2:l2", "3:f1"}));
    EXPECT_EQ(Calls(), 1u);
    EXPECT_NE(CellOf(view, "l2"), nullptr);
}

TEST_F(FollowListScreenTest, ATabPickedWhileTheListsLoadStands) {
    SeedFollows();
    Hold();
    presenter->Open(SelfOfFollows, "Self", TabStatus::Follower, {}, {}, {});
    ASSERT_TRUE(WaitHeld());
    clock.AdvanceFrames(3);
    UserListView* view = Shown();
    ASSERT_NE(view, nullptr);
    // The tap comes before any row exists. The answer must fill the tab picked here and not go
    // back to the tab that Open was given.
    TapTab(view, TabStatus::Following);
    EXPECT_EQ(presenter->CurrentTabStatus(), TabStatus::Following);
    Release();
    ASSERT_TRUE(Settle([&] { return !model->IsLoading().Value() && model->FollowingDisplayData().Count() > 0; }));
    clock.AdvanceFrames(5);
    EXPECT_EQ(presenter->CurrentTabStatus(), TabStatus::Following);
    EXPECT_EQ(model->CurrentTab(), TabStatus::Following);
    // Three is the length of the following list; the first follower page alone has four rows, so
    // the count tells which list is on screen.
    EXPECT_EQ(view->ScrollListView()->DataCount(), 3);
    EXPECT_NE(CellOf(view, "f2"), nullptr);
}

TEST_F(FollowListScreenTest, AFirstPageThatFitsAsksForTheNextAtOnceOnlyWhenTheServerHasMore) {
    SeedFollows();
    UserListView* view = OpenList(SelfOfFollows, TabStatus::Follower);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(viewsAdded, 1);
    EXPECT_EQ(scopes.held, 1);
    ASSERT_TRUE(AllPagesShown(TabStatus::Follower));
    // The first call asked for both lists. The second came without scrolling, because four rows
    // leave the end of the list in view.
    ASSERT_EQ(Calls(), 2u);
    EXPECT_EQ(Sent(1).list_type(), pb::FOLLOWER_LIST);
    EXPECT_EQ(Sent(1).offset_id(), "u3");
    EXPECT_EQ(Followers().size(), 6u);

    // The following list's first page said no more: showing it asks nothing.
    TapTab(view, TabStatus::Following);
    clock.AdvanceFrames(10);
    EXPECT_EQ(Calls(), 2u);
    EXPECT_NE(CellOf(view, "n1"), nullptr);
}

TEST_F(FollowListScreenTest, AFailedPageIsNotAskedAgainWhileTheEndStaysInViewAReloadPagesAnew) {
    SeedFollows();
    // A plain outcome takes the first call, so the failure queued after it hits the second one,
    // the follower page.
    server->rpcScript().Enqueue(FollowListMethod, {});
    FailNext();
    UserListView* view = OpenList(SelfOfFollows, TabStatus::Follower);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Settle([&] { return Calls() == 2u && !model->IsLoading().Value(); }));
    // The end of the list stays in view for all these frames, so a view that asked again after a
    // failure would show up as extra calls.
    clock.AdvanceFrames(60);
    EXPECT_EQ(Calls(), 2u);
    EXPECT_EQ(Followers(), (std::vector<std::string>{"1:f1", "2:u5", "3:u4", "4:u3"}));
    EXPECT_FALSE(view->IsNoneObjectShown());

    // The ascending reload pages that list again.
    UiKitTest::Click(view->sortRow->ascButton.Get());
    ASSERT_TRUE(AllPagesShown(TabStatus::Follower));
    // First load, failed page, reload, and the second page of the reload make four. The last one
    // starts after u4, the end of the ascending first page.
    EXPECT_EQ(Calls(), 4u);
    EXPECT_EQ(Sent(3).offset_id(), "u4");
    EXPECT_EQ(Followers().size(), 6u);
}

TEST_F(FollowListScreenTest, TheDescendingButtonSendsNothingTheAscendingOneReloadsBothLists) {
    SeedFollows();
    UserListView* view = OpenList(SelfOfFollows, TabStatus::Following);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->sortRow);
    const auto calls = Calls();
    // The list is in descending order from the start, so this button asks for what is already
    // shown.
    UiKitTest::Click(view->sortRow->descButton.Get());
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(Calls(), calls);

    UiKitTest::Click(view->sortRow->ascButton.Get());
    // Right after the click nothing may be loading yet, so the wait also asks for a new call;
    // without that it could end before the reload began.
    ASSERT_TRUE(Settle([&] { return Calls() > calls && !model->IsLoading().Value(); }));
    clock.AdvanceFrames(5);
    // The old count is the index of the first request after the click.
    const auto reload = Sent(calls);
    EXPECT_EQ(reload.order_type(), pb::GetFollowListRequest::ASC);
    EXPECT_EQ(reload.list_type(), pb::BOTH_LIST);
    EXPECT_EQ(Following(), (std::vector<std::string>{"1:f1", "2:f2", "3:n1"}));
    EXPECT_EQ(Followers().front(), "1:u1");
    EXPECT_EQ(view->ScrollListView()->DataCount(), 3);
    EXPECT_NE(CellOf(view, "f1"), nullptr);
}

// The label depends on both directions of the relation: followed by the caller, following the
// caller, or both. Following u4, who already follows the caller, must therefore end as a mutual
// follow and not as a plain one.
TEST_F(FollowListScreenTest, RowsShowTheirFollowStateAndAFollowBackBecomesMutualWithItsToast) {
    SeedFollows();
    // The caller's own row sits in f1's list of followers.
    UserListView* view = OpenList("f1", TabStatus::Follower);
    ASSERT_NE(view, nullptr);
    clock.AdvanceFrames(5);
    FollowListItem* own = CellOf(view, SelfOfFollows);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->ShownFollowLabel(), "");
    // Player codes come from other users: plain text, never markup.
    ASSERT_NE(own->userInfo->midText, nullptr);
    EXPECT_FALSE(own->userInfo->midText->supportRichText());

    // Opening for another user reuses the screen, so the view pointer taken above stays good.
    presenter->Open(SelfOfFollows, "Self", TabStatus::Follower, {}, {}, {});
    ASSERT_TRUE(AllPagesShown(TabStatus::Follower));
    clock.AdvanceFrames(5);
    struct Case {
        const char* mid;
        const char* label;
    };
    // f1 and the caller follow each other; u4 follows the caller without being followed, so that
    // row offers to follow back.
    for (const Case c : {Case{"f1", "相互フォロー"}, Case{"u4", "フォローバック"}}) {
        SCOPED_TRACE(c.mid);
        ASSERT_NE(CellOf(view, c.mid), nullptr);
        EXPECT_EQ(CellOf(view, c.mid)->ShownFollowLabel(), c.label);
    }
    TapTab(view, TabStatus::Following);
    clock.AdvanceFrames(5);
    ASSERT_NE(CellOf(view, "n1"), nullptr);
    EXPECT_EQ(CellOf(view, "n1")->ShownFollowLabel(), "フォロー中");
    TapTab(view, TabStatus::Follower);
    clock.AdvanceFrames(5);

    // No confirmation: the follow goes out at once, and the row follows the server's answer.
    UiKitTest::Click(CellOf(view, "u4")->followBtn.Get());
    // The label changes once the server has answered, so the test waits for it and looks the cell
    // up again on each check.
    EXPECT_TRUE(Settle([&] { return CellOf(view, "u4") && CellOf(view, "u4")->ShownFollowLabel() == "相互フォロー"; }));
    EXPECT_TRUE(CellOf(view, "u4")->ShowsStatusButton());
    EXPECT_EQ(server->rpcScript().CallsOf("/pb.SocialService/Follow").size(), 1u);
    EXPECT_EQ(toasts, std::vector<std::string>{"フォローバックして相互フォローになりました"});

    std::vector<std::string> selected;
    auto subscription = presenter->SelectObs().Subscribe([&](const std::string& mid) { selected.push_back(mid); });
    clock.AdvanceSeconds(0.5);
    UiKitTest::Click(CellOf(view, "u4")->button.Get());
    EXPECT_EQ(selected, std::vector<std::string>{"u4"});
    subscription.Dispose();
}

TEST_F(FollowListScreenTest, TheStatusButtonOpensTheMenuOfTheFanClubStatus) {
    SeedFollows();
    UserListView* view = OpenList(SelfOfFollows, TabStatus::Following);
    ASSERT_NE(view, nullptr);
    clock.AdvanceFrames(5);
    int fanLists = 0;
    auto subscription = presenter->OpenFanListObs().Subscribe([&](Engine::Rx::Unit) { ++fanLists; });
    // A failed ASSERT inside the lambda ends the lambda and not the test, so the test checks the
    // shown menu again after each press.
    auto pressStatus = [&](const char* mid) {
        FollowListItem* cell = CellOf(view, mid);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->ShowsStatusButton());
        UiKitTest::Click(cell->followStatusBtn.Get());
        ASSERT_TRUE(Settle([&] { return ShownMenuView() != nullptr; }));
        clock.AdvanceFrames(30);
    };

    // A member of f2's fan club is offered the joined clubs, not the unfollow.
    pressStatus("f2");
    ASSERT_NE(ShownMenuView(), nullptr);
    EXPECT_EQ(ShownMenuView()->type, Tamsine::UI::OverlayMenuType::JoiningFanClub);
    UiKitTest::Click(ShownMenuView()->button.Get());
    clock.AdvanceFrames(60);
    // The joined-club entry leads to the fan list stream and closes the menu; no unfollow request
    // may leave on this path.
    EXPECT_EQ(fanLists, 1);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_TRUE(server->rpcScript().CallsOf("/pb.SocialService/Unfollow").empty());

    clock.AdvanceSeconds(0.5);
    pressStatus("n1");
    ASSERT_NE(ShownMenuView(), nullptr);
    EXPECT_EQ(ShownMenuView()->type, Tamsine::UI::OverlayMenuType::UnFollow);
    UiKitTest::Click(ShownMenuView()->button.Get());
    // n1 does not follow back, so the label falls to the plain offer to follow. The row itself
    // stays in the list after the unfollow.
    EXPECT_TRUE(Settle([&] { return CellOf(view, "n1") && CellOf(view, "n1")->ShownFollowLabel() == "フォローする"; }));
    EXPECT_EQ(server->rpcScript().CallsOf("/pb.SocialService/Unfollow").size(), 1u);
    EXPECT_EQ(toasts, std::vector<std::string>{"フォローを解除しました"});
    EXPECT_EQ(fanLists, 1);
    subscription.Dispose();
}

TEST_F(FollowListScreenTest, AScreenDestroyedWhileAPageLoadsLeavesThatListAsItWas) {
    SeedFollows();
    // One hold is for the first load of both lists and one for the follower page that comes right
    // after it.
    Hold();
    Hold();
    presenter->Open(SelfOfFollows, "Self", TabStatus::Follower, scopes.Factory(), {}, [this] { ++closed; });
    ASSERT_TRUE(WaitHeld());
    // This frees the first load alone; the second hold is still queued and catches the next page.
    Release();
    // The first page fits: the next one is asked for at once, and held.
    ASSERT_TRUE(Settle([&] { return Calls() == 2u && server->rpcScript().HeldCount(FollowListMethod) > 0; }));
    EXPECT_EQ(Followers().back(), "5:loading");
    UserListView* view = presenter->View();
    ASSERT_NE(view, nullptr);
    // Clear ends the screen but not the model, which must take out its loading row and keep its
    // cursor, so that the same page can be asked for later.
    presenter->Clear();
    clock.AdvanceFrames(60);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(scopes.held, 0);
    Release();
    ASSERT_TRUE(Settle([&] { return !model->IsLoading().Value(); }));
    // The answer was released after the screen had gone, so its rows are dropped: four rows, no
    // loading row, and u3 still the cursor.
    EXPECT_EQ(Followers(), (std::vector<std::string>{"1:f1", "2:u5", "3:u4", "4:u3"}));
    EXPECT_TRUE(model->DataModel().FollowerHasNext);
    EXPECT_EQ(model->DataModel().FollowerLastId, "u3");
    // A trigger with no screen asks nothing.
    presenter->MoreLoad(SelfOfFollows);
    EXPECT_EQ(Calls(), 2u);
}

TEST_F(FollowListScreenTest, ADisposeWhileLoadingClosesTheScreenAndTheAnswerChangesNothingOnScreen) {
    SeedFollows();
    StreamLog<Engine::Rx::Unit> ended(presenter->ClosedObservable());
    StreamLog<std::string> selected(presenter->SelectObs());
    Hold();
    presenter->Open(SelfOfFollows, "Self", TabStatus::Follower, scopes.Factory(), {}, [this] { ++closed; });
    ASSERT_TRUE(WaitHeld());
    ASSERT_NE(presenter->View(), nullptr);
    // Disposed during the very first load. The close action, the end of both streams and the
    // release of the scope are due at once, before the server answers.
    presenter->Dispose();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(ended.completed);
    EXPECT_TRUE(selected.completed);
    EXPECT_EQ(scopes.held, 0);
    clock.AdvanceFrames(10);
    EXPECT_EQ(Shown(), nullptr);
    Release();
    ASSERT_TRUE(Settle([&] { return !model->IsLoading().Value(); }));
    clock.AdvanceFrames(30);
    EXPECT_EQ(Shown(), nullptr);
    // The late answer does not lead to a request for a second page, since there is no screen with
    // room to fill.
    EXPECT_EQ(Calls(), 1u);
    presenter->Open(SelfOfFollows, "Self", TabStatus::Follower, scopes.Factory(), {}, {});
    clock.AdvanceFrames(10);
    EXPECT_EQ(Shown(), nullptr);
}

// Takes pictures of the real screen and checks the text in them. The picture base can skip the
// test, so setting up and tearing down here must also work when the server was never started.
class FollowListPictureTest : public ScreenText::ViewPictures<FollowListFixture> {
protected:
    FollowListPictureTest() : ViewPictures("followlist_") {}
    void SetUp() override {
        ViewPictures::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be checked
        // here before the server starts.
        if (IsSkipped()) return;
        FollowListFixture::SetUp();
        // The tab labels take their ink from the palette the app ships.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        ASSERT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
    }
    void TearDown() override {
        // TearDown also runs for a skipped test. Without a server no palette was changed, and
        // there is nothing of the fixture to take down.
        if (server) {
            // The active palette is shared by the whole process, so it is put back for the tests
            // that follow.
            Engine::ColorPaletteStore::SetActivePalette(previousPalette);
            FollowListFixture::TearDown();
        }
        ViewPictures::TearDown();
    }
    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

TEST_F(FollowListPictureTest, BothListsShowTheirTabsTitleUsersAndFollowLabels) {
    SeedFollows();
    UserListView* view = OpenList(SelfOfFollows, TabStatus::Follower);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(AllPagesShown(TabStatus::Follower));
    // f1 and u5 are the first two rows: one is a mutual follow and the other offers a follow back,
    // so one picture covers both labels.
    const auto followers = Shot("followers");
    EXPECT_TRUE(ScreenText::Shows(followers, {"フォロワー", "フォロー中", "Self", "ひかり", "うみ", "相互フォロー",
                                              "フォローバック"}));
    TapTab(view, TabStatus::Following);
    const auto following = Shot("following");
    EXPECT_TRUE(ScreenText::Shows(following, {"フォロワー", "フォロー中", "つばさ", "かえで", "相互フォロー"}));
}

}  // namespace
}  // namespace FollowlistTesting
