/*
 * Runs the outfit editor: opens its views over a shared model, turns view events into model
 * changes, and redraws the views from the model. Opening builds avatars, then the room, then the
 * item list and the picture, and last raises the event of the chosen start type. Events from the
 * list, the menu and the finish presenter meet in one switch, which handles them and then reports
 * them to outside subscribers. Work that waits runs in coroutines given a shared flag beside the
 * presenter pointer, and they test that flag after a wait before touching the presenter again.
 * Disposal closes the views and cancels what is still waiting.
 */
#include "app/coord/presenter/CoordPresenter.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "app/coord/Define.h"
#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/filter/FilterModel.h"
#include "app/filter/FilterPresenter.h"
#include "app/master/ISettingMaster.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/post/Define.h"
#include "app/post/PostCameraManager.h"
#include "app/savedata/draft/ICoordDraftAccessor.h"
#include "app/savedata/draft/PostDraftAccessor.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/coord/CoordAI.h"
#include "app/ui/coord/CoordAdjust.h"
#include "app/ui/coord/CoordAvatar.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordLog.h"
#include "app/ui/coord/CoordMenu.h"
#include "app/ui/coord/MultiCoordPreviewView.h"
#include "app/ui/home/NewPostView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Coord {

// Every awaited task here is named first: g++ 12 destroys the temporaries of a co_await
// expression twice.

namespace {

constexpr const char* AvatarChangedToast = "GLIMMを入れ替えました";
constexpr const char* MultiCancelTitle = "コーデ作成をキャンセルしますか？";
constexpr const char* MultiCancelBody = "編集内容を破棄し\nスライドコーデ画面に戻ります";

// The editor event a type chosen in the new-post menu raises.
UiEvent EventOfNewPostType(UI::NewPostType type) {
    // Draft has no case here and yields None, because it belongs to the start panel and not to the
    // editor; StartPanelEvent is where it gets an event.
    switch (type) {
        case UI::NewPostType::Avatar: return UiEvent::MenuCustomAvatar;
        case UI::NewPostType::Room: return UiEvent::MenuCustomRoom;
        case UI::NewPostType::Choice: return UiEvent::MenuAI;
        case UI::NewPostType::History: return UiEvent::MenuLog;
        case UI::NewPostType::Theme: return UiEvent::MenuCustomTheme;
        case UI::NewPostType::Multi: return UiEvent::MultiMenu;
        default: return UiEvent::None;
    }
}

// The start panel's event of a start type that opens on a panel, else None.
UiEvent StartPanelEvent(UI::NewPostType type) {
    // Avatar, Room and Theme yield None on purpose: OpenCore then falls through to its own
    // branches, which raise the MenuCustom events. Choice, History and Multi give the same event
    // here as in EventOfNewPostType, so a change to one mapping probably concerns the other.
    switch (type) {
        case UI::NewPostType::Choice: return UiEvent::MenuAI;
        case UI::NewPostType::History: return UiEvent::MenuLog;
        case UI::NewPostType::Multi: return UiEvent::MultiMenu;
        case UI::NewPostType::Draft: return UiEvent::DraftList;
        default: return UiEvent::None;
    }
}

}  // namespace

// Checks the required services, wraps the way home, builds the camera rig and then the two helper
// presenters. Services not checked here, such as the tutorial presenter, the draft accessor or the
// campaign master, may be null and are tested where they are used.
CoordPresenter::CoordPresenter(Args given)
    : args(std::move(given)),
      disposable(std::make_shared<Engine::CompositeDisposable>()),
      tokenSource(std::make_unique<Engine::CancellationTokenSource>()) {
    if (!args.model) throw Engine::ArgumentNullException("model");
    if (!args.layerHandler) throw Engine::ArgumentNullException("layerHandler");
    if (!args.avatarSelectPresenter) throw Engine::ArgumentNullException("avatarSelectPresenter");
    if (!args.avatarRoot) throw Engine::ArgumentNullException("avatarRoot");
    if (!args.roomRoot) throw Engine::ArgumentNullException("roomRoot");
    // Going home drops the outfit's working drafts first.
    Model* model = args.model;
    // The old action is moved into the wrapper before the wrapper is assigned over it. After this
    // args.returnToHome is always callable, even if the caller gave none, which is why the
    // ReturnToHome row calls it without the test that leaveCoord gets.
    args.returnToHome = [model, sceneAction = std::move(args.returnToHome)] {
        model->DeleteTempDraftAll();
        if (sceneAction) sceneAction();
    };
    // Must come before the finish services are filled in: they copy the pointer CameraManager()
    // returns, and that is null until the rig exists.
    CreateAvatarCamera();
    filterPresenter = std::make_unique<Tamsine::Filter::FilterPresenter>(*args.layerHandler, args.itemMaster);
    CoordFinishPresenter::Services finishServices;
    finishServices.sceneHandler = args.sceneHandler;
    finishServices.assetHandler = args.assetHandler;
    finishServices.avatarSelectPresenter = args.avatarSelectPresenter;
    finishServices.itemMaster = args.itemMaster;
    finishServices.itemDetailService = args.itemDetailService;
    finishServices.tagCampaignMaster = args.tagCampaignMaster;
    finishServices.hashTagService = args.hashTagService;
    finishServices.stampPresenter = args.stampPresenter;
    finishServices.stampModel = args.stampModel;
    finishServices.tutorialPresenter = args.tutorialPresenter;
    finishServices.initShopData = args.initShopData;
    finishServices.cameraManager = CameraManager();
    finishServices.avatarRoot = args.avatarRoot;
    finishServices.roomRoot = args.roomRoot;
    finishServices.trackEventCountAccessor = args.trackEventCountAccessor;
    finishServices.temporaryData = args.temporaryData;
    finishServices.usingListReactions = args.usingListReactions;
    finishServices.usingListModel = args.usingListModel;
    finishServices.coordHashtagSearchPresenter = args.coordHashtagSearchPresenter;
    finishServices.isSecondAvatarTutorial = args.isSecondAvatarTutorial;
    coordFinishPresenter =
        std::make_unique<CoordFinishPresenter>(*args.model, *args.layerHandler, std::move(finishServices));
    // The handler holds its own reference to the flag, so it can still read it after the presenter
    // is gone. Each subscription in this class that calls back into the presenter follows this
    // pattern: test the flag first, then use this.
    std::shared_ptr<bool> living = alive;
    disposable->Add(coordFinishPresenter->UiEventObs().Subscribe([this, living](const UiEventPair& pair) {
        if (*living) OnUiEvent(pair.uiEvent, pair.isInitialized).Forget();
    }));
    // A sort the user chose to keep; the defaults otherwise.
    if (args.itemSortAccessor) filterPresenter->LoadSavedSort(*args.itemSortAccessor);
}

