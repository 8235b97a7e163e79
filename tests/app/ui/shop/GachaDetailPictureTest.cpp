/*
 * Renders the shop detail screen to pictures and checks that the expected words are really drawn
 * by reading the text back out of each one. Each test fills a shop message, opens the view, pushes
 * an owned count, takes one picture at the top, then scrolls to the end and takes another. The
 * owned count has to be pushed before the second picture, because the count line among the rows
 * depends on it. A failed check prints the text that was read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ScrollRect.h"
#include "tests/app/ui/shop/ShopDetailFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ShopDetailTesting {
namespace {

class GachaDetailPictureTest : public ScreenText::ViewPictures<ShopDetailFixture> {
protected:
    GachaDetailPictureTest() : ViewPictures("gachadetail_", 30) {}
};

TEST_F(GachaDetailPictureTest, TheDetailShowsItsTitlePeriodGaugePicturesRowsAndFooter) {
    pb::ShopDetail shop = ShopOfDetail(3);
    shop.set_shop_name("春のガチャ");
    shop.mutable_shop_badge()->set_badge_type(pb::DISCOUNT);
    shop.mutable_shop_badge()->set_rate(20);
    shop.mutable_shop_badge()->set_spin_count(10);
    shop.add_sale_list()->set_sale_type(pb::ShopSaleType::TICKET);
    shop.set_rental_end_time(T0 + HourMs);
    shop.add_rental_item_id_list("A");
    pb::ShopSpinGauge* gauge = shop.mutable_spin_gauge();
    gauge->set_is_enable(true);
    // The gauge is drawn at a tenth of its stored numbers, so 35 of 100 reads 3.5/10 in the
    // picture.
    gauge->set_current_count(35);
    gauge->set_max_count(100);
    AddRowOfDetail(shop.mutable_avatar_rarity_list(), pb::ItemRarity::SR, "3.5", {{"A"}, {"B"}});
    AddRowOfDetail(shop.mutable_avatar_rarity_list(), pb::ItemRarity::R, "96.5", {{"C"}, {"F"}});
    // A, B, C and F make four items; with one owned, the rows read GET 1 / 4 once the count is
    // pushed below.
    inventory.Upsert("A", 1);
    detail = Build(shop);
    const Engine::Color colors[] = {{0.95f, 0.7f, 0.75f, 1}, {0.7f, 0.8f, 0.95f, 1}, {0.8f, 0.95f, 0.75f, 1}};
    for (std::size_t i = 0; i < 3; ++i) detail->modelList[i].thumbInfo->thumbTex.SetValue(ThumbOfDetail(colors[i]));
    GachaDetailView* view = OpenView();
    ASSERT_NE(view, nullptr);
    SetupOn(*view);
    ownedCount.OnNext(1);
    const auto png = Shot("open");
    EXPECT_TRUE(ScreenText::Shows(png, {"春のガチャ", "販売期間", "2026/1/2 00:00", "3.5/10", "割引あり", "ガチャを回す",
                                        "レンタル", "いいね", "コメント"}))
        << ScreenText::Read(png);

    // Scrolled to the end: the notes and the rows.
    auto* scroll = view->gameObject()->GetComponentInChildren<Engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0);
    const auto rows = Shot("rows");
    EXPECT_TRUE(ScreenText::Shows(rows, {"プレゼントゲージ", "チケット", "GET 1 / 4", "SR", "3.5%", "96.5%", "ガチャを回す"}))
        << ScreenText::Read(rows);
}

TEST_F(GachaDetailPictureTest, AClosedTwinShopShowsPairsAndTheClosedMarkWithoutItsFooter) {
    pb::ShopDetail shop = ShopOfDetail(1);
    shop.set_shop_name("ツインの福袋");
    // An end one hour before the test's present closes the shop, which brings up the closed mark
    // and takes the footer away.
    shop.set_end_time(T0 - HourMs);
    shop.set_is_gacha_w(true);
    AddRowOfDetail(shop.mutable_avatar_rarity_list(), pb::ItemRarity::SR, "5", {{"A", "B"}, {"B"}});
    GachaDetailView* view = Open(shop);
    ASSERT_NE(view, nullptr);
    // COMPLETE needs the owned count to reach allItemCount. Taking the number from the detail
    // keeps the check independent of how B, which sits in both slots, is counted.
    ownedCount.OnNext(detail->allItemCount);
    const std::string all = std::to_string(detail->allItemCount);
    const auto top = Shot("closed_twin");
    EXPECT_TRUE(ScreenText::Shows(top, {"ツインの福袋", "販売終了"})) << ScreenText::Read(top);
    // The footer block, draw button and all, is gone.
    EXPECT_EQ(ScreenText::Read(top).find("ガチャを回す"), std::string::npos) << ScreenText::Read(top);
    auto* scroll = view->gameObject()->GetComponentInChildren<Engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0);
    const auto rows = Shot("closed_twin_rows");
    EXPECT_TRUE(ScreenText::Shows(rows, {"ツインガチャ", "GET " + all + " / " + all, "COMPLETE", "5%"})) << ScreenText::Read(rows);
}

}  // namespace
}  // namespace ShopDetailTesting
