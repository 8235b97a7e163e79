// The notification screen against a local server with a signed-in guest: opening and its first
// pages, the first-view event, the push-permission offer, the filter bar, next pages, the news
// pop-up's links, pages and dialogs, the schedule row, and the end of the presenter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/define/LocalSaveKey.h"
#include "app/define/UserEvent.h"
#include "app/network/INetwork.h"
#include "app/notification/ActivityFilterGroup.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/NewsInfoModel.h"
#include "app/notification/NewsListContent.h"
#include "app/notification/NewsListItem.h"
#include "app/notification/NewsModel.h"
#include "app/notification/NotificationTopView.h"
#include "app/notification/Presenter.h"
#include "app/notification/PushDialog.h"
#include "app/notification/PushService.h"
#include "app/notification/ScheduleContent.h"
#include "app/notification/ScheduleModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/news/NewsPopUpView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserModel.h"
#include "engine/core/Settings.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/platform/PageView.h"
#include "engine/platform/Permission.h"
#include "engine/platform/PushMessaging.h"
#include "engine/ui/PointerEventData.h"
#include "framework/net/GrpcClient.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "localserver/ActivityStore.h"
#include "localserver/NewsStore.h"
#include "localserver/RpcScript.h"
#include "tests/app/OpenStateChecks.h"
#include "tests/app/application/SignInFixture.h"
#include "tests/support/LogCapture.h"

