// The rate-bonus line: its rate and time-left texts, the caution colour within a day, the
// one-second countdown and hiding once the bonus has ended.

#include <gtest/gtest.h>

#include <string>

#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/core/TimeSpan.h"
#include "tests/app/ui/shop/ShopGaugeFixture.h"

namespace ShopGaugeTesting {
namespace {

using Engine::TimeSpan;

class ShopDetailBonusInfoTest : public ShopGaugeFixture {
protected:
    static std::string Rate(ShopDetailBonusInfo* info) { return info->bonusRateText->text(); }
    static std::string Remain(ShopDetailBonusInfo* info) { return info->bonusRemainTimeText->text(); }
    static Engine::Color RemainColor(ShopDetailBonusInfo* info) { return info->bonusRemainTimeText->color(); }
    static bool Shown(ShopDetailBonusInfo* info) { return info->gameObject()->activeSelf(); }
    Engine::Color Caution(ShopDetailBonusInfo* info) const { return info->cautionTextColor.Color(); }
    Engine::Color Default(ShopDetailBonusInfo* info) const { return info->defaultTextColor.Color(); }
};

TEST_F(ShopDetailBonusInfoTest, TheLineShowsTheRateAndTheTimeLeftInTheColourOfItsNearness) {
    struct Case {
        float rate;
        TimeSpan left;
        const char* rateText;
        const char* remainText;
        bool caution;
    };
    const Case cases[] = {
        {1.5f, TimeSpan::FromHours(23.5), "BONUS x1.5", "あと23時間", true},
        {2, TimeSpan::FromDays(3) + TimeSpan::FromHours(1), "BONUS x2.0", "あと3日", false},
        {1.25f, TimeSpan::FromMinutes(30), "BONUS x1.3", "あと30分", true},
        {3, TimeSpan::FromSeconds(20), "BONUS x3.0", "あと1分未満", true},
        // A day and a minute is more than a day ahead.
        {1.5f, TimeSpan::FromDays(1) + TimeSpan::FromMinutes(1), "BONUS x1.5", "あと1日", false},
        {1.5f, TimeSpan::FromHours(-1), "BONUS x1.5", "あと0秒", true},
    };
    ShopDetailBonusInfo* info = NewInfo();
    ASSERT_NE(Caution(info), Default(info));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remainText);
        info->Setup(c.rate, ServerTime(c.left));
        EXPECT_EQ(Rate(info), c.rateText);
        EXPECT_EQ(Remain(info), c.remainText);
        EXPECT_EQ(RemainColor(info), c.caution ? Caution(info) : Default(info));
        EXPECT_EQ(info->ShowsCaution(), c.caution);
    }
}

TEST_F(ShopDetailBonusInfoTest, TheCountdownTicksEverySecondAndTurnsToCautionADayAhead) {
    ShopDetailBonusInfo* info = NewInfo();
    // An hour and a second and a half, then a day and a second and a half.
    info->Setup(1.5f, ServerTime(TimeSpan::FromSeconds(3601.5)));
    EXPECT_EQ(Remain(info), "あと1時間");
    clock.AdvanceSeconds(0.9);
    EXPECT_EQ(Remain(info), "あと1時間");
    clock.AdvanceSeconds(1.2);
    EXPECT_EQ(Remain(info), "あと59分");

    info->Setup(1.5f, ServerTime(TimeSpan::FromDays(1) + TimeSpan::FromSeconds(3.5)));
    EXPECT_EQ(RemainColor(info), Default(info));
    clock.AdvanceSeconds(1.05);
    EXPECT_EQ(RemainColor(info), Default(info));
    clock.AdvanceSeconds(1.0);
    EXPECT_EQ(RemainColor(info), Caution(info));
    EXPECT_EQ(Remain(info), "あと23時間");
}

TEST_F(ShopDetailBonusInfoTest, TheLineHidesAtTheFirstTickAfterTheEndAndOnlyANewSetUpCountsAgain) {
    ShopDetailBonusInfo* info = NewInfo();
    info->Setup(2, ServerTime(TimeSpan::FromSeconds(1.5)));
    clock.AdvanceSeconds(1.05);
    EXPECT_TRUE(Shown(info));
    EXPECT_EQ(Remain(info), "あと1分未満");
    clock.AdvanceSeconds(1.0);
    EXPECT_FALSE(Shown(info));
    EXPECT_EQ(Remain(info), "あと0秒");

    // The screen shows it again for a new bonus; the old one's ticker is gone.
    info->gameObject()->SetActive(true);
    info->Setup(1.5f, ServerTime(TimeSpan::FromHours(5)));
    clock.AdvanceSeconds(3.0);
    EXPECT_TRUE(Shown(info));
    EXPECT_EQ(Rate(info), "BONUS x1.5");
    EXPECT_EQ(Remain(info), "あと4時間");
}

TEST_F(ShopDetailBonusInfoTest, ASetUpReplacesTheTickerOfTheLastOne) {
    ShopDetailBonusInfo* info = NewInfo();
    info->Setup(2, ServerTime(TimeSpan::FromSeconds(1.5)));
    // Set up again before the first bonus ends: its ticker must not hide the new one.
    info->Setup(2, ServerTime(TimeSpan::FromDays(2)));
    clock.AdvanceSeconds(4.0);
    EXPECT_TRUE(Shown(info));
    EXPECT_EQ(Remain(info), "あと1日");
}

TEST_F(ShopDetailBonusInfoTest, AnEndFarOutOrAtTheEdgeOfTheCalendarStillCountsDown) {
    ShopDetailBonusInfo* info = NewInfo();
    info->Setup(1.5f, Engine::DateTime::MaxValue);
    EXPECT_EQ(Remain(info).rfind("あと", 0), 0u);
    EXPECT_EQ(RemainColor(info), Default(info));
    info->Setup(1.5f, Engine::DateTime::MinValue);
    EXPECT_EQ(Remain(info), "あと0秒");
    clock.AdvanceSeconds(1.1);
    EXPECT_FALSE(Shown(info));
}

}  // namespace
}  // namespace ShopGaugeTesting
