/*
 * Renders the link list, the link dialog and the crop frame, and checks that the expected words
 * can be read in each picture. The views are opened through the shared fixture, filled with data
 * and then captured by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProfileLinkDialogsFixture.h"
#include "app/ui/profile/ProfileLinkEditItem.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ProfileLinkDialogsTesting {
namespace {

class ProfileLinkDialogsPictureTest : public ScreenText::ViewPictures<ProfileLinkDialogsFixture> {
protected:
    ProfileLinkDialogsPictureTest() : ViewPictures("profile_edit_", 20) {}
};

TEST_F(ProfileLinkDialogsPictureTest, TheLinkListShowsEachTitleOverItsAddressAndTheAddButton) {
    auto* list = Open<ProfileEditLinkTopView>(Tamsine::SubLayerType::ProfileLinkView);
    ASSERT_NE(list, nullptr);
    Engine::Rx::ReactiveProperty<std::string> blog{std::string("Blog")}, blogUrl{std::string("https://example.com/blog")};
    Engine::Rx::ReactiveProperty<std::string> shop{std::string("Shop")}, shopUrl{std::string("https://shop.example.com")};
    list->Setup({{0, blog, blogUrl}, {1, shop, shopUrl}});
    // Addresses are looked for without their scheme, and the texts of both rows must appear in the
    // same picture.
    EXPECT_TRUE(ScreenText::Shows(Shot("links"), {"リンク", "Blog", "example.com/blog", "Shop", "shop.example.com", "編集",
                                                  "リンクを追加"}));
}

TEST_F(ProfileLinkDialogsPictureTest, TheLinkDialogShowsItsHeaderLabelsButtonsAndTheLink) {
    auto* dialog = Open<ProfileEditLinkView>(Tamsine::SubLayerType::ProfileLinkEditView);
    ASSERT_NE(dialog, nullptr);
    // Captured before any default is set, so the add header shows; the same dialog then gives the
    // edit picture once it has a full pair.
    EXPECT_TRUE(ScreenText::Shows(Shot("link_add"), {ProfileEditLinkView::AddHeader, "URL", "タイトル", "完了"}));
    dialog->SetDefaultValue("https://example.com/blog", "Blog");
    EXPECT_TRUE(ScreenText::Shows(Shot("link_edit"), {ProfileEditLinkView::EditHeader, "URL", "タイトル", "完了",
                                                      "このリンクを削除", "example.com/blog", "Blog"}));
}

TEST_F(ProfileLinkDialogsPictureTest, TheCropFrameShowsThePictureWithItsTitleHintAndButton) {
    auto* crop = Open<ProfileThumbEditView>(Tamsine::SubLayerType::ProfileIconEditView);
    ASSERT_NE(crop, nullptr);
    auto picture = Engine::Texture2D::Create(1000, 1500);
    // The vector holds exactly one colour for each of the 1000 x 1500 pixels. The fill differs
    // from a blank picture, and Apply follows the pixel write before the view receives the
    // texture.
    picture->SetPixels32(std::vector<Engine::Color32>(1000 * 1500, Engine::Color32(Engine::Color(0.9f, 0.6f, 0.7f, 1))));
    picture->Apply();
    crop->Setup(picture);
    EXPECT_TRUE(ScreenText::Shows(Shot("crop"), {"画像の切り抜き", "ドラッグで移動", "ピンチで拡大", "決定"}));
}

}  // namespace
}  // namespace ProfileLinkDialogsTesting
