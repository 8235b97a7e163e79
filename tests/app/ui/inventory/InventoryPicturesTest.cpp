// The inventory and wish-list screens drawn headless and read back by OCR: the titles, the type
// buttons and the filter bar, the category bar, the wish list's sub-title, both empty labels and
// the failed load's message.

#include <gtest/gtest.h>

#include <string>

#include "app/ui/control/ExButton.h"
#include "tests/app/ui/inventory/InventoryScreenFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace InventoryScreenTesting {
namespace {

class InventoryPicturesTest : public ScreenText::WithDrawnNativeTexts<InventoryScreenFixture> {
protected:
    std::filesystem::path Shot(const std::string& name) {
        Settle(40);
        const auto file = ScreenText::NativeTextPictures::Shot("inventory_" + name);
        EXPECT_FALSE(file.empty());
        return file;
    }
};

TEST_F(InventoryPicturesTest, TheInventoryShowsItsTitleButtonsFilterBarAndCategories) {
    // The hint was seen before, so nothing covers the bar; waiting it out would draw hundreds of frames.
    tutorial->SetOpenInventoryView();
    InventoryList* screen = OpenInventory();
    ASSERT_NE(screen, nullptr);
    const auto all = Shot("all");
    EXPECT_TRUE(ScreenText::Shows(all, {"インベントリー", "すべて", "アバター", "ルーム", "クリア"}))
        << ScreenText::Read(all);

    UiKitTest::Click(screen->avatarButton.Get());
    const auto dress = Shot("dress");
    EXPECT_TRUE(ScreenText::Shows(dress, {"インベントリー", "ドレス", "アイブロウ", "ノーズ", "クリア"})) << ScreenText::Read(dress);

    presenter->ChangeCategory(pb::HAIR);
    const auto none = Shot("notfound");
    EXPECT_TRUE(ScreenText::Shows(none, {"見つかりませんでした"})) << ScreenText::Read(none);
}

TEST_F(InventoryPicturesTest, TheInventoryHintReadsOverTheScreen) {
    ASSERT_NE(OpenInventory(), nullptr);
    const auto hint = Shot("hint");
    EXPECT_TRUE(ScreenText::Shows(hint, {"リリース順や所持数順", "条件に合わせて並び替え"})) << ScreenText::Read(hint);
}

TEST_F(InventoryPicturesTest, AWishListShowsItsCountAndAFailedOneItsMessage) {
    ASSERT_NE(OpenWishList(Owner), nullptr);
    const auto seven = Shot("wish7");
    EXPECT_TRUE(ScreenText::Shows(seven, {"ウィッシュリスト", "7/100"})) << ScreenText::Read(seven);

    FailNextLoad();
    ASSERT_NE(OpenWishList(Owner), nullptr);
    const auto failed = Shot("wishfailed");
    // OCR reads the digits of "0/0" as letters; the presenter's tests check the sub-title.
    EXPECT_TRUE(ScreenText::Shows(failed, {"ウィッシュリスト", "ウィッシュリストを取得できませんでした"}))
        << ScreenText::Read(failed);

    ASSERT_NE(OpenWishList("mid-empty"), nullptr);
    const auto empty = Shot("wishempty");
    EXPECT_TRUE(ScreenText::Shows(empty, {"0/100", "登録しているアイテムはありません"})) << ScreenText::Read(empty);
}

}  // namespace
}  // namespace InventoryScreenTesting
