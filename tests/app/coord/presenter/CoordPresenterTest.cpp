/*
 * Drives the outfit editor's presenter through a fixture and checks the views it opens, the state
 * it leaves in the model and the event codes it republishes. A typical test opens the editor for a
 * start type, sends a code through Route or from a view through Press, lets frames pass so that
 * pending loads can finish, and then reads the result. Republished pairs collect in the shared
 * `heard` list, which tests clear once the opening is over so that its own codes do not mix with
 * those under test. Where a test opens the editor twice, the first presenter has to be gone before
 * the next Open.
 */
#include "tests/app/coord/presenter/CoordPresenterFixture.h"

#include <gtest/gtest.h>

namespace CoordPresenterTesting {
namespace {

// ---- construction and the camera

TEST_F(CoordPresenterTest, TheCameraRigStandsAboveTheAvatarsAndDrawsIntoThePicturesTexture) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    Tamsine::Post::PostCameraManager* rig = presenter->CameraManager();
    ASSERT_NE(rig, nullptr);
    const Engine::Vector3 position = rig->transform()->localPosition();
    // The position is local, so these values hold relative to the rig's parent, wherever that
    // parent stands in the scene.
    EXPECT_FLOAT_EQ(position.x, 0);
    EXPECT_FLOAT_EQ(position.y, 1005);
    EXPECT_FLOAT_EQ(position.z, -5);
    ASSERT_NE(rig->MainCamera(), nullptr);
    EXPECT_FLOAT_EQ(rig->MainCamera()->orthographicSize(), 8.0f);
    ASSERT_NE(rig->MainRenderTexture(), nullptr);
    EXPECT_EQ(rig->MainRenderTexture()->width(), 750);
    EXPECT_EQ(rig->MainRenderTexture()->height(), 920);
    auto* picture = presenter->CoordAvatarView();
    ASSERT_NE(picture, nullptr);
    // Compares the raw pointers: the view has to show the very texture the camera draws into, and
    // another texture of the same size would fail here.
    EXPECT_EQ(picture->rawAvatarRender->texture(), rig->MainRenderTexture().get());

