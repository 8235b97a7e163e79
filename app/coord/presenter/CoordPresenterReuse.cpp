/*
 * Rebuilds the picture from a described outfit and runs the two panels that supply such outfits,
 * suggestions and past posts. A choice in either panel is turned into recreate parameters for
 * RecreatePostCore, which sets the room, dresses the avatars, selects the filter, saves the drafts
 * and may route onward. Three busy flags taken through TakeTurn line up rebuilds, suggestion draws
 * and log requests, while aiOpening and logOpening hold back a second opening of the same panel. A
 * coroutine that has waited must find its panel again and compare it with the current one, since
 * the panel may have closed or been replaced meanwhile.
 */
#include "app/coord/presenter/CoordPresenter.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarInfo.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/coord/model/AIData.h"
#include "app/coord/model/CoordLogModel.h"
#include "app/coord/model/CoordUtils.h"
#include "app/coord/model/LogData.h"
#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/PostAtelierCreator.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/coord/CoordAI.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordLog.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Material.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Coord {

// Every awaited task here is named first: g++ 12 destroys the temporaries of a co_await
// expression twice.

namespace {

constexpr const char* BookmarkLimitTitle = "上限に達しました";
constexpr const char* BookmarkLimitBody =
    "ブックマークは{0}件までです\nこのコーデをブックマークすると最も古いコーデと置き換えられます";
constexpr const char* BookmarkLimitOk = "ブックマーク";
constexpr const char* BookmarkLimitCancel = "キャンセル";
constexpr const char* LogAvatarSelectTitle = "反映したいコーデを選択";

// Replaces only the first occurrence; a text without the token comes back unchanged. With a limit
// of 50, the {0} in the dialog body becomes 50.
std::string ReplaceFirst(std::string text, const std::string& token, const std::string& value) {
    if (const auto at = text.find(token); at != std::string::npos) text.replace(at, token.size(), value);
    return text;
}

// Keeps order and duplicates and gives every info false as its second argument. An empty list
// stays empty.
std::vector<RecreateItemInfo> ToItemInfos(const std::vector<std::string>& ids) {
    std::vector<RecreateItemInfo> infos;
    infos.reserve(ids.size());
    for (const std::string& id : ids) infos.emplace_back(id, false);
    return infos;
}

// Stands the avatar where an outfit description puts it (the drawing offset is the caller's).
void PlaceFrom(Tamsine::Avatar& body, const ClientAvatarPosition& at) {
    // Depth and the first rotation angle are fixed at 0, so earlier values of these do not
    // survive.
    body.SetPosition(at.X, at.Y, 0);
    body.SetScale(at.Scale);
    body.SetRotate(0, at.RotateY, at.RotateZ);
    body.SetHeadRotateZ(at.HeadRotateZ);
}

}  // namespace

// Waits until the given flag is down, then raises it and answers true; the caller must lower it
// again. False means the presenter is gone or disposed and the flag was not raised. The loop
// matters with several waiters: when A and B both wake on a lowered flag, A raises it, and B finds
// it up and waits again.
Engine::Task<bool> CoordPresenter::TakeTurn(std::shared_ptr<bool> alive, CoordPresenter* self,
                                            bool CoordPresenter::*flag) {
    while (*alive && !self->disposed && self->*flag) {
        auto waiting = Engine::Tasks::WaitUntil([alive, self, flag] { return !*alive || self->disposed || !(self->*flag); });
        co_await waiting;
    }
    if (!*alive || self->disposed) co_return false;
    // No await lies between the loop's last check and this line, so no other coroutine on this
    // thread can take the flag in between.
    self->*flag = true;
    co_return true;
}

// The predicate reads its own copy of the alive flag first, so the wait also ends when the
// presenter goes, without reading runningReuse from it.
Engine::Task<void> CoordPresenter::WaitReuse() {
    std::shared_ptr<bool> living = alive;
    return Engine::Tasks::WaitUntil([this, living] { return !*living || runningReuse == 0; });
}

// Before a past-posts panel has brought its own source, requests hang on the presenter's token
// instead.
Engine::CancellationToken CoordPresenter::LogToken() const {
    return logTokenSource ? logTokenSource->Token() : tokenSource->Token();
}

// ---- rebuilding the picture from an outfit

Engine::Task<void> CoordPresenter::RecreatePost(UiEvent uiEvent, EditMode editMode, bool isCustom,
                                                std::vector<CoordRecreateAvatarParam> recreateAvatarParams,
                                                CoordRecreateRoomParam recreateRoomParam) {
    // Both parameters are moved into the coroutine's own, so they last as long as its frame and do
    // not depend on the caller's.
    return RecreatePostCore(alive, this, uiEvent, editMode, isCustom, std::move(recreateAvatarParams),
                            std::move(recreateRoomParam));
}

