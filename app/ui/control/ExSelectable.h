#pragma once

#include "engine/ui/Selectable.h"

namespace Tamsine::UI {

// A plain selectable that an ExButton drives: it shows whatever state the button shows.
class ExSelectable : public Engine::Selectable {
public:
    // Runs this selectable's own visual transition for `state`.
    void DoTransition(SelectionState state, bool instant) { DoStateTransition(state, instant); }
    // Drops its pointer and selection state and shows the plain look at once.
    void ClearState() { InstantClearState(); }
};

}  // namespace Tamsine::UI
