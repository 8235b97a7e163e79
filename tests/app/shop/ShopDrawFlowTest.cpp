// The item shop presenter's draws against the local server: the diamond check before a request,
// the refusals' dialogs and what answering them closes, the ticket choice matching a sale, the
// first-ticket event, the result screen after the header has counted, the hand-over to a waiting
// spin-gauge reward, and a presenter disposed while its draw is on the wire.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/config/WebUrlConfiguration.h"
#include "app/itemshop/DetailData.h"
#include "app/master/WebUrlRepository.h"
#include "app/ui/parts/CurrencyHeader.h"
#include "app/ui/parts/Item.h"
#include "app/ui/popup/PopUpWebView.h"
#include "app/ui/shop/ShopItemListContent.h"
#include "app/ui/shop/ShopItemListItem.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/platform/PageView.h"
#include "app/ui/shop/GachaResultView.h"
#include "app/ui/shop/ShopSpinButton.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/shop/ShopTicketConfirmItem.h"
#include "app/ui/shop/ShopTicketConfirmView.h"
#include "tests/app/shop/ShopPresenterFixture.h"
#include "tests/app/ui/UiKitFixture.h"

namespace ShopPresenterTesting {
namespace {

using Tamsine::UI::CurrencyHeader;
using Tamsine::UI::GachaResultView;
using Tamsine::UI::ShopSpinConfirmView;
using Tamsine::UI::ShopTicketConfirmView;
using Result = pb::ShopPurchaseResponse;

// Builds on the shared fixture with three more shops and with helpers that act as a player would:
// open a detail, open its confirmation, tap a button, answer a dialog. The tests judge a draw from
// outside, by the purchase requests the server recorded, the dialogs and views still open in the
// layers, and what the presenter reports as its current views.
class ShopDrawFlowTest : public ShopPresenterFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first: it starts the server, seeds the first shops and
        // registers the test account, and both the second seeding and SetPurse below rely on that.
        ShopPresenterFixture::SetUp();
        // "Tix": a ten-ticket SR sale before a one-ticket N sale, a ten-draw ticket sale and a
        // choice-ticket sale.
        Json tix = Detail("T1", "Tix", T0 - Hour, T0 + 24 * Hour);
        // Assigning saleList replaces the whole list that Detail wrote, so the diamond sale has to
        // be listed again. The order matters to the ticket tests, which expect a chosen ticket to
        // be matched to the first sale of its kind.
        tix["saleList"] = {
            {{"saleId", "T1-coin"}, {"saleType", "PRIMARY_COIN"}, {"spinCount", 1}, {"price", 300}, {"discountPrice", 300}},
            {{"saleId", "T1-sr10"}, {"saleType", "TICKET"}, {"spinCount", 10}, {"price", 10}, {"discountPrice", 10}},
            {{"saleId", "T1-n"}, {"saleType", "TICKET"}, {"spinCount", 1}, {"price", 1}, {"discountPrice", 1}},
            {{"saleId", "T1-ms"}, {"saleType", "TICKET_MS"}, {"spinCount", 10}, {"price", 1}, {"discountPrice", 1}},
        };
        // Detail switches the gauge on at 7 of 100; it is off here so that ticket draws run
        // without one.
        tix["spinGauge"] = {{"isEnable", false}};
        Json choice = Detail("C1", "Choice", T0 - Hour, T0 + 24 * Hour);
        // The only ticket sale here is of the CHOICE_TICKET type, which lets a test tell it apart
        // from the TICKET and TICKET_MS sales of T1.
        choice["saleList"] = {
            {{"saleId", "C1-coin"}, {"saleType", "PRIMARY_COIN"}, {"spinCount", 1}, {"price", 300}, {"discountPrice", 300}},
            {{"saleId", "C1-choice"}, {"saleType", "CHOICE_TICKET"}, {"spinCount", 1}, {"price", 1}, {"discountPrice", 1}},
        };
        // "Gauge": a spin gauge one draw short of its reward.
        Json gauge = Detail("G1", "Gauge", T0 - Hour, T0 + 24 * Hour);
        // The gauge lacks 10 of its 100 and no reward is flagged yet, unlike the fixture's "full"
        // shop, so the reward has to come from the draw that the test itself makes.
        gauge["spinGauge"] = {{"isEnable", true}, {"currentCount", 90}, {"maxCount", 100}};
        // The tickets object maps a sale id to the ticket type that pays for it, so its keys must
        // equal the saleId values above. T1-sr10 is paid with SSR tickets, whatever its id
        // suggests.
        const Json shops = Json::array(
            {{{"detail", gauge}},
             {{"detail", tix}, {"tickets", {{"T1-sr10", "SSR"}, {"T1-n", "N"}, {"T1-ms", "MS_10"}}}},
             {{"detail", choice}, {"tickets", {{"C1-choice", "CHOICE_SR"}}}}});
        // This second seed adds to the first one: S1 is still there for the tests that open it. A
        // throw here is a fatal failure in SetUp, after which googletest skips the test body.
        ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, Json{{"shops", shops}}.dump()));
        // 100 paid and 200 free diamonds make 300, the price of exactly one diamond draw. Tests
        // that need a second draw, or a balance clearly above the price, set their own purse.
        SetPurse("100", "200", {});
    }

    // Gives each case of a loop fresh screens. The old presenter is disposed and gets five frames
    // to close its views before the next one is made. The server, the database and the recorded
    // requests carry over, which is why the loops compare purchase counts with a count taken
    // earlier in the same case.
    void Renew() {
        presenter->Dispose();
        Settle(5);
        presenter = Make();
    }
    void OpenDetail(const std::string& shopId) {
        Wait(presenter->OpenDetailAsync(shopId));
        Settle(5);
        // A fatal assertion in a helper returns from the helper only; the calling test goes on
        // with the failure recorded.
        ASSERT_NE(presenter->DetailView(), nullptr);
    }
    // Returns null when the presenter opens no new view, as happens while another confirmation is
    // already open, so callers check the pointer before using it.
    ShopSpinConfirmView* OpenConfirm(const std::string& shopId) {
        ShopSpinConfirmView* confirm = Wait(presenter->OpenSpinConfirmAsync(shopId));
        Settle(5);
        return confirm;
    }
    // Taps the spin button at the index, by default the first, and returns at once. The request,
    // the answer and any dialog come in later frames, so callers wait with Until or WaitResult.
    void Draw(ShopSpinConfirmView& confirm, std::size_t index = 0) {
        const auto buttons = confirm.SpinButtonList();
        ASSERT_LT(index, buttons.size());
        Tap(buttons[index]->SpinButton());
    }
    // The tap starts the opening without handing back a task, so the helper polls the presenter
    // until the view exists. On a timeout it records a failure and returns null.
    ShopTicketConfirmView* OpenTicketChoice(ShopSpinConfirmView& confirm) {
        Tap(confirm.ticketButton.Get());
        EXPECT_TRUE(Until([&] { return presenter->TicketConfirmView() != nullptr; }));
        Settle(5);
        return presenter->TicketConfirmView();
    }
    void Choose(ShopTicketConfirmView& choice, pb::ShopTicketType::Enum type) {
        // GetItem gives null for a ticket type the choice has no row for; the assertion then names
        // the type instead of letting the tap run on a null item.
        Tamsine::UI::ShopTicketConfirmItem* item = choice.GetItem(type);
        ASSERT_NE(item, nullptr) << pb::ShopTicketType::Enum_Name(type);
        Tap(item->button.Get());
    }
    // Lists the headers still open. Closed ones are filtered out because the layers may still hold
    // a view that has been closed but not yet removed.
    std::vector<CurrencyHeader*> Headers() {
        std::vector<CurrencyHeader*> open;
        for (auto* header : layers->GetAll<CurrencyHeader>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::CurrencyHeader))
            if (!header->Closed()) open.push_back(header);
        return open;
    }
    std::vector<ShopSpinConfirmView*> Confirms() {
        std::vector<ShopSpinConfirmView*> open;
        for (auto* view :
             layers->GetAll<ShopSpinConfirmView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::ShopSpinConfirmView))
            if (!view->Closed()) open.push_back(view);
        return open;
    }
    // Returns at once if a result screen is already open, so after a retry it proves only that the
    // same screen is still there, not that a new draw has been shown.
    GachaResultView* WaitResult() {
        EXPECT_TRUE(Until([&] { return presenter->ResultView() != nullptr; }));
        return presenter->ResultView();
    }
    void AnswerTopDialog() {
        // The last open dialog is taken as the top one. Exactly one button is required, so a
        // dialog that offers a choice fails here rather than being answered by whichever button
        // comes first. The 30 frames afterwards let the dialog and the screens it takes along
        // finish closing.
        auto open = Dialogs();
        ASSERT_FALSE(open.empty());
        const auto buttons = DialogButtons(*open.back());
        ASSERT_EQ(buttons.size(), 1u);
        Tap(buttons[0]);
        Settle(30);
    }
};

