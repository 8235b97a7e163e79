#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

// A ticker: a content row wider than this component's rectangle (the frame) waits `startWait`
// seconds, slides left at `speed` units per second until its right end meets the frame's, and
// stops there; with `isLoop` it jumps back after `loopWait` more seconds and starts over. Game time.
class AutoScroller : public Engine::MonoBehaviour {
public:
    // Template settings.
    Engine::ObjectRef<Engine::RectTransform> contentRect;
    float startWait = 3;
    float speed = 50;
    bool isLoop = false;
    float loopWait = 5;

    // The row back at horizontal position 0 (its vertical position kept), both timers reset;
    // returns the row's position (zero without a row).
    Engine::Vector2 Restart();

    float waitTimer() const { return waitTimer_; }
    float intervalTimer() const { return intervalTimer_; }

protected:
    void Update() override;

private:
    float waitTimer_ = 0;
    float intervalTimer_ = 0;
};

}  // namespace Tamsine::UI
