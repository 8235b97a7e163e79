/*
 * Drives the spin confirm screen through its fixture: sales go in by OpenSpin or SetupSaleInfo,
 * and the tests read back the buttons, prices, badges and gauge. Taps come out through the
 * fixture's records spins, ticketTaps and sctTaps. The ticket count is shared state that the
 * screen reads at set-up, so a test sets it before opening. Several tests step the clock before
 * they check what a closed screen or a replaced set-up leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/shop/ShopBonusGauge.h"
#include "app/ui/shop/ShopDetailBonusInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/app/ui/shop/ShopConfirmFixture.h"

namespace ShopConfirmTesting {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;

class ShopSpinConfirmViewTest : public ShopConfirmFixture {
protected:
    // Holds the ids of the spin buttons in the view's own order. Ticket sales add nothing here, as
    // they share the single ticketButton.
    std::vector<std::string> ButtonIds(ShopSpinConfirmView* view) {
        std::vector<std::string> ids;
        for (ShopSpinButton* button : view->SpinButtonList()) ids.push_back(button->SaleInfo().sale_id());
        return ids;
    }
    // Asks the layers rather than the view, so it can still be called once the view has been
    // disposed.
    bool IsOpen() { return layers->Exists(LayerType::Middle, SubLayerType::ShopSpinConfirmView); }
};

// One set of sales with the buttons it should give. ticketEnabled is compared just where
// ticketShown is true.
struct SalesCaseOfSpinConfirm {
    const char* name;
    std::vector<SaleOf> sales;
    std::int32_t tickets;
    std::vector<std::string> buttons;
    bool ticketShown;
    bool ticketEnabled;
};

TEST_F(ShopSpinConfirmViewTest, DiamondSalesGetButtonsInOrderAndTicketSalesTheTicketButton) {
    // The ticket button appears for a TICKET or TICKET_MS sale even with no ticket held, and the
    // count decides whether it takes taps: 3 enables it, 0 does not. With no such sale it stays
    // hidden, though 5 tickets are held.
    const SalesCaseOfSpinConfirm cases[] = {
        {"diamond and ticket, tickets held", {{"one"}, {"t", pb::ShopSaleType::TICKET}}, 3, {"one"}, true, true},
        {"diamond and ticket, none held", {{"one"}, {"t", pb::ShopSaleType::TICKET}}, 0, {"one"}, true, false},
        {"ten-draw tickets only", {{"ms", pb::ShopSaleType::TICKET_MS}}, 1, {}, true, true},
        {"two diamond sales keep their order", {{"ten", pb::ShopSaleType::PRIMARY_COIN, 10}, {"one"}}, 5, {"ten", "one"}, false, false},
        {"other payments get nothing here",
         {{"c", pb::ShopSaleType::CHOICE_TICKET}, {"s", pb::ShopSaleType::SECONDARY_COIN}, {"i", pb::ShopSaleType::ITEM}},
         5, {}, false, false},
    };
    for (const SalesCaseOfSpinConfirm& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<pb::ShopSale> sales;
        for (const SaleOf& sale : c.sales) sales.push_back(Sale(sale));
        // Must come before OpenSpin, because the ticket button takes its state from the count at
        // set-up.
        ticketCount.SetValue(c.tickets);
        ShopSpinConfirmView* view = OpenSpin(sales);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(ButtonIds(view), c.buttons);
        EXPECT_EQ(Shown(view->ticketButton), c.ticketShown);
        if (c.ticketShown) {
            EXPECT_EQ(view->ticketButton->interactable(), c.ticketEnabled);
        }
        // Closes this case's screen and lets a frame pass, so the next case opens its own.
        view->Dispose();
        clock.Advance();
    }
}

TEST_F(ShopSpinConfirmViewTest, TheTicketButtonKeepsTheCountOfItsSetup) {
    ticketCount.SetValue(0);
    ShopSpinConfirmView* view = OpenSpin({Sale({"t", pb::ShopSaleType::TICKET})});
    ASSERT_NE(view, nullptr);
    // The object handed over at set-up now goes from 0 to 4, yet the button stays disabled even
    // after a frame.
    ticketCount.SetValue(4);
    clock.Advance();
    EXPECT_FALSE(view->ticketButton->interactable());
    // A new set-up reads the count of its moment.
    view->SetupSaleInfo({Sale({"t", pb::ShopSaleType::TICKET})}, ticketCount);
    EXPECT_TRUE(view->ticketButton->interactable());
    Tap(view->ticketButton.Get());
    EXPECT_EQ(ticketTaps, 1);
}

// A sale's figures and the texts its button should show. shown is the price to pay, origin the
// undiscounted one.
struct PriceCaseOfSpinConfirm {
    std::int32_t spins;
    std::int32_t price;
    std::int32_t discount;
    bool discounted;
    const char* shown;
    const char* origin;
    const char* spinText;
};

TEST_F(ShopSpinConfirmViewTest, APriceShowsPlainOrWithTheUndiscountedOneBesideIt) {
    // A sale counts as discounted when its discount price is below its price once both are raised
    // to at least 0. For 300 and -5 that compares 0 with 300, so 0 shows beside 300. For -10 and
    // -50 both become 0, so the plain price shows although -50 is the smaller number. A spin count
    // of -2 is raised to 0 in the same way.
    const PriceCaseOfSpinConfirm cases[] = {
        {10, 3000, 3000, false, "3000", "3000", "10"},
        {10, 3000, 2400, true, "2400", "3000", "10"},
        {1, 300, 0, true, "0", "300", "1"},
        // Amounts below 0 from the server show as 0, and are compared so.
        {1, 300, -5, true, "0", "300", "1"},
        {-2, -10, -50, false, "0", "0", "0"},
        {1000000, 123456789, 123456789, false, "123456789", "123456789", "1000000"},
    };
    std::vector<pb::ShopSale> sales;
    // All cases become sales of one screen, and button i belongs to case i because the view keeps
    // the order of the sales.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        sales.push_back(Sale({std::to_string(i), pb::ShopSaleType::PRIMARY_COIN, cases[i].spins, cases[i].price, cases[i].discount}));
    ShopSpinConfirmView* view = OpenSpin(sales);
    ASSERT_NE(view, nullptr);
    const std::vector<ShopSpinButton*> buttons = view->SpinButtonList();
    // Stops the test on a wrong count, since the loop below indexes buttons by case.
    ASSERT_EQ(buttons.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const PriceCaseOfSpinConfirm& c = cases[i];
        ShopSpinButton* button = buttons[i];
        EXPECT_EQ(Shown(button->discountRoot), c.discounted);
        EXPECT_EQ(Shown(button->notDiscountRoot), !c.discounted);
        // The price to pay sits in a different text under each root, so the case picks which to
        // read. originPriceText is filled either way, as the first case shows with 3000 and no
        // discount.
        EXPECT_EQ(TextOf(c.discounted ? button->discountedPriceText : button->priceText), c.shown);
        EXPECT_EQ(TextOf(button->originPriceText), c.origin);
        EXPECT_EQ(TextOf(button->spinCountText), c.spinText);
    }
}

TEST_F(ShopSpinConfirmViewTest, SaleBadgesSpellOutTheirTermsAndASecondSetupReplacesThem) {
    // A badge of 100 percent reads as free of charge, while one of 20 percent spells out its
    // number. Both name the 10 draws they apply to.
    const pb::ShopSale first =
        Sale({"ten", pb::ShopSaleType::PRIMARY_COIN, 10, 3000, 0, {Badge(pb::FIRST_DISCOUNT, 100, 10), Badge(pb::DISCOUNT, 20, 10)}});
    ShopSpinConfirmView* view = OpenSpin({first});
    ASSERT_NE(view, nullptr);
    // Reads just the badges whose root is shown, in row order.
    const auto texts = [](ShopSpinButton* button) {
        std::vector<std::string> shown;
        for (Tamsine::UI::ShopBadgeItem* badge : button->Badges())
            if (Shown(badge->commonBadgeRoot)) shown.push_back(badge->text->text());
        return shown;
    };
    ShopSpinButton* button = view->SpinButtonList().at(0);
    EXPECT_EQ(texts(button), (std::vector<std::string>{"初回10連 無料", "10連 20%OFF"}));
    // The badges sit side by side.
    const auto badges = button->Badges();
    EXPECT_LT(static_cast<Engine::RectTransform*>(badges[0]->transform())->anchoredPosition().x,
              static_cast<Engine::RectTransform*>(badges[1]->transform())->anchoredPosition().x);

    // Sets up the same button directly, without the view, so the pointer stays valid and the two
    // old badges have to give way to one.
    button->Setup(Sale({"ten", pb::ShopSaleType::PRIMARY_COIN, 10, 3000, 3000, {Badge(pb::LAST_DAY, 0, 0)}}));
    EXPECT_EQ(texts(button), (std::vector<std::string>{"最終日"}));
    // The texts are right at once, but the children are counted a frame later, when the old badges
    // have left the row.
    clock.Advance();
    // Only the new badge and the hidden template are left in the row.
    EXPECT_EQ(button->shopBadgeRoot->childCount(), 2u);
}

TEST_F(ShopSpinConfirmViewTest, TapsEmitTheSaleTheTicketChoiceAndTheLegalPageOnceEach) {
    ticketCount.SetValue(1);
    const std::vector<pb::ShopSale> sales = {Sale({"one"}), Sale({"ten", pb::ShopSaleType::PRIMARY_COIN, 10}),
                                             Sale({"t", pb::ShopSaleType::TICKET})};
    ShopSpinConfirmView* view = OpenSpin(sales);
    ASSERT_NE(view, nullptr);
    // Set up again: the first set-up's buttons and taps are gone.
    view->SetupSaleInfo(sales, ticketCount);
    clock.Advance();
    ASSERT_EQ(view->SpinButtonList().size(), 2u);
    // Two spin buttons and one child that stays through a set-up. Two buttons left from the first
    // set-up would make it 5.
    EXPECT_EQ(view->spinButtonRoot->childCount(), 3u);
    // Tapped in reverse order, so the recorded ids prove that each button emits its own sale. A
    // subscription left from the first set-up would record a tap twice.
    Tap(view->SpinButtonList()[1]->SpinButton());
    Tap(view->SpinButtonList()[0]->SpinButton());
    Tap(view->ticketButton.Get());
    Tap(view->openSctButton.Get());
    EXPECT_EQ(spins, (std::vector<std::string>{"ten", "one"}));
    EXPECT_EQ(ticketTaps, 1);
    EXPECT_EQ(sctTaps, 1);
}

TEST_F(ShopSpinConfirmViewTest, AfterDisableNothingOnTheScreenTakesATap) {
    // With 2 tickets held the ticket button starts enabled, so finding it disabled below is the
    // work of DisableSpinButton.
    ticketCount.SetValue(2);
    ShopSpinConfirmView* view = OpenSpin({Sale({"one"}), Sale({"t", pb::ShopSaleType::TICKET})});
    ASSERT_NE(view, nullptr);
    view->DisableSpinButton();
    EXPECT_FALSE(view->ticketButton->interactable());
    EXPECT_FALSE(view->SpinButtonList()[0]->SpinButton()->interactable());
    // The group covers the rest of the screen, such as openSctButton, whose tap is also expected
    // to do nothing.
    EXPECT_FALSE(view->GetComponent<Engine::CanvasGroup>()->interactable());
    Tap(view->SpinButtonList()[0]->SpinButton());
    Tap(view->ticketButton.Get());
    Tap(view->openSctButton.Get());
    EXPECT_TRUE(spins.empty());
    EXPECT_EQ(ticketTaps, 0);
    EXPECT_EQ(sctTaps, 0);
}

TEST_F(ShopSpinConfirmViewTest, NestedBlockScopesHoldTheBackKeyUntilTheLastIsDisposed) {
    ShopSpinConfirmView* view = OpenSpin({Sale({"one"})});
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown(view->blockLayer));
    // Each call adds one hold on the block layer, so two are open here. Disposing inner leaves
    // one, and disposing it again must still leave one, not zero. Only when outer goes does the
    // layer hide and the back key close the screen.
    const Engine::Disposable outer = view->BlockLayerScope();
    const Engine::Disposable inner = view->BlockLayerScope();
    EXPECT_TRUE(Shown(view->blockLayer));
    PressBack();
    EXPECT_TRUE(IsOpen());

    inner.Dispose();
    // The same scope again counts once: the outer one still blocks.
    inner.Dispose();
    EXPECT_TRUE(view->IsBlocked());
    EXPECT_TRUE(Shown(view->blockLayer));
    PressBack();
    EXPECT_TRUE(IsOpen());

    outer.Dispose();
    EXPECT_FALSE(Shown(view->blockLayer));
    PressBack();
    EXPECT_FALSE(IsOpen());
}

TEST_F(ShopSpinConfirmViewTest, AScopeOutlivingItsScreenDisposesQuietly) {
    ShopSpinConfirmView* view = OpenSpin({Sale({"one"})});
    ASSERT_NE(view, nullptr);
    // Held past the end of the view on purpose: disposing it later must cope with a screen that no
    // longer exists.
    const Engine::Disposable scope = view->BlockLayerScope();
    // Closed from a tap's handler, as a presenter may.
    view->SpinObservable().Subscribe([view](const pb::ShopSale&) { view->Dispose(); }).AddTo(subscriptions);
    // The view is disposed inside this tap, so its pointer must not be used from here on. IsOpen
    // and spins belong to the fixture and can still be read.
    Tap(view->SpinButtonList()[0]->SpinButton());
    clock.AdvanceFrames(3);
    EXPECT_FALSE(IsOpen());
    scope.Dispose();
    EXPECT_EQ(spins, (std::vector<std::string>{"one"}));
}

TEST_F(ShopSpinConfirmViewTest, TheGaugeBlockShowsOnlyForAnEnabledGaugeAndTheBonusLineOnlyUnderABonus) {
    // progress is null where the gauge stays hidden, and is then not read. Gauge amounts show in
    // tenths: 30 of 100 reads 3/10 and 125 of 300 reads 12.5/30. The bonus rate follows the same
    // scale, so 15 reads x1.5. An enabled gauge with a maximum of 0 stays hidden like a disabled
    // one.
    struct {
        const char* name;
        pb::ShopSpinGauge gauge;
        bool gaugeShown;
        bool bonusShown;
        const char* progress;
    } const cases[] = {
        {"disabled", Gauge(false, 30, 100), false, false, nullptr},
        {"no maximum", Gauge(true, 30, 0), false, false, nullptr},
        {"enabled", Gauge(true, 30, 100), true, false, "3/10"},
        {"under a bonus", Gauge(true, 125, 300, true, 15), true, true, "12.5/30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShopSpinConfirmView* view = OpenSpin({Sale({"one"})}, c.gauge, "<b>夏</b>のガチャ");
        ASSERT_NE(view, nullptr);
        // Names from the server show as written.
        EXPECT_EQ(TextOf(view->titleText), "<b>夏</b>のガチャ");
        EXPECT_FALSE(view->titleText->supportRichText());
        EXPECT_EQ(Shown(view->bonusGaugeRoot), c.gaugeShown);
        if (c.gaugeShown) {
            // The bonus line and the gauge colour follow the same condition, so they are checked
            // together.
            EXPECT_EQ(Shown(view->bonusInfo), c.bonusShown);
            EXPECT_EQ(view->bonusGauge->progressText->text(), c.progress);
            EXPECT_EQ(view->bonusGauge->CurrentColorType(),
                      c.bonusShown ? Tamsine::UI::ShopBonusGauge::ColorType::Bonus : Tamsine::UI::ShopBonusGauge::ColorType::Normal);
        }
        if (c.bonusShown) {
            EXPECT_EQ(view->bonusInfo->bonusRateText->text(), "BONUS x1.5");
        }
        view->Dispose();
        clock.Advance();
    }
}

}  // namespace
}  // namespace ShopConfirmTesting
