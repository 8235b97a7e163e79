/*
 * Runs the finish screen, where avatars and decorations are arranged before posting. Events from
 * the CoordConfirm view arrive at OnUiEvent, which starts the matching dialog, list or edit and
 * then republishes the event to subscribers. Most work sits in static coroutines that own a copy
 * of the alive flag and test it before touching the presenter again after an await. One bag of
 * subscriptions lives as long as the presenter and another as long as one opening of the screen.
 * Layout changes go to the model and the scene first and are then saved to the draft.
 */
#include "app/coord/presenter/CoordFinishPresenter.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/avatar/Avatar.h"
#include "app/coord/Define.h"
#include "app/coord/model/CoordAvatarModel.h"
#include "app/coord/model/Model.h"
#include "app/coord/model/TemplateSlots.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/coord/presenter/CoordUsingListReactions.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/IItemMaster.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/post/PostCameraManager.h"
#include "app/room/RoomCreator.h"
#include "app/room/RoomItemObject.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordConfirmPositionList.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/CultureInfo.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/Guid.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/TaskBridge.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::Coord {

CoordFinishPresenter::CoordFinishPresenter(Model& model, LayerHandler& layerHandler, Services services)
    : model(model), layerHandler(layerHandler), services(std::move(services)) {
    // The service is optional; without it no tag data arrives and the rest of the presenter still
    // works.
    if (HashTag::HashTagService* hashTags = this->services.hashTagService)
        disposable->Add(hashTags->TagDataList().Subscribe([self = this, alive = alive](const HashTag::HashTagService::TagData& data) {
            if (*alive) self->OnTagDataList(data);
        }));
}

CoordFinishPresenter::~CoordFinishPresenter() {
    Dispose();
    *alive = false;
}

void CoordFinishPresenter::Toast(const std::string& message) { layerHandler.AddTopToast(message, 1.5f).Forget(); }

// ---- the event table

Engine::Task<void> CoordFinishPresenter::OnUiEvent(UiEvent uiEvent, bool isInitialized) {
    // Recorded before the disposed test, so events that end up ignored are listed too.
    calls.push_back("OnUiEvent(" + Engine::Enums::ToString(uiEvent) + ", " + (isInitialized ? "true" : "false") + ")");
    return OnUiEventCore(alive, this, uiEvent, isInitialized);
}

