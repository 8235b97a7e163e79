// The finish screen's hints on a real finish screen, avatar list and post dialog: the hint of each
// opening by trial and post count, the bubbles after a move and at the disabled post button, the
// decoration list's bubble, the add-avatar bubble and the post dialog's bubble.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "app/avatar/AvatarInfo.h"
#include "app/define/UserEvent.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordPostDialog.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/deco/Dragger.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/LayoutGroup.h"
#include "engine/ui/EventSystem.h"
#include "tests/app/tracking/StartTrackers.h"
#include "tests/app/tutorial/PostCreateTutorialFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostCreateFinishTutorialTesting {

using PostCreateTutorialTesting::PostCreateTutorialFixture;
using PostCreateTutorialTesting::PostCreateTutorialPresenter;
using PostCreateTutorialTesting::TutorialOverlayPopup;
using Tamsine::Dragger;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UserEvent;
using Tamsine::UserEventTracker;
using Tamsine::UI::CoordConfirm;
using Tamsine::UI::CoordPostDialog;
using Tamsine::UI::Avatar::AvatarSelectListView;
using Texts = std::vector<std::string>;

// Runs the finish screen's hints against the real screens the helpers open. A test opens a screen,
// starts a hint through the presenter without awaiting it, and then moves the clock. Results are
// read three ways: the overlay the presenter tracks, the bubbles found on the layers, and the user
// events collected here in sending order.
class FinishTutorialFixture : public PostCreateTutorialFixture {
protected:
    FinishTutorialFixture() {
        Tamsine::UI::CoordScreenTemplates::Register();
        Tamsine::UI::Avatar::AvatarScreenTemplates::Register();
        TrackingTesting::StartUserEventTrackers(clock);
        // The observer captures this fixture, so it has to be removed before the fixture's members
        // go. Its check also makes a test fail if an event arrives with a value attached.
        UserEventTracker::SetEventObserver([this](UserEvent e, std::string_view value) {
            events.push_back(e);
            EXPECT_TRUE(value.empty());
        });
    }
    // Unhooks the observer first. A destructor's body runs before the members are destroyed, so
    // `events` still exists up to the moment nothing can write to it any more.
    ~FinishTutorialFixture() override {
        UserEventTracker::SetEventObserver(nullptr);
        UserEventTracker::ResetForTesting();
    }

