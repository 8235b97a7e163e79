/*
 * Runs the full-screen post viewer: it opens the screen, supplies it with posts and thumbnails,
 * renders the picture in view live, and turns the screen's events into subjects, model changes or
 * dialogs. An opening goes from OpenListAsync to OpenInternalCore, which loads the screen, makes
 * the picture rig if needed, then binds and subscribes the view. From then on the view asks
 * GetSource for posts and reports its position to UpdateMain. Coroutines that resume after a wait
 * hold the shared alive flag and test it before using the presenter. allCts covers a whole
 * opening, and mainAtelierCts, linked to it, a single live render.
 */
#include "app/post/presenter/PostPresenter.h"

#include <algorithm>
#include <exception>

#include "app/audio/AudioPlayer.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/avatar/ThumbnailRigParameters.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/Model.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostDecoCanvas.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/ui/layer/BottomDialogLayer.h"
#include "app/ui/popup/SortSelectView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/device/Vibration.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/RenderTexture.h"
#include "engine/rx/Factories.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"
#include "app/ui/layer/LayerHandler.h"

namespace Tamsine::Post {

namespace {

using ThumbInfoPtr = std::shared_ptr<PostThumbInfo>;

// The picture at (v, h) of the list, or null.
ThumbInfoPtr PictureAt(const Model& model, std::int32_t vIndex, std::int32_t hIndex) {
    // Null covers a missing post, a negative h and an h at or past the end. The sign is tested
    // first because a negative h cast to size_t would turn into a huge index.
    const auto post = model.GetPostInfo(vIndex);
    if (!post || hIndex < 0) return nullptr;
    const auto& pictures = post->thumbInfos.Value();
    return static_cast<std::size_t>(hIndex) < pictures.size() ? pictures[static_cast<std::size_t>(hIndex)] : nullptr;
}

// Collects the picture's avatars in the thumbnail creator's parameter type and lets ToRigAvatars
// convert them for the rig.
std::vector<PostAtelier::AvatarParameter> RigAvatarsOf(const PostThumbInfo& picture) {
    std::vector<ThumbnailCreator::CreateParameter> avatars;
    for (const auto* avatar : picture.GetAvatarParams())
        avatars.emplace_back(avatar->fashionItems, avatar->clientAvatarPosition);
    return ToRigAvatars(avatars);
}

// A state that is absent counts as off.
bool IsOn(const std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& state) { return state && state->Value(); }

}  // namespace

// Events passed on to the home screen unchanged. InvokeUiEvent looks here first, so they need no
// post.
const std::map<UiEvent, Home::UiEvent> PostPresenter::ToHomeEvent = {
    {UiEvent::Share, Home::UiEvent::Share},
    {UiEvent::Inventory, Home::UiEvent::Inventory},
    {UiEvent::EditProfile, Home::UiEvent::OpenSelfProfile},
};

PostPresenter::PostPresenter(Engine::Guid id, Model& model, ISceneHandler* sceneHandler, LayerHandler& layerHandler,
                             const IMasterHandler* masterHandler, Audio::AudioPlayer* audioPlayer,
                             const IReadOnlyFollowModel& followModel, ThumbTextureFactory& thumbnailFactory,
                             Coord::CoordAvatarSelectPresenter* avatarSelectPresenter,
                             CheckContinueDraft checkContinueDraft)
    : id(id),
      sceneHandler(sceneHandler),
      layerHandler(layerHandler),
      masterHandler(masterHandler),
      followModel(followModel),
      model(model),
      audioPlayer(audioPlayer),
      thumbnailFactory(thumbnailFactory),
      avatarSelectPresenter(avatarSelectPresenter),
      checkContinueDraft(std::move(checkContinueDraft)) {
    // Belongs to the presenter and not to a view, so pinches arrive with no viewer open as well;
    // OnPinch checks for that itself.
    disposable->Add(Input::ScreenInput::Pinch().Observable().Subscribe(
        [this](const Input::PinchEventData& e) { OnPinch(e); }));
}

// The alive flag drops first, so a coroutine that resumes later, or because of the cancels below,
// sees it and leaves. The subscriptions go before the view closes, which keeps its closing events
// from reaching a half-destroyed presenter.
PostPresenter::~PostPresenter() {
    *alive = false;
    viewDisposable.Dispose();
    headerDisposable.Dispose();
    disposable->Dispose();
    // allCts is null until the first opening. mainAtelierCts is used without a null check
    // throughout, so it must hold a source from construction on.
    if (allCts && !allCts->IsCancellationRequested()) allCts->Cancel();
    if (!mainAtelierCts->IsCancellationRequested()) mainAtelierCts->Cancel();
    if (mainPostAtelier) mainPostAtelier->Dispose();
    if (UI::PostView* view = postView.Get()) view->Close(true);
}

void PostPresenter::Dispose() {
    disposable->Dispose();
    if (mainPostAtelier) mainPostAtelier->Dispose();
    Clear();
}

// Ends the current opening and its view but keeps the rig and the presenter-wide subscriptions, so
// the presenter can open again. Dispose ends those two as well.
void PostPresenter::Clear() {
    if (allCts && !allCts->IsCancellationRequested()) allCts->Cancel();
    if (!mainAtelierCts->IsCancellationRequested()) mainAtelierCts->Cancel();
    // The pictures are shared with other screens: none keeps showing the rig once it stops.
    ClearLiveTextures();
    if (UI::PostView* view = postView.Get()) {
        // Subscriptions and postView are dropped before Close, so whatever the view reports while
        // closing no longer reaches this presenter.
        viewDisposable.Clear();
        headerDisposable.Clear();
        postView = {};
        view->Close(true);
    }
}

// A view that has begun to close counts as not open even though the object still exists. The next
// opening therefore loads a new view instead of bringing forward one that is about to vanish.
bool PostPresenter::IsViewOpen() const {
    const UI::PostView* view = postView.Get();
    return view && !view->Closed() && !viewClosing;
}

// ---- opening

Engine::Task<void> PostPresenter::OpenListAsync(bool isBackKeyThrough, bool isClear,
                                                PostViewOpenAction postViewOpenAction) {
    return OpenListCore(this, isBackKeyThrough, isClear, std::move(postViewOpenAction));
}

// Every awaited task here is named first: g++ 12 destroys the temporaries of a co_await
// expression twice.
// Nothing touches the presenter after the opening: the opening checks whether it still lives.
Engine::Task<void> PostPresenter::OpenListCore(PostPresenter* self, bool isBackKeyThrough, bool isClear,
                                               PostViewOpenAction postViewOpenAction) {
    // Without isClear an open view survives and OpenInternalCore brings it to the front.
    if (isClear) self->Clear();
    // Cancelling the old source stops an opening still under way and, through the linked token, a
    // running live render. The new source has to be in place before OpenInternalAsync, which takes
    // its token at the start.
    if (self->allCts) self->allCts->Cancel();
    self->allCts = std::make_shared<Engine::CancellationTokenSource>();
    Engine::Task<void> opening = self->OpenInternalAsync(isBackKeyThrough, std::move(postViewOpenAction));
    co_await opening;
}

Engine::Task<void> PostPresenter::OpenInternalAsync(bool isBackKeyThrough, PostViewOpenAction postViewOpenAction) {
    return OpenInternalCore(alive, this, isBackKeyThrough, std::move(postViewOpenAction));
}

Engine::Task<void> PostPresenter::OpenInternalCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                   bool isBackKeyThrough, PostViewOpenAction postViewOpenAction) {
    // An open view is reused as it is: moved to the front and handed to the action, with no new
    // binding or subscriptions.
    if (self->IsViewOpen()) {
        UI::PostView* open = self->postView.Get();
        open->MoveFront();
        if (postViewOpenAction) postViewOpenAction(open);
        co_return;
    }
    // Taken before the first wait, so it stays tied to this opening when a later one replaces
    // allCts.
    const auto token = self->allCts ? self->allCts->Token() : Engine::CancellationToken{};
    auto adding = self->layerHandler.AddOverlappingAsync<UI::PostView>(LayerType::Back, SubLayerType::PostView,
                                                                       Engine::Color{}, self->disposable);
    UI::PostView* view = co_await adding;
    if (!*alive || !view) co_return;
    // Cleared or overtaken by a newer opening while the screen loaded.
    if (token.IsCancellationRequested()) {
        view->Close(true);
        co_return;
    }
    // From here the view is reached through this reference, which turns null if the view is
    // destroyed during a wait.
    Engine::ObjectRef<UI::PostView> viewRef(view);
    self->viewDisposable.Clear();
    self->headerDisposable.Clear();
    self->postView = viewRef;
    self->viewClosing = false;
    // Feeds IsViewOpen. The flag was reset just above for the new view, and the cleared
    // viewDisposable makes sure the old view can't set it again.
    self->viewDisposable.Add(view->ClosingObservable().Subscribe([self](bool closing) {
        if (closing) self->viewClosing = true;
    }));
    // Runs once postView is set, so the action can already call methods such as SetupHeader that
    // need the view. The view has no posts yet; binding comes later.
    if (postViewOpenAction) postViewOpenAction(view);
    // The action may have destroyed the presenter.
    if (!*alive) co_return;
    // The reference is read again because the action may have destroyed the view.
    if (!isBackKeyThrough && viewRef.Get()) viewRef->SetIgnoreBackReasonNone();

    // The rig is made at the first opening that lacks one and kept for later openings.
    if (!self->mainPostAtelier) {
        auto creating = PostAtelierCreator::CreateSetAsync(false);
        std::unique_ptr<PostAtelier> rig = co_await creating;
        // The new rig has no other owner yet, so with the presenter gone it must be disposed here.
        if (!*alive) {
            if (rig) rig->Dispose();
            co_return;
        }
        // A rig made meanwhile by another opening is kept; this one goes.
        if (self->mainPostAtelier && rig)
            rig->Dispose();
        else if (rig)
            self->mainPostAtelier = std::move(rig);
        else
            Engine::Debug::LogWarning("The post viewer has no picture rig; it shows thumbnails only.");
    }

    auto waiting = Engine::Tasks::DelayFrame(2);
    co_await waiting;
    // Much can change during the waits, so everything is checked again: the presenter, this
    // opening's token, the view itself, and that it is still the current one.
    if (!*alive || token.IsCancellationRequested()) co_return;
    UI::PostView* bound = viewRef.Get();
    if (!bound || self->postView.Get() != bound) co_return;
    self->BindView(*bound);
    self->SubscribeView(*bound);
}

