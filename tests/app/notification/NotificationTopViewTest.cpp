// The notification screen and the push dialog as the layer facade opens them from their kinds:
// the screen opening with no content, tab selection by the presenter and by taps, the tab labels,
// the badges, the activity list's taps reaching the screen's streams, the dialog's two buttons, and
// both as a user sees them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/challenge/ChallengeTab.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/notification/ActivityListChallengeItem.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityListGiftItem.h"
#include "app/notification/ActivityListShopDetail.h"
#include "app/notification/NewsListContent.h"
#include "app/notification/NotificationTopView.h"
#include "app/notification/PushDialog.h"
#include "app/notification/ScheduleContent.h"
#include "app/notification/ScheduleTemplates.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/core/EnumInfo.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Text.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace NotificationTopViewTesting {

using namespace Tamsine::UI::Notification;
using Tamsine::Challenge::ChallengeTab;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using TabType = NotificationTopView::TabType;
using Engine::Rx::Unit;
using Strings = std::vector<std::string>;

// Shared ground for the tests: it registers both views, opens the screen through the layers and
// records what the tab stream emits. A test drives the view, then compares Shown with
// TakeReported, so what is visible and what is announced are checked apart from each other.
class NotificationTopViewFixture : public UiKitTest::UiKitFixture {
public:
    // The active palette is static state, so the current one is saved before "Default" replaces
    // it. Both templates must be registered before a test calls AddAsync, which is given only the
    // view's type and its kind.
    NotificationTopViewFixture() {
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        NotificationTopView::RegisterTemplate();
        PushDialog::RegisterTemplate();
    }
    // The order matters. Subscriptions go first, so that nothing emitted while the layers are torn
    // down can write into this fixture. The layers follow, then one clock step for work the
    // disposal left behind, and the palette is put back only when the views using it are gone.
    ~NotificationTopViewFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    // Yields null when the opening fails, which is why each caller asserts on the result before
    // using it. The subscription is made after the screen is open, yet the current tab still
    // arrives: reported holds Activity once this returns, so a test interested in later changes
    // empties it first.
    NotificationTopView* OpenScreen() {
        NotificationTopView* view =
            Await(layers->AddAsync<NotificationTopView>(LayerType::Back, SubLayerType::NotificationTopView));
        if (view) {
            subscriptions.Add(view->ChangeTabObs().Subscribe(
                [this](TabType tab) { reported.push_back(tab); }, [this] { tabCompleted = true; }));
            // The selector places its bar and the layout its tabs in the frames after the opening.
            clock.AdvanceFrames(3);
        }
        return view;
    }

    // The contents shown, in the screen's order.
    static Strings Shown(const NotificationTopView& view) {
        Strings shown;
        // activeSelf reads the object's own flag and ignores its parents, so this tells which
        // contents the screen has switched on, not whether they are drawn. Two contents on at once
        // would give two entries and fail a comparison with one name.
        if (view.ActivityList()->gameObject()->activeSelf()) shown.push_back("activity");
        if (view.NewsList()->gameObject()->activeSelf()) shown.push_back("news");
        if (view.Schedule()->gameObject()->activeSelf()) shown.push_back("schedule");
        return shown;
    }

    // Hands over the reports and leaves the list empty, so each check covers only what came since
    // the previous call.
    std::vector<TabType> TakeReported() { return std::exchange(reported, {}); }

    // The wait follows the click, so a test may call this twice in a row and have both taps count.
    void Tap(Engine::Button* button) {
        UiKitTest::Click(button);
        // Past the app-wide button lock.
        clock.AdvanceSeconds(0.35);
    }
    // Index 0 is activity, 1 news and 2 schedule. An index outside the tabs, negative ones
    // included after the cast, makes at() throw instead of reading past the end.
    void TapTab(NotificationTopView& view, int index) {
        Tap(view.tabSelector->TabItems().at(static_cast<std::size_t>(index))->button.Get());
    }

    // Members are destroyed in reverse order, so this one outlives reported and tabCompleted,
    // which its callbacks write to. The explicit Dispose in the destructor cuts the callbacks off
    // while both still exist.
    Engine::CompositeDisposable subscriptions;
    std::vector<TabType> reported;
    // Set by the stream's completion, not by a value, and never reset, so it serves one opened
    // screen per test.
    bool tabCompleted = false;
    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

TEST_F(NotificationTopViewFixture, TheScreenOpensFromItsKindWithTheTitleAndNoContentUntilATabIsChosen) {
    NotificationTopView* view = OpenScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SubKey(), SubLayerType::NotificationTopView);
    ASSERT_NE(view->header.Get(), nullptr);
    EXPECT_EQ(view->header->mainText->text(), NotificationTopView::Title);
    // Only the title: the screen is left through the home's footer, not a back button.
    EXPECT_FALSE(view->header->backButton->gameObject()->activeSelf());
    EXPECT_FALSE(view->header->subText->gameObject()->activeSelf());
    ASSERT_NE(view->ActivityTutorialPopRect(), nullptr);

