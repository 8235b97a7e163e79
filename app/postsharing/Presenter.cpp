/*
 * Opens the sharing screen for a post, wires its buttons and runs the picture and video captures
 * that end in a preview. The flows are coroutines that hold the shared State instead of the
 * presenter, since they may finish after it is gone. Each wired sharing screen of a post also has
 * a ScreenState, shared by its handlers and flows, with the post, the watermark surface and the
 * capturing flag. After a wait the flows look the view up again and ask Gone() before going on, as
 * either may have ended meanwhile.
 */
#include "app/postsharing/Presenter.h"

#include <cmath>
#include <exception>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/PostInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/rendering/CanvasCaptureCreator.h"
#include "app/postsharing/PresenterState.h"
#include "app/ui/coord/CoordPostDialog.h"
#include "app/ui/coord/CoordPostSimpleDialog.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/postsharing/PostSharingPreview.h"
#include "app/ui/postsharing/PostSharingProgressView.h"
#include "app/ui/postsharing/PostSharingView.h"
#include "app/ui/postsharing/PostSharingWatermark.h"
#include "app/user/ClientUserModel.h"
#include "engine/core/Debug.h"
#include "engine/core/Vector2Int.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"

namespace Tamsine::PostSharing {

namespace {

// Whole pixels of a size in canvas units, halves to even; a side outside the textures' range is 0.
int WholePixels(float units) {
    // In the default rounding mode 100.5 gives 100 and 101.5 gives 102. The range is checked
    // before the cast, because converting a NaN or an oversized float to int is undefined.
    const float rounded = std::nearbyint(units);
    if (!std::isfinite(rounded) || rounded < 0 || rounded > static_cast<float>(Engine::Texture::MaxSize)) return 0;
    return static_cast<int>(rounded);
}

}  // namespace

// Looks the picture up at the moment of the call, so a capture uses the current texture and not
// the one from when the screen opened. The sign of thumbIndex is tested first, since -1 cast to
// size_t would become a huge index.
std::shared_ptr<Engine::RenderTexture> Presenter::ScreenState::PostTexture() const {
    if (!postInfo || thumbIndex < 0) return nullptr;
    const auto& thumbs = postInfo->thumbInfos.Value();
    if (static_cast<std::size_t>(thumbIndex) >= thumbs.size() || !thumbs[thumbIndex]) return nullptr;
    return thumbs[thumbIndex]->avatarTex.Value();
}

// Null when the watermark surface could not be made; TakePictureFlow then captures nothing.
std::shared_ptr<Engine::RenderTexture> Presenter::ScreenState::FooterTexture() const {
    return captureCreator ? captureCreator->RenderTex() : nullptr;
}

// Members are initialised in the order the class declares them, so postCampaignMaster is copied
// from the parameter before state, declared last, moves from it. Declaring state earlier would
// leave the member null.
Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler,
                     std::shared_ptr<const Master::IPostCampaignMaster> postCampaignMaster)
    : id(id),
      layerHandler(layerHandler),
      postCampaignMaster(postCampaignMaster),
      cts(std::make_unique<Engine::CancellationTokenSource>()),
      state(std::make_shared<State>(layerHandler, std::move(postCampaignMaster))) {
    // Flows reach the token through the state, because cts itself dies with the presenter.
    state->token = cts->Token();
    // The screens it opens; registering twice does nothing.
    UI::PostSharing::PostSharingView::RegisterTemplate();
    UI::PostSharing::PostSharingPreview::RegisterTemplate();
    UI::PostSharingProgressView::RegisterTemplate();
    UI::CoordPostDialog::RegisterTemplates();
    // Observers subscribe through these members while the flows raise the state's subjects, so
    // this relies on a copied Subject still reaching the same subscribers.
    openCoordUsingListSubject = state->openCoordUsingListSubject;
    takePictureSubject = state->takePictureSubject;
    takeVideoSubject = state->takeVideoSubject;
    postShareCloseSubject = state->postShareCloseSubject;
    DeleteLeftExports();
}

