// The home feed's hints on the layer facade under the test clock, over a fresh tutorial record: the
// feed, footer, header and notification screen are stand-in streams and objects, fed the way the
// home scene feeds them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/notification/ActivityListAchievementItem.h"
#include "app/notification/ActivityListChallengeItem.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/NotificationTopView.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/tutorial/PostViewTutorialPresenter.h"
#include "app/ui/postsharing/PostSharingView.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/tracking/StartTrackers.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostViewTutorialTesting {

using Tamsine::UserEvent;
using Tamsine::Home::UiEvent;
using Tamsine::Tutorial::PostViewTutorialModel;
using Tamsine::Tutorial::PostViewTutorialPresenter;
using Tamsine::UI::Notification::NotificationTopView;
using Tamsine::UI::PostRelationGroupItem;
using Tamsine::UI::Notification::ActivityListAchievementItem;
using Tamsine::UI::Notification::ActivityListChallengeItem;
using Tamsine::UI::Notification::ActivityListContent;
using Tamsine::UI::PostSharing::PostSharingView;
using Tamsine::UI::Tutorial::TutorialOverlayPopup;
using Unit = Engine::Rx::Unit;
using Strings = std::vector<std::string>;

// The activity list with rows the test chooses for its next first page.
class FeedHintActivityModel : public Tamsine::Notification::ActivityModel {
public:
    using ActivityModel::ActivityModel;
    // The rows a first page would bring, announced as one.
    void LoadRows(const Rows& rows) {
        // The list is replaced and then announced once at the end, so a listener sees the finished
        // page and not a half-filled one. An empty set of rows is announced too, which is how a
        // test brings a loaded list without rewards.
        viewList.Clear();
        for (const auto& row : rows) viewList.Add(row);
        PublishListInit();
    }
};

FeedHintActivityModel::Rows ChallengeRows() {
    return {std::make_shared<ActivityListChallengeItem::Data>(1, "達成したコーデチャレンジがあります",
                                                              Tamsine::Challenge::ChallengeTab::Post)};
}
FeedHintActivityModel::Rows AchievementRows() { return {std::make_shared<ActivityListAchievementItem::Data>(1)}; }

// Builds the presenter with real models and a real record, and lets the test play the home scene
// through subjects. Calls to the presenter are mostly followed by clock steps, because hints open
// and close over frames.
class PostViewTutorialFixture : public UiKitTest::UiKitFixture {
protected:
    PostViewTutorialFixture() {
        // Version and time state are set before the accessor is opened, and the models come after
        // the accessor because they take parts of it by reference.
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("feed-tutorial-user");
        model = std::make_unique<PostViewTutorialModel>(db->TutorialDataAccessor());
        userActivity = std::make_unique<Tamsine::User::UserActivityModel>(db->ActivityTimestampAccessor());
        // The client factory returns null, so there is no connection behind this model or the
        // activity model; rows come from LoadRows instead.
        follow = std::make_unique<Tamsine::UserFollowModel>([] { return std::shared_ptr<Brivel::Net::GrpcClient>(); },
                                                            [](const std::string&) {});
        activity = std::make_unique<FeedHintActivityModel>([] { return std::shared_ptr<Brivel::Net::GrpcClient>(); },
                                                           *userActivity, *follow, temporary);
        TrackingTesting::StartUserEventTrackers(clock);
        // Keeps the events as plain numbers in the order they arrive, so a test can compare both
        // which ones were sent and how often. The callback captures this and must be cleared
        // before the fixture goes.
        Tamsine::UserEventTracker::SetEventObserver([this](UserEvent e, std::string_view) {
            tracked.push_back(static_cast<int>(e));
        });
        footer = Engine::GameObject::CreateUI("Footer", canvasRoot->transform());
        noticeAnchor = Anchor("NoticeButton");
        profileAnchor = Anchor("ProfileButton");
        menuAnchor = Anchor("MenuButton");
        // Built last, since it takes the model and the layers by reference. Some tests replace or
        // destroy it, so code that runs later must allow for a null presenter.
        presenter = std::make_unique<PostViewTutorialPresenter>(Engine::Guid::NewGuid(), *model, *layers);
    }
    ~PostViewTutorialFixture() override {
        // The presenter is released first, while the model, the streams and the layers it works on
        // still exist. The models follow only after the layers are disposed.
        presenter.reset();
        Tamsine::UserEventTracker::SetEventObserver({});
        Tamsine::UserEventTracker::ResetForTesting();
        if (layers) layers->Dispose();
        // Gives the work left by the disposal two frames to run before the models behind it are
        // released.
        clock.AdvanceFrames(2);
        activity.reset();
        follow.reset();
        userActivity.reset();
        model.reset();
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }

    // The cast is unchecked and relies on CreateUI giving its object a RectTransform. The anchor
    // hangs under the footer and has no size or position unless the test sets one.
    Engine::RectTransform* Anchor(const std::string& name) {
        return static_cast<Engine::RectTransform*>(Engine::GameObject::CreateUI(name, footer->transform())->transform());
    }
    // Writes through this reference change the record in memory without a save, which is enough
    // for a presenter that reads through the same accessor.
    Tamsine::SaveData::TutorialData::PostData& Record() { return *db->TutorialDataAccessor().GetPostData(); }

    // The home counts a swipe before the hints see it.
    void Swipe() {
        // With the count raised first, a hint compares against the new value: from 9, one Swipe
        // reaches 10 and can open the share hint in the same event.
        model->IncrementPostSwipeCount();
        FeedEvent();
    }
    // A feed position the hints see without a count.
    void FeedEvent() {
        ++index;
        // One position goes out on both streams, since some hints are wired to the index and
        // others to the bare step.
        swipes.OnNext(index);
        steps.OnNext(Unit{});
        // Three frames let an overlay started by the event finish opening, so the caller can look
        // at the screen at once.
        clock.AdvanceFrames(3);
    }