// Checks the balance on both sides of the limit: 100 + 200 = 300 draws, while 100 + 199 = 299 is
// stopped in the client, before a request goes out.
TEST_F(ShopDrawFlowTest, ADiamondDrawIsSentOnlyWhenTheBalanceCoversTheDiscountPrice) {
    struct Case {
        const char* name;
        const char* paid;
        const char* free;
        bool draws;
    };
    // The price is 300: paid and free count together.
    const Case cases[] = {
        {"exactly the price", "100", "200", true},
        {"one diamond short", "100", "199", false},
        {"free diamonds alone", "0", "300", true},
        {"nothing", "0", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        // Set for each case, because a successful draw in an earlier case has spent the balance.
        SetPurse(c.paid, c.free, {});
        OpenDetail("S1");
        ShopSpinConfirmView* confirm = OpenConfirm("S1");
        ASSERT_NE(confirm, nullptr);
        const std::size_t before = Purchases().size();
        Draw(*confirm);
        if (c.draws) {
            ASSERT_TRUE(Until([&] { return Purchases().size() == before + 1; }));
            // Copied into a value, because Purchases returns a temporary vector and a reference
            // into it would dangle after this statement.
            const pb::ShopPurchaseRequest sent = Purchases().back();
            EXPECT_EQ(sent.shop_id(), "S1");
            EXPECT_EQ(sent.sale_id(), "S1-coin");
            EXPECT_EQ(sent.price(), 300);
            EXPECT_NE(WaitResult(), nullptr);
            EXPECT_EQ(DialogTexts(), std::vector<std::string>{});
        } else {
            ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
            EXPECT_EQ(DialogTexts(), std::vector<std::string>{"ダイヤが足りません"});
            // A request that must not happen can only be ruled out after it has had time to
            // arrive, so frames pass before the count is compared.
            Settle(30);
            EXPECT_EQ(Purchases().size(), before) << "no request for a balance short of the price";
            EXPECT_EQ(presenter->SpinConfirmView(), confirm) << "the confirmation stays for another choice";
            ASSERT_EQ(Headers().size(), 1u);
            EXPECT_GT(Headers()[0]->transform()->GetSiblingIndex(), confirm->transform()->GetSiblingIndex())
                << "the balance stays above the confirmation after a pop-up opened";
            AnswerTopDialog();
            EXPECT_TRUE(Dialogs().empty());
            EXPECT_TRUE(presenter->IsOpenedDetail()) << "the short pop-up closes nothing else";
        }
    }
}

TEST_F(ShopDrawFlowTest, TheConfirmationStaysBlockedWhileTheHeaderCountsThenClosesWithIt) {
    OpenDetail("S1");
    ShopSpinConfirmView* confirm = OpenConfirm("S1");
    ASSERT_NE(confirm, nullptr);
    ASSERT_EQ(Headers().size(), 1u);
    // Taken before the draw, while the header is surely open; by the end of the test it has closed
    // together with the confirmation.
    const double wait = Headers()[0]->CountEffectTime() + ShopPresenter::CountUpMarginSeconds;
    Draw(*confirm);
    ASSERT_TRUE(Until([&] { return confirm->IsBlocked(); })) << "blocked once the draw has answered";
    EXPECT_EQ(presenter->ResultView(), nullptr) << "no result before the header has counted";
    // Stops a tenth of a second short of the full wait, where the confirmation must still be open
    // and blocked. Together with the tight limit below, this brackets the moment of the switch
    // from both sides.
    clock.AdvanceSeconds(wait - 0.1);
    EXPECT_TRUE(confirm->IsBlocked());
    EXPECT_EQ(presenter->SpinConfirmView(), confirm);
    // The limit is 12 frames instead of the default 600, so a result that comes much too late
    // fails as well as one that comes too early.
    ASSERT_TRUE(Until([&] { return presenter->ResultView() != nullptr; }, 12)) << "the count-up and a quarter second";
    EXPECT_EQ(presenter->SpinConfirmView(), nullptr);
    Settle(30);
    EXPECT_TRUE(Confirms().empty());
    EXPECT_TRUE(Headers().empty()) << "the header goes with its confirmation";
}

// Hands each result code straight to the presenter's failure dialog, so the server need not
// produce the refusal. Ending the dialog by its button and by the back key must both close the
// detail, the confirmation and the header; the back key is tried once with a text of its own and
// once with the general one.
TEST_F(ShopDrawFlowTest, ARefusalShowsItsTextAndAnyEndOfTheDialogClosesTheShopScreens) {
    struct Case {
        Result::ResultType code;
        const char* text;
        bool byBackKey;
    };
    const Case cases[] = {
        {Result::NONE, "購入エラー", false},
        {Result::CLOSED, "ショップの公開期限を過ぎています", false},
        {Result::NOT_ENOUGH_CURRENCY, "通貨が不足しています", true},
        {Result::UPDATED_PRICE, "価格が変更されました", false},
        {Result::NOT_EXISTS_RARITY_ITEM, "該当するレアリティのアイテムが存在しません", false},
        {Result::EXIST_PURCHASE_BONUS, "受取可能なボーナスがあります", false},
        // A code without a text of its own is still a failed purchase, never an empty dialog.
        {Result::INVALID_TICKET_TYPE, "購入エラー", true},
        {Result::INVALID_TICKET, "有効なチケットがありません", false},
        {Result::EXPIRED_TICKET, "チケットの有効期限が過ぎています", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Result::ResultType_Name(c.code));
        Renew();
        OpenDetail("T1");
        ShopSpinConfirmView* confirm = OpenConfirm("T1");
        ASSERT_NE(confirm, nullptr);
        Wait(presenter->OpenGachaFailedDialogAsync(c.code));
        ASSERT_EQ(DialogTexts(), std::vector<std::string>{c.text});
        EXPECT_TRUE(presenter->IsOpenedDetail()) << "nothing closes before the answer";
        if (c.byBackKey) {
            // The back key does not go through Tap, which moves the clock before clicking, so the
            // time between opening and closing the dialog has to pass here.
            clock.AdvanceSeconds(0.3);
            layers->OnBack();
            Settle(30);
        } else {
            AnswerTopDialog();
        }
        EXPECT_TRUE(Dialogs().empty());
        EXPECT_FALSE(presenter->IsOpenedDetail());
        EXPECT_EQ(presenter->SpinConfirmView(), nullptr);
        EXPECT_TRUE(Confirms().empty());
        EXPECT_TRUE(Headers().empty());
    }
}

TEST_F(ShopDrawFlowTest, APriceChangedOnTheServerIsRefusedAndTheDialogClosesTheDraw) {
    // 1000 covers the price by far, so the client's own balance check lets the draw through and
    // the refusal can only come from the server.
    SetPurse("0", "1000", {});
    OpenDetail("S1");
    // The cached sale says 250 while the server sells at 300.
    std::shared_ptr<Tamsine::ItemShop::DetailData> cached = model->GetShopDetail("S1");
    ASSERT_NE(cached, nullptr);
    // GetShopDetail hands out the model's own cached object, so the change is seen by the
    // presenter. It has to come after OpenDetail has filled the cache and before the confirmation
    // is opened from it.
    cached->saleInfos[0].set_discount_price(250);
    ShopSpinConfirmView* confirm = OpenConfirm("S1");
    ASSERT_NE(confirm, nullptr);
    Draw(*confirm);
    ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
    ASSERT_EQ(Purchases().size(), 1u);
    EXPECT_EQ(Purchases()[0].price(), 250) << "the price checked is the price sent";
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"価格が変更されました"});
    EXPECT_EQ(presenter->ResultView(), nullptr);
    EXPECT_EQ(presenter->SpinConfirmView(), confirm) << "a refused draw leaves the confirmation under the dialog";
    // The sum of 0 paid and 1000 free diamonds is unchanged: a refused draw takes nothing from the
    // client's wallet.
    EXPECT_EQ(wallets.TotalPrimaryCoin().Value().ToString(), "1000");
    AnswerTopDialog();
    EXPECT_FALSE(presenter->IsOpenedDetail());
    EXPECT_TRUE(Confirms().empty());
}

