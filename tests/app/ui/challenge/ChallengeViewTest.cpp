/*
 * Drives an opened challenge screen through its set-ups, tab switches and taps, then checks which
 * pages, contents and badges show and where they sit. The login and post set-ups return tasks that
 * run over several frames, so tests either run one to its end with Finish or move the clock frame
 * by frame to look at the state in between. The fixture supplies Open, the clock, the builders for
 * models and the view handle that turns false once the screen is gone. The tests cover the start
 * state, tab changes and badges, closing, the progress bar, the login contents and set-ups that
 * are replaced or cut short.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChallengeViewFixture.h"
#include "app/ui/challenge/ChallengeProgressItem.h"
#include "app/ui/challenge/ChallengeProgressSlider.h"
#include "app/ui/challenge/ChallengeTab.h"
#include "app/ui/challenge/EventLoginRewardContent.h"
#include "app/ui/challenge/LikeRewardContent.h"
#include "app/ui/challenge/LoopLoginRewardContent.h"
#include "app/ui/challenge/PostRewardContent.h"
#include "app/ui/challenge/ReactionRewardContent.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/LabelTabSelector.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace ChallengeViewTesting {
namespace {

using Tamsine::UI::Challenge::ChallengeProgressSlider;
using Tamsine::UI::Challenge::ChallengeTab;
using Tamsine::UI::Challenge::EventLoginRewardContent;
using Tamsine::UI::Challenge::LoopLoginRewardContent;

// Adds nothing to the fixture, so a test here has to call Open itself and assert the result before
// it uses the pointer.
class ChallengeViewTest : public ChallengeViewFixture {};

// No set-up runs here, so these checks fix the state that later tests start from: the Post page on
// view, with its contents hidden until a model fills them.
TEST_F(ChallengeViewTest, OpensOnThePostPageWithBothTabsUnbadgedAndEveryContentHidden) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto& tabs = screen->tabSelector->TabItems();
    ASSERT_EQ(tabs.size(), 2u);
    std::vector<std::string> labels;
    // The cast is unchecked and relies on the selector being built from label tabs; another kind
    // of tab item would make this read invalid.
    for (const auto& tab : tabs) labels.push_back(static_cast<Tamsine::UI::LabelTabItem*>(tab.Get())->labelText->text());
    EXPECT_EQ(labels, (std::vector<std::string>{"コーデ", "ログイン"}));
    for (const TabType tab : {TabType::Post, TabType::Login}) {
        ChallengeTab* badges = screen->GetChallengeTab(tab);
        ASSERT_NE(badges, nullptr);
        EXPECT_EQ(badges->GetTabType(), tab);
        EXPECT_FALSE(ShownOf(badges->clearBadge));
        EXPECT_FALSE(ShownOf(badges->newBadge));
    }
    EXPECT_EQ(screen->CurrentTabTypeRp().Value(), TabType::Post);
    EXPECT_TRUE(ShownOf(screen->postRoot));
    EXPECT_FALSE(ShownOf(screen->loginRoot));
    EXPECT_FALSE(ShownOf(screen->likeRewardContent));
    EXPECT_FALSE(ShownOf(screen->postRewardContent));
    EXPECT_FALSE(ShownOf(screen->reactionRewardContent));
    EXPECT_FALSE(ShownOf(screen->loopLoginContentRoot));
    EXPECT_FALSE(ShownOf(screen->eventLoginContentRoot));
    EXPECT_FALSE(ShownOf(screen->eventLoginContentBottomRoot));
}

// Tab 0 is Post and tab 1 is Login, the same order as the labels checked above.
TEST_F(ChallengeViewTest, ATapOnTheOtherTabSwitchesPagesAndOnTheCurrentOneChangesNothing) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    std::vector<TabType> seen;
    // Subscribing delivers the current value at once, which accounts for the single Post entry
    // expected after the first click. A tap on the current tab must not add a second one.
    auto subscription = screen->CurrentTabTypeRp().Subscribe([&](TabType tab) { seen.push_back(tab); });
    const auto& tabs = screen->tabSelector->TabItems();
    UiKitTest::Click(tabs[0]->button.Get());
    EXPECT_EQ(seen, (std::vector<TabType>{TabType::Post}));
    UiKitTest::Click(tabs[1]->button.Get());
    EXPECT_EQ(seen, (std::vector<TabType>{TabType::Post, TabType::Login}));
    EXPECT_FALSE(ShownOf(screen->postRoot));
    EXPECT_TRUE(ShownOf(screen->loginRoot));
    // The callback holds a reference to the local vector, so the subscription has to end before
    // this scope does.
    subscription.Dispose();
}

// Clear takes precedence over new: with both flags set, only the clear badge shows. The new badge
// needs isNew without isClear.
TEST_F(ChallengeViewTest, ACleardTabShowsOnlyItsClearBadge) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    struct Case {
        bool isClear, isNew, clearShown, newShown;
    };
    // The cases share one screen, so a call must also undo the one before it. The third case has
    // to hide the new badge that the second one showed, and the last has to hide the clear badge
    // again.
    for (const Case c : {Case{true, true, true, false}, Case{false, true, false, true}, Case{true, false, true, false},
                         Case{false, false, false, false}}) {
        screen->SetClearTabBadge(TabType::Login, c.isClear, c.isNew);
        ChallengeTab* badges = screen->GetChallengeTab(TabType::Login);
        EXPECT_EQ(ShownOf(badges->clearBadge), c.clearShown) << c.isClear << c.isNew;
        EXPECT_EQ(ShownOf(badges->newBadge), c.newShown) << c.isClear << c.isNew;
        // Badges are set per tab, so changes to Login must leave Post as it was.
        EXPECT_FALSE(ShownOf(screen->GetChallengeTab(TabType::Post)->clearBadge));
    }
    // A tab without a badge is ignored.
    screen->SetClearTabBadge(TabType::None, true, true);
}

TEST_F(ChallengeViewTest, TheBackButtonClosesTheScreen) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    UiKitTest::Click(screen->backButton.Get());
    // Closing may take some frames. The loop ends as soon as the view handle turns false, and the
    // limit of 30 makes a screen that stays open fail the check below instead of hanging the run.
    // The raw screen pointer must not be used after this.
    for (int i = 0; i < 30 && view; ++i) clock.Advance();
    EXPECT_FALSE(view);
}

// Fraction of the track the fill covers, from its right inset.
float FillOf(const ChallengeProgressSlider& slider) {
    // A track 700 wide with offsetMax.x at -200 gives (700 - 200) / 700, or 5/7. An inset of 0
    // means a full bar and one of minus the width an empty bar. The width must not be zero, which
    // the caller asserts first.
    const float width = slider.baseRect->rect().width();
    return (width + slider.fillRect->offsetMax().x) / width;
}

// The count of the last step sets the scale of the track, so with steps at 1, 3 and 7 the markers
// sit at 1/7, 3/7 and the very end.
TEST_F(ChallengeViewTest, TheProgressBarPlacesAMarkerPerStepAndFillsUpToTheClampedCount) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    Finish(screen->SetupLoginTabChallenge(
        {LoopOf({{"a", 1, pb::Status::Complete}, {"b", 3, pb::Status::Reward}, {"c", 7}}, 5)}, {}));
    ASSERT_EQ(screen->LoopLoginRewardContents().size(), 1u);
    ChallengeProgressSlider* slider = screen->LoopLoginRewardContents()[0]->progressSlider.Get();
    ASSERT_NE(slider, nullptr);
    // The width is the divisor in the checks that follow and in FillOf, hence the assertion that
    // layout has given the track a size.
    const float width = slider->baseRect->rect().width();
    ASSERT_GT(width, 0);
    const auto& markers = slider->ProgressItems();
    ASSERT_EQ(markers.size(), 3u);
    const float expected[] = {1.f / 7, 3.f / 7, 1.f};
    // Step 1 is complete and step 3 can be claimed, both within the count of 5, so their markers
    // are clear; step 7 still lies ahead.
    const bool reached[] = {true, true, false};
    const char* counts[] = {"1", "3", "7"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(markers[i]->RectTransform()->anchoredPosition().x / width, expected[i], 1e-4) << i;
        EXPECT_EQ(markers[i]->IsClear(), reached[i]) << i;
        EXPECT_EQ(markers[i]->CountText(), counts[i]);
    }
    EXPECT_TRUE(ShownOf(slider->gameObject()));

    struct Case {
        int current, max;
        float fill;
        const char* text;
    };
    // The text shows the count capped at the maximum, so 9 of 7 reads 7 and 3 of 0 reads 0. The
    // fill is also held at 0 or above: 5 of -2 shows -2 in the text but an empty bar. A maximum of
    // 0 must give an empty bar too, not a division by zero.
    for (const Case c : {Case{5, 7, 5.f / 7, "5日目"}, Case{9, 7, 1.f, "7日目"}, Case{0, 7, 0.f, "0日目"},
                         Case{3, 0, 0.f, "0日目"}, Case{5, -2, 0.f, "-2日目"}}) {
        slider->SetProgress(c.current, c.max, "{0}日目");
        EXPECT_NEAR(FillOf(*slider), c.fill, 1e-4) << c.current << "/" << c.max;
        // The handle has to follow the end of the fill, so its x equals the right inset of the
        // fill. The tolerance is wider than for the fraction because these are layout units.
        EXPECT_NEAR(slider->handleRect->anchoredPosition().x, slider->fillRect->offsetMax().x, 1e-3);
        EXPECT_EQ(slider->currentProgressText->text(), c.text);
    }

    // A ladder whose last step is at 0 keeps every marker at the track's start.
    slider->Setup(RewardsOf(Category::Login, {{"z1", 0}, {"z2", 0}}), 4, 0, "{0}日目");
    ASSERT_EQ(slider->ProgressItems().size(), 2u);
    // Dividing by a last step of 0 would give NaN or infinity, and the exact comparison with 0
    // fails for both.
    for (const auto& marker : slider->ProgressItems()) EXPECT_EQ(marker->RectTransform()->anchoredPosition().x, 0);
    EXPECT_NEAR(FillOf(*slider), 0, 1e-4);
}

// The content of a one-step ladder is still made and listed; only its progress bar is hidden.
TEST_F(ChallengeViewTest, ABarOfOneStepIsHidden) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    Finish(screen->SetupLoginTabChallenge({LoopOf({{"only", 1}}, 0)}, {}));
    ASSERT_EQ(screen->LoopLoginRewardContents().size(), 1u);
    EXPECT_FALSE(ShownOf(screen->LoopLoginRewardContents()[0]->progressSlider));
}

TEST_F(ChallengeViewTest, TheLoginPageHasAContentPerGroupInOrderAndOnlyTheFirstCarriesTheNote) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Login has to be the current tab for the set-up to end with loginRoot shown, which is checked
    // further down.
    screen->SelectTab(TabType::Login);
    // The ladders have 3, 4 and 5 steps so that the row counts below tell the contents apart and
    // reveal a change of order.
    Finish(screen->SetupLoginTabChallenge({LoopOf(LadderOf("x", 3), 1), LoopOf(LadderOf("y", 4), 2), LoopOf(LadderOf("z", 5), 3)},
                                          {}));
    const auto& contents = screen->LoopLoginRewardContents();
    ASSERT_EQ(contents.size(), 3u);
    const std::size_t rows[] = {3, 4, 5};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(contents[i]);
        EXPECT_EQ(contents[i]->transform()->parent(), screen->loopLoginContentRoot.Get());
        EXPECT_EQ(contents[i]->transform()->GetSiblingIndex(), static_cast<int>(i));
        EXPECT_EQ(contents[i]->RewardItems().size(), rows[i]);
        // The note belongs to the first group alone, so with three groups it is shown at index 0
        // and hidden at 1 and 2.
        EXPECT_EQ(ShownOf(contents[i]->noteTextRoot), i == 0) << i;
    }
    EXPECT_EQ(contents[0]->noteText->text(), "全てクリアで翌日リセットされます");
    EXPECT_TRUE(ShownOf(screen->loginRoot));

    // A second set-up replaces every content.
    Finish(screen->SetupLoginTabChallenge({LoopOf(LadderOf("w", 2), 1)}, {}));
    // The extra frame gives the replaced contents time to leave the root, so that childCount below
    // counts just the new one.
    clock.Advance();
    ASSERT_EQ(screen->LoopLoginRewardContents().size(), 1u);
    EXPECT_EQ(screen->loopLoginContentRoot->childCount(), 1u);
}

// No tab is selected here, so Post stays the current page while the login contents are filled; a
// set-up does not need its own page to be on view.
TEST_F(ChallengeViewTest, CompletedEventsGoToTheBottomContainerAfterTheRunningOnes) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    // B is the finished event because both of its steps are Complete. A and C still have steps
    // open and count as running.
    Finish(screen->SetupLoginTabChallenge(
        {}, {EventOf("A", LadderOf("a", 3, 1), 1),
             EventOf("B", {{"b1", 1, pb::Status::Complete}, {"b2", 2, pb::Status::Complete}}, 2),
             EventOf("C", LadderOf("c", 2), 0)}));
    const auto& events = screen->EventLoginRewardContents();
    // The list keeps the order in which the events were given, A, B, C, although B is placed under
    // another parent. An index into the list is therefore not a position in a container.
    ASSERT_EQ(events.size(), 3u);
    auto titleOf = [](const EventLoginRewardContent& content) { return content.titleText->text(); };
    EXPECT_EQ(titleOf(*events[0]), "A");
    EXPECT_EQ(titleOf(*events[1]), "B");
    EXPECT_EQ(titleOf(*events[2]), "C");
    EXPECT_EQ(events[0]->transform()->parent(), screen->eventLoginContentRoot.Get());
    EXPECT_EQ(events[1]->transform()->parent(), screen->eventLoginContentBottomRoot.Get());
    EXPECT_EQ(events[2]->transform()->parent(), screen->eventLoginContentRoot.Get());
    EXPECT_TRUE(ShownOf(screen->eventLoginContentBottomRoot));
    // Two running events, A and C, bring the top padding of 32. The set-ups below show the switch:
    // one running event gives 0, two give 32 and none gives 0.
    EXPECT_EQ(screen->eventLoginContentGroup->padding().top, 32);
    EXPECT_EQ(events[0]->termText->text(), "2026/1/1〜2026/1/31");

    // One running event takes no top padding; none leaves the bottom container hidden.
    Finish(screen->SetupLoginTabChallenge({}, {EventOf("D", LadderOf("d", 2), 0)}));
    EXPECT_EQ(screen->eventLoginContentGroup->padding().top, 0);
    Finish(screen->SetupLoginTabChallenge({}, {EventOf("E", LadderOf("e", 2), 0), EventOf("F", LadderOf("f", 2), 0)}));
    EXPECT_EQ(screen->eventLoginContentGroup->padding().top, 32);
    // Hiding the contents first means that the container for running events has to be shown again
    // by the empty set-up itself, which the checks below expect even with no event to put in it.
    screen->HideContents();
    Finish(screen->SetupLoginTabChallenge({}, {}));
    EXPECT_EQ(screen->eventLoginContentGroup->padding().top, 0);
    EXPECT_TRUE(ShownOf(screen->eventLoginContentRoot));
    EXPECT_FALSE(ShownOf(screen->eventLoginContentBottomRoot));
    EXPECT_TRUE(screen->EventLoginRewardContents().empty());
}

TEST_F(ChallengeViewTest, AnEventWithoutATermSetsUpInAZoneBehindUtc) {
    // EST5 is a POSIX zone five hours behind UTC. Converting 0001-01-01 00:00 to it would land
    // before year 1, where the calendar ends. The object is declared first so that the zone holds
    // for the whole test.
    LocalZone behind("EST5");
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The model is built directly because events from EventOf carry a term, as the January dates
    // checked in the test above show.
    auto event = std::make_shared<Tamsine::Challenge::EventLoginChallengeDisplayModel>(
        "期間なし", "", RewardsOf(Category::EventLogin, LadderOf("n", 2)), 0, nullptr);
    Finish(screen->SetupLoginTabChallenge({}, {event}));
    ASSERT_EQ(screen->EventLoginRewardContents().size(), 1u);
    EXPECT_EQ(screen->EventLoginRewardContents()[0]->RewardItems().size(), 2u);
    // The zero date-time stays the zero date-time rather than running off the calendar.
    EXPECT_EQ(screen->EventLoginRewardContents()[0]->termText->text(), "0001/1/1〜0001/1/1");
}

TEST_F(ChallengeViewTest, ThePageBeingFilledStaysHiddenUntilItIsComplete) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SelectTab(TabType::Login);
    // The task is kept instead of passed straight to Finish, so that the page can be looked at
    // while it fills. It is hidden as soon as the call returns, although Login is the current tab.
    Engine::Task<void> setup = screen->SetupLoginTabChallenge({LoopOf(LadderOf("x", 2), 1)}, {EventOf("A", LadderOf("a", 2), 0)});
    EXPECT_FALSE(ShownOf(screen->loginRoot));
    clock.Advance();
    // One loop content and one event need more than one frame, so the task is still running here
    // and the page must still be hidden.
    EXPECT_FALSE(setup.IsCompleted());
    EXPECT_FALSE(ShownOf(screen->loginRoot));
    Finish(setup);
    EXPECT_TRUE(ShownOf(screen->loginRoot));
    // A page that was not shown stays hidden.
    screen->SelectTab(TabType::Post);
    Finish(screen->SetupLoginTabChallenge({LoopOf(LadderOf("x", 2), 1)}, {}));
    EXPECT_FALSE(ShownOf(screen->loginRoot));
}

// Only the newest login set-up may leave contents behind, and whether a page shows is settled by
// the tab that is current when its filling ends.
TEST_F(ChallengeViewTest, ALoadWhileTheLastStillFillsReplacesItAndThePageFollowsTheTab) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SelectTab(TabType::Login);
    // The ladder of 12 steps spreads over several frames, which keeps this set-up unfinished when
    // the second one starts.
    Engine::Task<void> first = screen->SetupLoginTabChallenge({LoopOf(LadderOf("x", 12), 1), LoopOf(LadderOf("y", 3), 1)},
                                                              {EventOf("A", LadderOf("a", 2), 0)});
    clock.Advance();
    Engine::Task<void> second = screen->SetupLoginTabChallenge({LoopOf(LadderOf("z", 2), 1)}, {});
    // No frame passes between the second call and this check, so starting a new load ends the
    // earlier one at once.
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(ShownOf(screen->loginRoot));
    Finish(second);
    clock.Advance();
    ASSERT_EQ(screen->LoopLoginRewardContents().size(), 1u);
    // The list could be right while objects from the first load stay in the scene, so the children
    // are counted as well. One child and no event mean that nothing of x, y or A is left.
    EXPECT_EQ(screen->loopLoginContentRoot->childCount(), 1u);
    EXPECT_TRUE(screen->EventLoginRewardContents().empty());
    EXPECT_TRUE(ShownOf(screen->loginRoot));

    // A switch to the page being filled shows it only once it is full; the page left hides at once.
    screen->SelectTab(TabType::Post);
    // Both pages are being filled when the tab changes, so neither may show at that moment.
    Engine::Task<void> post = screen->SetupPostTabChallenge(nullptr, nullptr, nullptr);
    Engine::Task<void> login = screen->SetupLoginTabChallenge({LoopOf(LadderOf("w", 2), 1)}, {});
    screen->SelectTab(TabType::Login);
    EXPECT_FALSE(ShownOf(screen->postRoot));
    EXPECT_FALSE(ShownOf(screen->loginRoot));
    // The Post set-up began while Post was current but ends under Login, so its end must not bring
    // the Post page back.
    Finish(post);
    Finish(login);
    EXPECT_FALSE(ShownOf(screen->postRoot));
    EXPECT_TRUE(ShownOf(screen->loginRoot));
}

// A receive button reports the id of its step and an icon reports the id of the item, on two
// separate streams that loop and event contents share.
TEST_F(ChallengeViewTest, TheLoginContentsTapsReachTheScreensStreams) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SelectTab(TabType::Login);
    // Both steps are at Reward, the status at which a row offers its receive button.
    Finish(screen->SetupLoginTabChallenge({LoopOf({{"loop1", 1, pb::Status::Reward, "hat"}}, 1)},
                                          {EventOf("A", {{"ev1", 1, pb::Status::Reward, "bag"}}, 1)}));
    std::vector<std::string> rewards, items;
    auto r = screen->OnReceiveRewardObs().Subscribe([&](const std::string& id) { rewards.push_back(id); });
    auto d = screen->OnOpenItemDetailObs().Subscribe([&](const std::string& id) { items.push_back(id); });
    auto* loopRow = screen->LoopLoginRewardContents()[0]->RewardItems()[0].Get();
    auto* eventRow = screen->EventLoginRewardContents()[0]->RewardItems()[0].Get();
    Tap(loopRow->receiveButton.Get());
    Tap(eventRow->receiveButton.Get());
    // The icons are tapped in the reverse order of the receive buttons, so the expected bag, hat
    // shows that events arrive in the order of the taps and not of the contents.
    Tap(eventRow->iconButton.Get());
    Tap(loopRow->iconButton.Get());
    EXPECT_EQ(rewards, (std::vector<std::string>{"loop1", "ev1"}));
    EXPECT_EQ(items, (std::vector<std::string>{"bag", "hat"}));
    r.Dispose();
    d.Dispose();
}

TEST_F(ChallengeViewTest, DestroyingTheScreenDuringALoginSetupEndsIt) {
    ChallengeView* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Ladders of 12 and 3 steps keep the set-up running past the first frame, so the screen is
    // destroyed in the middle of it.
    Engine::Task<void> setup = screen->SetupLoginTabChallenge({LoopOf(LadderOf("x", 12), 1), LoopOf(LadderOf("y", 3), 1)}, {});
    clock.Advance();
    Engine::Object::Destroy(screen->gameObject());
    // The task must end by itself once its screen is gone. The limit of 5 frames turns a task that
    // never ends into a failed check. Only the task and the view handle are read from here on,
    // since the screen pointer no longer points to a live object.
    for (int i = 0; i < 5 && !setup.IsCompleted(); ++i) clock.Advance();
    EXPECT_TRUE(setup.IsCompleted());
    EXPECT_FALSE(view);
}

}  // namespace
}  // namespace ChallengeViewTesting
