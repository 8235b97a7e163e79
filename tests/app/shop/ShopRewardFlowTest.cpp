// The shop's two rewards: the spin-bonus present over a shop whose gauge is full and the item
// picked for a choice ticket; each through its picker, the item confirmation, the request and
// the return-only result, and what closes after a refusal.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShopPresenterFixture.h"
#include "app/itemshop/DetailData.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/parts/Item.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/shop/GachaResultView.h"
#include "app/ui/shop/ShopBonusItemSelectView.h"
#include "app/ui/shop/ShopChoiceTicketItemSelectView.h"
#include "app/ui/shop/ShopTicketConfirmItem.h"
#include "app/ui/shop/ShopTicketConfirmView.h"
#include "app/ui/control/ExButton.h"
#include "framework/ui/NativeText.h"
#include "proto/shop.pb.h"

namespace ShopPresenterTesting {
namespace {

using BonusReply = pb::ReceiveShopSpinGaugeRewardResponse;
using Result = pb::ShopPurchaseResponse;
using Tamsine::UI::GachaResultView;
using Tamsine::UI::ShopItemSelectViewBase;
using Block = Tamsine::UI::ShopItemSelectViewBase::Block;
// The key under which the scripted server counts, holds and answers the spin-bonus receipt. Choice
// tickets go through PurchaseMethod instead, so each reward is counted under its own call.
constexpr const char* RewardCall = "/pb.ShopService/ReceiveSpinGaugeReward";

// Drives both rewards through the same stages: a picker, PickTile for the item confirmation,
// ConfirmItem for the request, WaitResult and ReturnFrom for the result. They differ in how the
// picker appears: the spin bonus opens it along with the detail of shop "full", the choice ticket
// needs a tap in the ticket list of shop "CH". Both pickers derive from ShopItemSelectViewBase,
// which lets tests run the two as cases of one loop. Several helpers return null after a failed
// wait, so callers assert on the pointer before using it.
class ShopRewardFlowTest : public ShopPresenterFixture {
protected:
    void SetUp() override {
        ShopPresenterFixture::SetUp();
        // "Pick": a diamond sale and a choice-ticket sale taking CHOICE_SSR tickets; its avatar
        // items A, B, C are SSR, its room item S is N.
        Json pick = Detail("CH", "Pick", T0 - Hour, T0 + 24 * Hour);
        // The choice sale costs 5 here on purpose: the request is expected to carry a price of 1,
        // so a price copied from the sale would be noticed.
        pick["saleList"] = {
            {{"saleId", "CH-coin"}, {"saleType", "PRIMARY_COIN"}, {"spinCount", 1}, {"price", 300}, {"discountPrice", 300}},
            {{"saleId", "CH-choice"}, {"saleType", "CHOICE_TICKET"}, {"spinCount", 1}, {"price", 5}, {"discountPrice", 5}},
        };
        // With the gauge off, opening this shop brings up no spin-bonus picker over the detail.
        pick["spinGauge"] = {{"isEnable", false}};
        // Ties the sale CH-choice to the ticket type CHOICE_SSR, the type of both tickets in the
        // purse.
        const Json shops = Json::array({{{"detail", pick}, {"tickets", {{"CH-choice", "CHOICE_SSR"}}}}});
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, Json{{"shops", shops}}.dump()));
        for (const char* id : {"A", "B", "C", "S"}) server->itemDetails().PutEmpty(id);
        // The second ends first: it is the one spent.
        SetPurse("0", "0", {{"cs-late", pb::ShopTicketType::CHOICE_SSR, T0 + 5 * Hour},
                            {"cs-soon", pb::ShopTicketType::CHOICE_SSR, T0 + Hour}});
    }

