#pragma once

// Upward drags through the middle of the screen, as a user pages a list to its end (engine
// screen pixels, y up; every layout has its list there, below the header).

#include <functional>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"

namespace Tools {

struct ListDrags {
    int maxDrags = 200;
    int framesPerDrag = 8;
};

// Drags until `done` holds, running `frame` once a frame. Each drag ends as soon as `done` holds,
// so a page it asks for is not scrolled through, and makes one move at least: a finger lifted
// where it went down would tap the row under it. InvalidOperationException naming `what` when
// `done` still fails after the last drag.
inline void DragUpUntil(const std::function<bool()>& done, const std::function<void()>& frame, const std::string& what,
                        ListDrags drags = {}) {
    const float x = static_cast<float>(Engine::Screen::width()) / 2;
    const float low = static_cast<float>(Engine::Screen::height()) * 0.3f;
    const float high = static_cast<float>(Engine::Screen::height()) * 0.7f;
    for (int drag = 0; drag < drags.maxDrags && !done(); ++drag) {
        Engine::InputEvents::PointerDown(0, {x, low});
        frame();
        float y = low;
        for (int step = 1; step <= drags.framesPerDrag; ++step) {
            y = low + (high - low) * static_cast<float>(step) / static_cast<float>(drags.framesPerDrag);
            Engine::InputEvents::PointerMove(0, {x, y});
            frame();
            if (done()) break;
        }
        Engine::InputEvents::PointerUp(0, {x, y});
        frame();
    }
    if (!done())
        throw Engine::InvalidOperationException(what + ": the last row was not laid out after " +
                                                std::to_string(drags.maxDrags) + " drags");
}

}  // namespace Tools