    // Opens the finish screen, then walks from each anchor up through its parents, stopping short
    // of the screen itself, and activates everything on the way, because an object under an
    // inactive parent stays hidden. An unset anchor ends its walk at once. A null screen is passed
    // back for the caller to assert on.
    CoordConfirm* OpenConfirm() {
        CoordConfirm* screen = Keep(Await(layers->AddAsync<CoordConfirm>(LayerType::Middle, SubLayerType::CoordConfirm)));
        clock.AdvanceSeconds(0.5);
        // Every button a hint points at on screen, as in the mode each is used in.
        if (screen)
            for (Engine::ObjectRef<Engine::RectTransform> CoordConfirm::*anchor : {&CoordConfirm::stampButtonPos, &CoordConfirm::decoTextButtonPos,
                                 &CoordConfirm::hashTagButtonPos, &CoordConfirm::layerModeChangeButtonPos,
                                 &CoordConfirm::decoListTutorialPos, &CoordConfirm::postButtonPos,
                                 &CoordConfirm::addAvatarTutorialPos, &CoordConfirm::disablePostButtonPos})
                for (Engine::Transform* at = (screen->*anchor).Get(); at && at != screen->transform(); at = at->parent())
                    at->gameObject()->SetActive(true);
        clock.Advance();
        return screen;
    }
    // The user's avatar on the screen, selected.
    Dragger* MyAvatar(CoordConfirm* screen) {
        Dragger* mover = screen->AddAvatarDragger(true, 7);
        if (!mover) return nullptr;
        mover->SetEnable(true);
        mover->ChangeCurrent(mover, false);
        // The initial trial's hint is up while this object is active and hidden while it is not,
        // so it is switched on by hand here. Despite its name, active goes with the avatar being
        // selected.
        if (mover->inActiveObj) mover->inActiveObj->SetActive(true);
        clock.Advance();
        return mover;
    }
    // Sends a left-button press, the start of a drag and one move of 25 right and 20 up, from
    // (375, 600) to (400, 620). No release follows, so whatever a test sees afterwards comes from
    // the press, the start or the move.
    void Drag(Dragger* mover) {
        Engine::PointerEventData finger(Engine::EventSystem::current());
        finger.SetPointerId(0);
        finger.SetButton(Engine::PointerEventData::InputButton::Left);
        finger.SetPosition({375, 600});
        finger.SetPressPosition({375, 600});
        mover->OnPointerDown(finger);
        clock.Advance();
        mover->OnBeginDrag(finger);
        finger.SetPosition({400, 620});
        mover->OnDrag(finger);
        clock.Advance();
    }
    // Starts the hint of one opening and lets its overlay open.
    void StartHint(CoordConfirm* screen, Dragger* mover, bool initial, bool second, std::int32_t avatars) {
        // `added` is the fixture's own subject. A test reports a placed avatar by calling OnNext
        // on it, with no need to work the avatar list.
        presenter->SetupPostConfirmTutorial(screen, mover, initial, second, avatars, added).Forget();
        clock.AdvanceFrames(3);
    }
    // Adds to the stored count rather than setting it, so the result equals `count` only on a
    // fresh record: SetPosts(2) followed by SetPosts(1) would leave 3.
    void SetPosts(std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) model->IncrementPostCreateCount();
    }
    // Gives only the overlay the presenter tracks. The disabled-button reminders and the finish
    // bubble after a drag are up while this is null, so those tests look at AllBubbles and
    // OverlayCount instead.
    TutorialOverlayPopup* Hint() { return presenter->CoordConfirmTutorialLayer(); }
    // Returns an empty string for a missing overlay, a missing or inactive top pop, and a pop
    // without a text component alike. Compare it with a non-empty text to prove that the pop is
    // showing.
    static std::string TopPopText(TutorialOverlayPopup* overlay) {
        if (!overlay || !overlay->topPop || !overlay->topPop->gameObject()->activeSelf()) return {};
        auto* text = overlay->topPop->GetComponentInChildren<Engine::Text>(true);
        return text ? text->text() : std::string();
    }
    // Two avatars to choose from, neither placed yet.
    AvatarSelectListView* OpenAvatarList() {
        auto* list = Keep(Await(layers->AddAsync<AvatarSelectListView>(LayerType::Front, SubLayerType::AvatarSelectView)));
        if (!list) return nullptr;
        // Stored in the fixture rather than in a local, because the lookup handed to the list
        // reads them through `this` and can be called after this method has returned.
        avatarRecords = {AvatarRecord(11), AvatarRecord(12)};
        // The bound in the lookup and the count passed to Setup must both match the number of
        // records. Index 0 gives the avatar with id 11, index 1 the one with id 12, and anything
        // else null.
        list->Setup([this](int index) { return index >= 0 && index < 2 ? avatarRecords[index] : nullptr; }, 2);
        clock.AdvanceSeconds(0.3);
        return list;
    }
    std::shared_ptr<Tamsine::AvatarInfo> AvatarRecord(std::int64_t id) {
        // Each name property is allocated on its own and kept until the fixture ends, so its
        // address does not move when the vector grows and a reference to it outlasts the record
        // built from it.
        avatarNames.push_back(std::make_shared<Engine::Rx::ReactiveProperty<std::string>>("GLIMM"));
        return std::make_shared<Tamsine::AvatarInfo>(id, Engine::Texture2D::Create(8, 8), std::shared_ptr<Engine::Texture2D>{},
                                                     *avatarNames.back());
    }
    int EventsOf(UserEvent e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

    Engine::Rx::Subject<Engine::Rx::Unit> added;
    std::vector<UserEvent> events;
    std::vector<std::shared_ptr<Tamsine::AvatarInfo>> avatarRecords;
    std::vector<std::shared_ptr<Engine::Rx::ReactiveProperty<std::string>>> avatarNames;
};

// ---- the hint of each opening

struct OpeningCase {
    const char* name;
    bool initial;
    bool second;
    // Avatars on the screen at the opening. In the second trial it decides between the bubble
    // asking for another avatar (1) and the one about posting both (2).
    std::int32_t avatars;
    std::int32_t posts;
    // Without a value, no event at all may be sent during the opening.
    std::optional<UserEvent> event;
    // The bubble's text, the top pop's for the initial trial; empty: an empty overlay.
    std::string text;
    // False means no overlay is created, which differs from an empty `text`: with four posts an
    // overlay opens without a bubble, with five nothing opens.
    bool opens;
    // Closed by its own timer after six seconds.
    bool timed;
};