    // Returns the model's detail after the screen has had time to open, or null if the model has
    // none for the shop.
    std::shared_ptr<Tamsine::ItemShop::DetailData> OpenDetail(const std::string& shopId) {
        Wait(presenter->OpenDetailAsync(shopId));
        Settle(20);
        return model->GetShopDetail(shopId);
    }
    // Nothing is tapped for the picker: the full gauge opens it with the detail, so the helper
    // just waits for it.
    Tamsine::UI::ShopBonusItemSelectView* OpenFullWithPicker() {
        if (!OpenDetail("full")) return nullptr;
        EXPECT_TRUE(Until([&] { return presenter->BonusSelectView() != nullptr; }));
        Settle(10);
        return presenter->BonusSelectView();
    }
    // The ticket choice of "Pick" and, from its CHOICE_SSR item, the item picker.
    Tamsine::UI::ShopChoiceTicketItemSelectView* OpenChoicePicker() {
        const auto detail = OpenDetail("CH");
        if (!detail) return nullptr;
        // The task is let go because the helper follows the flow through the presenter's views;
        // the ticket list has to be on screen before its item can be tapped.
        presenter->OpenTicketUseConfirmAsync("CH", detail->allOwnedItemCountRp(), detail->allItemCount, nullptr).Forget();
        EXPECT_TRUE(Until([&] { return presenter->TicketConfirmView() != nullptr; }));
        Settle(5);
        Tamsine::UI::ShopTicketConfirmView* choice = presenter->TicketConfirmView();
        if (!choice) return nullptr;
        Tamsine::UI::ShopTicketConfirmItem* item = choice->GetItem(pb::ShopTicketType::CHOICE_SSR);
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        Tap(item->button.Get());
        EXPECT_TRUE(Until([&] { return presenter->ChoiceSelectView() != nullptr; }));
        Settle(10);
        return presenter->ChoiceSelectView();
    }
    // Taps the picker's tile of the item and waits for the item confirmation.
    Tamsine::UI::ItemDetailView* PickTile(ShopItemSelectViewBase& picker, const std::string& itemId) {
        // Looks through the tiles of items not owned and then those owned, so a test need not know
        // whether the user has the item. Just the avatar block is searched; the room item S would
        // end in the failure below.
        for (bool owned : {false, true})
            for (const auto& tile : picker.Tiles(Block::Avatar, owned))
                if (tile.item.Get() && tile.item->ItemId() == itemId) {
                    Tap(tile.item->btnMain.Get());
                    // The confirmation does not stand as soon as the tap returns, so frames run
                    // until its layer exists.
                    EXPECT_TRUE(Until([&] { return itemDetails->Layer() != nullptr; }));
                    Settle(5);
                    return itemDetails->Layer();
                }
        ADD_FAILURE() << "no tile " << itemId;
        return nullptr;
    }
    // Checks the button's label first, so the press cannot set off some other footer action
    // unnoticed.
    void ConfirmItem(Tamsine::UI::ItemDetailView& confirm) {
        ASSERT_EQ(confirm.footerButtonLabel->text(), "決定");
        Tap(confirm.footerButton.Get());
    }
    GachaResultView* WaitResult() {
        EXPECT_TRUE(Until([&] { return presenter->ResultView() != nullptr; }));
        Settle(10);
        return presenter->ResultView();
    }
    // A closed picker may still exist for a while or already be destroyed. The ObjectRef covers
    // both, where a raw pointer would dangle in the second case.
    static bool Gone(const Engine::ObjectRef<Tamsine::UI::ShopItemSelectViewBase>& ref) {
        return !ref.Get() || ref.Get()->Closed();
    }
    // Checks a result with only its return button, then presses it.
    void ReturnFrom(GachaResultView& result) {
        // The result gets 300 frames to play out before its buttons are checked.
        Settle(300);
        ASSERT_NE(result.returnButton.Get(), nullptr);
        EXPECT_TRUE(result.returnButton->gameObject()->activeInHierarchy());
        // A reward is given once, so its result must not offer another draw.
        EXPECT_FALSE(result.retryButton->gameObject()->activeInHierarchy());
        Tap(result.returnButton.Get());
        Settle(30);
    }
};

// The test opens the picker by opening the detail and never closes it directly; CloseDetails has
// to take both away.
TEST_F(ShopRewardFlowTest, AFullGaugeOpensThePickerWithTheDetailAndClosingTheDetailsClosesIt) {
    ASSERT_NE(OpenFullWithPicker(), nullptr);
    presenter->CloseDetails(false);
    Settle(30);
    EXPECT_EQ(presenter->BonusSelectView(), nullptr);
    EXPECT_FALSE(presenter->IsOpenedDetail());
}

