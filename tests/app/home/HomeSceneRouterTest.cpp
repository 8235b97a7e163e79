// The home scene's router over a loaded home: the screen each navigation event opens, the footer
// selection it leaves, the main screens it clears, the question before leaving a trade, the own
// profile's fallback to Home and the activity list's refresh when a screen closes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/achievement/AchievementPresenter.h"
#include "app/challenge/Presenter.h"
#include "app/define/UserEvent.h"
#include "app/fan/Presenter.h"
#include "app/giftbox/Presenter.h"
#include "app/inventory/Presenter.h"
#include "app/itemshop/Presenter.h"
#include "app/newpost/Presenter.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/Presenter.h"
#include "app/post/presenter/FavoritePostThumbPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/setting/SettingPresenter.h"
#include "app/submenu/Presenter.h"
#include "app/talklist/Presenter.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/trade/TradePresenter.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/user/UserModel.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "tests/app/application/SceneScreens.h"
#include "tests/app/home/HomeSceneFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace HomeSceneTests {

using Tamsine::UserEvent;
using Tamsine::Home::UiEvent;

// These names are compared as whole strings with what ClearObservable emits, and in order too. A
// Home tap gives all four in the order TalkList, ItemShop, Profile, Notification, and a tab's list
// is the same run without its own name.
constexpr const char* TalkListCleared = "TalkList.Presenter";
constexpr const char* ShopCleared = "ItemShop.Presenter";
constexpr const char* ProfileCleared = "Profile.ProfilePostThumbPresenter";
constexpr const char* NoticeCleared = "Notification.Presenter";
// One entry of Dialogs(): the body and the button labels, split by bars, with a comma between the
// buttons. The comma order is also the button index given to DialogTrace::Press, so 0 is OK and 1
// is キャンセル.
constexpr const char* TradeQuestion = "Front |トレードを終了しますか？|OK,キャンセル";

// Shared ground for the router tests. Loaded() subscribes three records to the scene (routes,
// clears and the activity refresh count), Send() drives one event through the router, and the
// tests then compare the records, the footer and the open screens.
class HomeSceneRouterTest : public HomeSceneFixture {
protected:
    // The callbacks write into members of this fixture, so they are cut off before the base
    // tear-down, which could otherwise still reach them through the scene.
    void TearDown() override {
        watches.Dispose();
        HomeSceneFixture::TearDown();
    }

    // Signs in, loads the home and watches its router.
    HomeScene& Loaded() {
        // The sign-in has to come first: a load without it ends in LoadEnd::False and leaves
        // MyHomePresenter null, and Footer() would then go through a null pointer.
        SignIn();
        HomeScene& home = LoadHome();
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function must
        // return a reference. A load that ended otherwise is reported here and the test still goes
        // on.
        EXPECT_EQ(LastEnd(), LoadEnd::Feed);
        // The subscriptions start after the load has ended, so the records hold what the test
        // sends and not what loading did. They also add up: a test that calls Loaded() twice has
        // to clear watches in between, or the old callbacks stay beside the new ones.
        watches.Add(home.RouteObservable().Subscribe([this](UiEvent e) { routes.push_back(e); }));
        watches.Add(home.ClearObservable().Subscribe([this](const std::string& name) { clears.push_back(name); }));
        // Counts each first page the activity model publishes, whichever filter it was loaded for;
        // the filter argument is ignored.
        watches.Add(home.Model()->ActivityModel().FirstPageObservable().Subscribe(
            [this](Tamsine::Notification::ActivityModel::FilterType) { ++activityRefreshes; }));
        return home;
    }
    // Sends the event as a tap would and lets the screens settle.
    void Send(HomeScene& home, UiEvent e, bool shouldCheckTrade = true) {
        // The task is let go and not awaited. With a trade open the routing is still waiting for
        // the answer to the question when Send returns, and a test that awaited it here could
        // never press the button.
        Engine::Task<void> routing = home.InvokeUiEvent(e, shouldCheckTrade);
        routing.Forget();
        Run(30);
    }
    // The selected footer entry, read from the presenter's current value. It needs the header and
    // footer to exist, so it is for use after Loaded().
    UiEvent Footer(HomeScene& home) { return home.MyHomePresenter()->FooterSelected().Value(); }
    void OpenTrade(HomeScene& home) {
        // Opened straight through the presenter and not by an OpenTrade event, so routes and
        // clears are still empty when the test sends the event it is about.
        home.TradePresenter()->OpenTopAsync(Tamsine::UI::TradeTopView::TabType::Search).Forget();
        // The top screen opens after the trade information's round trip, which a loaded machine slows.
        for (int i = 0; i < 2000 && !home.TradePresenter()->IsOpen(); ++i) Run(1);
        // The loop stops at the first frame that reports the trade open; these few frames more let
        // the screen settle before an event is sent.
        Run(5);
        // ASSERT leaves only this helper. The test that called it goes on, with the failure
        // already recorded.
        ASSERT_TRUE(home.TradePresenter()->IsOpen());
    }
    // The screens the router's presenters report open, by presenter.
    static std::vector<std::string> OpenScreens(HomeScene& home) {
        // The names come out in the order of the calls below, not in the order of opening, so an
        // expected list with more than one screen has to follow this order.
        std::vector<std::string> open;
        auto note = [&open](bool isOpen, const char* name) {
            if (isOpen) open.push_back(name);
        };
        // Asks for the list and not for IsOpen(), because the shop list is what the Shop event
        // opens and what the tests close again.
        note(home.ItemShopPresenter()->IsOpenedList(), "shop");
        note(home.NewPostPresenter()->IsOpen(), "newpost");
        note(home.NotificationPresenter()->IsOpen(), "notice");
        note(home.TalkListPresenter()->IsOpen(), "talk");
        note(home.UserSearchPresenter()->IsOpen(), "search");
        note(home.ProfilePresenter()->HasProfileView(), "profile");
        note(home.AchievementAchievementPresenter()->IsOpen(), "achievement");
        note(home.InventoryPresenter()->IsOpen(), "inventory");
        note(home.SubMenuPresenter()->IsOpen(), "menu");
        // The favorite, trend and new arrival lists count as open while their presenter holds a
        // thumb list view, so a null view means closed.
        note(home.FavoritePostPresenter()->ThumbListView() != nullptr, "favorite");
        note(home.ChallengePresenter()->IsOpen(), "challenge");
        note(home.TrendPostPresenter()->ThumbListView() != nullptr, "trend");
        note(home.GiftBoxPresenter()->IsOpen(), "giftbox");
        note(home.FanPresenter()->IsOpen(), "fan");
        note(home.SettingPresenter()->IsOpen(), "setting");
        note(home.NewArrivalPostPresenter()->ThumbListView() != nullptr, "newarrival");
        note(home.TradePresenter()->IsOpen(), "trade");
        return open;
    }
    // The signed-in user's own id, which the detail checks compare with the id that a profile, a
    // history or a wish list was opened for.
    std::string OwnMid() { return user().AccountEntity.Mid(); }

