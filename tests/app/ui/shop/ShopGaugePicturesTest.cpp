// The spin-bonus gauge and the bonus line drawn headless and read back by OCR.

#include <gtest/gtest.h>

#include "engine/core/TimeSpan.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/RectTransform.h"
#include "tests/app/ui/shop/ShopGaugeFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ShopGaugeTesting {
namespace {

// Puts all the widgets into a single picture, so one OCR pass covers both gauge states and the
// bonus line.
class ShopGaugePicturesTest : public ScreenText::ViewPictures<ShopGaugeFixture> {
protected:
    ShopGaugePicturesTest() : ViewPictures("shop_gauge_") {}
};

TEST_F(ShopGaugePicturesTest, TheGaugesAndTheBonusLineShowTheirTexts) {
    Engine::Rx::ReactiveProperty<bool> bonus{true};
    ShopBonusGauge* counting = ShopBonusGauge::Build(root, {600, 60});
    // The widgets are 60 high and stand 140 apart at 300, 160 and 20, so their texts cannot
    // overlap.
    static_cast<Engine::RectTransform*>(counting->transform())->SetAnchoredPosition({0, 300});
    counting->Setup(bonus);
    // Progress is given in the units shown, not in tenths: 12.5 and 30 read "12.5/30", and whole
    // values carry no decimals.
    counting->SetProgress(12.5f, 30);
    ShopBonusGauge* full = ShopBonusGauge::Build(root, {600, 60});
    static_cast<Engine::RectTransform*>(full->transform())->SetAnchoredPosition({0, 160});
    full->SetupAsMax();
    full->SetProgress(30, 30);
    ShopDetailBonusInfo* info = ShopDetailBonusInfo::Build(root, {600, 60});
    static_cast<Engine::RectTransform*>(info->transform())->SetAnchoredPosition({0, 20});
    // 23.5 hours reads as 23, since part hours are dropped.
    info->Setup(1.5f, ServerTime(Engine::TimeSpan::FromHours(23.5)));
    EXPECT_TRUE(ScreenText::Shows(Shot("bonus"), {"12.5/30", "30/30", "BONUS x1.5", "あと23時間"}));
}

}  // namespace
}  // namespace ShopGaugeTesting
