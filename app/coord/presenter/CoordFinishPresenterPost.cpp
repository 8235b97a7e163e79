/*
 * Runs the finish screen from its first subscriptions to the return home after a publish. The
 * screen side keeps the camera's blur and filter, the campaign badge and the tutorial in step with
 * the model; preview and post dialog open as layers above it. Work that waits for a layer, a
 * render or the network is a coroutine, which checks the shared alive flag and then the disposed
 * flag before going on. The dialog's edits gather in one shared state, whose caption and tags
 * SaveCoord publishes. SaveCoordCore then shows the result's text, or hands over to ReturnHome,
 * which clears the drafts and loads the home scene.
 */
#include "app/coord/presenter/CoordFinishPresenter.h"

#include <algorithm>
#include <any>
#include <exception>
#include <utility>

#include "app/coord/model/CoordAvatarModel.h"
#include "app/coord/model/DecoModel.h"
#include "app/coord/model/Model.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/utility/TemporaryData.h"
#include "app/define/TemporaryKey.h"
#include "app/define/UserEvent.h"
#include "app/hashtag/HashTagService.h"
#include "app/home/HomeSceneParam.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostCameraManager.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/scenes/ISceneHandler.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordPostViews.h"
#include "app/ui/coord/CoordText.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/userlist/CoordHashtagSearchView.h"
#include "app/usersearch/CoordHashtagSearchPresenter.h"
#include "app/utility/graphics/Texture2DExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Coord {

namespace {

constexpr const char* HideCampaignBodyOfPost = "ハッシュタグ候補から\nキャンペーンハッシュタグを削除します";
// The preview's footer takes the mean of this many pixels of the picture's bottom row.
constexpr int FooterSampleCountOfPost = 15;
// Stands in for the footer colour when the picture's bottom row cannot be read, so the preview
// still opens.
constexpr Engine::Color FooterGreyOfPost{0.5f, 0.5f, 0.5f, 1};

// Folds two cases into null: the reference no longer yields a view, or the view is there but
// reports itself closed. Callbacks and code after an await go through this, because a view may
// have gone between being stored and being used.
template <class T>
T* OpenOfPost(const Engine::ObjectRef<T>& ref) {
    T* view = ref.Get();
    return view && !view->Closed() ? view : nullptr;
}

// A null pointer or a texture that is no longer alive is passed over, so this can run on paths
// where the texture was not made or went earlier.
void DestroyTextureOfPost(const std::shared_ptr<Engine::Texture2D>& texture) {
    if (texture && texture->IsAlive()) Engine::Object::Destroy(texture.get());
}

// Asks whether to take the campaign tag out of the suggestions; the dialog goes with the presenter,
// and the text maker's field, when one is open, stays hidden under it.
Engine::Task<void> OpenHideCampaignDialogOfPost(std::shared_ptr<bool> alive, LayerHandler& layerHandler,
                                                HashTag::HashTagService* service,
                                                std::shared_ptr<Engine::CompositeDisposable> owner,
                                                Engine::ObjectRef<UI::CoordText> textMaker, std::int64_t tagId) {
    auto opening = layerHandler.AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await opening;
    if (!*alive || !dialog) co_return;
    // The owner may have been disposed while the dialog was loading. The dialog is then closed at
    // once, before it gets a body or a subscription.
    if (owner->IsDisposed()) {
        dialog->Close(true);
        co_return;
    }
    // The cleanup keeps a reference and not the raw pointer, since the user may have closed the
    // dialog long before the owner is disposed.
    owner->Add(Engine::Disposable::Create([ref = Engine::ObjectRef<UI::DialogLayer>(dialog)] {
        if (UI::DialogLayer* open = OpenOfPost(ref)) open->Close(true);
    }));
    if (UI::CoordText* maker = OpenOfPost(textMaker)) {
        // The scope that hides the field is given both to the owner and to the dialog's closing,
        // so the field comes back with whichever happens first. The handler ignores the flag's
        // value, so the first closing notification is enough.
        Engine::Disposable hidden = maker->GetHideTextFieldScope();
        owner->Add(hidden);
        owner->Add(dialog->ClosingObservable().Subscribe([hidden](const bool&) { hidden.Dispose(); }));
    }
    dialog->AddBody(HideCampaignBodyOfPost).SetupTwoButton("OK", "キャンセル");
    // Index 0 hides the campaign tag. Another index, such as 1 for the second button, changes
    // nothing here.
    owner->Add(dialog->ButtonObs().Subscribe([alive, service, tagId](const std::int32_t& index) {
        if (*alive && service && index == 0) service->HideCampaign(tagId);
    }));
}

}  // namespace

// ---- the finish screen's post side

