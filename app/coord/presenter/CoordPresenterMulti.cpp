/*
 * Runs the page overview of a post with several pages and loads a chosen page into the editor.
 * Opening the overview shows its view, starts one picture render per page and wires the view's
 * events to handlers here. Duplicating, moving and deleting change the model first and then tell
 * the view, so both keep the same page order. While a page is being loaded for editing,
 * multiEditBusy turns away further edits, duplicates, moves and new delete dialogs. The coroutines
 * carry the shared alive flag beside the raw presenter pointer, and where they use the presenter
 * after a wait they test that flag first.
 */
#include "app/coord/presenter/CoordPresenter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/Define.h"
#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/ISettingMaster.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "app/ui/coord/MultiCoordPreviewView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

// Every awaited task here is named first: g++ 12 destroys the temporaries of a co_await
// expression twice.

namespace {

constexpr const char* DeleteTitle = "コーデを削除";
constexpr const char* DeleteBody = "削除したコーデは復元できません";
constexpr const char* DeleteOk = "削除";
constexpr const char* DeleteCancel = "キャンセル";
// The master's page count is outside input: no post holds more pages than this.
constexpr std::int32_t MaxPagesEver = 10;

// The result is between 1 and MaxPagesEver whatever the master says: no master gives 1, a count of
// 0 gives 1, and 25 gives 10.
std::int32_t MaxPages(const Master::ISettingMaster* settingMaster) {
    return std::clamp(settingMaster ? settingMaster->MaxPostImageCount() : 1, 1, MaxPagesEver);
}

std::int32_t PageCount(Model& model) { return static_cast<std::int32_t>(model.MultiCoordModel().DraftModels().size()); }

// Gate for every index that reaches DraftModels() here. It must come before the cast to size_t,
// which would turn -1 into a huge position. With no pages it is false for every index.
bool IsPage(Model& model, std::int32_t index) { return index >= 0 && index < PageCount(model); }

// The avatars of a stored page as the rebuild takes them, placed as the page stores them.
std::vector<CoordRecreateAvatarParam> StoredPageAvatars(const SaveData::PostTempDraftData& page) {
    const auto& units = page.AvatarMoverUnitList;
    std::vector<CoordRecreateAvatarParam> params;
    // The result keeps the order of the stored item list; the mover units are only looked up by
    // avatar id, so the two lists need not be in the same order.
    for (const SaveData::CoordItemDraftData& entry : page.CoordItemDraftDataList) {
        std::vector<RecreateItemInfo> items;
        items.reserve(entry.AvatarItemIdList.size());
        for (const std::string& id : entry.AvatarItemIdList) items.emplace_back(id, false);
        ClientAvatarPosition placement;
        const auto unit = std::find_if(units.begin(), units.end(), [&](const SaveData::AvatarMoverUnit& u) {
            return u.AvatarId == entry.AvatarId;
        });
        // An avatar without a mover unit keeps the default placement instead of being dropped from
        // the page.
        if (unit != units.end()) {
            // The stored order index is outside input: computed wide and held to a drawing slot.
            const std::int64_t steps = static_cast<std::int64_t>(units.size()) - 1 - unit->AvatarIndex;
            // A lower order index gives a larger offset. With 3 units, index 0 gives 2 steps, so 2
            // * AvatarOffset before the upper limit, and index 2 gives 0. A stored index of 5
            // gives -3 steps, which the clamp raises to 0. The clamp runs before the value is
            // narrowed to 32 bits.
            const std::int64_t offset =
                std::clamp<std::int64_t>(steps * Define::AvatarOffset, 0, ClientAvatarPosition::MaxOffset);
            placement = ClientAvatarPosition(*unit, static_cast<std::int32_t>(offset));
        }
        params.emplace_back(entry.AvatarId, entry.IsShow, true, std::move(items), placement,
                            Model::CreateFaceParam(entry.FaceCacheDraftDataList));
    }
    return params;
}

}  // namespace

// ---- the page overview

Engine::Task<void> CoordPresenter::OpenMultiPostPreviewAsync() { return OpenMultiPostPreviewAsync(alive, this); }

