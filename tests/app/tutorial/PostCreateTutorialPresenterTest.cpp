// The hints before the outfit editor's item list: the create button's bubble on the home feed,
// the new-post menus' panels and the choice view's customise bubble.
#include <gtest/gtest.h>

#include "engine/rx/Subjects.h"
#include "tests/app/tutorial/PostCreateTutorialFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostCreateTutorialTesting {

// Adds a swipe source that the tests fire by hand, standing in for the feed's own swipe events.
class PostCreateTutorialPresenterTest : public PostCreateTutorialFixture {
protected:
    // Each swipe is followed by one frame, so two calls in a row reach the presenter as swipes in
    // separate frames.
    void Swipe() {
        swipes.OnNext(Engine::Rx::Unit{});
        clock.Advance();
    }
    TutorialOverlayPopup* CreateBubble() { return presenter->PostCreateTutorialLayer(); }

    Engine::Rx::Subject<Engine::Rx::Unit> swipes;
};

// Walks one bubble through its whole life: a swipe is counted, the wait passes, the bubble opens,
// and the next swipe both closes it and sets the click flag that stops all later counting.
TEST_F(PostCreateTutorialPresenterTest, ANewUsersFirstSwipeCountsAndShowsTheWhiteBubbleAMomentLaterTheNextDismissesIt) {
    Engine::RectTransform* button = NewAnchor("CreateButton");
    presenter->SetupPostCreateTutorial(swipes, button);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OverlayCount(), 0) << "nothing before a swipe";

    Swipe();
    EXPECT_EQ(model->GetPostSwipeCountUntilCreatePost(), 1);
    clock.AdvanceSeconds(0.1);
    EXPECT_EQ(OverlayCount(), 0) << "not before a fifth of a second";
    // With the 0.1 s above this makes 0.25 s, past the 0.2 s wait. The two extra frames give the
    // overlay time to be set up before it is looked at.
    clock.AdvanceSeconds(0.15);
    clock.AdvanceFrames(2);
    // Held as an object reference because it is checked again after the overlay is destroyed, when
    // a raw pointer could not tell.
    Engine::ObjectRef<TutorialOverlayPopup> bubble(CreateBubble());
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(OnLayer(bubble.Get(), LayerType::Middle));
    EXPECT_EQ(Bubbles(bubble.Get()), std::vector<std::string>{PostCreateTutorialPresenter::CreateButtonText});
    ASSERT_EQ(bubble->GetComponentsInChildren<TutorialPopObject>(false).size(), 1u);
    // The colour variant is recognised by the object's name, so renaming the white bubble's object
    // would break this check.
    EXPECT_NE(bubble->GetComponentsInChildren<TutorialPopObject>(false)[0]->name().find("White"), std::string::npos);
    // Showing the bubble does not set the flag. Only its dismissal below does, so a bubble that
    // was never dismissed remains due.
    EXPECT_FALSE(model->IsClickCreateButtonPostOnce());

    // The next swipe takes it away for good; later swipes count nothing and show nothing.
    Swipe();
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(bubble);
    EXPECT_EQ(CreateBubble(), nullptr);
    EXPECT_TRUE(model->IsClickCreateButtonPostOnce());
    // The count is sampled after the dismissal and compared with itself later, so the test does
    // not fix whether the dismissing swipe was counted.
    const std::int32_t counted = model->GetPostSwipeCountUntilCreatePost();
    Swipe();
    Swipe();
    clock.AdvanceSeconds(1);
    EXPECT_EQ(model->GetPostSwipeCountUntilCreatePost(), counted);
    EXPECT_EQ(OverlayCount(), 0);
}