Presenter::~Presenter() {
    // Flows that end inside the cancel below must not reach back into this presenter.
    state->alive = false;
    Dispose();
}

// Called on its own this leaves alive true, so the closing handler of a screen can still raise
// postShareCloseSubject. From the destructor alive is already false and the handler stays silent.
void Presenter::Dispose() {
    if (!cts->IsCancellationRequested()) cts->Cancel();
    state->screens->Dispose();
}

const std::string& Presenter::LastExportPath() const { return state->lastExportPath; }

// The picture is checked before any screen is added, so a bad index opens nothing. If the screen
// was already wired, it is returned with its first ScreenState: the post and the three functions
// given this time are dropped, and getRenderDecoToTexInfo is not called.
Engine::Task<UI::PostSharing::PostSharingView*> Presenter::Open(std::shared_ptr<Post::PostInfo> postInfo,
                                                                int thumbIndex, DecoPauseScope decoPauseScope,
                                                                RenderDecoToTexInfo getRenderDecoToTexInfo,
                                                                DecoSkip decoSkip) {
    if (!postInfo || thumbIndex < 0) co_return nullptr;
    const std::size_t thumbCount = postInfo->thumbInfos.Value().size();
    if (static_cast<std::size_t>(thumbIndex) >= thumbCount) co_return nullptr;
    const std::shared_ptr<Post::PostThumbInfo> thumb = postInfo->thumbInfos.Value()[thumbIndex];
    if (!thumb) co_return nullptr;

    // From the first co_await on, the presenter may be destroyed, so the rest of the coroutine
    // uses this copy and never a member.
    const std::shared_ptr<State> shared = state;
    auto adding = shared->layerHandler.AddAsync<UI::PostSharing::PostSharingView>(
        LayerType::Back, SubLayerType::PostSharingView, Engine::Color{}, shared->screens);
    UI::PostSharing::PostSharingView* view = co_await adding;
    if (!view || shared->Gone() || view->Closed()) co_return nullptr;
    // A screen still up comes back when asked for again, already wired: wired twice, one tap
    // would ask twice.
    if (!shared->wired.WireOnce(view)) co_return view;

    // The handlers keep this alive and reach the view through layer, which gives null once the
    // view is gone; a raw view pointer in them could dangle.
    auto screen = std::make_shared<ScreenState>();
    screen->layer = Engine::ObjectRef<UI::PostSharing::PostSharingView>(view);
    screen->postInfo = postInfo;
    screen->thumbIndex = thumbIndex;
    screen->decoPauseScope = std::move(decoPauseScope);
    screen->decoSkip = std::move(decoSkip);

    std::optional<Engine::Rx::Observable<bool>> loading;
    if (getRenderDecoToTexInfo) {
        auto [scope, decoLoading] = getRenderDecoToTexInfo();
        screen->scope = std::move(scope);
        loading = std::move(decoLoading);
    }

    const bool hasOwner = postInfo->ownerUserInfo != nullptr;
    // Decided once, at opening, and handed on to the previews. During a valid campaign one's own
    // Solo post qualifies, while one's own Mix post or someone else's Solo post does not.
    screen->canApplyCampaign = hasOwner && shared->postCampaignMaster &&
                               shared->postCampaignMaster->GetValidCampaign() && postInfo->IsSelfPost() &&
                               postInfo->postType == Post::PostInfo::PostType::Solo;

    const Engine::Vector2 watermarkSize = view->WatermarkSize();
    try {
        screen->captureCreator = std::make_shared<CanvasCapture::CanvasCaptureCreator>(
            Engine::Vector2Int(WholePixels(watermarkSize.x), WholePixels(watermarkSize.y)));
    } catch (const std::exception& error) {
        // Without the strip the picture can still be looked at; capturing it is not offered.
        Engine::Debug::LogError(std::string("The watermark surface could not be made: ") + error.what());
    }
    // Subscribed before the rest of the setup. It also releases the scope of a view that is
    // destroyed without having announced its closing.
    view->OnDestroyAsObservable().Subscribe([screen](const Engine::Rx::Unit&) {
        if (screen->captureCreator) screen->captureCreator->Dispose();
        screen->scope.Dispose();
    });

    // A post with an owner but no watermark surface takes the shop layout as well, and its
    // campaign label stays hidden even when canApplyCampaign is true.
    if (hasOwner && screen->captureCreator) {
        const auto& owner = postInfo->ownerUserInfo->Basic();
        std::optional<std::string> opponentName;
        if (postInfo->originUserInfo) opponentName = postInfo->originUserInfo->Basic().Name().Value();
        view->SetupWatermark(screen->captureCreator->CanvasRoot(), owner.Name().Value(), owner.Id().Value(),
                             opponentName, postInfo->postType == Post::PostInfo::PostType::Mix,
                             postInfo->postType == Post::PostInfo::PostType::Mashup,
                             screen->captureCreator->RenderTex());
        view->ShowCampaignLabel(screen->canApplyCampaign);
        if (loading) {
            // While the decorations are loading the movie button cannot be pressed; true from the
            // stream turns it off, false turns it on.
            Engine::TakeUntilDestroy(*loading, *view).Subscribe([screen](bool isLoading) {
                if (auto* open = screen->layer.Get()) open->SetInteractableTakeMovieButton(!isLoading);
            });
        }
    } else {
        view->SetupShopPost();
        view->ShowCampaignLabel(false);
    }

    // The view follows avatarTex, so a texture set later reaches the open screen.
    Engine::TakeUntilDestroy(Engine::Rx::Observable<std::shared_ptr<Engine::RenderTexture>>(thumb->avatarTex), *view)
        .Subscribe([screen](const std::shared_ptr<Engine::RenderTexture>& texture) {
            if (auto* open = screen->layer.Get()) open->SetPostRenderTexture(texture);
        });

    view->SetZoomEnable(true);
    view->ShowPostSettingButton(postInfo->IsSelfPost());

    // A true value only releases the decoration scope; a false value tells the observers that
    // sharing has closed, unless the presenter is already destroyed.
    Engine::TakeUntilDestroy(view->ClosingObservable(), *view).Subscribe([shared, screen](bool closing) {
        if (closing) {
            screen->scope.Dispose();
            return;
        }
        if (shared->alive) shared->postShareCloseSubject.OnNext(Engine::Rx::Unit{});
    });
    // The list is read again at the tap and may be shorter than at opening, hence the second
    // bounds check. A negative index was already refused by Open.
    Engine::TakeUntilDestroy(view->ItemListOpenObs(), *view).Subscribe([shared, screen](const Engine::Rx::Unit&) {
        if (!shared->alive || !screen->postInfo) return;
        const auto& thumbs = screen->postInfo->thumbInfos.Value();
        if (static_cast<std::size_t>(screen->thumbIndex) >= thumbs.size()) return;
        shared->openCoordUsingListSubject.OnNext(CoordUsingListRequest{
            screen->postInfo->postId, thumbs[screen->thumbIndex], screen->postInfo->IsShopPost(), true});
    });
    // The flow takes its own copies of both pointers and is not waited for, so it can outlast this
    // handler and the view.
    Engine::TakeUntilDestroy(view->TakeMovieObs(), *view).Subscribe([shared, screen](const Engine::Rx::Unit&) {
        Engine::Task<void> flow = TakeVideoFlow(shared, screen);
        flow.Forget();
    });
    Engine::TakeUntilDestroy(view->TakeImageObs(), *view).Subscribe([shared, screen](const Engine::Rx::Unit&) {
        Engine::Task<void> flow = TakePictureFlow(shared, screen);
        flow.Forget();
    });
    // The options are read at the tap, so a change made since the screen opened is shown.
    Engine::TakeUntilDestroy(view->PostSettingObs(), *view).Subscribe([shared, screen](const Engine::Rx::Unit&) {
        if (!shared->alive || !screen->postInfo) return;
        Engine::Task<void> opening =
            OpenPostSettingCore(shared, screen->postInfo->mashupOption, screen->postInfo->mixOption);
        opening.Forget();
    });
    co_return view;
}