// The flag is passed by value so that the coroutine frame keeps it in existence after the
// presenter is gone; testing it through self would read freed memory.
Engine::Task<void> CoordFinishPresenter::OnUiEventCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                                       UiEvent uiEvent, bool isInitialized) {
    if (self->disposed) co_return;
    Model& model = self->model;
    switch (uiEvent) {
        // Forgotten tasks run on their own and the event is republished without waiting for them
        // to finish. Awaited ones, such as the text maker, hold the event back until they end.
        case UiEvent::Sticker:
            self->OpenGiphy().Forget();
            break;
        case UiEvent::Text:
            // The limit is checked before the maker opens: with MaxDecoTextNum texts already
            // placed only the toast appears. The event is republished in both cases.
            if (model.DecoModel().GetCount(DecoType::Text) >= Define::MaxDecoTextNum) {
                self->Toast(Engine::Format(Engine::CultureInfo::InvariantCulture(), TextLimitToast, Define::MaxDecoTextNum));
            } else {
                auto awaited = self->OpenTextMaker(nullptr, false);
                co_await awaited;
            }
            break;
        case UiEvent::HashTag:
            if (model.DecoModel().GetCount(DecoType::HashTag) >= Define::MaxDecoTextNum) {
                self->Toast(Engine::Format(Engine::CultureInfo::InvariantCulture(), HashTagLimitToast, Define::MaxDecoTextNum));
            } else {
                // The order matters: old tag data is cleared, the maker opens, and only then does
                // the search with an empty text run, so its results meet an open maker.
                if (self->services.hashTagService) self->services.hashTagService->Clear();
                auto opening = self->OpenTextMaker(nullptr, true);
                co_await opening;
                // The presenter may have gone while the maker was opening, and the search below is
                // called through self.
                if (!*alive || self->disposed) co_return;
                auto searching = self->SearchHashTagForMaker(std::string());
                co_await searching;
            }
            break;
        case UiEvent::Balloon:
            self->OpenBalloonList().Forget();
            break;
        case UiEvent::DecoClear:
            self->OnDecoClear().Forget();
            break;
        case UiEvent::DecoPrev:
            self->OnDecoPrev();
            break;
        case UiEvent::DecoRestore:
            self->OnDecoRestore().Forget();
            break;
        case UiEvent::Preset:
            self->OpenPositionList().Forget();
            break;
        case UiEvent::AddAvatar: {
            auto awaited = self->OpenAddAvatarDialog();
            co_await awaited;
            break;
        }
        case UiEvent::ReplaceAvatar: {
            auto awaited = self->OpenReplaceAvatarDialog();
            co_await awaited;
            break;
        }
        case UiEvent::ItemList:
            self->OpenItemListAsync().Forget();
            break;
        case UiEvent::Save:
            // The drag handle in use is let go before the post dialog comes up.
            Dragger::ReleaseCurrent(nullptr);
            self->OpenPostDialog();
            break;
        case UiEvent::SaveMulti:
            // Outside the multi menu this event opens nothing, yet it is still republished below.
            if (model.DefaultMenuType() == UI::NewPostType::Multi) self->OpenPostDialog();
            break;
        case UiEvent::Filter:
            self->OpenPostFilter();
            break;
        case UiEvent::PostPreview: {
            auto awaited = self->OpenPostPreviewAsync();
            co_await awaited;
            break;
        }
        case UiEvent::CoordBack: {
            // Going back means returning to the menu of the current category. Theme is tested
            // before room, so a category that satisfies both goes to the theme menu, and whatever
            // is neither goes to the avatar menu.
            const pb::ItemCategory category = model.CurrentCategory();
            const UiEvent menu = ItemTypeExtension::IsThemeType(category) ? UiEvent::MenuCustomTheme
                                 : ItemTypeExtension::IsRoomType(category) ? UiEvent::MenuCustomRoom
                                                            : UiEvent::MenuCustomAvatar;
            // The menu event passes through the whole table itself, so subscribers hear two events
            // in order: for a room category MenuCustomRoom, then CoordBack.
            auto awaited = self->OnUiEvent(menu, isInitialized);
            co_await awaited;
            break;
        }
        default:
            break;
    }
    // Covers every awaited branch above; a presenter that went away meanwhile publishes nothing.
    if (!*alive || self->disposed) co_return;
    self->uiEventSubject.OnNext({uiEvent, isInitialized});
}

// ---- the finish screen

Engine::Task<void> CoordFinishPresenter::OpenConfirm(std::function<void()> onClose) {
    calls.push_back("OpenConfirm");
    return OpenConfirmCore(alive, this, std::move(onClose));
}