    // Dispose leaves the presenter object itself alive, so its accessor can still be asked and
    // must answer null. The frames before the checks give the two views time to leave their
    // layers.
    presenter->Dispose();
    Frames(0.1);
    EXPECT_EQ(presenter->CameraManager(), nullptr);
    EXPECT_FALSE(layers->Exists(LayerType::Middle, SubLayerType::CoordList));
    EXPECT_FALSE(layers->Exists(LayerType::Back, SubLayerType::CoordAvatar));
}

// Builds the presenter by hand from an Args that holds the model, both roots and the avatar
// chooser and leaves the remaining members at their defaults.
TEST_F(CoordPresenterTest, AMissingServiceIsRefusedAtConstruction) {
    model = site.Build();
    chooser = std::make_unique<Tamsine::Coord::CoordAvatarSelectPresenter>(Engine::Guid{}, *layers, nullptr, nullptr);
    CoordPresenter::Args args;
    args.model = model.get();
    args.avatarRoot = avatarRoot->transform();
    args.roomRoot = roomRoot->transform();
    args.avatarSelectPresenter = chooser.get();
    // The temporary is created inside the macro, so the exception has to come out of the
    // constructor itself, before an opening could start.
    EXPECT_THROW(CoordPresenter{args}, Engine::ArgumentNullException);
}

// Destroys the presenter between the start of Open and its end. The task belongs to the caller and
// can still be run; it has to complete with false, without a view or a held loading indicator left
// behind.
TEST_F(CoordPresenterTest, ThePresenterGoneWhileOpeningEndsTheOpeningWithoutViews) {
    Build(NewPostType::Avatar);
    // Kept without awaiting, so that the opening is still under way when the presenter is reset.
    auto opening = presenter->Open(EditMode::AvatarOrRoom);
    presenter.reset();
    EXPECT_TRUE(session->RunUntil([&] { return opening.IsCompleted(); }));
    EXPECT_FALSE(opening.Result());
    // A view load that had already begun could still land after the task has ended, so the layers
    // are checked some frames later.
    Frames(0.5);
    EXPECT_FALSE(layers->Exists(LayerType::Middle, SubLayerType::CoordList));
    EXPECT_FALSE(layers->Exists(LayerType::Back, SubLayerType::CoordAvatar));
    EXPECT_EQ(layers->LoadingCount(), 0);
}

// ---- opening per start type

struct StartCase {
    // Becomes the last part of the generated test name, so it has to be unique in the suite and
    // may hold just letters, digits and underscores.
    std::string name;
    // The start type goes to Build alone, while the edit mode goes to both Build and Open.
    NewPostType startType;
    EditMode editMode;
    // The first pair the editor republishes while it opens.
    UiEventPair firstEvent;
    // The view expected on the front layer; None means that no panel is looked up.
    SubLayerType panel;
    // What the model has to hold once the opening is over, which can differ from the start: a
    // start of None ends as Avatar, for example.
    NewPostType postTypeAfter;
    EditMode editModeAfter;
};

// Joins the editor fixture with the parameter interface, so that one test body has both the
// presenter and its row.
class OpenTest : public CoordPresenterTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(OpenTest, EveryStartOpensTheListAndThePictureAndThenItsOwnPanel) {
    const StartCase& param = GetParam();
    // Build and Open are called apart here, because the renderer below can be set only once the
    // model exists and has to be in place before the opening draws with it.
    Build(param.startType, param.editMode);
    // A start on the suggestion panel draws its suggestions; plain pictures keep that quick.
    model->SetAIRenderer([](const Tamsine::Coord::AIData&, Engine::CancellationToken)
                             -> Engine::Task<Tamsine::Coord::Model::TexturePtr> { co_return Engine::Texture2D::Create(8, 8); });
    ASSERT_TRUE(Await(presenter->Open(param.editMode)));
    Frames(0.5);
    // The panel's own load holds the loading indicator until it ends.
    Await(presenter->WaitReuse());
    // Calling front() on an empty vector is undefined, so this check has to stop the test before
    // the next line.
    ASSERT_FALSE(heard.empty());
    // Just the first pair is fixed; others may follow it. The streamed name makes a mismatch
    // readable.
    EXPECT_EQ(heard.front(), param.firstEvent) << Engine::Enums::ToString(heard.front().uiEvent);
    EXPECT_NE(presenter->CoordListView(), nullptr);
    EXPECT_NE(presenter->CoordAvatarView(), nullptr);
    if (param.panel != SubLayerType::None) {
        EXPECT_TRUE(layers->Exists(LayerType::Front, param.panel));
    }
    if (param.panel == SubLayerType::CoordAI) {
        ASSERT_NE(presenter->CoordAIView(), nullptr);
        // Counts the reloads since the panel came up: a second one would mean that the opening
        // filled the panel twice.
        EXPECT_EQ(presenter->CoordAIView()->CallCount("Reload"), 1);
    }
    EXPECT_EQ(model->CurrentPostType(), param.postTypeAfter);
    EXPECT_EQ(model->CurrentEditMode(), param.editModeAfter);
    EXPECT_EQ(layers->LoadingCount(), 0);
    // A post of several pictures writes no working draft while it opens.
    EXPECT_EQ(model->HasTempDraft(), param.startType != NewPostType::Multi);
}

// To read a row, take Multi: the editor first republishes MultiMenu with true, CoordConnect stands
// on the front layer, and the model ends at Room in AvatarOrRoom. It is also the one row that ends
// without a working draft. The last row differs from Avatar just in its edit mode, which has to
// stay Deco.
INSTANTIATE_TEST_SUITE_P(
    StartTypes, OpenTest,
    ::testing::Values(
        StartCase{"None", NewPostType::None, EditMode::AvatarOrRoom, {UiEvent::CategoryAvatar, true},
                  SubLayerType::None, NewPostType::Avatar, EditMode::AvatarOrRoom},
        StartCase{"Avatar", NewPostType::Avatar, EditMode::AvatarOrRoom, {UiEvent::CategoryAvatar, true},
                  SubLayerType::None, NewPostType::Avatar, EditMode::AvatarOrRoom},
        StartCase{"Room", NewPostType::Room, EditMode::AvatarOrRoom, {UiEvent::CategoryRoom, true},
                  SubLayerType::None, NewPostType::Room, EditMode::AvatarOrRoom},
        StartCase{"Theme", NewPostType::Theme, EditMode::AvatarOrRoom, {UiEvent::CategoryTheme, true},
                  SubLayerType::None, NewPostType::Theme, EditMode::AvatarOrRoom},
        // A start on a panel sets no post type: the room's building left Room.
        StartCase{"Choice", NewPostType::Choice, EditMode::Choice, {UiEvent::MenuAI, true}, SubLayerType::CoordAI,
                  NewPostType::Room, EditMode::Choice},
        StartCase{"History", NewPostType::History, EditMode::Log, {UiEvent::MenuLog, true}, SubLayerType::CoordLog,
                  NewPostType::Room, EditMode::Log},
        StartCase{"Multi", NewPostType::Multi, EditMode::AvatarOrRoom, {UiEvent::MultiMenu, true},
                  SubLayerType::CoordConnect, NewPostType::Room, EditMode::AvatarOrRoom},
        StartCase{"Draft", NewPostType::Draft, EditMode::AvatarOrRoom, {UiEvent::DraftList, true}, SubLayerType::None,
                  NewPostType::Room, EditMode::AvatarOrRoom},
        StartCase{"DecoOpensTheFinishScreen", NewPostType::Avatar, EditMode::Deco, {UiEvent::CategoryAvatar, true},
                  SubLayerType::None, NewPostType::Avatar, EditMode::Deco}),
    [](const auto& info) { return info.param.name; });

// Takes both panel starts through the same path: open, confirm, go back, and change to free avatar
// editing.
TEST_F(CoordPresenterTest, ThePanelsOfAPanelStartReachTheListAndThePicture) {
    for (const auto& [startType, panel] : {std::pair{NewPostType::Choice, SubLayerType::CoordAI},
                                           std::pair{NewPostType::History, SubLayerType::CoordLog}}) {
        // The edit mode has to fit the start type: Choice goes with Choice, History with Log.
        ASSERT_TRUE(Open(startType, startType == NewPostType::Choice ? EditMode::Choice : EditMode::Log));
        Frames(0.5);
        // Looked up through the common base class, since the two panels are views of different
        // types.
        auto* view = layers->GetFirst<Tamsine::UI::CoordViewBase>(LayerType::Front, panel);
        ASSERT_NE(view, nullptr);
        // Confirming hands over to the finish presenter: its view has to exist, the avatars in the
        // picture can no longer be moved, and the panel the editor started on has to be gone.
        Route(UiEvent::MenuConfirm);
        Frames(0.3);
        EXPECT_NE(presenter->FinishPresenter().CoordConfirm(), nullptr);
        EXPECT_FALSE(presenter->CoordAvatarView()->AvatarMoverEnabled());
        EXPECT_FALSE(layers->Exists(LayerType::Front, panel));

        // Back from the finish screen to free editing closes it and selects the avatar tab.
        Press(presenter->FinishPresenter().CoordConfirm(), UiEvent::CoordBack);
        // Drops the codes of confirming and going back, so that the comparison below sees the free
        // editing request alone.
        heard.clear();
        Route(UiEvent::MenuCustomAvatar);
        Frames(0.5);
        EXPECT_EQ(presenter->FinishPresenter().CoordConfirm(), nullptr);
        // The tab's code comes first because the tab is selected while MenuCustomAvatar is being
        // handled, and a code is republished after its own handling.
        EXPECT_EQ(HeardCodes(), (std::vector<UiEvent>{UiEvent::CategoryAvatar, UiEvent::MenuCustomAvatar}));
        EXPECT_EQ(presenter->CoordListView()->CurrentCategory(), pb::DRESS);
        EXPECT_EQ(model->CurrentPostType(), NewPostType::Avatar);
        // The next round opens a new editor in the same fixture, so this presenter goes first and
        // the list of heard codes starts empty again.
        presenter.reset();
        heard.clear();
    }
}

TEST_F(CoordPresenterTest, TheAvatarsKeepTheOrderTheyWereAddedIn) {
    // The draft has to be stored before Open, so that the editor finds two avatars to restore.
    SaveTwoAvatarDraft();
    ASSERT_TRUE(Open(NewPostType::Avatar));
    std::vector<std::pair<std::int64_t, std::int32_t>> order;
    for (const auto& data : model->Avatar().Avatars()) order.emplace_back(data->AvatarId, data->Index);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].first, 41);
    EXPECT_EQ(order[1].first, 42);
    // Compares the two indexes with each other and not with fixed values: avatar 41 has to lie
    // before 42, wherever the numbering starts.
    EXPECT_LT(order[0].second, order[1].second);
}