void Presenter::OpenCoordinateList(const std::shared_ptr<Post::PostInfo>& postInfo, int thumbIndex) {
    if (!postInfo || thumbIndex < 0) return;
    const auto& thumbs = postInfo->thumbInfos.Value();
    if (static_cast<std::size_t>(thumbIndex) >= thumbs.size()) return;
    openCoordUsingListSubject.OnNext(
        CoordUsingListRequest{postInfo->postId, thumbs[thumbIndex], postInfo->IsShopPost(), true});
}

// Hands the state over, not the presenter, so the opening may finish after the presenter is gone.
void Presenter::OpenShopModelThumb(std::string postId, std::shared_ptr<Post::PostThumbInfo> postThumbInfo,
                                   std::shared_ptr<Engine::RenderTexture> texture) {
    Engine::Task<void> opening =
        OpenShopModelThumbCore(state, std::move(postId), std::move(postThumbInfo), std::move(texture));
    opening.Forget();
}

// A reduced sharing screen without a ScreenState: no capture, closing or settings handler is
// attached, only the item list. A view that is already wired is left as it was first set up, with
// its earlier texture.
Engine::Task<void> Presenter::OpenShopModelThumbCore(std::shared_ptr<State> state, std::string postId,
                                                     std::shared_ptr<Post::PostThumbInfo> postThumbInfo,
                                                     std::shared_ptr<Engine::RenderTexture> texture) {
    auto adding = state->layerHandler.AddAsync<UI::PostSharing::PostSharingView>(
        LayerType::Middle, SubLayerType::PostSharingView, Engine::Color{}, state->screens);
    UI::PostSharing::PostSharingView* view = co_await adding;
    if (!view || state->Gone() || view->Closed()) co_return;
    if (!state->wired.WireOnce(view)) co_return;
    view->SetupShopPost();
    view->ShowCampaignLabel(false);
    view->SetZoomEnable(true);
    view->ShowPostSettingButton(false);
    view->SetPostRenderTexture(texture);
    Engine::TakeUntilDestroy(view->ItemListOpenObs(), *view)
        .Subscribe([state, postId, postThumbInfo](const Engine::Rx::Unit&) {
            // The last two values mark a shop post that offers no way to the shop, whereas the
            // screen made by Open passes true for the latter.
            if (state->alive) state->openCoordUsingListSubject.OnNext(CoordUsingListRequest{postId, postThumbInfo, true, false});
        });
}