Engine::Task<void> CoordFinishPresenter::OpenConfirmCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                                         std::function<void()> onClose) {
    // Open or opening: nothing changes, not even the history or the edit mode.
    if (self->disposed || self->confirmOpening || self->CoordConfirm()) co_return;
    Model& model = self->model;
    model.ClearHistory();
    // The draft and the face options are saved only when an initial position was really set;
    // otherwise the stored draft stays as it is.
    if (model.TrySetInitialMyAvatarPosition()) {
        model.SaveMoverTempDraftData();
        model.SaveMyAvatarFaceOptionAll();
    }
    // Blocks a second opening during the await, when CoordConfirm() still returns null.
    self->confirmOpening = true;
    // A named task: g++ 12 destroys the temporaries of a co_await expression twice.
    auto awaited1 = self->layerHandler.AddAsync<UI::CoordConfirm>(LayerType::Middle, SubLayerType::CoordConfirm,
                                                                  Engine::Color{}, self->disposable);
    auto* view = co_await awaited1;
    if (!*alive) co_return;
    // Cleared before the view is checked, so an opening that gave no view can be tried again.
    self->confirmOpening = false;
    if (!view || self->disposed) co_return;
    self->coordConfirm = Engine::ObjectRef<UI::CoordConfirm>(view);
    // Ends the subscriptions of the previous opening before this one gets a bag of its own.
    if (self->screenDisposable) self->screenDisposable->Dispose();
    self->screenDisposable = std::make_shared<Engine::CompositeDisposable>();
    // The close callback holds this particular bag, so a late close of an old view cannot dispose
    // the bag of a newer opening.
    auto screen = self->screenDisposable;
    if (Post::PostCameraManager* rig = self->services.cameraManager) {
        rig->transform()->SetLocalPosition(Define::DefaultAvatarPos + Define::DefaultCameraOffset);
        rig->SetOrthographicSize(Define::DefaultOrthoSize);
    }
    UI::CoordConfirmCallbacks callbacks;
    CoordAvatarModel* avatars = &model.Avatar();
    // Two parts with different conditions: resetting avatars, tweens and maps needs the presenter
    // alive, while disposing the bag and telling the caller happen regardless. The avatars pointer
    // is therefore used only behind the flag.
    callbacks.onClose = [alive, self, avatars, screen, onClose = std::move(onClose)] {
        if (*alive) {
            avatars->ResetCurrentMyAvatarPosition();
            // A tween left running would go on moving avatars after the screen has closed.
            self->sequence.Kill();
            self->avatarPosDic.clear();
            self->avatarRotateOffsetDic.clear();
        }
        screen->Dispose();
        if (onClose) onClose();
    };
    callbacks.getDecoItem = [alive, self](const std::string& id) -> DecoItem* {
        // Null stands both for an unknown id and for a presenter that is gone.
        return *alive ? self->model.DecoModel().Get(id) : nullptr;
    };
    self->AddDecoCallbacks(callbacks);
    view->Setup(model.IsMix(), model.IsMashup(), model.IsUseRentalWithHost(),
                model.DefaultMenuType() == UI::NewPostType::Multi, self->services.cameraManager, std::move(callbacks));
    screen->Add(view->UiEventObservable().Subscribe([self, alive](const UiEvent& uiEvent) {
        if (*alive) self->OnUiEvent(uiEvent, false).Forget();
    }));
    screen->Add(view->ChangeAvatarSiblingIndexObs().Subscribe(
        [self, alive](const std::pair<std::int32_t, std::int32_t>& fromTo) {
            // The model's order changes first, ApplyAvatarOrder then runs on the changed model,
            // and the draft is saved last so that it holds the result.
            if (!*alive) return;
            self->model.Avatar().SwapAvatarOrder(fromTo.first, fromTo.second);
            self->ApplyAvatarOrder();
            self->model.SaveMoverTempDraftData();
        }));
    // The layer mode and its tab are kept in the model, and SetupDefaultMode below restores them
    // from there the next time the screen opens.
    screen->Add(view->LayerModeChangeObservable().Subscribe([self, alive](const bool& isCustom) {
        if (*alive) self->model.IsLayerModeCustom = isCustom;
    }));
    screen->Add(view->SelectDecoAvatarTabObservable().Subscribe([self, alive](const bool& isDeco) {
        if (*alive) self->model.IsLayerModeTabDeco = isDeco;
    }));
    if (self->services.initShopData || self->services.isSecondAvatarTutorial) view->HideMenuButton();
    // Both roots are switched on before the avatars and decorations are initialized beneath them.
    if (self->services.avatarRoot) self->services.avatarRoot->gameObject()->SetActive(true);
    if (self->services.roomRoot) self->services.roomRoot->gameObject()->SetActive(true);
    self->InitializeAvatars();
    self->InitializeDeco();
    // The undo button follows a history that outlived the last opening.
    model.NotificationDecoHistoryStatus();
    view->SetupDefaultMode(model.IsLayerModeCustom, model.IsLayerModeTabDeco);
    view->EnableDecoClearBtn(model.DecoModel().GetCountWithoutInit(DecoType::None) > 0);
    // Counts the user's own avatars, not the shown ones: with one there is nobody else to add,
    // with two the button is on.
    view->EnableAddAvatarButton(model.Avatar().MyAvatars().size() > 1);
    self->SetupPostSide(*view, screen);
    self->CheckSecondAvatarTutorialBtn();
    self->FinishConfirmOpening();
}

