/*
 * Takes a still on the sharing screen, brings up a message over its preview and reads the
 * message's Japanese text back from a shot of the screen. Both tests follow one path: open the
 * user's own solo post, take the picture, then tap save. They differ in the gallery's permission,
 * which decides between the explanation and the saved toast.
 */
#include <gtest/gtest.h>

#include "app/ui/control/ExButton.h"
#include "engine/platform/Gallery.h"
#include "tests/app/postsharing/PresenterFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostSharingTesting {
namespace {

class PresenterPictureTest : public ScreenText::ViewPictures<PresenterFixture> {
protected:
    PresenterPictureTest() : ViewPictures("postsharing_", 6) { frameDelta = 0.1; }
};

TEST_F(PresenterPictureTest, TheAlbumPermissionExplanationIsReadOverThePreview) {
    PostSharingView* view = Open(OwnSolo());
    ASSERT_NE(view, nullptr);
    PostSharingPreview* preview = TakePicture(view);
    ASSERT_NE(preview, nullptr);
    // Permission is withdrawn only once the preview is up, so the explanation comes from the save
    // tap and not from taking the picture.
    Engine::Platform::Gallery::Instance().SetPermission(Engine::Platform::GalleryPermission::Denied);
    Click(preview->saveLocalButton.Get());
    EXPECT_TRUE(ScreenText::Shows(Shot("permission"), {"アルバムへのアクセスができないため", "保存できません",
                                                       "端末設定からアクセスを許可すると",
                                                       "利用できるようになります", "OK"}));
}

TEST_F(PresenterPictureTest, TheSavedToastIsReadOverThePreview) {
    PostSharingView* view = Open(OwnSolo());
    ASSERT_NE(view, nullptr);
    PostSharingPreview* preview = TakePicture(view);
    ASSERT_NE(preview, nullptr);
    UiKitTest::Click(preview->saveLocalButton.Get());
    clock.AdvanceFrames(30);
    EXPECT_TRUE(ScreenText::Shows(Shot("saved"), {"保存しました"}));
}

}  // namespace
}  // namespace PostSharingTesting