TEST_F(ShopDrawFlowTest, TheTicketButtonIsOfferedForGachaTicketSalesOnly) {
    // One ticket is owned in all three cases, so the button's visibility depends on the kinds of
    // sale the shop has and not on an empty ticket book.
    SetPurse("0", "0", Tickets("sr", pb::ShopTicketType::SR, 1));
    struct Case {
        const char* shopId;
        bool shown;
    };
    const Case cases[] = {{"T1", true}, {"C1", false}, {"S1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shopId);
        Renew();
        OpenDetail(c.shopId);
        ShopSpinConfirmView* confirm = OpenConfirm(c.shopId);
        ASSERT_NE(confirm, nullptr);
        ASSERT_NE(confirm->ticketButton.Get(), nullptr);
        // The button object exists for each shop, as the assertion above requires; only its active
        // state tells whether it is offered.
        EXPECT_EQ(confirm->ticketButton->gameObject()->activeInHierarchy(), c.shown);
    }
}

// Choosing a ticket type picks a sale and then compares its price with the valid tickets. Ten SSR
// tickets pay the ten of T1-sr10, while nine lead to the short-of-currency dialog and no request.
// A single MS_10 ticket is enough for T1-ms, whose price is 1 although it spins ten times.
TEST_F(ShopDrawFlowTest, AChosenTicketDrawsWithTheFirstSaleOfItsKind) {
    struct Case {
        const char* name;
        std::vector<Ticket> owned;
        pb::ShopTicketType::Enum chosen;
        const char* saleId;  // null: no request
        const char* dialog;  // null: none
    };
    std::vector<Ticket> tenSr = Tickets("ssr", pb::ShopTicketType::SSR, 10);
    std::vector<Ticket> nineSr = Tickets("ssr", pb::ShopTicketType::SSR, 9);
    // One of ten already ended: nine are valid.
    std::vector<Ticket> oneEnded = tenSr;
    // Tickets makes the tenth end at T0 + 10 h; moved to one millisecond before T0 it has already
    // ended, so ten are owned but 9 < 10 are valid.
    oneEnded[9].expiry = T0 - 1;
    const Case cases[] = {
        {"ten SR tickets for the ten-ticket sale", tenSr, pb::ShopTicketType::SSR, "T1-sr10", nullptr},
        {"nine valid of ten", oneEnded, pb::ShopTicketType::SSR, nullptr, "通貨が不足しています"},
        {"nine", nineSr, pb::ShopTicketType::SSR, nullptr, "通貨が不足しています"},
        {"a ten-draw ticket", Tickets("ms", pb::ShopTicketType::MS_10, 1), pb::ShopTicketType::MS_10, "T1-ms", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        SetPurse("0", "0", c.owned);
        OpenDetail("T1");
        ShopSpinConfirmView* confirm = OpenConfirm("T1");
        ASSERT_NE(confirm, nullptr);
        ShopTicketConfirmView* choice = OpenTicketChoice(*confirm);
        ASSERT_NE(choice, nullptr);
        // Counted before the tap, since the list holds the requests of the earlier cases too.
        const std::size_t before = Purchases().size();
        Choose(*choice, c.chosen);
        // Expected for paid and refused choices alike, so it is checked before the two outcomes
        // part.
        EXPECT_TRUE(Until([&] { return presenter->TicketConfirmView() == nullptr; })) << "the choice closes as the draw starts";
        if (c.saleId) {
            ASSERT_TRUE(Until([&] { return Purchases().size() == before + 1; }));
            EXPECT_EQ(Purchases().back().sale_id(), c.saleId);
            EXPECT_FALSE(Purchases().back().ticket_id().empty());
            EXPECT_NE(WaitResult(), nullptr);
            EXPECT_TRUE(DialogTexts().empty());
        } else {
            ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
            EXPECT_EQ(DialogTexts(), std::vector<std::string>{c.dialog});
            EXPECT_EQ(Purchases().size(), before);
        }
    }
}

// Two openings overlap before the view exists. If each of them listened to the choice, one tap
// would start two draws; with a single ticket owned, the second would show up as an extra request
// or as a dialog, and both are checked.
TEST_F(ShopDrawFlowTest, TwoTicketChoicesAskedForInOneFrameDrawOncePerChoice) {
    SetPurse("0", "0", Tickets("ms", pb::ShopTicketType::MS_10, 1));
    OpenDetail("T1");
    ShopSpinConfirmView* confirm = OpenConfirm("T1");
    ASSERT_NE(confirm, nullptr);
    const auto detail = model->GetShopDetail("T1");
    ASSERT_NE(detail, nullptr);
    // Kept without waiting, so the second call is made before the clock has moved and while the
    // first is still under way.
    Engine::Task<void> first =
        presenter->OpenTicketUseConfirmAsync("T1", detail->allOwnedItemCountRp(), detail->allItemCount, nullptr);
    Wait(presenter->OpenTicketUseConfirmAsync("T1", detail->allOwnedItemCountRp(), detail->allItemCount, nullptr));
    Wait(std::move(first));
    Settle(5);
    ShopTicketConfirmView* choice = presenter->TicketConfirmView();
    ASSERT_NE(choice, nullptr);
    const std::size_t before = Purchases().size();
    Choose(*choice, pb::ShopTicketType::MS_10);
    ASSERT_NE(WaitResult(), nullptr);
    // Gives a possible second request time to reach the server before the requests are counted.
    Settle(30);
    EXPECT_EQ(Purchases().size(), before + 1) << "one choice, one draw";
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{});
}

TEST_F(ShopDrawFlowTest, TheFirstTicketEventIsSentOnceEvenWhenThatDrawFails) {
    OpenDetail("T1");
    // Counts how often the event was tracked since the start of the test, across all presenters
    // made in it.
    const auto firsts = [&] {
        int n = 0;
        for (const auto& event : events) n += event.first == UserEvent::ShopTicket1st;
        return n;
    };
    // Refused without a request: no tickets at all.
    Wait(presenter->OpenSpinByTicketResultAsync("T1", model->GetShopDetail("T1")->allOwnedItemCountRp(), 4, "T1-n",
                                                pb::ShopTicketType::N, 1));
    Settle(5);
    EXPECT_EQ(firsts(), 1);
    AnswerTopDialog();
    // Answering the refusal closed the detail, so it is opened again before the next draw.
    OpenDetail("T1");
    // Two N tickets, one for this draw and one for the draw of the new presenter further down;
    // T1-n costs one each time.
    SetPurse("0", "0", Tickets("n", pb::ShopTicketType::N, 2));
    Wait(presenter->OpenSpinByTicketResultAsync("T1", model->GetShopDetail("T1")->allOwnedItemCountRp(), 4, "T1-n",
                                                pb::ShopTicketType::N, 1));
    // One request in total, which also confirms that the refused attempt above sent none.
    EXPECT_EQ(Purchases().size(), 1u);
    EXPECT_NE(presenter->ResultView(), nullptr);
    // Stored: a new presenter on the same device does not send it again.
    Renew();
    OpenDetail("T1");
    Wait(presenter->OpenSpinByTicketResultAsync("T1", model->GetShopDetail("T1")->allOwnedItemCountRp(), 4, "T1-n",
                                                pb::ShopTicketType::N, 1));
    EXPECT_EQ(firsts(), 1);
}

// The second opening is asked for after the first has finished. It yields null and leaves the
// first confirmation in place, yet a second header is there afterwards. The next test covers the
// other timing, where both calls overlap and receive the same view.
TEST_F(ShopDrawFlowTest, ASecondConfirmationAskedForWhileOneIsOpenAddsOnlyAHeader) {
    OpenDetail("S1");
    ShopSpinConfirmView* first = OpenConfirm("S1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OpenConfirm("S1"), nullptr);
    EXPECT_EQ(Confirms().size(), 1u);
    EXPECT_EQ(Headers().size(), 2u);
    EXPECT_EQ(presenter->SpinConfirmView(), first);
}

TEST_F(ShopDrawFlowTest, TwoConfirmationsAskedForInOneFrameDrawOncePerTap) {
    OpenDetail("S1");
    // Started but not waited for, so that both openings are under way in the same frame.
    Engine::Task<ShopSpinConfirmView*> first = presenter->OpenSpinConfirmAsync("S1");
    ShopSpinConfirmView* confirm = Wait(presenter->OpenSpinConfirmAsync("S1"));
    ShopSpinConfirmView* firstConfirm = Wait(std::move(first));
    Settle(5);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(firstConfirm, confirm) << "both openings get the one confirmation";
    ASSERT_EQ(Confirms().size(), 1u);
    const std::size_t before = Purchases().size();
    // The purse covers one draw of 300 only. If both openings had attached to the button, the
    // second draw would appear either as another request or as the short-of-diamonds dialog.
    Draw(*confirm);
    ASSERT_NE(WaitResult(), nullptr);
    Settle(30);
    EXPECT_EQ(Purchases().size(), before + 1) << "one tap, one draw";
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{});
    EXPECT_NE(presenter->ResultView(), nullptr);
}

TEST_F(ShopDrawFlowTest, ADrawOnTheWireWhenThePresenterIsDisposedEndsQuietly) {
    OpenDetail("S1");
    ShopSpinConfirmView* confirm = OpenConfirm("S1");
    ASSERT_NE(confirm, nullptr);
    LocalServer::RpcOutcome held;
    held.hold = true;
    // Has to be queued before the tap: the scripted outcome applies to the next purchase call and
    // keeps its answer back until Release.
    server->rpcScript().Enqueue(PurchaseMethod, held);
    Draw(*confirm);
    // Waits until the server really holds the call. Disposing earlier could cancel the draw before
    // it was sent, and the case would go untested.
    ASSERT_TRUE(Until([&] { return server->rpcScript().HeldCount(PurchaseMethod) == 1; }));
    presenter->Dispose();
    // The answer is let go only after the disposal, so it reaches a presenter that is already
    // gone. The frames that follow give a late dialog or result the chance to appear.
    server->rpcScript().Release(PurchaseMethod);
    Settle(90);
    EXPECT_TRUE(Dialogs().empty());
    // Asked of the layers and not of the disposed presenter, because a stray view would be found
    // there whoever opened it.
    EXPECT_TRUE(layers->GetAll<GachaResultView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::GachaResult).empty());
    EXPECT_TRUE(Confirms().empty());
}