// Connects the view to its data and subscribes to nothing, so it can be repeated on an open view,
// as ReSetupPostView does.
void PostPresenter::BindView(UI::PostView& view) {
    // The view may outlive the presenter by a frame while it closes.
    view.Setup([this, alive = alive](std::int32_t v) { return *alive ? GetSource(v) : nullptr; },
               [this, alive = alive](std::int32_t v, std::int32_t h) {
                   if (*alive) UpdateMain(v, h);
               },
               model.PostGroupInfosCountRp(),
               ScrollPreloadOffset, isForceUiDisable, model.IsLoading());
}

// Call once for a view. A second call would deliver each event twice, since the container is
// cleared when a new view is taken and not here.
void PostPresenter::SubscribeView(UI::PostView& view) {
    viewDisposable.Add(view.PostEventObservable().Subscribe([this](const UiEventData& data) { InvokeUiEvent(data); }));
    viewDisposable.Add(view.ReturnTopObservable().Subscribe([this](const Engine::Rx::Unit&) { OnReturnTop(); }));
    viewDisposable.Add(view.ReloadObservable().Subscribe([this](const Engine::Rx::Unit&) {
        Engine::Task<void> reloading = ReloadCore(alive, this);
        reloading.Forget();
    }));
    // The source is the model's list, which outlives the view. Holding this in viewDisposable is
    // what stops removals from being handled for an old view.
    viewDisposable.Add(model.PostInfos().ObserveRemove().Subscribe(
        [this](const Engine::Rx::CollectionRemoveEvent<PostInfoPtr>&) { OnPostRemoved(); }));
    viewDisposable.Add(
        view.OnTapTagObservable().Subscribe([this](const std::string& tag) { onTapHashTagSubject.OnNext(tag); }));
    // Read by OnPinch, which opens a post only while the viewer is being touched.
    viewDisposable.Add(view.TouchObservable().Subscribe([this](bool touching) { isPostTouching = touching; }));
    viewDisposable.Add(view.OnFollowObservable().Subscribe(
        [this](const std::pair<std::string, std::string>& follow) { OnFollow(follow); }));
    viewDisposable.Add(
        view.GotoShopObservable().Subscribe([this](const std::string& shopId) { gotoShopSubject.OnNext(shopId); }));
    viewDisposable.Add(view.BackObservable().Subscribe([this](const Engine::Rx::Unit&) { OnBackHeader(); }));
}

