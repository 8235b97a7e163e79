/*
 * Checks the finished result screen as a player sees it: each test opens the view, plays a draw,
 * runs the sequence to its end, takes a picture and reads the text back from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/itemshop/SpinGaugeBonusData.h"
#include "proto/shop.pb.h"
#include "tests/app/ui/shop/GachaResultFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace GachaResultTesting {
namespace {

class GachaResultPictureTest : public ScreenText::ViewPictures<GachaResultFixture> {
protected:
    GachaResultPictureTest() : ViewPictures("gacharesult_", 30) {}
};

TEST_F(GachaResultPictureTest, TheFinishedResultShowsTheCountTheGaugeAndTheButtons) {
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    Play(GroupsOfResult({{pb::ItemRarity::N}, {pb::ItemRarity::R}, {pb::ItemRarity::SR}}), false, false, 4, 5);
    pb::ShopSpinGauge status;
    status.set_is_enable(true);
    status.set_max_count(100);
    status.set_current_count(20);
    status.set_has_bonus(true);
    status.set_bonus_rate(15);
    status.set_bonus_end_time(T0OfResult + 3600000);
    // The record is built with 20 and updated to 30, so it knows the count before and after the
    // draw. Counts are in tenths: 30 of 100 is shown as 3/10.
    Tamsine::ItemShop::SpinGaugeBonusData gauge(&status);
    status.set_current_count(30);
    gauge.Update(&status);
    shown->SetupBonusGauge(gauge);
    Run(5);
    const auto png = Shot("multi");
    EXPECT_TRUE(ScreenText::Shows(png, {"GET", "4/5", "3/10", "閉じる", "もう一回引く"})) << ScreenText::Read(png);
}

TEST_F(GachaResultPictureTest, AChosenItemShowsTheCompleteMarkAndOnlyReturn) {
    GachaResultView* shown = Open();
    ASSERT_NE(shown, nullptr);
    Play(GroupsOfResult({{pb::ItemRarity::SSR}}), false, true, 5, 5);
    Run(2);
    const auto png = Shot("single");
    const std::string read = ScreenText::Read(png);
    EXPECT_TRUE(ScreenText::Shows(png, {"コンプリート", "戻る"})) << read;
    // Missing returns the labels it could not find, so a size of 1 means that the close label is
    // absent.
    EXPECT_TRUE(ScreenText::Missing(read, {"閉じる"}).size() == 1) << read;
}

}  // namespace
}  // namespace GachaResultTesting