    // Events in the order the router published them. An event held back by the trade question is
    // absent until OK is pressed.
    std::vector<UiEvent> routes;
    std::vector<std::string> clears;
    int activityRefreshes = 0;
    // Holds the subscriptions of Loaded() and those a test adds itself, so that one Clear() or
    // Dispose() ends them together.
    Engine::CompositeDisposable watches;
};

// One navigation event from the feed with Home selected.
struct RouteCase {
    UiEvent event;
    // Names as OpenScreens() gives them. An empty list means the event is still routed but opens
    // none of the screens listed there.
    std::vector<std::string> opened;
    UiEvent footerAfter;
    // Names in the order they are emitted; an empty list means the event must clear nothing.
    std::vector<std::string> cleared;
    // What the opened screen was asked for; empty when the open state says it all.
    std::function<void(HomeScene&, const std::string& ownMid)> detail;
};

// The parameter is mixed into the full fixture, so each row runs as a test of its own with a
// freshly loaded home, and no row can see a screen or footer choice left by another.
class HomeSceneRouteTableTest : public HomeSceneRouterTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(HomeSceneRouteTableTest, EachEventOpensItsScreenKeepsTheFooterAndClearsTheScreensLeft) {
    const RouteCase& c = GetParam();
    HomeScene& home = Loaded();
    // Nothing may be open beforehand. Otherwise a screen left over from the load could pass for
    // one the event opened.
    ASSERT_EQ(OpenScreens(home), std::vector<std::string>{});
    Send(home, c.event);
    EXPECT_EQ(OpenScreens(home), c.opened);
    EXPECT_EQ(Footer(home), c.footerAfter);
    EXPECT_EQ(clears, c.cleared);
    // Exactly one route for one event, also for rows that open nothing: Share leaves the screens
    // alone and is still published once.
    EXPECT_EQ(routes, std::vector<UiEvent>{c.event});
    if (c.detail) c.detail(home, OwnMid());
}

// Each list is the full order without the tab's own screen. A Shop tap, for example, clears the
// talk list, the profile and the notices and leaves ItemShop out. They stand above routeCases
// because that table copies them while it is initialised, and objects in one source file are
// initialised from top to bottom.
const std::vector<std::string> leftForShop{TalkListCleared, ProfileCleared, NoticeCleared};
const std::vector<std::string> leftForNotice{TalkListCleared, ShopCleared, ProfileCleared};
const std::vector<std::string> leftForProfile{TalkListCleared, ShopCleared, NoticeCleared};

using Fans = Tamsine::Fan::Presenter;
using Inventories = Tamsine::Inventory::Presenter;
using Achievements = Tamsine::Achievement::AchievementPresenter;
using TradeTab = Tamsine::UI::TradeTopView::TabType;

