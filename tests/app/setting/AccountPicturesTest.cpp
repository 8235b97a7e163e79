/*
 * Opens the account screens, takes a picture of each state and checks that the expected Japanese
 * texts can be read in it. Screens are reached by real button presses, so a picture depends on the
 * presses before it in the same test. After opening or pressing, the clocks are moved on before
 * the next picture is taken.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/setting/AccountDelete.h"
#include "app/setting/AccountMenu.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace AccountPictures {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::Account::AccountDelete;
using Tamsine::UI::Account::AccountLoginDialog;
using Tamsine::UI::Account::AccountMenu;

class AccountScreensFixture : public UiKitTest::UiKitFixture {
protected:
    AccountScreensFixture() {
        Engine::ColorPaletteStore::SetActivePalette("Default");
        Tamsine::UI::Account::AccountTemplates::Register();
    }
    ~AccountScreensFixture() override {
        // The layers go while the canvas root still exists, then the root is destroyed, and one
        // more frame runs before the fixture's members are gone.
        if (layers) layers->Dispose();
        layers.reset();
        if (canvasRoot) Engine::Object::Destroy(canvasRoot.Get());
        clock.Advance();
    }

    // Must stay declared above the registrations, whose initializer calls it. Both are ready
    // before the constructor's body registers the templates.
    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> registrations = native->Register();
};

class AccountPicturesTest : public ScreenText::ViewPictures<AccountScreensFixture> {
protected:
    AccountPicturesTest() : ViewPictures("account_", 20) {}

    // Returns whatever the wait yields, so callers check for null before using the screen. The
    // extra half second keeps the opening out of the picture.
    template <class T>
    T* OpenScreen(SubLayerType kind) {
        T* screen = Await(layers->AddFirstAsync<T>(LayerType::Middle, kind), 30);
        clock.AdvanceSeconds(0.5, 0.25);
        return screen;
    }
    // Both clocks move: real time waits out the lock that follows a click, and game time lets the
    // page change settle.
    void Press(Engine::Button* button) {
        UiKitTest::Click(button);
        clock.AdvanceRealTime(0.5);
        clock.AdvanceSeconds(0.5, 0.25);
    }
};

TEST_F(AccountPicturesTest, TheMenuShowsEachGroupWithItsButtons) {
    auto* menu = OpenScreen<AccountMenu>(SubLayerType::AccountMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("menu_title"), {"新しくはじめる", "ログイン"}));
    Press(menu->createButton.Get());
    EXPECT_TRUE(ScreenText::Shows(Shot("menu_signup"), {"スタート", "もどる", "利用規約", "プライバシーポリシー"}));
}

TEST_F(AccountPicturesTest, TheLoginDialogShowsBothProvidersAndBack) {
    ASSERT_NE(OpenScreen<AccountLoginDialog>(SubLayerType::AccountLoginDialog), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("login"), {"ログイン", "Googleでログイン", "Appleでログイン", "もどる"}));
}

TEST_F(AccountPicturesTest, TheDeletionScreenShowsItsThreePages) {
    auto* screen = OpenScreen<AccountDelete>(SubLayerType::AccountDelete);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("delete_list"),
                                  {"アカウント削除", "削除する理由を選んでください", "エラーが多い", "通知が多い",
                                   "アイテムが高い", "データが重い", "遊ばなくなった", "その他", "次へ", "もどる"}));
    // The last reason opens the text page by its toggle alone. The first reason, used further
    // down, needs the next button and leads straight to the confirmation.
    Press(screen->toggles.back()->button.Get());
    // The keyboard closed, so the page stands where a reader sees all of it.
    screen->reasonInput->UnFocus();
    clock.AdvanceFrames(5);
    EXPECT_TRUE(ScreenText::Shows(Shot("delete_reason"),
                                  {"アカウント削除", "削除する理由をご記入ください", "残り文字数", "100", "次へ"}));
    // Back on the list of reasons, since the confirmation is reached here by choosing another
    // reason.
    Press(screen->backButton.Get());
    Press(screen->toggles.front()->button.Get());
    Press(screen->nextButton.Get());
    EXPECT_TRUE(ScreenText::Shows(Shot("delete_confirm"),
                                  {"アカウントを削除すると", "すべてのデータが失われ", "元に戻すことはできません",
                                   "本当に削除しますか", "キャンセル", "削除する"}));
}

}  // namespace
}  // namespace AccountPictures
