#pragma once

#include "app/home/UiEvent.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {

class ExButton;

// One button of the home header standing for a navigation event; the template sets the event.
class HomeContentButton : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Home::UiEvent eventType = Home::UiEvent::Unknown;

    Home::UiEvent EventType() const { return eventType; }
    void SetType(Home::UiEvent sub) { eventType = sub; }
    // The button on the same object, looked up on first use; null when there is none.
    ExButton* Button();
    // Each tap, as the event current at the time of the tap.
    Engine::Rx::Observable<Home::UiEvent> OnClickObservable();

private:
    Engine::ObjectRef<ExButton> button;
    bool buttonLooked = false;
};

}  // namespace Tamsine::UI