    // Every overlay not closing, with the texts it shows; "(hidden)" for one hidden in place.
    std::vector<TutorialOverlayPopup*> OpenOverlays() {
        std::vector<TutorialOverlayPopup*> open;
        // Inactive overlays are searched too, so a hint hidden in place still counts as open. One
        // that is closing does not count even though its object may still be in the tree.
        for (auto* overlay : canvasRoot->GetComponentsInChildren<TutorialOverlayPopup>(true))
            if (!overlay->Closed()) open.push_back(overlay);
        return open;
    }
    // A hidden overlay gives the single marker "(hidden)" in place of its texts. Inactive and
    // empty text components are left out, so an overlay with one filled text gives one entry.
    Strings ShownTexts() {
        Strings texts;
        for (TutorialOverlayPopup* overlay : OpenOverlays()) {
            if (!overlay->gameObject()->activeSelf()) {
                texts.push_back("(hidden)");
                continue;
            }
            for (auto* text : overlay->GetComponentsInChildren<Engine::Text>(false))
                if (!text->text().empty()) texts.push_back(text->text());
        }
        return texts;
    }
    static Strings Only(const char* text) { return Strings{text}; }

    // Makes a bare screen with just the activity list the reward toast works on, and then
    // announces it as the home would.
    NotificationTopView* OpenNotificationScreen() {
        Engine::GameObject* screen = Engine::GameObject::CreateUI("NotificationTopView", canvasRoot->transform());
        auto* view = screen->AddComponent<NotificationTopView>();
        // The list is attached before the view is announced, because a subscriber may start the
        // reward step and look for the list during OnNext.
        view->activityList = Engine::GameObject::CreateUI("ActivityList", screen->transform())
                                 ->AddComponent<ActivityListContent>();
        viewOpens.OnNext(view);
        clock.AdvanceFrames(3);
        return view;
    }
    void CloseNotificationScreen(NotificationTopView* view) {
        // Destroys the object without calling a close on the view, so hints have to notice that
        // the screen itself is gone.
        Engine::Object::Destroy(view->gameObject());
        clock.AdvanceFrames(3);
    }
    void LoadActivity(FeedHintActivityModel::Rows rows) {
        activity->LoadRows(rows);
        clock.AdvanceFrames(3);
    }

    // The like anchor is made under the footer and not under the cell. Destroying the cell
    // therefore leaves the anchor alive, and a hint that goes must have followed the cell.
    PostRelationGroupItem* NewCell() {
        Engine::GameObject* cell = Engine::GameObject::CreateUI("Cell", canvasRoot->transform());
        auto* item = cell->AddComponent<PostRelationGroupItem>();
        item->likeTutorialPosRect = Anchor("LikeButton");
        return item;
    }

    // createTapped tells the presenter of a tap made before wiring; a later tap arrives through
    // createSteps.
    void WireNotification(bool createTapped) {
        presenter->SetupNotificationTutorial(*activity, noticeAnchor, viewOpens, createSteps, createTapped);
    }
    // The callback counts openings of the like hint, which tells a hint that was replaced by a new
    // one from a hint that simply stayed.
    void WireLike() {
        presenter->SetupLikeTutorial(cells, likes, [this] { ++shownLikeHints; }, tabs, swipes);
    }

    Engine::ScopedPaths paths;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<PostViewTutorialModel> model;
    std::unique_ptr<Tamsine::User::UserActivityModel> userActivity;
    std::unique_ptr<Tamsine::UserFollowModel> follow;
    // Declared before the activity model, which is given a reference to it, so it outlives that
    // model even by member order.
    Tamsine::TemporaryData temporary;
    std::unique_ptr<FeedHintActivityModel> activity;
    std::unique_ptr<PostViewTutorialPresenter> presenter;
    std::vector<int> tracked;

    // The position sent on the feed streams. It is separate from the swipe count in the record and
    // grows even when that count stands still.
    std::int32_t index = 0;
    Engine::Rx::Subject<std::int32_t> swipes;
    Engine::Rx::Subject<Unit> steps;
    Engine::Rx::Subject<Unit> createSteps;
    Engine::Rx::Subject<UiEvent> tabs;
    Engine::Rx::Subject<Unit> likes;
    // A behaviour subject hands its latest value to a new subscriber, so a cell set before wiring
    // is still seen. It starts with null, meaning no current post.
    Engine::Rx::BehaviorSubject<PostRelationGroupItem*> cells{nullptr};
    Engine::Rx::Subject<NotificationTopView*> viewOpens;
    Engine::Rx::Subject<Unit> profileDone;
    Engine::Rx::Subject<Unit> menuDone;
    Engine::Rx::Subject<Unit> postTaps;
    Engine::Rx::Subject<Unit> ownerless;
    int shownLikeHints = 0;
    Engine::GameObject* footer = nullptr;
    Engine::RectTransform* noticeAnchor = nullptr;
    Engine::RectTransform* profileAnchor = nullptr;
    Engine::RectTransform* menuAnchor = nullptr;
};

using PostViewTutorialPresenterTest = PostViewTutorialFixture;