// Only Home, Shop, Notice and OpenSelfProfile clear anything, and of those the last three move the
// footer. The other rows expect Home to stay selected with no clears, even where a screen opens
// over the feed. Events that share a presenter give the same open name, so their rows need a
// detail check to tell them apart.
const std::vector<RouteCase> routeCases{
        RouteCase{UiEvent::Unknown, {}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::Home, {}, UiEvent::Home, {TalkListCleared, ShopCleared, ProfileCleared, NoticeCleared}, {}},
        RouteCase{UiEvent::Shop, {"shop"}, UiEvent::Shop, leftForShop,
                  [](HomeScene& home, const std::string&) { EXPECT_TRUE(home.MyHomePresenter()->IsLightUi()); }},
        RouteCase{UiEvent::NewPost, {"newpost"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string&) {
                      // After the load's set-up of the create button's hint, for a user who never tapped it.
                      EXPECT_EQ(home.PostCreateTutorialPresenter()->Calls(),
                                (std::vector<std::string>{"SetupPostCreateTutorial", "OnOpenPostCreateMenu",
                                                          "SetupPostCreateMenuTutorial"}));
                  }},
        RouteCase{UiEvent::Notice, {"notice"}, UiEvent::Notice, leftForNotice,
                  [](HomeScene& home, const std::string&) {
                      // Nothing in the event names a tab, so this fixes the one a plain Notice
                      // event starts on.
                      EXPECT_EQ(home.NotificationPresenter()->CurrentTab(),
                                Tamsine::Notification::Presenter::TabType::Activity);
                      EXPECT_TRUE(home.MyHomePresenter()->IsLightUi());
                  }},
        RouteCase{UiEvent::DirectMessage, {"talk"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string&) { EXPECT_TRUE(home.MyHomePresenter()->IsLightUi()); }},
        RouteCase{UiEvent::MeetUp, {"search"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string&) {
                      // The search has several tabs and its open state doesn't say which one
                      // shows; the router has to pick the hashtag tab.
                      EXPECT_EQ(home.UserSearchPresenter()->CurrentTab(),
                                Tamsine::UserSearch::UserSearchPresenter::TabType::HashTag);
                  }},
        RouteCase{UiEvent::OpenSelfProfile, {"profile"}, UiEvent::OpenSelfProfile, leftForProfile,
                  [](HomeScene& home, const std::string& mid) {
                      // An open profile could be anybody's, so both the id and the self flag are
                      // checked.
                      EXPECT_EQ(home.ProfilePresenter()->ProfileModel().CurrentMid(), mid);
                      EXPECT_TRUE(home.ProfilePresenter()->ProfileModel().IsSelf());
                  }},
        RouteCase{UiEvent::OpenAchievement, {"achievement"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string&) {
                      // OpenAchievement and OpenAchievementHistory both report "achievement"; the
                      // view is what separates them.
                      EXPECT_EQ(home.AchievementAchievementPresenter()->OpenView(), Achievements::View::Progress);
                  }},
        RouteCase{UiEvent::OpenAchievementHistory, {"achievement"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string& mid) {
                      EXPECT_EQ(home.AchievementAchievementPresenter()->OpenView(), Achievements::View::History);
                      // The history belongs to a user, and from the home it must be the signed-in
                      // one.
                      EXPECT_EQ(home.AchievementAchievementPresenter()->HistoryMid(), mid);
                  }},
        RouteCase{UiEvent::Share, {}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::OpenFollowingList, {}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::OpenFollowerList, {}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::OpenMeetUpFilter, {}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::Inventory, {"inventory"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string&) {
                      // The Inventory and OpenWishList events both end in this presenter, so the
                      // kind of list it was asked for is checked, along with the options that came
                      // with the request.
                      const Inventories::OpenedList& list = home.InventoryPresenter()->Opened();
                      EXPECT_EQ(list.kind, Inventories::ListKind::Inventory);
                      EXPECT_FALSE(list.canPresentFilter);
                      EXPECT_FALSE(list.useTempFilter);
                      EXPECT_FALSE(list.isShowAvatarInUseLabel);
                      EXPECT_EQ(list.title, Inventories::DefaultTitle);
                  }},
        RouteCase{UiEvent::OpenMenu, {"menu"}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::OpenFavoritePost, {"favorite"}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::OpenChallenge, {"challenge"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string&) {
                      EXPECT_EQ(home.ChallengePresenter()->CurrentTab(), Tamsine::Challenge::ChallengeTab::Post);
                  }},
        RouteCase{UiEvent::OpenTrend, {"trend"}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::OpenWishList, {"inventory"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string& mid) {
                      const Inventories::OpenedList& list = home.InventoryPresenter()->Opened();
                      // Same presenter as the inventory row, but another kind of list, asked for
                      // by user id and with acquired items left in.
                      EXPECT_EQ(list.kind, Inventories::ListKind::WishList);
                      EXPECT_EQ(list.mid, mid);
                      EXPECT_FALSE(list.excludeAcquired);
                  }},
        RouteCase{UiEvent::OpenRecommend, {}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::OpenGiftBox, {"giftbox"}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::OpenPresent, {}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::OpenMyFanMember, {"fan"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string&) {
                      // Three events lead to the fan presenter. This row and the request row share
                      // the MyFanClub screen and differ in the tab, while OpenFanList has a screen
                      // of its own.
                      EXPECT_EQ(home.FanPresenter()->OpenScreen(), Fans::Screen::MyFanClub);
                      EXPECT_EQ(home.FanPresenter()->CurrentTab(), Fans::TabStatus::Fan);
                      EXPECT_EQ(home.FanPresenter()->Title(), "Myファンクラブ");
                      EXPECT_TRUE(home.MyHomePresenter()->IsLightUi());
                  }},
        RouteCase{UiEvent::OpenMyFanRequest, {"fan"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string&) {
                      EXPECT_EQ(home.FanPresenter()->OpenScreen(), Fans::Screen::MyFanClub);
                      // The tab is the one thing that tells this row from the member row above.
                      EXPECT_EQ(home.FanPresenter()->CurrentTab(), Fans::TabStatus::Request);
                  }},
        RouteCase{UiEvent::OpenFanList, {"fan"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string&) {
                      EXPECT_EQ(home.FanPresenter()->OpenScreen(), Fans::Screen::FanList);
                  }},
        RouteCase{UiEvent::Setting, {"setting"}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::OpenNewArrivalList, {"newarrival"}, UiEvent::Home, {}, {}},
        RouteCase{UiEvent::OpenTrade, {"trade"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string&) {
                      // OpenTrade and OpenTradeHistory open the same top screen, told apart by the
                      // tab it starts on.
                      EXPECT_EQ(home.TradePresenter()->OpenedTab(), TradeTab::Search);
                  }},
        RouteCase{UiEvent::OpenTradeHistory, {"trade"}, UiEvent::Home, {},
                  [](HomeScene& home, const std::string&) {
                      EXPECT_EQ(home.TradePresenter()->OpenedTab(), TradeTab::History);
                  }},
};

