/*
 * Turns a button's clicks into a stream whose listener is added on subscribing and removed by its
 * id on disposal.
 */
#include "app/ui/control/ClickObservable.h"

#include "engine/core/Object.h"
#include "engine/rx/Factories.h"
#include "engine/ui/Button.h"

namespace Tamsine::UI {

Engine::Rx::Observable<Engine::Rx::Unit> OnClickAsObservable(Engine::Button* button) {
    Engine::ObjectRef<Engine::Button> source(button);
    return Engine::Rx::Create<Engine::Rx::Unit>([source](const Engine::Rx::Observer<Engine::Rx::Unit>& observer) {
        Engine::Button* target = source.Get();
        // A button gone by now gives an empty disposable; the observer gets no completion either.
        if (!target) return Engine::Disposable();
        const auto id = target->onClick().AddListener([observer] { observer.OnNext(Engine::Rx::Unit{}); });
        return Engine::Disposable::Create([source, id] {
            if (Engine::Button* still = source.Get()) still->onClick().RemoveListener(id);
        });
    });
}

}  // namespace Tamsine::UI