// Dispose runs while the flag is still true, so callbacks raised by closing views pass their alive
// test and are stopped by the disposed field instead. The flag turns false last, for coroutines
// and handlers that outlive the object. A presenter can therefore be disposed and still alive, and
// code that may run in between has to test both.
CoordPresenter::~CoordPresenter() {
    Dispose();
    *alive = false;
}

void CoordPresenter::CreateAvatarCamera() {
    // A rig that is still alive is kept, so a second call changes nothing.
    if (cameraObject) return;
    Engine::GameObject* rig = Engine::GameObject::Create("CameraManager");
    auto* manager = rig->AddComponent<Post::PostCameraManager>();
    manager->Init(rig->transform(), &Post::Define::CreatePostRenderTexture);
    manager->SetCameraPosition({0, 0, 0});
    manager->SetOrthographicSize(Define::DefaultOrthoSize);
    // The avatars stand 1000 units above the origin, apart from other pictures.
    rig->transform()->SetLocalPosition(Define::DefaultAvatarPos + Define::DefaultCameraOffset);
    // Both are kept as object references and not as plain pointers, so that Get() can be tested in
    // Dispose before the rig is destroyed.
    cameraObject = Engine::ObjectRef<Engine::GameObject>(rig);
    cameraManager = Engine::ObjectRef<Post::PostCameraManager>(manager);
}

// These accessors go through OpenOrNull, so callers must expect null whenever the view is not
// open, and should ask again after a wait instead of keeping the pointer.
UI::CoordList* CoordPresenter::CoordListView() const { return OpenOrNull(coordList); }
UI::CoordAvatar* CoordPresenter::CoordAvatarView() const { return OpenOrNull(coordAvatar); }
UI::CoordMenu* CoordPresenter::CoordMenuView() const { return OpenOrNull(coordMenu); }
UI::CoordAI* CoordPresenter::CoordAIView() const { return OpenOrNull(coordAI); }
UI::CoordLog* CoordPresenter::CoordLogView() const { return OpenOrNull(coordLog); }
UI::MultiCoordPreviewView* CoordPresenter::MultiCoordPreview() const { return OpenOrNull(multiCoordPreviewView); }
Post::PostCameraManager* CoordPresenter::CameraManager() const { return cameraManager.Get(); }

// ---- opening

Engine::Task<bool> CoordPresenter::Open(EditMode editMode) { return OpenCore(alive, this, editMode); }

// Takes the flag and the presenter as parameters because a member coroutine would reach everything
// through this, which may be gone after any co_await. Returns false if the presenter went away or
// no room was built, and true once the editor stands. Failures while building the avatars or the
// room are thrown on to the caller.
Engine::Task<bool> CoordPresenter::OpenCore(std::shared_ptr<bool> alive, CoordPresenter* self, EditMode editMode) {
    // The loading display is tied to this scope, so every way out of the coroutine, by co_return
    // or by exception, releases it.
    Engine::Disposable loading = self->args.layerHandler->LoadingScope();
    ScopeRelease release{loading};
    Model& model = *self->args.model;

    // The presenter may go while the avatars or the room are built; the opening then just ends.
    std::exception_ptr failure;
    bool complete = false;
    auto awaited1 = model.CreateMyAvatarAsync(self->args.avatarRoot);
    try {
        complete = co_await awaited1;
    } catch (...) {
        failure = std::current_exception();
    }
    // The flag is tested before the stored exception is rethrown: if the presenter was destroyed
    // during the wait, the failure is dropped and the opening ends quietly with false.
    if (!*alive) co_return false;
    if (failure) std::rethrow_exception(failure);
    // An incomplete avatar build is not an error. The user gets a three-second toast and the
    // opening goes on.
    if (!complete) self->args.layerHandler->AddTopToast(ShortItemsToast, 3.0f).Forget();
    model.Avatar().ShowCurrentAvatarOnly();
    model.InitializeAccessoryList();
    model.UpdateSelectStatus(true);
    model.SetOpponentItem();
    if (model.IsMix()) {
        // The collaborator has to be in the avatar list before OrderAvatars numbers it, so this
        // wait cannot move below that call.
        auto collaborating = self->CreateCollaboratorAsync();
        co_await collaborating;
        if (!*alive) co_return false;
    }
    self->OrderAvatars();

    auto awaited2 = model.CreateRoomAsync(self->args.roomRoot, self->tokenSource->Token());
    try {
        co_await awaited2;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive) co_return false;
    if (failure) std::rethrow_exception(failure);
    if (!model.Room()) co_return false;

    const UI::NewPostType startType = model.DefaultMenuType();
    // A new avatar post starts from the user's reset switches, without an undo step.
    // A reset that fails leaves the stored outfit on; the editor still opens.
    if (model.PostSetting().ResetCoord && !model.HasTempDraft() && startType == UI::NewPostType::Avatar) {
        auto resetting = model.ResetItems(false, true);
        try {
            co_await resetting;
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning(std::string("The new outfit could not start reset: ") + error.what());
        }
        if (!*alive) co_return false;
    }
    // A Multi start opens on the page preview, so there is no single outfit to prepare or store
    // yet. For other starts the first working draft is written here, but an existing one is left
    // untouched so that resumed edits are not overwritten.
    if (startType != UI::NewPostType::Multi) {
        model.PreparingDeco();
        if (!model.HasTempDraft()) model.SavePostTempDraftData();
    }

    // Every start opens the item list and the picture, so that the rows reached from a start
    // panel find both; a start panel opens over them.
    {
        auto awaited3 = OpenCoordList(alive, self);
        co_await awaited3;
    }
    if (!*alive) co_return false;
    {
        auto awaited4 = OpenCoordAvatar(alive, self);
        co_await awaited4;
    }
    if (!*alive) co_return false;
    // Comes after both views are open, since changing the category works on the list and the
    // picture. DRESS matches the category OpenCoordList has just shown in the list.
    self->ChangeCategory(pb::DRESS);
    if (model.IsMix() || model.IsMashup()) {
        auto roomTaking = self->ChangeCollabMode();
        co_await roomTaking;
        if (!*alive) co_return false;
    }

    // The start event is raised with isInitialized true, which makes the MenuAI and MenuLog rows
    // open their panels without asking checkEditEnd. Those two rows start the panel and do not
    // wait for it, while the MultiMenu row does wait. DraftList has no row of its own and is just
    // passed on to the subscribers.
    if (const UiEvent startEvent = StartPanelEvent(startType); startEvent != UiEvent::None) {
        {
            auto awaited5 = self->OnUiEvent(startEvent, true);
            co_await awaited5;
        }
        if (!*alive) co_return false;
    } else if (startType == UI::NewPostType::Avatar) {
        {
            auto awaited6 = self->OnUiEvent(UiEvent::MenuCustomAvatar, true);
            co_await awaited6;
        }
    } else if (startType == UI::NewPostType::Room) {
        {
            auto awaited7 = self->OnUiEvent(UiEvent::MenuCustomRoom, true);
            co_await awaited7;
        }
    } else if (startType == UI::NewPostType::Theme) {
        {
            auto awaited8 = self->OnUiEvent(UiEvent::MenuCustomTheme, true);
            co_await awaited8;
        }
    }
    if (!*alive) co_return false;

    // Start events can change the edit mode: CategoryRow sets AvatarOrRoom. With an Avatar start
    // and Deco requested, the mode is AvatarOrRoom at this point, and this call puts Deco back
    // before the confirm screen opens. The call after the switch does the same for what the switch
    // itself raises, and it also covers a start type of None.
    if (startType != UI::NewPostType::None) model.UpdateEditMode(editMode);
    switch (editMode) {
        case EditMode::Deco:
            self->CloseMenuLayer();
            if (UI::CoordAvatar* picture = self->CoordAvatarView()) picture->SetAvatarMoverEnable(false);
            {
                auto awaited9 = OpenConfirm(alive, self);
                co_await awaited9;
            }
            break;
        case EditMode::Choice:
            {
                auto awaited10 = OpenCoordAI(alive, self);
                co_await awaited10;
            }
            // A start on the suggestion panel has loaded it through its start event.
            if (*alive && startType != UI::NewPostType::Choice) self->LoadAIData();
            break;
        case EditMode::Log:
            {
                auto awaited11 = OpenCoordLog(alive, self);
                co_await awaited11;
            }
            break;
        case EditMode::AvatarOrRoom:
            // With any other start type the start event has already chosen what to show. With None
            // nothing has, so the avatar row is opened here.
            if (startType == UI::NewPostType::None) {
                auto awaited12 = self->OnUiEvent(UiEvent::MenuCustomAvatar, true);
                co_await awaited12;
            }
            break;
    }
    if (!*alive) co_return false;
    model.UpdateEditMode(editMode);

    // Without an open list there is no close button to set, and no list token for the tutorial
    // wait either.
    if (UI::CoordList* list = self->CoordListView()) {
        list->SetActiveCloseButton(!self->args.isSecondAvatarTutorial);
        self->StartTutorialWait();
    }
    co_return true;
}