// The event's name becomes the last part of the test name, so the Shop row ends in /Shop and can
// be picked with a filter. gtest wants these suffixes unique, which holds as long as no event has
// two rows.
INSTANTIATE_TEST_SUITE_P(EveryMember, HomeSceneRouteTableTest, ::testing::ValuesIn(routeCases),
                         [](const ::testing::TestParamInfo<RouteCase>& info) {
                             return Engine::Enums::ToString(info.param.event);
                         });

// Guards the table itself and needs no scene. A member added to UiEvent without a row gives a
// count of 0, and a row copied by mistake gives 2; both fail with the member's name.
TEST(HomeSceneRouteTable, ListsEveryMemberOnce) {
    for (const auto& member : Engine::Enums::Members<UiEvent>()) {
        const auto rows = std::count_if(routeCases.begin(), routeCases.end(),
                                        [&member](const RouteCase& c) { return c.event == member.value; });
        EXPECT_EQ(rows, 1) << member.name;
    }
}

// A screen the router opens and the close its back button makes.
struct CloseCase {
    // Sent through the router, while close goes straight to the presenter that owns the screen.
    UiEvent event;
    std::function<void(HomeScene&)> close;
};

TEST_F(HomeSceneRouterTest, EachScreenTheRouterOpensClosesAsItsBackButtonWouldAndTheBarsGoDark) {
    // All cases run over one loaded home, one after the other, so a screen that failed to close
    // would also spoil the count of the next case.
    const std::vector<CloseCase> cases{
        {UiEvent::Shop, [](HomeScene& home) { home.ItemShopPresenter()->Close(); }},
        {UiEvent::NewPost, [](HomeScene& home) { home.NewPostPresenter()->Close(); }},
        {UiEvent::Notice, [](HomeScene& home) { home.NotificationPresenter()->Close(); }},
        {UiEvent::DirectMessage, [](HomeScene& home) { home.TalkListPresenter()->Close(); }},
        {UiEvent::MeetUp, [](HomeScene& home) { home.UserSearchPresenter()->Close(); }},
        {UiEvent::OpenSelfProfile, [](HomeScene& home) { home.ProfilePresenter()->Close(); }},
        {UiEvent::OpenAchievement, [](HomeScene& home) { home.AchievementAchievementPresenter()->Close(); }},
        {UiEvent::Inventory, [](HomeScene& home) { home.InventoryPresenter()->Close(); }},
        {UiEvent::OpenMenu, [](HomeScene& home) { home.SubMenuPresenter()->Close(); }},
        {UiEvent::OpenChallenge, [](HomeScene& home) { home.ChallengePresenter()->Close(); }},
        {UiEvent::OpenGiftBox, [](HomeScene& home) { home.GiftBoxPresenter()->Close(); }},
        {UiEvent::OpenMyFanMember, [](HomeScene& home) { home.FanPresenter()->Close(); }},
        {UiEvent::Setting, [](HomeScene& home) { home.SettingPresenter()->Close(); }},
        {UiEvent::OpenTrade, [](HomeScene& home) { home.TradePresenter()->Close(); }},
    };
    HomeScene& home = Loaded();
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(Engine::Enums::ToString(c.event));
        Send(home, c.event);
        // The number is enough here, since the route table already checks which screen each event
        // opens. Exactly one means that nothing from the previous round is left.
        ASSERT_EQ(OpenScreens(home).size(), 1u);
        c.close(home);
        Run(30);
        EXPECT_EQ(OpenScreens(home), std::vector<std::string>{});
        // Checked for every case, also for screens that never lighten the bars. For Shop, Notice,
        // DirectMessage and OpenMyFanMember, which do, it shows that the close gives the light
        // state back.
        EXPECT_FALSE(home.MyHomePresenter()->IsLightUi());
    }
}