    EXPECT_EQ(Shown(*view), Strings{});
    // The current tab has a value from the start although no content is on. These are two separate
    // states, and the ChangeTab below relies on that: it changes the second without changing the
    // first.
    EXPECT_EQ(view->CurrentTabType(), TabType::Activity);
    EXPECT_EQ(TakeReported(), std::vector<TabType>{TabType::Activity});

    // The tab already current: the property stays silent, but its content must show.
    view->ChangeTab(TabType::Activity);
    EXPECT_EQ(Shown(*view), Strings{"activity"});
    EXPECT_EQ(TakeReported(), std::vector<TabType>{});
}

// The steps form one sequence: each starts from the tab the previous one left. News comes twice in
// a row, and the second time the content must stay while the report list is empty.
TEST_F(NotificationTopViewFixture, ChangeTabShowsExactlyTheChosenContentAndReportsOnlyAChange) {
    NotificationTopView* view = OpenScreen();
    ASSERT_NE(view, nullptr);
    // Drops the Activity value received on subscribing, which would otherwise be counted in the
    // first step.
    TakeReported();
    struct Step {
        TabType tab;
        Strings shown;
        std::vector<TabType> reported;
    };
    const std::vector<Step> steps{
        {TabType::Schedule, {"schedule"}, {TabType::Schedule}},
        {TabType::News, {"news"}, {TabType::News}},
        {TabType::News, {"news"}, {}},
        {TabType::Activity, {"activity"}, {TabType::Activity}},
        {TabType::Schedule, {"schedule"}, {TabType::Schedule}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(Engine::Enums::ToString(step.tab));
        view->ChangeTab(step.tab);
        EXPECT_EQ(Shown(*view), step.shown);
        EXPECT_EQ(TakeReported(), step.reported);
        EXPECT_EQ(view->CurrentTabType(), step.tab);
    }

    // Whatever the presenter hid meanwhile, choosing the current tab brings it back.
    view->SetContentActive(TabType::Activity);
    view->ChangeTab(TabType::Schedule);
    EXPECT_EQ(Shown(*view), Strings{"schedule"});
}

// A tap differs from ChangeTab here: ChangeTab with the current tab switches its content on, while
// a tap on the current tab leaves the contents as they are.
TEST_F(NotificationTopViewFixture, ATapOnTheCurrentTabChangesNothingAndATapOnAnotherSelectsIt) {
    NotificationTopView* view = OpenScreen();
    ASSERT_NE(view, nullptr);
    TakeReported();

    // Before the presenter chose: the tap on the current tab shows nothing either.
    TapTab(*view, 0);
    EXPECT_EQ(Shown(*view), Strings{});
    EXPECT_EQ(TakeReported(), std::vector<TabType>{});

    // Makes news current with its content on, so the tap on index 1 meets a tab that is both
    // current and shown. The report of this change is dropped before the tap.
    view->ChangeTab(TabType::News);
    TakeReported();
    TapTab(*view, 1);
    EXPECT_EQ(Shown(*view), Strings{"news"});
    EXPECT_EQ(TakeReported(), std::vector<TabType>{});

    TapTab(*view, 2);
    EXPECT_EQ(Shown(*view), Strings{"schedule"});
    EXPECT_EQ(TakeReported(), std::vector<TabType>{TabType::Schedule});
    TapTab(*view, 0);
    EXPECT_EQ(Shown(*view), Strings{"activity"});
    EXPECT_EQ(TakeReported(), std::vector<TabType>{TabType::Activity});
}

TEST_F(NotificationTopViewFixture, TheTabsReadPlayerServiceScheduleFromLeftToRight) {
    NotificationTopView* view = OpenScreen();
    ASSERT_NE(view, nullptr);
    const auto& tabs = view->tabSelector->TabItems();
    // Must stop the test on a mismatch, because the loop indexes expected by the tab's position.
    ASSERT_EQ(tabs.size(), 3u);
    const Strings expected{"プレイヤー", "サービス", "スケジュール"};
    // Starts below zero so that a first tab whose left edge is exactly 0 still passes.
    float lastLeft = -1;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        // The selector hands out its items by their general type; the label is reached through the
        // concrete one, and a tab of another type ends the test here.
        auto* tab = dynamic_cast<Tamsine::UI::LabelTabItem*>(tabs[i].Get());
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->labelText->text(), expected[i]);
        // The order of TabItems alone would not prove what a player sees, so the laid-out
        // positions are compared too. They are meaningful because OpenScreen has already let the
        // layout frames pass.
        const float left = static_cast<Engine::RectTransform*>(tab->transform())->GetWorldCorners()[0].x;
        EXPECT_GT(left, lastLeft);
        lastLeft = left;
    }
}