namespace NotificationPresenterTesting {

using Tamsine::Notification::Presenter;
using Tamsine::UI::News::NewsPopUpView;
using Tamsine::UI::Notification::NotificationTopView;
using Tamsine::UI::Notification::PushDialog;
using TabType = Presenter::TabType;
using Engine::Platform::Permission;
using Engine::Platform::PermissionAnswer;
using Engine::Platform::PushMessaging;
using Strings = std::vector<std::string>;

// Drives the notification presenter frame by frame over its models, a push service and a local
// server, and checks what the screen shows, which calls reach the server and which events come
// out. SetUp signs a guest in, builds the models on the signed-in user, then the push service and
// the presenter that uses them; TearDown drops the presenter first. Open, CloseScreen and TapNews
// run frames until a condition holds, so results are read after them and not straight after a
// call. Server data and scripted failures have to be in place before the step that loads them.
constexpr const char* GuestOfNotices = "guest-of-notices";
constexpr const char* NotifyListOfNotices = "/pb.ActivityNotifyService/GetNotifyList";
constexpr const char* NewsListOfNotices = "/pb.NewsService/GetNewsList";
constexpr const char* ReadNewsOfNotices = "/pb.NewsService/ReadNews";
constexpr const char* ScheduleOfNotices = "/pb.NewsService/GetSchedule";
constexpr const char* ReadScheduleOfNotices = "/pb.NewsService/ReadSchedule";
constexpr std::int64_t NoonOfNotices = 1768046400000LL;

// Builds an event notice with comments enabled. With an empty buttonUrl the button's text and link
// stay unset, so a test that needs a button with an empty link has to set it on the open pop-up.
pb::NewsInfo NoticeOfNotices(const std::string& id, const std::string& buttonUrl = {}) {
    pb::NewsInfo info;
    info.set_id(id);
    info.set_title("Title " + id);
    info.set_category(pb::NewsInfo::EVENT);
    info.set_timestamp(NoonOfNotices);
    info.set_is_enable_comment(true);
    info.set_comment_count(3);
    info.set_plain_rich_text("Body of " + id);
    if (!buttonUrl.empty()) {
        info.set_button_text("開く");
        info.set_button_url(buttonUrl);
    }
    return info;
}

// A follow by one user, whose mid and name are made from the activity's id, so entries with
// different ids also have different users.
pb::Activity FollowOfNotices(const std::string& id, std::int64_t time) {
    pb::Activity activity;
    activity.set_id(id);
    activity.set_total_count(1);
    // Called for its effect: taking the mutable field marks the activity as a follow, although
    // nothing is written into that message.
    activity.mutable_follow();
    auto* user = activity.add_user_list();
    user->set_timestamp(time);
    user->mutable_summary()->set_mid(id + "-user");
    user->mutable_summary()->set_name("User " + id);
    return activity;
}

// The ASSERT leaves this helper and not the calling test, so after a null button the caller goes
// on with its next line.
void ClickOfNotices(Tamsine::UI::ExButton* button) {
    ASSERT_NE(button, nullptr);
    // The flag is static, so a value left by an earlier click would otherwise carry over to this
    // button.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

// Signs a guest in and owns the models, the push service and the presenter under test. A test may
// rebuild the presenter for another phone or put a second one over the same models.
class NotificationPresenterTest : public UserSignInTests::SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::Utc());
        // Permission and push messaging are shared instances that outlive a test, so what an
        // earlier one left in them is cleared first.
        Permission::Instance().Reset();
        PushMessaging::Instance().ClearJournal();
        // SDK 33 without the permission is the phone that gets the push dialog. It has to be set
        // before the push service is built below.
        SetPhone(33, false);
        ASSERT_TRUE(server->SeedGuest(GuestOfNotices));
        // The uid is stored before signing in, so that the sign-in is made as the guest seeded on
        // the server.
        auth().UpdateUid(GuestOfNotices);
        const auto [result, code] = Await(user().SignInAsync(Args()));
        ASSERT_EQ(result, pb::SignInResponse::SUCCESS) << code;
        // The observer is set statically and captures this fixture, so TearDown takes it off
        // before it drops anything.
        Tamsine::UserEventTracker::SetEventObserver([this](Tamsine::UserEvent e, std::string_view) {
            if (e == Tamsine::UserEvent::ViewNotification1st) ++firstViews;
        });
        // Comes after the sign-in, as the models are given the signed-in user's entities.
        BuildModels();
        // A push service of its own with push on, whatever the app's configuration says.
        pushCore = std::make_shared<Tamsine::PushAnalyticsCore>("client-id", true, false);
        pushCore->Initialize();
        BuildPushAndPresenter();
    }
    void TearDown() override {
        Tamsine::UserEventTracker::SetEventObserver({});
        // The presenter was built on references to the models and the push service, so it goes
        // before them.
        presenter.reset();
        schedule.reset();
        news.reset();
        activity.reset();
        push.reset();
        pushCore.reset();
        // The host setting is an environment variable of the whole process and would otherwise
        // reach later tests.
        unsetenv(Engine::Settings::EnvironmentName("NewsWebHosts").c_str());
        SignInFixture::TearDown();
        Permission::Instance().Reset();
    }

    // Sets up the simulated phone. The registration is kept in a member, so it lasts until the
    // next SetPhone or the end of the fixture.
    void SetPhone(int sdk, bool granted) {
        buildVersion = Permission::RegisterBuildVersion();
        Permission::Instance().SetSdkLevel(sdk);
        Permission::Instance().SetGranted(Permission::PostNotifications, granted);
    }
    void BuildModels() {
        Tamsine::INetwork* network = op->Network();
        // Asks the network for its client at each call instead of keeping one, so the models
        // follow a client that is replaced. A client of another type gives null.
        const auto getClient = [network]() -> std::shared_ptr<Brivel::Net::GrpcClient> {
            return std::dynamic_pointer_cast<Brivel::Net::GrpcClient>(network->Client());
        };
        auto& signedIn = user();
        activity = std::make_unique<Tamsine::Notification::ActivityModel>(getClient, signedIn.ActivityEntity,
                                                                          signedIn.FollowEntity, *op->TemporaryData());
        news = std::make_unique<Tamsine::Notification::NewsModel>(getClient, *op->Master());
        schedule = std::make_unique<Tamsine::Notification::ScheduleModel>(getClient);
    }
    // The push service reads the phone's SDK level once, so a case on another phone builds both anew.
    void BuildPushAndPresenter() {
        // The old presenter goes before the push service it refers to is replaced.
        presenter.reset();
        push = std::make_unique<Tamsine::PushService>(pushCore, op->LocalDbAccessor()->LocalPushCacheAccessor());
        presenter = MakePresenter(op->LocalDbAccessor()->TrackEventCountAccessor());
    }
    // The counter store is a parameter, so a test can build another presenter over the same models
    // with counts of its own.
    std::unique_ptr<Presenter> MakePresenter(Tamsine::SaveData::TrackEventCountAccessor& counts) {
        return std::make_unique<Presenter>(Engine::Guid::NewGuid(), *op->Layer(), user(), *activity, *news, *schedule,
                                           *push, *op->LocalData(), counts);
    }

    // The guest's activities, whichever of its names the server keys them by.
    void ServeActivities(int count) {
        pb::GetNotifyListResponse list;
        // Newest first, 60000 apart: a0 has the noon time itself and a2 has it minus 120000.
        for (int i = 0; i < count; ++i)
            *list.add_activity_list() = FollowOfNotices("a" + std::to_string(i), NoonOfNotices - i * 60000LL);
        server->activities().Set(auth().Uid(), list);
        server->activities().Set(user().AccountEntity.Mid(), list);
    }
    void PublishNews(const std::vector<pb::NewsInfo>& notices) {
        // AddNews gives a value that tests false when the notice is taken. The ASSERT ends this
        // helper at the first refusal, so later notices are not added.
        for (const auto& notice : notices) ASSERT_FALSE(server->news().AddNews({notice}));
    }
    void PublishSchedules(int count) {
        // Counts from 1, so the third schedule is s3 with month 3, a picture link ending in
        // schedule3.png and three comments.
        for (int i = 1; i <= count; ++i) {
            pb::ScheduleInfo info;
            info.set_schedule_id("s" + std::to_string(i));
            info.set_month(i);
            info.set_schedule_url("http://127.0.0.1/schedule" + std::to_string(i) + ".png");
            info.set_comment_count(i);
            ASSERT_FALSE(server->news().AddSchedule({info}));
        }
    }

    // Checks done before each frame and once more at the end: a condition that already holds costs
    // no frame, and the result is the state after the last one. The callback may run many times,
    // so it has to bear repeating.
    bool RunUntil(const std::function<bool()>& done, int frames = 2000) {
        for (int i = 0; i < frames && !done(); ++i) RunFor(1);
        return done();
    }
    std::size_t Calls(const char* method) { return server->rpcScript().CallsOf(method).size(); }
    // Opens the screen and runs until its three tabs have loaded; the tabs not shown keep their
    // loading marks until they are.
    NotificationTopView* Open(TabType tab, Presenter* which = nullptr) {
        Presenter& p = which ? *which : *presenter;
        // Taken before the opening, because the script's count runs on through the test: with one
        // earlier request, a second opening has to wait for the second.
        const std::size_t schedules = Calls(ScheduleOfNotices);
        p.OpenAsync({}, tab).Forget();
        const auto shownLoading = [&p, tab] {
            NotificationTopView* view = p.TopView();
            switch (tab) {
                case TabType::Activity: return view->ActivityList()->IsLoadingShown();
                case TabType::News: return view->NewsList()->IsLoadingShown();
                case TabType::Schedule: return view->Schedule()->IsLoadingShown();
            }
            return true;
        };
        // The order matters. IsOpen stands first, so the view is not asked while there is none.
        // The models are also not loading before their load starts, so that state means finished
        // only together with a new schedule request.
        const bool loaded = RunUntil([&] {
            return p.IsOpen() && p.CurrentTab() == tab && Calls(ScheduleOfNotices) > schedules &&
                   !activity->IsLoading() && !news->IsLoading() && !shownLoading();
        });
        // An EXPECT, since an ASSERT returns without a value and cannot be used in a method that
        // returns the view.
        EXPECT_TRUE(loaded) << "the screen did not load";
        RunFor(10);
        return p.TopView();
    }
    void CloseScreen(Presenter& p) {
        NotificationTopView* view = p.TopView();
        // Taken before Clear, after which the presenter no longer gives the view although its
        // closing still runs.
        const Engine::ObjectRef<NotificationTopView> ref(view);
        p.Clear();
        EXPECT_TRUE(RunUntil([&] { return !ref; })) << "the screen stayed";
    }
    PushDialog* Dialog() { return op->Layer()->GetFirst<PushDialog>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::PushDialog); }
    // Asks the layer and not the presenter, so a pop-up that the presenter has let go but that is
    // still closing is found too.
    NewsPopUpView* LayeredPopUp() {
        return op->Layer()->GetFirst<NewsPopUpView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewsPopUpView);
    }
    // Taps the notice's cell in the news tab and runs until its pop-up has opened.
    NewsPopUpView* TapNews(const std::string& newsId) {
        NotificationTopView* view = presenter->TopView();
        if (!view) return nullptr;
        // The way goes from the news id to the row id, from there to the list index, and at last
        // to the cell bound to that row. The casts pass over display rows that are not notices.
        std::optional<std::uint64_t> rowId;
        for (const auto& row : news->NewsDisplayList())
            if (auto* data = dynamic_cast<const Tamsine::UI::Notification::NewsListItem::Data*>(row.get());
                data && data->newsId == newsId)
                rowId = data->id;
        if (!rowId) return nullptr;
        // Scrolls to the row first, as a row outside the visible part may have no active cell to
        // tap.
        for (int index = 0; index < news->NewsDisplayList().Count(); ++index)
            if (news->NewsDisplayList()[index]->id == *rowId) view->NewsList()->scrollListView->ToIndex(index);
        Tamsine::UI::Notification::NewsListItem* cell = nullptr;
        // The scroll needs frames before the cell is bound. isBound is checked along with the id,
        // so an unbound cell that still carries the id is not tapped.
        RunUntil([&] {
            for (auto* shown : view->NewsList()->scrollListView->ActiveCells())
                if (auto* item = dynamic_cast<Tamsine::UI::Notification::NewsListItem*>(shown);
                    item && item->isBound && item->dataId == *rowId)
                    cell = item;
            return cell != nullptr;
        }, 200);
        if (!cell) return nullptr;
        ClickOfNotices(cell->rootButton.Get());
        RunUntil([&] { return presenter->IsNewsPopUpOpen(); }, 200);
        RunFor(5);
        return presenter->NewsPopUp();
    }
    static std::string TitleOf(NewsPopUpView& popUp) { return popUp.titleText->text(); }

    Engine::Platform::AndroidClassRegistration buildVersion;
    // Raised by the observer set in SetUp and not reset in between, so it adds up over the
    // presenters of one test.
    int firstViews = 0;
    std::shared_ptr<Tamsine::PushAnalyticsCore> pushCore;
    std::unique_ptr<Tamsine::PushService> push;
    std::unique_ptr<Tamsine::Notification::ActivityModel> activity;
    std::unique_ptr<Tamsine::Notification::NewsModel> news;
    std::unique_ptr<Tamsine::Notification::ScheduleModel> schedule;
    std::unique_ptr<Presenter> presenter;
};