void PostPresenter::ReSetupPostView() {
    if (IsViewOpen()) BindView(*postView.Get());
}

// Without a view the index is -1, which can't be mistaken for the top post at 0.
std::int32_t PostPresenter::GetCurrentIndex() const {
    const UI::PostView* view = postView.Get();
    return view ? view->CurrentIndex().Value() : -1;
}

// Leaves postView set. The view announces its closing itself, and that makes IsViewOpen false.
void PostPresenter::OnBackHeader() {
    if (UI::PostView* view = postView.Get()) view->Close(false);
}

void PostPresenter::SwipeLock(bool isLock) {
    if (UI::PostView* view = postView.Get()) view->SwipeLock(isLock);
}

void PostPresenter::ResetScrollPos(bool isInstantAnim) {
    if (UI::PostView* view = postView.Get()) view->SetIndex(0, 0, isInstantAnim, true);
}

std::optional<SaveData::PostTempDraftData> PostPresenter::GetPostDraftData() const { return model.GetPostDraftData(); }

std::optional<Engine::Rx::Observable<UI::PostRelationGroupItem*>> PostPresenter::CurrentPostItemObservable() const {
    const UI::PostView* view = postView.Get();
    if (!view) return std::nullopt;
    return view->CurrentPostItemObservable();
}

Engine::GameObject* PostPresenter::ViewGameObject() const {
    const UI::PostView* view = postView.Get();
    return view ? view->gameObject() : nullptr;
}

// ---- source, window and rig

