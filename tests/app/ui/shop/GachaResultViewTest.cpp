/*
 * Drives the draw result view through whole draws and checks what it shows, when it shows it and
 * which taps it lets through. Each test opens the view with the fixture's Open, starts a draw with
 * Play and moves time with Run; meanwhile the fixture logs lines such as "0.417 header" in events,
 * timed from the latest Play. The table of timelines covers the order of the sequence by number of
 * groups, rarity, twin pairs and gauge. The other tests stop at chosen moments of these timelines
 * to tap, hide, close or start again, so a change of a delay in the view moves their stopping
 * points as well.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/itemshop/SpinGaugeBonusData.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Debug.h"
#include "engine/tasks/Task.h"
#include "proto/shop.pb.h"
#include "tests/app/ui/shop/GachaResultFixture.h"

namespace GachaResultTesting {
namespace {

using Tamsine::ItemShop::SpinGaugeBonusData;

constexpr pb::ItemRarity::Enum NONE = pb::ItemRarity::NONE;
constexpr pb::ItemRarity::Enum N = pb::ItemRarity::N;
constexpr pb::ItemRarity::Enum R = pb::ItemRarity::R;
constexpr pb::ItemRarity::Enum SR = pb::ItemRarity::SR;
constexpr pb::ItemRarity::Enum SSR = pb::ItemRarity::SSR;

// The gauge before and after the draw, as the record holds it (whole counts).
struct GaugeOfResultTest {
    float previous = 0;
    float current = 0;
    float max = 10;
    bool reward = false;
    bool bonus = false;
    // Kept as displayed, like the counts above; the message takes ten times the value, so 1.5 is
    // sent as 15.
    float rate = 1.5f;
};

// Builds the record in two steps, because it learns the earlier count only from the status it is
// constructed with and the later one from Update. The message holds tenths: a current of 3.5 is
// sent as 35 and shown as 3.5 again. The reward is set only for the update, as it comes from the
// draw.
std::unique_ptr<SpinGaugeBonusData> GaugeDataOfResultTest(const GaugeOfResultTest& gauge) {
    pb::ShopSpinGauge status;
    status.set_is_enable(true);
    status.set_max_count(static_cast<std::int32_t>(gauge.max * 10));
    status.set_current_count(static_cast<std::int32_t>(gauge.previous * 10));
    status.set_has_bonus(gauge.bonus);
    status.set_bonus_rate(static_cast<std::int32_t>(gauge.rate * 10));
    status.set_bonus_end_time(T0OfResult + 3600000);
    auto data = std::make_unique<SpinGaugeBonusData>(&status);
    status.set_current_count(static_cast<std::int32_t>(gauge.current * 10));
    status.set_has_reward(gauge.reward);
    data->Update(&status);
    return data;
}

// Gives null for a missing item or a tile without a button, so the lookup itself can be done on a
// slot of any state.
Tamsine::UI::ExButton* TileButtonOfResultTest(GachaResultItem* item) {
    Tamsine::Item* tile = item ? item->itemThumb.Get() : nullptr;
    return tile ? tile->btnMain.Get() : nullptr;
}

class GachaResultViewTest : public GachaResultFixture {};

// ---- the sequence, case by case

struct TimelineCaseOfResult {
    // Also becomes the name of the generated test, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<UserItemDataGroup> groups;
    bool twin = false;
    bool returnOnly = false;
    std::optional<GaugeOfResultTest> gauge;
    // The complete expected log in order. It is compared as a whole, so an extra or missing event
    // fails the case just like a late one.
    std::vector<std::string> timeline;
    // The footer's buttons once it is in.
    std::string buttons;
};

// One group gives the single variant, none or several the multi variant. A slot's state follows
// the first item of its group, so the pair SR, N plays the SR states. The twin variant needs a
// pair in the first slot: with R alone there, the result is played as normal even when twin is
// asked for.
std::vector<TimelineCaseOfResult> TimelineCasesOfResult() {
    // The state names are written out here instead of being asked from the animator, so a renamed
    // state shows up as a changed timeline.
    const std::string nView = "consecutiveGachas_NsingleAnim_1View";
    const std::string nOpen = "consecutiveGachas_NsingleAnim_2Open";
    const std::string rView = "consecutiveGachas_RsingleAnim_1View";
    const std::string rOpen = "consecutiveGachas_RsingleAnim_2Open";
    const std::string srView = "consecutiveGachas_SRsingleAnim_1View";
    const std::string srOpen = "consecutiveGachas_SRsingleAnim_2Open";
    const std::string ssrView = "consecutiveGachas_SSRsingleAnim_1View";
    const std::string ssrOpen = "consecutiveGachas_SSRsingleAnim_2Open";
    // The multi times add up from a few steps. The first view starts at 0.5, the next one follows
    // 0.3 later when the view's event arrives, and the last waits 0.9 more: with three groups 0.5,
    // 0.8 and 0.8 + 0.3 + 0.9 = 2.0. The slots open 0.3 + 0.5 after the last view, at 2.8, and the
    // header comes 0.533 later at 3.333. The back key is freed when the footer's slide ends, at
    // 3.817. A gauge puts 1.15 between header and footer, and a reward due leaves the key blocked.
    return {
        {"NoGroupWaitsTwiceWithEverySlotHidden",
         {},
         false, false, std::nullopt,
         {"0.000 variant normal multi", "0.000 back block", "1.000 header", "1.000 footer", "1.000 end", "1.483 back none"},
         "close retry"},
        {"OneGroupPlaysItsRaritysSingleState",
         GroupsOfResult({{R}}),
         false, false, std::nullopt,
         {"0.000 variant normal single", "0.000 back block", "0.000 single singleRare1Start", "0.417 header", "0.417 footer",
          "0.417 end", "0.900 back none"},
         "close retry"},
        {"RarityNonePlaysTheNStates",
         GroupsOfResult({{NONE}, {NONE}}),
         false, false, std::nullopt,
         {"0.000 variant normal multi", "0.000 back block", "0.500 view 0 " + nView, "1.700 view 1 " + nView,
          "2.500 open 0 " + nOpen, "2.500 open 1 " + nOpen, "3.033 header", "3.033 footer", "3.033 end", "3.517 back none"},
         "close retry"},
        {"TwoGroupsViewOneAfterAnotherAndOpenTogether",
         GroupsOfResult({{N}, {SSR}}),
         false, false, std::nullopt,
         {"0.000 variant normal multi", "0.000 back block", "0.500 view 0 " + nView, "1.700 view 1 " + ssrView,
          "2.500 open 0 " + nOpen, "2.500 open 1 " + ssrOpen, "3.033 header", "3.033 footer", "3.033 end", "3.517 back none"},
         "close retry"},
        {"ThreeGroupsWaitOnlyBeforeTheLastView",
         GroupsOfResult({{N}, {R}, {SR}}),
         false, false, std::nullopt,
         {"0.000 variant normal multi", "0.000 back block", "0.500 view 0 " + nView, "0.800 view 1 " + rView,
          "2.000 view 2 " + srView, "2.800 open 0 " + nOpen, "2.800 open 1 " + rOpen, "2.800 open 2 " + srOpen,
          "3.333 header", "3.333 footer", "3.333 end", "3.817 back none"},
         "close retry"},
        {"ATwinResultWhoseFirstSlotGaveOneItemIsShownAsNormal",
         GroupsOfResult({{R}, {SR, N}}),
         true, false, std::nullopt,
         {"0.000 variant normal multi", "0.000 back block", "0.500 view 0 " + rView, "1.700 view 1 " + srView,
          "2.500 open 0 " + rOpen, "2.500 open 1 " + srOpen, "3.033 header", "3.033 footer", "3.033 end", "3.517 back none"},
         "close retry"},
        {"TwinPairsPlayTheTwinMultiDraw",
         GroupsOfResult({{SR, N}, {R, N}}),
         true, false, std::nullopt,
         {"0.000 variant twin multi", "0.000 back block", "0.500 view 0 " + srView, "1.700 view 1 " + rView,
          "2.500 open 0 " + srOpen, "2.500 open 1 " + rOpen, "3.033 header", "3.033 footer", "3.033 end", "3.517 back none"},
         "close retry"},
        {"ATwinPairAloneIsTheTwinSingleDraw",
         GroupsOfResult({{SSR, N}}),
         true, false, std::nullopt,
         {"0.000 variant twin single", "0.000 back block", "0.000 single singleSSR1Start", "0.417 header", "0.417 footer",
          "0.417 end", "0.900 back none"},
         "close retry"},
        {"ReturnOnlyShowsTheReturnButtonAlone",
         GroupsOfResult({{R}}),
         false, true, std::nullopt,
         {"0.000 variant normal single", "0.000 back block", "0.000 single singleRare1Start", "0.417 header", "0.417 footer",
          "0.417 end", "0.900 back none"},
         "return"},
        {"AGaugeFadesInAndCountsUpBeforeTheFooter",
         GroupsOfResult({{R}}),
         false, false, GaugeOfResultTest{3, 4, 10, false},
         {"0.000 variant normal single", "0.000 back block", "0.000 single singleRare1Start", "0.417 header",
          "1.567 footer", "1.567 end", "2.067 back none"},
         "close retry"},
        {"ARewardDueHidesCloseAndRetryAndTheBackKeyStaysBlocked",
         GroupsOfResult({{R}}),
         false, false, GaugeOfResultTest{9, 10, 10, true},
         {"0.000 variant normal single", "0.000 back block", "0.000 single singleRare1Start", "0.417 header",
          "1.567 footer", "1.567 end"},
         "-"},
    };
}

class GachaResultTimelineTest : public GachaResultFixture, public ::testing::WithParamInterface<TimelineCaseOfResult> {};

TEST_P(GachaResultTimelineTest, PlaysTheResultThenTheHeaderGaugeAndFooter) {
    const TimelineCaseOfResult& row = GetParam();
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ignoreBackReason, BackPolicy::Block) << "blocked from the opening";
    Play(row.groups, row.twin, row.returnOnly);
    // Declared outside the condition so that the record lives until the end of the test, through
    // the whole time in which the gauge counts up.
    std::unique_ptr<SpinGaugeBonusData> gauge;
    if (row.gauge) {
        gauge = GaugeDataOfResultTest(*row.gauge);
        // The gauge is set after Play, because a new result clears it, and before any time passes,
        // because the sequence decides after the header whether to show a gauge.
        shown->SetupBonusGauge(*gauge);
    }
    // Longer than the longest row, which ends at 3.817, so an event that comes too late or twice
    // is in the log as well.
    Run(5);
    EXPECT_EQ(events, row.timeline);
    EXPECT_EQ(Buttons(), row.buttons);
    EXPECT_FLOAT_EQ(shown->headerCanvasGroup->alpha(), 1);
    EXPECT_TRUE(shown->footerCanvasGroup->interactable());
    // 0 is the footer's resting place; the slide has to end exactly there.
    EXPECT_FLOAT_EQ(shown->footerTransform->anchoredPosition().y, 0);
    if (row.gauge) {
        EXPECT_FLOAT_EQ(shown->bonusGaugeCanvasGroup->alpha(), 1);
        // By now the text must show the count after the draw: with 3 before and 4 after, the
        // counting has reached 4 of 10.
        EXPECT_EQ(shown->bonusGauge->progressText->text(), Tamsine::UI::ShopBonusGauge::ProgressText(row.gauge->current, row.gauge->max));
    } else {
        EXPECT_FALSE(Shown(shown->bonusGaugeCanvasGroup));
    }
}

INSTANTIATE_TEST_SUITE_P(Results, GachaResultTimelineTest, ::testing::ValuesIn(TimelineCasesOfResult()),
                         [](const ::testing::TestParamInfo<TimelineCaseOfResult>& info) { return std::string(info.param.name); });

// ---- the footer and its buttons

TEST_F(GachaResultViewTest, TheFooterSlidesUpFromBelowAndTakesTapsOnlyOnceIn) {
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    // With no groups the footer starts at 1.000 and its slide ends at 1.483. The runs below stop
    // at the start of the slide, in the middle of it at 1.25 and after it at 1.55.
    Play({});
    EXPECT_FALSE(Shown(shown->footerTransform));
    EXPECT_FALSE(shown->footerCanvasGroup->interactable());
    Run(1.0);
    EXPECT_TRUE(Shown(shown->footerTransform));
    // The slide may already have moved a little by this frame, so the check allows for some way
    // from 200 below.
    const float start = shown->footerTransform->anchoredPosition().y;
    EXPECT_LT(start, -150) << "it starts 200 below its place";
    Run(0.25);
    EXPECT_GT(shown->footerTransform->anchoredPosition().y, start);
    EXPECT_LT(shown->footerTransform->anchoredPosition().y, 0);
    EXPECT_GT(shown->footerCanvasGroup->alpha(), 0);
    EXPECT_LT(shown->footerCanvasGroup->alpha(), 1);
    EXPECT_EQ(shown->ignoreBackReason, BackPolicy::Block) << "until the slide has ended";
    Run(0.3);
    EXPECT_EQ(shown->ignoreBackReason, BackPolicy::None);

    UiKitTest::Click(shown->retryButton.Get());
    EXPECT_EQ(retryTaps, 1);
    EXPECT_FALSE(shown->Closed()) << "retry is the presenter's";
    // Keeps the two taps apart, so the close tap is judged by itself and not as part of the retry
    // tap.
    Run(0.4);
    UiKitTest::Click(shown->closeButton.Get());
    EXPECT_EQ(closeTaps, 1);
    Run(0.5);
    EXPECT_TRUE(shown->Closed()) << "close closes the screen itself";
}

TEST_F(GachaResultViewTest, ReturnIsReportedAsCloseWithoutClosingTheScreen) {
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    Play(GroupsOfResult({{R}}), false, true);
    // The single sequence has freed the back key by 0.900, so the footer is in and takes the tap.
    Run(1.5);
    UiKitTest::Click(shown->returnButton.Get());
    Run(0.5);
    EXPECT_EQ(closeTaps, 1);
    EXPECT_FALSE(shown->Closed());
}

TEST_F(GachaResultViewTest, TheHeaderShowsTheOwnedCountOrTheCompleteMark) {
    struct Row {
        int owned, total;
        bool countShown;
        const char* text;
        bool complete;
    };
    // The complete mark replaces the count as soon as owned reaches total. 7 of 5 and 0 of 0 count
    // as complete too, so the text never shows more than the total.
    const Row rows[] = {
        {4, 5, true, "GET  4 / 5", false},
        {5, 5, false, nullptr, true},
        {7, 5, false, nullptr, true},
        {0, 0, false, nullptr, true},
        // Counts below 0 read as 0.
        {-3, 5, true, "GET  0 / 5", false},
    };
    // The rows share one view, so each Play must undo what the row before it left: the third row's
    // mark has to be gone and the count back by the fifth.
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.owned) + " of " + std::to_string(row.total));
        Play({}, false, false, row.owned, row.total);
        // No time has passed since Play, so this is the state that Play itself sets up.
        EXPECT_FLOAT_EQ(shown->headerCanvasGroup->alpha(), 0) << "hidden until the items are revealed";
        EXPECT_EQ(Shown(shown->ownedItemCountRoot), row.countShown);
        if (row.text) {
            EXPECT_EQ(shown->ownedItemCountText->text(), row.text);
        }
        EXPECT_EQ(Shown(shown->completeRoot), row.complete);
    }
}

TEST_F(GachaResultViewTest, TheBonusRateShowsInGeneralNumberFormatOnlyUnderABonus) {
    EXPECT_EQ(GachaResultView::BonusRateText(1.5f), "BONUS x1.5");
    // A whole rate has no decimal part: 2.0 reads x2, not x2.0.
    EXPECT_EQ(GachaResultView::BonusRateText(2.0f), "BONUS x2");
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    Play(GroupsOfResult({{R}}));
    // 3.5 is chosen to show that tenths survive the way through the message, as 35, and back into
    // the text.
    auto bonus = GaugeDataOfResultTest({.previous = 2, .current = 3.5f, .max = 10, .bonus = true, .rate = 1.5f});
    shown->SetupBonusGauge(*bonus);
    EXPECT_TRUE(Shown(shown->bonusGaugeCanvasGroup));
    // The gauge is active but transparent at this point. It takes its place at once and fades in
    // only after the header.
    EXPECT_FLOAT_EQ(shown->bonusGaugeCanvasGroup->alpha(), 0);
    EXPECT_EQ(shown->bonusGauge->progressText->text(), "2/10") << "the count before the draw";
    EXPECT_EQ(shown->bonusGauge->CurrentColorType(), Tamsine::UI::ShopBonusGauge::ColorType::Bonus);
    EXPECT_TRUE(Shown(shown->bonusRateRoot));
    EXPECT_EQ(shown->bonusRateText->text(), "BONUS x1.5");
    // With a gauge the single sequence ends at 2.067, so the counting is over.
    Run(3);
    EXPECT_EQ(shown->bonusGauge->progressText->text(), "3.5/10");

    Play(GroupsOfResult({{R}}));
    EXPECT_FALSE(Shown(shown->bonusGaugeCanvasGroup)) << "a new result forgets the gauge";
    // The rate is still the default 1.5 here and only the bonus flag is off, so the label has to
    // depend on the flag and not on the rate.
    auto plain = GaugeDataOfResultTest({.previous = 2, .current = 3, .max = 10});
    shown->SetupBonusGauge(*plain);
    EXPECT_FALSE(Shown(shown->bonusRateRoot));
}

// ---- taps

TEST_F(GachaResultViewTest, TapsOnItemsReachThePresenterOnlyOnceTheAnimationHasEnded) {
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    Play(GroupsOfResult({{SR}}));
    GachaOneResultAnimation* one = SingleOf(*shown->CurrentRoot());
    // Holds without any Run, since a single result starts to play at 0.000.
    ASSERT_TRUE(one->IsAnimating());
    UiKitTest::Click(TileButtonOfResultTest(one->resultItem.Get()));
    // The animation ends within this second. A tap that had been stored instead of dropped would
    // come out now.
    Run(1);
    EXPECT_TRUE(selected.empty()) << "dropped while it plays";
    EXPECT_FALSE(one->IsAnimating());
    UiKitTest::Click(TileButtonOfResultTest(one->resultItem.Get()));
    EXPECT_EQ(selected, std::vector<std::string>{"g0i0"});

    // A twin multi draw: each half gives its own item, once the slots have opened.
    selected.clear();
    Play(GroupsOfResult({{R, N}, {SR, SSR}}), true);
    GachaMultiResultAnimation* multi = MultiOf(*shown->CurrentRoot());
    // 1.8 lies between the second view at 1.700 and the opening at 2.500, so the first slot has
    // been viewed but the sequence still runs.
    Run(1.8);
    ASSERT_TRUE(multi->IsAnimating());
    // The slots are held by their base type; in the twin variant the object behind it is the twin
    // item, which has the second half.
    auto* second = dynamic_cast<Tamsine::UI::GachaResultItemW*>(multi->resultItems[1].Get());
    ASSERT_NE(second, nullptr);
    UiKitTest::Click(TileButtonOfResultTest(multi->resultItems[0].Get()));
    Run(2);
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(multi->IsAnimating());
    UiKitTest::Click(TileButtonOfResultTest(second->childGachaResultItem.Get()));
    Run(0.4);
    UiKitTest::Click(TileButtonOfResultTest(multi->resultItems[0].Get()));
    // Ids are made of group and position: g1i1 is the second item of the second group, the half
    // held by the child, and g0i0 the first item of the first group.
    EXPECT_EQ(selected, (std::vector<std::string>{"g1i1", "g0i0"}));
}

// ---- hiding before a repeated draw

TEST_F(GachaResultViewTest, HideAsyncBeforeAnyResultBlocksTheBackKeyAndEndsAtOnce) {
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    Engine::Task<void> hiding = shown->HideAsync();
    // There is no root to fade, so the task is complete on return and a caller can await it before
    // the first draw as well.
    EXPECT_TRUE(hiding.IsCompleted());
    EXPECT_EQ(shown->CurrentRoot(), nullptr);
    EXPECT_EQ(shown->ignoreBackReason, BackPolicy::Block);
    EXPECT_FLOAT_EQ(shown->rootCanvasGroup->alpha(), 1) << "nothing faded";
}

TEST_F(GachaResultViewTest, HideAsyncFadesTheResultAwayAndTheNextInitStartsAfresh) {
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    Play(GroupsOfResult({{R}}));
    auto gauge = GaugeDataOfResultTest({.previous = 1, .current = 2, .max = 10});
    shown->SetupBonusGauge(*gauge);
    // Past 2.067, where the sequence with a gauge ends, so the hiding starts from a finished
    // result with the back key free.
    Run(3);
    ASSERT_EQ(shown->ignoreBackReason, BackPolicy::None);
    GachaResultRoot* first = Keep(shown->CurrentRoot());

    Engine::Task<void> hiding = shown->HideAsync();
    // Blocked and without taps from the call on, not from the end of the fade: the player must not
    // leave or tap while the result goes away.
    EXPECT_EQ(shown->ignoreBackReason, BackPolicy::Block);
    EXPECT_FALSE(shown->footerCanvasGroup->interactable());
    // Stops inside the fade. The two runs together, 0.55 s, are longer than the fade, so the task
    // must be done after the second.
    Run(0.25);
    EXPECT_GT(shown->rootCanvasGroup->alpha(), 0);
    EXPECT_LT(shown->rootCanvasGroup->alpha(), 1);
    EXPECT_FALSE(hiding.IsCompleted());
    Run(0.3);
    ASSERT_TRUE(hiding.IsCompleted());
    EXPECT_EQ(shown->CurrentRoot(), nullptr);
    // An ObjectRef to a destroyed object reads as false, so this tells a destroyed root from one
    // that was merely let go by the view.
    EXPECT_FALSE(Engine::ObjectRef<GachaResultRoot>(first)) << "the root is destroyed";
    // The presenter's subscriptions went with it: a tap now would reach nobody.
    EXPECT_EQ(shown->HideDisposable().Count(), 0u);

    // Only the second draw is to be in the log. Its times start again at 0, so the last line is
    // 3.517 as in the table, although the clock is several seconds on.
    events.clear();
    Play(GroupsOfResult({{N}, {R}}));
    EXPECT_NE(shown->CurrentRoot(), nullptr);
    EXPECT_FLOAT_EQ(shown->rootCanvasGroup->alpha(), 1);
    EXPECT_FLOAT_EQ(shown->headerCanvasGroup->alpha(), 0);
    EXPECT_FALSE(Shown(shown->bonusGaugeCanvasGroup));
    EXPECT_FALSE(Shown(shown->footerTransform));
    Run(4);
    EXPECT_EQ(events.back(), "3.517 back none");
}

TEST_F(GachaResultViewTest, HideAsyncMidSequenceStopsItWithoutHeaderOrFooter) {
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    Play(GroupsOfResult({{N}, {R}}));
    // 1.0 lies in the wait between the first view at 0.500 and the second at 1.700, so the log
    // must end with view 0.
    Run(1);
    GachaMultiResultAnimation* multi = Keep(MultiOf(*shown->CurrentRoot()));
    Engine::Task<void> hiding = shown->HideAsync();
    Run(4);
    EXPECT_TRUE(hiding.IsCompleted());
    EXPECT_EQ(events, (std::vector<std::string>{"0.000 variant normal multi", "0.000 back block",
                                                "0.500 view 0 consecutiveGachas_NsingleAnim_1View"}));
    EXPECT_FALSE(multi->IsAnimating());
    // The key is freed at the end of the footer's slide, which a stopped sequence does not reach;
    // it stays blocked for the next draw.
    EXPECT_EQ(shown->ignoreBackReason, BackPolicy::Block);
}

// ---- going away mid-sequence

TEST_F(GachaResultViewTest, ClosingTheScreenMidSequenceStopsEveryAnimation) {
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    Play(GroupsOfResult({{N}, {R}, {SR}}));
    Run(1);
    GachaMultiResultAnimation* multi = Keep(MultiOf(*shown->CurrentRoot()));
    ASSERT_TRUE(multi->IsAnimating());
    int ends = 0;
    // Counts the sequence's end signal. It has to stay at 0, so listeners don't take a closed
    // screen for a finished result.
    shown->AnimationEndObservable().Subscribe([&](Engine::Rx::Unit) { ++ends; }).AddTo(subscriptions);
    Await(layers->RemoveAsync(true, Tamsine::LayerType::Middle, {Tamsine::SubLayerType::GachaResult}));
    // Longer than the rest of the sequence, which would have ended by 3.817, so a step that
    // survived the closing would have had time to act.
    Run(4);
    EXPECT_FALSE(multi->IsAnimating());
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(view) << "the screen is gone";
}

TEST_F(GachaResultViewTest, ANewInitDuringASequenceReplacesTheResult) {
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    Play(GroupsOfResult({{N}, {R}}));
    // Just after the slots open at 2.500 and before the header at 3.033, so the old sequence still
    // has its header and footer ahead of it.
    Run(2.6);
    GachaResultRoot* first = Keep(shown->CurrentRoot());
    // Cleared before the new Play, so a header or footer of the old sequence would stand out as an
    // extra line.
    events.clear();
    Play(GroupsOfResult({{SSR}}));
    Run(3);
    EXPECT_FALSE(Engine::ObjectRef<GachaResultRoot>(first));
    EXPECT_EQ(events, (std::vector<std::string>{"0.000 variant normal single", "0.000 back block",
                                                "0.000 single singleSSR1Start", "0.417 header", "0.417 footer",
                                                "0.417 end", "0.900 back none"}))
        << "the replaced sequence shows nothing of its own";
}

// ---- what the result does with clips and slots it was not built for

TEST_F(GachaResultViewTest, AViewClipWithoutAnEventEndsItsStepWhenItsStateEnds) {
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    // Set before Play, so the view states of this draw send no event and the sequence has to go by
    // their end.
    silenceViews = true;
    Play(GroupsOfResult({{N}, {SR}}));
    Run(6);
    // Without the event, a view step lasts for its whole state, about 0.617 instead of 0.3. The
    // second view comes at 0.5 + 0.617 + 0.9 = 2.017 and the opening at 2.017 + 0.617 + 0.5, about
    // 3.133. From there on the distances are those of the table.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "0.000 variant normal multi", "0.000 back block",
                          "0.500 view 0 consecutiveGachas_NsingleAnim_1View",
                          "2.017 view 1 consecutiveGachas_SRsingleAnim_1View",
                          "3.133 open 0 consecutiveGachas_NsingleAnim_2Open",
                          "3.133 open 1 consecutiveGachas_SRsingleAnim_2Open", "3.667 header", "3.667 footer",
                          "3.667 end", "4.150 back none"}));
}

TEST_F(GachaResultViewTest, MoreGroupsThanSlotsShowTheFirstTenWithOneWarning) {
    std::vector<std::string> warnings;
    Engine::Debug::SetLogHandler([&](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Warning) warnings.push_back(message);
    });
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    std::vector<UserItemDataGroup> groups;
    // Twelve groups of one item for ten slots, with ids by index, so item10 and item11 are the two
    // left out.
    for (int i = 0; i < 12; ++i) groups.push_back(UserItemDataGroup({ItemOfResult("item" + std::to_string(i))}));
    Play(groups, false, false, 12, 30);
    Run(6);
    Engine::Debug::ResetLogHandler();
    GachaMultiResultAnimation* multi = MultiOf(*shown->CurrentRoot());
    // One warning for the whole draw, not one for each of the two groups too many.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(multi->ItemDataGroups().size(), 12u) << "every group is kept";
    EXPECT_EQ(multi->ShownCount(), 10u);
    for (const auto& slot : multi->resultItems) EXPECT_TRUE(Shown(slot->gameObject()));
    // The tenth slot shows the tenth group, so the groups are cut at the end and keep their order.
    EXPECT_EQ(multi->resultItems[9]->ItemData()->Master->ItemId(), "item9");
    // The owned count is the one given to Play and does not follow the number of slots shown.
    EXPECT_EQ(shown->ownedItemCountText->text(), "GET  12 / 30");
    // Ten views are worked out like three: 0.5 + 9 x 0.3 + 0.9 = 4.1 for the last one, 4.9 for the
    // opening, 5.433 for the header and 5.917 for the end of the slide. Steps for the two groups
    // left out would make it later.
    EXPECT_EQ(events.back(), "5.917 back none") << "the last shown slot waits its 0.9 s and the sequence ends";
}

}  // namespace
}  // namespace GachaResultTesting