TEST_F(NotificationPresenterTest, OpeningOnTheScheduleLoadsTheThreeTabsOnceAndMarksTheScheduleRead) {
    ServeActivities(3);
    PublishNews({NoticeOfNotices("n1"), NoticeOfNotices("n2")});
    PublishSchedules(2);
    std::vector<std::string> seen;
    // Subscribed before the opening, since the event goes out while the screen opens.
    auto opens = presenter->ViewOpenObservable().Subscribe([&](const Presenter::TopViewRef& view) {
        ASSERT_TRUE(view);
        // Before the tabs load: the home scene starts its tutorial from here.
        seen.push_back("open rows=" + std::to_string(news->NewsCount()) + " tab=" + Engine::Enums::ToString(view->CurrentTabType()));
    });

    NotificationTopView* view = Open(TabType::Schedule);
    ASSERT_NE(view, nullptr);
    // The event comes with no news loaded and the tab still at Activity; the turn to the schedule
    // tab asked for here follows it.
    EXPECT_EQ(seen, Strings{"open rows=0 tab=Activity"});
    EXPECT_EQ(presenter->CurrentTab(), TabType::Schedule);
    EXPECT_TRUE(view->Schedule()->gameObject()->activeSelf());
    EXPECT_FALSE(view->NewsList()->gameObject()->activeSelf());
    EXPECT_FALSE(view->ActivityList()->gameObject()->activeSelf());
    // The first page twice at opening (the call, then the filter bar's current value): one load.
    EXPECT_EQ(Calls(NotifyListOfNotices), 1u);
    EXPECT_EQ(Calls(NewsListOfNotices), 1u);
    EXPECT_EQ(Calls(ScheduleOfNotices), 1u);
    // Two things to wait for: the read request goes out because the schedule is shown, and the
    // badge leaves after it.
    ASSERT_TRUE(RunUntil([&] { return Calls(ReadScheduleOfNotices) == 1 && !view->IsScheduleTabBadgeShown(); }));
    EXPECT_TRUE(schedule->IsReadSchedule());
    EXPECT_TRUE(view->IsNewsTabBadgeShown()) << "two unread notices";
    // DataCount is what the view has bound and the display list what the model holds, so equal
    // counts mean that the loaded rows reached the view.
    EXPECT_EQ(view->Schedule()->scrollListView->DataCount(), schedule->ScheduleDisplayList().Count());
    // The tabs not shown bind their rows once they are.
    EXPECT_TRUE(view->NewsList()->IsLoadingShown());
    presenter->ChangeTab(TabType::News);
    ASSERT_TRUE(RunUntil([&] { return !view->NewsList()->IsLoadingShown(); }));
    EXPECT_EQ(view->NewsList()->scrollListView->DataCount(), news->NewsDisplayList().Count());

    // Asked again while open: nothing changes and nothing is sent.
    presenter->OpenAsync({}, TabType::News).Forget();
    // Gives a request time to go out if one were made; straight after the call the counts below
    // would prove little.
    RunFor(30);
    EXPECT_EQ(presenter->TopView(), view);
    EXPECT_EQ(presenter->CurrentTab(), TabType::News);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Calls(NotifyListOfNotices), 1u);
    EXPECT_EQ(Calls(NewsListOfNotices), 1u);
    EXPECT_EQ(firstViews, 1);
    opens.Dispose();
}

