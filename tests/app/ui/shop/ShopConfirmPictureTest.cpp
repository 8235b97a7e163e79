// The draw confirmation and the ticket choice drawn headless and read back by OCR.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/ui/shop/ShopConfirmFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ShopConfirmTesting {
namespace {

class ShopConfirmPictureTest : public ScreenText::ViewPictures<ShopConfirmFixture> {
protected:
    ShopConfirmPictureTest() : ViewPictures("shopconfirm_", 30) {}
};

TEST_F(ShopConfirmPictureTest, TheDrawConfirmationShowsTheShopItsGaugeItsDrawsAndTheLinks) {
    ticketCount.SetValue(2);
    ShopSpinConfirmView* view =
        OpenSpin({Sale({"one", pb::ShopSaleType::PRIMARY_COIN, 1, 300, 300, {Badge(pb::LAST_DAY, 0, 0)}}),
                  Sale({"ten", pb::ShopSaleType::PRIMARY_COIN, 10, 3000, 2400, {Badge(pb::DISCOUNT, 20, 10)}}),
                  Sale({"t", pb::ShopSaleType::TICKET})},
                 Gauge(true, 125, 300, true, 15), "春のガチャ");
    ASSERT_NE(view, nullptr);
    const auto png = Shot("spin");
    EXPECT_TRUE(ScreenText::Shows(png, {"春のガチャ", "12.5/30", "BONUS x1.5", "回引く", "300", "3000", "2400", "最終日",
                                        "10連 20%OFF", "チケットを使う", "特定商取引法に基づく表記"}))
        << ScreenText::Read(png);
}

TEST_F(ShopConfirmPictureTest, TheTicketChoiceShowsBothTabsTheCountsAndTheMarks) {
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    view->Setup({{TicketType::N, 3, T0 + 5 * HourMillis}, {TicketType::R, 0, 0}, {TicketType::SR, 12, T0 + 50 * HourMillis},
                 {TicketType::SSR, 1, T0 + 50 * HourMillis}, {TicketType::MS_10, 2, T0 + 50 * HourMillis},
                 {TicketType::CHOICE_N, 1, T0 + 50 * HourMillis}},
                {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SR, pb::ItemRarity::SSR},
                {Sale({"t", pb::ShopSaleType::TICKET, 1, 1, 1}), Sale({"ms", pb::ShopSaleType::TICKET_MS, 10, 1, 1})});
    const auto gacha = Shot("gacha");
    EXPECT_TRUE(ScreenText::Shows(gacha, {"ガチャ", "チョイス", "Nチケット", "所持数：3", "本日まで", "SRチケット", "所持数：12",
                                          "10連チケット", "枚で引く"}))
        << ScreenText::Read(gacha);

    Tap(view->tabSelector->TabItems().at(1)->button.Get());
    const auto choice = Shot("choice");
    EXPECT_TRUE(ScreenText::Shows(choice, {"チョイスNチケット", "所持数：1", "このショップではチョイスチケットを使えません"}))
        << ScreenText::Read(choice);
}

}  // namespace
}  // namespace ShopConfirmTesting