Engine::Task<void> CoordPresenter::RecreatePostCore(std::shared_ptr<bool> alive, CoordPresenter* self, UiEvent uiEvent,
                                                    EditMode editMode, bool isCustom,
                                                    std::vector<CoordRecreateAvatarParam> recreateAvatarParams,
                                                    CoordRecreateRoomParam recreateRoomParam) {
    ReuseRun run(alive, self);
    Engine::Disposable loading = self->args.layerHandler->LoadingScope();
    ScopeRelease release{loading};
    // A second rebuild waits for the first: both write the same avatars, room and draft.
    Turn turn{alive, self, &CoordPresenter::rebuildBusy};
    {
        auto waiting = TakeTurn(alive, self, &CoordPresenter::rebuildBusy);
        turn.held = co_await waiting;
    }
    if (!turn.held) co_return;
    Model& model = *self->args.model;

    self->coordFinishPresenter->DisableAllMyAvatar();
    // Only a solo picture drops its TOP and BOTTOM items here; in the other modes they are left to
    // the list attached next.
    if (model.IsSolo()) {
        model.DetachRoomItem(pb::TOP);
        model.DetachRoomItem(pb::BOTTOM);
    }
    {
        // The returned list is not looked at, so only items replaced on an avatar lead to the
        // toast below.
        auto placing = model.AttachRecreateItemList(recreateRoomParam.itemInfos(), false);
        co_await placing;
    }
    if (!*alive || self->disposed) co_return;

    // These pointers lead into recreateAvatarParams, which lives in this frame and must not grow
    // or shrink while they are in use.
    std::vector<const CoordRecreateAvatarParam*> mine;
    for (const CoordRecreateAvatarParam& param : recreateAvatarParams)
        if (param.isMyAvatar()) mine.push_back(&param);
    const auto offsetOf = [](const CoordRecreateAvatarParam* param) {
        return param->avatarPosition() ? param->avatarPosition()->Offset : 0;
    };
    // Dresses from the lowest drawing offset to the highest. A missing position counts as 0 and
    // equal offsets keep their order: A with 2, B without a position and C with 1 are dressed as
    // B, C, A.
    std::stable_sort(mine.begin(), mine.end(),
                     [&](const auto* a, const auto* b) { return offsetOf(a) < offsetOf(b); });
    bool isShort = false;
    for (const CoordRecreateAvatarParam* param : mine) {
        // Awaited one by one, because dressing works on the model's single current avatar; two at
        // once would put items on the wrong body.
        auto dressing = RecreateCurrentMyAvatarCore(alive, self, *param);
        const std::vector<RecreateItemInfo> replaced = co_await dressing;
        if (!*alive || self->disposed) co_return;
        isShort = isShort || !replaced.empty();
    }
    // Comes after the loop, so several avatars with replaced items still give one toast.
    if (isShort) self->args.layerHandler->AddTopToast(ShortItemsToast, 3.0f).Forget();

    CoordAvatarModel& avatars = model.Avatar();
    // Each dressing changes the current avatar, so the choice is made again here. When no avatar
    // is shown, the last change stands.
    if (const auto last = avatars.LastShowAvatar()) avatars.ChangeAvatar(last->AvatarId, false);
    model.SetOpponentItem();
    if (model.IsMix()) {
        // The avatars that are not mine keep their clothes and are only placed. One without a
        // position or without a body in the picture is passed over.
        for (const CoordRecreateAvatarParam& param : recreateAvatarParams) {
            if (param.isMyAvatar() || !param.avatarPosition()) continue;
            const auto data = avatars.GetAvatar(param.avatarId());
            Tamsine::Avatar* body = data && !data->IsMyAvatar ? data->Avatar() : nullptr;
            if (!body) continue;
            PlaceFrom(*body, *param.avatarPosition());
            body->SetSortingOrderOffset(0);
        }
    }
    // Runs after the dressing and the mix loop, since both set drawing offsets.
    avatars.RefreshIndex();

    // Blur and filter come from the temporary draft, so they have to be read and selected before
    // SavePostTempDraftData below writes it.
    const auto [blur, filter] = model.GetPostFilterTempDraftData();
    // Without a filter there is no material to load, but the empty id is still selected below,
    // which replaces an earlier choice.
    if (!filter.FilterId().empty()) {
        auto materialLoad = LoadFilterMaterial(alive, self, filter.FilterId());
        co_await materialLoad;
        if (!*alive || self->disposed) co_return;
    }
    model.FilterModel().SetSelectedBlurType(blur.BlurType());
    model.FilterModel().SetSelectedFilterId(filter.FilterId());

    // From here on the picture is complete: the history is cleared after the rebuild's own
    // changes, and the edit mode is set before the drafts are saved.
    model.ClearHistory();
    model.UpdatePostType(UI::NewPostType::Avatar);
    model.UpdateEditMode(editMode);
    model.SavePostTempDraftData();
    model.SaveMoverTempDraftData();
    model.SaveMyAvatarFaceOptionAll();
    // The draft keeps the described placement; the user customises from the start place.
    if (isCustom) avatars.ResetCurrentMyAvatarPosition();
    // None leaves the routing to the caller; OnLogCustomCore uses this because it still has a face
    // and a filter to set. The rebuild turn is held during this await, so a route awaited here
    // must not wait for rebuildBusy itself.
    if (uiEvent != UiEvent::None) {
        auto routing = self->OnUiEvent(uiEvent, false);
        co_await routing;
    }
}

Engine::Task<std::vector<RecreateItemInfo>> CoordPresenter::RecreateCurrentMyAvatar(CoordRecreateAvatarParam avatarParam) {
    return RecreateCurrentMyAvatarCore(alive, this, std::move(avatarParam));
}

