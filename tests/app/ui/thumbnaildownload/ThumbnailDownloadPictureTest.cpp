/*
 * Renders the thumbnail download grid and checks which words can be read in the resulting
 * pictures. Each test fills the fixture's rows and cached pictures, opens the view over them with
 * a chosen filter, sets the counter and the arrow, and then takes a named shot. The counter is set
 * by hand in both tests, so its numbers do not depend on the two rows marked as selected.
 */
#include <gtest/gtest.h>

#include <string>

#include "ThumbnailDownloadFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/NumberedPicture.h"
#include "tests/support/screen/ScreenText.h"

namespace ThumbnailDownloadTesting {
namespace {

class ThumbnailDownloadPictureTest : public ScreenText::ViewPictures<ThumbnailDownloadFixture> {
protected:
    ThumbnailDownloadPictureTest() : ViewPictures("thumbnaildownload_") {}

    // Six own posts, their first pictures numbered, the second and fifth selected.
    ThumbnailDownloadListView* OpenWithSelection(pb::GetPostListRequest_FilterType filter) {
        for (int i = 0; i < 6; ++i) {
            // The test i % 3 == 0 holds for i = 0 and 3, so p0 and p3 are made with 3 and the
            // other four posts with 1.
            rows.push_back(Row("p" + std::to_string(i), i % 3 == 0 ? 3 : 1));
            // The picture number is one above the post's index, so p0 shows 1 and p5 shows 6.
            cached["url/p" + std::to_string(i) + "/0"] = ScreenText::NumberedPicture(i + 1);
        }
        rows[1]->SetIsSelected(true);
        rows[4]->SetIsSelected(true);
        return OpenOver(filter);
    }
};

TEST_F(ThumbnailDownloadPictureTest, TheGridShowsItsFilterTogglesTheSelectedCountAndTheSaveButton) {
    ThumbnailDownloadListView* screen = OpenWithSelection(pb::GetPostListRequest_FilterType_ALL);
    ASSERT_NE(screen, nullptr);
    screen->UpdateSelectedCount(2, 100);
    screen->SetArrowUp(true);
    screen->SetActiveDownLoadButton(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("list"), {"すべて", "ソロ", "ミックス", "スイッチ", "コーデ選択", "2/100", "保存する"}));
}

TEST_F(ThumbnailDownloadPictureTest, AtTheLimitTheCounterStillReadsAsANumberUnderAnotherFilter) {
    ThumbnailDownloadListView* screen = OpenWithSelection(pb::GetPostListRequest_FilterType_MASH_UP);
    ASSERT_NE(screen, nullptr);
    screen->UpdateSelectedCount(100, 100);
    screen->SetArrowUp(false);
    // The markup is read as colour, never drawn as text.
    const auto shot = Shot("list_at_limit");
    EXPECT_TRUE(ScreenText::Shows(shot, {"コーデ選択", "100/100", "スイッチ"}));
    EXPECT_FALSE(ScreenText::Shows(shot, {"color"}));
}

}  // namespace
}  // namespace ThumbnailDownloadTesting