PostPresenter::PostInfoPtr PostPresenter::GetSource(std::int32_t verticalIndex) {
    const auto count = static_cast<std::int64_t>(model.PostInfos().Count());
    if (verticalIndex < 0 || verticalIndex >= count) return nullptr;
    // Asking for one of the last two posts also requests the next page: with 10 posts, indices 8
    // and 9 do so. The load runs in the background and the post is returned at once.
    if (verticalIndex > count - 3) {
        Engine::Task<void> loading = model.MoreLoadAsync();
        loading.Forget();
    }
    return model.GetPostInfo(verticalIndex);
}

// Called when the view settles on picture h of post v. It cancels thumbnail work left behind,
// requests thumbnails around the position, loads more pictures sideways when near the end, and
// last starts the live render.
void PostPresenter::UpdateMain(std::int32_t vIndex, std::int32_t hIndex) {
    CancelCreateThumbTasks(vIndex);
    // In 64 bits: indices near the int32 ends must not wrap the window.
    for (std::int64_t v = std::int64_t{vIndex} - ScrollPreloadOffset; v <= std::int64_t{vIndex} + ScrollPreloadOffset;
         ++v) {
        for (std::int64_t h = std::int64_t{hIndex} - ScrollPreloadOffset;
             h <= std::int64_t{hIndex} + ScrollPreloadOffset; ++h) {
            // Cells before the first post or picture are skipped; cells past the end fall out in
            // CreateThumbs. With an offset of 1, position (0, 0) covers nine cells, of which four
            // pass this test.
            if (v < 0 || h < 0 || v > INT32_MAX || h > INT32_MAX) continue;
            CreateThumbs(static_cast<std::int32_t>(v), static_cast<std::int32_t>(h));
        }
    }
    if (const auto post = model.GetPostInfo(vIndex)) {
        const auto loaded = static_cast<std::int64_t>(post->thumbInfos.Value().size());
        // Loads more from the second-last loaded picture on, but not at picture 0. With 5 loaded
        // it starts at 3; with 2 loaded, at 1. A post that is merely scrolled past vertically thus
        // loads nothing extra.
        if (hIndex >= 1 && hIndex >= loaded - 2) {
            Engine::Task<void> loading = model.MoreLoadHorizontalAsync(vIndex);
            loading.Forget();
        }
    }
    UpdateMainAtelier(vIndex, hIndex);
}

// Cancels thumbnail work for one post, the one three above the current: at post 7 that is post 4.
// Scrolling down one by one so cancels each post as it falls behind.
void PostPresenter::CancelCreateThumbTasks(std::int32_t vIndex) {
    // Below this bound, vIndex - 3 would overflow.
    if (vIndex < INT32_MIN + 3) return;
    const auto post = model.GetPostInfo(vIndex - 3);
    if (!post) return;
    for (const auto& picture : post->thumbInfos.Value()) {
        if (picture && picture->tokenSource && !picture->tokenSource->IsCancellationRequested())
            picture->tokenSource->Cancel();
    }
}

void PostPresenter::CreateThumbs(std::int32_t vIndex, std::int32_t hIndex) {
    const auto post = model.GetPostInfo(vIndex);
    if (!post) return;
    if (const auto picture = PictureAt(model, vIndex, hIndex)) RequestThumbTexture(post, picture, vIndex, hIndex);
}

// Both indices are ignored here; the post id and the picture are enough to make the texture.
void PostPresenter::RequestThumbTexture(const PostInfoPtr& post, const std::shared_ptr<PostThumbInfo>& picture,
                                        std::int32_t, std::int32_t) {
    thumbnailFactory.CreateTexture(post->postId, picture, false);
}

// Takes the live texture off the pictures in the list. It writes just where one is set, so the
// others see no change.
void PostPresenter::ClearLiveTextures() {
    for (const auto& post : model.PostInfos())
        for (const auto& picture : post->thumbInfos.Value())
            if (picture && picture->avatarTex.Value()) picture->avatarTex.SetValue(nullptr);
}

void PostPresenter::UpdateMainAtelier(std::int32_t vIndex, std::int32_t hIndex) {
    Engine::Task<void> rendering = UpdateMainAtelierCore(alive, this, vIndex, hIndex);
    rendering.Forget();
}

