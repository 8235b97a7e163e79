/*
 * Runs a scrolling page with two pictures, a confirm button and a scroll hint that bobs until the
 * first scroll. Opening starts the reveal of the decorations, the hint's endless tween and a
 * scroll listener. From then on, a change in the content's y retires the hint and drives the
 * reveal. StopAll undoes all of this for both closing and destroying. The two picture setters
 * share one helper that shows either the picture or its placeholder.
 */
#include "app/ui/secondtrial/SecondTrialView.h"

#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/ScrollRect.h"

namespace Tamsine::UI {
namespace {

// How far the scroll hint bobs, and how long one way takes.
constexpr float ScrollerBobOfSecondTrial = 16.0f;
constexpr float ScrollerBobSecondsOfSecondTrial = 0.6f;

void ShowTextureOfSecondTrial(ExRawImage* image, Engine::GameObject* placeholder,
                              std::shared_ptr<Engine::Texture2D> texture) {
    // Taken before the move below, after which the pointer can no longer tell whether a picture
    // was given.
    const bool shown = texture != nullptr;
    if (image) {
        image->SetTexture(std::move(texture));
        image->gameObject()->SetActive(shown);
    }
    if (placeholder) placeholder->SetActive(!shown);
}

}  // namespace

SecondTrialView::SecondTrialView() = default;
SecondTrialView::~SecondTrialView() = default;

Engine::Rx::Observable<Engine::Rx::Unit> SecondTrialView::ConfirmObservable() const {
    if (ExButton* button = confirmButton.Get()) return OnClickAsObservable(button);
    // Without a button the stream neither emits nor completes, so callers can subscribe without a
    // special case.
    return Engine::Rx::Never<Engine::Rx::Unit>();
}

void SecondTrialView::SetPreviousPostTexture(std::shared_ptr<Engine::Texture2D> texture) {
    ShowTextureOfSecondTrial(previousPostRawImage.Get(), previousPlaceholder.Get(), std::move(texture));
}

void SecondTrialView::SetNextPostTexture(std::shared_ptr<Engine::Texture2D> texture) {
    ShowTextureOfSecondTrial(nextPostRawImage.Get(), nextPlaceholder.Get(), std::move(texture));
}

Engine::Task<void> SecondTrialView::OnOpen() {
    if (Engine::RectTransform* area = viewArea.Get()) reveal.Open(scrollEffectItems, *area);
    if (Engine::GameObject* hint = scroller.Get()) {
        Engine::Transform* at = hint->transform();
        scrollerRestY = at->localPosition().y;
        Engine::Vector3 low = at->localPosition();
        // From a rest height of 100 the hint moves to 84 and back, 0.6 seconds each way, until it
        // is killed or its object goes.
        low.y = scrollerRestY - ScrollerBobOfSecondTrial;
        scrollerTween = Engine::DOLocalMove(at, low, ScrollerBobSecondsOfSecondTrial)
                            .SetEase(Engine::Ease::InOutSine)
                            .SetLoops(-1, Engine::LoopType::Yoyo)
                            .SetLink(hint);
    }
    if (Engine::ScrollRect* scroll = scrollRect.Get()) {
        // The starting point for OnScroll: an event that finds the content still at this height is
        // not a scroll.
        if (Engine::RectTransform* content = scroll->content()) lastContentY = content->anchoredPosition().y;
        const Engine::ObjectRef<SecondTrialView> self(this);
        scrollListener = scroll->onValueChanged().AddListener([self](Engine::Vector2) {
            if (SecondTrialView* view = self.Get()) view->OnScroll();
        });
    }
    return AbstractSubLayer::OnOpen();
}

void SecondTrialView::OnScroll() {
    Engine::ScrollRect* scroll = scrollRect.Get();
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    Engine::RectTransform* area = viewArea.Get();
    if (!content || !area) return;
    // The view also reports its first layout; only a move of the content is a scroll.
    const float contentY = content->anchoredPosition().y;
    // Exact comparison is enough, as both values are read from the same field; a purely sideways
    // change also stops here.
    if (contentY == lastContentY) return;
    lastContentY = contentY;
    // Only the first scroll gets in here, since the hint is inactive afterwards. The tween loops
    // forever, so hiding the hint alone would not end it.
    if (Engine::GameObject* hint = scroller.Get(); hint && hint->activeSelf()) {
        scrollerTween.Kill();
        hint->SetActive(false);
    }
    reveal.OnScroll(scrollEffectItems, contentY, area->rect().height());
}

// May run twice, on closing and again on destroying. Id 0 means no listener, so the second pass
// does not remove it again.
void SecondTrialView::StopAll() {
    reveal.Close(scrollEffectItems);
    scrollerTween.Kill();
    if (Engine::ScrollRect* scroll = scrollRect.Get(); scroll && scrollListener != 0) {
        scroll->onValueChanged().RemoveListener(scrollListener);
        scrollListener = 0;
    }
}

Engine::Task<void> SecondTrialView::OnClose(bool force) {
    StopAll();
    return AbstractSubLayer::OnClose(force);
}

void SecondTrialView::OnDestroy() {
    StopAll();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
