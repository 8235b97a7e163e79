#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Brivel::Input {
class NativeEditText;
}

namespace Tamsine {

namespace UI {
class TapDetector;
}

// Lifts a screen's root above the soft keyboard of its native text field, and closes the keyboard
// when the user taps outside: the detector behind the field is active only while the keyboard is up.
class NativeKeyboardHeightAdjuster : public Engine::MonoBehaviour {
public:
    // Set before the component starts.
    Engine::Canvas* selfCanvas = nullptr;
    Engine::RectTransform* rootRect = nullptr;
    Brivel::Input::NativeEditText* editText = nullptr;
    UI::TapDetector* keyboardUnFocusDetector = nullptr;

    // Puts the root at (0, height / the canvas scale factor) and shows the detector while the
    // keyboard has a height.
    void OnKeyboardHeightChanged(std::int32_t height);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Disposable tapSubscription_;
    Engine::ObjectRef<Brivel::Input::NativeEditText> listenedEditText_;
    Engine::UIEvent<std::int32_t>::ListenerId heightListener_ = 0;
};

}  // namespace Tamsine
