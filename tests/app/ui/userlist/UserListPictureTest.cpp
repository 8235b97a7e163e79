// The user list screen with each generic row kind, drawn headless and read back by OCR.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/userlist/CautionItem.h"
#include "engine/ui/ColorPaletteStore.h"
#include "app/ui/userlist/FollowLoadingItem.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListHashTagCampaignItem.h"
#include "app/ui/userlist/UserListHashTagItem.h"
#include "tests/app/ui/userlist/UserListFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace UserListTesting {
namespace {

using Tamsine::UI::CautionItem;
using Tamsine::UI::FollowLoadingItem;
using Tamsine::UI::HeaderItem;

// Runs the user list fixture with picture taking on top, and makes sure that a palette is active
// while the screens are drawn.
class UserListPictureTest : public ScreenText::ViewPictures<UserListFixture> {
protected:
    UserListPictureTest() : ViewPictures("userlist_") {
        // The tabs colour their labels from the app's palette.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        // A palette that is already active is kept; "Default" is chosen only when there is none.
        if (!previousPalette) {
            // EXPECT is used because ASSERT contains a return statement that a constructor does
            // not allow.
            EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        }
    }
    // Puts back what was found, which is null when the constructor had to choose the palette
    // itself.
    ~UserListPictureTest() override { Engine::ColorPaletteStore::SetActivePalette(previousPalette); }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

TEST_F(UserListPictureTest, TheScreenDrawsItsTitleAndEveryRowKindsTexts) {
    using Status = pb::FanclubJoinStatus;
    struct Screen {
        const char* name;
        std::vector<Person> people;
        std::vector<std::string> words;
    };
    // The seven login states appear once each over the two screens. The first screen also has the
    // four relation labels: Rina is mutual, Mio only follows, Aoi is only followed, and Kana is
    // mutual too but shows the joined fan club, which comes first. Fields left out keep the
    // defaults of Person.
    const Screen shots[] = {
        {"relations",
         {{.mid = "m1", .name = "Rina", .playerCode = "rina_01", .login = pb::LoginStatus::OLINE, .following = true, .followed = true},
          {.mid = "m2", .name = "Mio", .login = pb::LoginStatus::HOUR_24, .followed = true},
          {.mid = "m3", .name = "Aoi", .login = pb::LoginStatus::DAY_3, .following = true},
          {.mid = "m4", .name = "Kana", .login = pb::LoginStatus::WEEK_1, .following = true, .followed = true,
           .fanOfTarget = Status::JOINED}},
         {"相互フォロー", "フォロワー", "フォロー中", "ファンクラブ参加中", "オンライン", "24時間以内", "3日以内",
          "1週間以内", "Rina", "Mio", "Aoi", "Kana", "rina_01"}},
        {"logins",
         {{.mid = "m5", .name = "Yui", .login = pb::LoginStatus::WEEK_2},
          {.mid = "m6", .name = "Emi", .login = pb::LoginStatus::MONTH_1},
          {.mid = "m7", .name = "Saki", .login = pb::LoginStatus::OTHER}},
         {"2週間以内", "1か月以内", "1か月以上", "Yui", "Emi", "Saki"}},
    };
    UserListView* view = Open();
    // The title is set once, before the loop, and stays on the screen while the rows below it are
    // exchanged.
    view->SetupOption(UserListView::Minimum, "フォロー", "", "");
    for (const Screen& shot : shots) {
        Rows rows;
        rows.Add(std::make_shared<HeaderItem::Data>(1, "おすすめのユーザー"));
        rows.Add(std::make_shared<CautionItem::Data>(2, "使用できない文字が含まれています"));
        // The heading and the caution have ids 1 and 2, so the people go on from 3 and the loading
        // row takes the id after the last of them: 3 to 6 and then 7 on the first screen.
        std::uint64_t id = 3;
        for (const Person& person : shot.people) rows.Add(Row(id++, person));
        rows.Add(std::make_shared<FollowLoadingItem::Data>(id));
        // The view is used again for the second screen, so this call also has to replace the rows
        // of the first.
        view->UpdateList(rows);
        const auto file = Shot(shot.name);
        // Copied because `shots` is const. The four words added belong to the title and to the
        // three rows that both screens share, so they are not repeated in the table.
        std::vector<std::string> words = shot.words;
        words.insert(words.end(), {"フォロー", "おすすめのユーザー", "使用できない文字が含まれています", "読み込み中"});
        EXPECT_TRUE(ScreenText::Shows(file, words)) << shot.name;
    }

    // The empty list shows the layout's own text.
    Rows none;
    view->UpdateList(none);
    view->ShowNoneObject(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("empty"), {"ユーザーがいません"}));
    // Given while the empty text is already showing: the new text has to appear without another
    // call to ShowNoneObject.
    view->SetNoneObjectText("まだ誰もいません", UserListView::HorizontalAlignment::Left, UserListView::VerticalAlignment::Top);
    EXPECT_TRUE(ScreenText::Shows(Shot("empty_set"), {"まだ誰もいません"}));
}

TEST_F(UserListPictureTest, TheTabAndSortRowsAndADescriptionAreDrawnAboveTheList) {
    UserListView* view = Open();
    enum class Tab { Follower, Following };
    // The test holds the selected tab and hands it to the view, so setting the value further down
    // is what moves the selection.
    Engine::Rx::ReactiveProperty<Tab> tab{Tab::Follower};
    view->SetupOption(UserListView::TabSort, "Rina", "", "");
    // The tabs are listed as pairs of a value and its label, and the value is compared with the
    // property to find the selected one.
    view->SetupTab<Tab>(tab, {{Tab::Follower, "フォロワー"}, {Tab::Following, "フォロー中"}});
    view->AddDescriptionObject(UserListView::DescriptionKey::FanRequestDesc);
    Rows headed;
    headed.Add(std::make_shared<HeaderItem::Data>(1, "おすすめのユーザー"));
    view->UpdateList(headed);
    // Adding the description and showing it are two steps; the shot is taken after both.
    view->ChangeViewDescriptionObject(true);
    EXPECT_TRUE(ScreenText::Shows(Shot("tabs"), {"Rina", "フォロワー", "古い順", "新しい順",
                                                 "承認するとファンクラブのメンバーになります", "おすすめのユーザー"}));
    // The other tab's label, read once it is the selected one.
    tab.SetValue(Tab::Following);
    EXPECT_TRUE(ScreenText::Shows(Shot("tabs_following"), {"フォロー中"}));

}

TEST_F(UserListPictureTest, TheTagTabDrawsHashtagRowsAndCampaignExplanationsWithTheirNewsButtonOnlyWithNews) {
    using Tamsine::UI::TagDataType;
    using Tamsine::UI::UserListHashTagCampaignItem;
    using Tamsine::UI::UserListHashTagItem;
    UserListView* view = Open();
    enum class Tab { HashTag = 1, User = 2 };
    Engine::Rx::ReactiveProperty<Tab> tab{Tab::HashTag};
    view->SetupOption(UserListView::HeaderSearch, "", "", "キーワードから検索");
    view->SetupTab<Tab>(tab, {{Tab::HashTag, "タグ"}, {Tab::User, "アカウント"}});
    Rows rows;
    rows.Add(std::make_shared<HeaderItem::Data>(1, "キャンペーン中"));
    // Has the same flags, true and false, as the history tag further down. Only that one is
    // expected to show a delete button, so the type of the tag has a say in it as well.
    rows.Add(std::make_shared<UserListHashTagItem::Data>(2, 20, "夏コーデ", 120, true, TagDataType::Campaign, false));
    rows.Add(std::make_shared<UserListHashTagCampaignItem::Data>(3, "夏のコーデを投稿しよう", "news-1"));
    rows.Add(std::make_shared<HeaderItem::Data>(4, "履歴"));
    rows.Add(std::make_shared<UserListHashTagItem::Data>(5, 50, "ゆめかわ", 7, true, TagDataType::History, false));
    rows.Add(std::make_shared<UserListHashTagCampaignItem::Data>(6, "お知らせのないキャンペーン", ""));
    view->UpdateList(rows);
    const auto file = Shot("tag_tab");
    // Takes down one word for a tag or campaign row, in row order. Headings match neither cast and
    // leave no word, so six rows give four entries.
    std::vector<std::string> shown;
    for (auto* cell : view->ScrollListView()->ActiveCells()) {
        if (auto* tag = dynamic_cast<UserListHashTagItem*>(cell)) shown.push_back(tag->IsDeleteShown() ? "delete" : "tag");
        if (auto* campaign = dynamic_cast<UserListHashTagCampaignItem*>(cell))
            shown.push_back(campaign->IsOpenNewsShown() ? "news" : "explanation");
    }
    // A list that grants nothing shows no delete button on a campaign row.
    EXPECT_EQ(shown, (std::vector<std::string>{"tag", "news", "delete", "explanation"}));
    // The label of the news button is taken from the class itself, so a change of its wording does
    // not break this check.
    EXPECT_TRUE(ScreenText::Shows(file, {"タグ", "アカウント", "キャンペーン中", "夏コーデ", "120 件", "夏のコーデを投稿しよう",
                                         UserListHashTagCampaignItem::OpenNewsLabel, "履歴", "ゆめかわ", "7 件",
                                         "お知らせのないキャンペーン"}));
}

}  // namespace
}  // namespace UserListTesting