// One render at a time: each call cancels the one before. Of the steps here, publishing the index,
// clearing the old texture and recording the post as viewed happen without waiting; the texture is
// handed over only if the same picture is still wanted when the render ends.
Engine::Task<void> PostPresenter::UpdateMainAtelierCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                        std::int32_t vIndex, std::int32_t hIndex) {
    self->vIndexRp.SetValue(vIndex);
    // The new source is linked to allCts, so Clear or a newer opening cancels this render as well
    // as the next call here.
    if (!self->mainAtelierCts->IsCancellationRequested()) self->mainAtelierCts->Cancel();
    self->mainAtelierCts = std::make_shared<Engine::CancellationTokenSource>(
        self->allCts ? Engine::CancellationTokenSource::CreateLinkedTokenSource({self->allCts->Token()})
                     : Engine::CancellationTokenSource());
    // Held for the render: a newer render replaces the presenter's source, not this one.
    const auto source = self->mainAtelierCts;
    const auto token = source->Token();
    // The rig's output is about to change, so pictures shown earlier must let go of it first.
    self->ClearLiveTextures();

    const auto post = self->model.GetPostInfo(vIndex);
    const auto picture = PictureAt(self->model, vIndex, hIndex);
    // Comes after the cancel and the clearing, so a position without a picture leaves no older
    // render running.
    if (!post || !picture) co_return;
    self->model.AddViewedList(post->postId);
    // Compares the like count the model remembers with the present one. The effect may wait for a
    // curtain, so it runs on its own and doesn't hold up the render.
    std::int64_t previousLikes = 0;
    if (self->IsViewOpen() && self->model.TryGetPreviousLikeCount(post->postId, previousLikes))
        self->PlayLikeEffect(post->postId, previousLikes, post->likeCount.Value());

    // Shared with the render: disposal of the presenter leaves the rig an object until it ends.
    const std::shared_ptr<PostAtelier> rig = self->mainPostAtelier;
    // With no rig the thumbnails stay in place; the post has been recorded as viewed by now.
    if (!rig) co_return;
    try {
        auto updating = rig->UpdateItemsAsync(RigAvatarsOf(*picture), picture->GetRoomParam(), token);
        co_await updating;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& error) {
        // Another user's post may name what this device cannot draw; the thumbnail stays.
        if (*alive && !self->renderFailureLogged) {
            self->renderFailureLogged = true;
            Engine::Debug::LogWarning("A post picture could not be rendered live: " + std::string(error.what()));
        }
        co_return;
    }
    // A token can be cancelled just as the render finishes without an exception, so it is tested
    // once more, together with the rig still being the current one.
    if (!*alive || token.IsCancellationRequested() || self->mainPostAtelier != rig) co_return;
    // A reload or removal during the render may have put another picture at these indices.
    // Comparing the pointers keeps the texture from landing on the wrong post.
    if (PictureAt(self->model, vIndex, hIndex) != picture) co_return;
    picture->avatarTex.SetValue(rig->RenderTex());
    // Music starts after those checks, so an abandoned render doesn't change what is playing.
    if (self->audioPlayer)
        if (auto music = rig->GetAudioItem()) self->audioPlayer->PlayBgm(std::move(music));
    self->OnLiveTextureSet(vIndex, hIndex);
}

// ---- events

void PostPresenter::InvokeUiEvent(const UiEventData& data) {
    if (const auto home = ToHomeEvent.find(data.uiEvent); home != ToHomeEvent.end()) {
        myHomeEventSubject.OnNext(home->second);
        return;
    }
    // May be null, for instance when the list changed after the press. Cases that read the post
    // test it; those that pass it on leave null to the receiver.
    const auto post = model.GetPostInfo(data.postIndex);
    const auto ownerMid = [&post]() -> std::string {
        return post && post->ownerUserInfo ? post->ownerUserInfo->Basic().Mid() : std::string();
    };
    switch (data.uiEvent) {
        case UiEvent::TapPost:
            if (post) OnTapPost(post, data.thumbIndex);
            break;
        case UiEvent::OpenOwnerProfile:
            if (post && post->ownerUserInfo) openProfileSubject.OnNext(ownerMid());
            break;
        case UiEvent::Like:
            if (post) Like(post);
            break;
        case UiEvent::Option:
            // An option menu still opens for a post without owner details, with an empty id and
            // name.
            if (post)
                OpenOption(post->IsSelfPost(), post->postId, ownerMid(),
                           post->ownerUserInfo ? post->ownerUserInfo->Basic().Name().Value() : std::string());
            break;
        case UiEvent::OpenLikeList:
            if (post) openLikeListSubject.OnNext({post->postId, post->likeCount.Value()});
            break;
        // Uses the origin's id with this post's own type: pressing it on a mix opens the mixes of
        // the post it was made from. The two cases below list what was made from this post itself.
        case UiEvent::OpenOriginPostCollabList:
            if (post) openMixListSubject.OnNext({post->originPostId, post->postType});
            break;
        case UiEvent::OpenSelfMashUpList:
            if (post) openMixListSubject.OnNext({post->postId, PostInfo::PostType::Mashup});
            break;
        case UiEvent::OpenSelfMixList:
            if (post) openMixListSubject.OnNext({post->postId, PostInfo::PostType::Mix});
            break;
        case UiEvent::Comment:
            if (post) openCommentSubject.OnNext(post);
            break;
        case UiEvent::Favorite:
            if (post) Favorite(post->favoriteModel);
            break;
        case UiEvent::OpenTrendList:
            openTrendListSubject.OnNext({});
            break;
        case UiEvent::OpenRelationUser:
            openRelationListSubject.OnNext({});
            break;
        case UiEvent::OpenFollowList:
            openFollowListSubject.OnNext({});
            break;
        case UiEvent::OpenPresent:
            OpenPresent(post ? post->ownerUserInfo : nullptr);
            break;
        // Also goes to the home screen, under the same subject as the events in ToHomeEvent.
        case UiEvent::OpenFanList:
            myHomeEventSubject.OnNext(Home::UiEvent::OpenFanList);
            break;
        case UiEvent::OpenNewArrivalList:
            openNewArrivalListSubject.OnNext({});
            break;
        case UiEvent::Mashup:
        case UiEvent::Mix: {
            Engine::Task<void> confirming = OpenCollabConfirm(data.uiEvent, post);
            confirming.Forget();
            break;
        }
        // The limit events explain why the action is unavailable and skip the confirmation.
        case UiEvent::MashupLimit:
            OpenCollabInfoDialog(post, PostInfo::PostType::Mashup);
            break;
        case UiEvent::MixLimit:
            OpenCollabInfoDialog(post, PostInfo::PostType::Mix);
            break;
        default:
            break;
    }
}