TEST_F(PostViewTutorialPresenterTest, TheSwipeHintShowsFourOfEveryEightSecondsUntilTheFirstSwipe) {
    Await(presenter->ShowPostSwipeTutorial(swipes, tabs));
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::SwipeText));
    // The looks fall at about 3.8 s, 4.3 s, 8.3 s, 12.3 s, 16.3 s and 20.3 s after opening. Apart
    // from the first they lie about 0.3 s behind a switch, so a few frames of delay do not change
    // the result.
    clock.AdvanceSeconds(3.8);
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::SwipeText));
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(ShownTexts(), Only("(hidden)"));
    for (int period = 1; period <= 2; ++period) {
        SCOPED_TRACE(period);
        clock.AdvanceSeconds(4.0);  // just past 8 s of each period
        EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::SwipeText));
        clock.AdvanceSeconds(4.0);
        EXPECT_EQ(ShownTexts(), Only("(hidden)"));
    }
    // The swipe comes in a hidden half. The overlay must be closed and not just left inactive,
    // since OpenOverlays would still report a hidden one.
    Swipe();
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
    // Two whole periods pass, so a cycle still running would have shown the hint again.
    clock.AdvanceSeconds(16);
    EXPECT_TRUE(OpenOverlays().empty());
    // A later home visit of a user who swiped shows none.
    Await(presenter->ShowPostSwipeTutorial(swipes, tabs));
    EXPECT_TRUE(OpenOverlays().empty());
}

TEST_F(PostViewTutorialPresenterTest, TheSwipeHintAlsoEndsWithATabChangeOrAStepCountedElsewhere) {
    struct Case {
        const char* name;
        std::function<void()> end;
        // Seconds to allow between the ending action and the check that the hint is gone.
        double wait;
    };
    const std::vector<Case> cases{
        {"tab change while shown", [this] { tabs.OnNext(UiEvent::Home); }, 1},
        {"tab change while hidden",
         [this] {
             // Five seconds lie in the hidden half of the first period, from 4 s to 8 s.
             clock.AdvanceSeconds(5);
             tabs.OnNext(UiEvent::Home);
         },
         1},
        // The next period's check finds the step over and closes it.
        {"count moved without a swipe event", [this] { model->IncrementPostSwipeCount(); }, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case raises the swipe count, and a count above zero keeps the hint from
        // showing, so each case begins with an empty record.
        Record() = {};
        Await(presenter->ShowPostSwipeTutorial(swipes, tabs));
        ASSERT_EQ(OpenOverlays().size(), 1u);
        c.end();
        clock.AdvanceSeconds(c.wait);
        EXPECT_TRUE(OpenOverlays().empty());
        // Longer than one eight-second period, so a hint that was hidden but not ended would be
        // caught here.
        clock.AdvanceSeconds(10);
        EXPECT_TRUE(OpenOverlays().empty());
    }
}

TEST_F(PostViewTutorialPresenterTest, TheNotificationHintWaitsForTheCreateButtonAndTracksItsFirstShowingOnce) {
    // The swipe count is still zero in this test. A tap that arrives through the stream is enough
    // by itself, unlike a tap already known at wiring, which also needs a counted swipe.
    WireNotification(false);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(OpenOverlays().empty());
    createSteps.OnNext(Unit{});  // the create button's first tap
    clock.AdvanceFrames(3);
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::NotificationText));
    EXPECT_EQ(tracked, std::vector<int>{62});
    // This flag marks the first showing as spent, and the event goes with the first showing alone.
    EXPECT_TRUE(model->IsTutorialPopShownOnce());
    // Later steps start no second one.
    createSteps.OnNext(Unit{});
    clock.AdvanceFrames(3);
    EXPECT_EQ(OpenOverlays().size(), 1u);

    // The screen opened from it: the hint goes, the notice is marked and the reward waits for the list.
    NotificationTopView* screen = OpenNotificationScreen();
    // One second leaves room for the closing to finish before the screen is checked.
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_TRUE(model->IsOpenNoticeView());
    // Closed with the reward step open: the hint comes back, untracked this time.
    CloseNotificationScreen(screen);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::NotificationText));
    EXPECT_EQ(tracked, std::vector<int>{62});
}