void CoordFinishPresenter::CloseConfirmLayer() {
    calls.push_back("CloseConfirmLayer");
    // The reference is dropped even if the view was closed already, so CoordConfirm() gives null
    // at once and OpenConfirm is no longer held back by this view.
    if (UI::CoordConfirm* view = coordConfirm.Get())
        if (!view->Closed()) view->Close(false);
    coordConfirm = {};
}

void CoordFinishPresenter::CloseConfirmModeWindow() {
    if (UI::CoordConfirm* view = CoordConfirm()) view->CloseModeWindow();
}

UI::CoordConfirm* CoordFinishPresenter::CoordConfirm() const {
    UI::CoordConfirm* view = coordConfirm.Get();
    // A view that has been closed counts as absent, even while its object still exists.
    return view && !view->Closed() ? view : nullptr;
}

void CoordFinishPresenter::OnNetworkError() {
    calls.push_back("OnNetworkError");
    // Only the text maker is closed; the finish screen stays open.
    CloseTextMaker(true);
}

void CoordFinishPresenter::Dispose() {
    if (disposed) return;
    // Set first, so anything that runs during the teardown already finds the presenter disposed.
    disposed = true;
    // Pending work is cancelled before the views and subscriptions go, and the two subjects
    // complete last.
    if (!tokenSource.IsCancellationRequested()) tokenSource.Cancel();
    if (!hashTagTokenSource.IsCancellationRequested()) hashTagTokenSource.Cancel();
    CloseTextMaker(false);
    if (UI::CoordConfirm* view = coordConfirm.Get())
        if (!view->Closed()) view->Close(true);
    // The view is closed while its screen bag still exists; the bag is disposed right after,
    // whether or not a view was open.
    coordConfirm = {};
    if (screenDisposable) screenDisposable->Dispose();
    disposable->Dispose();
    hashTagDisposable->Dispose();
    // No tween may touch a mover or avatar after this.
    sequence.Kill();
    uiEventSubject.OnCompleted();
    onAddShowAvatarSubject.OnCompleted();
}

// ---- the avatar chooser

std::vector<AvatarInfoLoadParam> CoordFinishPresenter::GetAvatarInfoLoadParam() const {
    std::vector<AvatarInfoLoadParam> infos;
    for (const AvatarPtr& data : model.Avatar().MyAvatars()) {
        AvatarInfoLoadParam info;
        info.avatarId = data->AvatarId;
        // The model's name for the avatar wins and AvatarName is the fallback. The property is
        // local to this pass and nothing writes to it later, so a row shows the name as it was
        // when the list was requested.
        Engine::Rx::ReactiveProperty<std::string> name(model.GetAvatarName(data->AvatarId).value_or(data->AvatarName));
        info.nameRp = name.ToReadOnlyReactiveProperty();
        info.equippedItems = model.GetFashionItemsFromAvatar(data->AvatarId);
        infos.push_back(std::move(info));
    }
    return infos;
}