TEST_F(NotificationTopViewFixture, EachBadgeFollowsOnlyItsOwnSetterAndOutlastsTabChanges) {
    NotificationTopView* view = OpenScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsNewsTabBadgeShown());
    EXPECT_FALSE(view->IsScheduleTabBadgeShown());
    struct Step {
        const char* name;
        // A pointer to the setter lets one loop drive both badges. The two flags after it give the
        // state of both once the call is made, so a setter that touched the other badge would be
        // caught: "news off" expects news false and schedule still true.
        void (NotificationTopView::*set)(bool);
        bool on;
        bool news;
        bool schedule;
    };
    const std::vector<Step> steps{
        {"news on", &NotificationTopView::SetNewsTabBadge, true, true, false},
        {"schedule on", &NotificationTopView::SetScheduleTabBadge, true, true, true},
        {"news off", &NotificationTopView::SetNewsTabBadge, false, false, true},
        {"news off again", &NotificationTopView::SetNewsTabBadge, false, false, true},
        {"schedule off", &NotificationTopView::SetScheduleTabBadge, false, false, false},
        {"schedule on again", &NotificationTopView::SetScheduleTabBadge, true, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        (view->*step.set)(step.on);
        EXPECT_EQ(view->IsNewsTabBadgeShown(), step.news);
        EXPECT_EQ(view->IsScheduleTabBadgeShown(), step.schedule);
    }
    // The steps end with news off and schedule on. Visiting both tabs must neither clear the
    // schedule badge, though its tab was opened, nor light the news one.
    view->ChangeTab(TabType::Schedule);
    view->ChangeTab(TabType::News);
    EXPECT_FALSE(view->IsNewsTabBadgeShown());
    EXPECT_TRUE(view->IsScheduleTabBadgeShown());
}

// Each row type goes through the whole path: row data, bound cell, the cell's button, the list,
// then the screen's stream. All four streams write to one log, so an event on the wrong stream
// shows up as well as a missing one.
TEST_F(NotificationTopViewFixture, ATapInTheActivityListReachesTheScreensStreamOfTheSameName) {
    NotificationTopView* view = OpenScreen();
    ASSERT_NE(view, nullptr);
    view->ChangeTab(TabType::Activity);
    Strings log;
    subscriptions.Add(view->OpenGiftBoxObs().Subscribe([&log](Unit) { log.push_back("openGiftBox"); }));
    subscriptions.Add(view->OpenShopDetailObs().Subscribe([&log](const std::string& id) { log.push_back("openShopDetail:" + id); }));
    subscriptions.Add(view->OpenChallengeObs().Subscribe([&log](ChallengeTab tab) {
        log.push_back("openChallenge:" + Engine::Enums::ToString(tab));
    }));
    subscriptions.Add(view->OpenAchievementObs().Subscribe([&log](Unit) { log.push_back("openAchievement"); }));

    struct Case {
        const char* name;
        // Kept in the case after being added to the rows, because its id is what finds the
        // matching cell later.
        std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> row;
        Strings expected;
    };
    const std::vector<Case> cases{
        {"gift", std::make_shared<ActivityListGiftItem::Data>(1, 2), {"openGiftBox"}},
        {"shop", std::make_shared<ActivityListShopDetail::Data>("shop-7", 2), {"openShopDetail:shop-7"}},
        {"challenge",
         std::make_shared<ActivityListChallengeItem::Data>(3, "達成したログインチャレンジがあります", ChallengeTab::Login),
         {"openChallenge:Login"}},
    };
    ActivityListContent& list = *view->ActivityList();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ActivityListContent::Rows rows;
        rows.Add(test.row);
        // The list gets this single row in place of the previous case's, and the frames after it
        // give the cells time to be bound.
        list.InitScrollListView(rows);
        clock.AdvanceFrames(3);
        // Fresh for each case, so a row whose cell is not found ends at the assertion instead of
        // tapping the previous button.
        Engine::Button* button = nullptr;
        for (auto* cell : list.scrollListView->ActiveCells()) {
            // An active cell counts only if it is bound and carries this row's id; a cell still
            // standing for another row must not supply the button.
            if (!cell->isBound || cell->dataId != test.row->id) continue;
            if (auto* gift = dynamic_cast<ActivityListGiftItem*>(cell)) button = gift->openGiftBoxButton.Get();
            if (auto* shop = dynamic_cast<ActivityListShopDetail*>(cell)) button = shop->openShopDetailButton.Get();
            if (auto* challenge = dynamic_cast<ActivityListChallengeItem*>(cell))
                button = challenge->openChallengeButton.Get();
        }
        ASSERT_NE(button, nullptr);
        // Cleared right before the tap, so the comparison holds only its effect. For the shop row
        // that is exactly one entry, "openShopDetail:shop-7"; a doubled event would fail.
        log.clear();
        Tap(button);
        EXPECT_EQ(log, test.expected);
    }
    // What the list reports by itself comes through as well.
    log.clear();
    list.OpenAchievement();
    EXPECT_EQ(log, Strings{"openAchievement"});
}