TEST_F(ShopDrawFlowTest, RetryOpensANewConfirmationOverTheResultsWhichFadeOnlyAtTheNextDraw) {
    // Two draws at 300 need 600; the default 300 would stop the second one at the balance check.
    SetPurse("0", "1000", {});
    OpenDetail("S1");
    ShopSpinConfirmView* confirm = OpenConfirm("S1");
    ASSERT_NE(confirm, nullptr);
    Draw(*confirm);
    GachaResultView* result = WaitResult();
    ASSERT_NE(result, nullptr);
    // Subscribed as soon as the result is open and before its animation ends, because the count is
    // published at that end and a later subscriber could miss it.
    auto counts = AppTesting::Record(presenter->CountUpdateObservable(), subscriptions);
    ASSERT_TRUE(Until([&] { return !counts->values.empty(); })) << "the owned count at the animation's end";
    EXPECT_EQ(counts->values.back(), model->GetShopDetail("S1")->allOwnedItemCountRp().Value());
    Settle(30);
    Tap(result->retryButton.Get());
    ASSERT_TRUE(Until([&] { return presenter->SpinConfirmView() != nullptr; }));
    // Retry leaves the result screen in place: the presenter reports the same view as before, now
    // together with a confirmation.
    EXPECT_EQ(presenter->ResultView(), result);
    EXPECT_NE(result->CurrentRoot(), nullptr) << "the old results stay under the new confirmation";
    Settle(5);
    Draw(*presenter->SpinConfirmView());
    ASSERT_TRUE(Until([&] { return Purchases().size() == 2; }));
    ASSERT_TRUE(Until([&] { return presenter->SpinConfirmView() == nullptr; }));
    // The pointer must equal the first one: the second draw reuses the open screen instead of
    // adding another.
    EXPECT_EQ(WaitResult(), result) << "one result screen for the series";
}