void CoordFinishPresenter::SetupPostSide(UI::CoordConfirm& view, const std::shared_ptr<Engine::CompositeDisposable>& screen) {
    // Nearly everything wired here goes into the screen's own set and ends with it; the handler
    // that resets the camera is the exception and goes into the presenter's set. The callbacks
    // hold references to view and camera, because both may go while a subscription is still there.
    Model& m = model;
    Filter::CoordFilterModel& filter = m.FilterModel();
    const bool isCollab = m.IsMix() || m.IsMashup();
    Tutorial::PostCreateTutorialPresenter* tutorial = services.tutorialPresenter;
    const Engine::ObjectRef<UI::CoordConfirm> viewRef(&view);
    const std::shared_ptr<bool> living = alive;
    // The raw pointer may be used only after the copied flag has been read as true. The flag is
    // shared, so a callback can still read it when the presenter itself is gone.
    CoordFinishPresenter* self = this;

    screen->Add(filter.IsFilterSelected().Subscribe([viewRef](const bool& selected) {
        if (UI::CoordConfirm* open = viewRef.Get()) open->EnablePostFilterBadge(selected);
    }));
    if (tutorial) {
        // The decoration list's tutorial is left out for a mix or mashup, while the layer button's
        // handler below is wired for those too.
        if (!isCollab)
            screen->Add(view.TutorialDecoListSubject().Subscribe(
                [living, tutorial, viewRef](const std::optional<Engine::Rect>& area) {
                    if (UI::CoordConfirm* open = viewRef.Get(); *living && open)
                        tutorial->SetupPostConfirmDecoListTutorial(open, area).Forget();
                }));
        screen->Add(view.LayerModeBtnObservable().Subscribe([living, tutorial](const Engine::Rx::Unit&) {
            if (*living) tutorial->OnClosePostConfirmTutorial();
        }));
    }

    // The camera follows the chosen blur and filter while the screen is open, and drops both once
    // it has closed.
    if (Post::PostCameraManager* rig = services.cameraManager) {
        const Engine::ObjectRef<Post::PostCameraManager> rigRef(rig);
        // Kept in the presenter's set so that disposing the screen's set cannot remove it before
        // the closing has finished. The first notification, with true, is ignored; the one with
        // false resets the camera, so the picture keeps its look while the screen is still going
        // away.
        disposable->Add(view.ClosingObservable().Subscribe([rigRef](const bool& starting) {
            if (starting) return;
            if (Post::PostCameraManager* camera = rigRef.Get()) {
                camera->SetPostBlurType(pb::BlurOption_BlurTypeEnum_NONE, false);
                camera->SetPostEffectMaterial(nullptr);
            }
        }));
        screen->Add(filter.SelectedBlurType().Subscribe([rigRef](const pb::BlurOption_BlurTypeEnum& type) {
            if (Post::PostCameraManager* camera = rigRef.Get()) camera->SetPostBlurType(type, true);
        }));
        // The latest load only; it ends with the screen.
        auto loading = std::make_shared<Engine::SerialDisposable>();
        screen->Add(Engine::Disposable(loading));
        AssetHandler* assets = services.assetHandler;
        screen->Add(filter.SelectedFilterId().Subscribe([rigRef, loading, assets](const std::string& filterId) {
            Post::PostCameraManager* camera = rigRef.Get();
            if (!camera || loading->IsDisposed()) return;
            if (filterId.empty()) {
                // Replacing the held load disposes it. Without this, a filter still loading when
                // the user picks none would arrive later and put its material back on the camera.
                loading->SetDisposable({});
                camera->SetPostEffectMaterial(nullptr);
                return;
            }
            // A stored id names an asset only in the filter ids' form; anything else keeps the
            // material shown.
            if (!assets || !Post::PostAtelierCreator::IsFilterId(filterId)) return;
            // Storing the new load disposes the one before it. When A is picked and then B while A
            // still loads, A's result is dropped and B's is shown, whichever would have finished
            // first.
            loading->SetDisposable(assets->PostFilter().LoadAsync(filterId, false).Subscribe(
                [rigRef, loading](const std::shared_ptr<Engine::Material>& material) {
                    // A load that ends without a material leaves the current one in place, just as
                    // a failed load does.
                    if (loading->IsDisposed() || !material) return;
                    if (Post::PostCameraManager* target = rigRef.Get()) target->SetPostEffectMaterial(material);
                },
                [filterId](std::exception_ptr) {
                    Engine::Debug::LogWarning("The post filter " + filterId + " did not load; the picture keeps its filter.");
                }));
        }));
    }

    // The campaign badge, read at once and then at each minute change once the stored time passed.
    nextTagCampaignChangeTime = 0;
    // The badge depends on the clock and not on something the user does, so it is checked by the
    // minute. ChangeTagCampaignStatus returns early on most ticks by comparing two numbers.
    screen->Add(TimeUtility::GetMinuteUpdateObservable(true).Subscribe([living, self](const Engine::DateTime&) {
        if (*living) self->ChangeTagCampaignStatus();
    }));

    if (tutorial && !isCollab) {
        // Without a current avatar there is no dragger to point at, and the tutorial is set up
        // with a null one.
        const AvatarPtr& current = m.Avatar().CurrentMyAvatarData();
        Dragger* mover = current ? view.GetDragger(current->AvatarId) : nullptr;
        view.DisablePostButtonAddClickAction([living, tutorial, viewRef] {
            if (*living) tutorial->ShowNotPostMessage(viewRef.Get()).Forget();
        });
        tutorial
            ->SetupPostConfirmTutorial(&view, mover, services.initShopData != nullptr, services.isSecondAvatarTutorial,
                                       m.Avatar().MyAvatarShowCount(), onAddShowAvatarSubject)
            .Forget();
    }
}

void CoordFinishPresenter::FinishConfirmOpening() {
    model.UpdateEditMode(EditMode::Deco);
    model.SavePostTempDraftData();
    SaveData::TrackEventCountAccessor* counts = services.trackEventCountAccessor;
    // The event is sent once, and only in the initial trial: a count of 0 sends it and raises the
    // count to 1, after which later openings skip it. Without the counter nothing is sent, as
    // there would be no record of it.
    if (services.initShopData && counts && counts->GetCount(UserEvent::StartPostDeco) < 1) {
        UserEventTracker::TrackEvent(UserEvent::StartPostDeco, "");
        counts->IncrementCount(UserEvent::StartPostDeco);
    }
}