// The avatars keep the order they were added in: the user's own first, then the source post's.
void CoordPresenter::OrderAvatars() {
    // Index becomes the position in the list: with two avatars of the user and one from the source
    // post, they get 0, 1 and 2. RefreshIndex runs after the loop, once every entry has its new
    // number.
    CoordAvatarModel& avatars = args.model->Avatar();
    std::int32_t order = 0;
    for (const auto& data : avatars.Avatars()) data->Index = order++;
    avatars.RefreshIndex();
}

Engine::Task<void> CoordPresenter::OpenCoordList(std::shared_ptr<bool> alive, CoordPresenter* self) {
    auto awaited13 = self->args.layerHandler->AddAsync<UI::CoordList>(LayerType::Middle, SubLayerType::CoordList,
                                                                           {}, self->disposable);
    auto* list = co_await awaited13;
    // Two separate cases end the opening here: the presenter went away during the wait, or the
    // layer gave no view. The flag is tested first, because coordList may not be written once the
    // presenter is gone.
    if (!*alive || !list) co_return;
    self->coordList = Engine::ObjectRef<UI::CoordList>(list);
    Model& model = *self->args.model;
    Model* modelRef = &model;
    // The list holds no item data. It asks the model for a row by index, so after the model's
    // display list changes the list has to be told the new count, which CategoryRefresh does.
    list->SetupList([modelRef](std::int32_t index) { return modelRef->GetData(index); },
                    model.IsMix() || model.IsMashup());
    const Tamsine::Filter::FilterModel& filter = self->filterPresenter->Model();
    list->SetupFilter(filter.IsChanged(), filter.GetSortText(), filter.GetRarityFilterText(), filter.SearchText());
    list->SetupCategory(model.GetCategoryBadgeStatuses(),
                        [modelRef](pb::ItemCategory category) { return modelRef->GetCountByCategory(category); });
    list->ChangeCategory(pb::AVATAR, pb::DRESS);
    // Switching needs a second avatar of the user, so with one avatar the button stays hidden.
    // Avatars from a source post do not appear in this count.
    list->ShowAvatarChangeButton(model.UserAvatarCount() >= 2);
    Engine::ObjectRef<UI::CoordList> listRef(list);
    // This subscription lives in the presenter's own disposable and can outlast the list, so it
    // goes through a reference and does nothing once the list is closed.
    self->disposable->Add(model.GetOpponentIconTex().Subscribe([listRef](const Model::TexturePtr& icon) {
        if (UI::CoordList* open = OpenOrNull(listRef)) open->SetAvatarChangeButtonIcon(icon);
    }));
    if (self->args.initShopData || self->args.isSecondAvatarTutorial) list->HideMenuButton();
    // Comes last, so the setup calls above run before any handler is attached; a category the list
    // emitted during its setup would not reach ChangeCategory.
    self->SubscribeCoordList(*list);
}