TEST_F(ShopDrawFlowTest, AWaitingRewardTakesOverHalfASecondAfterTheAnimation) {
    SetPurse("0", "1000", {});
    // Recording starts before the detail opens, so the baseline below includes any selection view
    // that the opening itself asks for.
    auto entries = AppTesting::Record(presenter->EntryObservable(), subscriptions);
    OpenDetail("G1");
    const auto selections = [&] {
        int n = 0;
        for (const auto& entry : entries->values) n += entry.first == "OpenPurchaseBonusSelectView";
        return n;
    };
    const int atOpening = selections();
    ShopSpinConfirmView* confirm = OpenConfirm("G1");
    ASSERT_NE(confirm, nullptr);
    Draw(*confirm);
    GachaResultView* result = WaitResult();
    ASSERT_NE(result, nullptr);
    auto counts = AppTesting::Record(presenter->CountUpdateObservable(), subscriptions);
    // The published count marks the end of the animation, and the half second is measured from
    // here.
    ASSERT_TRUE(Until([&] { return !counts->values.empty(); }));
    EXPECT_EQ(selections(), atOpening);
    // At 0.4 s the result must still be shown; the take-over then has 30 frames to happen. Once
    // the selection has opened, the result screen is expected to be gone.
    clock.AdvanceSeconds(0.4);
    EXPECT_EQ(presenter->ResultView(), result);
    ASSERT_TRUE(Until([&] { return selections() == atOpening + 1; }, 30));
    Settle(30);
    EXPECT_EQ(presenter->ResultView(), nullptr);
}