// At wiring, three things must hold together: the create button was tapped, at least one swipe is
// counted and the reward step is open. The last three cases break one of them each.
TEST_F(PostViewTutorialPresenterTest, ATappedCreateButtonAndACountedSwipeShowTheNotificationHintAtOnce) {
    struct Case {
        const char* name;
        std::int32_t count;
        bool createTapped;
        bool rewardOver;
        bool shownAtOnce;
    };
    const std::vector<Case> cases{
        {"tapped and swiped", 1, true, false, true},
        {"tapped, not swiped", 0, true, false, false},
        {"swiped, not tapped", 3, false, false, false},
        {"reward step over", 5, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new presenter per case drops the subscriptions and hints of the one before. The frames
        // after it let an old overlay leave before overlays are counted.
        presenter = std::make_unique<PostViewTutorialPresenter>(Engine::Guid::NewGuid(), *model, *layers);
        clock.AdvanceFrames(3);
        Record() = {};
        Record().PostSwipeCountUntilOpenSharingView = c.count;
        Record().IsRewardActivitySelected = c.rewardOver;
        // The record is filled before wiring because the decision tested here is made from the
        // values found at that moment.
        WireNotification(c.createTapped);
        clock.AdvanceFrames(3);
        EXPECT_EQ(OpenOverlays().size(), c.shownAtOnce ? 1u : 0u);
    }
}

TEST_F(PostViewTutorialPresenterTest, WithoutItsAnchorTheNotificationHintClosesAtOnceAndTracksNothing) {
    Record().PostSwipeCountUntilOpenSharingView = 1;
    presenter->SetupNotificationTutorial(*activity, nullptr, viewOpens, createSteps, true);
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_TRUE(tracked.empty());
    // The showing is not used up by the failed attempt, so the flag is still free for the first
    // hint that really appears.
    EXPECT_FALSE(model->IsTutorialPopShownOnce());

    // An anchor that goes while the hint is up takes the hint with it.
    presenter->SetupNotificationTutorial(*activity, noticeAnchor, viewOpens, createSteps, true);
    clock.AdvanceFrames(3);
    ASSERT_EQ(OpenOverlays().size(), 1u);
    // The record and the streams stay as they are, so the loss of the anchor is the only reason
    // for the hint to go.
    Engine::Object::Destroy(noticeAnchor->gameObject());
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
}

TEST_F(PostViewTutorialPresenterTest, TheRewardToastWaitsForTheListAndEndsOnAChallengeOrAchievementRow) {
    struct Case {
        const char* name;
        // The rows to load, whether they contain something to collect, and the tap that ends the
        // step. The case without a toast has no tap and leaves the function empty.
        FeedHintActivityModel::Rows rows;
        bool toast;
        std::function<void(ActivityListContent&)> open;
    };
    const std::vector<Case> cases{
        {"challenge row opened", ChallengeRows(), true,
         [](ActivityListContent& list) { list.OpenChallenge(Tamsine::Challenge::ChallengeTab::Post); }},
        {"achievement row opened", AchievementRows(), true, [](ActivityListContent& list) { list.OpenAchievement(); }},
        {"no such row", {}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record() = {};
        NotificationTopView* screen = OpenNotificationScreen();
        // The call waits for the list, which is loaded further down. Awaiting it here could hold
        // the test before that load, so the task is let go.
        presenter->ShowActivityRewardTutorial(*activity, screen).Forget();
        clock.AdvanceFrames(3);
        EXPECT_TRUE(OpenOverlays().empty());  // nothing before the list has loaded
        LoadActivity(c.rows);
        EXPECT_EQ(ShownTexts(), c.toast ? Only(PostViewTutorialPresenter::ActivityRewardText) : Strings{});
        // Without a challenge or achievement row there is nothing to point at, and the step is
        // marked done straight away. With one it stays open until the row is opened.
        EXPECT_EQ(model->IsRewardActivitySelected(), !c.toast);
        if (c.open) {
            c.open(*screen->ActivityList());
            clock.AdvanceSeconds(1);
            EXPECT_TRUE(OpenOverlays().empty());
            EXPECT_TRUE(model->IsRewardActivitySelected());
        }
        CloseNotificationScreen(screen);
    }
}

TEST_F(PostViewTutorialPresenterTest, TheRewardToastGoesWithItsScreenAndAScreenGoneBeforeTheListShowsNone) {
    NotificationTopView* screen = OpenNotificationScreen();
    presenter->ShowActivityRewardTutorial(*activity, screen).Forget();
    LoadActivity(ChallengeRows());
    ASSERT_EQ(OpenOverlays().size(), 1u);
    CloseNotificationScreen(screen);
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
    // Losing the screen closes the toast but does not count as collecting the reward, so the step
    // can be offered on a later visit.
    EXPECT_FALSE(model->IsRewardActivitySelected());

    NotificationTopView* unloaded = OpenNotificationScreen();
    presenter->ShowActivityRewardTutorial(*activity, unloaded).Forget();
    clock.AdvanceFrames(3);
    // The screen goes while the call is still waiting for the list. The rows that load next must
    // not bring a toast for a view that no longer exists.
    CloseNotificationScreen(unloaded);
    LoadActivity(ChallengeRows());
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_FALSE(model->IsRewardActivitySelected());

    // Started twice for one screen (the home's trigger and the hint's own): one toast.
    NotificationTopView* twice = OpenNotificationScreen();
    presenter->ShowActivityRewardTutorial(*activity, twice).Forget();
    presenter->ShowActivityRewardTutorial(*activity, twice).Forget();
    // Both calls are waiting when the list arrives, so this one load could release two toasts; one
    // overlay shows that the second start was dropped.
    LoadActivity(ChallengeRows());
    EXPECT_EQ(OpenOverlays().size(), 1u);
    CloseNotificationScreen(twice);
}

TEST_F(PostViewTutorialPresenterTest, TheLikeHintFollowsTheCurrentPostAfterTheRewardStepUntilALike) {
    PostRelationGroupItem* first = NewCell();
    PostRelationGroupItem* second = NewCell();
    // Wired while cells still holds null, so a feed without a current post is covered as well.
    WireLike();
    cells.OnNext(first);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(OpenOverlays().empty());  // the reward step is still open

    model->SetRewardActivitySelected();
    // The same cell is sent again because the presenter looks at the step when a cell is
    // announced; the first announcement came too early.
    cells.OnNext(first);
    clock.AdvanceFrames(3);
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::LikeText));
    // The announcement before the reward step must not have called back, so the count is 1 and not
    // 2.
    EXPECT_EQ(shownLikeHints, 1);
    // The next post: the old hint goes and one comes on the new post.
    cells.OnNext(second);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::LikeText));
    EXPECT_EQ(shownLikeHints, 2);
    // A tab change closes it without ending the step.
    tabs.OnNext(UiEvent::Home);
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_FALSE(model->IsLikeOnce());

    cells.OnNext(first);
    clock.AdvanceFrames(3);
    ASSERT_EQ(OpenOverlays().size(), 1u);
    // Only the stream is fed and LikePost is not called, so it is the presenter that marks the
    // like step as done.
    likes.OnNext(Unit{});
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_TRUE(model->IsLikeOnce());
    // A new post would have opened a hint a moment ago; with the step over it opens none.
    cells.OnNext(second);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(OpenOverlays().empty());
}