// Each case runs on a newly built fixture, so the post count starts from zero and no hint is left
// over from the case before.
class PostConfirmCaseTest : public FinishTutorialFixture, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(PostConfirmCaseTest, EachOpeningShowsTheHintOfTheFirstCaseThatAppliesWithItsEvent) {
    const OpeningCase& c = GetParam();
    // The count is not among StartHint's arguments; the presenter gets it from the model, so it
    // has to be in place before the opening.
    SetPosts(c.posts);
    ASSERT_EQ(model->GetPostCreateCount(), c.posts);
    CoordConfirm* screen = OpenConfirm();
    ASSERT_NE(screen, nullptr);
    Dragger* mover = MyAvatar(screen);
    StartHint(screen, mover, c.initial, c.second, c.avatars);

    if (!c.opens) {
        EXPECT_EQ(OverlayCount(), 0);
        EXPECT_TRUE(events.empty());
        return;
    }
    // Held as an object reference because the overlay may be destroyed while the clock runs. The
    // reference then tests false, so the checks below can still be made where a raw pointer would
    // dangle.
    Engine::ObjectRef<TutorialOverlayPopup> hint(Hint());
    ASSERT_TRUE(hint);
    EXPECT_TRUE(OnLayer(hint.Get(), LayerType::Middle));
    // Compares the whole list, so a second or an unexpected event fails the case just as a missing
    // one does.
    EXPECT_EQ(events, c.event ? std::vector<UserEvent>{*c.event} : std::vector<UserEvent>{});
    EXPECT_EQ(Bubbles(hint.Get()), c.text.empty() ? Texts{} : Texts{c.text});
    if (c.initial) {
        EXPECT_EQ(TopPopText(hint.Get()), c.text) << "the fixed pop at the top";
    }

    // The two steps straddle the six-second limit. At about 5.5 seconds each hint must still be
    // up; at about 7 a timed one must be gone and an untimed one still open, which the comparison
    // with `timed` checks in both directions.
    clock.AdvanceSeconds(5.5);
    EXPECT_TRUE(hint && !hint->Closed()) << "still up before six seconds";
    clock.AdvanceSeconds(1.5);
    EXPECT_EQ(!hint || hint->Closed(), c.timed);
    // Whatever is still up goes once the screen's close has finished.
    screen->Close(false);
    clock.AdvanceSeconds(2);
    EXPECT_EQ(OverlayCount(), 0);
    EXPECT_EQ(Hint(), nullptr);
}