TEST_F(ShopDrawFlowTest, AConfirmOnlyResultOpensWithoutTheWaitAndWithoutTheGauge) {
    OpenDetail("S1");
    // The result is built by hand, with one group holding one piece of A, so the screen can be
    // shown without a draw, a request or a confirmation.
    std::vector<Tamsine::UserItemDataGroup> groups;
    Tamsine::UserItemChange item;
    item.Master = master.GetOrDefault("A");
    item.Count = 1;
    groups.emplace_back(std::vector<Tamsine::UserItemChange>{item});
    Engine::Task<GachaResultView*> showing = presenter->OpenGachaResultAsync(
        "S1", model->GetShopDetail("S1")->allOwnedItemCountRp(), 4, groups, Result::SUCCESS, true);
    // Polled directly instead of through Wait, whose limit of 600 frames would hide a count-up
    // wait; five frames leave no room for one.
    ASSERT_TRUE(Until([&] { return showing.IsCompleted(); }, 5)) << "no count-up wait without a confirmation";
    GachaResultView* result = showing.Result();
    ASSERT_NE(result, nullptr);
    // Long enough for the animation to play out, so that the button and the gauge are checked in
    // their final state.
    Settle(300);
    ASSERT_NE(result->returnButton.Get(), nullptr);
    EXPECT_TRUE(result->returnButton->gameObject()->activeInHierarchy());
    ASSERT_NE(result->bonusGaugeCanvasGroup.Get(), nullptr);
    EXPECT_FLOAT_EQ(result->bonusGaugeCanvasGroup->alpha(), 0.0f) << "no gauge on a confirm-only result";
    Tap(result->returnButton.Get());
    Settle(30);
    EXPECT_EQ(presenter->ResultView(), nullptr);
}