TEST_F(NotificationPresenterTest, OpeningOnAnotherTabLeavesAnUnreadScheduleMarked) {
    PublishSchedules(1);
    NotificationTopView* view = Open(TabType::News);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunUntil([&] { return view->IsScheduleTabBadgeShown(); }));
    EXPECT_FALSE(view->IsNewsTabBadgeShown()) << "no notices";
    EXPECT_TRUE(view->Schedule()->IsLoadingShown()) << "bound once shown";
    // Loading the schedule is not reading it: with the news tab shown the list has come and no
    // read was sent. The turn to the schedule tab below sends it.
    EXPECT_EQ(Calls(ReadScheduleOfNotices), 0u);
    presenter->ChangeTab(TabType::Schedule);
    ASSERT_TRUE(RunUntil([&] { return !view->IsScheduleTabBadgeShown() && !view->Schedule()->IsLoadingShown(); }));
    EXPECT_EQ(Calls(ReadScheduleOfNotices), 1u);
    EXPECT_EQ(view->Schedule()->scrollListView->DataCount(), schedule->ScheduleDisplayList().Count());
}

TEST_F(NotificationPresenterTest, TheFirstViewEventGoesOncePerCounterStore) {
    Open(TabType::Activity);
    CloseScreen(*presenter);
    Open(TabType::Activity);
    CloseScreen(*presenter);
    EXPECT_EQ(firstViews, 1);
    // Two openings leave the stored count at 1: the event is sent and counted at the first, and
    // the second finds it there.
    EXPECT_EQ(op->LocalDbAccessor()->TrackEventCountAccessor().GetCount(Tamsine::UserEvent::ViewNotification1st), 1);

    // A store for another user has no count yet, so the same event goes out again from a presenter
    // built on it.
    Tamsine::SaveData::LocalDbAccessor otherStore("another-user-of-notices");
    auto other = MakePresenter(otherStore.TrackEventCountAccessor());
    Open(TabType::Activity, other.get());
    EXPECT_EQ(firstViews, 2);
    // This presenter uses the local store above, so it ends before the store does.
    other.reset();
}

