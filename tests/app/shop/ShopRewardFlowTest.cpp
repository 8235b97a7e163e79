// The spin-bonus present: its picker over a shop whose gauge is full, and the receipt's answers.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShopPresenterFixture.h"
#include "app/itemshop/DetailData.h"
#include "app/ui/layer/DialogLayer.h"
#include "framework/ui/NativeText.h"
#include "proto/shop.pb.h"

namespace ShopPresenterTesting {
namespace {

using BonusReply = pb::ReceiveShopSpinGaugeRewardResponse;
constexpr const char* RewardCall = "/pb.ShopService/ReceiveSpinGaugeReward";

class ShopRewardFlowTest : public ShopPresenterFixture {
protected:
    std::shared_ptr<Tamsine::ItemShop::DetailData> OpenFull() {
        Wait(presenter->OpenDetailAsync("full"));
        Settle(20);
        return model->GetShopDetail("full");
    }
};

TEST_F(ShopRewardFlowTest, AFullGaugeOpensThePickerWithTheDetailAndClosingTheDetailsClosesIt) {
    ASSERT_NE(OpenFull(), nullptr);
    ASSERT_TRUE(Until([&] { return presenter->BonusSelectView() != nullptr; }));
    presenter->CloseDetails(false);
    Settle(30);
    EXPECT_EQ(presenter->BonusSelectView(), nullptr);
    EXPECT_FALSE(presenter->IsOpenedDetail());
}

TEST_F(ShopRewardFlowTest, APresentTheServerGivesIsAddedWithoutADialog) {
    const auto detail = OpenFull();
    ASSERT_NE(detail, nullptr);
    // -1: not owned yet.
    const int before = std::max(inventory.PossessCount("B"), 0);
    const BonusReply::ResultType result = Wait(presenter->ReceivePurchaseBonus(detail, "B"));
    Settle(10);
    EXPECT_EQ(result, BonusReply::SUCCESS);
    EXPECT_EQ(Calls(RewardCall), 1u);
    EXPECT_EQ(inventory.PossessCount("B"), before + 1);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(ShopRewardFlowTest, ARefusedPresentShowsItsReason) {
    struct Case {
        BonusReply::ResultType answer;
        const char* text;
    };
    const Case cases[] = {{BonusReply::CLOSED, "販売期間が終了しました"},
                          {BonusReply::FAILED, "ボーナスの受け取りに失敗しました"},
                          {BonusReply::NONE, "ボーナスの受け取りに失敗しました"}};
    const auto detail = OpenFull();
    ASSERT_NE(detail, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(BonusReply::ResultType_Name(c.answer));
        auto reply = std::make_shared<BonusReply>();
        reply->set_result(c.answer);
        server->rpcScript().ForceNextReply(RewardCall, reply);
        const int before = inventory.PossessCount("B");
        const BonusReply::ResultType result = Wait(presenter->ReceivePurchaseBonus(detail, "B"));
        ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
        EXPECT_EQ(result, c.answer);
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs().front()->message->text(), c.text);
        EXPECT_EQ(inventory.PossessCount("B"), before) << "nothing was given";
        Dialogs().front()->Close(true);
        Settle(20);
    }
}

TEST_F(ShopRewardFlowTest, DisposingBeforeTheAnswerShowsNothing) {
    const auto detail = OpenFull();
    ASSERT_NE(detail, nullptr);
    auto reply = std::make_shared<BonusReply>();
    reply->set_result(BonusReply::CLOSED);
    server->rpcScript().ForceNextReply(RewardCall, reply);
    Engine::Task<BonusReply::ResultType> receiving = presenter->ReceivePurchaseBonus(detail, "B");
    presenter->Dispose();
    Settle(60);
    EXPECT_TRUE(Dialogs().empty());
}

}  // namespace
}  // namespace ShopPresenterTesting