// The post must not be null. The toggle flips before likePostSubject fires, so listeners read the
// new state. A post without a like model gives no vibration and no event.
void PostPresenter::Like(const PostInfoPtr& post) {
    if (!post->likeModel) return;
    Vibration::Do(VibrationType::Tap);
    post->likeModel->SetIsOn(!post->likeModel->IsOn().Value());
    likePostSubject.OnNext(post);
}

// Flips the toggle like Like does, but announces nothing; a null toggle is ignored.
void PostPresenter::Favorite(const std::shared_ptr<IToggleModel>& toggle) {
    if (!toggle) return;
    Vibration::Do(VibrationType::Tap);
    toggle->SetIsOn(!toggle->IsOn().Value());
}

void PostPresenter::OnTapPost(const PostInfoPtr& post, std::int32_t pictureIndex) {
    // Taps and pinches both end here, so this check keeps a second gesture from opening another
    // sharing view over the first.
    if (layerHandler.Exists(LayerType::Back, SubLayerType::PostSharingView)) return;
    openPostSharingSubject.OnNext({post, pictureIndex});
}

// Opens the current post once for each outward pinch. With deltas 0, 3 and 5 in one gesture, the 3
// opens it and the 5 is ignored until the next Begin resets the flag.
void PostPresenter::OnPinch(const Input::PinchEventData& e) {
    if (e.status == Input::PinchStatus::Begin) hasInvokeSwipeStartEvent = false;
    if (e.delta <= 0 || !isPostTouching || hasInvokeSwipeStartEvent) return;
    // Set before the view is looked up, so a gesture that finds no view is used up as well.
    hasInvokeSwipeStartEvent = true;
    const UI::PostView* view = postView.Get();
    if (!view) return;
    if (const auto post = model.GetPostInfo(view->CurrentIndex().Value()))
        OnTapPost(post, view->CurrentThumbIndex().Value());
}

void PostPresenter::OpenPresent(const PostInfo::UserInfo& owner) {
    const std::string mid = owner ? owner->Basic().Mid() : std::string();
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> following;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> followed;
    // Mutual needs both directions to be known and on; an unknown state counts as no. A missing
    // owner is looked up with an empty id.
    const bool mutual = followModel.TryGetFollowingInfo(mid, following) && IsOn(following) &&
                        followModel.TryGetFollowedInfo(mid, followed) && IsOn(followed);
    if (!owner) {
        openPresentSubject.OnNext({nullptr, mutual, false});
        return;
    }
    const auto fan = owner->Basic().FanOfTargetStatus();
    const bool isFan = fan && fan->Value() == pb::FanclubJoinStatus::JOINED;
    // The second value is true for a mutual follow or for a fan, so a fan club member qualifies
    // without mutual following. The third tells whether fan status applies.
    openPresentSubject.OnNext({BasicProfile(owner, &owner->Basic()), mutual || isFan, isFan});
}

// Following happens at once, unfollowing asks first. If the model doesn't know the user's state,
// the press does nothing, since it couldn't tell which of the two is meant.
void PostPresenter::OnFollow(const std::pair<std::string, std::string>& follow) {
    const auto& [mid, name] = follow;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> following;
    if (!followModel.TryGetFollowingInfo(mid, following)) return;
    if (!IsOn(following)) {
        model.ChangeFollowing(mid);
        return;
    }
    Engine::Task<void> asking = OpenUnfollowSheetCore(alive, this, mid, name);
    asking.Forget();
}

