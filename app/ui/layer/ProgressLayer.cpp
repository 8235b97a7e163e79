/*
 * Drives a download gauge from a progress object to its bar and labels. A reported value starts a
 * bar movement, each step of that movement is written to `amountProperty`, and the subscription on
 * that property updates the text, so labels follow the bar as drawn and not the raw progress.
 * Release cuts the progress side only; the property's subscription lives on until the next Setup
 * or destruction.
 */
#include "app/ui/layer/ProgressLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/tween/TransformTweens.h"

namespace Tamsine::UI {

namespace {

// `format` must hold exactly one floating-point conversion. Longer results are cut to 63
// characters and stay terminated.
std::string MegabytesOfProgressLayer(const char* format, double megabytes) {
    char text[64];
    std::snprintf(text, sizeof text, format, megabytes);
    return text;
}

void ShowOfProgressLayer(Engine::Component* component, bool visible) {
    if (component && component->gameObject()) component->gameObject()->SetActive(visible);
}

}  // namespace

ProgressLayer::ProgressLayer() = default;
ProgressLayer::~ProgressLayer() {
    // Release may run several times over a layer's life; after the first it finds no progress left
    // to dispose.
    Release();
    amountSubscription.Dispose();
}

Engine::Task<void> ProgressLayer::OnOpen() {
    bar.Capture(progressImage.Get());
    if (Engine::RectTransform* effect = effectTransform.Get()) {
        // The scale is set to zero first so that the tween has its full way to grow.
        effect->SetLocalScale({0, 0, 0});
        effectTween = Engine::DOScale(effect, 1.0f, EffectSeconds).SetLink(this);
    }
    return AbstractSubLayer::OnOpen();
}

void ProgressLayer::SetScreenRatio(float ratio) {
    if (Engine::RectTransform* background = bg.Get()) background->SetLocalScale({ratio, ratio, 1});
}

void ProgressLayer::Setup(std::shared_ptr<Brivel::Asset::IProgress> value, bool showSize, double size) {
    Release();
    // The old subscription goes before the fields change and the amount is reset, so the reset
    // does not reach the previous listener.
    amountSubscription.Dispose();
    progress = std::move(value);
    displaySize = showSize;
    downloadSize = size;
    // Without a known size the whole label group is hidden, whatever `showSize` says.
    if (Engine::GameObject* root = labelRoot.Get()) root->SetActive(downloadSize > 0);
    if (ExText* label = maxLabel.Get()) {
        ShowOfProgressLayer(label, displaySize);
        label->SetText(MegabytesOfProgressLayer("/%.1fMB", downloadSize));
    }
    if (ExText* label = currentLabel.Get()) {
        ShowOfProgressLayer(label, displaySize);
        label->SetText("0MB");
    }
    if (ExText* label = percentageLabel.Get()) {
        ShowOfProgressLayer(label, true);
        label->SetText("0%");
    }
    bar.SetFraction(0);
    amountProperty.SetValue(0);
    // The callbacks hold an object reference and check it, since a value may arrive once the layer
    // is gone.
    Engine::ObjectRef<ProgressLayer> self(this);
    amountSubscription = amountProperty.Subscribe([self](float amount) {
        if (ProgressLayer* layer = self.Get()) layer->UpdateAmount(amount);
    });
    if (progress)
        progressSubscription = progress->OnChangedValue().Subscribe([self](float changed) {
            if (ProgressLayer* layer = self.Get()) layer->UpdateProgress(changed);
        });
}

void ProgressLayer::UpdateProgress(float value) {
    bar.MoveTo(value, this, [this](float step) { amountProperty.SetValue(step); }).Forget();
}

void ProgressLayer::UpdateAmount(float amount) {
    if (displaySize && currentLabel) {
        // Rounded to a tenth before formatting, halves going up: 0.5 of 12.5 MB is 6.25, times 10
        // is 62.5, rounded to 63, shown as "6.3MB". The clamp keeps the figure between zero and
        // the full size.
        const double loaded = std::round(std::clamp(amount, 0.0f, 1.0f) * downloadSize * 10) / 10;
        currentLabel->SetText(MegabytesOfProgressLayer("%.1fMB", loaded));
    } else if (ExText* label = percentageLabel.Get()) {
        // The cast cuts the fraction off, so 0.999 still reads "99%" and "100%" appears only at
        // the full amount.
        label->SetText(std::to_string(static_cast<int>(amount * 100)) + "%");
    }
}

void ProgressLayer::Release() {
    bar.Stop();
    // Unsubscribed before the progress is disposed, so disposal cannot report back here. The
    // exchange empties the member first, which keeps a repeated call from disposing it twice.
    progressSubscription.Dispose();
    if (auto released = std::exchange(progress, nullptr)) released->Dispose();
}

Engine::Task<void> ProgressLayer::OnClose(bool force) {
    // Stops following first, so that a late progress value cannot pull the bar back during the
    // final fill. The labels still count along, because `amountSubscription` is untouched.
    Release();
    // A gauge goes full before it goes; a forced close skips that like every transition.
    if (!force && bar.Fraction() < 1) {
        Engine::Task<void> filling = bar.MoveTo(1, this, [this](float step) { amountProperty.SetValue(step); });
        co_await filling;
    }
    Engine::Task<void> closing = AbstractSubLayer::OnClose(force);
    co_await closing;
}

void ProgressLayer::OnDestroy() {
    Release();
    amountSubscription.Dispose();
    if (effectTween) effectTween.Kill();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