void CoordFinishPresenter::ChangeTagCampaignStatus() {
    Master::ITagCampaignMaster* master = services.tagCampaignMaster;
    if (disposed || !master) return;
    // SetupPostSide resets the stored time to 0, so the first call gets through. After that the
    // master's next change time decides: with 5000 stored, a call at 4999 returns and one at 5000
    // reads the campaigns again.
    if (TimeUtility::GetCurrentUnixTimestampMillis() < nextTagCampaignChangeTime) return;
    const bool running = !master->GetValidCampaigns().empty();
    nextTagCampaignChangeTime = master->GetNextChangeValidTime();
    isCampaign = running;
    // The result is kept even when no screen is there to show it, because the post dialog reads
    // isCampaign later through the callable given to it in SetupPostDialog.
    if (UI::CoordConfirm* view = CoordConfirm()) view->ShowTagCampaignBadge(isCampaign);
}

void CoordFinishPresenter::OpenConfirmHideTagCampaign(std::int64_t hashTagId) {
    HashTag::HashTagService* service = services.hashTagService;
    if (!service || disposed) return;
    // The coroutine gets the flag, the disposable and the text maker's reference as its own copies
    // and does not receive the presenter, so it reaches back into none of its fields after the
    // dialog has loaded.
    OpenHideCampaignDialogOfPost(alive, layerHandler, service, disposable, coordText, hashTagId).Forget();
}

// ---- the post preview

Engine::Task<void> CoordFinishPresenter::OpenPostPreviewAsync() { return OpenPostPreviewCore(alive, this); }

// The flag comes in by value so that the coroutine keeps its own share of it. After the await it
// has to be read before self or the model is touched, since both may be gone by then.
Engine::Task<void> CoordFinishPresenter::OpenPostPreviewCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self) {
    Model& m = self->model;
    UI::CoordConfirm* screen = self->CoordConfirm();
    Post::PostCameraManager* rig = self->services.cameraManager;
    if (self->disposed || !screen || !rig || !rig->MainRenderTexture()) co_return;
    const bool isMulti = m.DefaultMenuType() == UI::NewPostType::Multi;
    std::vector<ClientEquippedItem> decorations;
    if (isMulti) {
        // For a multi post the decorations come from the draft of the current page. The avatars
        // and the room are filled by the same call but not used here; when the call reports false,
        // no preview opens.
        std::vector<ThumbnailCreator::CreateParameter> avatars;
        ThumbnailCreator::CreateRoomParameter room;
        if (!m.TryCreateDraftThumbParameter(m.CurrentPostIndex(), avatars, room, decorations, true)) co_return;
    } else {
        decorations = m.DecoModel().GetUserDecoItemAll();
    }
    auto opening = self->layerHandler.AddFirstAsync<UI::CoordPostPreview>(LayerType::Middle, SubLayerType::CoordPostPreview,
                                                                          self->disposable);
    UI::CoordPostPreview* preview = co_await opening;
    if (!*alive || !preview) co_return;
    // Screen and picture are fetched again, because the values checked before the wait may be out
    // of date: the screen may have closed and the camera's render texture may have gone meanwhile.
    UI::CoordConfirm* still = self->CoordConfirm();
    std::shared_ptr<Engine::RenderTexture> picture = rig->MainRenderTexture();
    if (self->disposed || !still || !picture) {
        preview->Close(true);
        co_return;
    }
    Dragger::ReleaseCurrent(nullptr);

    Engine::Color footer = FooterGreyOfPost;
    std::shared_ptr<Engine::Texture2D> copy;
    try {
        // The pixels are read from a copy in a texture of its own. It has the picture's full size,
        // so the sampled row is not blended with the rows above it by scaling.
        copy = Texture2DExtension::ResizeTexture(*picture, picture->width(), picture->height());
        // Row 0 of the copy is the picture's bottom row.
        footer = Texture2DExtension::GetColor(copy.get(), FooterGreyOfPost, FooterSampleCountOfPost,
                                              Texture2DExtension::Direction::Top);
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The preview's footer colour could not be read: ") + error.what());
        footer = FooterGreyOfPost;
    }
    // Reached after success and after failure alike. If making the copy threw, the pointer is
    // still null and nothing is destroyed.
    DestroyTextureOfPost(copy);

    // The preview takes the kind of post as a number: 2 for a mix, 3 for a mashup and 1 for the
    // rest. Mix is tested first, so it would win if both held.
    const std::int32_t postType = m.IsMix() ? 2 : m.IsMashup() ? 3 : 1;
    std::vector<std::string> mine;
    // A name the model holds for the avatar's id goes before the name stored in the avatar itself.
    // The other users' avatars below have just their own name.
    for (const AvatarPtr& avatar : m.Avatar().ShowMyAvatars())
        mine.push_back(m.GetAvatarName(avatar->AvatarId).value_or(avatar->AvatarName));
    std::vector<std::string> others;
    for (const AvatarPtr& avatar : m.Avatar().ShowOtherAvatars()) others.push_back(avatar->AvatarName);
    preview->Setup(picture, decorations, postType, m.GetUserProfiles(), mine, others, isMulti, footer,
                   m.IsUseRentalWithHost());

    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    self->disposable->Add(Engine::Disposable(subscriptions));
    const Engine::ObjectRef<UI::CoordPostPreview> previewRef(preview);
    // The set holds this handler and the handler holds the set, so they keep each other alive
    // until one disposal. The preview's destruction brings that about, and the presenter's own
    // disposable does so if it goes first.
    subscriptions->Add(preview->OnDestroyAsObservable().Subscribe(
        [subscriptions](const Engine::Rx::Unit&) { subscriptions->Dispose(); }));
    subscriptions->Add(preview->UiEventObservable().Subscribe([alive, self](const UiEvent& uiEvent) {
        if (*alive) self->OnUiEvent(uiEvent, false).Forget();
    }));
    // The preview lies above the confirm screen and must not outlast it. It begins to close as
    // soon as the screen does, so the later notification with false has nothing left to do.
    subscriptions->Add(still->ClosingObservable().Subscribe([previewRef](const bool& starting) {
        if (!starting) return;
        if (UI::CoordPostPreview* open = OpenOfPost(previewRef)) open->Close(false);
    }));
}

