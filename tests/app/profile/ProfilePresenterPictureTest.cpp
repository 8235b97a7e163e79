/*
 * Draws what the presenter puts over the profile and reads the Japanese texts back from the
 * picture, which needs tesseract; without it the test is skipped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/app/profile/ProfilePresenterFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ProfilePresenterTesting {

// What the presenter itself puts on screen over the profile, drawn and read back.
class ProfilePresenterPictureTest : public ProfilePresenterFixture {
protected:
    void SetUp() override {
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        ProfilePresenterFixture::SetUp();
        pictures.emplace();
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp. pictures is empty then and the base fixture
        // was never set up, so there is nothing to take down.
        if (!pictures) return;
        pictures.reset();
        ProfilePresenterFixture::TearDown();
    }
    std::filesystem::path Shot(const std::string& name) {
        // Two seconds pass in quarter steps so that the screen can come to rest before it is
        // drawn.
        clock.AdvanceSeconds(2, 0.25);
        return ScreenText::NativeTextPictures::Shot("profile_presenter_" + name);
    }
    std::optional<ScreenText::NativeTextPictures> pictures;
};

TEST_F(ProfilePresenterPictureTest, TheFailureDialogAndTheOptionsShowTheirTexts) {
    Run(grids->OpenProfile("p-nobody", {}));
    const auto failed = Shot("load_failed");
    ASSERT_FALSE(failed.empty());
    EXPECT_TRUE(ScreenText::Shows(failed, {"プロフィールを開けませんでした", "OK"}));
    // The failure dialog would otherwise still be up when the options are drawn.
    for (auto* dialog : canvasRoot->GetComponentsInChildren<Tamsine::UI::DialogLayer>()) dialog->Close(true);

    ProfileView* view = Open(Other);
    ASSERT_NE(view, nullptr);
    Press(view->optionButton.Get());
    const auto options = Shot("options");
    ASSERT_FALSE(options.empty());
    EXPECT_TRUE(ScreenText::Shows(options, {"通報する", "ブロックする"}));
    EXPECT_FALSE(ScreenText::Shows(options, {"削除する"}));
}

}  // namespace ProfilePresenterTesting