// Each case gives the presenter another page table and taps the legal link. Only an entry of the
// right page type with an https address opens a page; plain http, another scheme, an empty address
// or a missing entry leaves the screen as it was.
TEST_F(ShopDrawFlowTest, TheLegalLinkOpensOnlyASecurePageOfTheTableTiedToTheConfirmation) {
    struct Case {
        const char* name;
        const char* table;
        const char* opened;  // null: nothing opens
    };
    // One table uses a raw string with the delimiter j, because its text contains a closing
    // parenthesis followed by a quote, which would end a literal without a delimiter.
    const Case cases[] = {
        {"a secure page", R"({"items": [{"pageType": "SpecifiedCommercialTransactions", "url": "https://example.com/sct"}]})",
         "https://example.com/sct"},
        {"a plain http page", R"({"items": [{"pageType": "SpecifiedCommercialTransactions", "url": "http://example.com/sct"}]})",
         nullptr},
        {"a page of another scheme",
         R"j({"items": [{"pageType": "SpecifiedCommercialTransactions", "url": "javascript:alert(1)"}]})j", nullptr},
        {"an empty address", R"({"items": [{"pageType": "SpecifiedCommercialTransactions", "url": ""}]})", nullptr},
        {"only other pages", R"({"items": [{"pageType": "TermsOfService", "url": "https://example.com/terms"}]})", nullptr},
    };
    const auto pages = [&] {
        std::vector<Tamsine::UI::PopUpWebView*> open;
        for (auto* page : layers->GetAll<Tamsine::UI::PopUpWebView>(Tamsine::LayerType::Middle,
                                                                    Tamsine::SubLayerType::PopUpWebView))
            if (!page->Closed()) open.push_back(page);
        return open;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaced before Renew, because Make passes the table to the presenter when it is
        // constructed; a table set afterwards would not reach it.
        webUrls = std::make_unique<Tamsine::Master::WebUrlRepository>(
            std::make_shared<const Tamsine::WebUrlConfiguration>(Tamsine::WebUrlConfiguration::FromJson(c.table)));
        Renew();
        OpenDetail("S1");
        ShopSpinConfirmView* confirm = OpenConfirm("S1");
        ASSERT_NE(confirm, nullptr);
        Tap(confirm->openSctButton.Get());
        Settle(30);
        if (!c.opened) {
            EXPECT_TRUE(pages().empty());
            continue;
        }
        ASSERT_EQ(pages().size(), 1u);
        ASSERT_NE(pages()[0]->webView.Get(), nullptr);
        EXPECT_EQ(pages()[0]->webView->Url(), c.opened);
        EXPECT_EQ(pages()[0]->titleText->text(),
                  Tamsine::Master::WebUrlRepository::GetTitle(Tamsine::WebUrlPage::SpecifiedCommercialTransactions));
        // Closing the confirmation alone must take the page along; the page itself is not closed
        // by the test.
        confirm->Close(false);
        Settle(30);
        EXPECT_TRUE(pages().empty()) << "the page goes with its confirmation";
    }
}

// The result is handed in directly, so nothing is drawn on the server and the second case starts
// with C unmarked again. Retry and close differ only in what stays open: retry leaves both the
// result and a new confirmation, close leaves neither.
TEST_F(ShopDrawFlowTest, LeavingAResultMarksItsItemsGotOnTheOpenDetail) {
    // The result of a draw of C: its close and its retry both mark C, and only C.
    struct Case {
        const char* name;
        bool retry;
    };
    const Case cases[] = {{"close", false}, {"retry", true}};
    // Walks the rows and tiles that the open detail currently shows and looks for the item's got
    // badge. A missing detail, list, row or tile counts as not marked.
    const auto got = [&](const std::string& id) {
        Tamsine::UI::GachaDetailView* detail = presenter->DetailView();
        if (!detail || !detail->itemListContent.Get()) return false;
        for (const auto& row : detail->itemListContent->Rows())
            if (row.Get())
                for (const auto& tile : row->Tiles())
                    if (tile.Get() && tile->ItemId() == id && tile->HasOption(Tamsine::ItemShow::GetBadge)) return true;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        OpenDetail("S1");
        ASSERT_FALSE(got("C"));
        Tamsine::UserItemChange item;
        item.Master = master.GetOrDefault("C");
        item.Count = 1;
        std::vector<Tamsine::UserItemDataGroup> groups;
        groups.emplace_back(std::vector<Tamsine::UserItemChange>{item});
        GachaResultView* result = Wait(presenter->OpenGachaResultAsync(
            "S1", model->GetShopDetail("S1")->allOwnedItemCountRp(), 4, groups, Result::SUCCESS, false));
        ASSERT_NE(result, nullptr);
        Settle(300);
        EXPECT_FALSE(got("C")) << "nothing is marked while the result is shown";
        Tap(c.retry ? result->retryButton.Get() : result->closeButton.Get());
        Settle(30);
        EXPECT_TRUE(got("C"));
        // B belongs to the same shop but not to the result, so a mark on it would mean that the
        // whole list was marked.
        EXPECT_FALSE(got("B"));
        EXPECT_EQ(presenter->SpinConfirmView() != nullptr, c.retry);
        EXPECT_EQ(presenter->ResultView() != nullptr, c.retry) << "retry keeps the results under the confirmation";
    }
}

TEST_F(ShopDrawFlowTest, TheTicketChoiceFollowsEveryChangeOfTheValidTicketCount) {
    // One ends within the first hour.
    SetPurse("0", "0", {{"soon", pb::ShopTicketType::SSR, T0 + Hour / 2}, {"late", pb::ShopTicketType::SSR, T0 + 5 * Hour}});
    OpenDetail("T1");
    ShopSpinConfirmView* confirm = OpenConfirm("T1");
    ASSERT_NE(confirm, nullptr);
    ShopTicketConfirmView* choice = OpenTicketChoice(*confirm);
    ASSERT_NE(choice, nullptr);
    // Gives a question mark when the row or its text is missing, so the comparison fails with a
    // readable value instead of reading a null pointer.
    const auto shown = [&] {
        Tamsine::UI::ShopTicketConfirmItem* item = choice->GetItem(pb::ShopTicketType::SSR);
        return item && item->ticketCountText.Get() ? item->ticketCountText->text() : std::string("?");
    };
    EXPECT_EQ(shown(), "所持数：2");
    // SetPurse replaces the whole ticket book, so the two earlier tickets are listed again beside
    // the new one.
    SetPurse("0", "0", {{"soon", pb::ShopTicketType::SSR, T0 + Hour / 2}, {"late", pb::ShopTicketType::SSR, T0 + 5 * Hour},
                        {"new", pb::ShopTicketType::SSR, T0 + 9 * Hour}});
    Settle(5);
    EXPECT_EQ(shown(), "所持数：3") << "a new ticket book";
    // The next hour of the server clock: the first ticket has ended.
    Tamsine::TimeUtility::UpdateServerTime(T0 + Hour + 1000);
    Tamsine::TimeUtility::Update();
    Settle(5);
    EXPECT_EQ(shown(), "所持数：2") << "the hour's recount";
    // The text changed inside the same view; the choice was not closed and opened again.
    EXPECT_EQ(presenter->TicketConfirmView(), choice);
}

}  // namespace
}  // namespace ShopPresenterTesting