// ---- the post dialog

struct CoordFinishPresenter::PostDialogState {
    // These flags are worked out once when the dialog opens and stay as they are until it goes.
    // SetupPostDialog reads them again after a change of settings.
    bool isCollab = false;
    bool isTwin = false;
    bool isMulti = false;
    bool isInitialTrial = false;
    bool canDraft = false;
    // The caption and tags as the dialog shows them now. Each edit changes them here first, then
    // stores them in the temporary draft, then updates the dialog; the OK button publishes these
    // values.
    std::string captionBody;
    std::vector<std::string> selectedTags;
    // A hashtag pick is waiting for its answer.
    bool picking = false;
    // A reference, because coroutines hold the state across their waits and it can outlive the
    // dialog.
    Engine::ObjectRef<UI::CoordPostDialog> dialog;
    // Ends with the dialog.
    std::shared_ptr<Engine::CompositeDisposable> subscriptions = std::make_shared<Engine::CompositeDisposable>();
    // Replaced on opening by a source linked to both the dialog's destruction and the presenter's
    // token, so the thumbnail renders stop with whichever ends first.
    Engine::CancellationTokenSource tokenSource;
};

void CoordFinishPresenter::OpenPostDialog() {
    // A tap while one opens or is open asks for nothing more.
    if (disposed || postDialogOpening || PostDialog()) return;
    // Covers the time between the tap and the moment the loaded dialog is stored; from then on
    // PostDialog() answers for it. It has to be set before the coroutine starts, or a second tap
    // during loading would open another dialog.
    postDialogOpening = true;
    OpenPostDialogCore(alive, this).Forget();
}

Engine::Task<void> CoordFinishPresenter::OpenPostDialogCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self) {
    Model& m = self->model;
    auto state = std::make_shared<PostDialogState>();
    state->isCollab = m.IsMix() || m.IsMashup();
    state->isTwin = m.Avatar().MyAvatarShowCount() > 1;
    state->isMulti = m.DefaultMenuType() == UI::NewPostType::Multi;
    state->isInitialTrial = self->services.initShopData != nullptr;
    // Saving as a draft is not offered in the initial trial or in the second avatar's tutorial.
    state->canDraft = !state->isInitialTrial && !self->services.isSecondAvatarTutorial;
    // The dialog starts from the stored temporary draft. The handlers for caption and tag edits
    // write to that draft, so what was entered is not tied to one dialog's lifetime.
    std::tie(state->captionBody, state->selectedTags) = m.GetCaptionTempDraftData();

    auto opening = self->layerHandler.AddAsync<UI::CoordPostDialog>(LayerType::Front, SubLayerType::CoordPostDialog,
                                                                    Engine::Color{}, self->disposable);
    UI::CoordPostDialog* dialog = co_await opening;
    if (!*alive) co_return;
    // Cleared before the exits below, so that an opening which yields no dialog does not block the
    // next tap.
    self->postDialogOpening = false;
    if (!dialog) co_return;
    if (self->disposed) {
        dialog->Close(true);
        co_return;
    }
    self->postDialog = Engine::ObjectRef<UI::CoordPostDialog>(dialog);
    state->dialog = self->postDialog;
    self->postDialogState = state;
    state->tokenSource = Engine::CancellationTokenSource::CreateLinkedTokenSource(
        {dialog->GetCancellationTokenOnDestroy(), self->tokenSource.Token()});
    std::shared_ptr<Engine::CompositeDisposable> subs = state->subscriptions;
    // The set is held by the presenter too, so the dialog's subscriptions end with the presenter
    // or with the dialog, whichever goes first.
    self->disposable->Add(Engine::Disposable(subs));
    subs->Add(dialog->OnDestroyAsObservable().Subscribe([subs](const Engine::Rx::Unit&) { subs->Dispose(); }));

    // SetupPostDialog and WirePostDialog both find the dialog through the state and return
    // silently without one, so state->dialog must be assigned before this point.
    self->SetupPostDialog(*state);
    dialog->SetCaptionBody(state->captionBody);
    dialog->SetCaptionTag(state->selectedTags);
    self->WirePostDialog(state);
    // Saving the avatar along with the post is offered for a single post outside both tutorials,
    // and not when rented items are used.
    if (!state->isMulti && !state->isInitialTrial && !self->services.isSecondAvatarTutorial && !m.IsUseRental())
        dialog->ShowAvatarSaveOption();
    if (state->isInitialTrial && self->services.tutorialPresenter)
        self->services.tutorialPresenter->SetupPostDialogTutorialAsync(dialog).Forget();

    // The thumbnails, rendered for this dialog only.
    const Engine::CancellationToken token = state->tokenSource.Token();
    std::vector<std::shared_ptr<Engine::Texture>> textures;
    try {
        if (state->isMulti) {
            // A multi post without draft models still counts as one page, so page 0 is rendered: 0
            // drafts give 1 render, 3 drafts give 3.
            const std::size_t pages = std::max<std::size_t>(1, m.MultiCoordModel().DraftModels().size());
            std::vector<Engine::Task<Model::TexturePtr>> renders;
            for (std::size_t i = 0; i < pages; ++i) renders.push_back(m.CreateDraftThumb(static_cast<std::int32_t>(i), token));
            auto rendering = Engine::Tasks::WhenAll(std::move(renders));
            // The renders are started in the loop above and awaited together. If one of them
            // throws, the whole set ends in a catch below and the dialog gets no pictures.
            std::vector<Model::TexturePtr> pageTextures = co_await rendering;
            if (!*alive) co_return;
            // The factory keeps the page pictures.
            for (Model::TexturePtr& page : pageTextures) textures.push_back(std::move(page));
        } else {
            auto rendering = m.CreateFullThumbnailTexture(token);
            Model::TexturePtr full = co_await rendering;
            if (!*alive) co_return;
            if (full) {
                // The single picture is the dialog's and goes with it (at once when it went already).
                subs->Add(Engine::Disposable::Create([full] { DestroyTextureOfPost(full); }));
            }
            // A render that yielded null still takes its place, so the dialog receives one entry
            // for a single post either way.
            textures.push_back(std::move(full));
        }
    } catch (const Engine::OperationCanceledException&) {
        // Cancelling means that the dialog or the presenter is going, so it ends quietly. Other
        // failures are logged below, and the dialog stays usable without its picture.
        co_return;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The post dialog's thumbnail did not render: ") + error.what());
        co_return;
    }
    if (UI::CoordPostDialog* open = OpenOfPost(state->dialog); open && !subs->IsDisposed()) open->SetThumbnail(textures);
}