// mid and name are copied into the coroutine because the caller's pair may be gone before the
// sheet has loaded.
Engine::Task<void> PostPresenter::OpenUnfollowSheetCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                        std::string mid, std::string name) {
    auto adding = self->layerHandler.AddOverlappingAsync<UI::BottomDialogLayer>(
        LayerType::Front, SubLayerType::FollowDialog, Engine::Color{}, self->disposable);
    UI::BottomDialogLayer* sheet = co_await adding;
    if (!*alive || !sheet) co_return;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> followed;
    // Read after the wait, so the text matches the follow state at the time the sheet appears.
    const bool mutual = self->followModel.TryGetFollowedInfo(mid, followed) && IsOn(followed);
    sheet->Setup(name, mutual ? MutualFollowText : FollowingText, UnfollowButtonText);
    Engine::ObjectRef<UI::BottomDialogLayer> sheetRef(sheet);
    self->disposable->Add(Engine::TakeUntilDestroy(sheet->ConfirmObservable(), *sheet)
                              .Subscribe([alive, self, mid, sheetRef](const Engine::Rx::Unit&) {
                                  UI::BottomDialogLayer* open = sheetRef.Get();
                                  // ChangeFollowing flips the state, so a second press on a sheet
                                  // that is already closing would follow the user again. The
                                  // Closed test stops that.
                                  if (!*alive || !open || open->Closed()) return;
                                  self->model.ChangeFollowing(mid);
                                  open->Close(false);
                              }));
}

// ---- header, reload, return to top and removals

void PostPresenter::SetupHeader(bool isLightUi, const std::string& title, const std::string& subTitle,
                                std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> sortIndex,
                                std::vector<std::string> sortNames) {
    UI::PostView* view = postView.Get();
    // An empty title leaves the present header and its sort handler as they are.
    if (!view || title.empty()) return;
    // The sort option appears when there are names to offer. This has to come before sortNames is
    // moved into the handler below.
    view->SetupOption(title, subTitle, !sortNames.empty(), isLightUi);
    headerDisposable.Clear();
    // Without an index to read, the sort button has no handler; the previous one was cleared
    // above.
    if (!sortIndex) return;
    headerDisposable.Add(view->OpenSortObservable().Subscribe(
        [this, sortIndex = *sortIndex, sortNames = std::move(sortNames)](const Engine::Rx::Unit&) {
            // The index is read at the press and not at setup, so the picker opens on the current
            // choice.
            OpenSortSelect(sortIndex.Value(), sortNames);
        }));
}

void PostPresenter::OpenSortSelect(std::int32_t selectIndex, std::vector<std::string> sortNames) {
    Engine::Task<void> opening = OpenSortSelectCore(alive, this, selectIndex, std::move(sortNames));
    opening.Forget();
}

Engine::Task<void> PostPresenter::OpenSortSelectCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                     std::int32_t selectIndex, std::vector<std::string> sortNames) {
    auto adding = self->layerHandler.AddFirstAsync<UI::SortSelectView>(LayerType::Middle, SubLayerType::SortSelectView,
                                                                       self->disposable);
    UI::SortSelectView* picker = co_await adding;
    if (!*alive || !picker) co_return;
    // Setup throws when the index fits no entry. The picker is then closed, so no empty one stays
    // on screen.
    try {
        picker->Setup(selectIndex, sortNames);
    } catch (const Engine::ArgumentOutOfRangeException&) {
        // The owner's sort index names no entry: nothing sensible to offer.
        Engine::Debug::LogWarning("The sort picker got index " + std::to_string(selectIndex) + " of " +
                                  std::to_string(sortNames.size()) + " entries.");
        picker->Close(true);
        co_return;
    }
    Engine::ObjectRef<UI::SortSelectView> pickerRef(picker);
    self->disposable->Add(Engine::TakeUntilDestroy(picker->ChangeIndexObservable(), *picker)
                              .Subscribe([alive, self, pickerRef](std::int32_t index) {
                                  if (!*alive) return;
                                  // The picker is told to close before the choice goes out, so
                                  // listeners that react at once find it already on its way.
                                  if (UI::SortSelectView* open = pickerRef.Get()) open->Close(false);
                                  self->sortChangeSubject.OnNext(index);
                              }));
}

// Reloads the list and returns to the first post. A cancelled reload leaves the position
// untouched, and the view is looked up after the wait because it may have closed meanwhile.
Engine::Task<void> PostPresenter::ReloadCore(std::shared_ptr<bool> alive, PostPresenter* self) {
    try {
        auto reloading = self->model.ReloadAsync();
        co_await reloading;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!*alive) co_return;
    if (UI::PostView* view = self->postView.Get()) view->SetIndex(0, 0, true, true);
}

// Goes back to the first post and shows the notice, but just when the list has no more pages and
// holds at least two posts. Otherwise the user hasn't seen everything, or there is nowhere to
// return to.
void PostPresenter::OnReturnTop() {
    UI::PostView* view = postView.Get();
    if (model.CanMoreLoad() || model.PostInfos().Count() < 2 || !view) return;
    view->SetIndex(0, 0, true, false);
    layerHandler.AddTopToast(AllViewedText, AllViewedToastSeconds).Forget();
}

void PostPresenter::OnPostRemoved() {
    UI::PostView* view = postView.Get();
    if (!view) return;
    // Steps back one post and stops at the top: from 4 to 3, while 0 stays 0.
    view->SetIndex(std::max(view->CurrentIndex().Value() - 1, 0), 0, true, false);
}