TEST_F(PostCreateTutorialPresenterTest, AStoredSwipeShowsTheBubbleAfterTheLoadAloneAndOnlyOneAtATime) {
    // A stored count of 1 takes the place of a swipe, so the setup starts the wait by itself.
    model->IncrementPostSwipeCountUntilCreatePost();
    Engine::RectTransform* button = NewAnchor("CreateButton");
    presenter->SetupPostCreateTutorial(swipes, button);
    // Asked again while it waits: still one.
    auto second = presenter->ShowPostCreateTutorial(button, swipes);
    clock.AdvanceSeconds(0.3);
    clock.AdvanceFrames(2);
    ASSERT_EQ(OverlayCount(), 1);
    ASSERT_NE(CreateBubble(), nullptr);
    EXPECT_EQ(model->GetPostSwipeCountUntilCreatePost(), 1) << "shown without a swipe";
    // With a bubble already open, the task is complete on return, without a frame being run, and
    // carries that same overlay.
    auto third = presenter->ShowPostCreateTutorial(button, swipes);
    ASSERT_TRUE(third.IsCompleted());
    EXPECT_EQ(third.Result(), CreateBubble()) << "the open one is given back";
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(OverlayCount(), 1);
    ASSERT_TRUE(second.IsCompleted());
    // The request made during the first one's wait ends with null instead of opening a second
    // overlay, so callers must accept a null result.
    EXPECT_EQ(second.Result(), nullptr);
}

TEST_F(PostCreateTutorialPresenterTest, NoBubbleWithoutTheButtonOrOnceTheButtonWasTapped) {
    struct Case {
        const char* name;
        bool withButton;
        bool tapBeforeSwipe;
    };
    for (const Case& c : {Case{"no footer", false, false}, Case{"tapped before any swipe", true, true}}) {
        SCOPED_TRACE(c.name);
        // Both cases use the same accessor's record, so the tap, which sets the click flag, comes
        // after the case that expects the flag unset.
        model = std::make_unique<PostCreateTutorialModel>(db->TutorialDataAccessor());
        presenter = std::make_unique<PostCreateTutorialPresenter>(Engine::Guid::NewGuid(), *model, *layers);
        presenter->SetupPostCreateTutorial(swipes, c.withButton ? NewAnchor("CreateButton") : nullptr);
        if (c.tapBeforeSwipe) presenter->OnOpenPostCreateMenu();
        EXPECT_EQ(model->IsClickCreateButtonPostOnce(), c.tapBeforeSwipe);
        Swipe();
        Swipe();
        // One second is well past the 0.2 s wait, so a bubble that was merely late would be caught
        // here.
        clock.AdvanceSeconds(1);
        EXPECT_EQ(model->GetPostSwipeCountUntilCreatePost(), 0) << "no swipe is counted";
        EXPECT_EQ(OverlayCount(), 0);
    }
}

TEST_F(PostCreateTutorialPresenterTest, AButtonGoneOrTappedDuringTheWaitShowsNothing) {
    Engine::RectTransform* button = NewAnchor("CreateButton");
    presenter->SetupPostCreateTutorial(swipes, button);
    Swipe();
    // The swipe has already started the wait, so the button disappears between the request and the
    // moment the bubble would be attached to it.
    Engine::Object::Destroy(button->gameObject());
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OverlayCount(), 0);
    EXPECT_FALSE(model->IsClickCreateButtonPostOnce()) << "nothing recorded";

    // The menu opened within the fifth of a second: the bubble would only stand over it.
    Engine::RectTransform* next = NewAnchor("CreateButton");
    // No new swipe is needed: the earlier one left the count above zero, so this setup begins a
    // wait of its own.
    presenter->SetupPostCreateTutorial(swipes, next);
    // Half of the 0.2 s wait, so the tap lands while the bubble is still pending.
    clock.AdvanceSeconds(0.1);
    presenter->OnOpenPostCreateMenu();
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OverlayCount(), 0);
}