// ---- republishing

TEST_F(CoordPresenterTest, EveryCodeIsRepublishedWithItsFlagAfterItsOwnHandling) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    heard.clear();
    // Codes without a row here, and rows with no view to open.
    const std::vector<UiEvent> codes{UiEvent::None,    UiEvent::Sticker,    UiEvent::Text,
                                     UiEvent::Preset,  UiEvent::AddAvatar,  UiEvent::SaveMulti,
                                     UiEvent::DraftList, UiEvent::SaveDraftInMultiEdit, UiEvent::ShowRoom,
                                     UiEvent::Background, static_cast<UiEvent>(120)};
    // Filled next to the sending, so that a lost, doubled or reordered code shows in a single
    // comparison: 11 codes with 2 flags make 22 pairs.
    std::vector<UiEventPair> expected;
    for (const bool flag : {false, true})
        for (UiEvent code : codes) {
            Route(code, flag);
            expected.push_back({code, flag});
        }
    EXPECT_EQ(heard, expected);
}

TEST_F(CoordPresenterTest, CodesOfTheFinishScreenPassThroughTheFinishPresenterFirst) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    // The finish screen has to be up first, since the code below is sent from its view.
    Route(UiEvent::MenuConfirm);
    heard.clear();
    Press(presenter->FinishPresenter().CoordConfirm(), UiEvent::Sticker);
    EXPECT_EQ(heard, (std::vector<UiEventPair>{{UiEvent::Sticker, false}}));
    // The finish presenter records its calls, so its last entry shows that the code came through
    // it. The comparison above shows that the detour did not republish the code a second time.
    EXPECT_EQ(presenter->FinishPresenter().Calls().back(), "OnUiEvent(Sticker, false)");
}

