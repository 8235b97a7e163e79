/*
 * Finds the tap button on the component's own object once, keeps the result even when it is null,
 * and turns each tap into the event held at that moment.
 */
#include "app/ui/home/HomeContentButton.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

ExButton* HomeContentButton::Button() {
    if (!buttonLooked) {
        button = Engine::ObjectRef<ExButton>(gameObject()->GetComponent<ExButton>());
        buttonLooked = true;
    }
    return button.Get();
}

Engine::Rx::Observable<Home::UiEvent> HomeContentButton::OnClickObservable() {
    // Once the component is gone, self tests false and a tap yields Unknown.
    Engine::ObjectRef<HomeContentButton> self(this);
    // Read at the tap, so a SetType after subscribing still counts.
    return OnClickAsObservable(Button()).Select([self](const Engine::Rx::Unit&) {
        return self ? self->eventType : Home::UiEvent::Unknown;
    });
}

}  // namespace Tamsine::UI
