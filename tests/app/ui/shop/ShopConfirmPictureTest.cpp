// The draw confirmation and the ticket choice drawn headless and read back by OCR.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "app/ui/widget/ExImage.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"

#include "tests/app/ui/shop/ShopConfirmFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ShopConfirmTesting {
namespace {

// Each test opens a view through the fixture, captures it with Shot and looks for the expected
// texts with ScreenText::Shows. When a text is missing, the failure message prints what OCR did
// read from the same picture.
class ShopConfirmPictureTest : public ScreenText::ViewPictures<ShopConfirmFixture> {
protected:
    ShopConfirmPictureTest() : ViewPictures("shopconfirm_", 30) {
        // Ticket icons as flat swatches, so the picture shows where each sits.
        auto texture = Engine::Texture2D::Create(8, 8);
        // 64 colours, one for each pixel of the 8 x 8 texture; a texture of another size needs
        // another count here.
        const std::vector<Engine::Color> gold(64, Engine::Color(0.95f, 0.75f, 0.2f, 1));
        texture->SetPixels(gold);
        texture->Apply();
        icon = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 8, 8), {0.5f, 0.5f});
        // The load method is static on ExImage, so it serves every image in the process, and it
        // captures this fixture. It therefore has to be in place before a view opens and be taken
        // out again before the fixture goes.
        Tamsine::UI::ExImage::SetLoadMethod(nullptr, icon,
                                            [this](Tamsine::IconType, Tamsine::IconSize, const std::string& id, const std::string&) {
                                                // An empty id gives a null sprite and any other id
                                                // the same swatch, so the pictures tell tickets
                                                // apart by their texts, not their icons.
                                                return Engine::Rx::Return(id.empty() ? nullptr : icon);
                                            });
    }
    ~ShopConfirmPictureTest() override {
        // An empty delegate replaces the lambda, which would otherwise reach a destroyed fixture
        // from the next test that loads an image.
        Tamsine::UI::ExImage::SetLoadMethod(nullptr, nullptr, Tamsine::UI::ExImage::LoadDelegate());
    }

    std::shared_ptr<Engine::Sprite> icon;
};

TEST_F(ShopConfirmPictureTest, TheDrawConfirmationShowsTheShopItsGaugeItsDrawsAndTheLinks) {
    ticketCount.SetValue(2);
    // The gauge numbers are in tenths: 125 of 300 reads "12.5/30" and a rate of 15 reads "BONUS
    // x1.5". The ten-draw sale goes from 3000 to 2400, which is 20 per cent off.
    ShopSpinConfirmView* view =
        OpenSpin({Sale({"one", pb::ShopSaleType::PRIMARY_COIN, 1, 300, 300, {Badge(pb::LAST_DAY, 0, 0)}}),
                  Sale({"ten", pb::ShopSaleType::PRIMARY_COIN, 10, 3000, 2400, {Badge(pb::DISCOUNT, 20, 10)}}),
                  Sale({"t", pb::ShopSaleType::TICKET})},
                 Gauge(true, 125, 300, true, 15), "春のガチャ");
    ASSERT_NE(view, nullptr);
    // The undiscounted price is struck through and the per cent sign reads as digits to OCR; the
    // view tests check both texts.
    const auto png = Shot("spin");
    EXPECT_TRUE(ScreenText::Shows(png, {"春のガチャ", "12.5/30", "BONUS x1.5", "回引く", "300", "2400", "最終日",
                                        "10連", "OFF", "チケットを使う", "特定商取引法に基づく表記"}))
        << ScreenText::Read(png);
}

TEST_F(ShopConfirmPictureTest, TheTicketChoiceShowsBothTabsTheCountsAndTheMarks) {
    ShopTicketConfirmView* view = OpenTickets();
    ASSERT_NE(view, nullptr);
    // The N tickets end 5 hours after T0 and the other held kinds 50 hours after, so 本日まで is
    // expected for the near end. Kinds with a count of 0 carry no end time.
    view->Setup({{TicketType::N, 3, T0 + 5 * HourMillis}, {TicketType::R, 0, 0}, {TicketType::SR, 12, T0 + 50 * HourMillis},
                 {TicketType::SSR, 1, T0 + 50 * HourMillis}, {TicketType::MS_10, 2, T0 + 50 * HourMillis},
                 {TicketType::CHOICE_N, 1, T0 + 50 * HourMillis}, {TicketType::CHOICE_R, 0, 0}, {TicketType::CHOICE_SR, 0, 0},
                 {TicketType::CHOICE_SSR, 0, 0}},
                {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SR, pb::ItemRarity::SSR},
                {Sale({"t", pb::ShopSaleType::TICKET, 1, 1, 1}), Sale({"ms", pb::ShopSaleType::TICKET_MS, 10, 1, 1})});
    const auto gacha = Shot("gacha");
    EXPECT_TRUE(ScreenText::Shows(gacha, {"ガチャ", "Nチケット", "所持数：3", "本日まで", "SRチケット", "所持数：12",
                                          "10連チケット", "枚で引く"}))
        << ScreenText::Read(gacha);

    // The gacha tab shows without a tap; the choice tab is the second one. Neither sale above is
    // for choice tickets, hence the notice expected in this picture.
    Tap(view->tabSelector->TabItems().at(1)->button.Get());
    const auto choice = Shot("choice");
    EXPECT_TRUE(ScreenText::Shows(choice, {"チョイス", "チョイスNチケット", "所持数：1", "このショップではチョイスチケットを使えません"}))
        << ScreenText::Read(choice);
}

}  // namespace
}  // namespace ShopConfirmTesting