// Connects the list's events to the presenter and gathers the subscriptions in one group with two
// ends: the list closing, or the presenter being disposed. It also creates the token source that
// StartTutorialWait needs, so the list must be opened before that wait is started.
void CoordPresenter::SubscribeCoordList(UI::CoordList& list) {
    listTokenSource = std::make_unique<Engine::CancellationTokenSource>();
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    // The group is added through a small disposable of its own, so that the list's closing can end
    // the group early without disposing anything else the presenter holds.
    disposable->Add(Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); }));
    Model* model = args.model;
    std::shared_ptr<bool> living = alive;
    subscriptions->Add(list.SelectObservable().Subscribe([this, living](const std::pair<std::string, bool>& tap) {
        if (*living) OnSelect(tap.first, tap.second);
    }));
    subscriptions->Add(list.IndexObservable().Subscribe([this, living](const std::int32_t& index) {
        if (*living) OnThemeListScroll(index);
    }));
    subscriptions->Add(list.CategoryObservable().Subscribe([this, living](const pb::ItemCategory& category) {
        if (*living) ChangeCategory(category);
    }));
    subscriptions->Add(list.SortObservable().Subscribe([this, living](const Engine::Rx::Unit&) {
        if (*living) OpenSortDialog();
    }));
    subscriptions->Add(list.RarityObservable().Subscribe([this, living](const Engine::Rx::Unit&) {
        if (*living) OpenRarityFilterDialog();
    }));
    subscriptions->Add(list.SearchObservable().Subscribe([this, living](const Engine::Rx::Unit&) {
        if (*living) OpenSearchDialog();
    }));
    subscriptions->Add(list.ClearObservable().Subscribe([this, living](const Engine::Rx::Unit&) {
        if (*living) ClearCondition();
    }));
    subscriptions->Add(list.ChangeEquipListSiblingIndexObs().Subscribe(
        [this, living](const std::pair<std::int32_t, std::int32_t>& fromTo) {
            if (*living) ChangeEquipListIndex(fromTo);
        }));
    subscriptions->Add(list.UiEventObservable().Subscribe([this, living](const UiEvent& uiEvent) {
        if (*living) OnUiEvent(uiEvent, false).Forget();
    }));
    subscriptions->Add(
        list.IsSwipeProcessingObs().Subscribe([model](const bool& processing) { model->IsSwipeProcessing = processing; }));
    subscriptions->Add(list.OnViewItemObservable().Subscribe(
        [model](const std::vector<std::string>& itemIds) { model->RemoveNewGetItem(itemIds); }));
    Engine::ObjectRef<UI::CoordList> listRef(&list);
    // The undo streams belong to the model, which does not end when the list closes. Placing them
    // in the list's group is what stops them from driving the buttons of a closed list.
    subscriptions->Add(model->UndoObservable().Subscribe([this, living](const std::pair<bool, bool>& status) {
        if (*living) OnHistoryButton(status);
    }));
    subscriptions->Add(model->DecoUndoObservable().Subscribe([this, living](const std::pair<bool, bool>& status) {
        if (*living) OnDecoHistoryButton(status);
    }));
    subscriptions->Add(isLightBg.Subscribe([listRef](const bool& light) {
        if (UI::CoordList* open = OpenOrNull(listRef)) open->SetBgLight(light);
    }));
    // The subscriptions end with the item list.
    subscriptions->Add(list.ClosingObservable().Subscribe([subscriptions, source = listTokenSource.get()](const bool& closing) {
        if (!closing) return;
        source->Cancel();
        subscriptions->Dispose();
    }));
}

Engine::Task<void> CoordPresenter::OpenCoordAvatar(std::shared_ptr<bool> alive, CoordPresenter* self) {
    auto awaited14 = self->args.layerHandler->AddAsync<UI::CoordAvatar>(
        LayerType::Back, SubLayerType::CoordAvatar, {}, self->disposable);
    auto* picture = co_await awaited14;
    if (!*alive || !picture) co_return;
    self->coordAvatar = Engine::ObjectRef<UI::CoordAvatar>(picture);
    // The picture is laid out from the height the list takes up, which is why OpenCore opens the
    // list first. If the list is not open, 0 is passed.
    const UI::CoordList* list = self->CoordListView();
    picture->Setup(self->CameraManager(), self->args.layerHandler->RealCanvasSize(), list ? list->GetListSize() : 0);
    Engine::ObjectRef<UI::CoordAvatar> pictureRef(picture);
    // The background flag drives two views: the picture here, and the list through its own
    // subscription. The Background row just flips the value and never touches the views itself.
    self->disposable->Add(self->isLightBg.Subscribe([pictureRef](const bool& light) {
        if (UI::CoordAvatar* open = OpenOrNull(pictureRef)) open->SetBackgroundColor(light);
    }));
}

// Waits, once a frame, until no panel or finish screen is open, then starts the avatar scene's
// tutorial of a solo post; the item list's end cancels the wait.
void CoordPresenter::StartTutorialWait() {
    // The source is created with the list's subscriptions, so a null one means the list never
    // opened and there is no scene to explain.
    if (!listTokenSource) return;
    TutorialWait(alive, this, listTokenSource->Token()).Forget();
}

Engine::Task<void> CoordPresenter::TutorialWait(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                Engine::CancellationToken token) {
    {
        // The condition also becomes true when the presenter is gone. The flag is read first, so
        // self is not touched in that case, and the wait ends instead of polling on; the test
        // after the wait then stops the rest.
        auto awaited15 = Engine::Tasks::WaitUntil(
        [alive, self] {
            return !*alive ||
                   (!self->CoordAIView() && !self->CoordLogView() && !self->coordFinishPresenter->CoordConfirm());
        },
        token);
        co_await awaited15;
    }
    if (!*alive || !self->args.model->IsSolo() || !self->args.tutorialPresenter) co_return;
    self->args.tutorialPresenter
        ->SetupAvatarSceneTutorialAsync(self->CoordListView(), self->args.initShopData != nullptr,
                                        self->args.isSecondAvatarTutorial, token)
        .Forget();
}

// ---- event routing

Engine::Task<void> CoordPresenter::OnUiEvent(UiEvent uiEvent, bool isInitialized) {
    return OnUiEventCore(alive, this, uiEvent, isInitialized);
}

