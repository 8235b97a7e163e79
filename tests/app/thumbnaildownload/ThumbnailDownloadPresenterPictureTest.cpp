// The bulk save's dialogs as a user sees them: drawn headless with their texts and read back.
#include <gtest/gtest.h>

#include "ThumbnailDownloadPresenterFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ThumbnailDownloadTesting {
namespace {

// The wrapper draws the native texts that the headless fixture would otherwise leave out of the
// picture, so the words can be read back from it.
class ThumbnailDownloadPresenterPictureTest
    : public ScreenText::WithDrawnNativeTexts<ThumbnailDownloadPresenterFixture> {
protected:
    std::filesystem::path Shot(const std::string& name) {
        // Sixty frames pass first, so that a dialog still opening has time to settle before it is
        // captured.
        clock.AdvanceFrames(60);
        const auto file = ScreenText::NativeTextPictures::Shot("thumbnaildownload_" + name);
        EXPECT_FALSE(file.empty());
        return file;
    }
};

TEST_F(ThumbnailDownloadPresenterPictureTest, TheLimitDialogNamesTheMostPictures) {
    Seed(OwnPost("a", self, 1));
    // One post of 100 pictures fills the limit alone, so tapping "a" afterwards asks for a 101st
    // and brings up the dialog.
    Seed(OwnPost("b", self, 100));
    ASSERT_NE(Open(), nullptr);
    Tap("b");
    Tap("a");
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("limit_dialog"), {"選択できるのは最大100枚までです。", "OK"}));
}

TEST_F(ThumbnailDownloadPresenterPictureTest, TheBackDialogAsksWhetherToStop) {
    Seed(OwnPost("a", self, 2));
    ASSERT_NE(Open(), nullptr);
    // The selection matters: without one, back closes the screen and there is no dialog to
    // capture.
    Tap("a");
    layers->OnBack();
    clock.AdvanceFrames(3);
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("back_dialog"), {"選択したコーデ画像の保存は", "完了していません",
                                                        "コーデ画像の保存を終了しますか？", "OK", "キャンセル"}));
}

TEST_F(ThumbnailDownloadPresenterPictureTest, TheDownloadDialogCountsThePictures) {
    Seed(OwnPost("a", self, 5));
    Seed(OwnPost("b", self, 2));
    ASSERT_NE(Open(), nullptr);
    Tap("a");
    Tap("b");
    Download();
    ASSERT_NE(OpenDialog(), nullptr);
    // The number is in pictures, not posts: 5 + 2 = 7 from two selected posts.
    EXPECT_TRUE(ScreenText::Shows(Shot("download_dialog"),
                                  {"7枚を保存します", "時間がかかる場合があります", "OK", "キャンセル"}));
}

}  // namespace
}  // namespace ThumbnailDownloadTesting