std::vector<std::int64_t> CoordFinishPresenter::GetDisplayedAvatarIndexes() const {
    // Despite the method's name these are avatar ids, not positions, and only the user's own shown
    // avatars are included.
    std::vector<std::int64_t> ids;
    for (const AvatarPtr& data : model.Avatar().ShowMyAvatars()) ids.push_back(data->AvatarId);
    return ids;
}

Engine::Task<std::int64_t> CoordFinishPresenter::ChooseAvatar(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                                              bool isAdd) {
    // The result is the chosen avatar id, with 0 for every way of not choosing: no screen, no
    // chooser, a closed list, a cancelled wait or an avatar already shown.
    UI::CoordConfirm* screen = self->CoordConfirm();
    CoordAvatarSelectPresenter* chooser = self->services.avatarSelectPresenter;
    if (!screen || !chooser) co_return 0;
    // Held for the whole choice, whatever way it ends.
    Engine::Disposable hide = screen->UiHideScope();
    std::vector<AvatarInfoLoadParam> infos = self->GetAvatarInfoLoadParam();
    // Taken once before the list opens and used twice, for the badges and for the final test, so
    // both agree on which avatars were in the picture.
    std::vector<std::int64_t> shown = self->GetDisplayedAvatarIndexes();
    std::int64_t chosen = 0;
    // The add-avatar hint over the list; it closes with the choice however the choice ends.
    Engine::ObjectRef<AbstractSubLayer> hint;
    try {
        auto opening = chooser->OpenAvatarSelectView(std::move(infos));
        UI::Avatar::AvatarSelectListView* view = co_await opening;
        if (*alive && view) {
            // Replaces the general title that the chooser's presenter put on the list.
            view->SetTitle(isAdd ? AddAvatarTitle : ReplaceAvatarTitle)
                .SetSubTitle(isAdd ? AddAvatarSubTitle : ReplaceAvatarSubTitle)
                .SetDisplayedBadges(shown);
            // Listening before the hint opens: a choice made meanwhile still counts.
            auto picking = view->SelectObservable().ToTask({}, true);
            // Read only after the alive test above, because services belongs to the presenter.
            Tutorial::PostCreateTutorialPresenter* tutorial = self->services.tutorialPresenter;
            if (isAdd && tutorial && self->services.isSecondAvatarTutorial) {
                // The hint is awaited while the pick is already pending; it may come back empty,
                // which the closing code below allows for.
                auto hinting = tutorial->SetupSelectAddAvatarTutorialAsync(view);
                hint = co_await hinting;
            }
            chosen = co_await picking;
        }
    } catch (const Engine::InvalidOperationException&) {
        // The chooser closed without a choice.
        chosen = 0;
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is treated like closing without a choice; other exceptions pass on to the
        // caller.
        chosen = 0;
    }
    // Placed after the handlers so that it runs for a choice, a close and a cancellation alike. It
    // uses only locals and therefore comes before the alive test.
    if (AbstractSubLayer* open = hint.Get(); open && !open->Closed()) open->Close(false);
    // The screen's controls come back before the caller adds or replaces anything.
    hide.Dispose();
    if (!*alive || self->disposed) co_return 0;
    // A badged avatar is already in the picture.
    if (std::find(shown.begin(), shown.end(), chosen) != shown.end()) co_return 0;
    // With 5 and 8 shown, picking 8 has already returned 0 above, while picking 12 returns 12
    // here.
    co_return chosen;
}

Engine::Task<void> CoordFinishPresenter::OpenAddAvatarDialog() { return OpenAddAvatarDialogCore(alive, this); }

Engine::Task<void> CoordFinishPresenter::OpenAddAvatarDialogCore(std::shared_ptr<bool> alive,
                                                                 CoordFinishPresenter* self) {
    // A mash-up takes no further avatar, so the chooser is not even opened.
    if (self->model.IsMashup()) co_return;
    auto choosing = ChooseAvatar(alive, self, true);
    const std::int64_t id = co_await choosing;
    // Zero means no choice; the flag comes first because self is used next.
    if (!*alive || id <= 0) co_return;
    auto adding = self->AddAvatar(id, false);
    co_await adding;
}