// Outside the trials the post count picks the hint: 0 stamp, 1 decoration text, 2 hashtag, 3 layer
// mode, 4 an empty overlay, 5 none. The last row shows that the limit of five also outranks a
// trial. Only the openings with one to four posts outside a trial end by timer. The row names
// become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostConfirmCaseTest,
    ::testing::Values(
        OpeningCase{"InitialTrial", true, false, 1, 0, UserEvent::PostDecoTutorial1,
                    PostCreateTutorialPresenter::AvatarMoveText, true, false},
        OpeningCase{"SecondTrialOneAvatar", false, true, 1, 1, std::nullopt, PostCreateTutorialPresenter::AddAvatarText,
                    true, false},
        OpeningCase{"SecondTrialTwoAvatars", false, true, 2, 1, std::nullopt,
                    PostCreateTutorialPresenter::TwoAvatarPostText, true, false},
        OpeningCase{"NoPostYet", false, false, 1, 0, UserEvent::PostDecoTutorial2, PostCreateTutorialPresenter::StampText,
                    true, false},
        OpeningCase{"OnePost", false, false, 1, 1, UserEvent::PostDecoTutorial3, PostCreateTutorialPresenter::DecoTextText,
                    true, true},
        OpeningCase{"TwoPosts", false, false, 1, 2, UserEvent::PostDecoTutorial4, PostCreateTutorialPresenter::HashTagText,
                    true, true},
        OpeningCase{"ThreePosts", false, false, 1, 3, UserEvent::PostDecoTutorial5,
                    PostCreateTutorialPresenter::LayerModeText, true, true},
        OpeningCase{"FourPosts", false, false, 1, 4, std::nullopt, "", true, true},
        OpeningCase{"FivePosts", false, false, 1, 5, std::nullopt, "", false, false},
        OpeningCase{"FivePostsInATrial", true, false, 1, 5, std::nullopt, "", false, false}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

using PostCreateFinishTutorialTest = FinishTutorialFixture;

TEST_F(PostCreateFinishTutorialTest, TheInitialTrialsHintFollowsTheSelectionAndTheFirstDragBringsTheNextBubbleForSixSeconds) {
    CoordConfirm* screen = OpenConfirm();
    ASSERT_NE(screen, nullptr);
    Dragger* mover = MyAvatar(screen);
    ASSERT_NE(mover, nullptr);
    ASSERT_TRUE(mover->inActiveObj);
    StartHint(screen, mover, true, false, 1);
    Engine::ObjectRef<TutorialOverlayPopup> hint(Hint());
    ASSERT_TRUE(hint);

    // Another element becomes current: the hint hides; the avatar again: it shows.
    mover->inActiveObj->SetActive(false);
    clock.AdvanceSeconds(1);
    ASSERT_TRUE(hint);
    // Hidden, not closed: the same overlay object has to survive so that it can reappear when the
    // avatar is selected again.
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    mover->inActiveObj->SetActive(true);
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(hint->gameObject()->activeSelf());

    Drag(mover);
    clock.AdvanceSeconds(1);
    // Accepts an overlay that is already destroyed as well as one marked closed but not yet
    // removed.
    EXPECT_FALSE(hint && !hint->Closed());
    EXPECT_EQ(Hint(), nullptr);
    // The follow-up bubble has an overlay of its own that the presenter does not track, hence the
    // null Hint just above.
    EXPECT_EQ(AllBubbles(), Texts{PostCreateTutorialPresenter::FinishCoordText});
    // Further drags bring no more.
    Drag(mover);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OverlayCount(), 1);
    // Counted from the first drag, this reaches about 5.5 seconds and the next step 6.5. Had the
    // second drag restarted the timer, the bubble would still be up at the final check.
    clock.AdvanceSeconds(3.5);
    EXPECT_EQ(OverlayCount(), 1) << "up for six seconds";
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OverlayCount(), 0);
}

TEST_F(PostCreateFinishTutorialTest, TheSecondTrialsAddAvatarBubbleGivesWayToOnePostBubbleThatStaysUntilTheScreenCloses) {
    CoordConfirm* screen = OpenConfirm();
    ASSERT_NE(screen, nullptr);
    StartHint(screen, MyAvatar(screen), false, true, 1);
    Engine::ObjectRef<TutorialOverlayPopup> hint(Hint());
    ASSERT_TRUE(hint);
    EXPECT_EQ(Bubbles(hint.Get()), Texts{PostCreateTutorialPresenter::AddAvatarText});

    // Stands for the second avatar being placed. The bubble is swapped inside the same overlay,
    // which is why `hint` stays valid and is read again below.
    added.OnNext(Engine::Rx::Unit{});
    clock.Advance();
    EXPECT_EQ(Bubbles(hint.Get()), Texts{PostCreateTutorialPresenter::TwoAvatarPostText});
    added.OnNext(Engine::Rx::Unit{});
    clock.Advance();
    EXPECT_EQ(Bubbles(hint.Get()), Texts{PostCreateTutorialPresenter::TwoAvatarPostText}) << "made once";
    // Well past the six seconds after which timed hints close, to show that this one has no timer.
    clock.AdvanceSeconds(10);
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->Closed());
    screen->Close(false);
    clock.AdvanceSeconds(2);
    EXPECT_FALSE(hint);
}

