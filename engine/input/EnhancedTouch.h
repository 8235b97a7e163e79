#pragma once

#include <optional>
#include <vector>

#include "engine/input/Touch.h"

namespace Engine {

// The extended touch support: while it is switched on, activeTouches() lists the fingers of this
// frame in the order they went down; a finger that came up or was cancelled stays in the list,
// Ended or Canceled, for the frame it ended in. Switching on and off is counted, so two users may
// each switch it on and later off. Main thread only; engine shutdown switches it off.
class EnhancedTouch {
public:
    static void Enable();
    // An unmatched Disable leaves it off.
    static void Disable();
    static bool enabled();

    // InvalidOperationException while it is off.
    static std::vector<Touch> activeTouches();

    // For tests and replays: the list activeTouches() gives from now on instead of the input's,
    // until it is given std::nullopt. Engine shutdown drops it.
    static void ReplaceActiveTouches(std::optional<std::vector<Touch>> touches);
};

}  // namespace Engine
