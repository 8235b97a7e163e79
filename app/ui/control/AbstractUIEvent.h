#pragma once

#include <type_traits>

#include "app/ui/control/ExButton.h"
#include "engine/core/Object.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {

// A button that reports a fixed value of an enumeration when tapped. The button is the one set on
// the template, else the one on the same object, looked up on first use.
template <class T>
class AbstractUIEvent : public Engine::MonoBehaviour {
    static_assert(std::is_enum_v<T>, "an event button reports an enumeration value");

public:
    T eventType{};
    Engine::ObjectRef<ExButton> button;

    T EventType() const { return eventType; }
    void SetEventType(T value) { eventType = value; }

    // Null when neither the template nor the object has one.
    ExButton* Button() {
        if (!button) button = Engine::ObjectRef<ExButton>(GetComponent<ExButton>());
        return button.Get();
    }

    // Each click gives the value the event holds at that moment; nothing without a button.
    Engine::Rx::Observable<T> OnClickObservable() {
        Engine::ObjectRef<ExButton> source(Button());
        Engine::ObjectRef<AbstractUIEvent> self(this);
        return Engine::Rx::Create<T>([source, self](const Engine::Rx::Observer<T>& observer) {
            ExButton* target = source.Get();
            if (!target) return Engine::Disposable();
            const auto id = target->onClick().AddListener([observer, self] {
                if (const AbstractUIEvent* event = self.Get()) observer.OnNext(event->eventType);
            });
            return Engine::Disposable::Create([source, id] {
                if (ExButton* still = source.Get()) still->onClick().RemoveListener(id);
            });
        });
    }
};

}  // namespace Tamsine::UI