TEST_F(HomeSceneRouterTest, ASecondHomeTapReloadsTheFeedOnlyWhileItsFirstPostIsShown) {
    HomeScene& home = Loaded();
    Tamsine::Post::PostThumbPresenter* main = home.MainPostPresenter();
    int reloads = 0;
    // A reload replaces the post list, which shows up as a reset, so the resets from here on are
    // the number of reloads.
    watches.Add(main->PostModel().PostInfos().ObserveReset().Subscribe([&](Engine::Rx::Unit) { ++reloads; }));
    // Home is already selected after the load, so this single tap counts as the second one. The
    // feed stands at index 0 and reloads: reloads goes from 0 to 1.
    Send(home, UiEvent::Home);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(main->GetCurrentIndex(), 0);

    // Moves the feed off its first post. The next Home tap must then scroll back and not reload,
    // so the count stays at 1 while the index goes from 1 to 0.
    main->PostView()->SetIndex(1, 0, true, false);
    Run(30);
    ASSERT_EQ(main->GetCurrentIndex(), 1);
    Send(home, UiEvent::Home);
    EXPECT_EQ(reloads, 1);
    // Not reloaded, but back at the top.
    EXPECT_EQ(main->GetCurrentIndex(), 0);
}

TEST_F(HomeSceneRouterTest, TheFirstHomeTapAfterAnotherTabOnlySwitchesAndClears) {
    HomeScene& home = Loaded();
    Send(home, UiEvent::Shop);
    ASSERT_TRUE(home.ItemShopPresenter()->IsOpenedList());
    // The feed requests made so far, taken after the shop is open, so that any request the Home
    // tap causes would show as a difference.
    const std::size_t before = FeedRequests();
    // Drops the names the Shop tap cleared; what is compared below then comes from the Home tap
    // alone.
    clears.clear();
    Send(home, UiEvent::Home);
    // Thirty frames on top of those in Send give a feed request time to go out, so that an
    // unchanged count means something.
    Run(30);
    EXPECT_EQ(FeedRequests(), before);
    EXPECT_EQ(Footer(home), UiEvent::Home);
    EXPECT_FALSE(home.ItemShopPresenter()->IsOpenedList());
    EXPECT_FALSE(home.MyHomePresenter()->IsLightUi());
    EXPECT_EQ(clears, (std::vector<std::string>{TalkListCleared, ShopCleared, ProfileCleared, NoticeCleared}));
}

TEST_F(HomeSceneRouterTest, AShopTapWhileTheListIsOpenKeepsItButStillClearsTheOthers) {
    HomeScene& home = Loaded();
    Send(home, UiEvent::Shop);
    ASSERT_TRUE(home.ItemShopPresenter()->IsOpenedList());
    int shopClosings = 0;
    // Subscribed after the first opening, so a close followed by a new opening on the second tap
    // would be counted, though the list would look open again at the end.
    watches.Add(home.ItemShopPresenter()->ClosedObservable().Subscribe([&](Engine::Rx::Unit) { ++shopClosings; }));
    clears.clear();

    Send(home, UiEvent::Shop);
    EXPECT_TRUE(home.ItemShopPresenter()->IsOpenedList());
    EXPECT_EQ(shopClosings, 0);
    EXPECT_EQ(clears, leftForShop);
    // One scope for the one list: closing it lets the bars go back to dark.
    home.ItemShopPresenter()->Close();
    // No frames run between the close and this check, so the light state must be gone by the time
    // Close() returns. Had the second tap taken a scope of its own, the bars would still be light
    // here.
    EXPECT_FALSE(home.MyHomePresenter()->IsLightUi());
}