void Presenter::OpenPostSetting(pb::MixMashUpPublishOption::Enum switchOption,
                                pb::MixMashUpPublishOption::Enum mixOption) {
    Engine::Task<void> opening = OpenPostSettingCore(state, switchOption, mixOption);
    opening.Forget();
}

// Nothing is subscribed here, so WireOnce is not needed, and a dialog that is still up is simply
// given the latest options.
Engine::Task<void> Presenter::OpenPostSettingCore(std::shared_ptr<State> state,
                                                  pb::MixMashUpPublishOption::Enum switchOption,
                                                  pb::MixMashUpPublishOption::Enum mixOption) {
    auto adding = state->layerHandler.AddAsync<UI::CoordPostSimpleDialog>(
        LayerType::Front, SubLayerType::CoordPostSimpleDialog, Engine::Color{}, state->screens);
    UI::CoordPostSimpleDialog* dialog = co_await adding;
    if (!dialog || state->Gone() || dialog->Closed()) co_return;
    dialog->ShowSetting(switchOption, mixOption);
}

// Captures one still, plays the flash and hands the picture to a preview. Until that hand-over the
// flow owns the texture, so each early exit that has one destroys it.
Engine::Task<void> Presenter::TakePictureFlow(std::shared_ptr<State> state, std::shared_ptr<ScreenState> screen) {
    UI::PostSharing::PostSharingView* view = screen->layer.Get();
    if (!view || state->Gone() || screen->capturing) co_return;
    // TakeVideoFlow tests the same flag, so a tap on either button during a capture is ignored.
    screen->capturing = true;
    view->ShowWatermark(true);
    view->SetZoomEnable(false);
    std::shared_ptr<Engine::Texture2D> tex;
    try {
        const auto postRt = screen->PostTexture();
        const auto footerRt = screen->FooterTexture();
        if (postRt && footerRt) tex = CaptureOneFrame(postRt.get(), footerRt.get());
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("The picture could not be captured: ") + error.what());
    }
    // Reached when the post picture is missing, the strip is missing or the capture threw. Nothing
    // has been awaited yet, so view is still usable to undo the three changes above.
    if (!tex) {
        screen->capturing = false;
        view->ShowWatermark(false);
        view->SetZoomEnable(true);
        co_return;
    }
    state->takePictureSubject.OnNext(Engine::Rx::Unit{});
    // The screen may have gone while the subscribers ran.
    view = screen->layer.Get();
    if (!view) {
        Engine::Object::Destroy(tex.get());
        co_return;
    }
    Engine::Task<void> flashing = view->PlayFlushAnimationAsync();
    co_await flashing;
    // The flash takes time, so the view is looked up again and the pointer from before the wait is
    // not used.
    view = screen->layer.Get();
    if (!view || state->Gone()) {
        Engine::Object::Destroy(tex.get());
        co_return;
    }
    view->ShowWatermark(false);
    // New captures are allowed from here, but zooming stays off until the preview closes and runs
    // onClose.
    screen->capturing = false;
    auto preview = std::make_shared<PreviewState>();
    preview->previewTexture = std::move(tex);
    preview->canApplyCampaign = screen->canApplyCampaign;
    // Holds the screen state and not the view, as the sharing screen may close before its preview
    // does.
    preview->onClose = [screen] {
        if (auto* open = screen->layer.Get()) open->SetZoomEnable(true);
    };
    Engine::Task<void> opening = OpenPreviewCore(state, preview);
    opening.Forget();
}

