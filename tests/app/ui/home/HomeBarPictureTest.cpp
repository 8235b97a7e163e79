/*
 * Opens both bars on one screen, gives them a campaign mark, a badge and three activity counts,
 * and checks that the rendered picture shows the expected labels and numbers.
 */
#include <gtest/gtest.h>

#include "HomeBarFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace HomeBarTesting {
namespace {

class HomeBarPictureTest : public ScreenText::ViewPictures<HomeBarFixture> {
protected:
    HomeBarPictureTest() : ViewPictures("home_") {}
};

TEST_F(HomeBarPictureTest, TheBarsShowTheFeedTabsTheButtonsABadgeAndTheActivityCounts) {
    HomeHeaderView* header = OpenHeader();
    HomeFooterView* footer = OpenSetUpFooter();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    header->SetupColor(isDark);
    header->ShowTagCampaign(true);
    footer->SetNotifyBadge(pb::NotifyBadge::ACTIVITY, true);
    footer->SetProfileThumb("");
    ActivityPop* pop = footer->GetActivityPop();
    // The pop is hidden and its parts switched off first, so the 12, 3 and 5 in the picture come
    // from the calls below.
    pop->Hide();
    pop->AllActive(false);
    pop->SetLikeCount(12);
    pop->SetFollowCount(3);
    pop->SetCommentCount(5);
    pop->Show();
    clock.AdvanceSeconds(1.5);
    // Opacity is checked on both sides of the shot, so the pop was fully shown throughout.
    ASSERT_FLOAT_EQ(pop->Opacity(), 1);
    EXPECT_TRUE(ScreenText::Shows(Shot("bars"), {"おすすめ", "フォロー中", "12", "3", "5", "さがす", "実績", "メニュー",
                                                 "キャンペーン", "ホーム", "ショップ", "お知らせ", "マイページ"}));
    EXPECT_FLOAT_EQ(pop->Opacity(), 1);
}

}  // namespace
}  // namespace HomeBarTesting