Engine::Task<void> CoordFinishPresenter::OpenReplaceAvatarDialog() { return OpenReplaceAvatarDialogCore(alive, this); }

// Has no mash-up test, unlike adding, and the replacement itself is a plain call with nothing to
// await.
Engine::Task<void> CoordFinishPresenter::OpenReplaceAvatarDialogCore(std::shared_ptr<bool> alive,
                                                                     CoordFinishPresenter* self) {
    auto choosing = ChooseAvatar(alive, self, false);
    const std::int64_t id = co_await choosing;
    if (!*alive || id <= 0) co_return;
    self->ReplaceAvatar(id, false);
}

// ---- layout templates

Engine::Task<void> CoordFinishPresenter::OpenPositionList() { return OpenPositionListCore(alive, this); }

Engine::Task<void> CoordFinishPresenter::OpenPositionListCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self) {
    UI::CoordConfirm* screen = self->CoordConfirm();
    // The flag covers the time between the request and the arrival of the list, when a second tap
    // would otherwise start another opening.
    if (!screen || self->positionListOpening) co_return;
    const std::int32_t shown = self->model.Avatar().AvatarShowCount();
    // Templates exist for one to four avatars.
    if (shown < 1 || shown > 4) co_return;
    self->positionListOpening = true;
    // Hidden before the await, so each later path on which the screen still exists has to show it
    // again.
    screen->ShowPostButton(false);
    auto opening = self->layerHandler.AddFirstAsync<UI::CoordConfirmPositionList>(
        LayerType::Middle, SubLayerType::CoordConfirmPositionList, self->disposable);
    UI::CoordConfirmPositionList* list = co_await opening;
    if (!*alive) co_return;
    self->positionListOpening = false;
    // Looked up again because the screen may have closed while the list was loading.
    UI::CoordConfirm* still = self->CoordConfirm();
    // No list arrived, so no closing callback will bring the post button back; it is done here.
    if (!list) {
        if (still) still->ShowPostButton(true);
        co_return;
    }
    // The finish screen went first, and a list without it would have nothing to act on.
    if (!still) {
        list->Close(true);
        co_return;
    }
    // Shared with the closing callback, which needs it long after this coroutine has returned.
    auto hide = std::make_shared<Engine::Disposable>(still->UiHideScope());
    // The bag holds a callback that in turn holds the bag; disposing it when the list closes
    // breaks that circle.
    auto listSubscriptions = std::make_shared<Engine::CompositeDisposable>();
    Engine::ObjectRef<UI::CoordConfirmPositionList> listRef(list);
    // The list goes with the finish screen.
    self->screenDisposable->Add(Engine::Disposable::Create([listRef] {
        if (UI::CoordConfirmPositionList* open = listRef.Get())
            if (!open->Closed()) open->Close(true);
    }));
    // Subscribed before the list is filled, so a close from that point on restores the screen.
    // Releasing the hide scope does not need the presenter, but showing the post button does.
    listSubscriptions->Add(list->ClosingObservable().Subscribe([alive, self, hide, listSubscriptions](const bool&) {
        hide->Dispose();
        if (*alive)
            if (UI::CoordConfirm* open = self->CoordConfirm()) open->ShowPostButton(true);
        listSubscriptions->Dispose();
    }));
    list->Setup(self->model.GetTemplate());
    // Each pick starts its own layout, and this handler leaves the list open.
    listSubscriptions->Add(list->SelectObservable().Subscribe([alive, self](const std::string& itemId) {
        if (*alive) self->OnTemplateSelect(itemId).Forget();
    }));
}

Engine::Task<void> CoordFinishPresenter::OnTemplateSelect(std::string itemId) {
    return OnTemplateSelectCore(alive, this, std::move(itemId));
}

