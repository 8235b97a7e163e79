// The outfit scene's dialogs and toast as a user sees them: each is drawn headless to a 750 x 1334
// picture and its texts are read back by OCR.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/coord/presenter/CoordUsingListPresenter.h"
#include "app/coord/presenter/CoordUsingListReactions.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/popup/CoordView.h"
#include "app/ui/popup/CoordViewBundle.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/ui/PointerEventData.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "engine/input/Screen.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/app/coord/scene/CoordSceneFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordSceneTests {
namespace {

using Tamsine::Coord::Define;
using Tamsine::UI::NewPostType;

// Each test opens the scene with an argument list, plays the editor through script->callbacks, and
// then checks the drawn picture, so the wording is judged as drawn and not by its string
// constants. Dialogs go through Shot; toasts are written to a file after a fixed number of frames,
// because they go away by themselves.
class CoordSceneScreensTest : public SceneScreens<CoordSceneFixture> {
protected:
    // Sets the post kind alone; the remaining fields, such as the start edit mode, keep the
    // record's defaults.
    static Define::CoordSceneParam Post(NewPostType type) {
        Define::CoordSceneParam param;
        param.postType = type;
        return param;
    }
};

TEST_F(CoordSceneScreensTest, TheEditEndDialogsShowTheirQuestionAndButtons) {
    Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
    // Plays the editor asking to leave. The scene answers with a dialog, so nothing has left yet
    // when the picture is taken.
    script->callbacks.leaveCoord();
    // The sentence is given in short pieces, so a line break drawn between two of them does not
    // fail the check.
    EXPECT_TRUE(ScreenText::Shows(Shot("coord_edit_end_leaving"),
                                  {"コーデ作成を終了します", "このまま戻ると", "編集内容が失われますが", "よろしいですか",
                                   "破棄", "下書きに保存", "編集を続ける"}));
    // Buttons count from 0 in the order shown, so 2 is 編集を続ける. The first dialog has to be closed
    // here, because checkEditEnd opens nothing while one is still up.
    Press(2);
    script->callbacks.checkEditEnd([] {});
    const auto menu = Shot("coord_edit_end_menu");
    EXPECT_TRUE(ScreenText::Shows(menu, {"コーデ作成を終了します", "編集内容が失われますが", "破棄", "編集を続ける"}));
    // Missing returns the texts it did not find, so getting the same text back proves that the
    // prefix is absent. The check above guards this one: a picture that could not be read would
    // fail there first.
    EXPECT_EQ(ScreenText::Missing(ScreenText::Read(menu), {"このまま戻ると"}), std::vector<std::string>{"このまま戻ると"});
}

TEST_F(CoordSceneScreensTest, TheInitialTrialAsksToChooseTheThemeAgain) {
    // The presence of the trial shop entry changes the question; a default-made model is enough
    // for that.
    Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)},
          {std::string(Define::InitTrialShopData), Tamsine::InitialTrial::ShopDetailDisplayModel()}});
    script->callbacks.leaveCoord();
    EXPECT_TRUE(ScreenText::Shows(Shot("coord_initial_trial_back"), {"テーマを選び直しますか", "OK", "キャンセル"}));
}

TEST_F(CoordSceneScreensTest, TheDraftLimitDialogCountsTheDrafts) {
    Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
    // Twelve saved drafts reach the limit, which is what the 12/12 in the dialog counts. With room
    // left there would be no limit to ask about.
    AddSavedDrafts(12);
    script->callbacks.leaveCoord();
    // The edit-end dialog must be up before a button can be pressed. Button 1 is 下書きに保存, and it
    // leads to the limit dialog pictured next.
    WaitDialog();
    Press(1);
    EXPECT_TRUE(ScreenText::Shows(Shot("coord_draft_limit"),
                                  {"下書き保存数の上限に達しています", "12/12", "一番古い下書きを削除して", "下書きを保存",
                                   "キャンセル"}));
}

TEST_F(CoordSceneScreensTest, TheSecondAvatarToastSaysTheIntroductionRuns) {
    Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)},
          {std::string(Define::AddSecondAvatarTutorial),
           std::make_shared<const Tamsine::Coord::CoordSecondAvatarTutorialModel>(
               Tamsine::ThumbnailCreator::CreateRoomParameter(), 2)}});
    script->callbacks.leaveCoord();
    // Twenty frames bring the toast up and stay well inside its 1.5 seconds, which are 90 frames
    // at 60 a second.
    Frames(20);
    const std::filesystem::path file = ScreenText::PictureFolder() / "coord_second_avatar_toast.png";
    // Without a written picture there is nothing to read back, so the test stops here.
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    EXPECT_TRUE(ScreenText::Shows(file, {"2体目チュートリアル中"}));
}

