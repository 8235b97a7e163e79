// The outfit scene under the real application operator: what its argument list sets, every way
// out of editing with what the home scene is handed, the dialogs on the way, and the back key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/coord/presenter/CoordUsingListPresenter.h"
#include "app/coord/presenter/CoordUsingListReactions.h"
#include "app/coord/scene/CoordSceneDialogs.h"
#include "app/home/HomeSceneParam.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/stamp/Presenter.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/Time.h"
#include "tests/app/coord/scene/CoordSceneFixture.h"
#include "tests/support/CaseName.h"

namespace CoordSceneTests {
namespace {

using Tamsine::Coord::CoordSceneDialogs;
using Tamsine::Coord::Define;
using Tamsine::UI::NewPostType;
using Param = Define::CoordSceneParam;
using Args = Brivel::SceneManagement::SceneArgs;

// Tests put a string or a 64-bit integer under this key. Either way the home scene gets it as
// text: 42 arrives as returnPostId="42".
const std::string ReturnKey = Tamsine::Home::HomeSceneParam::ReturnFromCoordParamKey;

// The default mode is AvatarOrRoom, so a test names a mode only when it wants the editor to start
// elsewhere.
Param Post(NewPostType type, Tamsine::Coord::EditMode mode = Tamsine::Coord::EditMode::AvatarOrRoom) {
    Param param;
    param.postType = type;
    param.startEditMode = mode;
    return param;
}

// A rental differs from a plain post by its shop id alone; the edit mode stays at Post's default.
Param Rental(std::string shopId, NewPostType type) {
    Param param = Post(type);
    param.rentalShopId = std::move(shopId);
    return param;
}

// Dialogs are compared as title|message|buttons on one line. A line break stands as a backslash
// and an n, hence the doubled backslash here, and an empty title leaves the text starting with a
// bar. The button order gives the numbers Press takes, from 0.
const std::string EditEndLeaving = "コーデ作成を終了します|このまま戻ると編集内容が失われますが\\nよろしいですか？|破棄,下書きに保存,編集を続ける";
// The same question without the words about going back, for checks that open a menu and do not
// leave the scene.
const std::string EditEndMenu = "コーデ作成を終了します|編集内容が失われますが\\nよろしいですか？|破棄,下書きに保存,編集を続ける";

// ---- the argument list, as the outfit model and the editor see it

struct ModeCase {
    // Also becomes the test's name, through CaseName.
    std::string name;
    Args args;
    // From here on the fields are expectations. An empty rental means that no shop was set.
    NewPostType menu;
    Tamsine::Coord::EditMode editMode;
    std::string rental;
    bool multi;
};

// One case is one test with its own fixture, so nothing set by one argument list can carry over to
// the next.
class CoordSceneModes : public CoordSceneFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CoordSceneModes, TheListSetsTheModelAndTheEditorStart) {
    const ModeCase& c = GetParam();
    CoordScene& scene = Open(c.args);
    EXPECT_EQ(Outfit().DefaultMenuType(), c.menu);
    EXPECT_EQ(Outfit().StartEditMode(), c.editMode);
    EXPECT_EQ(Outfit().RentalShopId(), c.rental);
    EXPECT_EQ(scene.IsMultiMode(), c.multi);
    // Stops before front() is called, which is undefined on an empty vector.
    ASSERT_FALSE(script->calls.empty());
    // The first thing the editor hears must be the opening, with the mode already taken from the
    // list. The script records the mode as its number.
    EXPECT_EQ(script->calls.front(), "open " + std::to_string(static_cast<int>(c.editMode)));
}

const auto Deco = Tamsine::Coord::EditMode::Deco;
const auto AvatarOrRoom = Tamsine::Coord::EditMode::AvatarOrRoom;

// The cases cover the defaults and what overrides them. A value of the wrong type (the plain 6)
// counts as no value, so the result equals that of the empty list. With both a new post and a mix,
// the second entry decides: Avatar gives way to Theme, and the mode becomes Deco.
INSTANTIATE_TEST_SUITE_P(
    Lists, CoordSceneModes,
    ::testing::Values(
        ModeCase{"empty list", {}, NewPostType::None, AvatarOrRoom, "", false},
        ModeCase{"new post that is not a record", {{std::string(Define::SceneParamNewPost), 6}}, NewPostType::None,
                 AvatarOrRoom, "", false},
        ModeCase{"new post", {{std::string(Define::SceneParamNewPost), Post(NewPostType::Room, Deco)}}, NewPostType::Room,
                 Deco, "", false},
        ModeCase{"a later mix wins",
                 {{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)},
                  {std::string(Define::SceneParamMix), Post(NewPostType::Theme, Deco)}},
                 NewPostType::Theme, Deco, "", false},
        ModeCase{"rental sets mode and menu",
                 {{std::string(Define::SceneParamRentalShop), Rental("shop-1", NewPostType::Room)}}, NewPostType::Room,
                 AvatarOrRoom, "shop-1", false},
        ModeCase{"several pictures", {{std::string(Define::SceneParamNewPost), Post(NewPostType::Multi)}},
                 NewPostType::Multi, AvatarOrRoom, "", true}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return Engine::Testing::CaseName(info.param.name); });

