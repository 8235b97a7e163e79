// The notification screen's open state: its tabs, the scope it holds while open, the news
// pop-up and the activity filter, over the application's own services and without a session.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/notification/ActivityModel.h"
#include "app/notification/NewsModel.h"
#include "app/notification/Presenter.h"
#include "app/notification/ScheduleModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/UserModel.h"
#include "tests/app/OpenStateChecks.h"
#include "tests/app/application/OperatorFixture.h"

namespace NotificationPresenterTesting {

using Tamsine::Notification::Presenter;
using TabType = Presenter::TabType;

class NotificationPresenterTest : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        Build();
        auto& user = *op->UserModel();
        const auto noClient = [] { return std::shared_ptr<Brivel::Net::GrpcClient>(); };
        activity = std::make_unique<Tamsine::Notification::ActivityModel>(noClient, user.ActivityEntity,
                                                                          user.FollowEntity, *op->TemporaryData());
        news = std::make_unique<Tamsine::Notification::NewsModel>(noClient, *op->Master());
        schedule = std::make_unique<Tamsine::Notification::ScheduleModel>(noClient);
        presenter = std::make_unique<Presenter>(id, *op->Layer(), user, *activity, *news, *schedule, *op->Push(),
                                                *op->LocalData(), op->LocalDbAccessor()->TrackEventCountAccessor());
    }
    void TearDown() override {
        presenter.reset();
        schedule.reset();
        news.reset();
        activity.reset();
        OperatorFixture::TearDown();
    }
    // A scope whose release is counted.
    Presenter::GetDisposable CountedScope() { return scopes.Factory(); }

    const Engine::Guid id = Engine::Guid::NewGuid();
    std::unique_ptr<Tamsine::Notification::ActivityModel> activity;
    std::unique_ptr<Tamsine::Notification::NewsModel> news;
    std::unique_ptr<Tamsine::Notification::ScheduleModel> schedule;
    std::unique_ptr<Presenter> presenter;
    AppTesting::ScopeCounter scopes;
};

TEST_F(NotificationPresenterTest, ClearEndsTheOpenStateAndDisposeEndsTheStream) {
    EXPECT_EQ(presenter->Id(), id);
    AppTesting::ExpectOpenStateLife(
        *presenter, [&] { return presenter->OpenAsync(CountedScope(), TabType::News); },
        [&] { presenter->Clear(); });
    // Two opens, two releases: the scope is held exactly while open.
    EXPECT_EQ(scopes.handedOut, 2);
    EXPECT_EQ(scopes.Released(), 2);
}

TEST_F(NotificationPresenterTest, ItMayBeDestroyedFromItsClosingHandlerOrFromItsScope) {
    const auto make = [this] {
        return std::make_unique<Presenter>(id, *op->Layer(), *op->UserModel(), *activity, *news, *schedule, *op->Push(),
                                           *op->LocalData(), op->LocalDbAccessor()->TrackEventCountAccessor());
    };
    AppTesting::ExpectDestroyFromClosingHandlerIsSafe<Presenter>(
        make, [&](Presenter& p) { return p.OpenAsync(CountedScope(), TabType::News); }, [](Presenter& p) { p.Clear(); });

    int closed = 0;
    auto doomed = make();
    auto subscription = doomed->ClosedObservable().Subscribe([&](Engine::Rx::Unit) { ++closed; });
    auto opening = doomed->OpenAsync([&] { return Engine::Disposable::Create([&] { doomed.reset(); }); },
                                     TabType::Activity);
    doomed->Clear();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(closed, 1);
    subscription.Dispose();
}

