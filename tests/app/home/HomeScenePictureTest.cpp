// The home scene as a user sees it after a load that reached the feed, and its quit dialog,
// drawn headless on the reference screen with their native texts and read back by OCR.

#include <gtest/gtest.h>

#include "tests/app/application/SceneScreens.h"
#include "tests/app/home/HomeSceneFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace HomeSceneTests {

using HomeScenePictureTest = OperatorTests::SceneScreens<HomeSceneFixture>;

TEST_F(HomeScenePictureTest, TheFeedShowsItsFirstPostAfterTheLoad) {
    SignIn();
    LoadHome();
    ASSERT_EQ(LastEnd(), LoadEnd::Feed);
    EXPECT_TRUE(ScreenText::Shows(Shot("home_feed"), {"summer", "coordinate", "いいね", "コメント"}));
}

TEST_F(HomeScenePictureTest, TheQuitDialogAsksWithItsTwoButtons) {
    SignIn();
    LoadHome();
    op->SceneEntity().OnBack();
    EXPECT_TRUE(ScreenText::Shows(Shot("home_quit_dialog"), {"アプリケーションを終了します", "OK", "キャンセル"}));
}

}  // namespace HomeSceneTests