// Takes alive and self as by-value parameters so that they live in the coroutine frame. After a
// wait, *alive has to be read before self is touched, because the presenter may have been
// destroyed meanwhile.
Engine::Task<void> CoordPresenter::OpenMultiPostPreviewAsync(std::shared_ptr<bool> alive, CoordPresenter* self) {
    if (self->disposed || self->multiPreviewOpening || self->MultiCoordPreview()) co_return;
    ReuseRun run(alive, self);
    // Set before the first wait: until the view exists, MultiCoordPreview() cannot report it, so
    // this flag is what stops a second call from adding another overview.
    self->multiPreviewOpening = true;
    Turn opening{alive, self, &CoordPresenter::multiPreviewOpening, true};
    auto awaited28 = self->args.layerHandler->AddFirstAsync<UI::MultiCoordPreviewView>(
        LayerType::Front, SubLayerType::CoordConnect, self->disposable);
    auto* preview = co_await awaited28;
    if (!*alive || self->disposed || !preview) co_return;
    self->multiCoordPreviewView = Engine::ObjectRef<UI::MultiCoordPreviewView>(preview);

    Model& model = *self->args.model;
    model.MultiCoordModel().Init();
    const std::int32_t pageCount = PageCount(model);
    // The current index can lie past the end, since a page not yet stored can be the one being
    // edited. With 3 pages, index 3 selects page 2; with no pages the selection is -1.
    const std::int32_t selected = pageCount == 0 ? -1 : std::clamp(model.CurrentPostIndex(), 0, pageCount - 1);
    Model* modelRef = &model;
    preview->Setup(pageCount, selected, MaxPages(self->args.settingMaster),
                   [alive, modelRef](std::int32_t index) -> std::optional<UI::IMultiCoordPreviewView::TextureValue> {
                       // The view may ask for a picture long after Setup, when pages have been
                       // deleted or the presenter is gone, so both are checked on each call and
                       // not just once here.
                       if (!*alive || !IsPage(*modelRef, index)) return std::nullopt;
                       return modelRef->MultiCoordModel().DraftModels()[static_cast<std::size_t>(index)].thumbnailTexture;
                   });
    self->SubscribeMultiPreview(*preview);

    // The pages render while the user works in the overview; only their start is covered.
    Engine::Disposable loading = self->args.layerHandler->LoadingScope();
    // Tied to the view's lifetime, so renders still running when the overview is destroyed are
    // asked to stop.
    const Engine::CancellationToken token = preview->GetCancellationTokenOnDestroy();
    for (std::int32_t index = 0; index < pageCount; ++index) self->StartPageThumb(index, token);
    loading.Dispose();
}

// Starts the render and returns without waiting for it. An index that is no longer a page is
// ignored, so callers need not check it again.
void CoordPresenter::StartPageThumb(std::int32_t index, Engine::CancellationToken token) {
    Model& model = *args.model;
    if (!IsPage(model, index)) return;
    // The page's own texture handle: it stays that page's while pages are added, moved or deleted.
    Engine::Rx::ReactiveProperty<Model::TexturePtr> target =
        model.MultiCoordModel().DraftModels()[static_cast<std::size_t>(index)].thumbnailTexture;
    // A static function with by-value parameters keeps its own copies in the coroutine frame,
    // which the render needs because it outlives this call. After the wait it touches only its
    // texture handle and locals, so it needs no alive check before publishing.
    struct Render {
        static Engine::Task<void> Run(std::shared_ptr<bool> alive, CoordPresenter* self, Model* model,
                                      std::int32_t index, Engine::Rx::ReactiveProperty<Model::TexturePtr> target,
                                      Engine::CancellationToken token) {
            ReuseRun run(alive, self);
            Model::TexturePtr texture;
            try {
                auto rendering = model->CreateDraftThumb(index, token);
                texture = co_await rendering;
            } catch (const Engine::OperationCanceledException&) {
                // Cancellation is an expected end and is not logged. Like a failed render, it
                // still reaches the notify below, so the page's observers hear of it.
                texture = nullptr;
            } catch (const std::exception& error) {
                Engine::Debug::LogWarning(std::string("A page picture did not render: ") + error.what());
                texture = nullptr;
            }
            // A page without a picture shows none, never what it showed before.
            target.SetValueAndForceNotify(texture);
        }
    };
    Render::Run(alive, this, &model, index, std::move(target), token).Forget();
}

