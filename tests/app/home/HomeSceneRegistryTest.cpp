// The home scene's registry: one object per entry and load, built and wired once, rebuilt after
// a reload; the header only with the own profile; the swipe and like counting of the main feed;
// the build order behind the item shop; nothing answered while the scene unloads.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/define/UserEvent.h"
#include "app/itemshop/Presenter.h"
#include "app/post/UiEvent.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/ticket/Presenter.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "tests/app/home/HomeSceneFixture.h"

namespace HomeSceneTests {

using Tamsine::UserEvent;

class HomeSceneRegistryTest : public HomeSceneFixture {
protected:
    void TearDown() override {
        buildSubscription.Dispose();
        HomeSceneFixture::TearDown();
    }
    // The registry builds of the loaded scene from now on.
    std::vector<std::string>& WatchBuilds(HomeScene& home) {
        buildSubscription.Dispose();
        buildSubscription = home.PresenterBuiltObservable().Subscribe([this](const std::string& n) { builds.push_back(n); });
        builds.clear();  // the builds so far come again at once
        return builds;
    }
    void SetSwipeCount(int count) {
        auto& counts = Db().TrackEventCountAccessor();
        while (counts.GetCount(UserEvent::ViewSwipe) < count) counts.IncrementCount(UserEvent::ViewSwipe);
    }
    // One swipe in the main feed: the viewer moves to the other of its first two posts.
    void Swipe(HomeScene& home) {
        Tamsine::Post::PostThumbPresenter* main = home.MainPostPresenter();
        main->UpdateMain(main->VIndexRp().Value() == 0 ? 1 : 0, 0);
    }