// Two separate conditions are at work: the click flag ends the create button's bubble for good,
// while the menu panel depends on the number of posts created and so returns at each opening.
TEST_F(PostCreateTutorialPresenterTest, TheNewPostMenuClosesTheBubbleAndShowsItsPanelAtEveryOpeningUntilTheFirstPost) {
    Engine::RectTransform* button = NewAnchor("CreateButton");
    presenter->SetupPostCreateTutorial(swipes, button);
    Swipe();
    clock.AdvanceSeconds(0.3);
    Engine::ObjectRef<TutorialOverlayPopup> bubble(CreateBubble());
    ASSERT_TRUE(bubble);
    int menuOpenings = 0;
    // Counts the notifications, since the flag alone could not show whether a second opening
    // announced the click again. The callback refers to a local variable, so the subscription is
    // disposed before the test ends.
    Engine::Disposable watch =
        model->OpenPostCreateMenuObservable().Subscribe([&](Engine::Rx::Unit) { ++menuOpenings; });

    presenter->OnOpenPostCreateMenu();
    EXPECT_TRUE(model->IsClickCreateButtonPostOnce());
    EXPECT_EQ(menuOpenings, 1);
    Engine::ObjectRef<Tamsine::AbstractSubLayer> panel(Settle(presenter->SetupPostCreateMenuTutorial()));
    ASSERT_TRUE(panel);
    auto* panelOverlay = static_cast<TutorialOverlayPopup*>(panel.Get());
    EXPECT_TRUE(OnLayer(panel.Get(), LayerType::Front));
    EXPECT_TRUE(panelOverlay->coordDescriptionPop->activeSelf());
    EXPECT_TRUE(model->IsOpenPostCreateMenuOnce());
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(bubble) << "the create button's bubble went with the menu's opening";
    EXPECT_EQ(CreateBubble(), nullptr);

    // Seen once does not stop it; the menu's close is the caller's to pass on.
    panel->Close(false);
    clock.AdvanceSeconds(1);
    presenter->OnOpenPostCreateMenu();
    EXPECT_EQ(menuOpenings, 1) << "the click is recorded once";
    Engine::ObjectRef<Tamsine::AbstractSubLayer> again(Settle(presenter->SetupPostCreateMenuTutorial()));
    ASSERT_TRUE(again);
    again->Close(false);
    clock.AdvanceSeconds(1);

    model->IncrementPostCreateCount();
    // Settle also returns null when it runs out of frames, but its own expectation fails then, so
    // a pass here means the presenter chose to show nothing.
    EXPECT_EQ(Settle(presenter->SetupPostCreateMenuTutorial()), nullptr);
    EXPECT_EQ(OverlayCount(), 0);
    watch.Dispose();
}

// The first loop pass shows and closes the panel, and the second proves that having seen it does
// not use it up. Only the stored multi-image flag does.
TEST_F(PostCreateTutorialPresenterTest, TheMultiImagePanelShowsAtEachMenuOpeningUntilAMultiImagePostWasPublished) {
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Engine::ObjectRef<Tamsine::AbstractSubLayer> panel(Settle(presenter->SetupMultiPostCreateMenuTutorial()));
        ASSERT_TRUE(panel);
        EXPECT_TRUE(OnLayer(panel.Get(), LayerType::Front));
        EXPECT_TRUE(static_cast<TutorialOverlayPopup*>(panel.Get())->multiCoordDescriptionPop->activeSelf());
        panel->Close(false);
        clock.AdvanceSeconds(1);
    }
    EXPECT_FALSE(model->IsOpenPostCreateMenuOnce()) << "records nothing";
    // This flag is separate from the post count used by the other menu's panel, so it is set
    // directly here without counting a post.
    model->SetHasCreatedMultiPostOnce();
    EXPECT_EQ(Settle(presenter->SetupMultiPostCreateMenuTutorial()), nullptr);
    EXPECT_EQ(OverlayCount(), 0);
}

// The hint depends on the customise action alone. It is closed twice without that action being
// recorded, and is refused only after the presenter has been told of it.
TEST_F(PostCreateTutorialPresenterTest, TheCustomiseBubbleShowsUntilTheUserCustomisesOnce) {
    Engine::RectTransform* customButton = NewAnchor("CustomButton");
    Engine::ObjectRef<Tamsine::AbstractSubLayer> hint(Settle(presenter->SetupChoiceTutorial(customButton)));
    ASSERT_TRUE(hint);
    auto* overlay = static_cast<TutorialOverlayPopup*>(hint.Get());
    EXPECT_TRUE(OnLayer(hint.Get(), LayerType::Front));
    EXPECT_EQ(Bubbles(overlay), std::vector<std::string>{PostCreateTutorialPresenter::ChoiceCustomText});
    EXPECT_NE(overlay->GetComponentsInChildren<TutorialPopObject>(false)[0]->name().find("Black"), std::string::npos);
    hint->Close(false);
    clock.AdvanceSeconds(1);
    // Closing the view without customising keeps it due.
    Engine::ObjectRef<Tamsine::AbstractSubLayer> next(Settle(presenter->SetupChoiceTutorial(customButton)));
    ASSERT_TRUE(next);
    next->Close(false);
    presenter->OnCustomAvatarFromChoiceView();
    EXPECT_TRUE(model->IsCustomAvatarFromChoiceViewOnce());
    clock.AdvanceSeconds(1);
    EXPECT_EQ(Settle(presenter->SetupChoiceTutorial(customButton)), nullptr);
    EXPECT_EQ(OverlayCount(), 0);
}