TEST_F(NotificationPresenterTest, AnOpenScreenKeepsItsScopeAndTabUntilItCloses) {
    auto opening = presenter->OpenAsync(CountedScope(), TabType::News);
    EXPECT_TRUE(opening.IsCompleted());
    EXPECT_EQ(presenter->CurrentTab(), TabType::News);
    // Asked again while open: neither a second scope nor another tab.
    auto again = presenter->OpenAsync(CountedScope(), TabType::Schedule);
    EXPECT_EQ(scopes.handedOut, 1);
    EXPECT_EQ(presenter->CurrentTab(), TabType::News);

    presenter->ChangeTab(TabType::Activity);
    EXPECT_EQ(presenter->CurrentTab(), TabType::Activity);
    presenter->ToTargetSchedule("schedule-9");
    EXPECT_EQ(presenter->CurrentTab(), TabType::Schedule);
    EXPECT_EQ(scopes.Released(), 0);

    presenter->Clear();
    EXPECT_EQ(scopes.Released(), 1);
    // A closed screen has no tab to move.
    presenter->ChangeTab(TabType::News);
    presenter->ToTargetSchedule("schedule-9");
    EXPECT_EQ(presenter->CurrentTab(), TabType::Activity);
    // An open without a scope to take still opens.
    auto bare = presenter->OpenAsync({}, TabType::Schedule);
    EXPECT_TRUE(presenter->IsOpen());
}

TEST_F(NotificationPresenterTest, AScopeHeldAtDestructionIsReleased) {
    auto opening = presenter->OpenAsync(CountedScope(), TabType::Activity);
    presenter.reset();
    EXPECT_EQ(scopes.Released(), 1);
}

TEST_F(NotificationPresenterTest, ReopeningFromTheClosingStreamHoldsTheNewScope) {
    std::optional<Engine::Task<void>> reopened;
    auto subscription = presenter->ClosedObservable().Subscribe([&](Engine::Rx::Unit) {
        if (scopes.handedOut == 1) reopened = presenter->OpenAsync(CountedScope(), TabType::Schedule);
    });
    auto opening = presenter->OpenAsync(CountedScope(), TabType::Activity);
    presenter->Clear();
    EXPECT_TRUE(presenter->IsOpen());
    EXPECT_EQ(presenter->CurrentTab(), TabType::Schedule);
    EXPECT_EQ(scopes.handedOut, 2);
    EXPECT_EQ(scopes.Released(), 1);
    presenter->Clear();
    EXPECT_EQ(scopes.Released(), 2);
    subscription.Dispose();
}

TEST_F(NotificationPresenterTest, TheNewsPopUpOpensForItsItemAndClosesWithTheScreen) {
    const auto settle = [&](const auto& task) {
        for (int i = 0; i < 120 && !task.IsCompleted(); ++i) Frames();
        return task.IsCompleted();
    };
    pb::NewsInfo info;
    info.set_id("news-3");
    auto opening = presenter->OpenNewsDetail(info);
    ASSERT_TRUE(settle(opening));
    EXPECT_NE(opening.Result(), nullptr);
    ASSERT_TRUE(presenter->IsNewsPopUpOpen());
    EXPECT_EQ(*presenter->NewsPopUpNewsId(), "news-3");
    info.set_id("news-4");
    auto replacing = presenter->OpenNewsDetail(info);
    ASSERT_TRUE(settle(replacing));
    EXPECT_EQ(*presenter->NewsPopUpNewsId(), "news-4");
    presenter->CloseNewsPopUp();
    EXPECT_FALSE(presenter->IsNewsPopUpOpen());
    Frames(30);

    auto screen = presenter->OpenAsync({}, TabType::News);
    auto again = presenter->OpenNewsDetail(info);
    ASSERT_TRUE(settle(again));
    presenter->Clear();
    EXPECT_FALSE(presenter->IsNewsPopUpOpen());
    presenter->Dispose();
    auto late = presenter->OpenNewsDetail(info);
    ASSERT_TRUE(settle(late));
    EXPECT_EQ(late.Result(), nullptr);
    EXPECT_FALSE(presenter->IsNewsPopUpOpen());
}