TEST_F(CoordPresenterTest, SaveDraftWritesTheWorkingDraftAndRebuildsThePagesBeforeTheSceneHearsIt) {
    ASSERT_TRUE(Open(NewPostType::Multi));
    // This start has no pages yet, so pages found later must come from SaveDraft.
    EXPECT_TRUE(model->MultiCoordModel().DraftModels().empty());
    // Written inside the subscription, so it keeps the state at the moment the code is heard. A
    // check after Route could not tell whether the pages were built before or after republishing.
    bool pagesWhenHeard = false;
    auto watch = presenter->UiEventObs().Subscribe([&](const UiEventPair& pair) {
        if (pair.uiEvent == UiEvent::SaveDraft) pagesWhenHeard = !model->MultiCoordModel().DraftModels().empty();
    });
    Route(UiEvent::SaveDraft);
    EXPECT_TRUE(model->HasTempDraft());
    EXPECT_TRUE(pagesWhenHeard);
    // The callback refers to a local variable, so the subscription is ended before that variable
    // goes out of scope.
    watch.Dispose();
}

// ---- the rows

TEST_F(CoordPresenterTest, CloseLeavesOutsideAPostOfSeveralPictures) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    Press(presenter->CoordListView(), UiEvent::Close);
    // In a single picture the code goes straight to the scene's leave handler, with no question
    // asked in between.
    EXPECT_EQ(leaveCalls, 1);
    EXPECT_EQ(Dialogs(), 0);
    // The back key of the item list sends the same code.
    EXPECT_TRUE(layers->OnBack());
    Frames(0.1);
    EXPECT_EQ(leaveCalls, 2);
}

