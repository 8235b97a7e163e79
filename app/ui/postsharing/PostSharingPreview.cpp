/*
 * Shows a still picture or plays a video into a temporary render texture drawn by the same image.
 * For a video, control runs in two steps: SetPostPreviewVideo checks the path, makes the texture
 * and starts preparing, and the handler subscribed in OnOpen connects the texture and starts
 * playback. OnOpen must therefore run first; it also hides the image until there is something to
 * show. The cancellation source and the render texture are the shared state by which the handler
 * knows whether its result is still wanted. Closing and destroying both go through StopVideo.
 */
#include "app/ui/postsharing/PostSharingPreview.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/video/VideoPlayer.h"

namespace Tamsine::UI::PostSharing {

namespace {

namespace fs = std::filesystem;

// The file as an absolute path when it lies inside the temporary cache folder, else empty: the
// player opens nothing else.
fs::path InsideCacheOfPreview(const std::string& localPath) {
    // The error_code overloads report a failing file system through the empty result instead of an
    // exception.
    std::error_code error;
    // Resolves links and dot steps on both sides before comparing. With the folder /tmp/cache, the
    // path /tmp/cache/../x/a.mp4 becomes /tmp/x/a.mp4 and is refused.
    const fs::path folder = fs::weakly_canonical(Engine::Paths::temporaryCachePath(), error);
    if (error || folder.empty()) return {};
    const fs::path file = fs::weakly_canonical(fs::absolute(localPath, error), error);
    if (error) return {};
    auto fileStep = file.begin();
    // Compares whole path steps, not text. /tmp/cache2/a.mp4 starts with the text /tmp/cache, but
    // the step cache2 differs from cache.
    for (auto folderStep = folder.begin(); folderStep != folder.end(); ++folderStep, ++fileStep) {
        // A trailing separator reads as an empty last step.
        if (folderStep->empty()) break;
        // The end test comes first, because an end iterator must not be dereferenced. It also
        // refuses a path shorter than the folder's.
        if (fileStep == file.end() || *fileStep != *folderStep) return {};
    }
    // No step left means the path is the folder itself, which is not a file to play.
    if (fileStep == file.end()) return {};
    return file;
}

}  // namespace

PostSharingPreview::PostSharingPreview() = default;
PostSharingPreview::~PostSharingPreview() = default;

Engine::Rx::Observable<Engine::Rx::Unit> PostSharingPreview::SaveLocalObs() const {
    return OnClickAsObservable(saveLocalButton.Get());
}

// Switches the image on, since OnOpen leaves it off. A texture set before OnOpen would be hidden
// again by it.
void PostSharingPreview::SetPostPreviewTexture(const std::shared_ptr<Engine::Texture>& texture) {
    if (ExRawImage* image = postPreviewImage.Get()) {
        image->SetTexture(texture);
        image->gameObject()->SetActive(true);
    }
}

void PostSharingPreview::SetPostPreviewVideo(const std::string& localPath, Engine::CancellationToken token) {
    // The previous video is torn down before the new path is checked. If the new one is refused,
    // the old source stays cancelled and there is no texture, so a late prepare result does
    // nothing.
    if (cts && !cts->IsCancellationRequested()) cts->Cancel();
    if (Engine::VideoPlayer* player = videoPlayer.Get(); player && player->IsPlaying()) player->Stop();
    ReleaseVideoTexture();

    const fs::path file = InsideCacheOfPreview(localPath);
    if (file.empty()) {
        Engine::Debug::LogError("A preview video must lie inside the temporary cache folder.", this);
        return;
    }
    ExRawImage* image = postPreviewImage.Get();
    Engine::VideoPlayer* player = videoPlayer.Get();
    if (!image || !player) return;

    // The texture is sized from the image's rect, which is only right once layout has run, so the
    // layout groups are rebuilt now. The true argument includes inactive objects, as parts of the
    // preview may still be switched off.
    std::vector<Engine::LayoutGroup*> groups;
    gameObject()->GetComponentsInChildren<Engine::LayoutGroup>(true, groups);
    for (Engine::LayoutGroup* group : groups)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<Engine::RectTransform*>(group->transform()));

    const Engine::Vector2 size = static_cast<Engine::RectTransform*>(image->transform())->rect().size();
    // Rounds to whole pixels; in the default rounding mode 500.5 gives 500 and 501.5 gives 502.
    const int width = static_cast<int>(std::nearbyint(size.x));
    const int height = static_cast<int>(std::nearbyint(size.y));
    // A texture needs at least one pixel each way; a side of 0.4 has rounded to 0 by now.
    if (width < 1 || height < 1) {
        Engine::Debug::LogError("The preview image has no room for the video.", this);
        return;
    }
    renderTexture = Engine::RenderTexture::GetTemporary(width, height, 32);
    // Linked to the caller's token: either the caller or this preview can call the video off, and
    // the handler has one place to ask.
    cts = std::make_unique<Engine::CancellationTokenSource>(Engine::CancellationTokenSource::CreateLinkedTokenSource({token}));