// Collects every handler of one overview in a single composite. A previous overview's composite is
// disposed first, so its handlers cannot fire beside the new ones.
void CoordPresenter::SubscribeMultiPreview(UI::MultiCoordPreviewView& preview) {
    if (multiPreviewSubscriptions) multiPreviewSubscriptions->Dispose();
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    multiPreviewSubscriptions = subscriptions;
    // Ends the handlers with the presenter's own disposable as well, for the case where that goes
    // before the view does.
    disposable->Add(Engine::Disposable::Create([subscriptions] { subscriptions->Dispose(); }));
    const Engine::ObjectRef<UI::MultiCoordPreviewView> previewRef(&preview);
    std::shared_ptr<bool> living = alive;
    CoordPresenter* self = this;
    // Alive and not gone: the handlers of an overview that is closing do nothing.
    const auto open = [living, self, previewRef]() -> UI::MultiCoordPreviewView* {
        if (!*living || self->disposed) return nullptr;
        return OpenOrNull(previewRef);
    };
    subscriptions->Add(preview.OnBackObservable().Subscribe([open, self](const Engine::Rx::Unit&) {
        if (open() && self->args.leaveCoord) self->args.leaveCoord();
    }));
    // The asynchronous handlers receive the object reference and not the view pointer, because the
    // view may be destroyed while they wait. The synchronous ones below can use the pointer that
    // open() has just returned.
    subscriptions->Add(preview.EditObservable().Subscribe([open, living, self, previewRef](const std::int32_t& index) {
        if (open()) OnMultiEdit(living, self, previewRef, index).Forget();
    }));
    subscriptions->Add(
        preview.DeleteButtonObservable().Subscribe([open, living, self, previewRef](const std::int32_t& index) {
            if (open()) OpenMultiDeleteDialog(living, self, previewRef, index).Forget();
        }));
    subscriptions->Add(preview.DuplicateButtonObservable().Subscribe([open, self](const std::int32_t& index) {
        if (UI::MultiCoordPreviewView* view = open()) self->OnMultiDuplicate(*view, index);
    }));
    subscriptions->Add(preview.MoveObservable().Subscribe(
        [open, self](const std::pair<std::int32_t, std::int32_t>& fromTo) {
            if (UI::MultiCoordPreviewView* view = open()) self->OnMultiMove(*view, fromTo.first, fromTo.second);
        }));
    // Save goes to the finish presenter and save-draft to this presenter's own event handling.
    // Both run as static coroutines, so their state does not depend on the subscription lambda
    // that started them.
    struct Route {
        static Engine::Task<void> Finish(std::shared_ptr<bool> alive, CoordPresenter* self, UiEvent uiEvent) {
            ReuseRun run(alive, self);
            auto routing = self->coordFinishPresenter->OnUiEvent(uiEvent, false);
            co_await routing;
        }
        static Engine::Task<void> Own(std::shared_ptr<bool> alive, CoordPresenter* self, UiEvent uiEvent) {
            ReuseRun run(alive, self);
            auto routing = self->OnUiEvent(uiEvent, false);
            co_await routing;
        }
    };
    subscriptions->Add(preview.SaveButtonObservable().Subscribe([open, living, self](const UiEvent& uiEvent) {
        if (open()) Route::Finish(living, self, uiEvent).Forget();
    }));
    subscriptions->Add(preview.SaveDraftButtonObservable().Subscribe([open, living, self](const UiEvent& uiEvent) {
        if (open()) Route::Own(living, self, uiEvent).Forget();
    }));
    // The handlers and the delete dialog end with the overview.
    subscriptions->Add(preview.OnDestroyAsObservable().Subscribe([subscriptions](const Engine::Rx::Unit&) {
        subscriptions->Dispose();
    }));
}