// Follows the same steps as the picture flow, except that observers are told before the recording
// starts, while takePictureSubject is raised only after a successful capture.
Engine::Task<void> Presenter::TakeVideoFlow(std::shared_ptr<State> state, std::shared_ptr<ScreenState> screen) {
    UI::PostSharing::PostSharingView* view = screen->layer.Get();
    if (!view || state->Gone() || screen->capturing) co_return;
    screen->capturing = true;
    view->SetZoomEnable(false);
    state->takeVideoSubject.OnNext(Engine::Rx::Unit{});
    // The textures are fetched after the subscribers have run and come from the screen state, so
    // this line does not depend on the view still being there.
    Engine::Task<std::string> creating = CreateVideoCore(state, screen->PostTexture(), screen->FooterTexture(),
                                                         screen->decoPauseScope, screen->decoSkip);
    std::string path = co_await creating;
    // Cleared before the checks below, so that each way out after the recording leaves the flag
    // down.
    screen->capturing = false;
    view = screen->layer.Get();
    if (!view || state->Gone()) co_return;
    // An empty path means there is no video. No preview will open to turn zooming back on, so it
    // is done here.
    if (path.empty()) {
        view->SetZoomEnable(true);
        co_return;
    }
    auto preview = std::make_shared<PreviewState>();
    preview->videoPath = std::move(path);
    preview->canApplyCampaign = screen->canApplyCampaign;
    preview->onClose = [screen] {
        if (auto* open = screen->layer.Get()) open->SetZoomEnable(true);
    };
    Engine::Task<void> opening = OpenPreviewCore(state, preview);
    opening.Forget();
}

}  // namespace Tamsine::PostSharing