TEST_F(CoordPresenterTest, CloseInAPostOfSeveralPicturesAsksFirstAndDiscardingReopensThePages) {
    ASSERT_TRUE(Open(NewPostType::Multi));
    Route(UiEvent::SaveDraft);
    // The overview is closed beforehand; otherwise finding it at the end would not show that
    // discarding opened it.
    presenter->MultiCoordPreview()->Close(true);
    Route(UiEvent::Close);
    Frames(0.3);
    EXPECT_EQ(leaveCalls, 0);
    ASSERT_EQ(Dialogs(), 1);
    // Keep editing: nothing changes.
    PressDialogButton(1);
    EXPECT_EQ(Dialogs(), 0);
    EXPECT_EQ(presenter->MultiCoordPreview(), nullptr);
    // Discard: the pages are written back and the overview opens again.
    Route(UiEvent::Close);
    Frames(0.3);
    // Button 0 discards, while button 1 above kept editing.
    PressDialogButton(0);
    EXPECT_EQ(Dialogs(), 0);
    ASSERT_NE(presenter->MultiCoordPreview(), nullptr);
    EXPECT_EQ(presenter->MultiCoordPreview()->LastCall("Setup"), "Setup(1, 0, 1)");
    EXPECT_EQ(leaveCalls, 0);
}

TEST_F(CoordPresenterTest, ChangeAvatarSwitchesToTheOtherAvatarAndSaysSo) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    // Remembered for comparison, so that the test does not depend on which avatar the editor
    // starts with.
    const std::int64_t before = model->Avatar().CurrentMyAvatarData()->AvatarId;
    Press(presenter->CoordListView(), UiEvent::ChangeAvatar);
    Frames(0.2);
    EXPECT_NE(model->Avatar().CurrentMyAvatarData()->AvatarId, before);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"GLIMMを入れ替えました"});
    EXPECT_EQ(presenter->CoordListView()->CallCount("ShowAvatarName"), 1);
    EXPECT_EQ(HeardCodes().back(), UiEvent::ChangeAvatar);
}

TEST_F(CoordPresenterTest, ChangeAvatarWithOneAvatarChangesNothing) {
    // Has to come before Open, which builds the model, so that avatar 41 is the one avatar it
    // knows.
    site.SetAvatars({{41, {}}});
    ASSERT_TRUE(Open(NewPostType::Avatar));
    heard.clear();
    // The list hides the button then; the code may still come by another way.
    EXPECT_FALSE(presenter->CoordListView()->avatarChangeBtn->activeSelf());
    Route(UiEvent::ChangeAvatar);
    Frames(0.2);
    EXPECT_EQ(model->Avatar().CurrentMyAvatarData()->AvatarId, 41);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(presenter->CoordListView()->CallCount("ShowAvatarName"), 0);
    EXPECT_EQ(heard, (std::vector<UiEventPair>{{UiEvent::ChangeAvatar, false}}));
}

TEST_F(CoordPresenterTest, BackgroundTwiceRestoresTheLightBackground) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    auto* list = presenter->CoordListView();
    auto* picture = presenter->CoordAvatarView();
    // Light is the starting state the steps below count from: the first press has to darken, the
    // second to restore.
    ASSERT_TRUE(list->BgLight());
    ASSERT_TRUE(picture->IsWhite());
    Press(list, UiEvent::Background);
    // Presenter, list and picture are asked separately, because one of them left behind would show
    // a light part beside a dark one.
    EXPECT_FALSE(presenter->IsLightBg());
    EXPECT_FALSE(list->BgLight());
    EXPECT_FALSE(picture->IsWhite());
    Press(list, UiEvent::Background);
    EXPECT_TRUE(list->BgLight());
    EXPECT_TRUE(picture->IsWhite());
}

