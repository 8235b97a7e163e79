#pragma once

// What the presenter's flows share; only its own sources include it.

#include <memory>
#include <string>

#include "app/postsharing/Presenter.h"
#include "app/ui/layer/WiredScreens.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"

namespace Tamsine::CanvasCapture {
class CanvasCaptureCreator;
}

namespace Tamsine::UI::PostSharing {
class PostSharingPreview;
}

namespace Tamsine::PostSharing {

// Outlives the presenter while a flow still runs; `alive` says whether the presenter does.
struct Presenter::State {
    State(LayerHandler& layerHandler, std::shared_ptr<const Master::IPostCampaignMaster> postCampaignMaster)
        : layerHandler(layerHandler), postCampaignMaster(std::move(postCampaignMaster)) {}

    LayerHandler& layerHandler;
    std::shared_ptr<const Master::IPostCampaignMaster> postCampaignMaster;
    // The presenter's cts; cancelled before the presenter goes.
    Engine::CancellationToken token;
    // Every screen opened is handed over to it: disposing it closes them at once.
    std::shared_ptr<Engine::CompositeDisposable> screens = std::make_shared<Engine::CompositeDisposable>();
    Engine::Rx::Subject<CoordUsingListRequest> openCoordUsingListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> takePictureSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> takeVideoSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> postShareCloseSubject;
    std::string lastExportPath;
    bool alive = true;
    // The sharing screens wired so far; one still up comes back when asked for again.
    WiredScreens wired;

    bool Gone() const { return !alive || token.IsCancellationRequested(); }
};

// One sharing screen opened by Open.
struct Presenter::ScreenState {
    Engine::ObjectRef<UI::PostSharing::PostSharingView> layer;
    std::shared_ptr<Post::PostInfo> postInfo;
    int thumbIndex = 0;
    std::shared_ptr<CanvasCapture::CanvasCaptureCreator> captureCreator;
    DecoPauseScope decoPauseScope;
    DecoSkip decoSkip;
    bool canApplyCampaign = false;
    Engine::Disposable scope;
    // A still or a video is being made: a second tap meanwhile is ignored.
    bool capturing = false;

    std::shared_ptr<Engine::RenderTexture> PostTexture() const;
    std::shared_ptr<Engine::RenderTexture> FooterTexture() const;
};

// One preview: a picture or a video file.
struct Presenter::PreviewState {
    std::shared_ptr<Engine::Texture2D> previewTexture;
    std::string videoPath;
    std::function<void()> onClose;
    bool canApplyCampaign = false;
    Engine::ObjectRef<UI::PostSharing::PostSharingPreview> layer;
    std::string shareText = ShareText;
    std::string campaignText = ShareText;

    bool IsVideo() const { return !previewTexture; }
};

}  // namespace Tamsine::PostSharing
