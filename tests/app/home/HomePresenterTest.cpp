/*
 * Checks the state the presenter keeps itself: opening and disposal, footer selection, the disable
 * flag and the light-colour scopes. Streams are read both by their current value and by the
 * sequence a subscriber receives, so a needless repeat shows up as well as a wrong value. Only the
 * first test opens the bars; the others show that this state works without the views.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/app/home/HomePresenterFixture.h"

namespace HomePresenterTesting {
namespace {

using HomePresenterTest = HomePresenterFixture;

TEST_F(HomePresenterTest, OpensOnceWithTheScenesIdAndClosesOnDispose) {
    EXPECT_EQ(presenter->Id(), sceneId);
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_EQ(presenter->HeaderView(), nullptr);
    EXPECT_EQ(presenter->FooterView(), nullptr);
    Open();
    EXPECT_TRUE(presenter->IsOpen());

    bool selectionEnded = false, disableEnded = false, eventsEnded = false, visitsEnded = false;
    // The values are ignored here; the second callback runs when the stream completes, which
    // Dispose must bring about.
    presenter->FooterSelected().Subscribe([](UiEvent) {}, [&] { selectionEnded = true; }).AddTo(subscriptions);
    presenter->ForceUiDisable().Subscribe([](bool) {}, [&] { disableEnded = true; }).AddTo(subscriptions);
    presenter->UiEventObservable().Subscribe([](UiEvent) {}, [&] { eventsEnded = true; }).AddTo(subscriptions);
    presenter->VisitObservable()
        .Subscribe([](const std::pair<Tamsine::Home::VisitType, std::string>&) {}, [&] { visitsEnded = true; })
        .AddTo(subscriptions);
    presenter->Dispose();
    EXPECT_FALSE(presenter->IsOpen());
    EXPECT_TRUE(selectionEnded);
    EXPECT_TRUE(disableEnded);
    EXPECT_TRUE(eventsEnded);
    EXPECT_TRUE(visitsEnded);
    // Nothing changes after the end, and a second Dispose is harmless.
    presenter->SetFooterSelectedWithoutNotify(UiEvent::Shop);
    presenter->SetDisableUi(true);
    // Home and false are the values from before Dispose: the two setters had no effect, and both
    // values can still be read.
    EXPECT_EQ(presenter->FooterSelected().Value(), UiEvent::Home);
    EXPECT_FALSE(presenter->ForceUiDisable().Value());
    presenter->Dispose();
    // The task is not awaited; the check is that the presenter is still closed right after the
    // call.
    Engine::Task<void> reopening = presenter->OpenAsync(false);
    EXPECT_FALSE(presenter->IsOpen());
}

TEST_F(HomePresenterTest, OnlyFooterTabsCanBeSelectedAndSelectingTellsTheRouterNothing) {
    struct Case {
        UiEvent asked;
        UiEvent selected;
    };
    // The rows run in order on one presenter, so a refused event keeps the selection of the row
    // before it: Share after Shop leaves Shop, Unknown after Notice leaves Notice.
    const std::vector<Case> cases = {
        {UiEvent::Shop, UiEvent::Shop},       {UiEvent::Share, UiEvent::Shop},
        {UiEvent::Notice, UiEvent::Notice},   {UiEvent::Unknown, UiEvent::Notice},
        {UiEvent::OpenSelfProfile, UiEvent::OpenSelfProfile}, {UiEvent::OpenMenu, UiEvent::OpenSelfProfile},
        {UiEvent::Home, UiEvent::Home},       {UiEvent::Home, UiEvent::Home},
    };
    EXPECT_EQ(presenter->FooterSelected().Value(), UiEvent::Home);
    std::vector<UiEvent> seen;
    // The callback writes to a local of this test. TearDown ends the subscriptions before it
    // destroys the presenter, so nothing is delivered once the local is gone.
    presenter->FooterSelected().Subscribe([&](UiEvent e) { seen.push_back(e); }).AddTo(subscriptions);
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::Enums::ToString(c.asked));
        presenter->SetFooterSelectedWithoutNotify(c.asked);
        EXPECT_EQ(presenter->FooterSelected().Value(), c.selected);
    }
    // Eight requests add four values to the initial Home: the three refused events and the
    // repeated Home deliver nothing.
    EXPECT_EQ(seen, (std::vector<UiEvent>{UiEvent::Home, UiEvent::Shop, UiEvent::Notice, UiEvent::OpenSelfProfile,
                                          UiEvent::Home}));
    EXPECT_TRUE(uiEvents.empty());
}

TEST_F(HomePresenterTest, TheDisableFlagIsDeliveredAtOnceAndFollowsEachChange) {
    std::vector<bool> seen;
    presenter->ForceUiDisable().Subscribe([&](bool value) { seen.push_back(value); }).AddTo(subscriptions);
    EXPECT_EQ(seen, std::vector<bool>{false});
    presenter->SetDisableUi(true);
    // The repeat must not be delivered; seen below holds a single true.
    presenter->SetDisableUi(true);
    EXPECT_TRUE(presenter->ForceUiDisable().Value());
    // Showing the bars does not lift the flag; it stays set until SetDisableUi(false).
    presenter->UiShow(true);
    EXPECT_TRUE(presenter->ForceUiDisable().Value());
    presenter->SetDisableUi(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    // A late subscriber gets the current value alone, not the true that came before it.
    std::vector<bool> late;
    presenter->ForceUiDisable().Subscribe([&](bool value) { late.push_back(value); }).AddTo(subscriptions);
    EXPECT_EQ(late, std::vector<bool>{false});
}

TEST_F(HomePresenterTest, LightColoursLastWhileAnyScopeIsHeld) {
    EXPECT_FALSE(presenter->IsLightUi());
    Engine::Disposable first = presenter->UiLightScope();
    Engine::Disposable second = presenter->UiLightScope();
    EXPECT_TRUE(presenter->IsLightUi());
    first.Dispose();
    EXPECT_TRUE(presenter->IsLightUi());
    // A scope counts once, however often it or its copies are disposed.
    Engine::Disposable copy = first;
    // The second scope is still held, so if this copy released the first scope again, the light
    // colours would end too early and the next check would fail.
    copy.Dispose();
    first.Dispose();
    EXPECT_TRUE(presenter->IsLightUi());
    second.Dispose();
    EXPECT_FALSE(presenter->IsLightUi());

    presenter->SetUiLight(true);
    EXPECT_TRUE(presenter->IsLightUi());
    presenter->SetUiLight(false);
    EXPECT_FALSE(presenter->IsLightUi());

    // A screen that closes after the presenter is gone ends its scope harmlessly.
    Engine::Disposable outliving = presenter->UiLightScope();
    presenter.reset();
    outliving.Dispose();
}

}  // namespace
}  // namespace HomePresenterTesting