TEST_F(HomeSceneRouterTest, WithATradeOpenATabOrThePostButtonAsksOnceAndRoutesAfterOk) {
    // Shop stands for the tabs and NewPost for the post button. Both ask first, but they treat the
    // trade differently after OK. Each round loads the home anew, so footer and trade start from
    // the same state.
    for (UiEvent e : {UiEvent::Shop, UiEvent::NewPost}) {
        SCOPED_TRACE(Engine::Enums::ToString(e));
        HomeScene& home = Loaded();
        OpenTrade(home);
        Send(home, e);
        ASSERT_EQ(Dialogs(), std::vector<std::string>{TradeQuestion});
        // The event is published only after the answer, and the footer waits with it. Published
        // earlier, it would show a tab as chosen that the user may still refuse.
        EXPECT_TRUE(routes.empty());
        EXPECT_EQ(Footer(home), UiEvent::Home);

        ASSERT_TRUE(Tamsine::DialogTrace::Press(*TopDialog(), 0));
        Run(30);
        EXPECT_TRUE(Dialogs().empty());
        // The one event comes out once, and no second question follows the OK.
        EXPECT_EQ(routes, std::vector<UiEvent>{e});
        if (e == UiEvent::Shop) {
            EXPECT_EQ(Footer(home), UiEvent::Shop);
            EXPECT_TRUE(home.ItemShopPresenter()->IsOpenedList());
            // The trade is one of the screens a tab leaves.
            EXPECT_FALSE(home.TradePresenter()->IsOpen());
        } else {
            // The post menu opens over the trade and leaves no screen, so the trade stays open
            // under it and the footer is not touched.
            EXPECT_TRUE(home.NewPostPresenter()->IsOpen());
            EXPECT_TRUE(home.TradePresenter()->IsOpen());
        }
        // Records and subscriptions outlive the round because the fixture is the same. Left in
        // place, the old route would still be in the list when the next round expects it empty.
        routes.clear();
        watches.Clear();
    }
}

TEST_F(HomeSceneRouterTest, CancellingOrClosingTheTradeQuestionLeavesEverythingAsItWas) {
    // Two ways to refuse: the second button, and a close that presses none. Both must end the
    // waiting route without publishing it.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "キャンセル" : "closed without a button");
        HomeScene& home = Loaded();
        OpenTrade(home);
        Send(home, UiEvent::Notice);
        ASSERT_EQ(Dialogs(), std::vector<std::string>{TradeQuestion});
        if (cancel)
            ASSERT_TRUE(Tamsine::DialogTrace::Press(*TopDialog(), 1));
        else
            TopDialog()->Close(false);
        Run(30);
        EXPECT_TRUE(Dialogs().empty());
        EXPECT_TRUE(routes.empty());
        // The notices would clear three screens, so an empty list shows that the refused tab
        // didn't get as far as clearing.
        EXPECT_TRUE(clears.empty());
        EXPECT_EQ(Footer(home), UiEvent::Home);
        EXPECT_FALSE(home.NotificationPresenter()->IsOpen());
        EXPECT_TRUE(home.TradePresenter()->IsOpen());
        watches.Clear();
    }
}

TEST_F(HomeSceneRouterTest, EventsThatAreNotTabsNeverAskAboutAnOpenTrade) {
    HomeScene& home = Loaded();
    OpenTrade(home);
    Send(home, UiEvent::OpenMenu);
    Send(home, UiEvent::OpenTradeHistory);
    Send(home, UiEvent::DirectMessage);
    EXPECT_TRUE(Dialogs().empty());
    // All three are published at once and in the order sent, with the trade open the whole time.
    EXPECT_EQ(routes, (std::vector<UiEvent>{UiEvent::OpenMenu, UiEvent::OpenTradeHistory, UiEvent::DirectMessage}));
    EXPECT_TRUE(home.SubMenuPresenter()->IsOpen());
    // OpenTrade() started on the Search tab, so the routed event moved the trade that was already
    // open over to its history.
    EXPECT_EQ(home.TradePresenter()->OpenedTab(), TradeTab::History);
    // Re-sent without the check, a tab goes straight through.
    Send(home, UiEvent::Shop, false);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Footer(home), UiEvent::Shop);
}

TEST_F(HomeSceneRouterTest, ClosingTheOwnProfileWhileItsTabIsSelectedGoesBackToHome) {
    HomeScene& home = Loaded();
    Send(home, UiEvent::OpenSelfProfile);
    ASSERT_EQ(Footer(home), UiEvent::OpenSelfProfile);
    // A second tap brings the open profile to the front and keeps one fallback.
    Send(home, UiEvent::OpenSelfProfile);
    ASSERT_TRUE(home.ProfilePresenter()->HasProfileView());
    // Counts what the footer presenter emits from the close on. The fallback has to change the
    // selection silently; an emitted Home would look like a tap by the user.
    int emitted = 0;
    watches.Add(home.MyHomePresenter()->UiEventObservable().Subscribe([&](UiEvent) { ++emitted; }));
    home.ProfilePresenter()->Close();
    Run(5);
    EXPECT_EQ(Footer(home), UiEvent::Home);
    EXPECT_EQ(emitted, 0);
}