// Openings on SDK 33 without the permission are counted under a saved key. The offer comes at 1
// and again 15 later at 16; the 17th opening shows that it does not go on from there at each one.
// With the permission, or on SDK 32, nothing is counted and the key reads as its default 0.
TEST_F(NotificationPresenterTest, ThePushDialogComesAtTheFirstAndSixteenthOpeningWithoutPermission) {
    struct Case {
        const char* name;
        int sdk;
        bool granted;
        std::vector<int> shownAt;
        std::int64_t counted;
    };
    const Case cases[] = {
        {"Android 13 without permission", 33, false, {1, 16}, 17},
        {"Android 13 with permission", 33, true, {}, 0},
        {"Android 12", 32, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is saved data and outlasts the presenter, so each case has to start without
        // it.
        op->LocalData()->DeleteKey(Tamsine::LocalSaveKey::ShowedAndroidNotificationRequest);
        SetPhone(c.sdk, c.granted);
        BuildPushAndPresenter();
        std::vector<int> shownAt;
        for (int opening = 1; opening <= 17; ++opening) {
            Open(TabType::Activity);
            RunFor(5);
            if (PushDialog* dialog = Dialog()) {
                shownAt.push_back(opening);
                // Disposed and not tapped, so that neither button's work runs between two
                // openings.
                dialog->Dispose();
                RunFor(2);
            }
            CloseScreen(*presenter);
        }
        EXPECT_EQ(shownAt, c.shownAt);
        EXPECT_EQ(op->LocalData()->GetLong(Tamsine::LocalSaveKey::ShowedAndroidNotificationRequest, 0), c.counted);
    }
}

// "Later" initialises push before the dialog closes. "Setting" closes first and then asks for the
// permission; push follows after a grant or a plain denial, but not after a denial that forbids
// asking again.
TEST_F(NotificationPresenterTest, TheDialogsButtonsCloseAndInitialisePushInTheirOrder) {
    struct Case {
        const char* name;
        bool setting;
        PermissionAnswer answer;
        Strings order;
    };
    // "token": push initialised (the client asked for its token).
    const Case cases[] = {
        {"later", false, PermissionAnswer::Granted, {"token", "closing"}},
        {"setting granted", true, PermissionAnswer::Granted, {"closing", "asked", "token"}},
        {"setting denied", true, PermissionAnswer::Denied, {"closing", "asked", "token"}},
        {"setting never again", true, PermissionAnswer::DeniedAndDontAskAgain, {"closing", "asked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        op->LocalData()->DeleteKey(Tamsine::LocalSaveKey::ShowedAndroidNotificationRequest);
        SetPhone(33, false);
        Strings order;
        // Both observers capture order, a local of this turn of the loop, so they are taken off
        // before it ends.
        PushMessaging::Instance().SetClientObserver([&](std::string_view call) {
            if (call == "gettoken") order.push_back("token");
        });
        Permission::Instance().SetAskedObserver([&](const std::string&) { order.push_back("asked"); });
        // Set before the tap, as the permission request that follows takes its answer from here.
        // The "later" case asks nothing, so its answer in the table has no effect.
        Permission::Instance().SetNextAnswer(Permission::PostNotifications, c.answer);
        Open(TabType::Activity);
        ASSERT_TRUE(RunUntil([&] { return Dialog() != nullptr; }, 200));
        PushDialog* dialog = Dialog();
        // The stream carries a flag, and the true value, the start of the closing, is the one
        // recorded.
        auto closing = dialog->ClosingObservable().Subscribe([&](bool starts) {
            if (starts) order.push_back("closing");
        });
        ClickOfNotices(c.setting ? dialog->settingButton.Get() : dialog->laterButton.Get());
        // A second tap while the first one's work runs adds nothing.
        if (Dialog() && !Dialog()->Closed())
            ClickOfNotices(c.setting ? dialog->settingButton.Get() : dialog->laterButton.Get());
        ASSERT_TRUE(RunUntil([&] { return Dialog() == nullptr; }, 400));
        // Runs on after the dialog has gone: in the setting cases the question and the token come
        // after the closing starts.
        RunFor(30);
        EXPECT_EQ(order, c.order);
        closing.Dispose();
        PushMessaging::Instance().SetClientObserver(nullptr);
        Permission::Instance().SetAskedObserver(nullptr);
        CloseScreen(*presenter);
    }
}

TEST_F(NotificationPresenterTest, TheFilterBarReloadsTheActivitiesOnlyForAnotherFilter) {
    ServeActivities(3);
    NotificationTopView* view = Open(TabType::Activity);
    ASSERT_NE(view, nullptr);
    auto* filters = view->ActivityList()->FilterGroup();
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(Calls(NotifyListOfNotices), 1u);
    // The bar already stands at ALL after the opening, so setting it again is no change and sends
    // nothing.
    filters->SetOn(pb::ActivityFilterType::ALL);
    RunFor(30);
    EXPECT_EQ(Calls(NotifyListOfNotices), 1u);
    filters->SetOn(pb::ActivityFilterType::FOLLOW);
    ASSERT_TRUE(RunUntil([&] { return Calls(NotifyListOfNotices) == 2 && !activity->IsLoading(); }));
    // Kept in a local, because the request pointer below points into its last entry.
    const auto sent = server->rpcScript().CallsOf(NotifyListOfNotices);
    const auto* request = dynamic_cast<const pb::GetNotifyListRequest*>(sent.back().request.get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->filter_type(), pb::ActivityFilterType::FOLLOW);
    EXPECT_TRUE(request->offset_id().empty()) << "from the first page";
    EXPECT_EQ(activity->CurrentFilterType(), pb::ActivityFilterType::FOLLOW);

    // The home scene's reload after a screen its rows opened: the filter shown.
    presenter->InitActivityList(activity->CurrentFilterType()).Forget();
    ASSERT_TRUE(RunUntil([&] { return Calls(NotifyListOfNotices) == 3 && !activity->IsLoading(); }));
    CloseScreen(*presenter);
    // A shut screen reloads nothing.
    presenter->InitActivityList(pb::ActivityFilterType::LIKE).Forget();
    RunFor(30);
    EXPECT_EQ(Calls(NotifyListOfNotices), 3u);
}

TEST_F(NotificationPresenterTest, NextPagesFollowWhileTheLastRowStaysOnScreen) {
    // Set before the opening. One row to a page turns four activities into four pages, and so into
    // the four calls expected below.
    server->activities().SetPageSize(1);
    ServeActivities(4);
    NotificationTopView* view = Open(TabType::Activity);
    ASSERT_NE(view, nullptr);
    // Four pages of one row each fit the list: each next one is asked for as the one before
    // arrives, and none once the model has no next page.
    ASSERT_TRUE(RunUntil([&] { return !activity->HasNext() && !activity->IsLoading(); }));
    // Runs on after the last page, as a surplus fifth request would go out in later frames.
    RunFor(60);
    EXPECT_EQ(Calls(NotifyListOfNotices), 4u);
    // The display index is zero-based, so with four rows on screen it is 3, and one more gives the
    // row count.
    EXPECT_EQ(view->ActivityList()->CurrentLastDisplayIndex() + 1, activity->ViewList().Count());
    EXPECT_EQ(view->ActivityList()->scrollListView->DataCount(), activity->ViewList().Count());
}

TEST_F(NotificationPresenterTest, TheActivityListsTapsComeOutOfThePresenter) {
    NotificationTopView* view = Open(TabType::Activity);
    ASSERT_NE(view, nullptr);
    AppTesting::StreamLog<Tamsine::Challenge::ChallengeTab> challenges(presenter->OpenChallengeObservable());
    AppTesting::StreamLog<Engine::Rx::Unit> achievements(presenter->OpenAchievementObservable());
    // Calls the list's own methods in place of tapping cells: what is checked is that the
    // presenter passes the list's events on.
    view->ActivityList()->OpenChallenge(Tamsine::Challenge::ChallengeTab::Login);
    view->ActivityList()->OpenAchievement();
    EXPECT_EQ(challenges.values, std::vector<Tamsine::Challenge::ChallengeTab>{Tamsine::Challenge::ChallengeTab::Login});
    EXPECT_EQ(achievements.values.size(), 1u);
}

// "app:schedule" closes the pop-up and turns to the schedule tab. Another "app:" link closes the
// screen too and is emitted. A web address is emitted while the pop-up stays. The remaining links
// close the pop-up with a warning and emit nothing, even the script link that contains an address
// further in.
TEST_F(NotificationPresenterTest, TheNewsActionLinkIsFollowedByTheWholeLink) {
    struct Case {
        const char* name;
        std::string link;
        bool popUpStays;
        bool screenStays;
        TabType tab;
        Strings emitted;
        bool warned;
    };
    const std::string mid = user().AccountEntity.Mid();
    // With an empty mid, a filled marker could not be told from one that was just removed.
    ASSERT_FALSE(mid.empty());
    const Case cases[] = {
        {"schedule", "app:schedule", false, true, TabType::Schedule, {}, false},
        {"another in-app link", "app:shop?mid=[@mid]", false, false, TabType::Activity, {"app:shop?mid=" + mid}, false},
        {"web address", "https://example.com/page?mid=[@mid]", true, true, TabType::News,
         {"https://example.com/page?mid=" + mid}, false},
        {"script holding an address", "javascript:alert(1)//http://a.b", false, true, TabType::News, {}, true},
        {"empty", "", false, true, TabType::News, {}, true},
        {"relative", "/news/1", false, true, TabType::News, {}, true},
    };
    std::vector<pb::NewsInfo> notices;
    // An empty link would leave the notice without a button, so it gets "x" here, and the empty
    // link is set on the open pop-up below.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        notices.push_back(NoticeOfNotices("link" + std::to_string(i), cases[i].link.empty() ? "x" : cases[i].link));
    PublishNews(notices);
    AppTesting::StreamLog<std::string> emitted(presenter->NewsUrlOpenObservable());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        emitted.values.clear();
        // Needed at the first case and again after the one whose link closes the screen.
        if (!presenter->IsOpen()) Open(TabType::News);
        presenter->ChangeTab(TabType::News);
        RunFor(3);
        // Taken before the press: unlike the raw pointer, the reference can tell afterwards
        // whether the view still exists.
        const Engine::ObjectRef<NotificationTopView> screen(presenter->TopView());
        NewsPopUpView* popUp = TapNews("link" + std::to_string(i));
        ASSERT_NE(popUp, nullptr);
        const Engine::ObjectRef<NewsPopUpView> popUpRef(popUp);
        if (c.link.empty()) popUp->SetUrlButton("開く", "");
        Engine::Testing::LogCapture logs;
        popUp->PressUrlButton();
        RunFor(30);
        EXPECT_EQ(emitted.values, c.emitted);
        EXPECT_EQ(presenter->IsNewsPopUpOpen(), c.popUpStays);
        EXPECT_EQ(static_cast<bool>(popUpRef), c.popUpStays);
        EXPECT_EQ(presenter->IsOpen(), c.screenStays);
        EXPECT_EQ(static_cast<bool>(screen), c.screenStays);
        // The table's tab counts when the screen stays; for the link that closes it, the value is
        // a filler.
        if (c.screenStays) {
            EXPECT_EQ(presenter->CurrentTab(), c.tab);
        }
        EXPECT_EQ(logs.Count(Engine::LogType::Warning) > 0, c.warned);
        // The web address leaves its pop-up open, and the next case has to start without one.
        presenter->CloseNewsPopUp();
        RunUntil([&] { return LayeredPopUp() == nullptr; }, 200);
    }
}

TEST_F(NotificationPresenterTest, ThePopUpPagesOverTheLoadedNewsOnly) {
    server->news().SetPageSize(2);
    PublishNews({NoticeOfNotices("n1"), NoticeOfNotices("n2"), NoticeOfNotices("n3")});
    // The first page answers and the next one fails, so two notices are loaded of the server's three.
    server->rpcScript().Enqueue(NewsListOfNotices, {});
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::UNAVAILABLE;
    server->rpcScript().Enqueue(NewsListOfNotices, failure);
    Open(TabType::News);
    // Two calls although one page is loaded: the list asks for the next page by itself while its
    // last row is on screen.
    ASSERT_TRUE(RunUntil([&] { return Calls(NewsListOfNotices) == 2 && !news->IsLoading(); }));
    RunFor(10);
    // The connection's own dialog about the failed page.
    while (Tamsine::UI::DialogLayer* dialog = TopDialog()) {
        dialog->Close(true);
        RunFor(5);
    }
    ASSERT_EQ(news->NewsCount(), 2);
    AppTesting::StreamLog<Presenter::NewsComment> comments(presenter->OpenNewsCommentObservable());
    NewsPopUpView* popUp = TapNews("n1");
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(TitleOf(*popUp), "Title n1");
    EXPECT_EQ(popUp->paginationText->text(), "1/2") << "the server's third notice is not a page yet";
    EXPECT_TRUE(popUp->paginationRoot->activeSelf());

    popUp->PressNextButton();
    RunFor(5);
    EXPECT_EQ(TitleOf(*popUp), "Title n2");
    EXPECT_EQ(popUp->paginationText->text(), "2/2");
    EXPECT_FALSE(popUp->nextButton->gameObject()->activeSelf());
    // A notice is reported read when its page is shown: n1 by the opening, n2 by the paging.
    ASSERT_TRUE(RunUntil([&] { return Calls(ReadNewsOfNotices) == 2; }));
    popUp->PressCommentButton();
    ASSERT_EQ(comments.values.size(), 1u);
    // The event pairs the notice with the pop-up it came from. The notice follows the paging, so
    // it is n2 and not the n1 that was tapped.
    EXPECT_EQ(comments.values[0].first->Info().id(), "n2");
    EXPECT_EQ(comments.values[0].second.Get(), popUp);
    EXPECT_EQ(*presenter->NewsPopUpNewsId(), "n2");

    // The list emptied meanwhile: a page without an item keeps what is shown.
    news->Dispose();
    // The model has no items left, so there is no n1 to turn to; the title and the notice that
    // comments go to stay together at n2.
    popUp->PressPrevButton();
    RunFor(5);
    EXPECT_EQ(TitleOf(*popUp), "Title n2");
    popUp->PressCommentButton();
    ASSERT_EQ(comments.values.size(), 2u);
    EXPECT_EQ(comments.values[1].first->Info().id(), "n2");
}

TEST_F(NotificationPresenterTest, ANoticeOpenedFromTheListLoadsItsPageOnce) {
    pb::NewsInfo web = NoticeOfNotices("web");
    web.set_web_url("https://news.example/page");
    // The second notice has no web address; it gives the pop-up another page to turn to and back
    // from.
    PublishNews({web, NoticeOfNotices("text")});
    Open(TabType::News);
    NewsPopUpView* popUp = TapNews("web");
    ASSERT_NE(popUp, nullptr);
    RunFor(5);
    EXPECT_EQ(popUp->webView->Loads(), Strings{"https://news.example/page"});
    // Paging away and back loads it again, once.
    popUp->PressNextButton();
    RunFor(5);
    popUp->PressPrevButton();
    RunFor(5);
    // One load from the opening and one from the return; the text page between them adds none.
    EXPECT_EQ(popUp->webView->Loads(), (Strings{"https://news.example/page", "https://news.example/page"}));
}

TEST_F(NotificationPresenterTest, OneLoadedNoticeShowsNoPageControls) {
    PublishNews({NoticeOfNotices("only")});
    Open(TabType::News);
    NewsPopUpView* popUp = TapNews("only");
    ASSERT_NE(popUp, nullptr);
    // The text is filled in even while the controls are hidden, so whether they show has to be
    // read from their root.
    EXPECT_FALSE(popUp->paginationRoot->activeSelf());
    EXPECT_EQ(popUp->paginationText->text(), "1/1");
}

// The difference lies in how the pop-up was opened: one from a tap in the list gives way to a
// dialog, one from OpenNewsDetail stays.
TEST_F(NotificationPresenterTest, ADialogClosesTheListsPopUpButNotAnOutsideOne) {
    PublishNews({NoticeOfNotices("n1")});
    Open(TabType::News);
    NewsPopUpView* popUp = TapNews("n1");
    ASSERT_NE(popUp, nullptr);
    op->Layer()->ShowSimpleDialog("dialog").Forget();
    ASSERT_TRUE(RunUntil([&] { return LayeredPopUp() == nullptr; }, 200));
    EXPECT_FALSE(presenter->IsNewsPopUpOpen());
    TopDialog()->Close(true);
    RunFor(10);

    auto opening = presenter->OpenNewsDetail(NoticeOfNotices("outside"));
    ASSERT_TRUE(RunUntil([&] { return opening.IsCompleted(); }, 200));
    ASSERT_NE(opening.Result(), nullptr);
    op->Layer()->ShowSimpleDialog("dialog").Forget();
    // Long enough for a closing to show if the dialog had started one.
    RunFor(30);
    EXPECT_TRUE(presenter->IsNewsPopUpOpen());
    EXPECT_EQ(*presenter->NewsPopUpNewsId(), "outside");
    // One pop-up at a time: another item is refused while it is open.
    auto second = presenter->OpenNewsDetail(NoticeOfNotices("second"));
    ASSERT_TRUE(RunUntil([&] { return second.IsCompleted(); }, 200));
    // The refusal is a completed call with a null result, not one that waits for the first pop-up
    // to close.
    EXPECT_EQ(second.Result(), nullptr);
    EXPECT_EQ(*presenter->NewsPopUpNewsId(), "outside");
}

TEST_F(NotificationPresenterTest, ToTargetScheduleScrollsTheScheduleTabToTheRow) {
    // More schedules than needed for the look-up: s2 can reach the top of the view only with
    // enough rows below it.
    PublishSchedules(8);
    // Without a screen the target is dropped and not kept, so the opening that follows stays on
    // its Activity tab.
    presenter->ToTargetSchedule("s2");
    EXPECT_FALSE(presenter->IsOpen()) << "nothing without the screen";
    NotificationTopView* view = Open(TabType::Activity);
    ASSERT_NE(view, nullptr);
    auto* list = view->Schedule()->scrollListView.Get();
    presenter->ToTargetSchedule("s2");
    EXPECT_EQ(presenter->CurrentTab(), TabType::Schedule);
    // s1's picture and comment rows lie above it: row 2 at the top of the view.
    const auto rowTwoAtTop = [list] {
        // Both heights are looked for before they are read. A schedule here has a picture and a
        // comment row, so s2's picture is row 2 and its top lies at the sum of rows 0 and 1.
        // Asking for an offset above zero rules out a match before the list has scrolled.
        const auto& heights = list->CellHeightCache();
        return heights.contains(0) && heights.contains(1) && list->Scroller()->ScrollOffset() > 0 &&
               list->Scroller()->ScrollOffset() == heights.at(0) + heights.at(1);
    };
    ASSERT_TRUE(RunUntil(rowTwoAtTop, 60)) << list->Scroller()->ScrollOffset();
    EXPECT_EQ(schedule->GetScheduleItemDataIndex(schedule->FindScheduleItemData("s2")), 2);
    presenter->ToTargetSchedule("missing");
    RunFor(10);
    EXPECT_TRUE(rowTwoAtTop()) << "an unlisted schedule moves nothing";
}

// Without the setting both links are filled. Once it is set, each link's own host decides:
// "news.example" fills the page but not the shop link, and "elsewhere.example" fills neither.
TEST_F(NotificationPresenterTest, TheUsersIdsGoOnlyToTheNewsHostsWhenTheyAreSet) {
    struct Case {
        const char* name;
        const char* hosts;
        bool pageFilled;
        bool linkFilled;
    };
    const Case cases[] = {
        {"unset", nullptr, true, true},
        {"set", "news.example", true, false},
        {"set to another host", "elsewhere.example", false, false},
    };
    const std::string mid = user().AccountEntity.Mid();
    ASSERT_FALSE(mid.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string variable = Engine::Settings::EnvironmentName("NewsWebHosts");
        // setenv needs a text, so a null in the table means that the variable is removed, which
        // differs from setting it empty.
        if (c.hosts)
            setenv(variable.c_str(), c.hosts, 1);
        else
            unsetenv(variable.c_str());
        pb::NewsInfo info = NoticeOfNotices("web", "https://shop.example/?mid=[@mid]");
        info.set_web_url("https://news.example/page?mid=[@mid]");
        auto opening = presenter->OpenNewsDetail(info);
        ASSERT_TRUE(RunUntil([&] { return opening.IsCompleted(); }, 200));
        NewsPopUpView* popUp = opening.Result();
        ASSERT_NE(popUp, nullptr);
        RunFor(10);
        Strings links;
        auto clicks = popUp->UrlButtonClickObservable().Subscribe([&](const std::string& link) { links.push_back(link); });
        popUp->PressUrlButton();
        // Where the id is held back, the marker is taken out and not left in place: the link then
        // ends in "mid=".
        EXPECT_EQ(links, Strings{std::string("https://shop.example/?mid=") + (c.linkFilled ? mid : "")});
        // The ids never reach a page off the hosts.
        const std::string page = popUp->webView->Url();
        if (c.pageFilled) {
            EXPECT_EQ(page, "https://news.example/page?mid=" + mid);
        } else {
            // Looks for the id itself and not for an exact address, so the check holds whatever
            // takes the marker's place. It relies on mid not being empty.
            EXPECT_EQ(page.find(mid), std::string::npos) << page;
        }
        clicks.Dispose();
        presenter->CloseNewsPopUp();
        ASSERT_TRUE(RunUntil([&] { return LayeredPopUp() == nullptr; }, 200));
    }
}

TEST_F(NotificationPresenterTest, ClearClosesTheScreenAndItsScopeEndsWithTheScreen) {
    AppTesting::ScopeCounter scopes;
    AppTesting::StreamLog<Engine::Rx::Unit> closed(presenter->ClosedObservable());
    // Nothing is open yet, so Clear sends no closed event. The last Clear of the test checks the
    // same after a real closing.
    presenter->Clear();
    EXPECT_TRUE(closed.values.empty());
    presenter->OpenAsync(scopes.Factory(), TabType::Activity).Forget();
    ASSERT_TRUE(RunUntil([&] { return presenter->IsOpen(); }, 200));
    EXPECT_EQ(scopes.held, 1);
    const Engine::ObjectRef<NotificationTopView> view(presenter->TopView());
    presenter->Clear();
    EXPECT_FALSE(presenter->IsOpen()) << "forgotten as its closing starts";
    // Sent within Clear, while the view takes frames to go. The scope is released with the view,
    // so it is checked after the wait below.
    EXPECT_EQ(closed.values.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return !view; }, 200));
    EXPECT_EQ(scopes.Released(), 1);
    presenter->Clear();
    EXPECT_EQ(closed.values.size(), 1u);
}

