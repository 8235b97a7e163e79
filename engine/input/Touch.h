#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
ENGINE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

// One finger on the screen as this frame sees it. Positions are screen pixels from the
// bottom-left corner, y up.
struct Touch {
    // Stays the same for the finger from Began to Ended or Canceled; a later finger may reuse it.
    int fingerId = 0;
    Vector2 position;
    // Where the finger went down.
    Vector2 startPosition;
    // Movement since the previous frame.
    Vector2 deltaPosition;
    // Seconds (unscaled) between the touch's last two changes; 0 in the frame it began.
    float deltaTime = 0;
    // 1 for a single tap, 2 when the finger came down again quickly near where the previous tap
    // ended, and so on.
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;

    // Went down in this frame.
    bool began() const { return phase == TouchPhase::Began; }
    // Still on the screen: began, moved or stationary.
    bool isInProgress() const { return !ended(); }
    // Came up or was cancelled in this frame (its last frame in the list).
    bool ended() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

}  // namespace Engine
