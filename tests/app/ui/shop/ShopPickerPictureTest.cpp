/*
 * Opens the two shop item pickers over one small catalogue and checks which texts a picture of
 * each contains. The constructor registers the items and which are owned, and Shop() groups the
 * same ids by rarity for the views. Each test then opens a view, sets it up, takes its shot and
 * looks for headings.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShopPickerFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ShopPickerTesting {
namespace {

class ShopPickerPictureTest : public ScreenText::ViewPictures<ShopPickerFixture> {
protected:
    ShopPickerPictureTest() : ViewPictures("shoppicker_") {
        Put("a-1", pb::AVATAR, pb::ItemRarity::N);
        Put("a-2", pb::AVATAR, pb::ItemRarity::R);
        Put("a-3", pb::FACE, pb::ItemRarity::R);
        Put("a-4", pb::AVATAR, pb::ItemRarity::SR);
        Put("s-1", pb::SCENE, pb::ItemRarity::N, pb::PLACE);
        Put("s-2", pb::SCENE, pb::ItemRarity::R, pb::PLACE);
        // One owned item per list gives both blocks an owned and an unowned part: a-2 against the
        // other avatar items, s-1 against s-2.
        Own("a-2", 3);
        Own("s-1", 1);
    }
    const DetailData& Shop() {
        return Detail({{pb::ItemRarity::N, {{"a-1"}}}, {pb::ItemRarity::R, {{"a-2"}, {"a-3"}}}, {pb::ItemRarity::SR, {{"a-4"}}}},
                      {{pb::ItemRarity::N, {{"s-1"}}}, {pb::ItemRarity::R, {{"s-2"}}}}, false, 100, 100);
    }
};

TEST_F(ShopPickerPictureTest, TheRewardPickerShowsItsTitleTheFullGaugeAndBothBlocksSplitByOwnership) {
    ShopBonusItemSelectView* view = OpenBonus();
    ASSERT_NE(view, nullptr);
    view->Setup(Shop());
    const auto shot = Shot("bonus");
    EXPECT_TRUE(ScreenText::Shows(shot, {"アイテムプレゼント", "ボーナスゲージ", "10/10", "アバターアイテム", "所持しているアイテム",
                                         "未所持のアイテム", "ルームアイテム"}));
}

TEST_F(ShopPickerPictureTest, TheChoicePickerShowsTheTicketAndOnlyItsRarity) {
    ShopChoiceTicketItemSelectView* view = OpenChoice();
    ASSERT_NE(view, nullptr);
    // Rarity N leaves a-1, which is not owned, and s-1, which is, so each block has just one of
    // the two ownership headings.
    const pb::ShopTicket ticket = Ticket(pb::ShopTicketType::CHOICE_N, "Nチョイスチケット");
    view->Setup(Shop(), &ticket);
    const auto shot = Shot("choice");
    EXPECT_TRUE(ScreenText::Shows(shot, {"アイテム選択", "Nチョイスチケット", "アバターアイテム", "未所持のアイテム",
                                         "ルームアイテム", "所持しているアイテム", "戻る"}));
}

TEST_F(ShopPickerPictureTest, AChoiceOfARarityTheShopLacksShowsTheTicketOverNoBlock) {
    ShopChoiceTicketItemSelectView* view = OpenChoice();
    ASSERT_NE(view, nullptr);
    const pb::ShopTicket ticket = Ticket(pb::ShopTicketType::CHOICE_SSR, "SSRチョイスチケット");
    view->Setup(Shop(), &ticket);
    const auto shot = Shot("choice_none");
    EXPECT_TRUE(ScreenText::Shows(shot, {"アイテム選択", "SSRチョイスチケット", "戻る"}));
    // One call per heading, so that neither can go unnoticed behind the other's absence.
    EXPECT_FALSE(ScreenText::Shows(shot, {"アバターアイテム"}));
    EXPECT_FALSE(ScreenText::Shows(shot, {"ルームアイテム"}));
}

}  // namespace
}  // namespace ShopPickerTesting
