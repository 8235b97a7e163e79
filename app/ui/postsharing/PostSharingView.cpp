/*
 * Shows a post picture with its watermark and turns button clicks into streams that outside code
 * can subscribe to. OnOpen hides the picture and the flash and wires the buttons to subjects.
 * Those subjects live as long as the view, while the subscriptions feeding them sit in disposables
 * and are renewed at each opening. The flash ties a tween to a task through flushCompletion, which
 * is set only while a flash is pending; EndFlush and OnDestroy are the two places that empty it.
 */
#include "app/ui/postsharing/PostSharingView.h"

#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/deco/RectZoom.h"
#include "app/ui/postsharing/PostSharingWatermark.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace Tamsine::UI::PostSharing {

namespace {

template <class Component>
void SetShownOfSharing(const Engine::ObjectRef<Component>& part, bool shown) {
    // A GameObject is switched directly, other components through the object they sit on. An empty
    // reference is skipped, so a template may leave a part out.
    if constexpr (std::is_same_v<Component, Engine::GameObject>) {
        if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
    } else if (Component* component = part.Get()) {
        component->gameObject()->SetActive(shown);
    }
}

void ForwardClicksOfSharing(const Engine::ObjectRef<ExButton>& button, const Engine::Rx::Subject<Engine::Rx::Unit>& to,
                            Engine::CompositeDisposable& owner) {
    // The subject is captured by value, so this relies on copies of a Subject sharing the same
    // observers.
    OnClickAsObservable(button.Get()).Subscribe([to](Engine::Rx::Unit) { to.OnNext({}); }).AddTo(owner);
}

}  // namespace

PostSharingView::PostSharingView() : disposables(std::make_shared<Engine::CompositeDisposable>()) {}
PostSharingView::~PostSharingView() = default;

Engine::Rx::Observable<Engine::Rx::Unit> PostSharingView::ItemListOpenObs() const { return itemListSubject; }
Engine::Rx::Observable<Engine::Rx::Unit> PostSharingView::TakeMovieObs() const { return takeMovieSubject; }
Engine::Rx::Observable<Engine::Rx::Unit> PostSharingView::TakeImageObs() const { return takeImageSubject; }
Engine::Rx::Observable<Engine::Rx::Unit> PostSharingView::PostSettingObs() const { return postSettingSubject; }

Engine::Vector2 PostSharingView::WatermarkSize() const {
    // The template's own rectangle: one instance built and dropped, the size kept.
    if (!watermarkSize && watermarkPrefab) {
        PostSharingWatermark* probe = watermarkPrefab.Instantiate(nullptr);
        watermarkSize = probe->Size();
        Engine::Object::DestroyImmediate(probe->gameObject());
    }
    return watermarkSize.value_or(Engine::Vector2{});
}

void PostSharingView::SetPostRenderTexture(const std::shared_ptr<Engine::Texture>& texture) {
    // OnOpen hides this image, so a texture set before the opening stays invisible until the next
    // call here.
    if (ExRawImage* image = postImage.Get()) {
        image->SetTexture(texture);
        image->gameObject()->SetActive(true);
    }
}

void PostSharingView::SetupWatermark(Engine::Transform* parent, const std::string& userName, const std::string& userId,
                                     const std::optional<std::string>& opponentName, bool isMix, bool isSwitch,
                                     const std::shared_ptr<Engine::Texture>& texture) {
    isShopPost = false;
    // A strip that is still alive is reused and only its contents are set again; parent matters
    // just for the call that creates it.
    if (!watermark && watermarkPrefab) watermark = watermarkPrefab.Instantiate(parent);
    if (PostSharingWatermark* strip = watermark.Get()) strip->Setup(userName, userId, opponentName, isMix, isSwitch);
    if (ExRawImage* image = watermarkImage.Get()) image->SetTexture(texture);
    ShowWatermark(false);
}

// Switches the image that displays the watermark's rendering, not the strip object itself.
void PostSharingView::ShowWatermark(bool enable) { SetShownOfSharing(watermarkImage, enable); }

void PostSharingView::ShowPostSettingButton(bool enable) { SetShownOfSharing(postSettingButton, enable); }

void PostSharingView::SetZoomEnable(bool enable) {
    if (RectZoom* zoom = rectZoom.Get()) zoom->SetEnable(enable);
}

bool PostSharingView::ZoomEnabled() const {
    const RectZoom* zoom = rectZoom.Get();
    return zoom && zoom->isEnable();
}

void PostSharingView::SetupShopPost() {
    isShopPost = true;
    SetShownOfSharing(takeImageButton, false);
    SetShownOfSharing(takeMovieButton, false);
}

void PostSharingView::SetInteractableTakeMovieButton(bool interactable) {
    // SetupShopPost has hidden this button, so its state is left alone for a shop post.
    if (isShopPost) return;
    if (ExButton* button = takeMovieButton.Get()) button->SetInteractable(interactable);
}