// Handles one event and then reports it. Rows that raise another event wait for it, so subscribers
// hear the inner one first: MenuCustomRoom is reported as CategoryRoom and then MenuCustomRoom.
// Rows that end in Forget() do not wait, so their event is reported while the panel may still be
// opening.
Engine::Task<void> CoordPresenter::OnUiEventCore(std::shared_ptr<bool> alive, CoordPresenter* self, UiEvent uiEvent,
                                                 bool isInitialized) {
    if (self->disposed) co_return;
    Model& model = *self->args.model;
    switch (uiEvent) {
        case UiEvent::MainMenu:
            {
                auto awaited16 = self->OpenMenu(false);
                co_await awaited16;
            }
            break;
        case UiEvent::Background:
            self->isLightBg.SetValue(!self->isLightBg.Value());
            break;
        case UiEvent::HistoryPrev:
        case UiEvent::HistoryNext:
            self->OnHistory(uiEvent);
            break;
        case UiEvent::Adjust:
            self->OnAdjust();
            break;
        case UiEvent::ShowRoom:
            // The flag is flipped before the icon and the preview are updated, since the icon
            // takes the new value. The same order holds for ShowAvatar below.
            model.ShowRoom = !model.ShowRoom;
            if (UI::CoordList* list = self->CoordListView()) list->ChangeShowRoomIcon(model.ShowRoom);
            self->UpdateCoordPreview(model.CurrentCategory());
            break;
        case UiEvent::ShowAvatar:
            model.ShowAvatar = !model.ShowAvatar;
            if (UI::CoordList* list = self->CoordListView()) list->ChangeShowAvatarIcon(model.ShowAvatar);
            self->UpdateCoordPreview(model.CurrentCategory());
            break;
        case UiEvent::OpenUsingItemList:
            self->OpenUsingItemList().Forget();
            break;
        case UiEvent::ChangeAvatar:
            self->ChangeAvatarRow();
            break;
        case UiEvent::CategoryAvatar:
        case UiEvent::CategoryRoom:
        case UiEvent::CategoryTheme:
            self->CategoryRow(uiEvent);
            break;
        case UiEvent::MenuAI:
            // During opening, or in a post of several pictures, the panel opens at once. Otherwise
            // checkEditEnd decides whether the current edit may be left, and may call back later,
            // hence the fresh tests inside the callback. If no checkEditEnd was given the panel
            // does not open. In each case the event is still reported without waiting for the
            // answer.
            if (isInitialized || model.DefaultMenuType() == UI::NewPostType::Multi) {
                OpenAIPanel(alive, self).Forget();
            } else if (self->args.checkEditEnd) {
                self->args.checkEditEnd([alive, self] {
                    if (*alive && !self->disposed) OpenAIPanel(alive, self).Forget();
                });
            }
            break;
        case UiEvent::MenuLog:
            if (isInitialized || model.DefaultMenuType() == UI::NewPostType::Multi) {
                // The last argument is true when the user opened the panel and false when the
                // opening did. The guarded branch below can pass a plain true, because it is
                // reached only with isInitialized false.
                OpenLogPanel(alive, self, !isInitialized).Forget();
            } else if (self->args.checkEditEnd) {
                self->args.checkEditEnd([alive, self] {
                    if (*alive && !self->disposed) OpenLogPanel(alive, self, true).Forget();
                });
            }
            break;
        case UiEvent::MenuCustomAvatar:
        case UiEvent::MenuCustomRoom:
        case UiEvent::MenuCustomTheme: {
            // Open panels are closed and the avatar state is reset before the category changes, so
            // the category row works on the bare editor. For MenuCustomTheme the path is
            // PrepareCustomRow, then CategoryTheme, then CategoryRow with THEME_ALL.
            self->PrepareCustomRow();
            const UiEvent category = uiEvent == UiEvent::MenuCustomAvatar ? UiEvent::CategoryAvatar
                                     : uiEvent == UiEvent::MenuCustomRoom ? UiEvent::CategoryRoom
                                                                          : UiEvent::CategoryTheme;
            {
                auto awaited17 = self->OnUiEvent(category, isInitialized);
                co_await awaited17;
            }
            if (!*alive) co_return;
            model.UpdatePostType(uiEvent == UiEvent::MenuCustomAvatar ? UI::NewPostType::Avatar
                                 : uiEvent == UiEvent::MenuCustomRoom ? UI::NewPostType::Room
                                                                      : UI::NewPostType::Theme);
            break;
        }
        case UiEvent::MenuConfirm:
            // The avatars must not be draggable under the confirm screen, so the mover is switched
            // off before the screen starts to open.
            if (UI::CoordAvatar* picture = self->CoordAvatarView()) picture->SetAvatarMoverEnable(false);
            {
                auto awaited18 = OpenConfirm(alive, self);
                co_await awaited18;
            }
            if (!*alive) co_return;
            // The menu and the panels are closed one by one after the confirm screen has opened.
            // CloseAllLayer would not do here, because it closes the confirm screen as well.
            self->CloseMenuLayer();
            self->CloseAILayer();
            self->CloseLogLayer();
            break;
        case UiEvent::Log:
        case UiEvent::Bookmark:
            // A panel whose first page could not be read keeps its Log tab.
            if (UI::CoordLog* log = self->CoordLogView(); log && log == OpenOrNull(self->listedCoordLog)) {
                log->OnChangeCategory(uiEvent);
                self->ChangeLogCategory(uiEvent);
            }
            break;
        case UiEvent::MultiMenu:
            {
                auto awaited19 = OpenMultiPostPreviewAsync(alive, self);
                co_await awaited19;
            }
            break;
        case UiEvent::SaveDraftMulti:
            // The draft is stored before the preview opens, so that the current page's edits are
            // in it. The confirm screen is closed after the preview has been opened.
            model.SavePostTempDraftData();
            {
                auto awaited20 = OpenMultiPostPreviewAsync(alive, self);
                co_await awaited20;
            }
            if (!*alive) co_return;
            if (self->coordFinishPresenter->CoordConfirm()) self->coordFinishPresenter->CloseConfirmLayer();
            break;
        case UiEvent::SaveDraft:
            model.SavePostTempDraftData();
            model.SaveMoverTempDraftDataIfNoData();
            model.MultiCoordModel().Init();
            break;
        case UiEvent::Close:
            // A single post leaves the editor through the caller's action. In a post of several
            // pictures, closing means giving up just this page, so the user is asked first and
            // returns to the page preview.
            if (model.DefaultMenuType() != UI::NewPostType::Multi) {
                if (self->args.leaveCoord) self->args.leaveCoord();
            } else {
                {
                    auto awaited21 = ShowMultiCancelDialog(alive, self);
                    co_await awaited21;
                }
            }
            break;
        case UiEvent::ItemReset:
            self->OpenItemResetDialog();
            break;
        case UiEvent::ReturnToHome:
            self->args.returnToHome();
            break;
        default:
            break;
    }
    // The row may have run outside code such as leaveCoord, or waited, so both states are tested
    // again. The flag comes first because disposed is a member and can be read only while the
    // object exists.
    if (!*alive || self->disposed) co_return;
    self->uiEventSubject.OnNext({uiEvent, isInitialized});
}