TEST_F(CoordPresenterTest, TheThemeTabStretchesThePictureBy62AndTheOtherTabsRestoreIt) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    auto* list = presenter->CoordListView();
    auto* picture = presenter->CoordAvatarView();
    struct Step {
        UiEvent tab;
        float stretch;
        pb::ItemCategory category;
        NewPostType postType;
    };
    // The theme tab comes twice to show that the stretch is set and not added up: the second visit
    // has to read 62 again, not 124. The avatar and the room tab follow one visit each, so both
    // have to bring it back to 0.
    for (const Step& step : {Step{UiEvent::CategoryTheme, 62, pb::THEME_ALL, NewPostType::Theme},
                             Step{UiEvent::CategoryAvatar, 0, pb::DRESS, NewPostType::Avatar},
                             Step{UiEvent::CategoryTheme, 62, pb::THEME_ALL, NewPostType::Theme},
                             Step{UiEvent::CategoryRoom, 0, pb::SPACE, NewPostType::Room}}) {
        Press(list, step.tab);
        const std::string tab = Engine::Enums::ToString(step.tab);
        EXPECT_FLOAT_EQ(picture->Stretch(), step.stretch) << tab;
        EXPECT_FLOAT_EQ(list->BgHeight(), step.stretch) << tab;
        // The list and the model keep the category separately and have to agree after a tab
        // change, or the grid would show items of another tab than the one being edited.
        EXPECT_EQ(list->CurrentCategory(), step.category) << tab;
        EXPECT_EQ(model->CurrentCategory(), step.category) << tab;
        EXPECT_EQ(model->CurrentPostType(), step.postType) << tab;
        EXPECT_EQ(model->CurrentEditMode(), EditMode::AvatarOrRoom) << tab;
    }
}

TEST_F(CoordPresenterTest, TheItemListShowsTheKeptSortAndACategoryRefreshReloadsTheThemeTab) {
    using Tamsine::Filter::FilterDefine;
    // With nothing kept the list shows the default labels.
    ASSERT_TRUE(Open(NewPostType::Avatar));
    EXPECT_EQ(presenter->CoordListView()->LastCall("SetupFilter"), "SetupFilter(false, 入手順-新, すべてのレアリティ, )");
    // The presenter works on the model through a pointer in its Args, so it has to be destroyed
    // before the model.
    presenter.reset();
    model.reset();
    Frames(0.5);

    // Stored while no editor exists, so that the next Open has to pick it up as the kept sort.
    site.db->CoordItemSortAccessor().SetData({{FilterDefine::SortType::Release, FilterDefine::Sort::Asc}});
    ASSERT_TRUE(Open(NewPostType::Avatar));
    auto* list = presenter->CoordListView();
    ASSERT_NE(list, nullptr);
    // Release with Asc gives this label. The filter presenter's model and the list's SetupFilter
    // call are both checked, since the kept sort has to reach the view as well.
    EXPECT_EQ(presenter->FilterPresenter().Model().GetSortText(), "リリース順-新");
    EXPECT_NE(list->LastCall("SetupFilter").find("リリース順-新"), std::string::npos) << list->LastCall("SetupFilter");
    // Free theme editing refreshes the category: the theme tab's list, then the grid.
    list->ClearCalls();
    Route(UiEvent::MenuCustomTheme);
    // Lower bounds are enough: the calls of the opening were cleared above, so one call of either
    // kind must come from the refresh.
    EXPECT_GE(list->CallCount("ReloadThemeList"), 1);
    EXPECT_GE(list->CallCount("UpdateList"), 1);
}