// ---- leaving

class CoordSceneTest : public CoordSceneFixture {};

// One answer to the edit-end dialog and what must follow from it.
struct LeaveCase {
    std::string name;
    // -1 closes the dialog without choosing a button, which must count as staying.
    int button;
    bool leaves;
    bool draftsCleared;
};

TEST_F(CoordSceneTest, LeavingAsksAndEachButtonDoesItsPart) {
    const LeaveCase cases[] = {
        {"discard", CoordSceneDialogs::EditEndDiscard, true, true},
        {"keep editing", CoordSceneDialogs::EditEndContinue, false, false},
        {"closed without a button", -1, false, false},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The discard case hands arguments to the home scene and the later cases expect none, so
        // each case starts with an empty log.
        log.Clear();
        Open({{ReturnKey, std::string("post-7")}, {std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
        // Added after the load, so there is work to lose: discarding must remove it, while staying
        // must keep it.
        AddWorkingDraft();
        script->callbacks.leaveCoord();
        EXPECT_EQ(WaitDialog(), EditEndLeaving);
        Press(c.button);
        // The scene to settle on depends on the case. When the answer is to stay, this still gives
        // a wrongly started transition time to show.
        RunUntilSettled(c.leaves ? Tamsine::SceneType::Home : Tamsine::SceneType::Coord);
        EXPECT_EQ(op->SceneEntity().CurrentType(), c.leaves ? Tamsine::SceneType::Home : Tamsine::SceneType::Coord);
        EXPECT_EQ(HomeArguments(), c.leaves ? "ReturnFromCoordParam returnPostId=\"post-7\" rentalShopId=\"\"" : "");
        // Compares two truths, so a draft lost on staying fails just as one left behind on
        // discarding does.
        EXPECT_EQ(WorkingDrafts() == 0, c.draftsCleared);
        // The two cases that stay leave their draft in the store, where it would be counted again
        // in the next round.
        Db().PostTempDraftAccessor().ClearAll();
    }
}

TEST_F(CoordSceneTest, TheEditorsOwnReturnAndTheBackKeyGoHome) {
    // Two ways home that ask nothing. They differ in what the home scene receives, given in home
    // as the logged text, where empty means no arguments.
    struct Case {
        std::string name;
        Args args;
        // Run after Open, so it acts on the scene its own case has loaded.
        std::function<void()> leave;
        std::string home;
    };
    const Case cases[] = {
        // The rental shop goes back with the post; the editor itself clears the drafts it made.
        {"return-to-home event in a rental shop",
         {{ReturnKey, std::int64_t{42}}, {std::string(Define::SceneParamRentalShop), Rental("shop-2", NewPostType::Avatar)}},
         [this] { script->callbacks.returnToHome(); }, "ReturnFromCoordParam returnPostId=\"42\" rentalShopId=\"shop-2\""},
        // The back key hands nothing over and leaves the working drafts alone.
        {"back key", {{ReturnKey, std::string("p-8")}, {std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}},
         [this] { op->OnBack(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        Open(c.args);
        AddWorkingDraft();
        Frames(30);
        c.leave();
        RunUntilSettled(Tamsine::SceneType::Home);
        EXPECT_EQ(op->SceneEntity().CurrentType(), Tamsine::SceneType::Home);
        EXPECT_EQ(HomeArguments(), c.home);
        // Neither way touches the working draft, unlike the discard button, which clears it.
        EXPECT_EQ(WorkingDrafts(), 1);
        EXPECT_TRUE(Dialogs().empty());
        Db().PostTempDraftAccessor().ClearAll();
    }
}

TEST_F(CoordSceneTest, TheBackKeyClosesTheOpenDialogBeforeItReachesTheScene) {
    Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
    script->callbacks.leaveCoord();
    ASSERT_EQ(WaitDialog(), EditEndLeaving);
    // This press belongs to the dialog. It closes without a choice, so the scene stays and no
    // transition starts.
    op->OnBack();
    Frames(30);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(op->SceneEntity().CurrentType(), Tamsine::SceneType::Coord);
    EXPECT_FALSE(op->SceneEntity().TransitionRunning());
}

TEST_F(CoordSceneTest, SeveralPicturesWithoutAPageOpenTheNewPostMenuAfter400msAndLeaveAtOnce) {
    // The wait begins at some point inside Open, so one frame count is taken before it and one
    // after. Measured from the first, the menu must come at 24 frames or later; measured from the
    // second, at 26 or earlier, which leaves two frames to spare.
    const int before = Engine::Time::frameCount();
    Open({{ReturnKey, std::string("p1")}, {std::string(Define::SceneParamNewPost), Post(NewPostType::Multi)}});
    const int loaded = Engine::Time::frameCount();
    Frames();
    EXPECT_TRUE(op->Layer()->ExistLoading()) << "the loading indicator covers the wait";
    // Sixty frames are more than twice the expected wait; if the menu has not opened by then, the
    // next line fails and the loop still ends.
    for (int i = 0; i < 60 && script->calls.back() != "newpost 0"; ++i) Frames();
    ASSERT_EQ(script->calls.back(), "newpost 0");
    // 400 ms at 60 frames a second is 24 frames, counted from the end of the load.
    EXPECT_GE(Engine::Time::frameCount() - before, 24);
    EXPECT_LE(Engine::Time::frameCount() - loaded, 26);
    // The indicator may go a frame or two after the menu has been asked for.
    Frames(2);
    EXPECT_FALSE(op->Layer()->ExistLoading());

    AddWorkingDraft();
    // With several pictures the scene asks nothing on leaving: no dialog is awaited here, yet the
    // working draft is cleared and the post is handed back as after a discard.
    script->callbacks.leaveCoord();
    RunUntilSettled(Tamsine::SceneType::Home);
    EXPECT_EQ(op->SceneEntity().CurrentType(), Tamsine::SceneType::Home);
    EXPECT_EQ(HomeArguments(), "ReturnFromCoordParam returnPostId=\"p1\" rentalShopId=\"\"");
    EXPECT_EQ(WorkingDrafts(), 0);
    EXPECT_GE(script->disposed, 1) << "the editor is torn down before leaving";
}

TEST_F(CoordSceneTest, TheSecondAvatarIntroductionNeverLeaves) {
    // The introduction entry outweighs the normal leaving path: the same call that asks in a plain
    // post shows just a toast here.
    Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)},
          {std::string(Define::AddSecondAvatarTutorial),
           std::make_shared<const Tamsine::Coord::CoordSecondAvatarTutorialModel>(
               Tamsine::ThumbnailCreator::CreateRoomParameter(), 2)}});
    script->callbacks.leaveCoord();
    Frames(20);
    auto* toast = Toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->messageText->text(), "2体目チュートリアル中");
    // 1.5 seconds are 90 frames at 60 a second, so the 200 frames run below outlast the toast and
    // would show a departure that waits for it to close.
    EXPECT_FLOAT_EQ(toast->CloseSeconds(), 1.5f);
    EXPECT_TRUE(Dialogs().empty());
    Frames(200);
    EXPECT_EQ(op->SceneEntity().CurrentType(), Tamsine::SceneType::Coord);
    EXPECT_FALSE(op->SceneEntity().TransitionRunning());
}

TEST_F(CoordSceneTest, TheInitialTrialOffersTheThemeAgain) {
    // Cancel comes first and must leave the scene in place; OK then has to take it home.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "キャンセル");
        log.Clear();
        Tamsine::InitialTrial::ShopDetailDisplayModel shop;
        // This id must not reach the home scene as a rental shop: the arguments expected below
        // hold an empty rentalShopId.
        shop.shopId = "trial-shop";
        Open({{ReturnKey, std::string("p-3")}, {std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)},
              {std::string(Define::InitTrialShopData), shop}});
        ASSERT_TRUE(Scene()->IsInitialTrial());
        script->callbacks.leaveCoord();
        // The dialog has no title, so its text starts with the bar.
        EXPECT_EQ(WaitDialog(), "|テーマを選び直しますか？|OK,キャンセル");
        Press(ok ? 0 : 1);
        RunUntilSettled(ok ? Tamsine::SceneType::Home : Tamsine::SceneType::Coord);
        EXPECT_EQ(op->SceneEntity().CurrentType(), ok ? Tamsine::SceneType::Home : Tamsine::SceneType::Coord);
        EXPECT_EQ(HomeArguments(), ok ? "ReturnFromCoordParam returnPostId=\"p-3\" rentalShopId=\"\"" : "");
    }
}