TEST_F(NotificationPresenterTest, DisposeForceClosesWhatIsOpenAndEndsEveryStream) {
    PublishNews({NoticeOfNotices("n1")});
    Open(TabType::News);
    // The push dialog from the opening is left open under the news pop-up, so Dispose has the
    // screen, the dialog and the pop-up to close.
    ASSERT_TRUE(RunUntil([&] { return Dialog() != nullptr; }, 200));
    ASSERT_NE(TapNews("n1"), nullptr);
    int completed = 0;
    // Passed as the completion callback; the values of the streams are ignored in this test.
    const auto count = [&] { ++completed; };
    std::vector<Engine::Disposable> subscriptions;
    const auto unit = [](Engine::Rx::Unit) {};
    const auto text = [](const std::string&) {};
    subscriptions.push_back(presenter->ViewOpenObservable().Subscribe([](const Presenter::TopViewRef&) {}, count));
    subscriptions.push_back(presenter->SelectActivityObservable().Subscribe([](const std::optional<pb::Activity>&) {}, count));
    subscriptions.push_back(presenter->OpenProfileObservable().Subscribe(text, count));
    subscriptions.push_back(presenter->FollowerListOpenObservable().Subscribe(unit, count));
    subscriptions.push_back(presenter->OpenChallengeObservable().Subscribe([](Tamsine::Challenge::ChallengeTab) {}, count));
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
    // Checked before a frame is run, so the streams have to complete inside Dispose. The expected
    // number comes from the list, so a stream added above is counted too.
    EXPECT_EQ(completed, static_cast<int>(subscriptions.size()));
    RunFor(5);
    EXPECT_EQ(LayeredPopUp(), nullptr);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(op->Layer()->GetFirst<NotificationTopView>(Tamsine::LayerType::Back,
                                                           Tamsine::SubLayerType::NotificationTopView),
              nullptr);
    // Nothing opens any more.
    presenter->OpenAsync({}, TabType::Activity).Forget();
    auto late = presenter->OpenNewsDetail(NoticeOfNotices("late"));
    RunFor(30);
    EXPECT_FALSE(presenter->IsOpen());
    // A request after Dispose completes with null, so a caller that awaits it is not left waiting.
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_EQ(late.Result(), nullptr);
    for (auto& subscription : subscriptions) subscription.Dispose();
}

