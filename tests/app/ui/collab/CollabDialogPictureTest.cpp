/*
 * Takes pictures of both collab dialogs in typical states and checks that the expected texts
 * appear in them. The tests reuse the fixture's hosts and openers through the ViewPictures base,
 * set a dialog up, then pass the shot to ScreenText::Shows with a list of texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "CollabDialogFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CollabTesting {
namespace {

class CollabDialogPictureTest : public ScreenText::ViewPictures<CollabDialogFixture> {
protected:
    CollabDialogPictureTest() : ViewPictures("collab_") {}

    void SetUpInfo(InfoDialog& dialog, const std::string& sub, const std::string& label, bool isFollowed,
                   bool showFanClub) {
        // The host's followed toggle gets the same value as the flag passed to SetUp, so the model
        // and the dialog's arguments tell one story.
        auto host = MakeHost({.name = "Sora", .following = false, .followed = isFollowed});
        // The literal true and false are showButton and isFollowing: the action button is shown
        // and the user does not follow the host yet.
        dialog.SetUp("mix", "あなたのGLIMMを組み合わせた\n2ショットを作成", sub, label, true, false, isFollowed,
                     showFanClub, host->Basic().FanOfTargetStatus(), "https://cdn/host.png", host, {"Mio"});
    }
};

TEST_F(CollabDialogPictureTest, TheConfirmationOfAMashUpShowsSwitchItsStartsAndTheHost) {
    ConfirmView* view = OpenConfirm();
    ASSERT_NE(view, nullptr);
    // Both toggles are on, so the expected relation text is the mutual one, 相互フォロー.
    view->Setup(Tamsine::Post::UiEvent::Mashup, "https://cdn/host.png",
                MakeHost({.name = "Sora", .following = true, .followed = true}), {"Mio"});
    // Switched on before the shot because the expected texts include the campaign's 開催中.
    view->SetCampaignObjectActive(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("confirm_switch"), {"switch", "入れ替えた", "コーデを作る", "おまかせコーデ",
                                                           "過去のコーデから", "作品一覧を見る", "相互フォロー",
                                                           "開催中", "Sora"}));
}

TEST_F(CollabDialogPictureTest, TheConfirmationOfAMixShowsMixAndItsExplanation) {
    ConfirmView* view = OpenConfirm();
    ASSERT_NE(view, nullptr);
    view->Setup(Tamsine::Post::UiEvent::Mix, "https://cdn/host.png", MakeHost({.name = "Sora", .followed = true}),
                {"Mio"});
    // The host follows the user but not the other way round, so the text is フォローされています instead of
    // the mutual one.
    EXPECT_TRUE(ScreenText::Shows(Shot("confirm_mix"), {"mix", "2ショット", "コーデを作る", "フォローされています"}));
}

TEST_F(CollabDialogPictureTest, TheInformationDialogShowsTheConditionAndFollowTheHost) {
    InfoDialog* dialog = OpenInfo();
    ASSERT_NE(dialog, nullptr);
    // The last two arguments are isFollowed and showFanClub. With both off, the host row and the
    // follow button are expected without any fan-club text.
    SetUpInfo(*dialog, "以下の条件で利用できます\n・相互フォロー", "フォローする", false, false);
    EXPECT_TRUE(ScreenText::Shows(Shot("info_follow"), {"mix", "2ショットを作成", "以下の条件で利用できます",
                                                        "相互フォロー", "フォローする", "Sora"}));
}

TEST_F(CollabDialogPictureTest, TheInformationDialogOffersFollowBackAndTheFanClub) {
    InfoDialog* dialog = OpenInfo();
    ASSERT_NE(dialog, nullptr);
    SetUpInfo(*dialog, "以下のいずれかの条件で利用できます\n・相互フォロー\n・ファンクラブのメンバー", "フォローバック",
              true, true);
    // isFollowed brings フォローされています and showFanClub brings ファンクラブに入る. The button label and the
    // condition are the strings passed in above.
    EXPECT_TRUE(ScreenText::Shows(Shot("info_follow_back"), {"以下のいずれかの条件で利用できます",
                                                             "ファンクラブのメンバー", "フォローバック",
                                                             "フォローされています", "ファンクラブに入る"}));
}

}  // namespace
}  // namespace CollabTesting