// Runs at the opening and again after the settings change, each time with the model's current
// values. The campaign state is passed as a callable and not as a value, so a campaign that starts
// while the dialog is open is seen at the next query; once the presenter is gone it answers false.
void CoordFinishPresenter::SetupPostDialog(const PostDialogState& state) {
    UI::CoordPostDialog* dialog = OpenOfPost(state.dialog);
    if (!dialog) return;
    const std::shared_ptr<bool> living = alive;
    CoordFinishPresenter* self = this;
    dialog->Setup(model.PostSetting(), model.IsUseRental(), state.isCollab, state.isTwin, state.isMulti, state.canDraft,
                  [living, self] { return *living && self->isCampaign; });
}

void CoordFinishPresenter::WirePostDialog(const std::shared_ptr<PostDialogState>& state) {
    UI::CoordPostDialog* dialog = OpenOfPost(state->dialog);
    if (!dialog) return;
    Engine::CompositeDisposable& subs = *state->subscriptions;
    const std::shared_ptr<bool> living = alive;
    CoordFinishPresenter* self = this;
    // The state is reached through a weak handle: it holds these subscriptions.
    const std::weak_ptr<PostDialogState> weak = state;

    // Locking turns the weak handle into a strong one, which the coroutine then holds. The state
    // therefore survives the coroutine's waits even if the dialog goes in between.
    subs.Add(dialog->EditCaptionBodyObservable().Subscribe([living, self, weak](const Engine::Rx::Unit&) {
        if (*living && !self->disposed)
            if (auto held = weak.lock()) self->OpenCaptionEditor(held).Forget();
    }));
    subs.Add(dialog->AddCaptionTagObservable().Subscribe([living, self, weak](const Engine::Rx::Unit&) {
        if (*living && !self->disposed)
            if (auto held = weak.lock()) self->PickCaptionTag(held).Forget();
    }));
    subs.Add(dialog->DeleteCaptionTagObservable().Subscribe([living, self, weak](const std::string& tag) {
        auto held = weak.lock();
        if (!*living || !held) return;
        auto& tags = held->selectedTags;
        const auto found = std::find(tags.begin(), tags.end(), tag);
        if (found == tags.end()) return;
        // Removes the first match and leaves the rest in order: deleting a from a, b, a leaves b,
        // a. A tag that is not in the list was already turned away above, without a save or an
        // update.
        tags.erase(found);
        self->model.SaveCaptionTagsTempDraftData(tags);
        if (UI::CoordPostDialog* open = OpenOfPost(held->dialog)) open->SetCaptionTag(tags);
    }));
    subs.Add(dialog->OkObservable().Subscribe([living, self, weak](const Engine::Rx::Unit&) {
        auto held = weak.lock();
        if (!*living || !held) return;
        UI::CoordPostDialog* open = held->dialog.Get();
        // The dialog supplies just the avatar option, which counts as false when the dialog is
        // gone. Caption and tags come from the state and are passed as copies, so later edits do
        // not reach a running publish.
        self->SaveCoord(open && open->ShouldSaveAvatar(), held->captionBody, held->selectedTags);
    }));
    subs.Add(dialog->DraftObservable().Subscribe([living, self](const Engine::Rx::Unit&) {
        if (*living) self->OnUiEvent(UiEvent::SaveDraft, false).Forget();
    }));
    // A multi post does not get the settings screen from this dialog.
    if (!state->isMulti)
        subs.Add(dialog->ChangeObservable().Subscribe([living, self, weak](const Engine::Rx::Unit&) {
            if (*living && !self->disposed)
                if (auto held = weak.lock()) self->OpenPostSetting(held).Forget();
        }));
}

