/*
 * Draws the opened list to a picture and reads the text back from it, so the check covers what
 * reaches the screen and not just what the widgets hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/ui/shop/ShopListFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ShopListTesting {
namespace {

class ShopListPictureTest : public ScreenText::ViewPictures<ShopListFixture> {
protected:
    ShopListPictureTest() : ViewPictures("shoplist_", 2) {}
};

TEST_F(ShopListPictureTest, TheListShowsItsTitleTheShopsTheirBadgesAndTheRentalPop) {
    entries = {EntryOf({.id = "A", .name = "春のガチャ", .badges = {BadgeOf(pb::LAST_DAY), BadgeOf(pb::DISCOUNT, 20, 10)}, .isNew = true}),
               EntryOf({.id = "R", .name = "レンタルショップ", .badges = {BadgeOf(pb::SPIN_BONUS_UP, 15), BadgeOf(pb::ENABLE_RENTAL)}}, true),
               EntryOf({.id = "C", .name = "<b>夏</b>の福袋", .badges = {BadgeOf(pb::FIRST_DISCOUNT, 100, 10)}, .completed = true})};
    // The closed-shop button is switched on so that it is in the picture too.
    ShopListView* view = OpenList(true);
    ASSERT_NE(view, nullptr);
    const auto png = Shot("open");
    // Some labels are looked for only in part: FIRST_DISCOUNT at rate 100 reads "初回10連 無料" in
    // full, and "初回10連" is enough here.
    EXPECT_TRUE(ScreenText::Shows(png, {"ショップ", "春のガチャ", "最終日", "割引あり", "レンタルショップ", "BONUS",
                                        "アイテムをレンタルして", "コーデを作成できます", "初回10連", "販売終了テーマ"}))
        << ScreenText::Read(png);
    // The tags of a name are shown, not applied.
    EXPECT_NE(ScreenText::Read(png).find("<b>"), std::string::npos) << ScreenText::Read(png);
}

}  // namespace
}  // namespace ShopListTesting