TEST_F(HomeSceneRouterTest, TheOwnProfileClosingAfterAnotherTabWasChosenKeepsThatTab) {
    HomeScene& home = Loaded();
    Send(home, UiEvent::OpenSelfProfile);
    ASSERT_TRUE(home.ProfilePresenter()->HasProfileView());
    // Notice clears the profile once the notification screen is open.
    Send(home, UiEvent::Notice);
    // The profile closes here because of the clearing, at a time when the footer has already moved
    // on, so its fallback must not pull the selection back to Home.
    EXPECT_FALSE(home.ProfilePresenter()->HasProfileView());
    EXPECT_EQ(Footer(home), UiEvent::Notice);

    Send(home, UiEvent::OpenSelfProfile);
    // Only moves the selection. A Shop event sent through the router would clear the profile by
    // itself, and the close below would have nothing left to show.
    home.MyHomePresenter()->SetFooterSelectedWithoutNotify(UiEvent::Shop);
    home.ProfilePresenter()->Close();
    Run(5);
    // The fallback looks at the selection when the profile closes, not when it was opened: it is
    // Shop by then, so it stays Shop.
    EXPECT_EQ(Footer(home), UiEvent::Shop);
}

// A screen whose closing refreshes the activity list, and how a user closes it.
struct RefreshCase {
    // The wish list closes through the inventory presenter and both fan events through the fan
    // presenter, so close is given per event.
    UiEvent event;
    std::function<void(HomeScene&)> close;
};

TEST_F(HomeSceneRouterTest, TheActivityListRefreshesWhenItsScreensCloseNotWhenTheyOpen) {
    const std::vector<RefreshCase> cases{
        {UiEvent::DirectMessage, [](HomeScene& home) { home.TalkListPresenter()->Close(); }},
        {UiEvent::OpenWishList, [](HomeScene& home) { home.InventoryPresenter()->Close(); }},
        {UiEvent::OpenGiftBox, [](HomeScene& home) { home.GiftBoxPresenter()->Close(); }},
        {UiEvent::OpenMyFanMember, [](HomeScene& home) { home.FanPresenter()->Close(); }},
        {UiEvent::OpenMyFanRequest, [](HomeScene& home) { home.FanPresenter()->Close(); }},
    };
    HomeScene& home = Loaded();
    OpenNotices(home);
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(Engine::Enums::ToString(c.event));
        // A refresh requested during a running load adds no first page of its own, so the list
        // must be idle before the count starts or the expected 1 could fail to come.
        WaitForActivityLoad(home);
        activityRefreshes = 0;
        Send(home, c.event);
        // Opening alone must not refresh; the count is still 0 with the screen up.
        EXPECT_EQ(activityRefreshes, 0);
        c.close(home);
        Run(5);
        EXPECT_EQ(activityRefreshes, 1);
        // The watch ended with that screen.
        Send(home, UiEvent::Inventory);
        // The plain inventory asks for no refresh. After the OpenWishList row this matters most,
        // since that row closed the same presenter: a watch left behind would raise the count to 2
        // here.
        home.InventoryPresenter()->Close();
        Run(5);
        EXPECT_EQ(activityRefreshes, 1);
    }
}

TEST_F(HomeSceneRouterTest, ARepeatedOpenOfAnOpenTalkListOrGiftBoxStillRefreshesOnce) {
    HomeScene& home = Loaded();
    OpenNotices(home);
    activityRefreshes = 0;
    // Two events for each screen and one close for each. If a repeated event added a second watch,
    // closing would ask for more than one refresh; the total expected below is 2, one for the talk
    // list and one for the gift box.
    Send(home, UiEvent::DirectMessage);
    Send(home, UiEvent::DirectMessage);
    Send(home, UiEvent::OpenGiftBox);
    Send(home, UiEvent::OpenGiftBox);
    home.TalkListPresenter()->Close();
    // A refresh asked for while the list loads is one the running load already covers.
    for (int i = 0; i < 2000 && (activityRefreshes < 1 || home.Model()->ActivityModel().IsLoading()); ++i) Run(1);
    // Closed only after the first refresh has arrived and its load is over, so that the two
    // refreshes can't melt into one.
    home.GiftBoxPresenter()->Close();
    for (int i = 0; i < 2000 && activityRefreshes < 2; ++i) Run(1);
    // The loop ends as soon as the count is 2; these frames give a surplus refresh the chance to
    // show.
    Run(5);
    EXPECT_EQ(activityRefreshes, 2);
}

TEST_F(HomeSceneRouterTest, ThePostButtonTracksEveryUseAndTellsTheTutorialOnlyOfMenusThatOpened) {
    HomeScene& home = Loaded();
    Send(home, UiEvent::NewPost);
    home.NewPostPresenter()->Close();
    Send(home, UiEvent::NewPost);
    // The menu is open already: tracked, but no new opening.
    Send(home, UiEvent::NewPost);
    // Three taps and two openings: the first-time event is sent once, the general one three times,
    // and the tutorial hears of two openings, since the third tap found the menu open.
    EXPECT_EQ(EventsOf(UserEvent::PostBtnCreate1st), 1);
    EXPECT_EQ(EventsOf(UserEvent::PostBtnCreate), 3);
    // The first-time event is also counted in the database, and the later taps must leave that
    // count at 1.
    EXPECT_EQ(Db().TrackEventCountAccessor().GetCount(UserEvent::PostBtnCreate1st), 1);
    EXPECT_TRUE(home.NewPostPresenter()->IsOpen());
    const std::vector<std::string>& hooks = home.PostCreateTutorialPresenter()->Calls();
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "OnOpenPostCreateMenu"), 2);
}