// Loads the chosen page, reopens the confirm step on it and only then closes the overview. An
// index at or past the end means a new page: with 3 pages, an index of 5 opens the new-post menu
// for page 3.
Engine::Task<void> CoordPresenter::OnMultiEdit(std::shared_ptr<bool> alive, CoordPresenter* self,
                                               Engine::ObjectRef<UI::MultiCoordPreviewView> preview,
                                               std::int32_t index) {
    if (self->multiEditBusy || index < 0) co_return;
    ReuseRun run(alive, self);
    self->multiEditBusy = true;
    Turn busy{alive, self, &CoordPresenter::multiEditBusy, true};
    Model& model = *self->args.model;
    const std::int32_t pageCount = PageCount(model);
    if (index >= pageCount) {
        // A new page goes right after the last one: a page stored past it would leave a gap in
        // the stored indexes, and the page list drops such pages.
        auto menu = self->OpenNewPostMenu(pageCount);
        co_await menu;
        co_return;
    }
    {
        // Passing None means the item reset at the end of the load, which is meant for a new
        // avatar post, never runs for an existing page.
        auto loading = PrepareMultiPostEditCore(alive, self, UI::NewPostType::None, index);
        co_await loading;
    }
    if (!*alive || self->disposed) co_return;
    self->coordFinishPresenter->CloseConfirmLayer();
    self->CloseMenuLayer();
    {
        auto confirming = OpenConfirm(alive, self);
        co_await confirming;
    }
    if (!*alive || self->disposed) co_return;
    // Closes the overview only if it is still the one this edit started from; another may have
    // taken its place during the waits.
    if (self->multiCoordPreviewView.Get() == preview.Get()) CloseView(self->multiCoordPreviewView, false);
}

Engine::Task<void> CoordPresenter::OpenMultiDeleteDialog(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                         Engine::ObjectRef<UI::MultiCoordPreviewView> preview,
                                                         std::int32_t index) {
    // One dialog at a time; a page being loaded closes the overview anyway.
    if (self->multiEditBusy || self->multiDeleteOpening || OpenOrNull(self->multiDeleteDialog)) co_return;
    if (!IsPage(*self->args.model, index)) co_return;
    ReuseRun run(alive, self);
    self->multiDeleteOpening = true;
    // The opening flag covers the wait for the dialog layer, and multiDeleteDialog takes over once
    // the dialog exists. Together they leave no gap in which a second dialog could be opened.
    Turn opening{alive, self, &CoordPresenter::multiDeleteOpening, true};
    auto awaited = self->args.layerHandler->AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await awaited;
    if (!*alive || !dialog) co_return;
    const Engine::ObjectRef<UI::DialogLayer> dialogRef(dialog);
    const std::shared_ptr<Engine::CompositeDisposable> subscriptions = self->multiPreviewSubscriptions;
    // The overview may have closed or been replaced while the dialog was being added. The dialog
    // would then ask about a page of a list no longer on screen, so it is closed before it gets
    // any text or handler.
    if (self->disposed || !OpenOrNull(preview) || !subscriptions || self->multiCoordPreviewView.Get() != preview.Get()) {
        dialog->Close(true);
        co_return;
    }
    self->multiDeleteDialog = dialogRef;
    // Disposing the overview's subscriptions closes the dialog too; if the dialog has already
    // gone, the reference yields null and nothing happens.
    subscriptions->Add(Engine::Disposable::Create([dialogRef] {
        if (UI::DialogLayer* open = OpenOrNull(dialogRef)) open->Close(true);
    }));
    dialog->AddTitle(DeleteTitle).AddBody(DeleteBody).AddNegativeButton(DeleteOk).AddPositiveButton(DeleteCancel);
    // Only choice 0 deletes. The view and the index are checked again at the press, since the
    // dialog may have stood open while the page list changed.
    subscriptions->Add(dialog->ButtonObs().Subscribe([alive, self, preview, index](const std::int32_t& choice) {
        if (choice != 0 || !*alive || self->disposed) return;
        UI::MultiCoordPreviewView* view = OpenOrNull(preview);
        if (!view || !IsPage(*self->args.model, index)) return;
        self->args.model->DeleteTempDraft(index);
        view->OnRemove(index);
    }));
}

void CoordPresenter::OnMultiDuplicate(UI::MultiCoordPreviewView& preview, std::int32_t index) {
    Model& model = *args.model;
    // At the page limit the request is dropped without a message: with a limit of 10 and 10 pages,
    // nothing is copied.
    if (multiEditBusy || !IsPage(model, index) || PageCount(model) >= MaxPages(args.settingMaster)) return;
    model.DuplicateTempDraft(index);
    preview.OnDuplicate(index);
    // Only the copy is new; the other pages keep their pictures.
    StartPageThumb(index + 1, preview.GetCancellationTokenOnDestroy());
}

