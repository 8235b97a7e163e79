#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/postsharing/PostSharingWatermark.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Texture;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {
class ExButton;
class ExRawImage;
class RectZoom;
class TapDetector;
}  // namespace Tamsine::UI

namespace Tamsine::UI::PostSharing {

// The sharing screen: the post picture full screen and zoomable, with the item-list, record-video,
// take-picture and post-setting buttons. It only shows and emits; a tap on the picture area or the
// back key (not during the flash) closes it.
class PostSharingView final : public AbstractSubLayer {
public:
    static constexpr float FlushPeak = 0.95f;
    static constexpr float FlushInSeconds = 0.15f;
    static constexpr float FlushOutSeconds = 0.15f;
    static constexpr float FlushPauseSeconds = 0.25f;

    // Set by the template.
    Engine::ObjectRef<TapDetector> tapDetector;
    Engine::ObjectRef<ExRawImage> postImage;
    Engine::ObjectRef<Engine::CanvasGroup> flushImageCanvas;
    Engine::Template<PostSharingWatermark> watermarkPrefab;
    Engine::ObjectRef<ExRawImage> watermarkImage;
    Engine::ObjectRef<RectZoom> rectZoom;
    Engine::ObjectRef<ExButton> itemListButton;
    Engine::ObjectRef<ExButton> takeMovieButton;
    Engine::ObjectRef<ExButton> takeImageButton;
    Engine::ObjectRef<ExButton> postSettingButton;
    Engine::ObjectRef<Engine::GameObject> campaignLabel;
    Engine::ObjectRef<Engine::RectTransform> itemListTutorialPopRect;
    Engine::ObjectRef<Engine::RectTransform> shareTutorialPopRect;

    PostSharingView();
    ~PostSharingView() override;

    Engine::Rx::Observable<Engine::Rx::Unit> ItemListOpenObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> TakeMovieObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> TakeImageObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> PostSettingObs() const;

    // The watermark template's size in canvas units.
    Engine::Vector2 WatermarkSize() const;
    Engine::RectTransform* ItemListTutorialPopRect() const { return itemListTutorialPopRect.Get(); }
    Engine::RectTransform* ShareTutorialPopRect() const { return shareTutorialPopRect.Get(); }
    bool IsShopPost() const { return isShopPost; }
    void SetIsShopPost(bool value) { isShopPost = value; }
    // The watermark made by SetupWatermark; null before and after the screen closed.
    PostSharingWatermark* Watermark() const { return watermark.Get(); }

    void SetPostRenderTexture(const std::shared_ptr<Engine::Texture>& texture);
    // parent: where the watermark is made (the offscreen capture canvas); texture: its rendering.
    void SetupWatermark(Engine::Transform* parent, const std::string& userName, const std::string& userId,
                        const std::optional<std::string>& opponentName, bool isMix, bool isSwitch,
                        const std::shared_ptr<Engine::Texture>& texture);
    void ShowWatermark(bool enable);
    void ShowPostSettingButton(bool enable);
    void SetZoomEnable(bool enable);
    bool ZoomEnabled() const;
    void SetupShopPost();
    void SetInteractableTakeMovieButton(bool interactable);
    void ShowCampaignLabel(bool show);
    // The flash (0.55 s). Never completes when the screen is destroyed first.
    Engine::Task<void> PlayFlushAnimationAsync();
    bool IsAnimating() const { return isAnimating; }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    void EndFlush();
    void DestroyWatermark();

    bool isShopPost = false;
    mutable std::optional<Engine::Vector2> watermarkSize;
    std::optional<Engine::TaskCompletionSource<void>> flushCompletion;
    Engine::ObjectRef<PostSharingWatermark> watermark;
    bool isAnimating = false;
    Engine::Sequence flushSequence;
    Engine::Rx::Subject<Engine::Rx::Unit> itemListSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> takeMovieSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> takeImageSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> postSettingSubject;
    std::shared_ptr<Engine::CompositeDisposable> disposables;
};

}  // namespace Tamsine::UI::PostSharing
