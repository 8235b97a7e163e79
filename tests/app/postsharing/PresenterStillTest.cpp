/*
 * Follows a still from the tap on the sharing screen through the flash to its preview, and from
 * there to the album or the share sheet. The tests check what the user sees (toasts, dialogs,
 * zoom), which events are tracked and which files are written. While a preview is open zoom stays
 * off, and closing the preview gives zoom back and frees the texture. The save failure switch and
 * the local time zone are process-wide, so the fixture resets both when a test ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/define/UserEvent.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/Settings.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/render/Texture2D.h"
#include "tests/app/postsharing/PresenterFixture.h"

namespace PostSharingTesting {
namespace {

namespace fs = std::filesystem;
using Engine::Platform::Gallery;
using Engine::Platform::GalleryPermission;

class StillTest : public PresenterFixture {
protected:
    // Runs even when a test stops at a failed ASSERT. A failure switch left in the environment
    // would make later saves fail, and a cached time zone would shift the file names of later
    // tests.
    ~StillTest() override {
        unsetenv(Engine::Settings::EnvironmentName("GallerySaveFailure").c_str());
        Engine::TimeZoneInfo::ClearCachedData();
    }
    // The sharing screen of the user's own solo post and the preview of a still taken on it.
    PostSharingPreview* StillPreview() {
        // An ASSERT cannot be used in a function that returns a value, so a failed open is
        // recorded here and null is returned. Callers must check the result before using it.
        view = Open(OwnSolo());
        EXPECT_NE(view, nullptr);
        return view ? TakePicture(view) : nullptr;
    }
    Engine::Texture* PreviewTexture(PostSharingPreview* preview) const { return preview->postPreviewImage->texture(); }

    PostSharingView* view = nullptr;
};

TEST_F(StillTest, APictureFlashesThenItsPreviewShowsTheComposedStill) {
    int taken = 0;
    auto subscription = presenter->TakePictureObs().Subscribe([&](const Engine::Rx::Unit&) { ++taken; });
    view = Open(OwnSolo());
    ASSERT_NE(view, nullptr);
    Click(view->takeImageButton.Get());
    // The tap is reported at once, but the preview has to wait for the flash: here the view is
    // still animating, zoom is already off and no preview exists.
    EXPECT_EQ(taken, 1);
    EXPECT_FALSE(view->ZoomEnabled());
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_TRUE(this->template Open<PostSharingPreview>().empty());
    clock.AdvanceSeconds(1.0);

    PostSharingPreview* preview = Preview();
    ASSERT_NE(preview, nullptr);
    auto* still = dynamic_cast<Engine::Texture2D*>(PreviewTexture(preview));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->width(), PostWidth);
    EXPECT_EQ(still->height(), PostHeight + 110);
    // The still is 110 rows taller than the post. Ten rows from its highest y the colour must be
    // the post's own, so the added rows belong at the other end.
    EXPECT_EQ(Engine::Color32(still->GetPixel(10, still->height() - 10)), PostColour);
    EXPECT_FALSE(view->ZoomEnabled());
    // The strip is shown over the screen only while the still is taken.
    EXPECT_FALSE(Shown(view->watermarkImage->gameObject()));

    // The reference turns false once the texture is destroyed. It does not keep the still alive,
    // so it can show that closing the preview released it.
    const Engine::ObjectRef<Engine::Texture2D> held(still);
    preview->Close(false);
    clock.AdvanceSeconds(1.0);
    EXPECT_TRUE(view->ZoomEnabled());
    EXPECT_FALSE(held) << "the still outlived its preview";
    subscription.Dispose();
}

TEST_F(StillTest, ASecondTapWhileTheFlashRunsTakesNoSecondPicture) {
    int taken = 0;
    auto subscription = presenter->TakePictureObs().Subscribe([&](const Engine::Rx::Unit&) { ++taken; });
    view = Open(OwnSolo());
    ASSERT_NE(view, nullptr);
    Click(view->takeImageButton.Get());
    // Two frames are well inside the flash, so the second tap arrives while the first picture is
    // still under way. One count and one preview show that it was ignored.
    clock.AdvanceFrames(2);
    Click(view->takeImageButton.Get());
    clock.AdvanceSeconds(1.0);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(this->template Open<PostSharingPreview>().size(), 1u);
    subscription.Dispose();
}

TEST_F(StillTest, DisposingThePresenterClosesThePreviewAndDropsTheStill) {
    PostSharingPreview* preview = StillPreview();
    ASSERT_NE(preview, nullptr);
    const Engine::ObjectRef<Engine::Texture2D> held(dynamic_cast<Engine::Texture2D*>(PreviewTexture(preview)));
    // Nothing closes the preview here: disposing the presenter alone must take down the preview
    // and the texture it shows.
    presenter->Dispose();
    clock.AdvanceFrames(2);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_FALSE(held);
}

TEST_F(StillTest, TheAlbumNeedsPermissionAndExplainsWhenDenied) {
    PostSharingPreview* preview = StillPreview();
    ASSERT_NE(preview, nullptr);
    Gallery::Instance().SetPermission(GalleryPermission::Denied);
    Click(preview->saveLocalButton.Get());
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(Dialogs(), Texts{Presenter::PermissionDeniedText});
    // The literal is compared as well as the constant, so that an edit to the constant's wording
    // or line breaks is noticed too.
    EXPECT_EQ(Dialogs()[0],
              "アルバムへのアクセスができないため\n保存できません\n\n端末設定からアクセスを許可すると\n利用できるようになります");
    // A refusal comes before any writing: not even the album folder is made, the preview stays
    // open and no save event is tracked.
    EXPECT_FALSE(fs::exists(Album()));
    EXPECT_EQ(Preview(), preview);
    EXPECT_TRUE(tracked.empty());
}

TEST_F(StillTest, ASavedStillGoesToTheAlbumUnderTheLocalTimeAndThePreviewCloses) {
    // The zone is set before the save because the file name is built from local time. Nine hours
    // on from midnight UTC gives 0900 in the name.
    Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("JST", Engine::TimeSpan::FromHours(9)));
    PostSharingPreview* preview = StillPreview();
    ASSERT_NE(preview, nullptr);
    Click(preview->saveLocalButton.Get());
    clock.AdvanceSeconds(0.3);
    EXPECT_EQ(Toasts(), Texts{Presenter::SavedText});
    EXPECT_EQ(tracked, std::vector<int>{static_cast<int>(Tamsine::UserEvent::ViewImgSave)});
    clock.AdvanceSeconds(1.0);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_TRUE(view->ZoomEnabled());
    // The clock starts at 2026-01-01 00:00 UTC: 09:00 and a second in Tokyo.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Album())) names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    // The name is 14 digits and \".png\", 18 characters in all. The first 12 digits reach down to
    // the minute; the two for the second are left out of the comparison, as they depend on how far
    // the clock has run.
    EXPECT_EQ(names[0].substr(0, 12), "202601010900");
    EXPECT_EQ(names[0].size(), 18u);
    EXPECT_EQ(names[0].substr(14), ".png");
    // The 1 by 1 size is only a start: loading the PNG gives the texture the size of the file,
    // which is then compared with the composed still.
    auto saved = Engine::Texture2D::Create(1, 1);
    std::ifstream in(Album() / names[0], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(saved->LoadImage(bytes));
    EXPECT_EQ(saved->height(), PostHeight + 110);
}

TEST_F(StillTest, AFailedSaveKeepsThePreviewAndTwoSavesInOneSecondDoNotClash) {
    PostSharingPreview* preview = StillPreview();
    ASSERT_NE(preview, nullptr);
    // The switch is on only around the first save. The same preview is then used for a second one,
    // which shows that a failure leaves it usable.
    setenv(Engine::Settings::EnvironmentName("GallerySaveFailure").c_str(), "true", 1);
    Click(preview->saveLocalButton.Get());
    clock.AdvanceSeconds(0.3);
    EXPECT_EQ(Toasts(), Texts{Presenter::SaveFailedText});
    EXPECT_EQ(Preview(), preview);
    EXPECT_TRUE(tracked.empty());
    unsetenv(Engine::Settings::EnvironmentName("GallerySaveFailure").c_str());
    clock.AdvanceSeconds(2.0);

    // A file of this second's name is there already: the still goes beside it.
    const std::string name = Engine::DateTime::Now().ToString("yyyyMMddHHmmss", Engine::CultureInfo::InvariantCulture());
    fs::create_directories(Album());
    std::ofstream(Album() / (name + ".png")) << "an earlier still";
    UiKitTest::Click(preview->saveLocalButton.Get());
    clock.AdvanceFrames(2);
    EXPECT_TRUE(fs::exists(Album() / (name + " (1).png")));
    // An unchanged size shows that the earlier file was not overwritten by the still.
    EXPECT_EQ(fs::file_size(Album() / (name + ".png")), std::string("an earlier still").size());
}

TEST_F(StillTest, OnlyAConfirmedShareIsTrackedAndToldAndThePreviewStays) {
    PostSharingPreview* preview = StillPreview();
    ASSERT_NE(preview, nullptr);
    struct Case {
        const char* result;
        bool told;
    };
    // The confirmed share comes last because its toast stays up for a while. Placed earlier, it
    // would still be showing when the next case expects none.
    for (const Case c : {Case{"not", false}, Case{"undetermined", false}, Case{"shared", true}}) {
        SCOPED_TRACE(c.result);
        sheet->SetResult(c.result);
        Click(preview->shareButton.Get());
        EXPECT_EQ(Toasts(), c.told ? Texts{Presenter::SharedText} : Texts{});
        EXPECT_EQ(Preview(), preview);
    }
    // A sheet that cannot open changes nothing either.
    clock.AdvanceSeconds(2.0);
    sheet->SetFailure("android.content.ActivityNotFoundException");
    Click(preview->shareButton.Get());
    clock.AdvanceFrames(2);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(Preview(), preview);
    EXPECT_EQ(tracked, std::vector<int>{static_cast<int>(Tamsine::UserEvent::ViewImgShare)});
    // Three answered sheets and the one that failed to open make four requests, yet only the
    // confirmed share left an event.
    ASSERT_EQ(sheet->Shares().size(), 4u);
    EXPECT_EQ(sheet->Shares()[0].message, "#plumetta_pic");
    EXPECT_EQ(sheet->Shares()[0].mimeType, "image/png");
    ASSERT_TRUE(sheet->Shares()[0].filePath);
    EXPECT_TRUE(fs::exists(*sheet->Shares()[0].filePath));
}

TEST_F(StillTest, TheCampaignShareUsesItsTextAndAnEndedCampaignIsNotOffered) {
    campaigns->Run("#spring_coord");
    PostSharingPreview* preview = StillPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(Shown(preview->campaignRoot.Get()));
    // The campaign button goes first and the plain share second, and the two messages below are
    // compared in that order.
    Click(preview->campaignButton.Get());
    Click(preview->shareButton.Get());
    clock.AdvanceFrames(2);
    ASSERT_EQ(sheet->Shares().size(), 2u);
    EXPECT_EQ(sheet->Shares()[0].message, "#spring_coord");
    EXPECT_EQ(sheet->Shares()[1].message, "#plumetta_pic");
    preview->Close(false);
    clock.AdvanceSeconds(1.0);

    // The campaign ends while the screen is open: its label stays, the next preview has no block.
    campaigns->running = nullptr;
    EXPECT_TRUE(Shown(view->campaignLabel.Get()));
    preview = TakePicture(view);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(Shown(preview->campaignRoot.Get()));
}

}  // namespace
}  // namespace PostSharingTesting