Engine::Task<void> CoordFinishPresenter::OpenCaptionEditor(std::shared_ptr<PostDialogState> state) {
    // Both locals are taken before the first await. After it the presenter may be gone, so the
    // code uses these copies and touches no member until the flag has been read.
    std::shared_ptr<bool> living = alive;
    CoordFinishPresenter* self = this;
    auto opening = layerHandler.AddFirstAsync<UI::CoordCaptionBodyEditView>(
        LayerType::Front, SubLayerType::CoordPostCaptionBodyEditView, disposable);
    UI::CoordCaptionBodyEditView* editor = co_await opening;
    if (!*living || !editor) co_return;
    // A disposed set means that the post dialog went while the editor was loading, so there is
    // nothing left to edit.
    if (self->disposed || state->subscriptions->IsDisposed()) {
        editor->Close(true);
        co_return;
    }
    editor->SetDefaultComment(state->captionBody);
    const Engine::ObjectRef<UI::CoordCaptionBodyEditView> editorRef(editor);
    const std::weak_ptr<PostDialogState> weak = state;
    auto edited = std::make_shared<Engine::SerialDisposable>();
    state->subscriptions->Add(Engine::Disposable(edited));
    // Takes one edit. The text is stored in the state and in the draft before the two views are
    // touched, so it is kept even if the dialog has closed. Disposing comes last because it drops
    // the very subscription this handler runs in.
    edited->SetDisposable(editor->CommentEditedObs().Subscribe([living, self, weak, editorRef, edited](const std::string& text) {
        auto held = weak.lock();
        if (!*living || !held) return;
        held->captionBody = text;
        self->model.SaveCaptionBodyTempDraftData(text);
        if (UI::CoordPostDialog* open = OpenOfPost(held->dialog)) open->SetCaptionBody(text);
        if (UI::CoordCaptionBodyEditView* open = OpenOfPost(editorRef)) open->Close(false);
        edited->Dispose();
    }));
}

Engine::Task<void> CoordFinishPresenter::PickCaptionTag(std::shared_ptr<PostDialogState> state) {
    UserSearch::CoordHashtagSearchPresenter* picker = services.coordHashtagSearchPresenter;
    if (!picker || state->picking) co_return;
    // Stays true from here until the pick is answered or the opening fails. Further taps on the
    // add button return above in the meantime, so one tag cannot be delivered to two waiting
    // handlers.
    state->picking = true;
    std::shared_ptr<bool> living = alive;
    CoordFinishPresenter* self = this;
    try {
        auto opening = picker->OpenSelectTagModeAsync();
        co_await opening;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The hashtag picker did not open: ") + error.what());
        // Without this reset a failed opening would leave the add button dead for as long as the
        // dialog lives.
        state->picking = false;
        co_return;
    }
    if (!*living) co_return;
    // The first of: a tag, the picker closing without one, or the dialog going.
    auto answer = std::make_shared<Engine::CompositeDisposable>();
    state->subscriptions->Add(Engine::Disposable(answer));
    const std::weak_ptr<PostDialogState> weak = state;
    // The single way to end a wait. Both streams below call it, and it may run more than once: the
    // flag is cleared again and disposing a second time does nothing.
    const auto finish = [weak, answer] {
        if (auto held = weak.lock()) held->picking = false;
        answer->Dispose();
    };
    answer->Add(picker->SelectTagObservable().Subscribe(
        [living, self, weak, answer, finish](const std::string& tag) {
            if (answer->IsDisposed()) return;
            // The pick is ended before the tag is examined, so an empty tag or a dialog that has
            // closed also frees the button for another try.
            finish();
            auto held = weak.lock();
            if (!*living || !held || tag.empty() || !OpenOfPost(held->dialog)) return;
            held->selectedTags.push_back(tag);
            self->model.SaveCaptionTagsTempDraftData(held->selectedTags);
            if (UI::CoordPostDialog* open = OpenOfPost(held->dialog)) open->SetCaptionTag(held->selectedTags);
        },
        [finish] { finish(); }));
    // A picker that is not open (or not any more) yields no tag.
    UI::CoordHashtagSearchView* view = picker->ListView();
    // With no view there is no closing to wait for. Unless the pick ended here, picking could stay
    // true and later taps would be ignored.
    if (!view) {
        finish();
        co_return;
    }
    answer->Add(view->ClosingObservable().Subscribe(
        [finish](bool closing) {
            // The pick ends as soon as the picker starts closing. A tag arriving after that finds
            // the answer disposed and is dropped.
            if (closing) finish();
        },
        [finish] { finish(); }));
}

Engine::Task<void> CoordFinishPresenter::OpenPostSetting(std::shared_ptr<PostDialogState> state) {
    std::shared_ptr<bool> living = alive;
    CoordFinishPresenter* self = this;
    auto opening = layerHandler.AddFirstAsync<UI::CoordPostSetting>(LayerType::Front, SubLayerType::CoordPostSetting,
                                                                    disposable);
    UI::CoordPostSetting* setting = co_await opening;
    if (!*living || !setting) co_return;
    if (self->disposed || state->subscriptions->IsDisposed()) {
        setting->Close(true);
        co_return;
    }
    setting->Setup(self->model.PostSetting(), state->isTwin);
    const Engine::ObjectRef<UI::CoordPostSetting> settingRef(setting);
    const std::weak_ptr<PostDialogState> weak = state;
    auto chosen = std::make_shared<Engine::SerialDisposable>();
    state->subscriptions->Add(Engine::Disposable(chosen));
    // Takes one confirmation, in the same way as the caption editor: the handler disposes its own
    // subscription at the end, which also releases what it captured.
    chosen->SetDisposable(setting->OkObservable().Subscribe(
        [living, self, weak, settingRef, chosen](const UI::ICoordPostSetting::PostSettingData& data) {
            auto held = weak.lock();
            if (!*living || !held) return;
            self->model.SetPostSetting(data);
            // Must follow SetPostSetting, because SetupPostDialog reads the setting back from the
            // model. In the reverse order the dialog would show the old choice.
            self->SetupPostDialog(*held);
            if (UI::CoordPostSetting* open = OpenOfPost(settingRef)) open->Close(false);
            chosen->Dispose();
        }));
}

