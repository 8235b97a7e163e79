/*
 * Turns button clicks into codes on a subject. For each event component that has a button it adds
 * one click listener and files the matching removal in a shared composite, which the returned
 * disposable runs as a whole.
 */
#include "app/ui/coord/CoordUIEvent.h"

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

Engine::Disposable CoordUIEvent::Collect(Engine::GameObject* root, Engine::Rx::Subject<Coord::UiEvent> subject,
                                         bool keepListeners, bool includeInactive) {
    if (!root) return Engine::Disposable();
    auto removals = std::make_shared<Engine::CompositeDisposable>();
    for (CoordUIEvent* event : root->GetComponentsInChildren<CoordUIEvent>(includeInactive)) {
        ExButton* button = event->Button();
        if (!button) continue;
        if (!keepListeners) button->onClick().RemoveAllListeners();
        // The listener and the removal look their targets up again when they run, so an event or
        // button that is gone by then is passed over.
        Engine::ObjectRef<CoordUIEvent> source(event);
        const auto id = button->onClick().AddListener([source, subject] {
            if (const CoordUIEvent* still = source.Get()) subject.OnNext(still->EventType());
        });
        Engine::ObjectRef<ExButton> target(button);
        removals->Add(Engine::Disposable::Create([target, id] {
            if (ExButton* still = target.Get()) still->onClick().RemoveListener(id);
        }));
    }
    return Engine::Disposable::Create([removals] { removals->Dispose(); });
}

}  // namespace Tamsine::UI