TEST_F(PostViewTutorialPresenterTest, TheLikeHintGoesWithItsCell) {
    model->SetRewardActivitySelected();
    PostRelationGroupItem* cell = NewCell();
    // Makes the cell the current one before the hint is asked for directly, so the stream and the
    // cell argument agree.
    cells.OnNext(cell);
    Await(presenter->ShowLikeTutorial(cells, cell, likes, tabs));
    ASSERT_EQ(OpenOverlays().size(), 1u);
    Engine::Object::Destroy(cell->gameObject());
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
    // A recycled or removed post ends this hint but not the step, which stays open for the next
    // post.
    EXPECT_FALSE(model->IsLikeOnce());
}

TEST_F(PostViewTutorialPresenterTest, ThreeFeedEventsAfterTheRewardStepEndTheLikeStepWithoutALike) {
    WireLike();
    FeedEvent();
    FeedEvent();  // before the reward step: not counted
    model->SetRewardActivitySelected();
    // Counting begins here: the two earlier events are ignored, the two below leave the step open
    // and the third ends it. FeedEvent does not touch the stored swipe count, so the presenter
    // keeps this tally apart from it.
    FeedEvent();
    FeedEvent();
    EXPECT_FALSE(model->IsLikeOnce());
    FeedEvent();
    EXPECT_TRUE(model->IsLikeOnce());
}

TEST_F(PostViewTutorialPresenterTest, TheSharingViewShowsTheCaptureHintThenTheItemListHint) {
    // Registered before the first AddAsync, which creates the sharing view through the layers.
    PostSharingView::RegisterTemplate();
    struct Case {
        const char* name;
        bool shopPost;
        bool shareClicked;
        const char* text;
    };
    const std::vector<Case> cases{
        {"first view", false, false, PostViewTutorialPresenter::CaptureText},
        {"after a capture", false, true, PostViewTutorialPresenter::ItemListText},
        {"shop post", true, false, PostViewTutorialPresenter::ItemListText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record() = {};
        // Decides which hint is due. With no capture made the capture hint comes first, with one
        // made the item list is next, and a shop post goes to the item list whatever this flag
        // says.
        Record().IsClickShareButtonOnce = c.shareClicked;
        auto* view = Await(layers->AddAsync<PostSharingView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::PostSharingView));
        ASSERT_NE(view, nullptr);
        view->SetIsShopPost(c.shopPost);
        Await(presenter->ShowPostSharingTutorial(view));
        EXPECT_EQ(ShownTexts(), Only(c.text));
        // One side is made a string so that the characters are compared and not the addresses of
        // two literals.
        const bool capture = std::string(c.text) == PostViewTutorialPresenter::CaptureText;
        UiKitTest::Click(capture ? view->takeImageButton.Get() : view->itemListButton.Get());
        clock.AdvanceSeconds(1);
        EXPECT_TRUE(OpenOverlays().empty());
        // On the shop post the item list is tapped without a capture, so the share flag stays
        // false: false for capture or false for shareClicked. Finishing one step must not finish
        // the other.
        EXPECT_EQ(model->IsClickShareButtonOnce(), capture || c.shareClicked);
        EXPECT_EQ(model->IsLookUsingItemListOnce(), !capture);
        view->Close(true);
        clock.AdvanceFrames(3);
    }
    // Both done: nothing more on a sharing view.
    Record().IsClickShareButtonOnce = true;
    // The last case left the item list step done and the line above marks the capture step done,
    // so neither hint is due on this view.
    auto* view = Await(layers->AddAsync<PostSharingView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::PostSharingView));
    Await(presenter->ShowPostSharingTutorial(view));
    EXPECT_TRUE(OpenOverlays().empty());

    // The view's closing takes an open hint with it.
    Record().IsClickShareButtonOnce = false;
    // With the capture flag cleared again the same view, which is not marked as a shop post, gets
    // the capture hint once more.
    Await(presenter->ShowPostSharingTutorial(view));
    ASSERT_EQ(OpenOverlays().size(), 1u);
    view->Close(false);
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
    // The hint went with the view and without a tap on the button, so the capture step is still
    // open.
    EXPECT_FALSE(model->IsClickShareButtonOnce());
}

// Which hints a feed event opens, by the swipe count it finds and the steps already done.
struct ThresholdCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // The swipe count the feed event finds. It is written straight to the record, because a swipe
    // would raise it by one and test the neighbouring value.
    std::int32_t count;
    bool rewardOver;
    bool profileViewed;
    Strings shown;
};

// Adds a parameter to the same fixture, so every case gets its own record, presenter and canvas.
class PostViewTutorialThresholdTest : public PostViewTutorialFixture,
                                      public testing::WithParamInterface<ThresholdCase> {};

TEST_P(PostViewTutorialThresholdTest, AFeedEventOpensTheHintsItsCountHasReached) {
    const ThresholdCase& c = GetParam();
    Record().PostSwipeCountUntilOpenSharingView = c.count;
    Record().IsRewardActivitySelected = c.rewardOver;
    Record().IsOpenProfileView = c.profileViewed;
    // Wired as the home scene wires them for these steps.
    if (!c.profileViewed) presenter->SetupOpenProfileTutorial(swipes, profileDone, profileAnchor);
    presenter->SetupPostSharingTutorial(steps, postTaps, ownerless);
    // The filter looks at the record when an event passes and not at wiring, so the side-menu step
    // begins to receive events as soon as the profile has been viewed.
    presenter->SetupSubMenuTutorial(steps.Where([this](Unit) { return model->IsOpenProfileView(); }), menuDone,
                                    menuAnchor);
    // A FeedEvent and not a Swipe, so the count stays at the value of the case.
    FeedEvent();
    EXPECT_EQ(ShownTexts(), c.shown);
}