UI::CoordPostDialog* CoordFinishPresenter::PostDialog() const { return OpenOfPost(postDialog); }

// ---- publishing

void CoordFinishPresenter::SaveCoord(bool shouldSaveAvatar, std::string captionBody,
                                     std::vector<std::string> captionTags) {
    // One publish at a time: a second tap that slips in under the loading view asks for nothing.
    if (disposed || isSavingCoord) return;
    // Set before the coroutine starts, and cleared on the paths that bring the user back to the
    // dialog or find the presenter disposed. On the paths that go home it stays set, so no second
    // publish can start while the scene changes.
    isSavingCoord = true;
    SaveCoordCore(alive, this, shouldSaveAvatar, std::move(captionBody), std::move(captionTags)).Forget();
}

Engine::Task<void> CoordFinishPresenter::SaveCoordCore(std::shared_ptr<bool> alive, CoordFinishPresenter* self,
                                                       bool shouldSaveAvatar, std::string captionBody,
                                                       std::vector<std::string> captionTags) {
    Model& m = self->model;
    auto opening = self->layerHandler.AddAsync<UI::PostLoadingView>(LayerType::Front, SubLayerType::PostLoading,
                                                                    Engine::Color{}, self->disposable);
    UI::PostLoadingView* loading = co_await opening;
    if (!*alive) co_return;
    if (self->disposed) {
        if (loading) loading->Close(true);
        self->isSavingCoord = false;
        co_return;
    }
    const Engine::ObjectRef<UI::PostLoadingView> loadingRef(loading);
    // Looks the view up at the time of the call. If the loading view did not come or has already
    // closed this does nothing, and the publish runs without it.
    const auto closeLoading = [loadingRef] {
        if (UI::PostLoadingView* open = OpenOfPost(loadingRef)) open->Close(false);
    };

    Model::NewPostResponsePtr response;
    bool failed = false;
    try {
        // The avatar option reaches the single post alone; SaveMultiCoord has no such argument.
        // Caption and tags are moved in both branches, which is fine because one of them runs and
        // neither value is read again.
        if (m.DefaultMenuType() == UI::NewPostType::Multi) {
            auto publishing = m.SaveMultiCoord(std::move(captionBody), std::move(captionTags), self->tokenSource.Token());
            response = co_await publishing;
        } else {
            auto publishing = m.SaveCoord(shouldSaveAvatar, std::move(captionBody), std::move(captionTags),
                                          self->tokenSource.Token());
            response = co_await publishing;
        }
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled publish is treated as one without a response. If the presenter is still in
        // use, the user gets the general failure text below.
        response = nullptr;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The publish failed: ") + error.what());
        failed = true;
    }
    if (!*alive) co_return;
    if (self->disposed) {
        self->isSavingCoord = false;
        co_return;
    }
    // The choice about saving the avatar is stored whatever the publish led to, before the
    // response is looked at.
    m.SaveApplyCoordSetting(shouldSaveAvatar);
    if (failed || !response) {
        closeLoading();
        self->isSavingCoord = false;
        self->layerHandler.ShowSimpleDialog(PostFailedText).Forget();
        co_return;
    }
    // Handled as a plain number, so a result that the enum does not list still reaches the default
    // branch and gets the general text.
    const auto result = static_cast<std::int32_t>(response->result());
    if (result == pb::NewPostResponse::SUCCESS) {
        // The loading view stays until the scene changes.
        self->ReturnHome(*response);
        co_return;
    }
    closeLoading();
    switch (result) {
        // These two results show their text and still go home, through the same cleanup of drafts
        // as a success. They return before the reset at the end, so isSavingCoord stays set.
        case pb::NewPostResponse::INITIAL_TRIAL_USED:
        case pb::NewPostResponse::CAN_NOT_SELECT_SHOP:
            self->layerHandler.ShowSimpleDialog(PostResultText(result)).Forget();
            self->ReturnHome(*response);
            co_return;
        case pb::NewPostResponse::NOT_ALLOWED_PUBLISH_OPTION_MASH_UP:
            self->ShowNotAllowedPublishOptionMashUp();
            break;
        case pb::NewPostResponse::NOT_ALLOWED_PUBLISH_OPTION_MIX:
            self->ShowNotAllowedPublishOptionMix();
            break;
        default:
            self->layerHandler.ShowSimpleDialog(PostResultText(result)).Forget();
            break;
    }
    // Back on the dialog: the user may change the post and try again.
    self->isSavingCoord = false;
}

void CoordFinishPresenter::ShowNotAllowedPublishOptionMashUp() {
    pb::MixMashUpPublishOption::Enum option = pb::MixMashUpPublishOption::NONE;
    try {
        option = model.TargetTargetMashupOption();
    } catch (const Engine::InvalidOperationException&) {
        // A refusal naming a source this outfit does not have: the heading alone.
    }
    layerHandler.ShowSimpleDialog(NotAllowedPublishOptionText(true, option)).Forget();
}

void CoordFinishPresenter::ShowNotAllowedPublishOptionMix() {
    pb::MixMashUpPublishOption::Enum option = pb::MixMashUpPublishOption::NONE;
    try {
        option = model.TargetTargetMixOption();
    } catch (const Engine::InvalidOperationException&) {
        // As above.
    }
    layerHandler.ShowSimpleDialog(NotAllowedPublishOptionText(false, option)).Forget();
}

