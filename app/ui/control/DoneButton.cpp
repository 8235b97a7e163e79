/*
 * Passes a button's clicks on as a stream, and sets the button's interactable state and its
 * picture's palette colour together.
 */
#include "app/ui/control/DoneButton.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "engine/rx/Factories.h"

namespace Tamsine::UI {

Engine::Rx::Observable<Engine::Rx::Unit> DoneButton::OnClickObs() const {
    // The reference is copied, so the stream works without this component and stays with the
    // button assigned at the time of the call.
    Engine::ObjectRef<ExButton> source = button;
    return Engine::Rx::Create<Engine::Rx::Unit>([source](const Engine::Rx::Observer<Engine::Rx::Unit>& observer) {
        ExButton* target = source.Get();
        if (!target) return Engine::Disposable();
        const auto id = target->onClick().AddListener([observer] { observer.OnNext({}); });
        return Engine::Disposable::Create([source, id] {
            if (ExButton* still = source.Get()) still->onClick().RemoveListener(id);
        });
    });
}

bool DoneButton::Interactable() const {
    const ExButton* target = button.Get();
    return target && target->interactable();
}

void DoneButton::SetInteractable(bool value) {
    if (ExButton* target = button.Get()) target->SetInteractable(value);
    // The colour is set even when there is no button.
    if (ExImage* image = buttonImage.Get()) image->SetColor(value ? defaultColor.Color() : disableColor.Color());
}

}  // namespace Tamsine::UI