TEST_F(NotificationPresenterTest, ThePresenterMayGoFromItsClosingStreamOrWhileTheScreenLoads) {
    for (const bool byDispose : {false, true}) {
        SCOPED_TRACE(byDispose ? "by dispose" : "by clear");
        auto doomed = MakePresenter(op->LocalDbAccessor()->TrackEventCountAccessor());
        doomed->OpenAsync({}, TabType::Activity).Forget();
        ASSERT_TRUE(RunUntil([&] { return doomed->IsOpen(); }, 200));
        // Destroys the presenter inside its own closed event, while its Clear or Dispose is still
        // running. Those methods must therefore not touch the presenter's members once the event
        // is sent.
        auto subscription = doomed->ClosedObservable().Subscribe([&](Engine::Rx::Unit) { doomed.reset(); });
        if (byDispose)
            doomed->Dispose();
        else
            doomed->Clear();
        // Already null before a frame is run, so the event came from within the call and not
        // later.
        EXPECT_EQ(doomed, nullptr);
        subscription.Dispose();
        RunFor(30);
    }
    // Gone while the screen's template loads and its first pages run.
    auto early = MakePresenter(op->LocalDbAccessor()->TrackEventCountAccessor());
    early->OpenAsync({}, TabType::News).Forget();
    // No frame is run between the opening and this line, so what OpenAsync started comes back when
    // the presenter no longer exists.
    early.reset();
    // Gives the abandoned load time to finish; a view that it still made would be found on its
    // layer below.
    RunFor(60);
    EXPECT_EQ(op->Layer()->GetFirst<NotificationTopView>(Tamsine::LayerType::Back,
                                                           Tamsine::SubLayerType::NotificationTopView),
              nullptr);
}

}  // namespace NotificationPresenterTesting