// Going back from the confirmation is a change of mind about the item, not about the reward:
// neither request goes out and the picker remains.
TEST_F(ShopRewardFlowTest, CancellingTheItemConfirmationSendsNothingAndKeepsThePicker) {
    struct Case {
        const char* name;
        // Opening is wrapped in a function so that it runs inside the loop, on the presenter made
        // for that case.
        std::function<ShopItemSelectViewBase*()> open;
    };
    const Case cases[] = {
        {"spin bonus", [&]() -> ShopItemSelectViewBase* { return OpenFullWithPicker(); }},
        {"choice ticket", [&]() -> ShopItemSelectViewBase* { return OpenChoicePicker(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new presenter. The old one is disposed and given a few frames
        // first, so its screens do not get mixed up with those of the next case.
        presenter->Dispose();
        Settle(5);
        presenter = Make();
        ShopItemSelectViewBase* picker = c.open();
        ASSERT_NE(picker, nullptr);
        Tamsine::UI::ItemDetailView* confirm = PickTile(*picker, "B");
        ASSERT_NE(confirm, nullptr);
        clock.AdvanceSeconds(0.3);
        layers->OnBack();
        Settle(30);
        EXPECT_EQ(itemDetails->Layer(), nullptr);
        EXPECT_EQ(Calls(RewardCall), 0u);
        EXPECT_TRUE(Purchases().empty());
        EXPECT_FALSE(picker->Closed()) << "the picker stays for another choice";
        EXPECT_TRUE(Dialogs().empty());
    }
}

// Holds the server's answer to the first receipt and taps a second item during that time. One
// picker may lead to one receipt, however often its tiles are tapped.
TEST_F(ShopRewardFlowTest, APickWhileTheFirstReceiptIsOnTheWireIsIgnored) {
    struct Case {
        const char* name;
        const char* call;
        std::function<ShopItemSelectViewBase*()> open;
    };
    const Case cases[] = {
        {"spin bonus", RewardCall, [&]() -> ShopItemSelectViewBase* { return OpenFullWithPicker(); }},
        {"choice ticket", PurchaseMethod, [&]() -> ShopItemSelectViewBase* { return OpenChoicePicker(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->Dispose();
        Settle(5);
        presenter = Make();
        ShopItemSelectViewBase* picker = c.open();
        ASSERT_NE(picker, nullptr);
        const std::size_t before = Calls(c.call);
        LocalServer::RpcOutcome held;
        held.hold = true;
        // The hold has to be queued before the confirmation sends the request, or the answer would
        // come through before the second tap.
        server->rpcScript().Enqueue(c.call, held);
        Tamsine::UI::ItemDetailView* confirm = PickTile(*picker, "B");
        ASSERT_NE(confirm, nullptr);
        ConfirmItem(*confirm);
        // Makes sure the request has reached the server and is waiting there; tapping earlier
        // would test a different moment.
        ASSERT_TRUE(Until([&] { return server->rpcScript().HeldCount(c.call) == 1; }));
        Settle(30);
        ASSERT_EQ(itemDetails->Layer(), nullptr);
        // The picker is still there while the first receipt runs.
        bool tapped = false;
        // The tile is tapped directly because PickTile waits for a confirmation, and here none is
        // supposed to come.
        for (bool owned : {false, true})
            for (const auto& tile : picker->Tiles(Block::Avatar, owned))
                if (tile.item.Get() && tile.item->ItemId() == "C") {
                    Tap(tile.item->btnMain.Get());
                    tapped = true;
                }
        // Without this check the test would pass even if no tile had been tapped.
        ASSERT_TRUE(tapped);
        Settle(30);
        server->rpcScript().Release(c.call);
        GachaResultView* result = WaitResult();
        ASSERT_NE(result, nullptr);
        Settle(30);
        // The server answers in turn: a confirmation asked for meanwhile would be here by now.
        if (Tamsine::UI::ItemDetailView* second = itemDetails->Layer()) {
            // After noting the failure, the unwanted confirmation is accepted too, so the count at
            // the end shows whether it would also cause a second receipt.
            ADD_FAILURE() << "a second confirmation opened";
            ConfirmItem(*second);
            Settle(30);
        }
        ReturnFrom(*result);
        // Compared with the count taken before the pick, so calls made earlier on the same server
        // do not matter.
        EXPECT_EQ(Calls(c.call), before + 1) << "one receipt per picker";
    }
}

// Asking again for an open picker must hand back the same one without adding a second handler to
// it. Two handlers would turn one tap into two confirmations and two receipts.
TEST_F(ShopRewardFlowTest, ThePickerAskedForAgainWhileOpenAnswersOnePickWithOneConfirmationAndOneReceipt) {
    Tamsine::UI::ShopBonusItemSelectView* picker = OpenFullWithPicker();
    ASSERT_NE(picker, nullptr);
    const auto detail = model->GetShopDetail("full");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Wait(presenter->OpenPurchaseBonusSelectView(detail)), picker) << "the open picker comes back";
    Settle(10);
    Tamsine::UI::ItemDetailView* confirm = PickTile(*picker, "B");
    ASSERT_NE(confirm, nullptr);
    ConfirmItem(*confirm);
    GachaResultView* result = WaitResult();
    ASSERT_NE(result, nullptr);
    Settle(30);
    if (Tamsine::UI::ItemDetailView* second = itemDetails->Layer()) {
        ADD_FAILURE() << "a second confirmation opened";
        ConfirmItem(*second);
        Settle(30);
    }
    ReturnFrom(*result);
    EXPECT_EQ(Calls(RewardCall), 1u) << "one pick, one receipt";
}

// The picker stays beneath the result and closes once the user returns from it, while the detail
// remains open.
TEST_F(ShopRewardFlowTest, AConfirmedPresentShowsAReturnOnlyResultAndThePickerClosesAfterIt) {
    Tamsine::UI::ShopBonusItemSelectView* picker = OpenFullWithPicker();
    ASSERT_NE(picker, nullptr);
    const Engine::ObjectRef<ShopItemSelectViewBase> pickerRef(picker);
    // -1: not owned yet.
    const int before = std::max(inventory.PossessCount("B"), 0);
    Tamsine::UI::ItemDetailView* confirm = PickTile(*picker, "B");
    ASSERT_NE(confirm, nullptr);
    ConfirmItem(*confirm);
    GachaResultView* result = WaitResult();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(server->rpcScript().CallsOf(RewardCall).size(), 1u);
    // Casting to a reference throws std::bad_cast if another kind of message was sent, which fails
    // the test instead of reading wrong fields.
    const auto& sent = dynamic_cast<const pb::ReceiveShopSpinGaugeRewardRequest&>(
        *server->rpcScript().CallsOf(RewardCall)[0].request);
    EXPECT_EQ(sent.shop_id(), "full");
    EXPECT_EQ(sent.item_id(), "B");
    // For an item not owned yet the count goes from -1 to 1: the -1 was raised to 0 above, so
    // before + 1 is 1.
    EXPECT_EQ(inventory.PossessCount("B"), before + 1);
    EXPECT_FALSE(Gone(pickerRef)) << "the picker waits under the result";
    ReturnFrom(*result);
    EXPECT_TRUE(Gone(pickerRef));
    EXPECT_EQ(presenter->ResultView(), nullptr);
    EXPECT_TRUE(presenter->IsOpenedDetail()) << "a received present leaves the detail";
    EXPECT_TRUE(Dialogs().empty());
}

// Calls the receipt directly, without a picker, to check the text for each answer. CLOSED has its
// own text, while FAILED and NONE share one.
TEST_F(ShopRewardFlowTest, ARefusedPresentShowsItsReason) {
    struct Case {
        BonusReply::ResultType answer;
        const char* text;
    };
    const Case cases[] = {{BonusReply::CLOSED, "販売期間が終了しました"},
                          {BonusReply::FAILED, "ボーナスの受け取りに失敗しました"},
                          {BonusReply::NONE, "ボーナスの受け取りに失敗しました"}};
    const auto detail = OpenDetail("full");
    ASSERT_NE(detail, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(BonusReply::ResultType_Name(c.answer));
        auto reply = std::make_shared<BonusReply>();
        reply->set_result(c.answer);
        // Forces the reply to one call, so it is set again for each case and before the request is
        // made.
        server->rpcScript().ForceNextReply(RewardCall, reply);
        // The raw count will do here, even when it is -1, because it is compared for no change
        // rather than for an increase.
        const int before = inventory.PossessCount("B");
        const BonusReply::ResultType result = Wait(presenter->ReceivePurchaseBonus(detail, "B"));
        ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
        EXPECT_EQ(result, c.answer);
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs().front()->message->text(), c.text);
        EXPECT_EQ(inventory.PossessCount("B"), before) << "nothing was given";
        // The dialog has to be gone before the next case, which expects to find exactly one.
        Dialogs().front()->Close(true);
        Settle(20);
    }
}

// The same refusals reached through the picker have a wider effect: the picker and the detail
// behind it both close, and no result is shown.
TEST_F(ShopRewardFlowTest, APresentRefusedFromThePickerClosesThePickerAndTheDetail) {
    struct Case {
        BonusReply::ResultType answer;
        const char* text;
    };
    const Case cases[] = {{BonusReply::CLOSED, "販売期間が終了しました"},
                          {BonusReply::FAILED, "ボーナスの受け取りに失敗しました"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(BonusReply::ResultType_Name(c.answer));
        presenter->Dispose();
        Settle(5);
        presenter = Make();
        Tamsine::UI::ShopBonusItemSelectView* picker = OpenFullWithPicker();
        ASSERT_NE(picker, nullptr);
        // The picker is expected to be gone by the end, so its state is read through the reference
        // and not through the pointer.
        const Engine::ObjectRef<ShopItemSelectViewBase> pickerRef(picker);
        auto reply = std::make_shared<BonusReply>();
        reply->set_result(c.answer);
        server->rpcScript().ForceNextReply(RewardCall, reply);
        Tamsine::UI::ItemDetailView* confirm = PickTile(*picker, "B");
        ASSERT_NE(confirm, nullptr);
        ConfirmItem(*confirm);
        ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
        Settle(30);
        EXPECT_EQ(DialogTexts(), std::vector<std::string>{c.text});
        EXPECT_EQ(presenter->ResultView(), nullptr);
        EXPECT_TRUE(Gone(pickerRef));
        EXPECT_FALSE(presenter->IsOpenedDetail()) << "a refused present sends the user back to the list";
        Dialogs().front()->Close(true);
        Settle(20);
    }
}

TEST_F(ShopRewardFlowTest, DisposingBeforeTheAnswerShowsNothing) {
    const auto detail = OpenDetail("full");
    ASSERT_NE(detail, nullptr);
    auto reply = std::make_shared<BonusReply>();
    // CLOSED would normally open a dialog, so a follow-up that still ran after the dispose would
    // be visible.
    reply->set_result(BonusReply::CLOSED);
    server->rpcScript().ForceNextReply(RewardCall, reply);
    // The task is kept but not waited for, and no frame runs before the dispose, so the answer is
    // handled after the presenter has ended.
    Engine::Task<BonusReply::ResultType> receiving = presenter->ReceivePurchaseBonus(detail, "B");
    presenter->Dispose();
    Settle(60);
    EXPECT_TRUE(Dialogs().empty());
}

// The purse holds cs-late, ending at T0 + 5 hours, and cs-soon, ending at T0 + 1 hour. The request
// must name cs-soon, and one ticket is left afterwards.
TEST_F(ShopRewardFlowTest, AChoiceTicketDrawSpendsOneTicketOnThePickedItem) {
    Tamsine::UI::ShopChoiceTicketItemSelectView* picker = OpenChoicePicker();
    ASSERT_NE(picker, nullptr);
    const Engine::ObjectRef<ShopItemSelectViewBase> pickerRef(picker);
    const Engine::ObjectRef<Tamsine::UI::ShopTicketConfirmView> ticketsRef(presenter->TicketConfirmView());
    ASSERT_NE(ticketsRef.Get(), nullptr) << "the ticket choice stays under the picker";
    // The ticket type decides what the picker offers: CHOICE_SSR narrows it to SSR items, which
    // are A, B and C in this shop.
    EXPECT_EQ(picker->RarityFilter(), pb::ItemRarity::SSR);
    const int before = std::max(inventory.PossessCount("C"), 0);
    Tamsine::UI::ItemDetailView* confirm = PickTile(*picker, "C");
    ASSERT_NE(confirm, nullptr);
    ConfirmItem(*confirm);
    GachaResultView* result = WaitResult();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(Purchases().size(), 1u);
    const pb::ShopPurchaseRequest sent = Purchases()[0];
    EXPECT_EQ(sent.shop_id(), "CH");
    EXPECT_EQ(sent.sale_id(), "CH-choice");
    EXPECT_EQ(sent.price(), 1) << "one ticket, whatever the sale's own price";
    EXPECT_EQ(sent.ticket_id(), "cs-soon");
    EXPECT_EQ(sent.item_id(), "C");
    EXPECT_EQ(inventory.PossessCount("C"), before + 1);
    EXPECT_EQ(tickets->GetAllTickets().size(), 1u);
    EXPECT_FALSE(Gone(pickerRef));
    // Both screens wait under the result and close together after the return, so neither may be
    // gone at this point.
    EXPECT_FALSE(!ticketsRef.Get() || ticketsRef.Get()->Closed());
    ReturnFrom(*result);
    EXPECT_TRUE(Gone(pickerRef));
    EXPECT_TRUE(!ticketsRef.Get() || ticketsRef.Get()->Closed()) << "the ticket choice closes with the picker";
    EXPECT_TRUE(presenter->IsOpenedDetail());
    EXPECT_TRUE(Dialogs().empty());
}

// Covers three reasons known before any request: the shop has no choice-ticket sale, the ticket
// has ended, or the tickets are of another type. Each gives its own code and text, and no purchase
// is sent.
TEST_F(ShopRewardFlowTest, AChoiceTicketThatCannotBeSpentShowsWhyWithoutARequest) {
    struct Case {
        const char* name;
        const char* shopId;
        std::vector<Ticket> owned;
        Result::ResultType code;
        const char* text;
    };
    const Case cases[] = {
        {"no choice-ticket sale", "S1", Tickets("cs", pb::ShopTicketType::CHOICE_SSR, 1), Result::NONE, "購入エラー"},
        {"every ticket ended", "CH", {{"old", pb::ShopTicketType::CHOICE_SSR, T0 - 1}}, Result::EXPIRED_TICKET,
         "チケットの有効期限が過ぎています"},
        {"tickets of another rarity only", "CH", Tickets("cr", pb::ShopTicketType::CHOICE_R, 2), Result::INVALID_TICKET,
         "有効なチケットがありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->Dispose();
        Settle(5);
        presenter = Make();
        // Sets the purse for each case, replacing the two valid tickets from SetUp that would
        // otherwise let the draw in shop CH succeed.
        SetPurse("0", "0", c.owned);
        const auto detail = OpenDetail(c.shopId);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(Wait(presenter->ReceiveChoiceTicketItem(detail, pb::ShopTicketType::CHOICE_SSR, "A")), c.code);
        ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
        EXPECT_EQ(DialogTexts(), std::vector<std::string>{c.text});
        EXPECT_TRUE(Purchases().empty());
        EXPECT_EQ(presenter->ResultView(), nullptr);
        // Closing the dialog is part of what is tested: the shop's screens close on its end, as
        // the last check shows.
        Dialogs().front()->Close(true);
        Settle(20);
        EXPECT_FALSE(presenter->IsOpenedDetail()) << "the dialog's end closes the shop's screens";
    }
}

// The picker opens even though the shop has no sale for the ticket; the refusal comes after the
// item is confirmed. The completion belongs to the picker's end, so it runs after a refusal too,
// and just once.
TEST_F(ShopRewardFlowTest, ARefusedChoiceClosesThePickerAndRunsItsCompletionOnce) {
    const auto detail = OpenDetail("S1");
    ASSERT_NE(detail, nullptr);
    int completions = 0;
    // S1 has no choice-ticket sale.
    Tamsine::UI::ShopChoiceTicketItemSelectView* picker =
        Wait(presenter->OpenChoiceTicketSelectView(detail, pb::ShopTicketType::CHOICE_SSR, [&] { ++completions; }));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(presenter->ChoiceSelectView(), picker);
    const Engine::ObjectRef<ShopItemSelectViewBase> pickerRef(picker);
    Settle(10);
    Tamsine::UI::ItemDetailView* confirm = PickTile(*picker, "A");
    ASSERT_NE(confirm, nullptr);
    ConfirmItem(*confirm);
    ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
    Settle(30);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"購入エラー"});
    EXPECT_TRUE(Gone(pickerRef));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Purchases().empty());
}

// The item has been received and its result is on screen, so the flow is waiting for the return
// button when the presenter is disposed. That must not count as the return: the completion stays
// unrun and no dialog appears.
TEST_F(ShopRewardFlowTest, DisposingWhileAReceiptWaitsRunsNoFollowUp) {
    const auto detail = OpenDetail("CH");
    ASSERT_NE(detail, nullptr);
    int completions = 0;
    Tamsine::UI::ShopChoiceTicketItemSelectView* picker =
        Wait(presenter->OpenChoiceTicketSelectView(detail, pb::ShopTicketType::CHOICE_SSR, [&] { ++completions; }));
    ASSERT_NE(picker, nullptr);
    Settle(10);
    Tamsine::UI::ItemDetailView* confirm = PickTile(*picker, "A");
    ASSERT_NE(confirm, nullptr);
    ConfirmItem(*confirm);
    ASSERT_NE(WaitResult(), nullptr);
    presenter->Dispose();
    Settle(60);
    EXPECT_EQ(completions, 0);
    // Asks the layers themselves, since the presenter has already been disposed and the result
    // screen should be gone from the display as well.
    EXPECT_TRUE(layers->GetAll<GachaResultView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::GachaResult).empty());
    EXPECT_TRUE(Dialogs().empty());
}

}  // namespace
}  // namespace ShopPresenterTesting