// The cases sit on both sides of each limit. The profile hint needs 5 and a finished reward step,
// the share hint shows from 10 to 15, and the side menu comes from 20 up to INT32_MAX. Until the
// profile has been viewed its hint is the one shown, even at 10 or 20.
INSTANTIATE_TEST_SUITE_P(
    Counts, PostViewTutorialThresholdTest,
    testing::Values(ThresholdCase{"four", 4, true, false, {}},
                    ThresholdCase{"five", 5, true, false, {PostViewTutorialPresenter::ProfileText}},
                    ThresholdCase{"five_reward_open", 5, false, false, {}},
                    ThresholdCase{"nine_profile_seen", 9, true, true, {}},
                    ThresholdCase{"ten", 10, true, true, {PostViewTutorialPresenter::ShareText}},
                    ThresholdCase{"ten_profile_not_seen", 10, true, false, {PostViewTutorialPresenter::ProfileText}},
                    ThresholdCase{"fifteen", 15, true, true, {PostViewTutorialPresenter::ShareText}},
                    ThresholdCase{"sixteen", 16, true, true, {}},
                    ThresholdCase{"nineteen", 19, true, true, {}},
                    ThresholdCase{"twenty", 20, true, true, {PostViewTutorialPresenter::SubMenuText}},
                    ThresholdCase{"twenty_profile_not_seen", 20, true, false, {PostViewTutorialPresenter::ProfileText}},
                    ThresholdCase{"int_max", INT32_MAX, true, true, {PostViewTutorialPresenter::SubMenuText}}),
    [](const testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

TEST_F(PostViewTutorialPresenterTest, TheShareHintShowsForThreeSecondsOneAtATimeAndEndsPastFifteen) {
    Record().IsOpenProfileView = true;
    Record().IsRewardActivitySelected = true;
    // One below the first share count, so the next swipe crosses the limit.
    Record().PostSwipeCountUntilOpenSharingView = 9;
    presenter->SetupPostSharingTutorial(steps, postTaps, ownerless);
    Swipe();  // 10
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::ShareText));
    Swipe();  // 11 while it is up: still one
    EXPECT_EQ(OpenOverlays().size(), 1u);
    // Just past the three seconds. The swipe to 11 came in while the hint was up and neither
    // opened a second one nor sent a second event.
    clock.AdvanceSeconds(3.2);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_EQ(tracked, std::vector<int>{39});
    // A post tap, or a swipe onto a post without owner, closes it early.
    for (Engine::Rx::Subject<Unit>* closer : {&postTaps, &ownerless}) {
        Swipe();
        ASSERT_EQ(OpenOverlays().size(), 1u);
        closer->OnNext(Unit{});
        // Half a second is far less than the three the hint would stay by itself, so it was the
        // signal that closed it.
        clock.AdvanceSeconds(0.5);
        EXPECT_TRUE(OpenOverlays().empty());
    }
    Swipe();  // 14
    clock.AdvanceSeconds(3.2);
    Swipe();  // 15
    clock.AdvanceSeconds(3.2);
    // Five events for the hints opened at 10, 12, 13, 14 and 15; the swipe to 11 opened none.
    EXPECT_EQ(tracked, (std::vector<int>{39, 39, 39, 39, 39}));
    Swipe();  // 16 ends the step for good
    // Puts the count back inside the range. The swipe below makes it 13, which would open a hint
    // if the step could start again.
    Record().PostSwipeCountUntilOpenSharingView = 12;
    Swipe();
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_EQ(tracked.size(), 5u);
}

TEST_F(PostViewTutorialPresenterTest, TheProfileAndSideMenuHintsStayUntilTheirScreenOpens) {
    Record().IsRewardActivitySelected = true;
    Record().PostSwipeCountUntilOpenSharingView = 4;
    presenter->SetupOpenProfileTutorial(swipes, profileDone, profileAnchor);
    // The same signal finishes the step further down. It counts only while the profile hint is up,
    // so here it must change nothing.
    profileDone.OnNext(Unit{});  // the own profile without the hint: not the step
    EXPECT_FALSE(model->IsOpenProfileView());
    Swipe();  // the fifth
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::ProfileText));
    EXPECT_TRUE(presenter->HasProfileTutorialLayer());
    EXPECT_EQ(tracked, std::vector<int>{40});
    // Unlike the share hint this one has no time limit; thirty seconds must not close it.
    clock.AdvanceSeconds(30);
    EXPECT_TRUE(presenter->HasProfileTutorialLayer());
    profileDone.OnNext(Unit{});
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(presenter->HasProfileTutorialLayer());
    EXPECT_TRUE(model->IsOpenProfileView());
    // The count still stands at 5, so the finished step alone keeps the hint away.
    FeedEvent();
    EXPECT_TRUE(OpenOverlays().empty());

    Record().PostSwipeCountUntilOpenSharingView = 19;
    // Wired to the unfiltered step stream, since the profile has already been viewed in this test.
    presenter->SetupSubMenuTutorial(steps, menuDone, menuAnchor);
    // An event at 19 opens nothing, so it is the count and not the wiring that brings the hint.
    FeedEvent();
    EXPECT_TRUE(OpenOverlays().empty());
    Swipe();  // the twentieth
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::SubMenuText));
    clock.AdvanceSeconds(30);
    EXPECT_EQ(OpenOverlays().size(), 1u);
    menuDone.OnNext(Unit{});
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_TRUE(model->IsOpenSubMenu());
    // The list is the same as after the profile hint: the side-menu hint sends no event when it
    // shows.
    EXPECT_EQ(tracked, std::vector<int>{40});
}