// Dresses one avatar and returns the list AttachRecreateItemList gave back; it is empty when
// nothing was dressed or the presenter went away. It takes no turn of its own: RecreatePostCore
// calls it while holding rebuildBusy, and waiting for that flag here would never end.
Engine::Task<std::vector<RecreateItemInfo>> CoordPresenter::RecreateCurrentMyAvatarCore(
    std::shared_ptr<bool> alive, CoordPresenter* self, CoordRecreateAvatarParam avatarParam) {
    Model& model = *self->args.model;
    CoordAvatarModel& avatars = model.Avatar();
    const std::int64_t avatarId = avatarParam.avatarId();
    // Only an avatar of mine is dressed; an id the picture lacks changes nothing.
    const auto data = avatars.GetAvatar(avatarId);
    if (!data || !data->IsMyAvatar || !data->Avatar()) co_return std::vector<RecreateItemInfo>{};
    // Shown and made current first, because DetachAllItems and the attaching below take no avatar
    // id and work on the current one.
    avatars.ShowAvatar(avatarId, true);
    avatars.ChangeAvatar(avatarId, false);
    model.DetachAllItems();
    std::vector<RecreateItemInfo> replaced;
    {
        auto attaching = model.AttachRecreateItemList(avatarParam.itemInfos(), true);
        replaced = co_await attaching;
    }
    if (!*alive || self->disposed) co_return std::vector<RecreateItemInfo>{};
    // Asked for again after the await instead of using the pointer from before it.
    Tamsine::Avatar* body = avatars.CurrentMyAvatar();
    if (body) {
        // Without a described face the avatar keeps the one it has; both panels pass none and set
        // the face after the rebuild.
        if (avatarParam.faceParam()) body->SetFaceParam(&*avatarParam.faceParam());
        body->SetSortingOrderOffset(avatarParam.avatarPosition() ? avatarParam.avatarPosition()->Offset : 0);
    }
    model.InitializeAccessoryList();
    // A mash-up ignores the described position. The flag goes down so that
    // TrySetInitialMyAvatarPosition can give the avatar its start place once more.
    if (model.IsMashup()) {
        model.SetInitialAvatarPosition = false;
        model.TrySetInitialMyAvatarPosition();
    } else if (body && avatarParam.avatarPosition()) {
        PlaceFrom(*body, *avatarParam.avatarPosition());
    }
    // Raised in every mode, so that the place just given is not taken for one still to be set.
    model.SetInitialAvatarPosition = true;
    const pb::ItemCategory category = model.CurrentCategory();
    // The list view may be absent; the category and the used items below are updated either way.
    if (UI::CoordList* list = self->CoordListView()) list->UpdateList(model.GetCount(), model.GetScrollPos(category));
    self->UpdateCoordList(category, false, {});
    self->UpdateUsingItemList(category);
    // Comes last, because the avatar was shown for dressing even if the description wants it
    // hidden.
    avatars.ShowAvatar(avatarId, avatarParam.isShow());
    co_return replaced;
}

Engine::Task<void> CoordPresenter::LoadFilterMaterial(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                      std::string filterId) {
    // Only an id in the filter ids' form names an asset; anything else is selected as it is.
    AssetHandler* assets = self->args.assetHandler;
    if (!assets || !Post::PostAtelierCreator::IsFilterId(filterId)) co_return;
    // The loaded material is not used here. Awaiting it only makes sure the load has ended before
    // the caller selects the filter; a failed load throws to the caller.
    auto loading = assets->PostFilter().LoadAsync(filterId, false).ToTask(self->tokenSource->Token(), true);
    co_await loading;
    (void)alive;
}

// ---- the suggestion panel

Engine::Task<void> CoordPresenter::OpenAIPanel(std::shared_ptr<bool> alive, CoordPresenter* self) {
    {
        auto awaited22 = OpenCoordAI(alive, self);
        co_await awaited22;
    }
    if (!*alive || self->disposed) co_return;
    // Only started, not awaited, so the edit mode changes while the suggestions are still being
    // drawn. Without an open panel the load ends by itself.
    self->LoadAIData();
    self->args.model->UpdateEditMode(EditMode::Choice);
}

Engine::Task<bool> CoordPresenter::OpenCoordAI(std::shared_ptr<bool> alive, CoordPresenter* self) {
    // A second opening while the first is under way ends as one onto an open panel.
    while (self->aiOpening) {
        auto waiting = Engine::Tasks::WaitUntil([alive, self] { return !*alive || !self->aiOpening; });
        co_await waiting;
        if (!*alive) co_return true;
    }
    if (self->disposed) co_return true;
    // An open panel is kept as it is, with its suggestions; only the menu over it closes.
    if (self->CoordAIView()) {
        self->CloseMenuLayer();
        co_return true;
    }
    self->aiOpening = true;
    // Lowers aiOpening on every way out, exceptions included. If it stayed up, each later opening
    // would wait in the loop above for good.
    struct Opening {
        std::shared_ptr<bool> alive;
        CoordPresenter* self;
        ~Opening() {
            if (*alive) self->aiOpening = false;
        }
    } opening{alive, self};
    auto awaited25 = self->args.layerHandler->AddFirstAsync<UI::CoordAI>(LayerType::Front, SubLayerType::CoordAI,
                                                                         self->disposable);
    auto* panel = co_await awaited25;
    if (!*alive || self->disposed || !panel) co_return true;
    // Remembered before the tutorial's await, so the panel can already be found by CoordAIView()
    // when aiOpening falls.
    self->coordAI = Engine::ObjectRef<UI::CoordAI>(panel);
    self->SubscribeCoordAI(*panel);
    Model& model = *self->args.model;
    if (model.IsSolo() && self->args.tutorialPresenter) {
        // The panel can close while the tutorial is being set up, so it is looked up again through
        // this reference and not through the raw pointer.
        Engine::ObjectRef<UI::CoordAI> panelRef(panel);
        auto awaited26 = self->args.tutorialPresenter->SetupChoiceTutorial(panel->customButtonPos.Get());
        AbstractSubLayer* popup = co_await awaited26;
        if (!*alive || self->disposed) co_return true;
        if (popup) {
            Engine::ObjectRef<AbstractSubLayer> popupRef(popup);
            auto popupSubscriptions = std::make_shared<Engine::CompositeDisposable>();
            // Ties the popup to the presenter: when that is disposed, the popup's handlers end
            // first and then the popup closes.
            self->disposable->Add(Engine::Disposable::Create([popupRef, popupSubscriptions] {
                popupSubscriptions->Dispose();
                if (AbstractSubLayer* open = OpenOrNull(popupRef)) open->Close(true);
            }));
            if (UI::CoordAI* open = OpenOrNull(panelRef)) {
                Tutorial::PostCreateTutorialPresenter* tutorial = self->args.tutorialPresenter;
                // The custom button ends the tutorial step: the popup closes, the tutorial is told
                // if the presenter is still there, and both popup handlers go together.
                popupSubscriptions->Add(open->CustomObservable().Subscribe(
                    [alive, tutorial, popupRef, popupSubscriptions](const std::int32_t&) {
                        if (AbstractSubLayer* shown = OpenOrNull(popupRef)) shown->Close(false);
                        if (*alive) tutorial->OnCustomAvatarFromChoiceView();
                        popupSubscriptions->Dispose();
                    }));
                popupSubscriptions->Add(open->ClosingObservable().Subscribe([popupRef, popupSubscriptions](const bool& closing) {
                    if (closing) return;
                    if (AbstractSubLayer* shown = OpenOrNull(popupRef)) shown->Close(false);
                    popupSubscriptions->Dispose();
                }));
            } else {
                // The panel closed during the setup, so there is nothing left for the popup to
                // point at.
                popup->Close(true);
            }
        }
    }
    // The other layers close only once the new panel stands. When no panel could be added, the
    // return above leaves them open.
    self->CloseLogLayer();
    self->CloseMenuLayer();
    self->coordFinishPresenter->CloseConfirmLayer();
    co_return true;
}