// The choose-avatar list, and a second open while it shows yielding nothing.
TEST_F(CoordSceneScreensTest, TheChooseAvatarListShowsItsTitle) {
    CoordScene& scene = Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
    auto opening = scene.AvatarSelectPresenter().OpenMyAvatarSelectView(true);
    // The opening moves on only as frames run. The bound of 600 frames, ten seconds at 60 a
    // second, turns a stuck opening into a failed assertion instead of an endless loop.
    for (int i = 0; i < 600 && !opening.IsCompleted(); ++i) Frames();
    ASSERT_TRUE(opening.IsCompleted());
    ASSERT_NE(opening.Result(), nullptr);
    // The first list is still showing, so this request must end with a null result and leave the
    // first list for the picture below.
    auto second = scene.AvatarSelectPresenter().OpenAvatarSelectView({});
    for (int i = 0; i < 600 && !second.IsCompleted(); ++i) Frames();
    EXPECT_EQ(second.Result(), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("coord_choose_avatar"), {"GLIMMを選択"}));
}

// The items-used list's toasts, as the finish screen's list with its decorations shows them.
TEST_F(CoordSceneScreensTest, TheItemsUsedListsTapsShowWhatTheyDid) {
    using Tamsine::Coord::CoordUsingListReactions;
    using Entry = Tamsine::UI::CoordViewBundle::Entry;
    // The same address is the decoration in the list and the entry expected in the sticker history
    // at the end.
    const std::string gif = "https://gifs.example/media/g1/200w.gif";
    CoordScene& scene = Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
    // The model is filled before the list opens. The last group supplies both entries tapped
    // below: the address becomes the Gif entry and manga_01 the Balloon entry.
    scene.CoordUsingListPresenter().Model().SetInfo({}, {}, {}, {gif, "manga_01"});
    auto opening = scene.UsingListReactions().OpenAsync(false, Tamsine::LayerType::Middle);
    for (int i = 0; i < 600 && !opening.IsCompleted(); ++i) Frames();
    Frames(30);
    Tamsine::UI::CoordView* view = scene.CoordUsingListPresenter().View();
    ASSERT_NE(view, nullptr);
    // The list holds screen input off while it is up; the last line of the test checks that
    // closing it gives the input back.
    EXPECT_FALSE(Tamsine::Input::ScreenInput::Enable);
    // Taps the first entry of the given kind in any bundle and returns false if there is none, so
    // a missing entry fails the test's assertion instead of passing unnoticed.
    const auto tap = [&](Entry::Kind kind) {
        for (Tamsine::UI::CoordViewBundle* bundle : view->Bundles())
            for (const Entry& entry : bundle->Entries())
                if (entry.kind == kind) {
                    // The flag is static and so shared by the buttons; clearing it gives each tap
                    // the same start, whatever was pressed before.
                    Tamsine::UI::ExButton::SetAnyProcess(false);
                    Engine::PointerEventData click;
                    click.SetButton(Engine::PointerEventData::InputButton::Left);
                    // The click goes straight to the button's handler, so where the entry lies on
                    // the screen does not matter.
                    entry.object->GetComponentInChildren<Tamsine::UI::ExButton>()->OnPointerClick(click);
                    return true;
                }
        return false;
    };

    ASSERT_TRUE(tap(Entry::Kind::Balloon));
    Frames(20);
    const std::filesystem::path balloon = ScreenText::PictureFolder() / "coord_used_balloon_toast.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(balloon.string()));
    // The OCR breaks up the toast's first three characters in this font; the toast itself holds
    // the whole text.
    EXPECT_TRUE(ScreenText::Shows(balloon, {"しスタンプです"}));
    // The pointer is checked before the next line reads the message through it.
    ASSERT_NE(Toast(), nullptr);
    EXPECT_EQ(Toast()->messageText->text(), CoordUsingListReactions::BalloonToast);

    Frames(150);  // the balloon's toast has gone
    ASSERT_TRUE(tap(Entry::Kind::Gif));
    Frames(20);
    const std::filesystem::path saved = ScreenText::PictureFolder() / "coord_used_gif_toast.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(saved.string()));
    EXPECT_TRUE(ScreenText::Shows(saved, {CoordUsingListReactions::GiphySavedToast}));
    // Exactly one entry: the tap on the gif stored its address, and the earlier tap on the balloon
    // stored nothing.
    EXPECT_EQ(Db().StickerHistory().GetHistory(), std::vector<std::string>{gif});

    Tamsine::UI::ExButton::SetAnyProcess(false);
    Engine::PointerEventData click;
    click.SetButton(Engine::PointerEventData::InputButton::Left);
    // Closes by the list's own button, as a user would, which is the path that must switch screen
    // input on again.
    view->closeButton->OnPointerClick(click);
    Frames(30);
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
}

}  // namespace
}  // namespace CoordSceneTests