TEST_F(CoordPresenterTest, TheMenuOpensOnceAndSwitchesScreenGesturesOffWhileOpen) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    // The second request finds the menu already up. It still has to report true, though with the
    // other flag, and must not add a second menu.
    EXPECT_TRUE(Await(presenter->OpenMenu(false)));
    EXPECT_TRUE(Await(presenter->OpenMenu(true)));
    Frames(0.3);
    EXPECT_EQ(layers->GetAll<Tamsine::UI::CoordMenu>(LayerType::Front, SubLayerType::CoordMenu).size(), 1u);
    auto* menu = presenter->CoordMenuView();
    ASSERT_NE(menu, nullptr);
    // The menu carries the picture without decorations.
    EXPECT_EQ(menu->LastCall("Setup"), "Setup(false, false, false, 新しいコーデ, true, 0, 0)");
    EXPECT_EQ(menu->CallCount("SetCloseBackButton"), 1);
    // The switch is static, so a menu that left it off would also silence the gestures of later
    // screens.
    EXPECT_FALSE(Tamsine::Input::ScreenInput::Enable);
    // A code from the menu reaches the router: free room editing closes the menu and selects the
    // room tab, which is heard first.
    heard.clear();
    Press(menu, UiEvent::MenuCustomRoom);
    EXPECT_EQ(HeardCodes(), (std::vector<UiEvent>{UiEvent::CategoryRoom, UiEvent::MenuCustomRoom}));
    EXPECT_EQ(model->CurrentPostType(), NewPostType::Room);
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
    EXPECT_EQ(presenter->CoordMenuView(), nullptr);
}

TEST_F(CoordPresenterTest, MenuAITappedInASinglePictureGoesThroughTheEditEndCheck) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    heard.clear();
    // The menu has to be opened first, because the next code is sent from its view.
    Press(presenter->CoordListView(), UiEvent::MainMenu);
    Press(presenter->CoordMenuView(), UiEvent::MenuAI);
    // The check is counted and its continuation waits in pendingEditEnd, so the test plays the
    // user's answer by calling it or leaving it alone.
    EXPECT_EQ(editEndChecks, 1);
    // The user keeps editing: no panel, yet the code was republished.
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::CoordAI));
    EXPECT_EQ(HeardCodes(), (std::vector<UiEvent>{UiEvent::MainMenu, UiEvent::MenuAI}));
    // The user ends the edit: the panel opens.
    ASSERT_TRUE(pendingEditEnd);
    pendingEditEnd();
    Frames(0.5);
    EXPECT_NE(presenter->CoordAIView(), nullptr);
    EXPECT_EQ(model->CurrentEditMode(), EditMode::Choice);
}

TEST_F(CoordPresenterTest, MenuLogAsksForTheAvatarFirstAndBackingOutChangesNothing) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    const std::int64_t avatarBefore = model->DefaultAvatarId();
    Route(UiEvent::MenuLog);
    // The log goes through the same check as the suggestions, and the chooser comes up once the
    // edit has been ended.
    ASSERT_TRUE(pendingEditEnd);
    pendingEditEnd();
    Frames(0.5);
    ASSERT_NE(Chooser(), nullptr);
    Tap(Chooser()->backButton.Get());
    Frames(0.5);
    EXPECT_EQ(presenter->CoordLogView(), nullptr);
    // The avatar and the edit mode may change only after a choice, so backing out has to find both
    // as they were.
    EXPECT_EQ(model->DefaultAvatarId(), avatarBefore);
    EXPECT_EQ(model->CurrentEditMode(), EditMode::AvatarOrRoom);

    Route(UiEvent::MenuLog);
    pendingEditEnd();
    Frames(0.5);
    // Index 1 is avatar 42, so the default avatar moves from its old value and the log opens for
    // the new one.
    Choose(1);
    EXPECT_EQ(model->DefaultAvatarId(), 42);
    EXPECT_NE(presenter->CoordLogView(), nullptr);
    EXPECT_EQ(model->CurrentEditMode(), EditMode::Log);
}