// Moves on to the user's next avatar and brings everything that depends on the current avatar up
// to date. If the model reports that no change took place, nothing else happens: no toast, and the
// undo history stays.
void CoordPresenter::ChangeAvatarRow() {
    Model& model = *args.model;
    if (!model.Avatar().ChangeCurrentAvatar()) return;
    // The steps below read the current avatar, so they have to follow the change above. The undo
    // history is cleared so that an undo cannot reach back to steps recorded before the switch.
    model.ClearHistory();
    model.ResetSelectOption();
    model.SetOpponentItem();
    model.SaveMoverTempDraftDataIfNoTransformData();
    const pb::ItemCategory category = model.CurrentCategory();
    SetRentalItemFrame(category);
    if (UI::CoordList* list = CoordListView()) {
        list->SetButtonEffect(category, ItemTypeExtension::GetItemType(category),
                              model.Avatar().IsCurrentMyAvatarFaceParamChanged(category));
        const auto& current = model.Avatar().CurrentMyAvatarData();
        // If there is no current avatar, or the model knows no name for it, the label is set to an
        // empty text instead of keeping the previous avatar's name.
        list->ShowAvatarName(current ? model.GetAvatarName(current->AvatarId).value_or("") : "");
    }
    CategoryRefresh();
    // In the theme tab the list returns to the theme category chosen last; in other tabs the
    // current category is passed unchanged.
    UpdateCoordList(ItemTypeExtension::IsThemeType(category) ? model.LastThemeSelectCategory() : category, false, {});
    UpdateUsingItemList(category);
    args.layerHandler->AddTopToast(AvatarChangedToast, 1.5f).Forget();
}

// Shows one of the three main tabs. CategoryAvatar gives AVATAR with DRESS, CategoryRoom gives
// SCENE with SPACE, and CategoryTheme gives no item type with THEME_ALL. The post type and the
// edit mode are set to match, which is why OpenCore sets its requested mode again afterwards.
void CoordPresenter::CategoryRow(UiEvent uiEvent) {
    const bool isTheme = uiEvent == UiEvent::CategoryTheme;
    const pb::ItemType itemType = uiEvent == UiEvent::CategoryAvatar ? pb::AVATAR
                                  : uiEvent == UiEvent::CategoryRoom ? pb::SCENE
                                                                     : pb::ITEM_TYPE_NONE;
    const pb::ItemCategory category = uiEvent == UiEvent::CategoryAvatar ? pb::DRESS
                                      : uiEvent == UiEvent::CategoryRoom ? pb::SPACE
                                                                         : pb::THEME_ALL;
    // The list emits the category too, which reaches ChangeCategory through its subscription.
    if (UI::CoordList* list = CoordListView()) list->ChangeCategory(itemType, category);
    // Called directly as well, so that the model's category changes even when no list is open to
    // emit it.
    ChangeCategory(category);
    Model& model = *args.model;
    model.UpdatePostType(uiEvent == UiEvent::CategoryAvatar ? UI::NewPostType::Avatar
                         : uiEvent == UiEvent::CategoryRoom ? UI::NewPostType::Room
                                                            : UI::NewPostType::Theme);
    model.UpdateEditMode(EditMode::AvatarOrRoom);
    UI::CoordAvatar* picture = CoordAvatarView();
    UI::CoordList* list = CoordListView();
    if (isTheme) {
        // The picture grows downwards while the theme list is shown.
        if (picture) picture->StretchRenderTexture(Define::AdjustCoordListBgHeight, false);
        if (list) list->AdjustBgHeight(Define::AdjustCoordListBgHeight);
    } else {
        if (picture) picture->ResetStretch();
        if (list) list->ResetBgHeight();
    }
}

// Brings the editor back to a plain state before a custom tab is shown. The model is reset first,
// then the list is redrawn from it, and the panels covering the list close last.
void CoordPresenter::PrepareCustomRow() {
    Model& model = *args.model;
    model.Avatar().ShowCurrentAvatarOnly();
    model.ResetSelectOption();
    model.SetOpponentItem();
    CategoryRefresh();
    UpdateCoordList(model.CurrentCategory(), false, {});
    CloseAllLayer();
}

// The grid follows the model's display list, keeping its scroll.
void CoordPresenter::CategoryRefresh() {
    UI::CoordList* list = CoordListView();
    if (!list) return;
    // The two lists are fed differently. Theme rows are built here from the current category and
    // the active filter, while the item grid gets just a count and fetches its rows through the
    // getter given to SetupList.
    list->ReloadThemeList(
        args.model->Theme().GetThemeInfoList(args.model->CurrentCategory(), filterPresenter->Model(), false), -1);
    list->UpdateList(args.model->GetCount(), -1);
}

// ---- panels (the suggestion and past-posts panels are in CoordPresenterReuse.cpp)

Engine::Task<void> CoordPresenter::OpenConfirm(std::shared_ptr<bool> alive, CoordPresenter* self) {
    // The reference is copied out so that the callback does not need the presenter. When the
    // finish presenter calls it, the picture may have been closed, and then nothing happens.
    Engine::ObjectRef<UI::CoordAvatar> picture = self->coordAvatar;
    {
        auto awaited27 = self->coordFinishPresenter->OpenConfirm([picture] {
        if (UI::CoordAvatar* open = OpenOrNull(picture)) open->SetTargetTexture();
    });
        co_await awaited27;
    }
}