    player->SetUrl("file://" + file.string());
    // Only starts the preparation; playback begins in the handler from OnOpen.
    player->Prepare();
}

// Null means no campaign: the block is hidden and the texts are left as they were, unseen.
void PostSharingPreview::SetCampaignInfo(const Master::IPostCampaignMaster::Campaign& campaign) {
    if (Engine::GameObject* root = campaignRoot.Get()) root->SetActive(campaign != nullptr);
    if (!campaign) return;
    const std::string start = TimeExtension::FormatDateWithWeek(TimeUtility::ServerTimeToUtcDateTime(campaign->start_time()));
    const std::string end =
        TimeExtension::FormatDateWithWeek(TimeUtility::ServerTimeToUtcDateTime(campaign->end_time()), true);
    if (ExTmpText* schedule = campaignScheduleText.Get()) schedule->SetText(start + " 〜 " + end + "まで");
    if (ExTmpText* label = campaignButtonText.Get()) label->SetText(campaign->button_text());
}

Engine::Task<void> PostSharingPreview::OnOpen() {
    if (ExRawImage* image = postPreviewImage.Get()) image->gameObject()->SetActive(false);
    // The callbacks hold a reference they must resolve, not this, because they may run after the
    // preview is gone.
    const Engine::ObjectRef<PostSharingPreview> self(this);
    if (Engine::VideoPlayer* player = videoPlayer.Get()) {
        player->SetLooping(true);
        preparedSubscription = player->PrepareCompleted().Subscribe([self](Engine::VideoPlayer* prepared) {
            PostSharingPreview* preview = self.Get();
            // Preparation can finish after a close or a refused path. Playback starts only with a
            // live source and a texture to draw into.
            if (!preview || !preview->cts || preview->cts->IsCancellationRequested() || !preview->renderTexture) return;
            // The texture is connected before Play, so the first frame already lands in it.
            prepared->SetTargetTexture(preview->renderTexture.get());
            if (ExRawImage* image = preview->postPreviewImage.Get()) {
                image->SetTexture(preview->renderTexture);
                image->gameObject()->SetActive(true);
            }
            prepared->Play();
        });
    }
    OnClickAsObservable(closeButton.Get()).Subscribe([self](Engine::Rx::Unit) {
        if (PostSharingPreview* preview = self.Get()) preview->Close(false);
    }).AddTo(openDisposables);
    // The two lambdas hold the subject itself and so need no reference back to the preview.
    const Engine::Rx::Subject<bool> share = onShare;
    OnClickAsObservable(shareButton.Get()).Subscribe([share](Engine::Rx::Unit) { share.OnNext(false); }).AddTo(openDisposables);
    OnClickAsObservable(campaignButton.Get()).Subscribe([share](Engine::Rx::Unit) { share.OnNext(true); }).AddTo(openDisposables);
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> PostSharingPreview::OnClose(bool force) {
    StopVideo();
    return AbstractSubLayer::OnClose(force);
}

// Stops the video again, because the object can be destroyed without being closed. After a normal
// close this changes nothing: the source is already cancelled and the texture is gone.
void PostSharingPreview::OnDestroy() {
    StopVideo();
    openDisposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

// Cancels and unsubscribes first, so no prepare result can start playback during the rest; the
// texture goes back last, once the player has stopped.
void PostSharingPreview::StopVideo() {
    if (cts && !cts->IsCancellationRequested()) cts->Cancel();
    preparedSubscription.Dispose();
    if (Engine::VideoPlayer* player = videoPlayer.Get(); player && player->IsPlaying()) {
        player->Stop();
        player->SetTargetTexture(nullptr);
    }
    ReleaseVideoTexture();
}

// Detaches the player and the image before giving the texture back. Both are compared with this
// texture first, so a still picture set in the meantime stays on screen.
void PostSharingPreview::ReleaseVideoTexture() {
    if (!renderTexture) return;
    if (Engine::VideoPlayer* player = videoPlayer.Get(); player && player->TargetTexture() == renderTexture.get())
        player->SetTargetTexture(nullptr);
    // Nothing is left showing a texture the pool may hand to someone else.
    if (ExRawImage* image = postPreviewImage.Get(); image && image->texture() == renderTexture.get()) {
        image->SetTexture(nullptr);
        image->gameObject()->SetActive(false);
    }
    Engine::RenderTexture::ReleaseTemporary(renderTexture);
    // The empty pointer marks the texture as returned, so a second call leaves at the first line
    // and nothing is released twice.
    renderTexture.reset();
}

}  // namespace Tamsine::UI::PostSharing