// Covers both ways a presenter can end: an explicit Dispose with hints open, and destruction while
// a bubble is still waiting to appear.
TEST_F(PostCreateTutorialPresenterTest, DisposingClosesItsHintsAtOnceAndEndsTheSwipeSubscriptions) {
    Engine::RectTransform* button = NewAnchor("CreateButton");
    presenter->SetupPostCreateTutorial(swipes, button);
    Swipe();
    clock.AdvanceSeconds(0.3);
    Engine::ObjectRef<TutorialOverlayPopup> bubble(CreateBubble());
    ASSERT_TRUE(bubble);
    Engine::ObjectRef<Tamsine::AbstractSubLayer> panel(Settle(presenter->SetupPostCreateMenuTutorial()));
    ASSERT_TRUE(panel);

    presenter->Dispose();
    // A single frame is enough here, where the other tests allow a second after closing a hint.
    clock.Advance();
    EXPECT_FALSE(bubble) << "no closing transition";
    EXPECT_FALSE(panel);
    Swipe();
    clock.AdvanceSeconds(1);
    // With the bubble open, a swipe that reached the presenter would have dismissed it and set
    // this flag, so an unset flag shows that the subscription had ended.
    EXPECT_FALSE(model->IsClickCreateButtonPostOnce()) << "the swipe reached nothing";
    // No post was created, so the panel would still be due. The null result comes from the
    // presenter being disposed.
    EXPECT_EQ(Settle(presenter->SetupPostCreateMenuTutorial()), nullptr);
    EXPECT_EQ(OverlayCount(), 0);

    // Destroyed in the middle of the wait: the wait ends quietly.
    presenter = std::make_unique<PostCreateTutorialPresenter>(Engine::Guid::NewGuid(), *model, *layers);
    // The stored count and unset click flag still allow a bubble, and the button still exists, so
    // the destruction below is what has to stop it.
    presenter->ShowPostCreateTutorial(button, swipes).Forget();
    presenter.reset();
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OverlayCount(), 0);
}

}  // namespace PostCreateTutorialTesting

namespace PostCreateTutorialTesting {

// The picture base is built on top of the tutorial fixture, so these tests have its presenter and
// anchors as well as the screen shots.
class PostCreateTutorialPictureTest : public ScreenText::ViewPictures<PostCreateTutorialFixture> {
protected:
    PostCreateTutorialPictureTest() : ViewPictures("postcreatetutorial_") {}
};

TEST_F(PostCreateTutorialPictureTest, TheCreateButtonAndCustomiseBubblesAreDrawnWithTheirTexts) {
    // Never fired. The stored count set below brings up the bubble, and the setup only needs a
    // source to subscribe to.
    Engine::Rx::Subject<Engine::Rx::Unit> swipes;
    Engine::RectTransform* button = NewAnchor("CreateButton");
    // The two anchors are placed at different heights, -500 here and 300 for the customise button,
    // because the first bubble is not closed before the second is shown.
    button->SetAnchoredPosition({0, -500});
    model->IncrementPostSwipeCountUntilCreatePost();
    presenter->SetupPostCreateTutorial(swipes, button);
    clock.AdvanceSeconds(0.3);
    // Stops the test if no bubble opened, since a picture without one could say nothing about how
    // its text is drawn.
    ASSERT_NE(presenter->PostCreateTutorialLayer(), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("create"), {PostCreateTutorialPresenter::CreateButtonText}));

    Engine::RectTransform* custom = NewAnchor("CustomButton");
    custom->SetAnchoredPosition({0, 300});
    ASSERT_NE(Settle(presenter->SetupChoiceTutorial(custom)), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("choice"), {PostCreateTutorialPresenter::ChoiceCustomText}));
}

}  // namespace PostCreateTutorialTesting