void CoordPresenter::SubscribeCoordAI(UI::CoordAI& panel) {
    Model* model = args.model;
    std::shared_ptr<bool> living = alive;
    // The first callback only marks the suggestion in the model. Putting the outfit on is done by
    // the SelectObservable and CustomObservable handlers below.
    panel.Setup(model->DefaultMenuType() == UI::NewPostType::Multi,
                [living, model](std::int32_t index) {
                    if (*living) model->SelectAIData(index);
                },
                [living, this] {
                    if (*living) OnAIReload();
                });
    // Disposed by whichever comes first, the panel's closing or the presenter's end. The handlers
    // still check *living before they use this.
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    disposable->Add(Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); }));
    subscriptions->Add(panel.UiEventObservable().Subscribe([living, this](const UiEvent& uiEvent) {
        if (*living) OnUiEvent(uiEvent, false).Forget();
    }));
    subscriptions->Add(panel.SelectObservable().Subscribe([living, this](const std::int32_t& index) {
        if (*living) OnAISelect(index, false);
    }));
    subscriptions->Add(panel.CustomObservable().Subscribe([living, this](const std::int32_t& index) {
        if (*living) OnAISelect(index, true);
    }));
    subscriptions->Add(panel.ClosingObservable().Subscribe([subscriptions](const bool& closing) {
        if (closing) subscriptions->Dispose();
    }));
}

void CoordPresenter::LoadAIData() {
    if (disposed) return;
    LoadAIDataCore(alive, this, false).Forget();
}

void CoordPresenter::OnAIReload() {
    // A reload comes from the panel, so one that arrives after the panel has closed is dropped
    // here.
    if (disposed || !CoordAIView()) return;
    LoadAIDataCore(alive, this, true).Forget();
}

// Serves the first draw and the reload. A reload shows the panel's loading state and leaves the
// selection alone; a first draw goes on to select entry 0.
Engine::Task<void> CoordPresenter::LoadAIDataCore(std::shared_ptr<bool> alive, CoordPresenter* self, bool isReload) {
    ReuseRun run(alive, self);
    // Noted before the wait for a turn, so that a request made for one panel cannot fill a later
    // one.
    const Engine::ObjectRef<UI::CoordAI> panelRef = self->coordAI;
    if (!OpenOrNull(panelRef)) co_return;
    // Draws for one panel run one after another: each replaces the model's list.
    Turn turn{alive, self, &CoordPresenter::aiRequestBusy};
    {
        auto waiting = TakeTurn(alive, self, &CoordPresenter::aiRequestBusy);
        turn.held = co_await waiting;
    }
    if (!turn.held) co_return;
    UI::CoordAI* panel = OpenOrNull(panelRef);
    // The panel may have closed or been replaced while this request waited; drawing for it would
    // only replace the model's list.
    if (!panel || self->coordAI.Get() != panel) co_return;
    if (isReload) panel->ShowLoading();
    LayerHandler* layers = self->args.layerHandler;
    Model::AISuggestions suggestions;
    try {
        // The callback captures the layer handler and not self, so it opens a loading scope
        // without reading the presenter.
        auto drawing = self->args.model->GetAIData([layers] { return layers->LoadingScope(); }, isReload);
        suggestions = co_await drawing;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The outfit suggestions could not be drawn: ") + error.what());
        co_return;
    }
    if (!*alive || self->disposed) co_return;
    // A panel closed meanwhile drops the result.
    panel = OpenOrNull(panelRef);
    if (!panel || self->coordAI.Get() != panel) co_return;
    panel->Reload(suggestions);
    if (!isReload) panel->OnSelect(0);
}

void CoordPresenter::OnAISelect(std::int32_t index, bool isCustom) {
    if (disposed) return;
    // The shared pointer keeps the chosen entry alive through the rebuild, even if a reload
    // replaces the model's list meanwhile.
    std::shared_ptr<AIData> data = args.model->GetAIData(index);
    if (!data) return;
    OnAISelectCore(alive, this, std::move(data), isCustom).Forget();
}

