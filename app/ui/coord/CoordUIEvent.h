#pragma once

#include "app/coord/UiEvent.h"
#include "app/ui/control/AbstractUIEvent.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

// A button of the outfit editor's screens that reports one editor code.
class CoordUIEvent : public AbstractUIEvent<Coord::UiEvent> {
public:
    // Wires every CoordUIEvent under `root` (the root included) to push its code, read at the
    // moment of the click, into `subject`. Unless `keepListeners`, the buttons' earlier click
    // listeners are dropped first; `includeInactive` also wires buttons under inactive objects.
    // Events without a button are skipped. Disposing the result removes the listeners it added.
    static Engine::Disposable Collect(Engine::GameObject* root, Engine::Rx::Subject<Coord::UiEvent> subject,
                                      bool keepListeners = false, bool includeInactive = false);
};

}  // namespace Tamsine::UI
