/*
 * Opens the sharing screen, the export dialog and the preview with sample content, takes a picture
 * of each and checks that the expected words can be read in it. The fixture opens the screens
 * through the app's layers, and each test fills its screen before calling Shot, since the picture
 * holds what is shown at that moment. Content goes in as a render texture, a still texture or
 * campaign data, and the watermark strip is made on a capture surface before it is shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PostSharingFixture.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "app/utility/time/TimeUtility.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostSharingTesting {
namespace {

class PostSharingPictureTest : public ScreenText::ViewPictures<PostSharingFixture> {
protected:
    PostSharingPictureTest() : ViewPictures("postsharing_") {}

    void SetUp() override {
        ViewPictures::SetUp();
        // The native texts' service starts again for the drawn pictures.
        clock.AdvanceFrames(10);
    }

    // A post picture: a pale room with a darker floor.
    static std::shared_ptr<Engine::RenderTexture> PostPicture() {
        // The buffer's row 0 is the bottom, so the loop over rows 0 to 299 paints the floor. The
        // last floor pixel is 299 * 750 + 749 = 224999, out of 813000 in all.
        auto picture = Engine::RenderTexture::Create(750, 1084);
        picture->Clear(Engine::Color32(214, 226, 240, 255));
        auto pixels = picture->pixelBuffer();
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 750; ++x) pixels[static_cast<std::size_t>(y) * 750 + x] = Engine::Color32(170, 150, 130, 255);
        return picture;
    }
};

TEST_F(PostSharingPictureTest, TheSharingScreenShowsThePictureItsStripWithTheOwnerAndItsButtons) {
    PostSharingView* view = OpenSharing();
    ASSERT_NE(view, nullptr);
    auto picture = PostPicture();
    view->SetPostRenderTexture(picture);
    // The mix flag is set and the switch flag is not, so the strip has to carry MIX next to the
    // other owner's name.
    SetupWatermark(*view, "ひなた", "hinata01", "Sora", true, false);
    view->ShowCampaignLabel(true);
    view->ShowWatermark(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("screen_with_watermark"),
                                  {"ひなた", "ID:@hinata01", "MIX", "Sora", "アイテム一覧", "動画", "写真", "投稿設定"}));
}

TEST_F(PostSharingPictureTest, TheStripOfAMashUpWhoseOriginIsGoneShowsTheDeletedText) {
    PostSharingView* view = OpenSharing();
    ASSERT_NE(view, nullptr);
    view->SetPostRenderTexture(PostPicture());
    // With the switch flag set in place of the mix flag the strip reads SWITCH, and the
    // deleted-user text stands in for the other owner's name.
    SetupWatermark(*view, "ひなた", "hinata01", "", false, true);
    view->ShowWatermark(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("screen_switch_gone"), {"ひなた", "ID:@hinata01", "SWITCH", "削除されたユーザー"}));
}

TEST_F(PostSharingPictureTest, TheSharingScreenShowsItsCampaignLabel) {
    PostSharingView* view = OpenSharing();
    ASSERT_NE(view, nullptr);
    view->SetPostRenderTexture(PostPicture());
    view->ShowCampaignLabel(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("screen_campaign"), {"キャンペーン開催中", "アイテム一覧", "投稿設定"}));
}

TEST_F(PostSharingPictureTest, TheExportDialogShowsItsTitleBarAndCancel) {
    // The sharing screen is on the back layer and the dialog opens on the front one, so the dialog
    // is pictured over a filled screen.
    OpenSharing()->SetPostRenderTexture(PostPicture());
    PostSharingProgressView* progress = OpenProgress();
    ASSERT_NE(progress, nullptr);
    progress->UpdateProgress(0, 0.4f);
    EXPECT_TRUE(ScreenText::Shows(Shot("export_dialog"), {"動画を書き出しています", "キャンセル"}));
}

TEST_F(PostSharingPictureTest, TheStillPreviewShowsThePictureWithSaveAndShare) {
    PostSharingPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    auto still = Engine::Texture2D::Create(750, 1194);
    auto pixels = still->pixelBuffer();
    for (auto& pixel : pixels) pixel = Engine::Color32(214, 226, 240, 255);
    still->Apply();
    preview->SetPostPreviewTexture(still);
    preview->SetCampaignInfo(nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("still_preview"), {"保存", "シェア", "閉じる"}));
}

TEST_F(PostSharingPictureTest, ThePreviewWithACampaignShowsItsPeriodAndButton) {
    const Engine::TimeZoneInfo saved = Engine::TimeZoneInfo::Local();
    // The local zone is fixed at nine hours ahead of UTC, so the dates in the picture do not
    // depend on the machine. It stays set until the shot is taken.
    Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("Test/Plus9", Engine::TimeSpan::FromHours(9)));
    PostSharingPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    auto campaign = std::make_shared<pb::PostCampaignMaster::Data>();
    // Midnight on 1 April in this zone is 15:00 UTC on 31 March, and the end is 14:59 UTC on 30
    // April. The preview has to turn both back into local time to show the expected days.
    campaign->set_start_time(Tamsine::TimeUtility::UtcDateTimeToServerTime(
        Engine::DateTime(2024, 4, 1, 0, 0, 0, Engine::DateTimeKind::Local).ToUniversalTime()));
    campaign->set_end_time(Tamsine::TimeUtility::UtcDateTimeToServerTime(
        Engine::DateTime(2024, 4, 30, 23, 59, 0, Engine::DateTimeKind::Local).ToUniversalTime()));
    campaign->set_button_text("キャンペーンでシェア");
    preview->SetCampaignInfo(campaign);
    const auto shot = Shot("campaign_preview");
    Engine::TimeZoneInfo::SetLocal(saved);
    EXPECT_TRUE(ScreenText::Shows(shot, {"2024/4/1", "(月)", "2024/4/30", "(火)", "23:59まで", "キャンペーンでシェア", "保存",
                                         "シェア"}));
}

}  // namespace
}  // namespace PostSharingTesting