void PostPresenter::PlayLikeEffect(const std::string& postId, std::int64_t previous, std::int64_t current) {
    Engine::Task<void> playing = PlayLikeEffectCore(alive, this, postId, previous, current);
    playing.Forget();
}

Engine::Task<void> PostPresenter::PlayLikeEffectCore(std::shared_ptr<bool> alive, PostPresenter* self,
                                                     std::string postId, std::int64_t previous, std::int64_t current) {
    // Holds the source this effect began with, since a newer opening replaces allCts during the
    // wait.
    const auto opening = self->allCts;
    const auto token = opening ? opening->Token() : Engine::CancellationToken{};
    // Waits frame by frame until no curtain covers the screen, so the effect isn't played out of
    // sight. A new opening or Clear ends the wait.
    while (self->layerHandler.ExistsCurtain()) {
        try {
            auto waiting = Engine::Tasks::NextFrame(token);
            co_await waiting;
        } catch (const Engine::OperationCanceledException&) {
            co_return;
        }
        if (!*alive) co_return;
    }
    // The loop may not have run at all, so cancellation is tested here too.
    if (token.IsCancellationRequested()) co_return;
    if (UI::PostView* view = self->postView.Get()) view->PlayLikeEffectIfIncrease(postId, previous, current);
}

Engine::Task<void> PostPresenter::ReloadIfTopAsync(bool forceReload, Engine::CancellationToken token) {
    return ReloadIfTopCore(alive, this, forceReload, token);
}

// At the top, or when forced, the list is reloaded before scrolling. Elsewhere it just returns to
// the top: at post 5 without force nothing is loaded. With no view nothing happens, even when
// forced. Unlike in ReloadCore, a cancelled reload reaches the caller as an exception.
Engine::Task<void> PostPresenter::ReloadIfTopCore(std::shared_ptr<bool> alive, PostPresenter* self, bool forceReload,
                                                  Engine::CancellationToken token) {
    if (!self->postView.Get()) co_return;
    if (self->GetCurrentIndex() == 0 || forceReload) {
        auto reloading = self->model.ReloadAsync(token);
        co_await reloading;
        if (!*alive) co_return;
    }
    self->ResetScrollPos(false);
}

Engine::Task<PostPresenter::PostInfoPtr> PostPresenter::GetPostInfo(const std::string& postId) {
    return GetPostInfoCore(alive, this, postId);
}

// Fetches a post by id and turns the answer into the model's own post object. Any result but
// SUCCESS gives null, as does a presenter destroyed during the wait. The id is a copy, so the
// caller's string may go away meanwhile.
Engine::Task<PostPresenter::PostInfoPtr> PostPresenter::GetPostInfoCore(std::shared_ptr<bool> alive,
                                                                        PostPresenter* self, std::string postId) {
    auto getting = self->model.GetPostAsync(postId);
    const auto [wirePost, result] = co_await getting;
    // A refusal (not found, deleted) still carries an empty post.
    if (!*alive || !wirePost || result != pb::GetPostResponse::SUCCESS) co_return nullptr;
    co_return self->model.GetPostInfo(*wirePost);
}

// Starts drawing the selected post's decoration canvas into a texture. The caller gets a handle
// that ends the drawing and a stream telling whether the canvas is still loading.
std::pair<Engine::Disposable, Engine::Rx::Observable<bool>> PostPresenter::GetRenderDecoToTextureInfo() {
    UI::PostView* view = postView.Get();
    UI::PostDecoCanvas* canvas = view ? view->GetCurrentSelectDecoCanvas() : nullptr;
    // With no canvas or no rig the handle is empty and the stream reports false once, so the
    // caller isn't left waiting for a load.
    if (!canvas || !mainPostAtelier) return {Engine::Disposable{}, Engine::Rx::Return(false)};
    const auto post = model.GetPostInfo(view->CurrentIndex().Value());
    // The badge is shown for a rental post while the drawing lasts; disposing the handle takes it
    // off again.
    canvas->SetRentalBadge(post && post->isRentalPost);
    auto scope = std::make_shared<Engine::CompositeDisposable>();
    scope->Add(mainPostAtelier->RenderDecoToTextureScope(canvas));
    Engine::ObjectRef<UI::PostDecoCanvas> canvasRef(canvas);
    // The canvas may be destroyed before the handle is disposed, hence the reference and not a
    // plain pointer.
    scope->Add(Engine::Disposable::Create([canvasRef] {
        if (UI::PostDecoCanvas* still = canvasRef.Get()) still->SetRentalBadge(false);
    }));
    Engine::Disposable handle(scope);
    // The presenter keeps the same handle, so the drawing ends with the presenter even if the
    // caller hasn't disposed it.
    disposable->Add(handle);
    return {handle, canvas->IsLoading()};
}

}  // namespace Tamsine::Post
