/*
 * Renders the profile page, its edit menu and its sheets, and checks which words can be read in
 * the pictures. For the page, the card values and `rows` are filled first, then the profile is
 * opened and its header options are set on `view`. The sheets are opened as layers and given their
 * data directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProfileViewFixture.h"
#include "app/ui/profile/ProfileEditView.h"
#include "app/ui/profile/ProfileLinkBottomLayer.h"
#include "app/ui/profile/ProfileOptionView.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/TimeSpan.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/NumberedPicture.h"
#include "tests/support/screen/ScreenText.h"

namespace ProfileViewTesting {
namespace {

class ProfilePictureTest : public ScreenText::ViewPictures<ProfileViewFixture> {
protected:
    ProfilePictureTest() : ViewPictures("profile_", 8) {}

    // Six posts in two rows, their first pictures numbered.
    void AddNumberedPosts() {
        // The key is the post's address plus its picture index: post 0 has "url/p0/0" and shows
        // the number 1, post 5 has "url/p5/0" and shows 6. The pictures are in place before the
        // rows that ask for them are added.
        for (int i = 0; i < 6; ++i) cached["url/p" + std::to_string(i) + "/0"] = ScreenText::NumberedPicture(i + 1);
        AddPostRows(6);
    }
};

TEST_F(ProfilePictureTest, TheOwnProfileShowsTheCardTheLinkTheEditRowAndThePostTabs) {
    card.comment.SetValue("コーデが好きです");
    card.followers.SetValue(128);
    card.following.SetValue(64);
    rows.Add(ContentRow(true));
    rows.Add(LinkRow("https://example.com/rina", 1));
    rows.Add(PlainRow<ProfileEditListItemData>());
    rows.Add(PlainRow<ProfilePostTabListItemData>());
    // Added last, so the posts come below the tab row.
    AddNumberedPosts();
    // `view` is used right after this, so the test must stop here if the profile did not open.
    ASSERT_NE(OpenProfile(), nullptr);
    view->SetupHeaderOption("Rina", "", false, true);
    EXPECT_TRUE(ScreenText::Shows(Shot("own"), {"Rina", "@rina_01", "投稿", "フォロワー", "128", "コーデが好きです",
                                                "example.com", "プロフィールを編集", "画像を保存", "マイ投稿", "すべて",
                                                "ソロ", "ミックス", "スイッチ"}));
}

TEST_F(ProfilePictureTest, AnotherUsersProfileShowsTheFollowButtonsTheFanRowAndTheFold) {
    std::string comment;
    // Ten lines are enough for the comment to be folded, which brings up the "もっと見る" label.
    for (int i = 0; i < 10; ++i) comment += "毎日コーデを投稿しています。\n";
    card.comment.SetValue(comment);
    card.name.SetValue("Mio");
    card.id.SetValue("mio_02");
    // Both directions are set, as the expected "相互フォロー" label stands for following each other.
    followingRp.SetValue(true);
    followedRp.SetValue(true);
    Engine::Rx::ReactiveProperty<pb::FanclubJoinStatus::Enum> fanStatus{pb::FanclubJoinStatus::NONE};
    rows.Add(ContentRow(false));
    // Only one of the 3 links is named in the row, and the remaining 3 - 1 = 2 give "他2件".
    rows.Add(LinkRow("https://example.com/mio", 3));
    rows.Add(ButtonsRow());
    auto fan = PlainRow<ProfileFanListItemData>();
    // The status is handed over before the row joins the list. NONE is the state in which joining
    // is offered.
    fan->FanStatus = fanStatus;
    rows.Add(fan);
    rows.Add(PlainRow<ProfilePostTabListItemData>());
    AddNumberedPosts();
    ASSERT_NE(OpenProfile(), nullptr);
    view->SetupHeaderOption("Mio", "", false, true);
    view->SetupOption(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("other"), {"Mio", "@mio_02", "もっと見る", "他2件", "相互フォロー", "メッセージ",
                                                  "プレゼント", "ファンクラブに参加"}));
}

TEST_F(ProfilePictureTest, TheEditMenuShowsEveryRowAndTheIdCautionWithTheNextDate) {
    card.comment.SetValue("よろしくお願いします");
    linkCount.SetValue(2);
    // A date 30 days ahead is needed for the caution to include its sentence about the next
    // change; a past date would drop it.
    Engine::Rx::ReactiveProperty<Engine::DateTime> available{Tamsine::TimeUtility::UtcNow() + Engine::TimeSpan::FromDays(30)};
    auto* edit = OpenLayer<ProfileEditView>(Tamsine::SubLayerType::ProfileEditView);
    ASSERT_NE(edit, nullptr);
    edit->Setup(card.thumb, card.name, card.id, available, card.comment, linkCount, nullptr, 0);
    const auto shot = Shot("edit");
    EXPECT_TRUE(ScreenText::Shows(shot, {"プロフィール編集", "画像を変更", "名前", "Rina", "ユーザーID", "rina_01",
                                         "60日間変更ができません", "次回は", "以降に変更できます", "リンク", "自己紹介",
                                         "よろしくお願いします"}));
    // If the markup were not interpreted, the word "color" from the tag would be readable in the
    // picture.
    EXPECT_FALSE(ScreenText::Shows(shot, {"color"})) << "the caution's colour is drawn, not its tag";
}

TEST_F(ProfilePictureTest, TheLinkSheetShowsEachTitleOverItsAddress) {
    auto* sheet = OpenLayer<ProfileLinkBottomLayer>(Tamsine::SubLayerType::ProfileLinkDialog);
    ASSERT_NE(sheet, nullptr);
    sheet->Setup({{"Blog", "https://example.com/blog"}, {"Shop", "https://shop.example.com"}, {"Video", "https://video.example.com"}});
    EXPECT_TRUE(ScreenText::Shows(Shot("links"), {"リンク", "Blog", "example.com/blog", "Shop", "shop.example.com", "Video"}));
}

TEST_F(ProfilePictureTest, TheOptionSheetShowsItsButton) {
    ASSERT_NE(OpenLayer<ProfileOptionView>(Tamsine::SubLayerType::ProfileOptionView), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("option"), {ProfileOptionView::DeleteFollowerText}));
}

}  // namespace
}  // namespace ProfileViewTesting