TEST_F(PostViewTutorialPresenterTest, DisposalClosesEveryHintAtOnceAndSavesOrTracksNothingMore) {
    Record().IsRewardActivitySelected = true;
    Record().IsOpenProfileView = false;
    Record().PostSwipeCountUntilOpenSharingView = 5;
    presenter->SetupOpenProfileTutorial(swipes, profileDone, profileAnchor);
    PostRelationGroupItem* cell = NewCell();
    // Set before WireLike on purpose. The behaviour subject hands the cell over at wiring, and
    // with the reward step done the like hint can open from it.
    cells.OnNext(cell);
    WireLike();
    FeedEvent();
    ASSERT_EQ(OpenOverlays().size(), 2u);  // profile and like
    const std::vector<int> before = tracked;
    presenter->Dispose();
    // A single frame is allowed, where other closings in these tests get longer, so disposal may
    // not leave a hint fading out.
    clock.AdvanceFrames(1);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_FALSE(presenter->HasProfileTutorialLayer());
    // Replays the signals that would otherwise finish steps: a like, a profile visit and the three
    // feed events that end the like step. None may reach the record through a disposed presenter.
    likes.OnNext(Unit{});
    profileDone.OnNext(Unit{});
    FeedEvent();
    FeedEvent();
    FeedEvent();
    EXPECT_FALSE(model->IsLikeOnce());
    EXPECT_FALSE(model->IsOpenProfileView());
    EXPECT_EQ(tracked, before);

    // Every operation after disposal shows nothing.
    Await(presenter->ShowPostSwipeTutorial(swipes, tabs));
    // The calls below must also come to an end after disposal; the awaited ones would hold the
    // test if they did not.
    presenter->ShowPostShareTutorial().Forget();
    Await(presenter->ShowProfileTutorial(profileAnchor));
    Await(presenter->ShowSubMenuTutorial(menuAnchor));
    clock.AdvanceFrames(3);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_EQ(tracked, before);
}

TEST_F(PostViewTutorialPresenterTest, DisposalOrDestructionWhileAHintOpensLeavesNothingOnScreen) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        if (!presenter)
            presenter = std::make_unique<PostViewTutorialPresenter>(Engine::Guid::NewGuid(), *model, *layers);
        // The task is kept and not awaited, so the lines below run without waiting for it to
        // finish.
        auto opening = presenter->ShowProfileTutorial(profileAnchor);
        if (destroy)
            presenter.reset();
        else
            presenter->Dispose();
        clock.AdvanceSeconds(1);
        EXPECT_TRUE(OpenOverlays().empty());
        // The profile hint sends an event when it shows, so an empty list means that no showing
        // got that far.
        EXPECT_TRUE(tracked.empty());
    }
}

TEST_F(PostViewTutorialPresenterTest, ThePresenterMayBeDestroyedInsideItsOwnCallbacks) {
    model->SetRewardActivitySelected();
    PostRelationGroupItem* cell = NewCell();
    // The callback destroys the presenter from inside the presenter's own hint code. Whatever runs
    // after the callback must not touch the presenter's members.
    presenter->SetupLikeTutorial(cells, likes, [this] { presenter.reset(); }, tabs, swipes);
    cells.OnNext(cell);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(presenter, nullptr);
    EXPECT_TRUE(OpenOverlays().empty());
    // Both streams speak again with no presenter left. A subscription that had outlived it would
    // run on a destroyed object or mark the like step.
    likes.OnNext(Unit{});
    cells.OnNext(cell);
    clock.AdvanceFrames(3);
    EXPECT_FALSE(model->IsLikeOnce());

    // Destroyed by a tracked event's observer while the profile hint sets up.
    presenter = std::make_unique<PostViewTutorialPresenter>(Engine::Guid::NewGuid(), *model, *layers);
    // Replaces the recording observer, so nothing is added to tracked from here on. The fixture's
    // destructor clears this one as well.
    Tamsine::UserEventTracker::SetEventObserver([this](UserEvent, std::string_view) { presenter.reset(); });
    // This time the destruction comes out of the tracking call, at a different point of the
    // opening than the callback above.
    presenter->ShowProfileTutorial(profileAnchor).Forget();
    clock.AdvanceSeconds(1);
    EXPECT_EQ(presenter, nullptr);
    EXPECT_TRUE(OpenOverlays().empty());
}

// The feed from a new user's first home visit to the side-menu hint, with the home's count rules.
class PostViewTutorialJourneyTest : public PostViewTutorialFixture {
protected:
    // As the home counts: stuck at 1 until the create button and a like, frozen while the profile
    // hint is up, and no more once the side menu was opened.
    void HomeSwipe() {
        // Read before any counting, so the very first swipe is not held back. From 0 the count
        // goes to 1, and the next call finds swiped true and stops there until the button is
        // tapped and a post liked.
        const bool swiped = model->IsSwipePostFirst();
        const bool stuck = (swiped && !createTapped) || (swiped && model->GetLikeCount() <= 0) ||
                           (presenter && presenter->HasProfileTutorialLayer());
        if (!model->IsOpenSubMenu() && !stuck) model->IncrementPostSwipeCount();
        // The event goes out even when the count is held, as the feed still moves on. Hints must
        // cope with several events at the same count.
        FeedEvent();
    }
    // The home's own knowledge of the tap. A test sets it together with createSteps, since the
    // presenter learns of the tap from the stream alone.
    bool createTapped = false;
};