void CoordPresenter::OnMultiMove(UI::MultiCoordPreviewView& preview, std::int32_t from, std::int32_t to) {
    // Only neighbouring places are accepted: 2 to 3 or 3 to 2 passes, while 0 to 2 and a move onto
    // itself are ignored.
    Model& model = *args.model;
    // The page list and its placement cache both move a page by one place.
    if (multiEditBusy || !IsPage(model, from) || !IsPage(model, to) || std::abs(from - to) != 1) return;
    model.MoveTempDraft(from, to);
    preview.OnMove(from, to);
}

// ---- loading a page into the editor

Engine::Task<void> CoordPresenter::PrepareMultiPostEdit(UI::NewPostType postType, std::int32_t index) {
    return PrepareMultiPostEditCore(alive, this, postType, index);
}

// Makes a page current and rebuilds the editor from it. An index past the end is allowed and
// starts a page from the model's initial items, faces and placements; a negative one throws before
// any state changes.
Engine::Task<void> CoordPresenter::PrepareMultiPostEditCore(std::shared_ptr<bool> alive, CoordPresenter* self,
                                                            UI::NewPostType postType, std::int32_t index) {
    if (index < 0) throw Engine::ArgumentOutOfRangeException("index", "A page index is never negative.");
    if (self->disposed) co_return;
    Engine::Disposable loading = self->args.layerHandler->LoadingScope();
    ScopeRelease release{loading};
    Model& model = *self->args.model;
    // Save runs while the previous post index is still current; changing the index first would
    // have it run under the page being opened.
    model.MultiCoordModel().Save();
    model.SetCurrentPostIndex(index);
    model.PreparingDeco();

    // The page is copied out: the list may change while the rebuild runs.
    std::optional<SaveData::PostTempDraftData> page;
    if (IsPage(model, index)) page = model.MultiCoordModel().DraftModels()[static_cast<std::size_t>(index)].PostTempDraftData;

    CoordAvatarModel& avatars = model.Avatar();
    const auto mine = avatars.MyAvatars();
    // Strips the avatars before the rebuild dresses them again. Entries without data or without a
    // body are skipped.
    for (const auto& data : mine)
        if (Tamsine::Avatar* body = data ? data->Avatar() : nullptr) body->DetachAllItems();

    std::vector<CoordRecreateAvatarParam> params;
    if (page) {
        params = StoredPageAvatars(*page);
    } else {
        // For a new page each of the user's avatars gets an entry, but only the default one is
        // shown. With avatars 11 and 12 and 11 as default, 12 is prepared but hidden.
        for (const auto& data : mine) {
            if (!data) continue;
            const std::int64_t avatarId = data->AvatarId;
            std::vector<RecreateItemInfo> items;
            for (std::string& id : model.GetInitFashionItemIdList(avatarId).attachable) items.emplace_back(std::move(id), false);
            // A missing position falls back to the default placement. The head rotation is then
            // overwritten in either case, so it always comes from the initial value.
            ClientAvatarPosition placement = model.GetActualAvatarPosition(index, avatarId).value_or(ClientAvatarPosition{});
            placement.HeadRotateZ = model.GetInitHeadRotation(avatarId);
            params.emplace_back(avatarId, avatarId == model.DefaultAvatarId(), true, std::move(items), placement,
                                model.GetInitFaceParam(avatarId));
        }
    }
    std::vector<RecreateItemInfo> roomItems;
    for (std::string& id : model.GetInitRoomItemIdList(model.DefaultAvatarId())) roomItems.emplace_back(std::move(id), false);

    {
        auto rebuilding = RecreatePostCore(alive, self, UiEvent::None, EditMode::AvatarOrRoom, true, std::move(params),
                                           CoordRecreateRoomParam(std::move(roomItems)));
        co_await rebuilding;
    }
    if (!*alive || self->disposed) co_return;
    // Runs after the rebuild, as it acts on the items the rebuild has put in place. It needs both
    // the post setting and a new post of the avatar type.
    if (model.PostSetting().ResetCoord && postType == UI::NewPostType::Avatar) {
        auto resetting = model.ResetItems(false, true);
        co_await resetting;
    }
}

}  // namespace Tamsine::Coord
