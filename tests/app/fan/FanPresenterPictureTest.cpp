// The fan club screens drawn headless to PNG and read back by OCR: the own club's members tab,
// its requests tab with the explanation, the joined clubs and the leave confirmation.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/fan/FanPresenterFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace FanTesting {
namespace {

// Combines the picture support with the fan club fixture. Both have their own set-up and
// tear-down, which the overrides below call explicitly.
class FanPresenterPictureTest : public ScreenText::ViewPictures<FanFixture> {
protected:
    FanPresenterPictureTest() : ViewPictures("fanclub_") {}
    void SetUp() override {
        ViewPictures::SetUp();
        // The base may skip the test, and then no server is started; TearDown recognises this by
        // the null server.
        if (IsSkipped()) return;
        // The tab labels and the remaining time take their colours from the app's palette.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        // Set before the fixture builds the presenter, so the screens opened later find the
        // palette in place.
        EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        FanFixture::SetUp();
    }
    void TearDown() override {
        if (server) FanFixture::TearDown();
        // The store is shared by the whole process, so the earlier palette goes back once the
        // presenter is gone.
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
        ViewPictures::TearDown();
    }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

TEST_F(FanPresenterPictureTest, TheOwnClubShowsItsMembersAndThenItsRequestsWithTheExplanation) {
    service.members = FanService::Seed("m", 2);
    // The expiry lies two days after each request, 2 * 24 * 60 minutes, which the rows must show
    // as あと2日.
    service.requests = FanService::Seed("r", 2, 2 * 24 * 60 * Minute);
    UserListView* view = OpenMyFanClub(TabStatus::Fan);
    ASSERT_NE(view, nullptr);
    clock.AdvanceSeconds(2, 0.25);
    EXPECT_TRUE(ScreenText::Shows(Shot("members"), {"Myファンクラブ", "リクエスト", "古い順", "新しい順", "ユーザーm2", "ユーザーm1"}));

    // Index 1 is the requests tab; 0 is the members tab.
    TapTab(view, 1);
    clock.AdvanceSeconds(2, 0.25);
    EXPECT_TRUE(DescriptionShown(view));
    EXPECT_TRUE(ScreenText::Shows(Shot("requests"), {"Myファンクラブ", "承認するとファンクラブのメンバーになります",
                                                     "ユーザーr2", "ユーザーr1", "あと2日", "承認", "拒否"}));
}

TEST_F(FanPresenterPictureTest, AnEmptyRequestTabSaysSoWithoutTheExplanation) {
    // Nothing is seeded, and the screen opens straight on the requests tab.
    ASSERT_NE(OpenMyFanClub(TabStatus::Request), nullptr);
    clock.AdvanceSeconds(2, 0.25);
    EXPECT_TRUE(ScreenText::Shows(Shot("requests_empty"), {"Myファンクラブ", "ファンリクエストが届くとここに表示されます"}));
}

TEST_F(FanPresenterPictureTest, TheJoinedClubsShowTheirOwnersOrTheEmptyText) {
    ASSERT_NE(OpenFanList(), nullptr);
    clock.AdvanceSeconds(2, 0.25);
    EXPECT_TRUE(ScreenText::Shows(Shot("joined_empty"), {"参加中のファンクラブ", "参加中のファンクラブはありません"}));
    presenter->Close();
    clock.AdvanceFrames(30);

    // Seeded only after the first screen has closed, so the second opening has to ask the server
    // again to show these rows.
    service.joined = FanService::Seed("o", 2);
    ASSERT_NE(OpenFanList(), nullptr);
    clock.AdvanceSeconds(2, 0.25);
    EXPECT_TRUE(ScreenText::Shows(Shot("joined"), {"参加中のファンクラブ", "ユーザーo2", "ユーザーo1"}));
}

TEST_F(FanPresenterPictureTest, TheLeaveConfirmationShowsItsTextsAndButtons) {
    service.joined = FanService::Seed("o", 1);
    ASSERT_NE(OpenFanList(), nullptr);
    auto club = std::dynamic_pointer_cast<MemberRow>(model->FanList()[0]);
    ASSERT_NE(club, nullptr);
    // Calls the row's own callback in place of a tap on its menu. The false says that the row is
    // not from the own club, so the menu offers leaving.
    club->OnOption({club->Mid, false});
    ASSERT_TRUE(Settle([&] { return OptionDialog() != nullptr; }));
    clock.AdvanceFrames(10);
    Tap(OptionDialog()->withdrawBtn.Get());
    // The withdraw button sends nothing yet; it brings up the confirmation, which is the picture
    // wanted here.
    ASSERT_TRUE(Settle([&] { return LeaveDialog() != nullptr; }));
    clock.AdvanceSeconds(1, 0.25);
    EXPECT_TRUE(ScreenText::Shows(Shot("leave"), {"ファンクラブから退会", "ファンクラブ会員限定の機能が", "OK", "キャンセル"}));
}

}  // namespace
}  // namespace FanTesting