Engine::Task<void> CoordPresenter::ShowMultiCancelDialog(std::shared_ptr<bool> alive, CoordPresenter* self) {
    auto awaited29 = self->args.layerHandler->AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await awaited29;
    if (!*alive || !dialog) co_return;
    // Closes the dialog if the presenter is disposed while it is still shown. Otherwise its
    // buttons would stay on screen with nothing behind them.
    self->disposable->Add(Engine::Disposable::Create([ref = Engine::ObjectRef<UI::DialogLayer>(dialog)] {
        if (UI::DialogLayer* open = OpenOrNull(ref)) open->Close(true);
    }));
    dialog->AddTitle(MultiCancelTitle).AddBody(MultiCancelBody).AddNegativeButton("破棄").AddPositiveButton("編集を続ける");
    self->disposable->Add(dialog->ButtonObs().Subscribe([alive, self](const std::int32_t& index) {
        // Index 0 is the discard button, which is added first. Any other index means to go on
        // editing and needs no action here.
        if (!*alive || index != 0) return;
        // The page list is written back without the current page's unsaved edits.
        self->args.model->MultiCoordModel().Save();
        OpenMultiPostPreviewAsync(alive, self).Forget();
    }));
}

// ---- the top menu

Engine::Task<bool> CoordPresenter::OpenMenu(bool isClose) { return OpenMenuCore(alive, this, isClose); }

// Renders the menu's picture, opens the menu and wires its events back into OnUiEvent. It returns
// true on each path, including a cancelled rendering, so the result does not tell whether a menu
// is shown.
Engine::Task<bool> CoordPresenter::OpenMenuCore(std::shared_ptr<bool> alive, CoordPresenter* self, bool isClose) {
    const Model& model = *self->args.model;
    const char* title = model.IsMix() ? "新しいmixコーデ" : model.IsMashup() ? "新しいswitchコーデ" : "新しいコーデ";
    // The menu shows the avatars and the room without decorations; a picture that does not render
    // leaves the menu without one rather than without a way on.
    Model::TexturePtr picture;
    try {
        auto rendering = self->args.model->CreateWithoutDecoFullThumbnailTexture();
        picture = co_await rendering;
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled rendering opens no menu at all, unlike a failed one, which goes on below
        // with an empty picture.
        co_return true;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The outfit menu's picture did not render: ") + error.what());
    }
    if (!*alive) co_return true;
    auto awaited30 = self->args.layerHandler->AddFirstAsync<UI::CoordMenu>(LayerType::Front, SubLayerType::CoordMenu,
                                                                                self->disposable);
    auto* menu = co_await awaited30;
    if (!*alive || !menu) co_return true;
    // Screen input is off while the menu is open and is turned on again in the closing handler
    // below. Another way of closing the menu must still let that handler run, or input stays off.
    // Dispose keeps to this by closing the layers before it disposes the subscriptions.
    Input::ScreenInput::Enable = false;
    self->coordMenu = Engine::ObjectRef<UI::CoordMenu>(menu);
    SaveData::ICoordDraftAccessor* drafts = self->args.draftAccessor;
    // Without a draft accessor the menu is told there are no drafts.
    const std::int32_t draftCount = drafts ? drafts->PostDraftAccessor().GetCollectionCount() : 0;
    menu->Setup(model.IsMix() || model.IsMashup(), !model.RentalShopId().empty(),
                model.DefaultMenuType() == UI::NewPostType::Multi, title, picture,
                self->args.model->DecoModel().GetAll({}), draftCount);
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    self->disposable->Add(Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); }));
    subscriptions->Add(menu->UiEventObservable().Subscribe([alive, self](const UiEvent& uiEvent) {
        if (*alive) self->OnUiEvent(uiEvent, false).Forget();
    }));
    subscriptions->Add(menu->ClosingObservable().Subscribe([subscriptions](const bool& closing) {
        if (!closing) return;
        Input::ScreenInput::Enable = true;
        subscriptions->Dispose();
    }));
    menu->SetCloseBackButton(isClose);
    co_return true;
}

// ---- the new-post menu of a post of several pictures

Engine::Task<void> CoordPresenter::OpenNewPostMenu(std::int32_t index) { return OpenNewPostMenuCore(alive, this, index); }

// The index is the place of the new page in the post. It is captured by the type handler and used
// when the user has picked a type, which can be long after this coroutine has ended.
Engine::Task<void> CoordPresenter::OpenNewPostMenuCore(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                       std::int32_t index) {
    auto awaited31 = self->args.layerHandler->AddFirstAsync<UI::NewPostView>(
        LayerType::Front, SubLayerType::NewPostView, self->disposable);
    auto* menu = co_await awaited31;
    if (!*alive || !menu) co_return;
    menu->SetupMultiMode();
    menu->SetCampaignObjectActive(self->args.tagCampaignMaster && self->args.tagCampaignMaster->IsExistValidCampaign());
    self->disposable->Add(menu->TypeObservable().Subscribe([alive, self, index](const UI::NewPostType& type) {
        if (*alive) OnNewPostType(alive, self, type, index).Forget();
    }));
    // The tutorial overlay is meant for a post without any page yet: one existing draft page is
    // enough to skip it.
    if (!self->args.model->MultiCoordModel().DraftModels().empty() || !self->args.tutorialPresenter) co_return;
    // Opening the overlay is another wait in which the user can close the menu, so the menu is
    // reached through a reference from here on.
    Engine::ObjectRef<UI::NewPostView> menuRef(menu);
    auto awaited32 = self->args.tutorialPresenter->SetupMultiPostCreateMenuTutorial();
    AbstractSubLayer* overlay = co_await awaited32;
    if (!*alive || !overlay) co_return;
    Engine::ObjectRef<AbstractSubLayer> overlayRef(overlay);
    self->disposable->Add(Engine::Disposable::Create([overlayRef] {
        if (AbstractSubLayer* open = OpenOrNull(overlayRef)) open->Close(true);
    }));
    if (UI::NewPostView* open = OpenOrNull(menuRef))
        self->disposable->Add(open->ClosingObservable().Subscribe([overlayRef](const bool& closing) {
            // The overlay goes away together with the menu it explains.
            if (AbstractSubLayer* shown = OpenOrNull(overlayRef); closing && shown) shown->Close(false);
        }));
}