TEST_F(NotificationTopViewFixture, TheTabStreamEndsWithTheScreen) {
    NotificationTopView* view = OpenScreen();
    ASSERT_NE(view, nullptr);
    view->ChangeTab(TabType::News);
    EXPECT_FALSE(tabCompleted);
    view->Dispose();
    // Completion may arrive some frames after Dispose, so up to ten are allowed and the loop stops
    // as soon as it comes. The view is not touched again after being disposed.
    for (int i = 0; i < 10 && !tabCompleted; ++i) clock.Advance();
    EXPECT_TRUE(tabCompleted);
}

TEST_F(NotificationTopViewFixture, ThePushDialogOpensFromItsKindAndEachButtonReportsOnlyItsOwnClick) {
    struct Case {
        const char* name;
        // Points to the button member, so the same body can tap either button on a newly opened
        // dialog.
        Engine::ObjectRef<Tamsine::UI::ExButton> PushDialog::*button;
        int setting;
        int later;
    };
    const std::vector<Case> cases{
        {"setting", &PushDialog::settingButton, 1, 0},
        {"later", &PushDialog::laterButton, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PushDialog* dialog = Await(layers->AddAsync<PushDialog>(LayerType::Middle, SubLayerType::PushDialog));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->SubKey(), SubLayerType::PushDialog);
        int setting = 0, later = 0;
        // Local to the case, so the callbacks, which hold references to the two counters, end with
        // them.
        Engine::CompositeDisposable clicks;
        clicks.Add(dialog->SettingBtnObs().Subscribe([&setting](Unit) { ++setting; }));
        clicks.Add(dialog->LaterBtnObs().Subscribe([&later](Unit) { ++later; }));
        Tap((dialog->*test.button).Get());
        EXPECT_EQ(setting, test.setting);
        EXPECT_EQ(later, test.later);
        // Closing is the presenter's to decide.
        EXPECT_FALSE(dialog->Closed());
        clicks.Dispose();
        // Waiting for the close to finish lets the next case open its dialog with this one gone.
        Await(dialog->CloseWait(true));
    }
}

// Built on the same fixture, so OpenScreen and the layers work as in the tests above; what is
// added is taking a picture and looking for texts in it.
class NotificationTopViewPictureTest : public ScreenText::ViewPictures<NotificationTopViewFixture> {
protected:
    NotificationTopViewPictureTest() : ViewPictures("notificationtop_") {}
};

TEST_F(NotificationTopViewPictureTest, TheScreenDrawsItsTitleTabsAndTheChosenContent) {
    NotificationTopView* view = OpenScreen();
    ASSERT_NE(view, nullptr);
    view->SetNewsTabBadge(true);
    view->SetScheduleTabBadge(true);
    view->ChangeTab(TabType::Schedule);
    // An empty set of rows makes the schedule show its empty text, which gives the picture a known
    // text from the content itself and not only from the title and tabs.
    ScheduleContent::Rows none;
    view->Schedule()->InitScrollListView(none);
    EXPECT_TRUE(ScreenText::Shows(Shot("schedule"), {NotificationTopView::Title, "プレイヤー", "サービス", "スケジュール",
                                                     ScheduleTemplates::EmptyText}));
}

TEST_F(NotificationTopViewPictureTest, ThePushDialogDrawsItsTextsAndButtons) {
    NotificationTopView* view = OpenScreen();
    ASSERT_NE(view, nullptr);
    view->ChangeTab(TabType::Activity);
    // The dialog opens on the Middle layer while the screen stays open on Back, so its texts must
    // be readable with the screen behind it.
    ASSERT_NE(Await(layers->AddAsync<PushDialog>(LayerType::Middle, SubLayerType::PushDialog)), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("pushdialog"), {PushDialog::TitleText, "通知をオンにすると", "すぐに受け取れます",
                                                       PushDialog::SettingButtonText, PushDialog::LaterButtonText}));
}

}  // namespace NotificationTopViewTesting