Engine::Task<void> CoordPresenter::OnAISelectCore(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                  std::shared_ptr<AIData> data, bool isCustom) {
    ReuseRun run(alive, self);
    std::vector<CoordRecreateAvatarParam> params;
    // Missing entries are skipped. The face is passed as nullopt, because it is set from the entry
    // after the rebuild.
    for (const auto& avatar : data->avatarAIDataList) {
        if (!avatar) continue;
        params.emplace_back(avatar->AvatarId, true, avatar->IsMyAvatar, ToItemInfos(avatar->FashionItemList),
                            avatar->clientAvatarPosition, std::nullopt);
    }
    try {
        // Customising goes on to the avatar or room editor from the start place; a plain choice
        // goes to confirmation in Deco mode and keeps the described placement.
        auto rebuilding = RecreatePostCore(alive, self, isCustom ? UiEvent::MenuCustomAvatar : UiEvent::MenuConfirm,
                                           isCustom ? EditMode::AvatarOrRoom : EditMode::Deco, isCustom,
                                           std::move(params), CoordRecreateRoomParam(ToItemInfos(data->RoomItemList)));
        co_await rebuilding;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The outfit suggestion could not be applied: ") + error.what());
        co_return;
    }
    if (!*alive || self->disposed) co_return;
    // Each avatar keeps its own face; the current one first takes the first entry's.
    CoordAvatarModel& avatars = self->args.model->Avatar();
    // The loop further down overrides this for an avatar with an entry of its own. With entries
    // for A and B and B current, B first gets A's face and then its own; a current avatar C
    // without an entry keeps A's.
    const auto& entries = data->avatarAIDataList;
    if (!entries.empty() && entries.front())
        if (Tamsine::Avatar* current = avatars.CurrentMyAvatar()) current->SetFaceParam(&entries.front()->faceParam);
    for (const auto& entry : entries) {
        if (!entry) continue;
        const auto avatar = avatars.GetAvatar(entry->AvatarId);
        if (Tamsine::Avatar* body = avatar ? avatar->Avatar() : nullptr) body->SetFaceParam(&entry->faceParam);
    }
}

// ---- the past-posts panel

Engine::Task<void> CoordPresenter::OpenLogPanel(std::shared_ptr<bool> alive, CoordPresenter* self, bool askAvatar) {
    if (askAvatar) {
        auto awaited23 = self->OpenMyAvatarSelectView(UI::NewPostType::History);
        const std::int64_t avatarId = co_await awaited23;
        // An id of 0 means no avatar was chosen, and the panel then does not open.
        if (!*alive || self->disposed || avatarId == 0) co_return;
        // OnLogCustomCore later puts the chosen outfit on this avatar.
        self->args.model->SetDefaultAvatarId(avatarId);
    }
    {
        auto awaited24 = OpenCoordLog(alive, self);
        co_await awaited24;
    }
    if (!*alive || self->disposed) co_return;
    self->args.model->UpdateEditMode(EditMode::Log);
}

Engine::Task<bool> CoordPresenter::OpenCoordLog(std::shared_ptr<bool> alive, CoordPresenter* self) {
    while (self->logOpening) {
        auto waiting = Engine::Tasks::WaitUntil([alive, self] { return !*alive || !self->logOpening; });
        co_await waiting;
        if (!*alive) co_return true;
    }
    if (self->disposed) co_return true;
    if (self->CoordLogView()) {
        self->CloseMenuLayer();
        co_return true;
    }
    ReuseRun run(alive, self);
    // Stays up until the frame ends, so a second opening waits for the first page as well as for
    // the layer.
    self->logOpening = true;
    struct Opening {
        std::shared_ptr<bool> alive;
        CoordPresenter* self;
        ~Opening() {
            if (*alive) self->logOpening = false;
        }
    } opening{alive, self};
    auto awaited26 = self->args.layerHandler->AddFirstAsync<UI::CoordLog>(LayerType::Front, SubLayerType::CoordLog,
                                                                          self->disposable);
    auto* panel = co_await awaited26;
    if (!*alive || self->disposed || !panel) co_return true;
    self->coordLog = Engine::ObjectRef<UI::CoordLog>(panel);
    const Engine::ObjectRef<UI::CoordLog> panelRef(panel);
    // The panel's requests end with it; its close and back reach the router from the start.
    if (self->logTokenSource) self->logTokenSource->Cancel();
    auto source = std::make_shared<Engine::CancellationTokenSource>();
    self->logTokenSource = source;
    const Engine::CancellationToken token = source->Token();
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    self->disposable->Add(Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); }));
    // Cancels the captured source and not self->logTokenSource, which may belong to a newer panel
    // by then. For the same reason it needs no look at the presenter.
    subscriptions->Add(panel->ClosingObservable().Subscribe([subscriptions, source](const bool& closing) {
        if (!closing) return;
        source->Cancel();
        subscriptions->Dispose();
    }));
    subscriptions->Add(panel->UiEventObservable().Subscribe([alive, self](const UiEvent& uiEvent) {
        if (*alive) self->OnUiEvent(uiEvent, false).Forget();
    }));

    Model& model = *self->args.model;
    const bool isMulti = model.DefaultMenuType() == UI::NewPostType::Multi;
    const bool isCollab = model.IsMix() || model.IsMashup();
    CoordLogModel::ListResult result;
    {
        // The inner block gives the turn back as soon as the list is read, before the panel is
        // filled and further requests can start.
        Turn turn{alive, self, &CoordPresenter::logRequestBusy};
        {
            auto waiting = TakeTurn(alive, self, &CoordPresenter::logRequestBusy);
            turn.held = co_await waiting;
        }
        if (!turn.held) co_return true;
        try {
            auto listing = model.Log().GetList(UiEvent::Log, false, token);
            result = co_await listing;
        } catch (const Engine::OperationCanceledException&) {
            // A cancelled or failed read is treated like an answer that was not ok, so the panel
            // is still set up below if it is open.
            result.ok = false;
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning(std::string("The past posts could not be read: ") + error.what());
            result.ok = false;
        }
    }
    if (!*alive || self->disposed) co_return true;
    // Looked up again, because the panel may have closed or been replaced while the list was read.
    panel = OpenOrNull(panelRef);
    if (!panel || self->coordLog.Get() != panel) co_return true;
    if (!result.ok) {
        // The empty panel still closes: its close button gets its code, nothing else is wired.
        panel->Setup(isMulti, isCollab, 0, nullptr, nullptr);
        co_return true;
    }
    // Marks the panel as having its first page, the condition for changing tabs and loading more.
    self->listedCoordLog = Engine::ObjectRef<UI::CoordLog>(panel);
    self->SubscribeCoordLog(*panel);
    // Rows are fetched by index when the panel asks for them, so they follow the model's present
    // list; after the presenter's end the answer is null.
    panel->Setup(isMulti, isCollab, result.count, [alive, self](std::int32_t index) -> std::shared_ptr<UI::LogData> {
        return *alive ? self->args.model->Log().GetData(index) : nullptr;
    }, [alive, self](const std::string& postId, bool isOn) {
        if (*alive) self->OnBookmark(postId, isOn);
    });
    panel->UpdateBookmarkCount(result.bookmarkCount, result.maxBookmarkCount);
    // Gives OnLogCustomCore a selected row even if the user taps none.
    model.Log().SelectData(0);
    self->CloseAILayer();
    self->CloseMenuLayer();
    self->coordFinishPresenter->CloseConfirmLayer();
    co_return true;
}

