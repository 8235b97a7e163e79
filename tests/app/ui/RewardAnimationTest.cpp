/*
 * Plays the two reward animation layers on a stepped clock and checks what is visible, which
 * events are reported and when. In the earn animation rows slide in, pause and move out; if a
 * balance has grown, a display then appears, counts up and hides, and the task yields true,
 * otherwise it ends with false. The item layer picks an animator state by rarity and closes when
 * it has played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/parts/Item.h"
#include "engine/animation/Animator.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "app/ui/popup/GachaOneResultAnimation.h"
#include "app/ui/popup/GachaResultItem.h"
#include "app/utility/animation/AnimationEventInvoker.h"
#include "app/ui/popup/ItemGetAnimationLayer.h"
#include "app/ui/popup/RewardEarnAnimationLayer.h"
#include "app/ui/popup/RewardEarnItem.h"
#include "app/user/UserItemData.h"
#include "engine/core/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/ui/CanvasGroup.h"

namespace RewardAnimationTesting {

using Engine::Decimal;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::GachaOneResultAnimation;
using Tamsine::UI::ItemGetAnimationLayer;
using Tamsine::UI::RewardEarnAnimationLayer;

// With withMaster false the item carries a null master row, the case in which the animation has to
// skip it. The category is fixed, as these tests vary only id, count, rarity and master.
std::shared_ptr<Tamsine::UserItemData> ItemOfReward(const std::string& id, int count,
                                                    pb::ItemRarity::Enum rarity = pb::ItemRarity::N,
                                                    bool withMaster = true) {
    pb::ItemMaster::Data data;
    data.set_item_id(id);
    data.set_category(pb::DRESS);
    data.set_rarity(rarity);
    auto master = withMaster ? Tamsine::Proto::ItemMasterRow::Create(std::move(data)) : nullptr;
    return std::make_shared<Tamsine::UserItemData>(master, count, 0, 0, false);
}

class RewardAnimationTest : public UiKitTest::UiKitFixture {
protected:
    RewardEarnAnimationLayer* Show(Decimal coin, int ticket, RewardEarnAnimationLayer::Items items) {
        auto* layer = Keep(Await(layers->ShowRewardEarnAnimationIfNeeded(coin, ticket, std::move(items))));
        // No layer opens when there is nothing to show, and the null is passed on to the test.
        // Subscribing here, before StartAnimation, catches the rows event that is sent at time
        // zero.
        if (layer) {
            subscriptions.Add(layer->RowsCreatedObservable().Subscribe(
                [this](int rows) { events.push_back("rows " + std::to_string(rows) + At()); }));
            subscriptions.Add(layer->StateStartedObservable().Subscribe(
                [this](const std::string& state) { events.push_back(state + At()); }));
            subscriptions.Add(layer->CountedObservable().Subscribe([this, layer](const Engine::Rx::Unit&) {
                events.push_back("counted " + layer->PrimaryCoinCount().Value().ToString() + " " +
                                 std::to_string(layer->TicketCount().Value()) + At());
            }));
        }
        return layer;
    }
    // " @S" with the game seconds since the animation started, to a tenth.
    std::string At() {
        const double seconds = Engine::Time::timeAsDouble() - start;
        // Rounds to the nearest tenth: 2.34 s gives 23.4 + 0.5 = 23.9, cut to 23.
        return " @" + std::to_string(static_cast<int>(seconds * 10 + 0.5));
    }
    // Runs the animation to its end (at most 10 s of frames).
    bool Run(Engine::Task<bool> task) {
        // The bound keeps an animation that never ends from hanging the run: the expectation below
        // then fails, and Result() is not read from an open task.
        for (int i = 0; i < 600 && !task.IsCompleted(); ++i) clock.Advance();
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() && task.Result();
    }

    Engine::CompositeDisposable subscriptions;
    std::vector<std::string> events;
    double start = 0;
};

TEST_F(RewardAnimationTest, UnchangedBalancesShowTheRowsOneAfterAnotherAndCloseWithFalse) {
    auto* layer = Show(Decimal(50), 3, {ItemOfReward("a", 2), nullptr, ItemOfReward("ghost", 1, pb::ItemRarity::N, false),
                                        ItemOfReward("b", 5)});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->PrimaryCoinCount().Value(), Decimal(50));
    start = Engine::Time::timeAsDouble();
    Engine::Task<bool> running = layer->StartAnimation(Decimal(50), 3);
    ASSERT_EQ(layer->RewardEarnItems().size(), 2u) << "absent items and items without master row make no row";
    auto* first = Keep(layer->RewardEarnItems()[0].Get());
    auto* second = Keep(layer->RewardEarnItems()[1].Get());
    const float secondY = second->RootRect()->anchoredPosition().y;
    EXPECT_FLOAT_EQ(first->RootRect()->anchoredPosition().x, 400);
    EXPECT_FLOAT_EQ(first->CanvasGroup()->alpha(), 0);
    // Just past the 0.5 s a row needs to come in. The second row started at 0.1 s and is not done
    // until 0.6 s.
    clock.AdvanceSeconds(0.52);
    EXPECT_FLOAT_EQ(first->CanvasGroup()->alpha(), 1);
    EXPECT_LT(second->CanvasGroup()->alpha(), 1) << "the second row starts 0.1 s later";
    EXPECT_FLOAT_EQ(first->RootRect()->anchoredPosition().x, 0);
    // Now at 1.52 s: the second row was in at 0.6 s and the pause of 0.5 s ended at about 1.1 s,
    // so the rows are leaving.
    clock.AdvanceSeconds(1.0);
    EXPECT_NE(second->RootRect()->anchoredPosition().y, secondY) << "the rows move out";
    EXPECT_FALSE(Run(std::move(running)));
    EXPECT_EQ(events, std::vector<std::string>{"rows 2 @0"});
    EXPECT_TRUE(layer->Closed());
}

TEST_F(RewardAnimationTest, AHigherBalanceShowsTheDisplayCountsUpAndHidesWithTrue) {
    auto* layer = Show(Decimal(50), 3, {ItemOfReward("a", 2)});
    ASSERT_NE(layer, nullptr);
    start = Engine::Time::timeAsDouble();
    // Show comes at 0.5 + 0.5 + 0.5 = 1.5 s, the count at 1.5 + 0.3 + 0.5 = 2.3 s and Hide at 2.3
    // + 1.5 = 3.8 s. Only the coins grow here; the tickets stay at 3.
    EXPECT_TRUE(Run(layer->StartAnimation(Decimal(80), 3)));
    // Rows in 0.5, pause 0.5, rows out 0.5, "Show" 0.3, 0.5, count, 1.5, "Hide".
    EXPECT_EQ(events, (std::vector<std::string>{"rows 1 @0", "Show @15", "counted 80 3 @23", "Hide @38"}));
    EXPECT_TRUE(layer->Closed());
}

TEST_F(RewardAnimationTest, APreviousBalanceIsShownAndComparedWithoutItsFraction) {
    auto* layer = Show(Decimal::Parse("100.7"), 3, {ItemOfReward("a", 1)});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->PrimaryCoinCount().Value(), Decimal(100));
    // Only the previous balance loses its fraction: 100.7 becomes 100, and 100.5 is above 100, so
    // the count runs although 100.5 is below 100.7.
    EXPECT_TRUE(Run(layer->StartAnimation(Decimal::Parse("100.5"), 3)));

    layer = Show(Decimal(10), 3, {ItemOfReward("b", 1)});
    EXPECT_TRUE(Run(layer->StartAnimation(Decimal(10), 4))) << "more tickets also count up";
}

TEST_F(RewardAnimationTest, ASecondLayerLowersItsRowsAndNoItemsOpenNothing) {
    EXPECT_EQ(Await(layers->ShowRewardEarnAnimationIfNeeded(Decimal(1), 1, {})), nullptr);
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::RewardEarnAnimationLayer));

    auto* first = Show(Decimal(1), 1, {ItemOfReward("a", 1)});
    auto* second = Show(Decimal(1), 1, {ItemOfReward("b", 1)});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The second layer opens while the first is still there, so its rows start lower by 100 plus
    // the list's spacing.
    const float step = 100 + first->verticalLayoutGroup->spacing();
    EXPECT_FLOAT_EQ(second->itemRoot->anchoredPosition().y, first->itemRoot->anchoredPosition().y - step);
}

TEST_F(RewardAnimationTest, ACancellationClosesTheLayerAtOnceWithFalse) {
    auto* layer = Show(Decimal(1), 1, {ItemOfReward("a", 1)});
    ASSERT_NE(layer, nullptr);
    Engine::CancellationTokenSource cancel;
    Engine::Task<bool> running = layer->StartAnimation(Decimal(9), 1, cancel.Token());
    // At 1.2 s the display has not appeared yet, as Show is due at 1.5 s, so the rows event stays
    // the only one although 9 is above 1.
    clock.AdvanceSeconds(1.2);
    cancel.Cancel();
    clock.Advance();
    ASSERT_TRUE(running.IsCompleted());
    EXPECT_FALSE(running.Result());
    EXPECT_TRUE(layer->Closed());
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::RewardEarnAnimationLayer));
    EXPECT_EQ(events, std::vector<std::string>{"rows 1 @0"});

    layer = Show(Decimal(1), 1, {ItemOfReward("b", 1)});
    running = layer->StartAnimation(Decimal(9), 1);
    clock.AdvanceSeconds(0.2);
    // The layer is taken away from outside in the middle of the animation; the task must still
    // end, or its caller would wait forever.
    layers->ForceRemove(LayerType::Front, {SubLayerType::RewardEarnAnimationLayer});
    EXPECT_FALSE(Run(std::move(running))) << "a layer that goes ends its animation";
}

TEST_F(RewardAnimationTest, TheItemGetLayerPlaysTheRaritysStateAndCloses) {
    auto* layer = Keep(Await(layers->AddFirstAsync<ItemGetAnimationLayer>(LayerType::Middle, SubLayerType::ItemGetAnimLayer)));
    ASSERT_NE(layer, nullptr);
    GachaOneResultAnimation* result = Keep(layer->gachaOneResultAnimation.Get());
    // The last entry casts 9, a value this table has no name for, to show that an unknown rarity
    // falls back to the normal state.
    const struct {
        pb::ItemRarity::Enum rarity;
        const char* state;
    } states[] = {{pb::ItemRarity::NONE, "singleNormal1Start"}, {pb::ItemRarity::N, "singleNormal1Start"},
                  {pb::ItemRarity::R, "singleRare1Start"},      {pb::ItemRarity::SR, "singleSRare1Start"},
                  {pb::ItemRarity::SSR, "singleSSR1Start"},     {static_cast<pb::ItemRarity::Enum>(9), "singleNormal1Start"}};
    for (const auto& row : states) EXPECT_EQ(result->StartAnimationName(row.rarity), row.state) << row.rarity;

    Tamsine::UI::GachaResultItem* item = result->resultItem.Get();
    ASSERT_NE(item, nullptr);
    std::vector<std::string> taps;
    auto tapSub = result->OnSelectItem().Subscribe(
        [&](const Tamsine::UserItemChange& tapped) { taps.push_back(tapped.Master ? tapped.Master->ItemId() : ""); });
    Engine::Task<void> playing = layer->SetupAndPlay(ItemOfReward("ssr", 1, pb::ItemRarity::SSR), true);
    EXPECT_TRUE(item->wishObj->activeSelf());
    EXPECT_EQ(item->itemThumb->ItemId(), "ssr");
    EXPECT_TRUE(result->IsAnimating());
    EXPECT_TRUE(item->AnimationEventInvoker()->Animator()->GetCurrentAnimatorStateInfo(0).IsName("singleSSR1Start"));
    UiKitTest::Click(item->itemThumb->btnMain.Get());
    EXPECT_TRUE(taps.empty()) << "no taps while it plays";
    // The state is still playing at 0.2 s and over by 0.45 s; the task ends and the layer closes
    // with it.
    clock.AdvanceSeconds(0.2);
    EXPECT_FALSE(playing.IsCompleted());
    clock.AdvanceSeconds(0.25);
    EXPECT_TRUE(playing.IsCompleted());
    EXPECT_TRUE(layer->Closed());
    EXPECT_FALSE(result->IsAnimating());
}

}  // namespace RewardAnimationTesting
