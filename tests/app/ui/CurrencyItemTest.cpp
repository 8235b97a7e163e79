/*
 * Checks how a CurrencyHeader shows a coin balance and a ticket number that live in reactive
 * properties. Setup binds the properties and writes their current values. A later SetValue makes
 * the label count towards the new number over countEffectTime, which moves on only as the test
 * steps the clock. Options choose the visible parts and whether the ticket detail button reacts.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CurrencyHeader.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Template.h"

namespace CurrencyItemTest {
namespace {

using Tamsine::UI::CurrencyHeader;
using Tamsine::UI::CurrencyItem;
using Option = CurrencyItem::Option;

class Currency : public UiKitTest::UiKitFixture {
protected:
    Currency() {
        // Load asks for the template by its path, so it has to be registered before.
        CurrencyHeader::RegisterTemplate();
        header = Engine::Template<CurrencyHeader>::Load("UI/Common/CurrencyHeader").Instantiate(canvasRoot->transform());
        item = header->currencyItem;
    }
    // Returns the label's own text by reference, so a test that compares old and new values has to
    // copy it first, as the list of shown values does.
    const std::string& Coin() const { return item->primaryCoinText->text(); }
    const std::string& Tickets() const { return item->ticketText->text(); }

    Engine::Rx::ReactiveProperty<Engine::Decimal> coins{Engine::Decimal(100)};
    Engine::Rx::ReactiveProperty<std::int32_t> tickets{5};
    CurrencyHeader* header = nullptr;
    CurrencyItem* item = nullptr;
};

TEST_F(Currency, SetupWritesTheCurrentValuesAtOnceAndANewOneCountsUpOverTheDuration) {
    header->Setup(coins, tickets, Option::PrimaryCoin | Option::Ticket);
    EXPECT_EQ(Coin(), "100");
    EXPECT_EQ(Tickets(), "5");
    clock.AdvanceSeconds(2);
    EXPECT_EQ(Coin(), "100") << "no count-up for the value already shown";

    coins.SetValue(Engine::Decimal(250));
    tickets.SetValue(1);
    std::vector<std::string> shown{Coin()};
    // 80 frames of 1/60 s are about 1.33 s, well past the count of 0.5 s. A frame that still shows
    // the same number adds nothing to the list.
    for (int frame = 0; frame < 80; ++frame) {
        clock.AdvanceSeconds(1.0 / 60);
        if (shown.back() != Coin()) shown.push_back(Coin());
    }
    EXPECT_EQ(shown.back(), "250");
    EXPECT_GT(shown.size(), 20u) << "counted in many steps";
    // Comparing neighbours catches a count that overshoots and comes back, which a check of the
    // last number would miss. Digits alone mean that no fraction or sign appears on the way.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LT(std::stoll(shown[i - 1]), std::stoll(shown[i]));
        EXPECT_EQ(shown[i].find_first_not_of("0123456789"), std::string::npos) << shown[i];
    }
    EXPECT_EQ(Tickets(), "1") << "counts down as well";
    EXPECT_FLOAT_EQ(header->CountEffectTime(), 0.5f);
}

TEST_F(Currency, HalfwayTheCountShowsTheMiddleAndANewBalanceCountsOnFromThere) {
    header->Setup(coins, tickets, Option::PrimaryCoin);
    coins.SetValue(Engine::Decimal(250));
    // Half of the 0.5 s has passed, so the label should be near 100 + 150 / 2 = 175. The tolerance
    // of 5 leaves room for rounding.
    clock.AdvanceSeconds(0.25);
    const long long middle = std::stoll(Coin());
    EXPECT_NEAR(middle, 175, 5);

    coins.SetValue(Engine::Decimal(300));
    clock.AdvanceSeconds(0.025);
    EXPECT_GE(std::stoll(Coin()), middle);
    EXPECT_LT(std::stoll(Coin()), 250) << "counting on from the number shown, not from 250";
    // The new balance starts a full 0.5 s of its own. 0.025 + 0.3 = 0.325 s is still short of 300,
    // and 0.25 s more makes 0.575 s, past the end.
    clock.AdvanceSeconds(0.3);
    EXPECT_LT(std::stoll(Coin()), 300);
    EXPECT_NE(Coin(), "250");
    clock.AdvanceSeconds(0.25);
    EXPECT_EQ(Coin(), "300") << "the first count-up never wrote its own end";
}

TEST_F(Currency, SetupAgainDropsTheOldBindingsAndDestructionStopsTheCount) {
    header->Setup(coins, tickets, Option::PrimaryCoin);
    Engine::Rx::ReactiveProperty<Engine::Decimal> other{Engine::Decimal(7)};
    header->Setup(other, tickets, Option::PrimaryCoin);
    EXPECT_EQ(Coin(), "7");
    // The first property is no longer bound. The clock then runs for 2 s, longer than a count, so
    // a count started by mistake would have reached the label.
    coins.SetValue(Engine::Decimal(999));
    clock.AdvanceSeconds(2);
    EXPECT_EQ(Coin(), "7");

    other.SetValue(Engine::Decimal(50));
    // After 0.3 s of 0.5 s the count towards 50 is still running, so the header is destroyed in
    // the middle of it and the later clock step must not write to its label.
    clock.AdvanceSeconds(0.3);
    // An ObjectRef turns false once its object is gone, so the end of the label can be checked
    // without touching the raw pointer.
    Engine::ObjectRef<Tamsine::UI::ExTmpText> text(item->primaryCoinText);
    Engine::Object::Destroy(header->gameObject());
    clock.AdvanceSeconds(2);
    EXPECT_FALSE(text);
    other.SetValue(Engine::Decimal(1));  // nothing listens any more
}

TEST_F(Currency, WithoutAUsableDurationTheNewNumberIsShownAtOnce) {
    header->Setup(coins, tickets, Option::PrimaryCoin);
    // None of these values can divide the elapsed time into steps. The text is compared right
    // after SetValue with no clock step between, so the number has to be written within that call.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        item->countEffectTime = duration;
        // The balance grows by one each round, 101 to 104, so text left from the round before
        // cannot pass.
        coins.SetValue(coins.Value() + Engine::Decimal(1));
        EXPECT_EQ(Coin(), coins.Value().ToString()) << duration;
    }
}

TEST_F(Currency, OptionsShowThePartsAndTheDetailButton) {
    struct Case {
        Option option;
        bool coin, ticket, detail;
    };
    const Case cases[] = {
        {Option::PrimaryCoin, true, false, false},
        {Option::Ticket, false, true, false},
        {Option::Ticket | Option::OpenTicketDetailButton, false, true, true},
        {Option::PrimaryCoin | Option::Ticket | Option::OpenTicketDetailButton, true, true, true},
        {Option::None, false, false, false},
    };
    // SetOption replaces the former set and does not add to it: None comes last and must hide the
    // three parts that the case before showed.
    for (const auto& c : cases) {
        item->SetOption(c.option);
        const int flags = static_cast<int>(c.option);
        EXPECT_EQ(item->primaryCoinRoot->activeSelf(), c.coin) << flags;
        EXPECT_EQ(item->ticketRoot->activeSelf(), c.ticket) << flags;
        EXPECT_EQ(item->openTicketDetailIcon->activeSelf(), c.detail) << flags;
        EXPECT_EQ(item->openTicketDetailButton->interactable(), c.detail) << flags;
    }

    int taps = 0;
    auto subscription = header->OpenTicketDetailObservable().Subscribe([&](const Engine::Rx::Unit&) { ++taps; });
    item->SetOption(Option::Ticket | Option::OpenTicketDetailButton);
    UiKitTest::Click(item->openTicketDetailButton);
    // Taking the detail option away locks the button, so the second click adds no tap and the
    // count stays at 1.
    item->SetOption(Option::Ticket);
    UiKitTest::Click(item->openTicketDetailButton);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(header->CurrencyRect(), item->transform());
    subscription.Dispose();
}

}  // namespace
}  // namespace CurrencyItemTest
