/*
 * Opens the preview of a still or a video file and carries out its save and share buttons. Both
 * openers fill a PreviewState and meet in OpenPreviewCore, which adds the layer, shows the content
 * and subscribes to the view. The subscriptions share the state and the preview by pointer, so
 * neither depends on the presenter being there. Gallery and share results arrive later in
 * callbacks, which first ask whether the presenter has gone.
 */
#include <exception>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/postsharing/Presenter.h"
#include "app/postsharing/PresenterState.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/postsharing/PostSharingPreview.h"
#include "app/utility/TaskExtension.h"
#include "app/utility/device/SocialShare.h"
#include "engine/core/Debug.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/Gallery.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"

namespace Tamsine::PostSharing {

namespace {

// The preview owns its still: it goes with the preview, however the preview goes.
void DestroyPicture(const std::shared_ptr<Engine::Texture2D>& texture) {
    // Does nothing for a video, which has no still, or for a picture already destroyed; closing
    // and destroying the view may both lead here.
    if (texture && texture->IsAlive()) Engine::Object::Destroy(texture.get());
}

}  // namespace

// The still belongs to the preview from here on and is destroyed with it, so the caller must not
// use it after onClose.
Engine::Task<void> Presenter::OpenPreview(std::shared_ptr<Engine::Texture2D> previewTexture,
                                          std::function<void()> onClose, bool canApplyCampaign) {
    auto preview = std::make_shared<PreviewState>();
    preview->previewTexture = std::move(previewTexture);
    preview->onClose = std::move(onClose);
    preview->canApplyCampaign = canApplyCampaign;
    return OpenPreviewCore(state, std::move(preview));
}

// The texture stays null, and that alone marks the preview as a video.
Engine::Task<void> Presenter::OpenVideoPreview(std::string videoPath, std::function<void()> closeAction,
                                               bool canApplyCampaign) {
    auto preview = std::make_shared<PreviewState>();
    preview->videoPath = std::move(videoPath);
    preview->onClose = std::move(closeAction);
    preview->canApplyCampaign = canApplyCampaign;
    return OpenPreviewCore(state, std::move(preview));
}

Engine::Task<void> Presenter::OpenPreviewCore(std::shared_ptr<State> state, std::shared_ptr<PreviewState> preview) {
    // With neither a picture nor a path, such as the empty result of a cancelled export, nothing
    // opens and onClose is not called.
    if (!preview->previewTexture && preview->videoPath.empty()) co_return;
    auto adding = state->layerHandler.AddAsync<UI::PostSharing::PostSharingPreview>(
        LayerType::Front, SubLayerType::SharePreview, Engine::Color{}, state->screens);
    UI::PostSharing::PostSharingPreview* view = co_await adding;
    // The view did not come up or is already closed, so no subscription will clean up: the still
    // is destroyed and the caller told here. onClose depends on alive alone, so a cancelled token
    // does not hold it back.
    if (!view || state->Gone() || view->Closed()) {
        DestroyPicture(preview->previewTexture);
        if (state->alive && preview->onClose) preview->onClose();
        co_return;
    }
    preview->layer = Engine::ObjectRef<UI::PostSharing::PostSharingPreview>(view);
    // Covers a view that is destroyed without reporting that it closed. It only frees the still
    // and does not call onClose.
    view->OnDestroyAsObservable().Subscribe(
        [preview](const Engine::Rx::Unit&) { DestroyPicture(preview->previewTexture); });
    Engine::TakeUntilDestroy(view->ClosingObservable(), *view).Subscribe([state, preview](bool closing) {
        // Only a false value does the work below; true is passed over.
        if (closing) return;
        DestroyPicture(preview->previewTexture);
        if (state->alive && preview->onClose) preview->onClose();
    });

    if (preview->IsVideo())
        view->SetPostPreviewVideo(preview->videoPath, state->token);
    else
        view->SetPostPreviewTexture(preview->previewTexture);

    // Asked again: a campaign that ended since the screen opened is not offered.
    Master::IPostCampaignMaster::Campaign campaign;
    if (preview->canApplyCampaign && state->postCampaignMaster) campaign = state->postCampaignMaster->GetValidCampaign();
    view->SetCampaignInfo(campaign);
    preview->shareText = ShareText;
    // Without a valid campaign this is the plain text, so a campaign share still has something to
    // send.
    preview->campaignText = campaign ? campaign->share_text() : preview->shareText;

    Engine::TakeUntilDestroy(view->SaveLocalObs(), *view).Subscribe([state, preview](const Engine::Rx::Unit&) {
        SaveToAlbum(state, preview);
    });
    // The flag picks the text; the picture or video is the same for both.
    Engine::TakeUntilDestroy(view->ShareObs(), *view).Subscribe([state, preview](bool campaignShare) {
        Share(state, preview, campaignShare ? preview->campaignText : preview->shareText);
    });
}

bool Presenter::CheckPermission() { return CheckPermission(*state); }

// Only Denied refuses; any other answer lets the save go on. The dialog is started and not waited
// for, so the caller gets its answer at once.
bool Presenter::CheckPermission(State& state) {
    const auto permission =
        Engine::Platform::Gallery::Instance().CheckPermission(Engine::Platform::GalleryPermissionType::Write);
    if (permission != Engine::Platform::GalleryPermission::Denied) return true;
    Engine::Task<UI::DialogLayer*> dialog = state.layerHandler.ShowSimpleDialog(PermissionDeniedText);
    dialog.Forget();
    return false;
}

void Presenter::SaveToAlbum(const std::shared_ptr<State>& state, const std::shared_ptr<PreviewState>& preview) {
    if (state->Gone() || !CheckPermission(*state)) return;
    const bool isVideo = preview->IsVideo();
    auto onSaved = [state, preview, isVideo](bool success, const std::string&) {
        // Saving can outlast the presenter; then there is no event, no toast and no closing.
        if (state->Gone()) return;
        if (!success) {
            ShowToast(state, SaveFailedText);
            return;
        }
        UserEventTracker::TrackEvent(isVideo ? UserEvent::ViewMovSave : UserEvent::ViewImgSave, "");
        ShowToast(state, SavedText);
        // The user may have closed the preview during the save, and the reference is then null. A
        // failed save leaves it open for another try.
        if (auto* open = preview->layer.Get()) open->Close(false);
    };
    auto& gallery = Engine::Platform::Gallery::Instance();
    const std::string album = Engine::SystemInfo::productName();
    // The still's pointer stays set after the picture is destroyed, so IsVideo keeps its answer,
    // but the picture branch must also ask whether the texture is going. If it is, nothing is
    // saved and no toast appears.
    if (isVideo) {
        gallery.SaveVideoToGallery(preview->videoPath, album, ExportFileName(".mp4"), std::move(onSaved));
    } else if (preview->previewTexture && !preview->previewTexture->IsBeingDestroyed()) {
        gallery.SaveImageToGallery(*preview->previewTexture, album, ExportFileName(".png"), std::move(onSaved));
    }
}

void Presenter::Share(const std::shared_ptr<State>& state, const std::shared_ptr<PreviewState>& preview,
                      const std::string& text) {
    if (state->Gone()) return;
    const bool isVideo = preview->IsVideo();
    // Only a completed share is tracked and confirmed; any other result is passed over in silence.
    // Unlike a save, a share leaves the preview open.
    auto onShared = [state, isVideo](SocialShare::ShareResult result) {
        if (state->Gone() || result != SocialShare::ShareResult::Shared) return;
        UserEventTracker::TrackEvent(isVideo ? UserEvent::ViewMovShare : UserEvent::ViewImgShare, "");
        ShowToast(state, SharedText);
    };
    try {
        if (isVideo) {
            SocialShare::ShareFile(text, preview->videoPath, VideoMimeType, std::move(onShared));
        } else if (preview->previewTexture && !preview->previewTexture->IsBeingDestroyed()) {
            SocialShare::ShareTexture(text, *preview->previewTexture, ExportFileName(".png"), std::move(onShared));
        }
    } catch (const std::exception& error) {
        // The sheet did not open; the preview stays as it is.
        Engine::Debug::LogWarning(std::string("The share sheet could not be opened: ") + error.what());
    }
}

// Callers do not wait for the toast; the presenter's token is handed over so that it can be
// cancelled with the presenter.
void Presenter::ShowToast(const std::shared_ptr<State>& state, std::string message) {
    Engine::Task<UI::TopToastLayer*> toast = state->layerHandler.AddTopToast(std::move(message), ToastSeconds, state->token);
    Engine::Task<UI::TopToastLayer*> showing = TaskExtension::IgnoreOperationCanceledAsync(std::move(toast));
    showing.Forget();
}

}  // namespace Tamsine::PostSharing
