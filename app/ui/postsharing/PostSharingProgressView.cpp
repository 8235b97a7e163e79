/*
 * Drives the bar of the export dialog by setting its width to a fraction of the frame's width.
 * OnOpen measures the frame, and UpdateProgress then replaces the running animation with one
 * between the two given fractions. The cancel button closes the dialog by itself and is also
 * reported through BackObservable, while the export is left to the subscriber.
 */
#include "app/ui/postsharing/PostSharingProgressView.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"

namespace Tamsine::UI {

namespace {

// Null in gives null out, so callers need one test for a missing component.
Engine::RectTransform* RectOfProgress(Engine::Component* component) {
    return component ? static_cast<Engine::RectTransform*>(component->transform()) : nullptr;
}

}  // namespace

PostSharingProgressView::PostSharingProgressView() = default;
PostSharingProgressView::~PostSharingProgressView() = default;

Engine::Rx::Observable<Engine::Rx::Unit> PostSharingProgressView::BackObservable() const {
    return Engine::Rx::Merge<Engine::Rx::Unit>(backSubject, OnClickAsObservable(cancelButton.Get()));
}

// Subscribers hear the target at once, before the bar has moved. The old tween is killed so that
// two never write the width together. Getter and setter share one value that starts at prev: with
// a 480 wide frame, 0.4 to 0.5 runs from 192 to 240.
void PostSharingProgressView::UpdateProgress(float prev, float curr) {
    progressSubject.OnNext(curr);
    sequence.Kill();
    const Engine::ObjectRef<PostSharingProgressView> self(this);
    auto value = std::make_shared<float>(prev);
    sequence = Engine::Tweens::To<float>([value] { return *value; },
                                         [self, value](float v) {
                                             *value = v;
                                             if (PostSharingProgressView* view = self.Get()) view->SetBar(v);
                                         },
                                         curr, BarSeconds)
                   .SetLink(this);
}

float PostSharingProgressView::BarWidth() const {
    const Engine::RectTransform* bar = RectOfProgress(barImage.Get());
    return bar ? bar->sizeDelta().x : 0;
}

void PostSharingProgressView::SetBar(float fraction) {
    // Not clamped: a value past 1 draws the bar past its frame.
    if (Engine::RectTransform* bar = RectOfProgress(barImage.Get()))
        bar->SetSizeDelta({maxGaugeSize.x * fraction, maxGaugeSize.y});
}

Engine::Task<void> PostSharingProgressView::OnOpen() {
    const Engine::ObjectRef<PostSharingProgressView> self(this);
    OnClickAsObservable(cancelButton.Get()).Subscribe([self](Engine::Rx::Unit) {
        if (PostSharingProgressView* view = self.Get()) view->Close(false);
    }).AddTo(openDisposables);
    // Must come before SetBar, which multiplies this size.
    if (Engine::RectTransform* frame = barFrame.Get()) maxGaugeSize = frame->rect().size();
    SetBar(0);
    return AbstractSubLayer::OnOpen();
}

Engine::Task<void> PostSharingProgressView::OnClose(bool force) {
    sequence.Kill();
    return AbstractSubLayer::OnClose(force);
}

void PostSharingProgressView::OnBack(BackReason reason) {
    // Subscribers are told before the base class handles the back key.
    backSubject.OnNext({});
    AbstractSubLayer::OnBack(reason);
}

void PostSharingProgressView::OnDestroy() {
    // Stopped here too, as the dialog may be destroyed without OnClose.
    sequence.Kill();
    openDisposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