TEST_F(CoordSceneTest, TheEditEndCheckOfTheMenusHasNoReturnPrefixAndRunsTheMenu) {
    for (const UiEvent menu : {UiEvent::MenuAI, UiEvent::MenuLog}) {
        SCOPED_TRACE(Engine::Enums::ToString(menu));
        Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
        AddWorkingDraft();
        // Counts how often the menu is let through. It must be exactly once, and after the
        // discard, because the dialog comes first.
        int opened = 0;
        script->callbacks.checkEditEnd([&] { ++opened; });
        EXPECT_EQ(WaitDialog(), EditEndMenu);
        Press(CoordSceneDialogs::EditEndDiscard);
        EXPECT_EQ(opened, 1);
        // Discarding clears the draft as it does on leaving, but the scene stays where it is,
        // since the menu opens inside it.
        EXPECT_EQ(WorkingDrafts(), 0);
        EXPECT_EQ(op->SceneEntity().CurrentType(), Tamsine::SceneType::Coord);
        EXPECT_FALSE(op->SceneEntity().TransitionRunning());
    }
}

TEST_F(CoordSceneTest, SavingADraftAtTheLimitCanBeCancelledAndKeepsTheWorkingDrafts) {
    Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
    AddSavedDrafts(12);
    AddWorkingDraft();
    // A second draft, so that losing just one of them on cancelling would show in the count below.
    AddWorkingDraft(1);
    script->callbacks.leaveCoord();
    ASSERT_EQ(WaitDialog(), EditEndLeaving);
    Press(CoordSceneDialogs::EditEndSaveDraft);
    // Choosing to save does not save at once when the store is full: a second dialog asks first
    // whether the oldest draft may go.
    EXPECT_EQ(WaitDialog(), "|下書き保存数の上限に達しています\\n下書き：12/12\\n\\n一番古い下書きを削除して\\n新しい下書きを保存しますか？|"
                            "下書きを保存,キャンセル");
    // Button 1 is キャンセル. It ends the whole attempt: the first dialog does not come back, the scene
    // stays, and neither store loses a draft.
    Press(1);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(op->SceneEntity().CurrentType(), Tamsine::SceneType::Coord);
    EXPECT_FALSE(op->SceneEntity().TransitionRunning());
    EXPECT_GE(WorkingDrafts(), 2);
    EXPECT_EQ(Db().PostDraftAccessor().GetCollectionCount(), 12);
}