void CoordPresenter::SubscribeCoordLog(UI::CoordLog& panel) {
    std::shared_ptr<bool> living = alive;
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    disposable->Add(Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); }));
    Model* model = args.model;
    subscriptions->Add(panel.SelectObservable().Subscribe([living, model](const std::int32_t& index) {
        if (*living) model->Log().SelectData(index);
    }));
    subscriptions->Add(panel.CustomObservable().Subscribe([living, this](const bool& isCustom) {
        if (*living) OnLogCustom(isCustom);
    }));
    subscriptions->Add(panel.MoreLoadObservable().Subscribe([living, this](const UiEvent& tab) {
        // Spares a request when there are no more pages. The core asks again after its wait, since
        // an earlier request may have fetched the last page by then.
        if (!*living || disposed || !args.model->Log().HasNext()) return;
        ChangeLogCategoryCore(alive, this, tab, true).Forget();
    }));
    subscriptions->Add(panel.ClosingObservable().Subscribe([subscriptions](const bool& closing) {
        if (closing) subscriptions->Dispose();
    }));
}

void CoordPresenter::ChangeLogCategory(UiEvent tab) {
    // Only the two list tabs have a list to request; other events are ignored.
    if (disposed || (tab != UiEvent::Log && tab != UiEvent::Bookmark)) return;
    ChangeLogCategoryCore(alive, this, tab, false).Forget();
}

Engine::Task<void> CoordPresenter::ChangeLogCategoryCore(std::shared_ptr<bool> alive, CoordPresenter* self, UiEvent tab,
                                                         bool isMoreLoad) {
    ReuseRun run(alive, self);
    const Engine::ObjectRef<UI::CoordLog> panelRef = self->coordLog;
    if (!OpenOrNull(panelRef)) co_return;
    // Taken before the wait, so the request stays tied to the panel it was made for.
    const Engine::CancellationToken token = self->LogToken();
    // One list request at a time: a page answered late must not land on another tab's list.
    Turn turn{alive, self, &CoordPresenter::logRequestBusy};
    {
        auto waiting = TakeTurn(alive, self, &CoordPresenter::logRequestBusy);
        turn.held = co_await waiting;
    }
    if (!turn.held) co_return;
    UI::CoordLog* panel = OpenOrNull(panelRef);
    // A tab left while this waited has a later request of its own; a panel without its first
    // page takes no other.
    if (!panel || self->coordLog.Get() != panel || self->listedCoordLog.Get() != panel || panel->CurrentTab() != tab)
        co_return;
    CoordLogModel& log = self->args.model->Log();
    // Of two queued requests for more, the first may read the last page; the second then ends
    // here.
    if (isMoreLoad && !log.HasNext()) co_return;
    CoordLogModel::ListResult result;
    try {
        auto listing = log.GetList(tab, isMoreLoad, token);
        result = co_await listing;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The past posts could not be read: ") + error.what());
        co_return;
    }
    // A failed or refused page leaves the panel with the rows and counts it already shows.
    if (!*alive || self->disposed || !result.ok) co_return;
    panel = OpenOrNull(panelRef);
    if (!panel || self->coordLog.Get() != panel) co_return;
    // A new tab starts with its first row selected, while an added page keeps the user's choice.
    if (!isMoreLoad) log.SelectData(0);
    panel->UpdateData(result.count, !isMoreLoad);
    panel->UpdateBookmarkCount(result.bookmarkCount, result.maxBookmarkCount);
}

