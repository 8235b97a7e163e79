#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "app/master/IPostCampaignMaster.h"
#include "engine/core/Guid.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/post.pb.h"

namespace Engine {
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace Engine

namespace Tamsine {
class LayerHandler;
}

namespace Tamsine::Post {
class PostInfo;
class PostThumbInfo;
}  // namespace Tamsine::Post

namespace Tamsine::UI::PostSharing {
class PostSharingView;
}

namespace Tamsine::PostSharing {

// "{0:yyyyMMddHHmmss}" of the local time now, then the extension: names come from the clock only.
std::string ExportFileName(const char* extension);

// Shares a post picture: the sharing screen, a still picture or a five-second video of the picture
// with the watermark strip beneath it, their previews, saving to the album and the share sheet.
// One per home scene. Main thread.
class Presenter {
public:
    static constexpr float MovieScale = 1.0f;
    static constexpr int MovieTargetFrameRate = 24;
    static constexpr float MovieOneFrameSec = 1.0f / MovieTargetFrameRate;
    static constexpr std::int64_t MovieLengthMilSec = 5000;

    static constexpr const char* ShareText = "#plumetta_pic";
    static constexpr const char* SavedText = "保存しました";
    static constexpr const char* SaveFailedText = "保存に失敗しました";
    static constexpr const char* SharedText = "シェアしました";
    static constexpr const char* ExportCancelledText = "書き出しをキャンセルしました";
    static constexpr const char* ExportFailedText = "書き出しに失敗しました";
    static constexpr const char* PermissionDeniedText =
        "アルバムへのアクセスができないため\n保存できません\n\n端末設定からアクセスを許可すると\n利用できるようになります";
    static constexpr const char* VideoMimeType = "video/mp4";
    static constexpr float ToastSeconds = 1.5f;

    // (post id, picture, is a shop post, can go to the shop).
    using CoordUsingListRequest = std::tuple<std::string, std::shared_ptr<Post::PostThumbInfo>, bool, bool>;
    using DecoPauseScope = std::function<Engine::Disposable()>;
    using RenderDecoToTexInfo = std::function<std::pair<Engine::Disposable, Engine::Rx::Observable<bool>>()>;
    using DecoSkip = std::function<void(float)>;
    using Progress = std::function<void(float)>;

