/*
 * Checks the ticket confirm screen: given the tickets held, the rarities the shop has and its
 * sales, which items, counts, badges and tab it shows. Helpers build the ticket infos and the
 * sales, and the class's Setup hands them to the view and steps one frame. That step matters
 * because the items are filled at once but the tab is chosen on the next frame. Tests about that
 * moment therefore call the view's own Setup and move the clock themselves. The last test needs no
 * screen and checks the expiry arithmetic alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/TabBadge.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "tests/app/ui/shop/ShopConfirmFixture.h"

namespace ShopConfirmTesting {
namespace {

using TabType = ShopTicketConfirmView::TabType;
using Info = ShopTicketConfirmView::TicketInfo;

// The default for tests in which no item should be hidden for its rarity.
const std::set<pb::ItemRarity::Enum> AllRaritiesOfTicketChoice = {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SR,
                                                                  pb::ItemRarity::SSR};

// Every type with its count, none of them ending soon.
std::vector<Info> CountsOfTicketChoice(std::vector<std::pair<TicketType::Enum, int>> held) {
    std::vector<Info> infos;
    for (const TicketType::Enum type : {TicketType::N, TicketType::R, TicketType::SR, TicketType::SSR, TicketType::MS_10,
                                        TicketType::CHOICE_N, TicketType::CHOICE_R, TicketType::CHOICE_SR, TicketType::CHOICE_SSR}) {
        // A type that held does not name keeps 0, and if one is named twice the last count wins.
        int count = 0;
        for (const auto& [heldType, heldCount] : held)
            if (heldType == type) count = heldCount;
        // Held tickets end 100 hours after T0, well past the one-day limit of the expiry mark.
        // Types with no ticket get an expiry of 0.
        infos.emplace_back(type, count, count > 0 ? T0 + 100 * HourMillis : 0);
    }
    return infos;
}

// The sales an item looks up for its kind. The last number of each is what the item shows as
// tickets used by one draw, so it is 1 throughout. With choice false there is no CHOICE_TICKET
// sale, which turns the choice items off.
std::vector<pb::ShopSale> TicketSalesOfTicketChoice(bool choice) {
    std::vector<pb::ShopSale> sales = {Sale({"t", pb::ShopSaleType::TICKET, 1, 1, 1}),
                                       Sale({"ms", pb::ShopSaleType::TICKET_MS, 10, 1, 1})};
    if (choice) sales.push_back(Sale({"c", pb::ShopSaleType::CHOICE_TICKET, 1, 1, 1}));
    return sales;
}

class ShopTicketConfirmViewTest : public ShopConfirmFixture {
protected:
    // Tells three states apart: "none" when the tab has no badge object, "hidden" when it has one
    // that is not shown, and otherwise the badge's text.
    std::string Badge(ShopTicketConfirmView* view, TabType tab) {
        Tamsine::UI::TabBadge* badge = view->GetTabBadge(tab);
        if (!badge) return "none";
        return Shown(badge->badge) ? badge->text->text() : "hidden";
    }
    // Includes the frame on which the tab is chosen, so the caller can check tab and items right
    // after it.
    void Setup(ShopTicketConfirmView* view, const std::vector<Info>& infos,
               const std::set<pb::ItemRarity::Enum>& rarities = AllRaritiesOfTicketChoice, bool choice = true) {
        view->Setup(infos, rarities, TicketSalesOfTicketChoice(choice));
        clock.Advance();
    }
};

TEST_F(ShopTicketConfirmViewTest, OnTheFrameAfterEachSetupTheTabMovesToChoiceOnlyWhenOnlyChoiceTicketsAreHeld) {
    struct {
        const char* name;
        std::vector<std::pair<TicketType::Enum, int>> held;
        TabType tab;
    } const cases[] = {
        {"nothing held", {}, TabType::Gacha},
        {"only choice tickets", {{TicketType::CHOICE_R, 2}}, TabType::Choice},
        {"choice and gacha tickets", {{TicketType::CHOICE_R, 2}, {TicketType::N, 1}}, TabType::Gacha},
        {"only ten-draw tickets", {{TicketType::MS_10, 1}}, TabType::Gacha},
        // Hidden items count on neither tab.
        {"only choice tickets of a rarity the shop lacks besides", {{TicketType::SR, 3}, {TicketType::CHOICE_N, 1}}, TabType::Choice},
    };
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    // Lets a first choice of tab pass, so the loop starts from a settled screen. The cases then
    // share this one view, each following the tickets of the one before.
    Setup(view, CountsOfTicketChoice({}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user looks at the other tab before the tickets change.
        const TabType other = c.tab == TabType::Gacha ? TabType::Choice : TabType::Gacha;
        // Item 0 of the selector is the Gacha tab and item 1 the Choice tab. Starting from the tab
        // that is not expected proves that the set-up moves it.
        Tap(view->tabSelector->TabItems().at(other == TabType::Gacha ? 0 : 1)->button.Get());
        ASSERT_EQ(view->CurrentTabType().Value(), other);

        // SR is left out of the rarities for the last case. Its 3 SR tickets belong to a hidden
        // item and count as 0, so the single CHOICE_N ticket is all that is held and the Choice
        // tab wins.
        view->Setup(CountsOfTicketChoice(c.held), {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SSR},
                    TicketSalesOfTicketChoice(true));
        // Still the user's tab: the set-up must not switch within its own frame.
        EXPECT_EQ(view->CurrentTabType().Value(), other);
        clock.Advance();
        EXPECT_EQ(view->CurrentTabType().Value(), c.tab);
        EXPECT_EQ(Shown(view->gachaTicketBtn), c.tab == TabType::Gacha);
        EXPECT_EQ(Shown(view->choiceTicketBtn), c.tab == TabType::Choice);
    }
}

TEST_F(ShopTicketConfirmViewTest, OfTwoSetupsInOneFrameTheLaterChoosesTheTab) {
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    // Taken alone this set-up would choose the Choice tab. The second one, in the same frame, must
    // replace its pending choice and not merely follow it.
    view->Setup(CountsOfTicketChoice({{TicketType::CHOICE_N, 1}}), AllRaritiesOfTicketChoice, TicketSalesOfTicketChoice(true));
    view->Setup(CountsOfTicketChoice({{TicketType::N, 1}}), AllRaritiesOfTicketChoice, TicketSalesOfTicketChoice(true));
    std::vector<TabType> notified;
    // Subscribing delivers the current tab at once, which is the first Gacha in the list. The
    // second comes from the one choice that is left. Had both set-ups chosen, there would be three
    // entries.
    view->CurrentTabType().Subscribe([&notified](TabType tab) { notified.push_back(tab); }).AddTo(subscriptions);
    clock.AdvanceFrames(2);
    EXPECT_EQ(notified, (std::vector<TabType>{TabType::Gacha, TabType::Gacha}));
}

TEST_F(ShopTicketConfirmViewTest, TheTabIsChosenWithNotificationEvenWhenUnchanged) {
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    std::vector<TabType> notified;
    view->CurrentTabType().Subscribe([&notified](TabType tab) { notified.push_back(tab); }).AddTo(subscriptions);
    Setup(view, CountsOfTicketChoice({{TicketType::N, 1}}));
    Setup(view, CountsOfTicketChoice({{TicketType::N, 2}}));
    // One entry from subscribing and one from each of the two set-ups. If equal values were not
    // notified, there would be only the first.
    EXPECT_EQ(notified, (std::vector<TabType>{TabType::Gacha, TabType::Gacha, TabType::Gacha}));
}

TEST_F(ShopTicketConfirmViewTest, ItemsOfRaritiesTheShopLacksHideButTheTenDrawTicketShowsWheneverHeld) {
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    Setup(view,
          CountsOfTicketChoice({{TicketType::N, 1}, {TicketType::SR, 4}, {TicketType::MS_10, 2}, {TicketType::CHOICE_SR, 5},
                                {TicketType::CHOICE_R, 1}}),
          {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SSR});
    // R, SSR, CHOICE_N and CHOICE_SSR show although none is held, since the rarity decides for
    // them. SR and CHOICE_SR hide although 4 and 5 are held. MS_10 goes by its count instead, here
    // 2.
    const struct {
        TicketType::Enum type;
        bool shown;
    } expected[] = {
        {TicketType::N, true},         {TicketType::R, true},         {TicketType::SR, false},
        {TicketType::SSR, true},       {TicketType::MS_10, true},     {TicketType::CHOICE_N, true},
        {TicketType::CHOICE_R, true},  {TicketType::CHOICE_SR, false}, {TicketType::CHOICE_SSR, true},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(TicketType::Enum_Name(e.type));
        EXPECT_EQ(Shown(view->GetItem(e.type)->gameObject()), e.shown);
    }
    EXPECT_TRUE(Shown(view->separator));
    // The hidden SR tickets count on no tab.
    EXPECT_EQ(Badge(view, TabType::Gacha), "3");
    // Gacha adds up to 3 from 1 N and 2 ten-draw tickets, without the 4 SR. Choice has the 1
    // CHOICE_R, without the 5 CHOICE_SR.
    EXPECT_EQ(Badge(view, TabType::Choice), "1");

    // Without ten-draw tickets the item goes with its divider; the badge of an empty tab hides.
    Setup(view, CountsOfTicketChoice({{TicketType::CHOICE_N, 2}}));
    EXPECT_FALSE(Shown(view->GetItem(TicketType::MS_10)->gameObject()));
    EXPECT_FALSE(Shown(view->separator));
    // N stays with a count of 0, unlike the ten-draw item, because the shop has its rarity.
    EXPECT_TRUE(Shown(view->GetItem(TicketType::N)->gameObject()));
    EXPECT_EQ(Badge(view, TabType::Gacha), "hidden");
    EXPECT_EQ(Badge(view, TabType::Choice), "2");

    // Ten-draw tickets received later bring the item back with its divider.
    Setup(view, CountsOfTicketChoice({{TicketType::MS_10, 1}}));
    EXPECT_TRUE(Shown(view->GetItem(TicketType::MS_10)->gameObject()));
    EXPECT_TRUE(Shown(view->separator));
    EXPECT_EQ(Badge(view, TabType::Gacha), "1");
}

TEST_F(ShopTicketConfirmViewTest, WithoutChoiceSalesChoiceItemsShowTheirCountsButTakeNoTap) {
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    Setup(view, CountsOfTicketChoice({{TicketType::CHOICE_N, 3}, {TicketType::R, 1}}), AllRaritiesOfTicketChoice, false);
    EXPECT_TRUE(Shown(view->choiceNotSupportText));
    EXPECT_FALSE(Shown(view->choiceText));
    // This pointer is used again after the second set-up below, which relies on the view updating
    // its items in place.
    ShopTicketConfirmItem* choice = view->GetItem(TicketType::CHOICE_N);
    EXPECT_EQ(TextOf(choice->ticketCountText), "所持数：3");
    EXPECT_FALSE(choice->button->interactable());
    // The label greys only for want of tickets.
    EXPECT_EQ(choice->buttonLabelText->color(), choice->enableTextColor.Color());
    // With no sale to look up, the number of tickets used falls back to 0.
    EXPECT_EQ(TextOf(choice->useTicketCountText), "0");
    EXPECT_EQ(Badge(view, TabType::Choice), "3");
    // The missing choice sale affects only the choice items. A gacha item with a ticket still
    // takes taps.
    EXPECT_TRUE(view->GetItem(TicketType::R)->button->interactable());

    Setup(view, CountsOfTicketChoice({{TicketType::CHOICE_N, 3}, {TicketType::R, 1}}), AllRaritiesOfTicketChoice, true);
    EXPECT_TRUE(Shown(view->choiceText));
    EXPECT_FALSE(Shown(view->choiceNotSupportText));
    EXPECT_TRUE(choice->button->interactable());
    EXPECT_EQ(TextOf(choice->useTicketCountText), "1");
}

TEST_F(ShopTicketConfirmViewTest, AnItemTakesTheTicketsOneDrawUsesFromTheFirstSaleOfItsKind) {
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    // N shows 2, from t1: neither the 7 of the later t2 nor the 9, which is the sale's price. The
    // -4 of the choice sale is raised to 0.
    view->Setup(CountsOfTicketChoice({{TicketType::N, 5}, {TicketType::MS_10, 5}, {TicketType::CHOICE_SR, 5}}),
                AllRaritiesOfTicketChoice,
                {Sale({"t1", pb::ShopSaleType::TICKET, 1, 9, 2}), Sale({"t2", pb::ShopSaleType::TICKET, 1, 9, 7}),
                 Sale({"c", pb::ShopSaleType::CHOICE_TICKET, 1, 9, -4})});
    clock.Advance();
    EXPECT_EQ(TextOf(view->GetItem(TicketType::N)->useTicketCountText), "2");
    // No ten-draw sale: none used, and the item still takes taps.
    EXPECT_EQ(TextOf(view->GetItem(TicketType::MS_10)->useTicketCountText), "0");
    // A missing sale does not disable this item as it does the choice items. Holding tickets is
    // enough here.
    EXPECT_TRUE(view->GetItem(TicketType::MS_10)->button->interactable());
    EXPECT_EQ(TextOf(view->GetItem(TicketType::CHOICE_SR)->useTicketCountText), "0");
}

TEST_F(ShopTicketConfirmViewTest, TheExpiresTodayMarkShowsForTicketsEndingWithinADay) {
    // The mark needs both a held ticket and an expiry less than a day away, so a count of 0 hides
    // it even with one hour left. The two extreme times are there because a plain subtraction of
    // the current time could leave the 64-bit range and turn the answer round.
    struct {
        const char* name;
        int count;
        std::int64_t expiry;
        bool today;
    } const cases[] = {
        {"in 23 hours", 1, T0 + 23 * HourMillis, true},
        {"in 25 hours", 1, T0 + 25 * HourMillis, false},
        {"none held, no expiry", 0, 0, false},
        {"none held, ending soon", 0, T0 + HourMillis, false},
        {"the latest time there is", 1, std::numeric_limits<std::int64_t>::max(), false},
        {"the earliest time there is", 1, std::numeric_limits<std::int64_t>::min(), true},
    };
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list names one type only, so the view has to accept infos that leave the others out.
        Setup(view, {Info{TicketType::R, c.count, c.expiry}});
        EXPECT_EQ(Shown(view->GetItem(TicketType::R)->expireTodayObject), c.today);
    }
}

TEST_F(ShopTicketConfirmViewTest, AnItemWithoutTicketsGreysAndTakesNoTapAndATapEmitsTheType) {
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    // A count below 0 is treated as none. The Gacha badge therefore reads 2, from the SSR tickets
    // alone, and not -1.
    Setup(view, {Info{TicketType::N, -3, 0}, Info{TicketType::SSR, 2, T0 + 100 * HourMillis}});
    ShopTicketConfirmItem* none = view->GetItem(TicketType::N);
    EXPECT_EQ(TextOf(none->ticketCountText), "所持数：0");
    EXPECT_FALSE(none->button->interactable());
    EXPECT_EQ(none->buttonLabelText->color(), none->disableTextColor.Color());
    EXPECT_EQ(Badge(view, TabType::Gacha), "2");
    // The first tap lands on a disabled button and must leave no entry in selected.
    Tap(none->button.Get());
    Tap(view->GetItem(TicketType::SSR)->button.Get());
    EXPECT_EQ(selected, (std::vector<TicketType::Enum>{TicketType::SSR}));
}

TEST_F(ShopTicketConfirmViewTest, TheItemsLoadTheirTypesIconsAndATypeWithoutOneShowsTheNoneIcon) {
    auto texture = Engine::Texture2D::Create(4, 4);
    // The three sprites share a texture but are separate objects, so comparing pointers tells
    // which one an image shows.
    const auto picture = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
    const auto noneIcon = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 2, 2), {0.5f, 0.5f});
    const auto loadIcon = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 3, 3), {0.5f, 0.5f});
    std::vector<std::string> loads;
    // The load method is static and would stay set for later tests, while its lambda refers to
    // locals of this one. The destructor clears it even when an ASSERT returns early. Being
    // declared after loads and the sprites, it also runs before they are destroyed.
    struct LoaderReset {
        ~LoaderReset() { Tamsine::UI::ExImage::SetLoadMethod(nullptr, nullptr, Tamsine::UI::ExImage::LoadDelegate()); }
    } loaderReset;
    // As the asset layer answers: nothing for an empty id.
    Tamsine::UI::ExImage::SetLoadMethod(noneIcon, loadIcon,
                                        [&](Tamsine::IconType type, Tamsine::IconSize, const std::string& id, const std::string&) {
                                            // Other kinds of icon go through the same method, so
                                            // only ticket ids are recorded.
                                            if (type == Tamsine::IconType::Ticket) loads.push_back(id);
                                            return Engine::Rx::Return(id.empty() ? nullptr : picture);
                                        });
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    // Each tab's items load once their tab first shows.
    Setup(view, CountsOfTicketChoice({{TicketType::CHOICE_SSR, 1}}));
    // One frame chooses the tab, and the others give the newly shown items time to load.
    clock.AdvanceFrames(3);
    // A failed load leaves a child image with the none icon over the item. After a successful one,
    // as for N below, the picture is on the image itself and the child is gone.
    const Tamsine::UI::ExImage* none = view->GetItem(TicketType::CHOICE_SSR)->ticketImage->LoadingChild();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->sprite(), noneIcon);
    Setup(view, CountsOfTicketChoice({{TicketType::N, 1}}));
    clock.AdvanceFrames(3);
    EXPECT_EQ(view->GetItem(TicketType::N)->ticketImage->sprite(), picture);
    EXPECT_EQ(view->GetItem(TicketType::N)->ticketImage->LoadingChild(), nullptr);
    EXPECT_NE(std::find(loads.begin(), loads.end(), "S00002-T-001-ticket_n"), loads.end());
    EXPECT_NE(std::find(loads.begin(), loads.end(), ""), loads.end());
}

TEST_F(ShopTicketConfirmViewTest, ASetupRightBeforeClosingChoosesNoTabOnAGoneScreen) {
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    // The choice of tab is still pending when the view is disposed on the next line. The frames
    // after that would run it, so it has to be dropped with the screen. The view pointer must not
    // be used from then on.
    view->Setup(CountsOfTicketChoice({{TicketType::CHOICE_N, 1}}), AllRaritiesOfTicketChoice, TicketSalesOfTicketChoice(true));
    view->Dispose();
    clock.AdvanceFrames(3);
    EXPECT_FALSE(layers->Exists(Tamsine::LayerType::Middle, Tamsine::SubLayerType::ShopTicketConfirmView));
}

// ExpiresToday takes the expiry first and the current time second. An expiry already past counts
// as today, so Min against Max is true, while Max against Min is false although their difference
// does not fit 64 bits. The limit itself is excluded: exactly ExpireTodayMillis ahead is false,
// and one millisecond less is true.
TEST(ShopTicketConfirmExpiry, ExtremesOfEitherTimeNeverOverflow) {
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    EXPECT_TRUE(ShopTicketConfirmView::ExpiresToday(Min, Max));
    EXPECT_FALSE(ShopTicketConfirmView::ExpiresToday(Max, Min));
    EXPECT_TRUE(ShopTicketConfirmView::ExpiresToday(Max, Max - 1));
    EXPECT_FALSE(ShopTicketConfirmView::ExpiresToday(T0 + ShopTicketConfirmView::ExpireTodayMillis, T0));
    EXPECT_TRUE(ShopTicketConfirmView::ExpiresToday(T0 + ShopTicketConfirmView::ExpireTodayMillis - 1, T0));
}

}  // namespace
}  // namespace ShopConfirmTesting