void PostSharingView::ShowCampaignLabel(bool show) { SetShownOfSharing(campaignLabel, show); }

Engine::Task<void> PostSharingView::PlayFlushAnimationAsync() {
    // One flash at a time: a second request waits for the running one.
    if (flushCompletion) return flushCompletion->GetTask();
    Engine::CanvasGroup* flash = flushImageCanvas.Get();
    if (!flash) return Engine::Tasks::CompletedTask();
    flash->gameObject()->SetActive(true);
    flash->SetAlpha(0);
    // Set only after the null check: without a flash canvas no tween would ever clear it, and
    // OnBack would stay blocked.
    isAnimating = true;
    flushCompletion.emplace();
    // Taken before the sequence exists, because EndFlush empties flushCompletion and it could no
    // longer be read at the return.
    Engine::Task<void> flushed = flushCompletion->GetTask();

    const Engine::ObjectRef<PostSharingView> self(this);
    flushSequence = Engine::Tweens::Sequence();
    // Alpha runs 0 to 0.95 in 0.15 s, back to 0 in 0.15 s, then rests 0.25 s, 0.55 s in all. The
    // task and isAnimating hold through the rest as well, since both end in the kill handler.
    flushSequence.Append(Engine::DOFade(flash, FlushPeak, FlushInSeconds).SetEase(Engine::Ease::OutCubic))
        .Append(Engine::DOFade(flash, 0, FlushOutSeconds).SetEase(Engine::Ease::InCubic))
        .AppendInterval(FlushPauseSeconds)
        .SetLink(this)
        // Completed or killed: either way the wait is over, unless the screen is going.
        .OnKill([self] {
            if (PostSharingView* view = self.Get()) view->EndFlush();
        });
    return flushed;
}

void PostSharingView::EndFlush() {
    if (!flushCompletion) return;
    std::optional<Engine::TaskCompletionSource<void>> ended = std::move(flushCompletion);
    // A moved-from std::optional still counts as holding a value, so the reset is what marks the
    // flash as over. It comes before TrySetResult so that a waiter resumed there can start a new
    // flash instead of receiving the finished task.
    flushCompletion.reset();
    isAnimating = false;
    SetShownOfSharing(flushImageCanvas, false);
    ended->TrySetResult();
}

Engine::Task<void> PostSharingView::OnOpen() {
    SetShownOfSharing(postImage, false);
    SetShownOfSharing(flushImageCanvas, false);
    // Drops the subscriptions of an earlier opening first; otherwise a reopened view would emit
    // each click twice. Clear, unlike Dispose, leaves the container usable for the additions
    // below.
    disposables->Clear();
    const Engine::ObjectRef<PostSharingView> self(this);
    if (TapDetector* detector = tapDetector.Get())
        detector->TapObs().Subscribe([self](Engine::Rx::Unit) {
            if (PostSharingView* view = self.Get()) view->Close(false);
        }).AddTo(*disposables);
    ForwardClicksOfSharing(itemListButton, itemListSubject, *disposables);
    ForwardClicksOfSharing(takeMovieButton, takeMovieSubject, *disposables);
    ForwardClicksOfSharing(takeImageButton, takeImageSubject, *disposables);
    ForwardClicksOfSharing(postSettingButton, postSettingSubject, *disposables);
    return AbstractSubLayer::OnOpen();
}

void PostSharingView::OnBack(BackReason reason) {
    if (isAnimating) return;
    AbstractSubLayer::OnBack(reason);
}

Engine::Task<void> PostSharingView::OnClose(bool force) {
    // The next SetupWatermark then builds a fresh strip under whatever parent it is given.
    DestroyWatermark();
    return AbstractSubLayer::OnClose(force);
}

void PostSharingView::OnDestroy() {
    // The flow waiting on the flash ends here: its frame is destroyed without being resumed.
    std::optional<Engine::TaskCompletionSource<void>> pending = std::move(flushCompletion);
    // Emptied before the kill, so that EndFlush, if the kill handler reaches it, returns at once
    // and does not complete the task.
    flushCompletion.reset();
    flushSequence.Kill();
    if (pending) pending->GetTask().State()->Abandon();
    disposables->Dispose();
    DestroyWatermark();
    AbstractSubLayer::OnDestroy();
}

void PostSharingView::DestroyWatermark() {
    // The strip hangs under the parent handed to SetupWatermark, so it is destroyed explicitly.
    // The reset makes a second call, from OnDestroy after OnClose, do nothing.
    if (PostSharingWatermark* strip = watermark.Get()) Engine::Object::Destroy(strip->gameObject());
    watermark.Reset();
}

}  // namespace Tamsine::UI::PostSharing