    // Deletes the exports an earlier run left in the temporary cache folder.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, std::shared_ptr<const Master::IPostCampaignMaster> postCampaignMaster);
    ~Presenter();

    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }
    Engine::Rx::Observable<CoordUsingListRequest> OpenCoordUsingListObs() const { return openCoordUsingListSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> TakePictureObs() const { return takePictureSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> TakeVideoObs() const { return takeVideoSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> PostShareCloseObs() const { return postShareCloseSubject; }

    // Closes every screen this presenter opened; a running export ends silently.
    void Dispose();

    // Null when the picture does not exist. The three functions may be empty.
    Engine::Task<UI::PostSharing::PostSharingView*> Open(std::shared_ptr<Post::PostInfo> postInfo, int thumbIndex,
                                                         DecoPauseScope decoPauseScope,
                                                         RenderDecoToTexInfo getRenderDecoToTexInfo, DecoSkip decoSkip);
    void OpenShopModelThumb(std::string postId, std::shared_ptr<Post::PostThumbInfo> postThumbInfo,
                            std::shared_ptr<Engine::RenderTexture> texture);
    void OpenPostSetting(pb::MixMashUpPublishOption::Enum switchOption, pb::MixMashUpPublishOption::Enum mixOption);
    void OpenCoordinateList(const std::shared_ptr<Post::PostInfo>& postInfo, int thumbIndex);
    // Album write permission; shows the explanation when denied.
    bool CheckPermission();

    // The preview destroys the picture when it closes.
    Engine::Task<void> OpenPreview(std::shared_ptr<Engine::Texture2D> previewTexture, std::function<void()> onClose,
                                   bool canApplyCampaign);
    Engine::Task<void> OpenVideoPreview(std::string videoPath, std::function<void()> closeAction, bool canApplyCampaign);
    // The finished video's path, or empty.
    Engine::Task<std::string> CreateVideo(std::shared_ptr<Engine::RenderTexture> postRt,
                                          std::shared_ptr<Engine::RenderTexture> footerRt,
                                          DecoPauseScope decoPauseScope, DecoSkip decoSkip);

    // Picture on top, strip below from the left, opaque black elsewhere; read into tex when given.
    static Engine::Texture2D* Capture(Engine::RenderTexture* tempRt, const Engine::RenderTexture* postRt,
                                      const Engine::RenderTexture* footerRt, Engine::Texture2D* tex, float scale);
    static std::shared_ptr<Engine::Texture2D> CaptureOneFrame(const Engine::RenderTexture* postRt,
                                                             const Engine::RenderTexture* footerRt);
    // The same with a header over the picture's top-left corner (none when null), from any textures.
    static Engine::Texture2D* Capture(Engine::RenderTexture* tempRt, const Engine::Texture* post,
                                      const Engine::Texture* header, const Engine::Texture* footer,
                                      Engine::Texture2D* tex, float scale);
    static std::shared_ptr<Engine::Texture2D> CaptureOneFrame(const Engine::Texture* post,
                                                             const Engine::Texture* header,
                                                             const Engine::Texture* footer);
    // The path of the file, or empty.
    Engine::Task<std::string> CaptureFrames(std::shared_ptr<Engine::RenderTexture> postRt,
                                            std::shared_ptr<Engine::RenderTexture> footerRt,
                                            DecoPauseScope decoPauseScope, DecoSkip decoSkip, Progress onProgress,
                                            Engine::CancellationToken token);

    // The last export's file (empty when none is kept).
    const std::string& LastExportPath() const;

private:
    struct State;
    struct ScreenState;
    struct PreviewState;

    static Engine::Task<void> TakePictureFlow(std::shared_ptr<State> state, std::shared_ptr<ScreenState> screen);
    static Engine::Task<void> TakeVideoFlow(std::shared_ptr<State> state, std::shared_ptr<ScreenState> screen);
    static Engine::Task<void> OpenShopModelThumbCore(std::shared_ptr<State> state, std::string postId,
                                                     std::shared_ptr<Post::PostThumbInfo> postThumbInfo,
                                                     std::shared_ptr<Engine::RenderTexture> texture);
    static Engine::Task<void> OpenPostSettingCore(std::shared_ptr<State> state,
                                                  pb::MixMashUpPublishOption::Enum switchOption,
                                                  pb::MixMashUpPublishOption::Enum mixOption);
    static Engine::Task<void> OpenPreviewCore(std::shared_ptr<State> state, std::shared_ptr<PreviewState> preview);
    static Engine::Task<std::string> CreateVideoCore(std::shared_ptr<State> state,
                                                     std::shared_ptr<Engine::RenderTexture> postRt,
                                                     std::shared_ptr<Engine::RenderTexture> footerRt,
                                                     DecoPauseScope decoPauseScope, DecoSkip decoSkip);
    static void SaveToAlbum(const std::shared_ptr<State>& state, const std::shared_ptr<PreviewState>& preview);
    static void Share(const std::shared_ptr<State>& state, const std::shared_ptr<PreviewState>& preview,
                      const std::string& text);
    static void ShowToast(const std::shared_ptr<State>& state, std::string message);
    static bool CheckPermission(State& state);
    // The export files an earlier run left behind: 14 digits and ".mp4" in the temporary cache.
    static void DeleteLeftExports();

    Engine::Guid id;
    LayerHandler& layerHandler;
    std::shared_ptr<const Master::IPostCampaignMaster> postCampaignMaster;
    std::unique_ptr<Engine::CancellationTokenSource> cts;
    Engine::Rx::Subject<CoordUsingListRequest> openCoordUsingListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> takePictureSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> takeVideoSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> postShareCloseSubject;
    // Shared with flows that may end after the presenter.
    std::shared_ptr<State> state;
};

}  // namespace Tamsine::PostSharing