// Runs from a type picked in the menu to the open editor. For Room at index 2: the user picks an
// avatar, it becomes the default, page 2 is prepared, and MenuCustomRoom is raised with
// isInitialized true, so no question about a running edit appears.
Engine::Task<void> CoordPresenter::OnNewPostType(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                 UI::NewPostType type, std::int32_t index) {
    auto awaited33 = self->OpenMyAvatarSelectView(type);
    const std::int64_t avatarId = co_await awaited33;
    // An id of 0 means that no avatar was chosen. The menu and the preview are left open, so the
    // user can pick again.
    if (!*alive || avatarId == 0) co_return;
    Model& model = *self->args.model;
    // Set before the page is prepared, so that the preparation finds the chosen avatar as the
    // default.
    model.SetDefaultAvatarId(avatarId);
    const UiEvent uiEvent = EventOfNewPostType(type);
    // The new page is edited at its index, from the start outfits.
    {
        auto preparing = self->PrepareMultiPostEdit(type, index);
        co_await preparing;
    }
    if (!*alive) co_return;
    {
        auto awaited34 = self->OnUiEvent(uiEvent, true);
        co_await awaited34;
    }
    if (!*alive) co_return;
    // The menu and the preview close only now, when the editor has handled the start event, so
    // they cover it until then. The menu is looked up again because it may have been closed during
    // the waits.
    if (auto* menu = self->args.layerHandler->GetFirst<UI::NewPostView>(LayerType::Front, SubLayerType::NewPostView))
        if (!menu->Closed()) menu->Close(false);
    CloseView(self->multiCoordPreviewView, false);
}

// ---- choosing one of the user's avatars

Engine::Task<std::int64_t> CoordPresenter::OpenMyAvatarSelectView(UI::NewPostType type) {
    return OpenMyAvatarSelectViewCore(alive, this, type);
}

// Shows the list of the user's avatars and waits for one choice. The result is the avatar's id, or
// 0 if there was no view, no choice, or the presenter went away; callers must treat 0 as a cancel.
Engine::Task<std::int64_t> CoordPresenter::OpenMyAvatarSelectViewCore(std::shared_ptr<bool> alive,
                                                                      CoordPresenter* self, UI::NewPostType type) {
    CoordAvatarSelectPresenter& chooser = *self->args.avatarSelectPresenter;
    // The flag is true for a new avatar post alone. This fits OpenCore, which applies the reset
    // switch to Avatar starts and to no others.
    auto awaited35 = chooser.OpenMyAvatarSelectView(type == UI::NewPostType::Avatar);
    auto* view = co_await awaited35;
    if (!*alive || !view) co_return 0;
    view->ShowBackButton(true);
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    self->disposable->Add(Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); }));
    CoordAvatarSelectPresenter* chooserRef = &chooser;
    subscriptions->Add(view->ResetOptionObservable().Subscribe([alive, self, chooserRef](const bool& isOn) {
        if (!*alive) return;
        // The setting is read, changed in one field and written back whole, so its other options
        // survive. The switch is then also stored through the chooser, because the model's copy
        // serves the running editor.
        auto setting = self->args.model->PostSetting();
        setting.ResetCoord = isOn;
        self->args.model->SetPostSetting(setting);
        chooserRef->SaveCoordResetOption(isOn);
    }));
    subscriptions->Add(view->CurtainCloseObservable().Subscribe([alive, self](const Engine::Rx::Unit&) {
        if (!*alive) return;
        // The menu below the list may already be gone, so it is removed only if it still exists.
        if (self->args.layerHandler->Exists(LayerType::Front, SubLayerType::NewPostView))
            self->args.layerHandler->RemoveAsync(LayerType::Front, {SubLayerType::NewPostView}).Forget();
    }));
    subscriptions->Add(view->ClosingObservable().Subscribe([subscriptions](const bool& closing) {
        if (!closing) subscriptions->Dispose();
    }));
    std::int64_t chosen = 0;
    try {
        // Turns the stream of taps into one awaited value. A stream that ends without a value
        // throws InvalidOperationException, which the handler below takes as no choice; other
        // exceptions go on to the caller.
        auto awaited36 = view->SelectObservable().ToTask({}, true);
        chosen = co_await awaited36;
    } catch (const Engine::InvalidOperationException&) {
        // The list closed without a choice.
        chosen = 0;
    }
    co_return *alive ? chosen : 0;
}

// ---- closing

void CoordPresenter::CloseMenuLayer() { CloseView(coordMenu, false); }
void CoordPresenter::CloseAILayer() { CloseView(coordAI, false); }
void CoordPresenter::CloseLogLayer() { CloseView(coordLog, false); }

// Closes the confirm screen and the three layers above the editor. The item list, the picture and
// the page preview stay open; Dispose closes those itself.
void CoordPresenter::CloseAllLayer() {
    coordFinishPresenter->CloseConfirmLayer();
    CloseAILayer();
    CloseLogLayer();
    CloseMenuLayer();
}

// Both error streams of the network handler report the same failure; the finish presenter hears
// it once a frame. Nothing here opens a dialog: the error processor shows the one dialog.
void CoordPresenter::OnNetworkError(const Brivel::Net::GrpcClientException&) {
    if (disposed) return;
    // If both streams report in frame 500, the first call stores 500 and the second returns early;
    // a failure in frame 501 gets through again. Different failures within one frame also count as
    // one.
    const std::int32_t frame = Engine::Time::frameCount();
    if (frame == lastNetworkErrorFrame) return;
    lastNetworkErrorFrame = frame;
    coordFinishPresenter->OnNetworkError();
}

// Takes the editor down once; later calls, including the one from the destructor, return at once.
void CoordPresenter::Dispose() {
    if (disposed) return;
    // Set before anything is closed, so that events raised by closing views are dropped by
    // OnUiEventCore instead of opening something new.
    disposed = true;
    // The rig may already have been destroyed along with its scene, so it is fetched through the
    // reference and tested. Both references are then emptied, and CameraManager() returns null
    // from here on.
    if (Engine::GameObject* rig = cameraObject.Get()) Engine::Object::Destroy(rig);
    cameraObject = {};
    cameraManager = {};
    CloseView(coordList, true);
    CloseView(coordAvatar, true);
    CloseView(coordAdjust, true);
    CloseAllLayer();
    CloseView(multiCoordPreviewView, true);
    // The finish presenter works on the same model, so it is disposed before the model is.
    coordFinishPresenter->Dispose();
    args.model->Dispose();
    disposable->Dispose();
    // The list's closing handler cancels this token too, but that handler is gone once the
    // subscriptions are disposed, so the token is cancelled here explicitly. It is null if the
    // list never opened.
    if (listTokenSource) listTokenSource->Cancel();
    if (logTokenSource) logTokenSource->Cancel();
    tokenSource->Cancel();
    // Completion comes last, after all closing is done. OnUiEventCore tests disposed before it
    // emits, so no event follows the completion.
    uiEventSubject.OnCompleted();
}

}  // namespace Tamsine::Coord
