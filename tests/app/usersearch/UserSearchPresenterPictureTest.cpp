// The search screen (both tabs and the account picker) and the caption hashtag picker drawn
// headless to PNG over the local server and read back by OCR.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ui/userlist/CoordHashtagSearchView.h"
#include "app/usersearch/CoordHashtagSearchPresenter.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/usersearch/UserSearchPresenterFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace UserSearchTesting {
namespace {

class UserSearchPictureTest : public ScreenText::ViewPictures<UserSearchFixture> {
protected:
    UserSearchPictureTest() : ViewPictures("usersearch_") {}
    void SetUp() override {
        ViewPictures::SetUp();
        // GoogleTest runs TearDown even after a skip in SetUp. Leaving here means that no server
        // was started, which is why TearDown checks for one.
        if (IsSkipped()) return;
        // Tab labels and texts take their colours from the app's palette.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        // The active palette is static state, so the previous one is kept and put back in
        // TearDown. Otherwise later tests in the process would draw with this one.
        EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
        UserSearchFixture::SetUp();
        Build();
    }
    void TearDown() override {
        // The picker was given raw pointers to the layers and the hashtag service, so it goes
        // before the fixture resets them.
        picker.reset();
        if (server) UserSearchFixture::TearDown();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
        ViewPictures::TearDown();
    }

    std::shared_ptr<Engine::ColorPalette> previousPalette;
    std::unique_ptr<Tamsine::UserSearch::CoordHashtagSearchPresenter> picker;
};

TEST_F(UserSearchPictureTest, TheTagTabShowsTheTopPageAndTheAccountTabTheRecommendedUsers) {
    ASSERT_NE(Open(TabType::HashTag), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("tags"), {"キーワードから検索", "タグ", "アカウント", "キャンペーン中", "glimmfes", "夏のコーデを投稿しよう",
                                                 "履歴", "summer", "30 件", "おすすめのタグ", "sunset"}));
    // Switching tabs drains too, so the recommended users are in the rows before the picture is
    // taken.
    TapTab(1);
    EXPECT_TRUE(ScreenText::Shows(Shot("accounts"), {"タグ", "アカウント", "フォロワーとやりとりが多いユーザー", "ねこまる",
                                                     "いぬすけ", "あなたとやりとりが多いユーザー", "Nekota"}));
}

TEST_F(UserSearchPictureTest, TheAccountPickerAsksForAKeywordAndThenListsTheMatches) {
    ASSERT_NE(OpenSelect(), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("select_empty"), {"ユーザー名から検索", "アカウントを検索してみましょう"}));
    // No name or code in the seed contains "zzz", so the text for an empty result is drawn.
    Type("zzz");
    EXPECT_TRUE(ScreenText::Shows(Shot("select_none"), {"見つかりませんでした"}));
    // ねこまる is found through the code neko01 and Nekota through the name.
    Type("neko");
    EXPECT_TRUE(ScreenText::Shows(Shot("select_found"), {"ねこまる", "Nekota", "選択"}));
}

TEST_F(UserSearchPictureTest, TheHashtagPickerShowsItsTitleFieldCounterAndSuggestions) {
    // A second presenter that shares the fixture's hashtag service. The one Build made stays
    // unopened.
    picker = std::make_unique<Tamsine::UserSearch::CoordHashtagSearchPresenter>(Engine::Guid::NewGuid(), layers.get(),
                                                                                hashTags.get());
    // The fixture's Open works on its own presenter, so its steps are repeated here for the
    // picker.
    Wait(picker->OpenSelectTagModeAsync());
    clock.AdvanceFrames(3);
    Drain();
    ASSERT_NE(picker->ListView(), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("picker"), {"#タグ", "50", "キャンペーン中", "glimmfes", "履歴", "summer",
                                                   "おすすめのタグ", "sunset"}));
}

}  // namespace
}  // namespace UserSearchTesting
