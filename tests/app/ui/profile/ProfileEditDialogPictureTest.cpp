/*
 * Takes pictures of the profile's text dialogs and looks for the expected Japanese words in them,
 * so it covers what is really drawn and not just the state of the objects. Each test opens a
 * dialog through its layer, brings it into the state wanted and hands a named shot to the text
 * search.
 */
#include <gtest/gtest.h>

#include "ProfileEditDialogFixture.h"
#include "app/ui/profile/ProfileCommentEditView.h"
#include "app/ui/profile/ProfileEditIdView.h"
#include "app/ui/profile/ProfileIdConfirmView.h"
#include "app/ui/profile/ProfileNameEditView.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ProfileViewTesting {
namespace {

using Tamsine::SubLayerType;
using Status = ProfileEditIdView::ServerIdCheckStatus;

class ProfileEditDialogPictureTest : public ScreenText::ViewPictures<ProfileEditDialogFixture> {
protected:
    ProfileEditDialogPictureTest() : ViewPictures("profile_edit_", 8) {}
};

TEST_F(ProfileEditDialogPictureTest, TheNameDialogShowsItsTitleHintAndDone) {
    auto* dialog = OpenLayer<ProfileNameEditView>(SubLayerType::ProfileNameEditView);
    ASSERT_NE(dialog, nullptr);
    dialog->SetDefaultName("Rina");
    EXPECT_TRUE(ScreenText::Shows(Shot("name"), {"名前を変更", "30文字以内で入力してください", "決定"}));
}

TEST_F(ProfileEditDialogPictureTest, TheIdDialogShowsEveryCautionAndThenTheCheck) {
    auto* dialog = OpenLayer<ProfileEditIdView>(SubLayerType::ProfileIdEditView);
    ASSERT_NE(dialog, nullptr);
    dialog->SetDefaultId("rina_01");
    // The frames give the platform's field time to be made before an edit is sent to it.
    clock.AdvanceFrames(3);
    // Two characters with an upper case letter break the length and the format rule at once; the
    // server's answer below adds the third caution, so one picture holds all of them.
    Type(dialog->idInput.Get(), "Ab");
    dialog->ServerIdCheckStatusRp().SetValue(Status::Unavailable);
    EXPECT_TRUE(ScreenText::Shows(Shot("id_cautions"), {"ユーザーIDを変更", "このIDは使用できません", "3文字以上30文字以内",
                                                        "半角英小文字", "決定"}));
    // A well-formed new id takes the cautions away, and the status set next puts the checking text
    // in their place.
    Type(dialog->idInput.Get(), "mio_02");
    dialog->ServerIdCheckStatusRp().SetValue(Status::Checking);
    const auto checking = Shot("id_checking");
    EXPECT_TRUE(ScreenText::Shows(checking, {"ユーザーIDを変更", "確認中"}));
    // Uses the same picture as the line above, so the checking text and the missing caution belong
    // to one moment.
    EXPECT_FALSE(ScreenText::Shows(checking, {"使用できません"}));
}

TEST_F(ProfileEditDialogPictureTest, TheConfirmationShowsTheNewId) {
    auto* confirm = OpenLayer<Tamsine::UI::ProfileIdConfirmView>(SubLayerType::ProfileIdDialog);
    ASSERT_NE(confirm, nullptr);
    confirm->Setup("mio_02");
    EXPECT_TRUE(ScreenText::Shows(Shot("id_confirm"), {"このIDに変更しますか", "mio_02", "60日間", "変更する"}));
}

TEST_F(ProfileEditDialogPictureTest, TheSelfIntroductionDialogShowsItsCounter) {
    auto* dialog = OpenLayer<ProfileCommentEditView>(SubLayerType::ProfileCommentEditView);
    ASSERT_NE(dialog, nullptr);
    // Four units are used of 320, hence the 316 looked for in the picture.
    dialog->SetDefaultComment("よろしく");
    EXPECT_TRUE(ScreenText::Shows(Shot("comment"), {"自己紹介を編集", "316", "決定"}));
}

}  // namespace
}  // namespace ProfileViewTesting