void CoordPresenter::OnBookmark(const std::string& postId, bool isOn) {
    if (disposed) return;
    OnBookmarkCore(alive, this, postId, isOn).Forget();
}

// postId is taken by value, because the reference given to OnBookmark need not last beyond the
// first await.
Engine::Task<void> CoordPresenter::OnBookmarkCore(std::shared_ptr<bool> alive, CoordPresenter* self, std::string postId,
                                                  bool isOn) {
    ReuseRun run(alive, self);
    const Engine::ObjectRef<UI::CoordLog> panelRef = self->coordLog;
    const Engine::CancellationToken token = self->LogToken();
    CoordLogModel& log = self->args.model->Log();
    // Only adding a bookmark can hit the limit, so removing one does not ask. The question comes
    // before the turn is taken, which lets list requests run while the dialog is open.
    if (isOn && log.IsBookmarkLimit()) {
        auto asking = AskBookmarkLimit(alive, self);
        const std::int32_t choice = co_await asking;
        if (!*alive || self->disposed) co_return;
        // 0 is the confirming button. The other button and a dialog without an answer, -1, both
        // leave the bookmark unset.
        if (choice != 0) {
            // The cell's toggle went on with the tap: it turns off again.
            if (const auto data = log.GetData(postId)) data->IsBookmark.SetValueAndForceNotify(false);
            co_return;
        }
    }
    // Stays false unless the update answers true, so cancellation and failure both reach the
    // rollback below.
    bool ok = false;
    {
        // The turn covers the request alone and is given back before the counts are shown.
        Turn turn{alive, self, &CoordPresenter::logRequestBusy};
        {
            auto waiting = TakeTurn(alive, self, &CoordPresenter::logRequestBusy);
            turn.held = co_await waiting;
        }
        if (!turn.held) co_return;
        try {
            auto updating = log.UpdateBookmark(postId, isOn, token);
            ok = co_await updating;
        } catch (const Engine::OperationCanceledException&) {
            ok = false;
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning(std::string("A bookmark could not be changed: ") + error.what());
            ok = false;
        }
    }
    if (!*alive || self->disposed) co_return;
    // Puts the toggle back to its state before the tap: a failed switch-on returns to false, a
    // failed switch-off to true. The notification is forced because the stored value may not have
    // changed, and a plain set would then leave the cell as tapped.
    if (!ok)
        if (const auto data = log.GetData(postId)) data->IsBookmark.SetValueAndForceNotify(!isOn);
    // Refreshed after success and failure alike, if the panel the tap came from is still open.
    if (UI::CoordLog* panel = OpenOrNull(panelRef)) {
        const auto [count, max] = log.GetBookmarkCount();
        panel->UpdateBookmarkCount(count, max);
    }
}

// The button index of the bookmark-limit dialog; -1 when it closed without one or did not open.
Engine::Task<std::int32_t> CoordPresenter::AskBookmarkLimit(std::shared_ptr<bool> alive, CoordPresenter* self) {
    auto opening = self->args.layerHandler->AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await opening;
    if (!*alive || self->disposed || !dialog) co_return -1;
    const Engine::ObjectRef<UI::DialogLayer> dialogRef(dialog);
    // The dialog goes with the presenter.
    self->disposable->Add(Engine::Disposable::Create([dialogRef] {
        if (UI::DialogLayer* open = OpenOrNull(dialogRef)) open->Close(true);
    }));
    // The second value of the pair is the limit, the first the present count.
    const std::int32_t max = self->args.model->Log().GetBookmarkCount().second;
    dialog->AddTitle(BookmarkLimitTitle)
        .AddBody(ReplaceFirst(BookmarkLimitBody, "{0}", std::to_string(max)))
        .AddPositiveButton(BookmarkLimitOk)
        .AddNegativeButton(BookmarkLimitCancel);
    std::int32_t choice = -1;
    try {
        // Takes a single press. The stream ending without one throws InvalidOperationException,
        // which becomes -1.
        auto pressing = dialog->ButtonObs().ToTask({}, true);
        choice = co_await pressing;
    } catch (const Engine::InvalidOperationException&) {
        choice = -1;
    }
    co_return *alive ? choice : -1;
}

void CoordPresenter::OnLogCustom(bool isCustom) {
    if (disposed) return;
    OnLogCustomCore(alive, this, isCustom).Forget();
}

