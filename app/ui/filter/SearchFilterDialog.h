#pragma once

#include <cstdint>
#include <string>

#include "app/ui/control/ExButton.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEvent.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI::Filter {

// The item-name search: one native field whose dialog body rises above the soft keyboard; a tap
// outside the field closes the keyboard. Each confirm tap hands the field's text to the caller.
class SearchFilterDialog : public AbstractSubLayer {
public:
    // Set by the template. Without a canvas of its own the dialog takes the one it is shown on.
    Engine::ObjectRef<Engine::Canvas> selfCanvas;
    Engine::ObjectRef<Engine::RectTransform> rootRect;
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<Brivel::Input::NativeEditText> editText;
    Engine::ObjectRef<ExButton> confirmButton;
    Engine::ObjectRef<TapDetector> keyboardUnFocusDetector;

    // Sets the title, the field's placeholder and text, then creates the native field.
    void Setup(const std::string& title, const std::string& placeHolderText, const std::string& defaultText);
    // The field's text at each confirm tap.
    Engine::Rx::Observable<std::string> ConfirmObservable() const;

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    // Height in screen pixels: the body moves up by it in canvas units, and the outside detector
    // takes taps only while the keyboard is up.
    void OnKeyboardHeightChanged(std::int32_t height);
    void StopListening();

    Engine::CompositeDisposable disposables;
    Engine::ObjectRef<Brivel::Input::NativeEditText> listenedEditText;
    Engine::UIEvent<std::int32_t>::ListenerId heightListener = 0;
};

}  // namespace Tamsine::UI::Filter
