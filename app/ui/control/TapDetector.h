#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/EventInterfaces.h"

namespace Tamsine::UI {

// Turns short taps on its area into a stream: a release within intervalSec seconds of real time
// after the press, at most one screen unit away from where the press began, while no button lock
// runs. A tap takes the button lock itself. The touch stream tells presses (true) and releases
// (false).
class TapDetector : public Engine::MonoBehaviour, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    float intervalSec = 0.1f;

    Engine::Rx::Observable<Engine::Rx::Unit> TapObs() const { return tap_; }
    Engine::Rx::Observable<bool> TouchObs() const { return touch_; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

private:
    // Real-time seconds of the latest press.
    double pointerDownTime_ = 0;
    Engine::Rx::Subject<Engine::Rx::Unit> tap_;
    Engine::Rx::Subject<bool> touch_;
};

}  // namespace Tamsine::UI