TEST_F(NotificationPresenterTest, TheActivityListTakesTheFilterAskedForAndOnlyAWireOne) {
    std::vector<pb::ActivityFilterType::Enum> starts;
    bool startsEnded = false;
    auto watching = activity->FirstPageObservable().Subscribe(
        [&](pb::ActivityFilterType::Enum filter) { starts.push_back(filter); }, [&] { startsEnded = true; });
    EXPECT_EQ(activity->CurrentFilterType(), pb::ActivityFilterType::ALL);
    // A shut screen reloads nothing (the reload would reset the home's activity badge).
    auto shut = presenter->InitActivityList(pb::ActivityFilterType::COMMENT);
    EXPECT_TRUE(shut.IsCompleted());
    EXPECT_EQ(activity->CurrentFilterType(), pb::ActivityFilterType::ALL);
    EXPECT_TRUE(starts.empty());
    auto opening = presenter->OpenAsync({}, TabType::Activity);
    ASSERT_TRUE(presenter->IsOpen());
    auto liking = presenter->InitActivityList(pb::ActivityFilterType::LIKE);
    EXPECT_TRUE(liking.IsCompleted());
    EXPECT_EQ(activity->CurrentFilterType(), pb::ActivityFilterType::LIKE);
    auto unknown = presenter->InitActivityList(static_cast<pb::ActivityFilterType::Enum>(99));
    EXPECT_EQ(activity->CurrentFilterType(), pb::ActivityFilterType::LIKE);
    activity->Dispose();
    EXPECT_EQ(activity->CurrentFilterType(), pb::ActivityFilterType::ALL);
    auto afterDispose = presenter->InitActivityList(pb::ActivityFilterType::MIX);
    EXPECT_EQ(activity->CurrentFilterType(), pb::ActivityFilterType::ALL);
    // Only the wire filter started a first page; the stream ended with the model.
    EXPECT_EQ(starts, std::vector<pb::ActivityFilterType::Enum>{pb::ActivityFilterType::LIKE});
    EXPECT_TRUE(startsEnded);
}

TEST_F(NotificationPresenterTest, WithoutASessionNoNewsItemComes) {
    auto loading = news->LoadNewsInfo("news-1");
    ASSERT_TRUE(loading.IsCompleted());
    EXPECT_FALSE(loading.Result().has_value());
}

TEST_F(NotificationPresenterTest, DisposeEndsEveryStream) {
    int completed = 0;
    const auto count = [&] { ++completed; };
    std::vector<Engine::Disposable> subscriptions;
    const auto unit = [](Engine::Rx::Unit) {};
    const auto text = [](const std::string&) {};
    subscriptions.push_back(presenter->ViewOpenObservable().Subscribe([](Tamsine::UI::Notification::NotificationTopView*) {}, count));
    subscriptions.push_back(presenter->SelectActivityObservable().Subscribe([](const pb::Activity&) {}, count));
    subscriptions.push_back(presenter->OpenProfileObservable().Subscribe(text, count));
    subscriptions.push_back(presenter->FollowerListOpenObservable().Subscribe(unit, count));
    subscriptions.push_back(
        presenter->OpenChallengeObservable().Subscribe([](Tamsine::Challenge::ChallengeTab) {}, count));
    subscriptions.push_back(presenter->OpenAchievementObservable().Subscribe(unit, count));
    subscriptions.push_back(presenter->OpenTrendListObservable().Subscribe(unit, count));
    subscriptions.push_back(presenter->OpenWishObservable().Subscribe(unit, count));
    subscriptions.push_back(presenter->NewsUrlOpenObservable().Subscribe(text, count));
    subscriptions.push_back(presenter->OpenGiftBoxObservable().Subscribe(unit, count));
    subscriptions.push_back(presenter->OpenMyFanClubSubject().Subscribe(unit, count));
    subscriptions.push_back(presenter->OpenFanListSubject().Subscribe(unit, count));
    subscriptions.push_back(presenter->OpenShopListObservable().Subscribe(unit, count));
    subscriptions.push_back(presenter->OpenDirectMessageObservable().Subscribe(unit, count));
    subscriptions.push_back(presenter->OpenTradeSearchObservable().Subscribe(unit, count));
    subscriptions.push_back(presenter->OpenShopDetailObservable().Subscribe(text, count));
    subscriptions.push_back(presenter->OpenTradeHistoryObservable().Subscribe(unit, count));
    subscriptions.push_back(presenter->OpenNewsCommentObservable().Subscribe([](const Presenter::NewsComment&) {}, count));
    subscriptions.push_back(
        presenter->OpenScheduleCommentObservable().Subscribe([](const Presenter::ScheduleComment&) {}, count));
    subscriptions.push_back(presenter->ClosedObservable().Subscribe(unit, count));
    presenter->Dispose();
    EXPECT_EQ(completed, static_cast<int>(subscriptions.size()));
    for (auto& subscription : subscriptions) subscription.Dispose();
}

}  // namespace NotificationPresenterTesting