TEST_F(PostViewTutorialJourneyTest, EachHintOpensAtItsStepWithItsTextAndTrackedEvent) {
    PostRelationGroupItem* cell = NewCell();
    cells.OnNext(cell);
    presenter->ShowPostSwipeTutorial(swipes, tabs).Forget();
    WireNotification(false);
    WireLike();
    presenter->SetupOpenProfileTutorial(swipes, profileDone, profileAnchor);
    presenter->SetupPostSharingTutorial(steps, postTaps, ownerless);
    presenter->SetupSubMenuTutorial(steps.Where([this](Unit) { return model->IsOpenProfileView(); }), menuDone,
                                    menuAnchor);
    clock.AdvanceFrames(3);
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::SwipeText));

    HomeSwipe();
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
    // Two more positions pass without counting. They also come before the reward step ends, so
    // they do not use up any of the three events of the like step.
    HomeSwipe();
    HomeSwipe();
    EXPECT_EQ(model->GetPostSwipeCount(), 1);  // the create button was never tapped
    EXPECT_TRUE(OpenOverlays().empty());

    createTapped = true;
    createSteps.OnNext(Unit{});
    clock.AdvanceFrames(3);
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::NotificationText));
    NotificationTopView* screen = OpenNotificationScreen();
    // The wired notification hint may start the same step when the screen opens, so this second
    // start also checks that one toast appears.
    presenter->ShowActivityRewardTutorial(*activity, screen).Forget();  // the home's own trigger
    LoadActivity(ChallengeRows());
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::ActivityRewardText));
    screen->ActivityList()->OpenChallenge(Tamsine::Challenge::ChallengeTab::Post);
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(model->IsRewardActivitySelected());
    CloseNotificationScreen(screen);
    // With the reward step done the notification hint does not come back when the screen closes,
    // unlike a screen left without opening a row.
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());

    // Back on the feed: the like hint on the post on screen; the like ends it and counts.
    cells.OnNext(cell);
    clock.AdvanceFrames(3);
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::LikeText));
    likes.OnNext(Unit{});
    // The stream ends the hint's step, while this call raises the like count that HomeSwipe looks
    // at. Without it the count would stay at 1 and the loop below would not end.
    model->LikePost();
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(model->IsLikeOnce());
    EXPECT_TRUE(OpenOverlays().empty());

    while (model->GetPostSwipeCount() < 4) HomeSwipe();
    EXPECT_TRUE(OpenOverlays().empty());
    HomeSwipe();  // the fifth
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::ProfileText));
    HomeSwipe();
    HomeSwipe();
    EXPECT_EQ(model->GetPostSwipeCount(), 5);  // frozen while the profile hint is up
    // Closing the profile hint also lifts the hold on the count, which moves on from 5.
    profileDone.OnNext(Unit{});
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(model->IsOpenProfileView());

    std::vector<std::int32_t> shareCounts;
    // One swipe per pass, and then 3.2 s for a share hint to run out, so the next count can open
    // its own. Without that wait a hint still up would be recorded for counts that opened none.
    while (model->GetPostSwipeCount() < 20) {
        HomeSwipe();
        if (!ShownTexts().empty() && ShownTexts() == Only(PostViewTutorialPresenter::ShareText))
            shareCounts.push_back(model->GetPostSwipeCount());
        clock.AdvanceSeconds(3.2);
    }
    EXPECT_EQ(shareCounts, (std::vector<std::int32_t>{10, 11, 12, 13, 14, 15}));
    // The pass that reached 20 also waited 3.2 s, and the side-menu hint is still there because it
    // has no time limit.
    EXPECT_EQ(ShownTexts(), Only(PostViewTutorialPresenter::SubMenuText));
    menuDone.OnNext(Unit{});
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(model->IsOpenSubMenu());
    // The opened side menu stops the counting for good, so this swipe leaves the count at 20 and
    // brings no hint.
    HomeSwipe();
    EXPECT_EQ(model->GetPostSwipeCount(), 20);
    EXPECT_TRUE(OpenOverlays().empty());
    // One event for the notification hint, one for the profile and six for the share hints at 10
    // to 15. The swipe, reward, like and side-menu hints add none.
    EXPECT_EQ(tracked, (std::vector<int>{62, 40, 39, 39, 39, 39, 39, 39}));
}

// Lays the picture helpers over the same fixture, so a test can drive the presenter and take shots
// of the canvas it draws on.
class PostViewTutorialPictureTest : public ScreenText::ViewPictures<PostViewTutorialFixture> {
protected:
    PostViewTutorialPictureTest() : ViewPictures("feedtutorial_", 30) {}
};

TEST_F(PostViewTutorialPictureTest, TheCentredTailedAndToastHintsAreDrawnWithTheirTexts) {
    Await(presenter->ShowPostSwipeTutorial(swipes, tabs));
    // The swipe text is looked for in three pieces, so the check does not depend on how they are
    // joined on screen.
    EXPECT_TRUE(ScreenText::Shows(Shot("swipe"), {"このサービスではみんなに", "上にスワイプしてみんなのコーデを",
                                                  "見てみましょう"}));
    // Ends the swipe hint before the next one opens, so each picture holds a single hint.
    Swipe();
    clock.AdvanceSeconds(1);

    NotificationTopView* screen = OpenNotificationScreen();
    presenter->ShowActivityRewardTutorial(*activity, screen).Forget();
    LoadActivity(AchievementRows());
    ASSERT_EQ(OpenOverlays().size(), 1u);
    EXPECT_TRUE(ScreenText::Shows(Shot("reward"), {"報酬を獲得しましょう"}));
    // Takes the toast away with its screen; no row is opened, so the reward step stays open, which
    // the direct call below does not mind.
    CloseNotificationScreen(screen);
    clock.AdvanceSeconds(1);

    // The footer's profile button, right of the middle near the bottom.
    profileAnchor->SetSizeDelta({80, 80});
    // The fixture leaves its anchors without a set place. This hint is drawn in relation to its
    // anchor, so the button gets a size and position before the hint opens.
    profileAnchor->SetAnchoredPosition({560, 120});
    Await(presenter->ShowProfileTutorial(profileAnchor));
    ASSERT_EQ(OpenOverlays().size(), 1u);
    EXPECT_TRUE(ScreenText::Shows(Shot("profile"), {"あなたのプロフィールを確認"}));
}

}  // namespace PostViewTutorialTesting