Engine::Task<void> CoordPresenter::OnLogCustomCore(std::shared_ptr<bool> alive, CoordPresenter* self, bool isCustom) {
    ReuseRun run(alive, self);
    Model& model = *self->args.model;
    // Held here: a later page or tab replaces the model's rows.
    const std::shared_ptr<UI::LogData> data = model.Log().GetSelectData();
    // Without a selected row or an avatar in it there is no outfit to take. The reference below
    // points into data, which this frame keeps alive.
    if (!data || data->PostInfo.AvatarInfos.empty()) co_return;
    const LogPostInfo& post = data->PostInfo;
    std::size_t avatarIndex = 0;
    // A post with a single avatar needs no question and uses index 0.
    if (post.AvatarInfos.size() >= 2) {
        std::vector<std::vector<pb::EquippedItem>> lists;
        for (const Post::PostThumbAvatarInfo& avatar : post.AvatarInfos) {
            std::vector<pb::EquippedItem> items;
            for (const ClientEquippedItem& item : avatar.fashionItems)
                items.push_back(ClientEquippedItemExtension::ToProto(item, item.Category, false));
            lists.push_back(std::move(items));
        }
        auto choosing = OpenLogAvatarSelectViewCore(alive, self, std::move(lists));
        const std::int64_t chosen = co_await choosing;
        if (!*alive || self->disposed) co_return;
        // The chooser answers with positions from 1, and 0 for no choice. For a post with three
        // avatars, 2 gives index 1, while 0 or 4 ends here.
        if (chosen <= 0 || static_cast<std::size_t>(chosen) > post.AvatarInfos.size()) co_return;
        avatarIndex = static_cast<std::size_t>(chosen - 1);
    }
    const Post::PostThumbAvatarInfo& avatar = post.AvatarInfos[avatarIndex];
    const bool isSolo = model.IsSolo();
    // Decorations, room, blur and filter are taken over in solo only; in the other modes just the
    // outfit is used.
    if (isSolo) model.PreparingDecoFromLog(post.DecoList);
    const UiEvent next = isCustom ? UiEvent::MenuCustomAvatar : UiEvent::MenuConfirm;
    std::vector<std::string> itemIds;
    for (const ClientEquippedItem& item : avatar.fashionItems) itemIds.push_back(item.Id);
    std::vector<std::string> roomIds;
    if (isSolo)
        for (const pb::EquippedItem& item : post.RoomList) roomIds.push_back(item.id());
    std::vector<CoordRecreateAvatarParam> params;
    // The outfit goes on the default avatar, whatever avatar wore it in the post. The placement
    // comes from the post.
    params.emplace_back(model.DefaultAvatarId(), true, true, ToItemInfos(itemIds), avatar.clientAvatarPosition,
                        std::nullopt);
    try {
        // No routing yet: the face and, in solo, the filter still have to follow, and the next
        // screen should open with both in place.
        auto rebuilding = RecreatePostCore(alive, self, UiEvent::None,
                                           isCustom ? EditMode::AvatarOrRoom : EditMode::Deco, isCustom,
                                           std::move(params), CoordRecreateRoomParam(ToItemInfos(roomIds)));
        co_await rebuilding;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("A past outfit could not be put on: ") + error.what());
        co_return;
    }
    if (!*alive || self->disposed) co_return;
    // The rebuild was given no face, so it is derived here from the worn items.
    if (Tamsine::Avatar* current = model.Avatar().CurrentMyAvatar()) {
        const FaceParam face = CoordUtils::GetFaceParam(std::span<const ClientEquippedItem>(avatar.fashionItems));
        current->SetFaceParam(&face);
    }
    // The rebuild's loading scope ended with its own frame, so a new one covers the filter and the
    // routing.
    Engine::Disposable loading = self->args.layerHandler->LoadingScope();
    ScopeRelease release{loading};
    if (isSolo) {
        const std::string filterId = post.FilterOption ? post.FilterOption->filter_id() : std::string();
        if (!filterId.empty()) {
            try {
                // A filter that fails to load is only logged; its id is still selected below and
                // the outfit stays on.
                auto materialLoad = LoadFilterMaterial(alive, self, filterId);
                co_await materialLoad;
            } catch (const Engine::OperationCanceledException&) {
                co_return;
            } catch (const std::exception& error) {
                Engine::Debug::LogWarning(std::string("A past post's filter did not load: ") + error.what());
            }
            if (!*alive || self->disposed) co_return;
        }
        // Replaces the blur and filter that the rebuild selected from the draft. A post without
        // them sets NONE and an empty id, so nothing of the draft's choice remains.
        model.FilterModel().SetSelectedBlurType(post.BlurOption ? post.BlurOption->blur_type()
                                                                : pb::BlurOption_BlurTypeEnum_NONE);
        model.FilterModel().SetSelectedFilterId(filterId);
    }
    auto routing = self->OnUiEvent(next, false);
    co_await routing;
}

Engine::Task<std::int64_t> CoordPresenter::OpenLogAvatarSelectView(std::vector<std::vector<pb::EquippedItem>> avatarItemList) {
    return OpenLogAvatarSelectViewCore(alive, this, std::move(avatarItemList));
}

// Shows each outfit as an entry of the avatar chooser and returns the position picked, counted
// from 1. 0 stands for no choice, no view or a presenter that is gone.
Engine::Task<std::int64_t> CoordPresenter::OpenLogAvatarSelectViewCore(std::shared_ptr<bool> alive,
                                                                       CoordPresenter* self,
                                                                       std::vector<std::vector<pb::EquippedItem>> lists) {
    std::vector<AvatarInfoLoadParam> avatars;
    std::int64_t position = 0;
    for (auto& items : lists) {
        AvatarInfoLoadParam param;
        // The position serves as the avatar id: three lists get 1, 2 and 3. That keeps 0 free for
        // no choice and leaves position at 3, the upper bound checked at the end.
        param.avatarId = ++position;
        // The entries stand for outfits, so they get a default property in place of a name.
        param.nameRp = Engine::Rx::ReadOnlyReactiveProperty<std::string>();
        param.equippedItems = std::move(items);
        avatars.push_back(std::move(param));
    }
    auto opening = self->args.avatarSelectPresenter->OpenAvatarSelectView(std::move(avatars));
    UI::Avatar::AvatarSelectListView* view = co_await opening;
    if (!*alive || self->disposed || !view) co_return 0;
    view->SetTitle(LogAvatarSelectTitle);
    std::int64_t chosen = 0;
    try {
        auto choosing = view->SelectObservable().ToTask({}, true);
        chosen = co_await choosing;
    } catch (const Engine::InvalidOperationException&) {
        // The chooser closed without a choice.
        chosen = 0;
    }
    // An id outside 1 to position matches no list and counts as no choice, so the caller can take
    // 1 off it for an index.
    co_return *alive && chosen >= 1 && chosen <= position ? chosen : 0;
}

}  // namespace Tamsine::Coord
