#pragma once

#include <memory>
#include <string>

#include "app/master/IPostCampaignMaster.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"

namespace Engine {
class GameObject;
class RenderTexture;
class Texture;
class VideoPlayer;
}  // namespace Engine

namespace Tamsine::UI {
class ExButton;
class ExRawImage;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::PostSharing {

// The preview of a captured picture or an exported video, with the save and share buttons and,
// while a campaign applies, the campaign block and its share button.
class PostSharingPreview final : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExRawImage> postPreviewImage;
    Engine::ObjectRef<Engine::VideoPlayer> videoPlayer;
    Engine::ObjectRef<Engine::GameObject> campaignRoot;
    Engine::ObjectRef<ExTmpText> campaignScheduleText;
    Engine::ObjectRef<ExTmpText> campaignButtonText;
    Engine::ObjectRef<ExButton> campaignButton;
    Engine::ObjectRef<ExButton> saveLocalButton;
    Engine::ObjectRef<ExButton> shareButton;
    Engine::ObjectRef<ExButton> closeButton;

    PostSharingPreview();
    ~PostSharingPreview() override;

    Engine::Rx::Observable<Engine::Rx::Unit> SaveLocalObs() const;
    // false from the share button, true from the campaign button.
    Engine::Rx::Observable<bool> ShareObs() const { return onShare; }

    void SetPostPreviewTexture(const std::shared_ptr<Engine::Texture>& texture);
    // Plays the file in a loop once prepared; only files inside the temporary cache folder are
    // opened (anything else is refused with an error logged).
    void SetPostPreviewVideo(const std::string& localPath, Engine::CancellationToken token);
    void SetCampaignInfo(const Master::IPostCampaignMaster::Campaign& campaign);
    // The video's target texture; null for a picture preview.
    Engine::RenderTexture* VideoTexture() const { return renderTexture.get(); }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void ReleaseVideoTexture();
    void StopVideo();

    std::shared_ptr<Engine::RenderTexture> renderTexture;
    std::unique_ptr<Engine::CancellationTokenSource> cts;
    Engine::Disposable preparedSubscription;
    Engine::Rx::Subject<bool> onShare;
    Engine::CompositeDisposable openDisposables;
};

}  // namespace Tamsine::UI::PostSharing