// The id is taken by value because the text behind the list's reference may be gone once the
// template has loaded.
Engine::Task<void> CoordFinishPresenter::OnTemplateSelectCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                                              std::string itemId) {
    Master::IItemMaster* master = self->services.itemMaster;
    // An id the item master does not know is dropped before anything is loaded.
    if (!master || !master->GetOrDefault(itemId)) co_return;
    auto loading = RoomCreator::GetRoomItem(itemId, self->tokenSource.Token());
    RoomItemObject* place = co_await loading;
    if (!*alive || self->disposed || !place) co_return;
    const std::vector<TemplateSlot> slots = TemplateSlots::Read(*place);
    std::vector<AvatarPtr> shown = self->model.Avatar().ShowAvatars();
    // Gives the shuffle a fixed starting order: the same avatars with the same seeded ids then get
    // the same slots. Equal indexes keep the order they had in the model.
    std::stable_sort(shown.begin(), shown.end(), [](const AvatarPtr& a, const AvatarPtr& b) { return a->Index < b->Index; });
    // Each slot number keyed by a fresh seeded id, then sorted by the keys: a repeatable shuffle.
    std::vector<std::pair<Engine::Guid, std::size_t>> keyed;
    for (std::size_t i = 0; i < shown.size(); ++i) keyed.emplace_back(Engine::Guid::NewSeededGuid(), i);
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Avatar i takes the slot number that ended up at place i after sorting by key. With three
        // avatars and sorted slot numbers 2, 0, 1, the first takes slot 2, the second slot 0 and
        // the third slot 1. If the template has only two slots, the first avatar stays where it is
        // and the other two move.
        const std::size_t slot = keyed[i].second;
        // A template with fewer slots than avatars places what it can.
        if (slot >= slots.size()) continue;
        self->SetAvatarAndDragger(shown[i], slots[slot].position, slots[slot].angle, slots[slot].scale);
    }
    // Saved once after the loop, so the draft holds the finished layout and not a half-placed one.
    self->model.SaveMoverTempDraftData();
}

// ---- the items-used list

Engine::Task<void> CoordFinishPresenter::OpenItemListAsync() { return OpenItemListCore(alive, this); }

Engine::Task<void> CoordFinishPresenter::OpenItemListCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self) {
    CoordUsingList::CoordUsingListModel* usingModel = self->services.usingListModel;
    CoordUsingListReactions* reactions = self->services.usingListReactions;
    // A repeated request must not refill the model under the list it is showing.
    if (!usingModel || !reactions || self->disposed || !reactions->CanOpen()) co_return;
    Model& model = self->model;
    std::vector<std::string> roomIds = CoordUsingListReactions::RoomRows(model);
    std::vector<std::string> decorations = model.DecoModel().GetDistinctGiphyAllUrls();
    // Used only to spot repeats; the vector keeps the order of first appearance. Balloon keys A,
    // B, A add A and B after the GIF addresses, and a balloon without a key adds nothing.
    std::set<std::string> balloons;
    for (const DecoItem& deco : model.DecoModel().DecoItems())
        if (deco.DecoType == DecoType::Balloon && deco.BalloonKey && balloons.insert(*deco.BalloonKey).second)
            decorations.push_back(*deco.BalloonKey);
    // The model is filled before the list opens on it, with the user's own avatars and those of
    // others as separate groups.
    usingModel->SetInfo(CoordUsingListReactions::AvatarRows(model, model.Avatar().ShowMyAvatars()),
                        CoordUsingListReactions::AvatarRows(model, model.Avatar().ShowOtherAvatars()),
                        std::move(roomIds), std::move(decorations));
    // The reactions switch the gesture hub off for as long as the list is up.
    auto opening = reactions->OpenAsync(false, LayerType::Middle, self->tokenSource.Token());
    // Nothing of the presenter is used after this await, so the flag needs no test here.
    co_await opening;
    (void)alive;
}

}  // namespace Tamsine::Coord
