/*
 * Tests the presenter of the new post menu: it opens a single NewPostView on the layer, fills in
 * the draft count and the campaign mark, publishes each chosen type and then tracks it. Published
 * choices, stream ends and tracked events share one list of strings, so a test can compare their
 * order as well as their content; closings are only counted. Opening returns a task the tests
 * await. After a close they advance the clock before they count the menus left on the layer.
 */
#include "app/newpost/Presenter.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/define/UserEvent.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/draft/PostDraftAccessor.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/home/NewPostView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/platform/ClientPackage.h"
#include "engine/scene/GameObject.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/app/tracking/StartTrackers.h"

namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UserEvent;
using Tamsine::Coord::EditMode;
using Tamsine::NewPost::Presenter;
using Tamsine::UI::NewPostType;
using Tamsine::UI::NewPostView;

// Answers IsExistValidCampaign from `running` and counts the questions.
class CampaignMaster final : public Tamsine::Master::ITagCampaignMaster {
public:
    std::vector<Campaign> All() const override { return {}; }
    std::vector<Campaign> GetValidCampaigns() const override { return {}; }
    Campaign GetValidCampaign(std::int64_t) const override { return nullptr; }
    std::int64_t GetNextChangeValidTime() const override { return 0; }
    bool IsExistValidCampaign() const override {
        ++asked;
        return running;
    }
    bool running = false;
    // Mutable because the counting happens inside a const override.
    mutable int asked = 0;
};

// The presenter over the layer facade and a local database; everything it publishes and tracks
// goes into one log, in order.
class NewPostPresenterTest : public UiKitTest::UiKitFixture {
protected:
    NewPostPresenterTest() {
        Tamsine::TimeUtility::ResetAllForTesting();
        NewPostView::RegisterTemplate();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("newpost-user");
        // Events reach the observer only once the trackers have started.
        TrackingTesting::StartUserEventTrackers(clock);
        Tamsine::UserEventTracker::SetEventObserver([this](UserEvent e, std::string_view value) {
            // The value is appended only when there is one, so event 9 without a value is logged
            // as "track 9".
            log.push_back("track " + std::to_string(static_cast<int>(e)) + (value.empty() ? "" : " " + std::string(value)));
        });
        // Comes last because it dereferences db and hands the accessor to the presenter.
        Build();
    }
    ~NewPostPresenterTest() override {
        // The observer and the subscriptions capture this, so they are removed before the rest is
        // torn down. The presenter then goes before the layers and the database it was given. The
        // clock advances while db still exists, so work left queued by the disposals can run
        // against it.
        Tamsine::UserEventTracker::SetEventObserver({});
        Tamsine::UserEventTracker::ResetForTesting();
        listening.Dispose();
        presenter.reset();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // Can be called again by a test that has ended its presenter. The new subscriptions are added
    // to listening, so such a test clears the old ones first.
    void Build() {
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, db->PostDraftAccessor(), &campaigns);
        listening.Add(presenter->NewPostObs().Subscribe(
            [this](const Presenter::NewPostChoice& choice) {
                log.push_back("choice " + Engine::Enums::ToString(choice.first) + " " +
                              Engine::Enums::ToString(choice.second));
                // Runs after the choice is logged, so a hook that destroys the presenter finds the
                // choice already in the log, ahead of the stream ends.
                if (onChoice) onChoice();
            },
            [this] { log.push_back("choices end"); }));
        listening.Add(presenter->ClosedObservable().Subscribe([this](const Engine::Rx::Unit&) { ++closings; },
                                                              [this] { log.push_back("closings end"); }));
    }