TEST_F(CoordSceneTest, ASecondDraftSaveWhileTheFirstAsksOpensNoSecondDialog) {
    Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
    AddSavedDrafts(12);
    AddWorkingDraft();
    // Saving from within the editor arrives as an event, not through leaveCoord, so the limit
    // dialog comes up without the edit-end question before it.
    script->events.OnNext({UiEvent::SaveDraft, false});
    // An empty text would mean that no dialog came up, and the second event would then prove
    // nothing.
    ASSERT_NE(WaitDialog(), "");
    // A different save event on purpose: the two kinds must share the guard against a second
    // dialog.
    script->events.OnNext({UiEvent::SaveDraftInMultiEdit, false});
    Frames(30);
    EXPECT_EQ(Dialogs().size(), 1u);
    Press(CoordSceneDialogs::DraftLimitSave);
    // Still twelve: the new draft came in and the oldest went out, 12 + 1 - 1.
    EXPECT_EQ(Db().PostDraftAccessor().GetCollectionCount(), 12);
    EXPECT_EQ(WorkingDrafts(), 1) << "saving a draft from the editor keeps the working draft";
    EXPECT_NE(Db().PostTempDraftAccessor().GetAll().front().DraftId, 0) << "which now belongs to the saved draft";
}

TEST_F(CoordSceneTest, SavingADraftAtTheLimitReplacesTheOldestAndLeaves) {
    Open({{ReturnKey, std::string("p-5")}, {std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
    AddSavedDrafts(12);
    // Read before the save removes it. The test counts on GetAll listing the newest first, so the
    // last one is the oldest.
    const auto oldest = Db().PostDraftAccessor().GetAll().back().Id;
    AddWorkingDraft();
    script->callbacks.leaveCoord();
    ASSERT_EQ(WaitDialog(), EditEndLeaving);
    Press(CoordSceneDialogs::EditEndSaveDraft);
    ASSERT_NE(WaitDialog(), "");
    Press(CoordSceneDialogs::DraftLimitSave);
    RunUntilSettled(Tamsine::SceneType::Home);
    EXPECT_EQ(op->SceneEntity().CurrentType(), Tamsine::SceneType::Home);
    EXPECT_EQ(HomeArguments(), "ReturnFromCoordParam returnPostId=\"p-5\" rentalShopId=\"\"");
    EXPECT_EQ(Db().PostDraftAccessor().GetCollectionCount(), 12);
    // The count alone could not tell which draft went; looking up the id shows that it was the
    // oldest.
    EXPECT_FALSE(Db().PostDraftAccessor().FindDraft(oldest).has_value());
    // Saving on the way out clears the working draft, whereas saving from within the editor keeps
    // it.
    EXPECT_EQ(WorkingDrafts(), 0);
}

TEST_F(CoordSceneTest, ANetworkErrorWhileTheEditEndDialogIsOpenLeavesOneDialog) {
    Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
    script->callbacks.leaveCoord();
    ASSERT_EQ(WaitDialog(), EditEndLeaving);
    // The editor answers an error by reopening what it showed, which asks to leave again.
    script->callbacks.leaveCoord();
    // The menus' check shares the guard with leaving, so three requests in a row still leave a
    // single dialog.
    script->callbacks.checkEditEnd([] {});
    Frames(30);
    EXPECT_EQ(Dialogs().size(), 1u);
    // Closing the dialog has to release that guard too, which the request after it tests.
    Press(CoordSceneDialogs::EditEndContinue);
    script->callbacks.leaveCoord();
    EXPECT_EQ(WaitDialog(), EditEndLeaving) << "a closed dialog can be asked for again";
}

TEST_F(CoordSceneTest, EveryLoadBuildsFreshPresentersAndTheOldOnesEnd) {
    CoordScene& first = Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
    // The ids are copied because the reload ends the presenters of the first load; after it,
    // nothing may be reached through first.
    const Engine::Guid firstEditor = first.CoordPresenter().Id();
    EXPECT_EQ(first.CoordPresenter().Id(), firstEditor) << "cached within a load";
    EXPECT_EQ(&first.StampList(), &first.StampList());
    const Engine::Guid firstStamp = first.StampList().Id();

    // Loads the same scene type again over the running one, so an object kept from the first load
    // would give itself away by its old id.
    op->SceneEntity().LoadScene(Tamsine::SceneType::Coord, {});
    RunUntilSettled(Tamsine::SceneType::Coord);
    Frames(5);
    CoordScene* second = Scene();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->CoordPresenter().Id(), firstEditor);
    EXPECT_NE(second->StampList().Id(), firstStamp);
    // One editor id for each load, although the presenter was asked for several times within them.
    EXPECT_EQ(script->ids.size(), 2u);
    EXPECT_GE(script->disposed, 1);
}

// The list holds the gesture hub off; the scene ending while it is up must not leave the next
// scene without pinches.
TEST_F(CoordSceneTest, LeavingWhileTheItemsUsedListIsUpGivesTheGesturesBack) {
    CoordScene& scene = Open({{std::string(Define::SceneParamNewPost), Post(NewPostType::Avatar)}});
    scene.CoordUsingListPresenter().Model().SetInfo({}, {}, {"R00001-S-001-space01"}, {});
    // Opening the list switches screen input off, and the assertion below makes sure of that
    // first; otherwise finding it on at the end would mean nothing.
    auto opening = scene.UsingListReactions().OpenAsync(false, Tamsine::LayerType::Middle);
    for (int i = 0; i < 600 && !opening.IsCompleted(); ++i) Frames();
    ASSERT_NE(scene.CoordUsingListPresenter().View(), nullptr);
    ASSERT_FALSE(Tamsine::Input::ScreenInput::Enable);
    // Leaves without closing the list, so the cleanup has to come from the scene's ending and not
    // from the close button.
    GoTo(Tamsine::SceneType::Home);
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
    // The view must go as well: one left on the middle layer would lie over the home scene.
    EXPECT_FALSE(op->Layer()->Exists(Tamsine::LayerType::Middle, Tamsine::SubLayerType::CoordView));
}

TEST_F(CoordSceneTest, TheTemplateHoldsBothParentsWhereThePictureCameraLooks) {
    CoordScene& scene = Open({});
    ASSERT_NE(scene.AvatarRoot(), nullptr);
    ASSERT_NE(scene.RoomRoot(), nullptr);
    // Both parents start at one shared point, so an avatar and a room placed at their parents'
    // origin come up in the same spot.
    EXPECT_EQ(scene.AvatarRoot()->position(), Define::DefaultAvatarPos);
    EXPECT_EQ(scene.RoomRoot()->position(), Define::DefaultAvatarPos);
    Engine::GameObject::Create("placed", scene.AvatarRoot());
    Engine::GameObject::Create("placed", scene.RoomRoot());
    // Refresh empties both parents but must keep the parents themselves, which are read again
    // right after. The count is taken two frames later, so a removal that ends with the frame
    // passes too.
    scene.Refresh();
    Frames(2);
    EXPECT_EQ(scene.AvatarRoot()->childCount(), 0u);
    EXPECT_EQ(scene.RoomRoot()->childCount(), 0u);
}

}  // namespace
}  // namespace CoordSceneTests