// Starts with the heading and adds the condition that the option stands for. Each line ends in a
// line break, the last one too: FOLLOWER gives three lines with three breaks, NONE gives the
// heading with one.
std::string CoordFinishPresenter::NotAllowedPublishOptionText(bool isMashup, pb::MixMashUpPublishOption::Enum option) {
    std::vector<std::string> lines{isMashup ? "switchの投稿に失敗しました" : "mixの投稿に失敗しました"};
    switch (option) {
        case pb::MixMashUpPublishOption::FOLLOWER:
            lines.insert(lines.end(), {"以下の条件で利用できます", "・フォロー"});
            break;
        case pb::MixMashUpPublishOption::FRIEND:
            lines.insert(lines.end(), {"以下の条件で利用できます", "・相互フォロー"});
            break;
        case pb::MixMashUpPublishOption::FRIEND_WITH_FANCLUB:
            lines.insert(lines.end(), {"以下のいずれかの条件で利用できます", "・相互フォロー", "・ファンクラブのメンバー"});
            break;
        case pb::MixMashUpPublishOption::FANCLUB:
            lines.insert(lines.end(), {"以下の条件で利用できます", "・ファンクラブのメンバー"});
            break;
        case pb::MixMashUpPublishOption::DISABLE:
            lines.push_back(isMashup ? "switchの投稿が許可されていません" : "mixの投稿が許可されていません");
            break;
        default:
            // NONE, ALL and numbers outside the list add nothing.
            break;
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// SaveCoordCore deals with success and with the two publish option results before it asks here.
// For those options this gives just the heading, since no option is known at this point.
std::string CoordFinishPresenter::PostResultText(std::int32_t result) {
    switch (result) {
        case pb::NewPostResponse::SUCCESS: return {};
        case pb::NewPostResponse::NOT_ALLOWED_MIX: return "mixが許可されていません";
        case pb::NewPostResponse::NG_WORD: return "NGワードが含まれています";
        case pb::NewPostResponse::RENTAL_EXPIRED: return "レンタルできる期間が切れました";
        case pb::NewPostResponse::INITIAL_TRIAL_USED: return "初回チュートリアルで獲得済みです";
        case pb::NewPostResponse::CAN_NOT_SELECT_SHOP: return "期間が終了しているショップです";
        case pb::NewPostResponse::NOT_ALLOWED_MASH_UP: return "switchが許可されていません";
        case pb::NewPostResponse::NOT_ALLOWED_PUBLISH_OPTION_MASH_UP:
            return NotAllowedPublishOptionText(true, pb::MixMashUpPublishOption::NONE);
        case pb::NewPostResponse::NOT_ALLOWED_PUBLISH_OPTION_MIX:
            return NotAllowedPublishOptionText(false, pb::MixMashUpPublishOption::NONE);
        case pb::NewPostResponse::OVER_DAILY_DELETE_COUNT:
            return "投稿に失敗しました\n投稿制限がかかっています\nしばらく時間が経ってから再度お試しください";
        case pb::NewPostResponse::NOT_FOUND_POST: return "オリジナルコーデが削除されています";
        case pb::NewPostResponse::REQUIRED_VERSION_UP: return "投稿に失敗しました\n新しいバージョンにアップデートが必要です";
        case pb::NewPostResponse::CAPTION_BODY_CHARACTERS_LIMIT: return "キャプションの最大文字数を超えています";
        case pb::NewPostResponse::CAPTION_TAGS_COUNT_LIMIT: return "ハッシュタグを付けられる個数を超えています";
        default:
            // NONE, NOT_VALID, RENTAL_ITEM_USED and any number outside the list.
            return PostFailedText;
    }
}

void CoordFinishPresenter::ReturnHome(const pb::NewPostResponse& response) {
    Model& m = model;
    // Copied out of the response, which is only borrowed for this call, while the scene arguments
    // live on. A response without post info gives a null pointer, and the home scene is still
    // loaded with it.
    std::shared_ptr<const pb::PostInfo> newPost =
        response.has_new_post_info() ? std::make_shared<const pb::PostInfo>(response.new_post_info()) : nullptr;
    SceneArgs args;
    // The arguments are put together before the drafts are deleted below, so the target's ids are
    // read while the model is still as it was at the publish.
    if (m.IsMix() || m.IsMashup()) {
        Home::CollabFinishedParam param{m.TargetPostId(), m.TargetMid(), m.IsMashup(), std::move(newPost)};
        args.emplace_back(Home::HomeSceneParam::CollabFinishedParamKey, std::any(std::move(param)));
    } else {
        Home::SoloPostFinishedParam param{std::move(newPost)};
        args.emplace_back(Home::HomeSceneParam::SoloPostFinishedParamKey, std::any(std::move(param)));
    }
    // The post is made: a store that fails here must not keep the user from going home.
    try {
        // The three steps share one try block: if the first throws, the other two are skipped, the
        // failure is logged and the way home goes on.
        m.DeleteCurrentDraft();
        m.DeleteTempDraftAll();
        m.UpdateNewGetItem();
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The drafts of a made post were not all cleared: ") + error.what());
    }
    if (TemporaryData* temporary = services.temporaryData) {
        // An avatar count of 0 leaves no entry behind. The message is stored in its serialized
        // form, so the reader has to parse it again. The tutorial's entry below does not depend on
        // this one.
        if (response.has_add_avatar_info() && response.add_avatar_info().add_avatar_number() > 0)
            temporary->Add(TemporaryKey::SecondTrialPostData, response.add_avatar_info().SerializeAsString());
        if (services.isSecondAvatarTutorial) temporary->Add(TemporaryKey::FromSecondTrialPost, true);
    }
    // Comes last, so that the temporary data is in place before the next scene can look for it.
    if (ISceneHandler* scenes = services.sceneHandler) scenes->LoadScene(SceneType::Home, std::move(args));
}

}  // namespace Tamsine::Coord