TEST_F(CoordPresenterTest, ReturnToHomeDropsTheWorkingDraftsBeforeTheSceneLeaves) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    ASSERT_TRUE(model->HasTempDraft());
    Route(UiEvent::ReturnToHome);
    EXPECT_EQ(homeCalls, 1);
    // Holds what was found at the moment of the home call. Asking the model after Route could not
    // show that the drafts went before the scene left.
    EXPECT_FALSE(draftsAtHome);
}

// ---- the new-post menu of a post of several pictures

TEST_F(CoordPresenterTest, TheNewPostMenuStartsAPageWithTheChosenAvatar) {
    ASSERT_TRUE(Open(NewPostType::Multi));
    Await(presenter->OpenNewPostMenu(0));
    Await(presenter->OpenNewPostMenu(0));
    Frames(0.3);
    auto menus = layers->GetAll<Tamsine::UI::NewPostView>(LayerType::Front, SubLayerType::NewPostView);
    ASSERT_EQ(menus.size(), 1u);
    // A post of several pictures cannot contain another one, so this button has to be hidden.
    EXPECT_FALSE(menus[0]->TypeButton(NewPostType::Multi)->gameObject()->activeSelf());
    heard.clear();
    Tap(menus[0]->TypeButton(NewPostType::Avatar));
    Frames(0.5);
    ASSERT_NE(Chooser(), nullptr);
    Choose(1);
    EXPECT_EQ(model->DefaultAvatarId(), 42);
    EXPECT_EQ(HeardCodes(), (std::vector<UiEvent>{UiEvent::CategoryAvatar, UiEvent::MenuCustomAvatar}));
    // HeardCodes leaves out the flags, so the last pair is compared whole: a choice in this menu
    // republishes its code with true.
    EXPECT_EQ(heard.back(), (UiEventPair{UiEvent::MenuCustomAvatar, true}));
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::NewPostView));
    EXPECT_EQ(presenter->MultiCoordPreview(), nullptr);
}

TEST_F(CoordPresenterTest, ATapOutsideTheChooserClosesTheNewPostMenuWithoutAChoice) {
    ASSERT_TRUE(Open(NewPostType::Multi));
    Await(presenter->OpenNewPostMenu(0));
    Frames(0.3);
    auto* menu = layers->GetFirst<Tamsine::UI::NewPostView>(LayerType::Front, SubLayerType::NewPostView);
    const std::int64_t avatarBefore = model->DefaultAvatarId();
    heard.clear();
    Tap(menu->TypeButton(NewPostType::Choice));
    Frames(0.5);
    ASSERT_NE(Chooser(), nullptr);
    // Plays the tap outside the chooser. It has to take the menu behind down as well, without a
    // code and without a change of avatar.
    Chooser()->OnBackInternal(true);
    Frames(0.5);
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::NewPostView));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(model->DefaultAvatarId(), avatarBefore);
}

// ---- network errors

TEST_F(CoordPresenterTest, ANetworkErrorWhileTheEditEndDialogIsOpenLeavesOneDialog) {
    ASSERT_TRUE(Open(NewPostType::Avatar));
    Route(UiEvent::MenuAI);
    Frames(0.3);
    ASSERT_EQ(Dialogs(), 1);
    const auto error = Brivel::Net::GrpcClientException::CreateNotReachable();
    // Both error streams report the same failure.
    presenter->OnNetworkError(*error);
    // Follows before any frame has passed, so the pair has to count as one failure and reach the
    // finish presenter once.
    presenter->OnNetworkError(*error);
    Frames(0.3);
    EXPECT_EQ(Dialogs(), 1);
    EXPECT_EQ(editEndChecks, 1);
    // A reference, so the count below also sees calls recorded later.
    const auto& calls = presenter->FinishPresenter().Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnNetworkError"), 1);
    // A later failure is heard again.
    presenter->OnNetworkError(*error);
    // Frames have passed since the pair above, so this call is not folded into it and the count
    // goes from 1 to 2.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnNetworkError"), 2);
}

}  // namespace
}  // namespace CoordPresenterTesting
