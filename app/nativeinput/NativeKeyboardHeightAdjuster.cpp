/*
 * Moves a screen's root with the keyboard height its text field reports, and turns taps on the
 * detector into loss of focus. Start makes both subscriptions and OnDestroy ends them.
 */
#include "app/nativeinput/NativeKeyboardHeightAdjuster.h"

#include "app/ui/control/TapDetector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine {

void NativeKeyboardHeightAdjuster::Start() {
    if (keyboardUnFocusDetector) {
        tapSubscription_ = keyboardUnFocusDetector->TapObs().Subscribe([this](Engine::Rx::Unit) {
            if (auto* field = listenedEditText_.Get()) field->UnFocus();
            else if (editText) editText->UnFocus();
        });
    }
    if (editText) {
        listenedEditText_ = editText;
        heightListener_ =
            editText->onKeyboardHeightChanged().AddListener([this](std::int32_t height) { OnKeyboardHeightChanged(height); });
    }
}

void NativeKeyboardHeightAdjuster::OnKeyboardHeightChanged(std::int32_t height) {
    const float scale = selfCanvas ? selfCanvas->scaleFactor() : 1.0f;
    // The height is divided by the canvas scale to get canvas units: 600 at scale 2 puts the root
    // at y 300, and height 0 brings it back to 0.
    if (rootRect) rootRect->SetAnchoredPosition({0, static_cast<float>(height) / scale});
    if (keyboardUnFocusDetector) keyboardUnFocusDetector->gameObject()->SetActive(height > 0);
}

void NativeKeyboardHeightAdjuster::OnDestroy() {
    tapSubscription_.Dispose();
    // The reference yields null once the field is destroyed, and its listener needs no removal
    // then.
    if (auto* field = listenedEditText_.Get()) field->onKeyboardHeightChanged().RemoveListener(heightListener_);
}

}  // namespace Tamsine