    // Adds count drafts to those already stored. Zero saves nothing, and a negative count fails
    // the last check, since the loop cannot remove any. A failed ASSERT leaves only this helper,
    // not the calling test.
    void SaveDrafts(int count) {
        const int before = db->PostDraftAccessor().GetCollectionCount();
        for (int i = 0; i < count; ++i) {
            clock.AdvanceFrames(2);
            Tamsine::SaveData::PostTempDraftData working;
            working.CurrentType = NewPostType::Avatar;
            ASSERT_TRUE(db->PostDraftAccessor().UpdatePostDrafts({working}, std::nullopt));
        }
        ASSERT_EQ(db->PostDraftAccessor().GetCollectionCount(), before + count);
    }

    NewPostView* Open() { return Keep(Await(presenter->Open())); }
    // Counts the menus on the layer whoever opened them, whereas IsOpen on the presenter speaks
    // only of its own.
    std::size_t MenusOnLayer() { return layers->GetAll<NewPostView>(LayerType::Front, SubLayerType::NewPostView).size(); }
    static void Tap(Engine::Button* button) {
        // The flag is static, so one left set by an earlier tap would carry over into this one.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }
    // A null component counts as not shown, and so does one that is active itself under an
    // inactive parent.
    static bool Shown(Engine::Component* component) {
        return component && component->gameObject()->activeInHierarchy();
    }

    // The presenter gets its address, so it must outlive the presenter; being declared earlier, it
    // does.
    CampaignMaster campaigns;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Presenter> presenter;
    Engine::CompositeDisposable listening;
    std::vector<std::string> log;
    // Empty unless a test sets it to act in the middle of a choice.
    std::function<void()> onChoice;
    int closings = 0;
};

TEST_F(NewPostPresenterTest, TheMenuShowsTheDraftCountAndTheCampaignMarkReadOncePerOpening) {
    struct Case {
        int drafts;
        bool campaign;
    };
    for (const Case c : {Case{0, false}, Case{3, true}}) {
        SCOPED_TRACE(c.drafts);
        // Tops the store up to the case's count. The first round adds 0 and later leaves one draft
        // behind, so the second adds 3 - 1 = 2.
        SaveDrafts(c.drafts - db->PostDraftAccessor().GetCollectionCount());
        campaigns.running = c.campaign;
        // Reset in each round, so the 1 expected below stands for a single question in this
        // opening, including the time after the flag is flipped.
        campaigns.asked = 0;
        NewPostView* view = Open();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(presenter->IsOpen());
        EXPECT_TRUE(Shown(view->draftBtn.Get()));
        EXPECT_EQ(view->draftBtnText->text(), "下書き(" + std::to_string(c.drafts) + ")");
        EXPECT_EQ(view->campaignObject->activeSelf(), c.campaign);
        // Neither is read again while the menu stays open.
        campaigns.running = !c.campaign;
        // Saves one more draft behind the open menu, which makes 1 in the first round and 4 in the
        // second, while the label must stay at 0 and 3.
        SaveDrafts(c.drafts + 1 - db->PostDraftAccessor().GetCollectionCount());
        clock.AdvanceSeconds(1);
        EXPECT_EQ(view->campaignObject->activeSelf(), c.campaign);
        EXPECT_EQ(view->draftBtnText->text(), "下書き(" + std::to_string(c.drafts) + ")");
        EXPECT_EQ(campaigns.asked, 1);
        // The menu has to be off the layer before the next round, because one still there would
        // block that opening.
        presenter->Close();
        clock.AdvanceSeconds(1);
    }
}

TEST_F(NewPostPresenterTest, WithoutACampaignMasterTheMarkStaysHidden) {
    // The assignment destroys the fixture's presenter, whose subscribers see their streams end;
    // the new one has no subscribers here.
    presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, db->PostDraftAccessor(), nullptr);
    NewPostView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->campaignObject->activeSelf());
}