TEST_F(PostCreateFinishTutorialTest, ANewOpeningReplacesTheHintAndTheTextEditorHidesAndShowsIt) {
    SetPosts(2);
    CoordConfirm* screen = OpenConfirm();
    ASSERT_NE(screen, nullptr);
    // Passes no avatar: outside the initial trial these hints point at buttons, and the test needs
    // nothing selected.
    StartHint(screen, nullptr, false, false, 1);
    Engine::ObjectRef<TutorialOverlayPopup> first(Hint());
    ASSERT_TRUE(first);
    StartHint(screen, nullptr, false, false, 1);
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(first && !first->Closed());
    ASSERT_NE(Hint(), nullptr);
    EXPECT_EQ(OverlayCount(), 1);
    // Two openings with the same post count give two events, although the second only replaced the
    // first one's overlay.
    EXPECT_EQ(EventsOf(UserEvent::PostDecoTutorial4), 2) << "sent at each opening";

    Engine::ObjectRef<TutorialOverlayPopup> hint(Hint());
    presenter->ShowCoordConfirmTutorial(false);
    clock.AdvanceSeconds(0.5);
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    presenter->ShowCoordConfirmTutorial(true);
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    // About two seconds into this hint's six, so its disappearance is the presenter's doing and
    // not the timer's.
    presenter->OnClosePostConfirmTutorial();
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(hint);
    // With none open they do nothing.
    presenter->ShowCoordConfirmTutorial(true);
    presenter->OnClosePostConfirmTutorial();
    EXPECT_EQ(OverlayCount(), 0);
}

TEST_F(PostCreateFinishTutorialTest, TheDecorationListsBubbleReplacesTheHintOnceAndGoesWithTheModeOrAfterSixSeconds) {
    CoordConfirm* screen = OpenConfirm();
    ASSERT_NE(screen, nullptr);
    // With no posts the stamp hint opens, and that one has no timer. If it goes, the decoration
    // list's bubble must have pushed it out.
    StartHint(screen, nullptr, false, false, 1);
    Engine::ObjectRef<TutorialOverlayPopup> stamp(Hint());
    ASSERT_TRUE(stamp);
    const Engine::Rect area{0, 0, 100, 40};

    // The optional area doubles as the mode switch: a rectangle means the custom mode was entered,
    // nullopt that it was left.
    presenter->SetupPostConfirmDecoListTutorial(screen, area).Forget();
    clock.AdvanceFrames(3);
    Engine::ObjectRef<TutorialOverlayPopup> list(Hint());
    ASSERT_TRUE(list);
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(stamp && !stamp->Closed()) << "the post-confirm hint made way";
    EXPECT_EQ(Bubbles(list.Get()), Texts{PostCreateTutorialPresenter::DecoListText});
    // The object's name serves to check that the variant with its tail on the left was used. Only
    // active pops are searched, so the overlay's unused ones do not take the first place.
    EXPECT_NE(list->GetComponentsInChildren<Tamsine::UI::Tutorial::TutorialPopObject>(false)[0]->name().find("Left"),
              std::string::npos);
    EXPECT_EQ(EventsOf(UserEvent::PostDecoTutorial6), 1);
    EXPECT_TRUE(model->IsShowDecoListTutorial());

    // Leaving the custom mode closes it.
    presenter->SetupPostConfirmDecoListTutorial(screen, std::nullopt).Forget();
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(list);
    // Never again, not even while a post-confirm hint is up.
    StartHint(screen, nullptr, false, false, 1);
    Engine::ObjectRef<TutorialOverlayPopup> again(Hint());
    ASSERT_TRUE(again);
    // The record is already set, so the call must do nothing at all: it may neither open a bubble
    // nor close the hint that is up.
    presenter->SetupPostConfirmDecoListTutorial(screen, area).Forget();
    clock.AdvanceSeconds(1);
    EXPECT_EQ(Hint(), again.Get());
    EXPECT_EQ(EventsOf(UserEvent::PostDecoTutorial6), 1);
    // None closes a post-confirm hint too.
    presenter->SetupPostConfirmDecoListTutorial(screen, std::nullopt).Forget();
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(again);
}