    std::vector<std::string> builds;
    Engine::Disposable buildSubscription;
};

TEST_F(HomeSceneRegistryTest, AnEntryIsBuiltAndWiredOncePerLoadAndAnewAfterAReload) {
    SignIn();
    HomeScene& home = LoadHome();
    auto& built = WatchBuilds(home);
    auto* ticket = home.TicketPresenter();
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(home.TicketPresenter(), ticket);
    EXPECT_EQ(std::count(built.begin(), built.end(), "TicketPresenter"), 1);
    auto* main = home.MainPostPresenter();
    EXPECT_EQ(home.MainPostPresenter(), main);
    EXPECT_EQ(std::count(built.begin(), built.end(), "MainPostPresenter"), 0);  // built by the load

    HomeScene& again = LoadHome();
    auto& rebuilt = WatchBuilds(again);
    auto* newTicket = again.TicketPresenter();
    ASSERT_NE(newTicket, nullptr);
    EXPECT_EQ(std::count(rebuilt.begin(), rebuilt.end(), "TicketPresenter"), 1);
    // Every build of the scene object so far: the feed once per load.
    std::vector<std::string> all;
    auto replay = again.PresenterBuiltObservable().Subscribe([&all](const std::string& n) { all.push_back(n); });
    replay.Dispose();
    EXPECT_EQ(std::count(all.begin(), all.end(), "MainPostPresenter"), 2);
    EXPECT_EQ(std::count(all.begin(), all.end(), "TicketPresenter"), 2);
}

TEST_F(HomeSceneRegistryTest, TheHeaderIsBuiltOnlyOnceTheOwnProfileExists) {
    HomeScene& home = LoadHome();
    auto& built = WatchBuilds(home);
    EXPECT_EQ(home.MyHomePresenter(), nullptr);
    EXPECT_EQ(home.MyHomePresenter(), nullptr);
    EXPECT_TRUE(std::find(built.begin(), built.end(), "MyHomePresenter") == built.end());
    SignIn();
    auto* header = home.MyHomePresenter();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(home.MyHomePresenter(), header);
    EXPECT_EQ(std::count(built.begin(), built.end(), "MyHomePresenter"), 1);
}

TEST_F(HomeSceneRegistryTest, SwipesCountUpToOneHundredSendingTheFiftiethAndTheHundredth) {
    SignIn();
    SetSwipeCount(49);
    HomeScene& home = LoadHome();
    Swipe(home);
    Run(2);
    EXPECT_EQ(EventsOf(UserEvent::ViewSwipe50), 1);
    for (int i = 0; i < 49; ++i) Swipe(home);
    Run(2);
    EXPECT_EQ(Db().TrackEventCountAccessor().GetCount(UserEvent::ViewSwipe), 99);
    EXPECT_EQ(EventsOf(UserEvent::ViewSwipe100), 0);
    Swipe(home);
    Swipe(home);
    Run(2);
    EXPECT_EQ(EventsOf(UserEvent::ViewSwipe50), 1);
    EXPECT_EQ(EventsOf(UserEvent::ViewSwipe100), 1);
    EXPECT_EQ(Db().TrackEventCountAccessor().GetCount(UserEvent::ViewSwipe), 101);
}

TEST_F(HomeSceneRegistryTest, FromAStoredHundredSwipesNeitherCountNorSend) {
    SignIn();
    SetSwipeCount(100);
    HomeScene& home = LoadHome();
    for (int i = 0; i < 3; ++i) Swipe(home);
    Run(2);
    EXPECT_EQ(Db().TrackEventCountAccessor().GetCount(UserEvent::ViewSwipe), 100);
    EXPECT_EQ(EventsOf(UserEvent::ViewSwipe100), 0);
}

TEST_F(HomeSceneRegistryTest, TheItemShopBuildsTheSharedEntriesItNeedsFirst) {
    SignIn();
    HomeScene& home = LoadHome();
    ASSERT_NE(home.ItemShopPresenter(), nullptr);
    // The load's wiring takes the shop: every build of this load, replayed.
    std::vector<std::string> built;
    home.PresenterBuiltObservable().Subscribe([&built](const std::string& n) { built.push_back(n); }).Dispose();
    const auto shop = std::find(built.begin(), built.end(), "ItemShopPresenter");
    ASSERT_NE(shop, built.end());
    EXPECT_TRUE(std::find(built.begin(), shop, "PostSharingPresenter") != shop);
    // The feed built the factory; the shop took that one.
    EXPECT_EQ(std::count(built.begin(), built.end(), "ThumbFactory"), 1);
}

TEST_F(HomeSceneRegistryTest, AnEntryAskedForWhileTheSceneUnloadsAnswersNothing) {
    SignIn();
    HomeScene& home = LoadHome();
    auto* ticket = home.TicketPresenter();
    ticket->OpenTicketOwnedListView();
    bool asked = false;
    bool answered = true;
    sceneSubscriptions.Add(ticket->ClosedObservable().Subscribe([&](Engine::Rx::Unit) {
        asked = true;
        answered = home.MainPostPresenter() != nullptr || home.Model() != nullptr;
    }));
    LoadHome();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(answered);
}

}  // namespace HomeSceneTests

namespace HomeSceneTests {

TEST_F(HomeSceneRegistryTest, ALikeInTheMainFeedCountsForTheViewerTutorialOnlyAfterTheFirstSwipe) {
    SignIn();
    HomeScene& home = LoadHome();
    Tamsine::Tutorial::PostViewTutorialModel& tutorial = home.Model()->TutorialModel().PostViewModel();
    Tamsine::Post::PostThumbPresenter* main = home.MainPostPresenter();
    main->InvokeUiEvent({Tamsine::Post::UiEvent::Like, 0, 0});
    Run(5);
    EXPECT_EQ(tutorial.GetLikeCount(), 0);
    tutorial.IncrementPostSwipeCount();
    main->InvokeUiEvent({Tamsine::Post::UiEvent::Like, 0, 1});
    Run(5);
    EXPECT_EQ(tutorial.GetLikeCount(), 1);
}

}  // namespace HomeSceneTests