TEST_F(NewPostPresenterTest, AnUnreadableDraftStoreStillGivesAWorkingMenu) {
    // The factory throws when the collection is asked for, as a damaged database would. The menu
    // must then open with a count of 0 and working buttons.
    Tamsine::SaveData::PostDraftAccessor broken(
        []() -> Tamsine::SaveData::TypedCollection<Tamsine::SaveData::PostDraftData> {
            throw std::runtime_error("database disk image is malformed");
        });
    presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, broken, &campaigns);
    // Replacing the presenter logged the ends of the old streams, which do not belong to this
    // check.
    log.clear();
    listening.Add(presenter->NewPostObs().Subscribe([this](const Presenter::NewPostChoice& choice) {
        log.push_back("choice " + Engine::Enums::ToString(choice.first));
    }));
    NewPostView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->draftBtnText->text(), "下書き(0)");
    Tap(view->TypeButton(NewPostType::Draft));
    EXPECT_EQ(log, std::vector<std::string>{"choice Draft"});
    // The presenter was given the local accessor above, so it must go before that leaves scope.
    presenter.reset();
}

TEST_F(NewPostPresenterTest, EveryChoiceIsPublishedWithAvatarOrRoomThenTrackedWhenItsKindHasAnEvent) {
    struct Case {
        NewPostType type;
        std::optional<UserEvent> event;
    };
    SaveDrafts(1);
    NewPostView* view = Open();
    ASSERT_NE(view, nullptr);
    // Multi and Draft have no event, so after a tap on them the log must hold the choice alone.
    for (const Case c : {Case{NewPostType::Avatar, UserEvent::PostBtnAvatar},
                         Case{NewPostType::Choice, UserEvent::PostBtnChoice},
                         Case{NewPostType::History, UserEvent::PostBtnHistory}, Case{NewPostType::Multi, std::nullopt},
                         Case{NewPostType::Draft, std::nullopt}}) {
        SCOPED_TRACE(Engine::Enums::ToString(c.type));
        log.clear();
        Tap(view->TypeButton(c.type));
        std::vector<std::string> expected{"choice " + Engine::Enums::ToString(c.type) + " AvatarOrRoom"};
        if (c.event) expected.push_back("track " + std::to_string(static_cast<int>(*c.event)));
        // Comparing the whole log fixes the order, choice before event, and rules out a second
        // entry for the same tap. The menu stays open between the rounds, so every tap uses the
        // same view.
        EXPECT_EQ(log, expected);
        // Closing is the subscriber's business.
        EXPECT_TRUE(presenter->IsOpen());
        EXPECT_EQ(closings, 0);
    }
    // Pins the number itself: the strings above are computed from the same enum and would not
    // notice it changing.
    EXPECT_EQ(static_cast<int>(UserEvent::PostBtnAvatar), 9);
}

TEST_F(NewPostPresenterTest, ASecondOpenWhileOpeningOrOpenYieldsNoneAndChangesNothing) {
    Engine::Task<NewPostView*> first = presenter->Open();
    // Called before the first task is awaited, so it can meet a menu that is still loading; the
    // third call below meets one already open.
    Engine::Task<NewPostView*> second = presenter->Open();
    NewPostView* view = Keep(Await(std::move(first)));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Await(std::move(second)), nullptr);
    EXPECT_EQ(Await(presenter->Open()), nullptr);
    EXPECT_EQ(MenusOnLayer(), 1u);
    EXPECT_EQ(presenter->View(), view);
    // The refused openings must not read the campaign state again.
    EXPECT_EQ(campaigns.asked, 1);
    // Choices still go out once each.
    Tap(view->TypeButton(NewPostType::Multi));
    EXPECT_EQ(log, std::vector<std::string>{"choice Multi AvatarOrRoom"});
}

TEST_F(NewPostPresenterTest, AMenuOfTheKindOpenedElsewhereOnTheLayerBlocksTheOpening) {
    // Added through the layer facade, so the presenter knows nothing of this view.
    NewPostView* other = Keep(Await(layers->AddFirstAsync<NewPostView>(LayerType::Front, SubLayerType::NewPostView)));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Await(presenter->Open()), nullptr);
    EXPECT_FALSE(presenter->IsOpen());
    // Zero shows that the opening is refused before the campaign state is read.
    EXPECT_EQ(campaigns.asked, 0);
    // This menu is not wired to the presenter, so its taps must publish and track nothing.
    Tap(other->TypeButton(NewPostType::Avatar));
    EXPECT_TRUE(log.empty());
    // Once that one has gone the presenter opens its own.
    other->Close(true);
    clock.AdvanceSeconds(1);
    EXPECT_NE(Open(), nullptr);
}