TEST_F(PostCreateFinishTutorialTest, TheDecorationListsBubbleEndsByItselfAfterSixSecondsAndNotWhenTheModeLeftWhileItOpened) {
    CoordConfirm* screen = OpenConfirm();
    ASSERT_NE(screen, nullptr);
    // Left again before the overlay could open: nothing shows, nothing is recorded.
    presenter->SetupPostConfirmDecoListTutorial(screen, Engine::Rect{0, 0, 10, 10}).Forget();
    // No frame passes between the two calls, so the leave arrives while the overlay is still
    // opening. The flag must stay unset, or the bubble could not appear in the second half of this
    // test.
    presenter->SetupPostConfirmDecoListTutorial(screen, std::nullopt).Forget();
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OverlayCount(), 0);
    EXPECT_FALSE(model->IsShowDecoListTutorial());

    presenter->SetupPostConfirmDecoListTutorial(screen, Engine::Rect{0, 0, 10, 10}).Forget();
    presenter->SetupPostConfirmDecoListTutorial(screen, Engine::Rect{0, 0, 10, 10}).Forget();
    clock.AdvanceFrames(3);
    EXPECT_EQ(OverlayCount(), 1) << "a repeat while it opens adds none";
    clock.AdvanceSeconds(5.5);
    EXPECT_EQ(OverlayCount(), 1);
    clock.AdvanceSeconds(1.5);
    EXPECT_EQ(OverlayCount(), 0);
}

TEST_F(PostCreateFinishTutorialTest, EachTapOnTheDisabledPostButtonShowsItsOwnReminderForThreeSecondsBoundToTheScreen) {
    CoordConfirm* screen = OpenConfirm();
    ASSERT_NE(screen, nullptr);
    presenter->ShowNotPostMessage(screen).Forget();
    clock.AdvanceSeconds(1);
    presenter->ShowNotPostMessage(screen).Forget();
    clock.AdvanceFrames(3);
    EXPECT_EQ(AllBubbles(), (Texts{PostCreateTutorialPresenter::NotPostText, PostCreateTutorialPresenter::NotPostText}));
    EXPECT_EQ(Hint(), nullptr) << "not the tracked hint";
    // The reminders started one second apart. Here the first is about 3.2 seconds old and gone,
    // the second about 2.2 and still up; one more second ends that one too.
    clock.AdvanceSeconds(2.2);
    EXPECT_EQ(OverlayCount(), 1) << "the first went after three seconds";
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OverlayCount(), 0);

    // Bound to the screen rather than to the presenter: the screen's end takes it at once, the
    // presenter's disposal does not.
    presenter->ShowNotPostMessage(screen).Forget();
    // Called directly, this brings up the bubble that otherwise follows the first drag, so both
    // kinds of screen-bound overlay are open for the checks below.
    presenter->OnAvatarMoveTutorialCompleted(screen).Forget();
    clock.AdvanceFrames(3);
    ASSERT_EQ(OverlayCount(), 2);
    presenter->Dispose();
    clock.Advance();
    EXPECT_EQ(OverlayCount(), 2);
    // The disposed presenter shows nothing more, so the rest of the test needs a new one over the
    // same record.
    presenter = std::make_unique<PostCreateTutorialPresenter>(Engine::Guid::NewGuid(), *model, *layers);
    // Destroys the screen outright instead of closing it. One frame later both overlays must be
    // gone, with no time allowed for a transition.
    Engine::Object::Destroy(screen->gameObject());
    clock.Advance();
    EXPECT_EQ(OverlayCount(), 0);
    // Without a screen nothing is left up.
    presenter->ShowNotPostMessage(nullptr).Forget();
    clock.AdvanceFrames(3);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OverlayCount(), 0);
    // A reminder outliving the presenter still ends on its own time.
    CoordConfirm* another = OpenConfirm();
    ASSERT_NE(another, nullptr);
    presenter->ShowNotPostMessage(another).Forget();
    // The presenter goes before a single frame has passed, so the remainder of the reminder's run
    // has to finish without it.
    presenter.reset();
    clock.AdvanceFrames(3);
    clock.AdvanceSeconds(3.5);
    EXPECT_EQ(OverlayCount(), 0);
}

// ---- the avatar list and the post dialog