TEST_F(HomeSceneRouterTest, WithoutTheFrameNothingHappensAtAll) {
    // No sign-in: the load ends without the own profile, so there is no header and footer.
    HomeScene& home = LoadHome();
    ASSERT_EQ(LastEnd(), LoadEnd::False);
    ASSERT_EQ(home.MyHomePresenter(), nullptr);
    // Subscribed by hand, because Loaded() signs in and this test needs the load without it.
    watches.Add(home.RouteObservable().Subscribe([this](UiEvent e) { routes.push_back(e); }));
    watches.Add(home.ClearObservable().Subscribe([this](const std::string& name) { clears.push_back(name); }));
    // Two tabs and two other events, since tabs take the way with the trade check and both ways
    // must stop when there is no frame.
    for (UiEvent e : {UiEvent::Shop, UiEvent::Notice, UiEvent::OpenMenu, UiEvent::DirectMessage}) Send(home, e);
    EXPECT_TRUE(routes.empty());
    EXPECT_TRUE(clears.empty());
    // The presenters exist even without the frame, so the closed screens below come from events
    // that were ignored and not from a presenter that is null.
    ASSERT_NE(home.ItemShopPresenter(), nullptr);
    EXPECT_FALSE(home.ItemShopPresenter()->IsOpen());
    EXPECT_FALSE(home.SubMenuPresenter()->IsOpen());
}

TEST_F(HomeSceneRouterTest, AnEventDuringUnloadAndAListStillOpeningAtUnloadDoNothing) {
    HomeScene& home = Loaded();
    Send(home, UiEvent::OpenMenu);
    // The menu closes as the scene unloads; a tab sent then finds no frame.
    bool sentDuringUnload = false;
    // The subscription is the way into the middle of the unload: LoadHome() below closes the menu,
    // and this callback sends the Shop event at that moment.
    watches.Add(home.SubMenuPresenter()->ClosedObservable().Subscribe([&](Engine::Rx::Unit) {
        sentDuringUnload = true;
        Engine::Task<void> during = home.InvokeUiEvent(UiEvent::Shop, true);
        during.Forget();
    }));
    // The trend list waits for its grid over frames; the reload unloads the scene meanwhile.
    Engine::Task<void> listing = home.InvokeUiEvent(UiEvent::OpenTrend, true);
    listing.Forget();
    // Forgets the menu and whatever the trend event has already published, so that a route found
    // later can only come from the unload or after it.
    routes.clear();
    HomeScene& again = LoadHome();
    // Without this the empty routes would prove nothing, as the callback might never have run.
    ASSERT_TRUE(sentDuringUnload);
    EXPECT_TRUE(routes.empty());
    EXPECT_EQ(LastEnd(), LoadEnd::Feed);
    // A trend list that went on after the unload would have left a thumb list in the back layer of
    // the new scene.
    EXPECT_TRUE(op->Layer()->GetAll<Tamsine::UI::PostThumbListView>(Tamsine::LayerType::Back,
                                                                    Tamsine::SubLayerType::PostThumbView)
                    .empty());
    EXPECT_FALSE(again.ItemShopPresenter()->IsOpenedList());
    EXPECT_EQ(again.MyHomePresenter()->FooterSelected().Value(), UiEvent::Home);
}

TEST_F(HomeSceneRouterTest, TheTradeQuestionGoesWithItsLoad) {
    HomeScene& home = Loaded();
    OpenTrade(home);
    Send(home, UiEvent::Shop);
    ASSERT_EQ(Dialogs(), std::vector<std::string>{TradeQuestion});
    // The old load's callbacks are dropped first, since the question is to disappear through the
    // reload and not through an answer.
    watches.Clear();
    HomeScene& again = LoadHome();
    EXPECT_TRUE(Dialogs().empty());
    // The waiting Shop event must end with its question. Carried over, it would open the shop or
    // move the footer in the new load.
    EXPECT_FALSE(again.ItemShopPresenter()->IsOpenedList());
    EXPECT_EQ(again.MyHomePresenter()->FooterSelected().Value(), UiEvent::Home);
}

using HomeSceneRouterPictureTest = OperatorTests::SceneScreens<HomeSceneRouterTest>;

TEST_F(HomeSceneRouterPictureTest, TheTradeQuestionShowsItsBodyAndBothButtons) {
    HomeScene& home = Loaded();
    OpenTrade(home);
    // The own profile is a tab as well, so it asks like Shop and Notice do.
    Send(home, UiEvent::OpenSelfProfile);
    ASSERT_EQ(Dialogs(), std::vector<std::string>{TradeQuestion});
    // Dialogs() tells what the dialog was given; the picture shows that the body and both labels
    // can be read on the screen.
    EXPECT_TRUE(ScreenText::Shows(Shot("home_trade_question"), {"トレードを終了しますか？", "OK", "キャンセル"}));
}

}  // namespace HomeSceneTests