TEST_F(NewPostPresenterTest, CloseWithoutAMenuDoesNothingAndWithOneClosesItOnce) {
    presenter->Close();
    EXPECT_EQ(closings, 0);
    NewPostView* view = Open();
    ASSERT_NE(view, nullptr);
    presenter->Close();
    // The second call finds no menu and must not add another closing.
    presenter->Close();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(closings, 1);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(MenusOnLayer(), 0u);
    // Checked again once the view has left the layer, in case its end were reported as a second
    // closing.
    EXPECT_EQ(closings, 1);
    // A menu the user closes is forgotten too, and the next opening makes a new one.
    view = Open();
    ASSERT_NE(view, nullptr);
    Tap(view->closeBtn.Get());
    EXPECT_FALSE(presenter->IsOpen());
    // The closing is reported before the clock moves; the layer is checked only after it has.
    EXPECT_EQ(closings, 2);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(MenusOnLayer(), 0u);
    EXPECT_TRUE(log.empty());
    EXPECT_NE(Open(), nullptr);
}

TEST_F(NewPostPresenterTest, DisposeClosesTheMenuEndsTheStreamsAndStopsOpening) {
    ASSERT_NE(Open(), nullptr);
    presenter->Dispose();
    // A repeated Dispose must not end the streams twice, which would show as extra entries in the
    // log.
    presenter->Dispose();
    clock.AdvanceSeconds(1);
    EXPECT_EQ(MenusOnLayer(), 0u);
    EXPECT_FALSE(presenter->IsOpen());
    // The menu's closing still reaches the subscriber, so it has to be published before the
    // closings stream ends.
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"choices end", "closings end"}));
    EXPECT_EQ(Await(presenter->Open()), nullptr);
    EXPECT_EQ(MenusOnLayer(), 0u);
}

TEST_F(NewPostPresenterTest, APresenterGoneWhileOrJustAfterTheMenuLoadsLeavesNoMenu) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        Engine::Task<NewPostView*> opening = presenter->Open();
        // Only an opening that is still loading must yield null. One that had already finished may
        // hand out its view, but in both cases no menu may be left on the layer.
        const bool loading = !opening.IsCompleted();
        if (destroy)
            presenter.reset();
        else
            presenter->Dispose();
        // Awaited after the presenter has been disposed or destroyed, so finishing the task must
        // not depend on a live presenter.
        NewPostView* opened = Await(std::move(opening));
        if (loading) {
            EXPECT_EQ(opened, nullptr);
        }
        clock.AdvanceSeconds(1);
        EXPECT_EQ(MenusOnLayer(), 0u);
        // Drops the subscriptions to the old presenter before Build adds those to the next one.
        listening.Clear();
        Build();
    }
}

TEST_F(NewPostPresenterTest, ASubscriberThatDestroysThePresenterOnAChoiceStillGetsTheEventTracked) {
    NewPostView* view = Open();
    ASSERT_NE(view, nullptr);
    // Destroys the presenter inside its own publishing call. Both streams end at that point and
    // the event is expected after them, so the code that runs after publishing must not rely on
    // the presenter's members.
    onChoice = [this] { presenter.reset(); };
    Tap(view->TypeButton(NewPostType::History));
    EXPECT_EQ(presenter, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"choice History AvatarOrRoom", "choices end", "closings end",
                                             "track " + std::to_string(static_cast<int>(UserEvent::PostBtnHistory))}));
    clock.AdvanceSeconds(1);
    EXPECT_EQ(MenusOnLayer(), 0u);
}

}  // namespace
