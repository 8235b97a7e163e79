#pragma once

#include <string>

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

// A bottom sheet with a title, a message and one confirm button; the caller reacts to the button
// and closes the sheet.
class BottomDialogLayer : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<Brivel::UI::NativeText> titleText;
    Engine::ObjectRef<ExTmpText> messageText;
    Engine::ObjectRef<ExTmpText> confirmButtonText;
    Engine::ObjectRef<ExButton> confirmButton;

    void Setup(const std::string& title, const std::string& message, const std::string& confirmText);
    // The confirm button's clicks; nothing without a button.
    Engine::Rx::Observable<Engine::Rx::Unit> ConfirmObservable() const;
};

}  // namespace Tamsine::UI