TEST_F(PostCreateFinishTutorialTest, TheAddAvatarBubbleIsRecordedOnlyWhenAnAvatarIsChosen) {
    // The order matters: choosing an avatar sets the record for good, and after that no bubble
    // would open for the round without a choice.
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "an avatar chosen" : "closed without a choice");
        AvatarSelectListView* list = OpenAvatarList();
        ASSERT_NE(list, nullptr);
        Engine::ObjectRef<Tamsine::AbstractSubLayer> bubble(Settle(presenter->SetupSelectAddAvatarTutorialAsync(list)));
        ASSERT_TRUE(bubble);
        EXPECT_TRUE(OnLayer(bubble.Get(), LayerType::Front));
        EXPECT_EQ(AllBubbles(), Texts{PostCreateTutorialPresenter::SelectAddAvatarText});
        clock.AdvanceSeconds(2);
        EXPECT_TRUE(bubble && !bubble->Closed()) << "up until a choice or the list's close";
        if (choose) {
            // Takes the second cell, index 1. The cast yields null for an empty slot or another
            // cell type, and the assertion then stops the test before the click.
            auto* cell = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(list->LayoutGroup()->ActiveItem(1));
            ASSERT_NE(cell, nullptr);
            UiKitTest::Click(cell->button.Get());
        } else {
            list->Close(false);
        }
        // A single frame is enough, for a choice as well as for the list's close: the bubble has
        // to be closed right away.
        clock.Advance();
        EXPECT_FALSE(bubble && !bubble->Closed());
        EXPECT_EQ(model->HasShowedSelectAddAvatarTutorial(), choose);
        clock.AdvanceSeconds(1);
    }
    AvatarSelectListView* list = OpenAvatarList();
    EXPECT_EQ(Settle(presenter->SetupSelectAddAvatarTutorialAsync(list)), nullptr) << "once recorded, never again";
}

TEST_F(PostCreateFinishTutorialTest, ThePostDialogShowsItsBubbleAtEveryOpeningAndItGoesWithTheDialog) {
    // The second round proves that nothing is recorded: unlike the add-avatar bubble, this one
    // returns at each opening.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        auto* dialog = Keep(Await(layers->AddAsync<CoordPostDialog>(LayerType::Front, SubLayerType::CoordPostDialog)));
        ASSERT_NE(dialog, nullptr);
        Engine::ObjectRef<Tamsine::AbstractSubLayer> bubble(Settle(presenter->SetupPostDialogTutorialAsync(dialog)));
        ASSERT_TRUE(bubble);
        EXPECT_TRUE(OnLayer(bubble.Get(), LayerType::Front));
        EXPECT_EQ(AllBubbles(), Texts{PostCreateTutorialPresenter::PostDialogText});
        dialog->Close(false);
        clock.AdvanceSeconds(1);
        EXPECT_FALSE(bubble && !bubble->Closed());
        clock.AdvanceSeconds(1);
    }
    // A dialog destroyed outright takes its bubble at once.
    auto* dialog = Keep(Await(layers->AddAsync<CoordPostDialog>(LayerType::Front, SubLayerType::CoordPostDialog)));
    Engine::ObjectRef<Tamsine::AbstractSubLayer> bubble(Settle(presenter->SetupPostDialogTutorialAsync(dialog)));
    ASSERT_TRUE(bubble);
    // Disposing skips the closing transition. The bubble must be destroyed within one frame, so
    // the check below asks for an empty reference and does not settle for a closed one.
    dialog->Dispose();
    clock.Advance();
    EXPECT_FALSE(bubble);
}

class PostCreateFinishPictureTest : public ScreenText::ViewPictures<FinishTutorialFixture> {
protected:
    PostCreateFinishPictureTest() : ViewPictures("postcreatefinish_") {}
};

TEST_F(PostCreateFinishPictureTest, TheHashtagHintAndTheDecorationListsBubbleAreDrawnWithTheirTexts) {
    // Two posts select the hashtag hint for the first picture.
    SetPosts(2);
    CoordConfirm* screen = OpenConfirm();
    ASSERT_NE(screen, nullptr);
    StartHint(screen, nullptr, false, false, 1);
    ASSERT_NE(Hint(), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("hashtag"), {PostCreateTutorialPresenter::HashTagText}));

    // Opened while the hashtag hint is still up; the bubble takes its place, so the second picture
    // shows the decoration list's text.
    presenter->SetupPostConfirmDecoListTutorial(screen, Engine::Rect{0, 0, 10, 10}).Forget();
    clock.AdvanceFrames(3);
    ASSERT_NE(Hint(), nullptr);
    // The expected words are written out here instead of taken from the presenter's constant, so a
    // change of wording there has to be repeated in this list.
    EXPECT_TRUE(ScreenText::Shows(Shot("decolist"), {"表示順の入れ替えと", "ロックができます"}));
}

}  // namespace PostCreateFinishTutorialTesting
